/*
 * Declares the archive's requests and the answers they expect. One request loads the whole
 * archive, three claim rewards, and one opens an event story for gold. The claim answers carry
 * only the rewards, so their OnApply needs the request as well to know which claims have been
 * granted.
 */
#pragma once

#include "net/message.h"
#include "net/wire/collection_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// The collection archive and its rewards.

struct CWebRES_ArchiveInfo : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;

    std::vector<int> ArchiveItemInfo;
    std::vector<WSCharacterRewardData> ArchiveCharacterRewardInfo;
    std::vector<WSItemRewardData> ArchiveItemRewardInfo;
    std::vector<int> ArchiveRelationRewardInfo;
    std::vector<WSArchiveEventDungeonData> ArchiveEventDungeonInfo;
    REFLECT(CWebRES_ArchiveInfo, ArchiveItemInfo, ArchiveCharacterRewardInfo, ArchiveItemRewardInfo,
            ArchiveRelationRewardInfo, ArchiveEventDungeonInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ArchiveInfo : CWebCommand<"archive/info", CWebRES_ArchiveInfo> {
    REFLECT(CWebREQ_ArchiveInfo)
};

// Which characters and reward types were claimed is not repeated here; it stands in the request's
// RewardCharacterList.
struct CWebRES_ArchiveCharacterReward : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    // The list for display that follows is left out of REFLECT, as it is made on this side from
    // RewardList and does not travel.
    REFLECT(CWebRES_ArchiveCharacterReward, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ArchiveCharacterReward : CWebCommand<"archive/rewardCharacter", CWebRES_ArchiveCharacterReward> {
    // Each entry names one character and the reward types claimed for it, so a single request can
    // claim for several characters.
    std::vector<WSArchiveCharacterRewardData> RewardCharacterList;
    REFLECT(CWebREQ_ArchiveCharacterReward, RewardCharacterList)
};

struct CWebRES_ArchiveItemReward : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_ArchiveItemReward, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ArchiveItemReward : CWebCommand<"archive/rewardItem", CWebRES_ArchiveItemReward> {
    // Sent as a plain number and turned back into ITEM_SUB_TYPE when the answer is applied.
    int ItemSubType = 0;
    int RewardLevel = 0;
    REFLECT(CWebREQ_ArchiveItemReward, ItemSubType, RewardLevel)
};

struct CWebRES_ArchiveRelationReward : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_ArchiveRelationReward, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ArchiveRelationReward : CWebCommand<"archive/rewardRelation", CWebRES_ArchiveRelationReward> {
    // Each id in here is marked as rewarded once the answer comes, so the list must hold just what
    // is being claimed.
    std::vector<int> RelationIDList;
    REFLECT(CWebREQ_ArchiveRelationReward, RelationIDList)
};

// The gold arrives as the new total, and the opened dungeons are added to those already known
// rather than replacing them.
struct CWebRES_ArchiveOpenEventStoryByGold : CWebResponseBase {
    std::vector<WSArchiveEventDungeonData> ArchiveEventDungeonInfo;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_ArchiveOpenEventStoryByGold, ArchiveEventDungeonInfo, Asset_0)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ArchiveOpenEventStoryByGold
    : CWebCommand<"archive/openEventStoryByGold", CWebRES_ArchiveOpenEventStoryByGold> {
    int AreaID = 0;
    int DungeonID = 0;
    REFLECT(CWebREQ_ArchiveOpenEventStoryByGold, AreaID, DungeonID)
};
