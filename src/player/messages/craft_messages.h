#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/item_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// The workshop, made-to-order equipment and gems. `Asset_0` is the new total of gold and `Asset_25` that of
// `AT_EFFECTION`.

/// Reads again what the workshop and the custom craft keep beside the account: the period's crafts and the design.
void ReloadWorkshop();

struct CWebRES_ItemCraft : CWebResponseBase {
    int64_t Asset_0 = 0;
    std::optional<WSItemData> AdditionItem;
    std::vector<WSItemData> MaterialItemList;
    std::vector<WSItemData> CraftItemList;
    REFLECT(CWebRES_ItemCraft, Asset_0, AdditionItem, MaterialItemList, CraftItemList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemCraft : CWebCommand<"item/craft", CWebRES_ItemCraft> {
    int CraftID = 0;
    int Count = 0;
    std::string AdditionItemUID;
    int SelOptionID = 0;
    int SelectID = 0;
    REFLECT(CWebREQ_ItemCraft, CraftID, Count, AdditionItemUID, SelOptionID, SelectID)
};

struct CWebRES_ItemCraftConsume : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by reading the
    // account and the workshop again.
    static constexpr auto ReloadAlso = &ReloadWorkshop;
    std::optional<WSAssetData> AssetData;
    std::vector<WSItemSimpleData> MaterialItemList;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_ItemCraftConsume, AssetData, MaterialItemList, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemCraftConsume : CWebCommand<"item/craftConsume", CWebRES_ItemCraftConsume> {
    int CraftConsumeID = 0;
    int Count = 0;
    REFLECT(CWebREQ_ItemCraftConsume, CraftConsumeID, Count)
};

struct CWebRES_ItemCraftRecycle : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    std::vector<WSAssetData> AssetDataList;
    std::vector<WSItemSimpleData> MaterialItemList;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_ItemCraftRecycle, AssetDataList, MaterialItemList, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemCraftRecycle : CWebCommand<"item/craftRecycle", CWebRES_ItemCraftRecycle> {
    std::vector<WSItemSimpleData> UseItemList;
    std::vector<WSAssetData> UseAssetList;
    int CraftRecycleID = 0;
    REFLECT(CWebREQ_ItemCraftRecycle, UseItemList, UseAssetList, CraftRecycleID)
};

struct CWebRES_ItemCustomInfo : CWebResponseBase {
    std::optional<WSItemCustomData> ItemCustomData;
    std::vector<WSSubOption> SubOptionListData;
    std::string ResetDate;
    REFLECT(CWebRES_ItemCustomInfo, ItemCustomData, SubOptionListData, ResetDate)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemCustomInfo : CWebCommand<"item/customInfo", CWebRES_ItemCustomInfo> {
    REFLECT(CWebREQ_ItemCustomInfo)
};

struct CWebRES_ItemCustomCraft : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by reading the
    // account and the workshop again.
    static constexpr auto ReloadAlso = &ReloadWorkshop;
    std::optional<WSItemCustomData> ItemCustomData;
    std::optional<WSItemData> ItemData;
    std::string ItemCustomResetTime;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_ItemCustomCraft, ItemCustomData, ItemData, ItemCustomResetTime, Asset_0)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemCustomCraft : CWebCommand<"item/customCraft", CWebRES_ItemCustomCraft> {
    REFLECT(CWebREQ_ItemCustomCraft)
};

struct CWebRES_ItemCustomSubOptionChangeInfo : CWebResponseBase {
    // The server has kept the roll and spent the effection before it answers: an answer that cannot be read is
    // mended by reading the account and the workshop again.
    static constexpr auto ReloadAlso = &ReloadWorkshop;
    std::vector<WSSubOption> SubOptionList;
    int64_t Asset_25 = 0;
    REFLECT(CWebRES_ItemCustomSubOptionChangeInfo, SubOptionList, Asset_25)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemCustomSubOptionChangeInfo
    : CWebCommand<"item/customSubOptionChangeInfo", CWebRES_ItemCustomSubOptionChangeInfo> {
    REFLECT(CWebREQ_ItemCustomSubOptionChangeInfo)
};

struct CWebRES_ItemCustomUpdate : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by reading the
    // account and the workshop again.
    static constexpr auto ReloadAlso = &ReloadWorkshop;
    std::optional<WSItemCustomData> ItemCustomData;
    std::vector<WSAssetData> AssetDataList;
    std::string ItemCustomResetTime;
    REFLECT(CWebRES_ItemCustomUpdate, ItemCustomData, AssetDataList, ItemCustomResetTime)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemCustomUpdate : CWebCommand<"item/customUpdate", CWebRES_ItemCustomUpdate> {
    int16_t ItemCustomStep = 0;
    uint8_t IsSelected = 0;
    WSItemCustomData ItemCustomData;
    REFLECT(CWebREQ_ItemCustomUpdate, ItemCustomStep, IsSelected, ItemCustomData)
};

struct CWebRES_ItemCustomUpdateByChip : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by reading the
    // account and the workshop again.
    static constexpr auto ReloadAlso = &ReloadWorkshop;
    std::optional<WSItemCustomData> ItemCustomData;
    std::vector<WSItemData> UpdateItemList;
    std::vector<WSAssetData> UpdateAssetList;
    REFLECT(CWebRES_ItemCustomUpdateByChip, ItemCustomData, UpdateItemList, UpdateAssetList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemCustomUpdateByChip : CWebCommand<"item/customUpdateByChip", CWebRES_ItemCustomUpdateByChip> {
    REFLECT(CWebREQ_ItemCustomUpdateByChip)
};

struct CWebRES_ItemGemInsert : CWebResponseBase {
    // The server may have kept the change that an unreadable answer would have shown.
    static constexpr bool ReloadWhenUnreadable = true;

    std::optional<WSItemData> Item;
    REFLECT(CWebRES_ItemGemInsert, Item)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemGemInsert : CWebCommand<"item/gemInsert", CWebRES_ItemGemInsert> {
    std::string ItemUID;
    std::string ItemUIDGem;
    REFLECT(CWebREQ_ItemGemInsert, ItemUID, ItemUIDGem)
};

struct CWebRES_ItemGemRemove : CWebResponseBase {
    // The server may have kept the change that an unreadable answer would have shown.
    static constexpr bool ReloadWhenUnreadable = true;

    std::optional<WSItemData> Item;
    std::optional<WSItemData> ItemGem;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_ItemGemRemove, Item, ItemGem, Asset_0)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemGemRemove : CWebCommand<"item/gemRemove", CWebRES_ItemGemRemove> {
    std::string ItemUID;
    std::string SocketNum;
    REFLECT(CWebREQ_ItemGemRemove, ItemUID, SocketNum)
};

struct CWebRES_ItemGemMerge : CWebResponseBase {
    // The server may have kept the change that an unreadable answer would have shown.
    static constexpr bool ReloadWhenUnreadable = true;

    int64_t Asset_0 = 0;
    std::vector<WSRewardData> RewardList;
    std::vector<WSItemData> UseItemList;
    REFLECT(CWebRES_ItemGemMerge, Asset_0, RewardList, UseItemList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemGemMerge : CWebCommand<"item/gemMerge", CWebRES_ItemGemMerge> {
    std::vector<std::string> ItemUIDList;
    bool IsSingle = false;
    REFLECT(CWebREQ_ItemGemMerge, ItemUIDList, IsSingle)
};

struct CWebRES_ItemGemChangeOption : CWebResponseBase {
    // The server may have kept the change that an unreadable answer would have shown.
    static constexpr bool ReloadWhenUnreadable = true;

    std::optional<WSItemData> Item;
    std::optional<WSItemData> ItemGem;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_ItemGemChangeOption, Item, ItemGem, Asset_0)
};

/// The sender applies the answer, once it has shown its effect.
struct CWebREQ_ItemGemChangeOption : CWebCommand<"item/gemChangeOption", CWebRES_ItemGemChangeOption> {
    std::string ItemUID;
    REFLECT(CWebREQ_ItemGemChangeOption, ItemUID)
};
