/*
 * Declares the home base requests and their answers, each request naming its path and answer type
 * through CWebCommand. The info answers load a whole state, and the others bring the changes that
 * follow from an action. An answer may leave out what its request already said, so OnApply
 * receives the request too.
 */
#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/collection_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// The home base: its facilities, the aether changer and the detachments.

struct CWebRES_FacilityInfo : CWebResponseBase {
    // Plain facility ids, handed over as one list to SetFacilityData.
    std::vector<int> FacilityList;
    REFLECT(CWebRES_FacilityInfo, FacilityList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FacilityInfo : CWebCommand<"facility/info", CWebRES_FacilityInfo> {
    REFLECT(CWebREQ_FacilityInfo)
};

struct CWebRES_FacilityEnchant : CWebResponseBase {
    // Only the price comes back: the facility reached is taken from FacilityID in the request.
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_FacilityEnchant, AssetList)

    void OnApply(const CWebRequestBase& request) override;
};

/// `FacilityID` is the record of the level to reach.
struct CWebREQ_FacilityEnchant : CWebCommand<"facility/enchant", CWebRES_FacilityEnchant> {
    int FacilityID = 0;
    REFLECT(CWebREQ_FacilityEnchant, FacilityID)
};

struct CWebRES_AetherInfo : CWebResponseBase {
    // Passed on as it is, so the aether changer also receives an empty optional.
    std::optional<WSAetherData> AetherInfo;
    REFLECT(CWebRES_AetherInfo, AetherInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_AetherInfo : CWebCommand<"aether/info", CWebRES_AetherInfo> {
    REFLECT(CWebREQ_AetherInfo)
};

struct CWebRES_AetherReward : CWebResponseBase {
    // Set on the aether changer even when RewardList holds no reward to collect.
    std::optional<WSAetherData> AetherInfo;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_AetherReward, AetherInfo, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_AetherReward : CWebCommand<"aether/reward", CWebRES_AetherReward> {
    REFLECT(CWebREQ_AetherReward)
};

// Has the same members as the plain aether reward and runs the same steps, so a change to that
// shared path affects both.
struct CWebRES_AetherRewardSpecial : CWebResponseBase {
    std::optional<WSAetherData> AetherInfo;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_AetherRewardSpecial, AetherInfo, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_AetherRewardSpecial : CWebCommand<"aether/rewardSpecial", CWebRES_AetherRewardSpecial> {
    REFLECT(CWebREQ_AetherRewardSpecial)
};

struct CWebRES_DetachmentInfo : CWebResponseBase {
    std::vector<WSDetachmentData> DetachmentList;
    REFLECT(CWebRES_DetachmentInfo, DetachmentList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_DetachmentInfo : CWebCommand<"detachment/info", CWebRES_DetachmentInfo> {
    REFLECT(CWebREQ_DetachmentInfo)
};

struct CWebRES_DetachmentStart : CWebResponseBase {
    // Each record here creates a detachment; the list in the request is not used for that.
    std::vector<WSDetachmentData> DetachmentList;
    // When present, its used count is fed to the tasks and the record is then synced.
    std::optional<WSTicketData> Ticket;
    REFLECT(CWebRES_DetachmentStart, DetachmentList, Ticket)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_DetachmentStart : CWebCommand<"detachment/start", CWebRES_DetachmentStart> {
    std::vector<WSDetachmentData> DetachmentList;
    REFLECT(CWebREQ_DetachmentStart, DetachmentList)
};

struct CWebRES_DetachmentFinish : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    std::optional<WSTicketData> Ticket;
    REFLECT(CWebRES_DetachmentFinish, RewardList, Ticket)

    RewardInfoList ResultInfoList;

    // Follows Finish in the request: 0 ends the detachments and ignores RewardList, while 1 ends
    // them only once the reward has been received.
    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

/// `Finish` is 1 to collect the reward and 0 to call the characters back without it.
struct CWebREQ_DetachmentFinish : CWebCommand<"detachment/finish", CWebRES_DetachmentFinish> {
    int Finish = 0;
    // The ids removed when the answer arrives come from here, since the answer does not repeat
    // them.
    std::vector<int> DetachmentIDList;
    REFLECT(CWebREQ_DetachmentFinish, Finish, DetachmentIDList)
};
