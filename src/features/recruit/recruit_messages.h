/*
 * Declares the recruit requests and their answers, with REFLECT naming the fields that travel.
 * Each request names its path and its answer type through CWebCommand. Where an answer has an
 * OnApply, that writes the result into the player's data or CRecruitManager; the others leave
 * their contents to the sender. The three draw answers also override OnError, to show a message of
 * their own when the banner's date is invalid.
 */
#pragma once

#include "net/message.h"
#include "net/wire/recruit_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// The full recruit state. It has no OnApply, so the manager changes only when SetRecruitInfo is
// called with it. RecruitList may leave out open banners, which are then added with zero counters.
struct CWebRES_RecruitInfo : CWebResponseBase {
    std::vector<WSRecruitData> RecruitList;
    std::vector<WSRecruitGroupSelectData> RecruitGroupSelectList;
    std::optional<WSCustomPickUpData> CustomPickUpData;
    std::vector<WSRecruitEquipmentPickupData> EquipRecruitSelectList;
    std::vector<WSRecruitPityData> PityDataList;
    std::vector<WSAssetConvertData> AssetConvertLogList;
    REFLECT(CWebRES_RecruitInfo, RecruitList, RecruitGroupSelectList, CustomPickUpData, EquipRecruitSelectList,
            PityDataList, AssetConvertLogList)
};

/// Its sender hands the answer to `CRecruitManager::SetRecruitInfo`.
struct CWebREQ_RecruitInfo : CWebCommand<"recruit/info", CWebRES_RecruitInfo> {
    REFLECT(CWebREQ_RecruitInfo)
};

// Answer to a character draw. OnApply takes the group and buy type from the request, not from the
// copies here.
struct CWebRES_Recruit : CWebResponseBase {
    // The server has made and paid for the draw before it answers.
    static constexpr bool ReloadWhenUnreadable = true;

    int GroupID = 0;
    // Holds several entries that overlap: a total, from which the rewards are created, and an
    // RT_RECRUIT entry with the characters drawn. Creating from both would give the characters
    // twice.
    std::vector<WSRewardData> RewardList;
    // OnApply does not store these counters or RecruitPityData, so whoever needs them takes them
    // from the answer.
    std::optional<WSRecruitData> RecruitData;
    int RecruitBuyType = 0;
    std::optional<WSRecruitPityData> RecruitPityData;
    // Quantities left after the draw. OnApply subtracts them from the held ones to learn what was
    // spent.
    std::vector<WSItemSimpleData> UseItemList;
    std::vector<WSAssetData> AssetList;
    std::vector<int> ResultList;
    // ResultInfoList stays out of this list because OnApply builds it from RewardList and it is
    // not part of the server's answer.
    REFLECT(CWebRES_Recruit, GroupID, RewardList, RecruitData, RecruitBuyType, RecruitPityData, UseItemList, AssetList,
            ResultList)

    RewardInfoList ResultInfoList;  ///< Filled here, for the window that shows the result.

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

/// Draws characters. The buy type is a `RECRUIT_BUY_TYPE`.
struct CWebREQ_Recruit : CWebCommand<"recruit/recruit", CWebRES_Recruit> {
    int GroupID = 0;
    int RecruitBuyType = 0;
    REFLECT(CWebREQ_Recruit, GroupID, RecruitBuyType)
};

// Answer to an equipment draw. It differs from the character draw in that its used items are full
// records and it can bring back the pick-up choices.
struct CWebRES_RecruitEquipmentRecruit : CWebResponseBase {
    // The server has made and paid for the draw before it answers.
    static constexpr bool ReloadWhenUnreadable = true;

    int GroupID = 0;
    std::optional<WSRecruitData> RecruitData;
    int RecruitBuyType = 0;
    std::vector<WSAssetData> AssetList;
    std::vector<WSItemData> UseItemList;
    std::vector<WSRewardData> RewardList;
    // Its size is the number of draws reported to the equipment mission.
    std::vector<int> RecruitGradeList;
    // Optional so that "not sent" differs from "sent empty": only a list that was sent replaces
    // the choices in the manager.
    std::optional<std::vector<WSRecruitEquipmentPickupData>> EquipRecruitSelectList;
    REFLECT(CWebRES_RecruitEquipmentRecruit, GroupID, RecruitData, RecruitBuyType, AssetList, UseItemList, RewardList,
            RecruitGradeList, EquipRecruitSelectList)

    RewardInfoList ResultInfoList;  ///< Filled here, for the window that shows the result.

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_RecruitEquipmentRecruit : CWebCommand<"recruit/equip/recruit", CWebRES_RecruitEquipmentRecruit> {
    int GroupID = 0;
    // A RECRUIT_BUY_TYPE sent as a plain number; OnApply casts it back from the request.
    int RecruitBuyType = 0;
    REFLECT(CWebREQ_RecruitEquipmentRecruit, GroupID, RecruitBuyType)
};

struct CWebRES_RecruitSelectGroup : CWebResponseBase {
    // When it is absent, OnApply returns at once: the old selection stays and no mission is
    // counted.
    std::optional<WSRecruitGroupSelectData> RecruitGroupSelectData;
    REFLECT(CWebRES_RecruitSelectGroup, RecruitGroupSelectData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_RecruitSelectGroup : CWebCommand<"recruit/selectGroup", CWebRES_RecruitSelectGroup> {
    int GroupID = 0;
    REFLECT(CWebREQ_RecruitSelectGroup, GroupID)
};

// Carries the same record as CWebRES_RecruitSelectGroup but has no OnApply of its own, so storing
// the selection is left to the callback.
struct CWebRES_RecruitSelectElement : CWebResponseBase {
    std::optional<WSRecruitGroupSelectData> RecruitGroupSelectData;
    REFLECT(CWebRES_RecruitSelectElement, RecruitGroupSelectData)
};

struct CWebREQ_RecruitSelectElement : CWebCommand<"recruit/selectElement", CWebRES_RecruitSelectElement> {
    int GroupID = 0;
    REFLECT(CWebREQ_RecruitSelectElement, GroupID)
};

struct CWebRES_RecruitSelectionInfo : CWebResponseBase {
    std::vector<int> CharList;
    REFLECT(CWebRES_RecruitSelectionInfo, CharList)
};

/// Asks for the characters that a selection offers: with `IsNewRecruit` 1, for a new roll of them.
struct CWebREQ_RecruitSelectionInfo : CWebCommand<"recruit/selectionInfo", CWebRES_RecruitSelectionInfo> {
    int GroupID = 0;
    uint8_t IsNewRecruit = 0;
    REFLECT(CWebREQ_RecruitSelectionInfo, GroupID, IsNewRecruit)
};

// Has no buy type, used items or assets, unlike the other draws. OnApply counts it as ten draws
// and resets the elemental pick.
struct CWebRES_RecruitSelectionConfirm : CWebResponseBase {
    // The server has made and paid for the draw before it answers.
    static constexpr bool ReloadWhenUnreadable = true;

    int GroupID = 0;
    std::vector<WSRewardData> RewardList;
    std::optional<WSRecruitData> RecruitData;
    REFLECT(CWebRES_RecruitSelectionConfirm, GroupID, RewardList, RecruitData)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

/// Takes the roll on offer.
struct CWebREQ_RecruitSelectionConfirm : CWebCommand<"recruit/selectionConfirm", CWebRES_RecruitSelectionConfirm> {
    int GroupID = 0;
    REFLECT(CWebREQ_RecruitSelectionConfirm, GroupID)
};

struct CWebRES_CustomPickUpInfo : CWebResponseBase {
    std::optional<WSCustomPickUpData> CustomPickUpData;
    REFLECT(CWebRES_CustomPickUpInfo, CustomPickUpData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CustomPickUpInfo : CWebCommand<"recruit/customPickUpInfo", CWebRES_CustomPickUpInfo> {
    REFLECT(CWebREQ_CustomPickUpInfo)
};

// Handled just like CWebRES_CustomPickUpInfo: the manager takes the choice that the server sends
// back.
struct CWebRES_CustomPickUpUpdate : CWebResponseBase {
    std::optional<WSCustomPickUpData> CustomPickUpData;
    REFLECT(CWebRES_CustomPickUpUpdate, CustomPickUpData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CustomPickUpUpdate : CWebCommand<"recruit/customPickUpUpdate", CWebRES_CustomPickUpUpdate> {
    // The choice to store. The manager is updated from the answer's CustomPickUpData and not from
    // this list.
    std::vector<int> CharIDList;
    REFLECT(CWebREQ_CustomPickUpUpdate, CharIDList)
};

// Has no fields, so its arrival is all that it tells the sender.
struct CWebRES_RecruitEquipmentPickupUpdate : CWebResponseBase {
    REFLECT(CWebRES_RecruitEquipmentPickupUpdate)
};

struct CWebREQ_RecruitEquipmentPickupUpdate
    : CWebCommand<"recruit/equip/selectUpdate", CWebRES_RecruitEquipmentPickupUpdate> {
    int GroupID = 0;
    // Uses the same records in which the server reports the choices.
    std::vector<WSRecruitEquipmentPickupData> EquipRecruitSelectList;
    REFLECT(CWebREQ_RecruitEquipmentPickupUpdate, GroupID, EquipRecruitSelectList)
};
