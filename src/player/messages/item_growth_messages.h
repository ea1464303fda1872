#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/item_records.h"
#include "player/rewards.h"

// Growing one item. `Asset_0` is the new total of gold, and `IsSelected` is 1 to take what was offered.

struct CWebRES_ItemEnchant : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    int64_t Asset_0 = 0;
    std::optional<WSItemData> Item;
    std::vector<WSItemNormalData> ItemList;
    REFLECT(CWebRES_ItemEnchant, Asset_0, Item, ItemList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemEnchant : CWebCommand<"item/enchant", CWebRES_ItemEnchant> {
    std::string ItemUID;
    std::vector<WSItemSimpleData> ItemList;
    REFLECT(CWebREQ_ItemEnchant, ItemUID, ItemList)
};

struct CWebRES_SpecialEnchant : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;
    int64_t Asset_0 = 0;
    std::optional<WSItemData> Item;
    std::vector<WSItemNormalData> ItemList;
    REFLECT(CWebRES_SpecialEnchant, Asset_0, Item, ItemList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SpecialEnchant : CWebCommand<"item/enchantSpecial", CWebRES_SpecialEnchant> {
    std::string ItemUID;
    std::vector<WSItemSimpleData> ItemList;
    REFLECT(CWebREQ_SpecialEnchant, ItemUID, ItemList)
};

struct CWebRES_ItemEnchantReset : CWebResponseBase {
    std::optional<WSItemData> ResetItemData;
    std::optional<WSItemData> UseItemData;
    std::vector<WSItemNormalData> GetItemList;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_ItemEnchantReset, ResetItemData, UseItemData, GetItemList, Asset_0)
    // Stacks and gold changed on the server: an answer that cannot be read has the account loaded again.
    static constexpr bool ReloadWhenUnreadable = true;

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemEnchantReset : CWebCommand<"item/enchantReset", CWebRES_ItemEnchantReset> {
    std::string ItemUID;
    std::string UseItemUID;
    REFLECT(CWebREQ_ItemEnchantReset, ItemUID, UseItemUID)
};

struct CWebRES_ItemBreakLimit : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    int64_t Asset_0 = 0;
    std::optional<WSItemData> Item;
    std::vector<WSItemData> ItemList;
    REFLECT(CWebRES_ItemBreakLimit, Asset_0, Item, ItemList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemBreakLimit : CWebCommand<"item/breakLimit", CWebRES_ItemBreakLimit> {
    std::string ItemUID;
    std::vector<std::string> ItemList;
    REFLECT(CWebREQ_ItemBreakLimit, ItemUID, ItemList)
};

struct CWebRES_ItemSmelting : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    std::optional<WSItemData> Item;
    std::optional<WSItemSimpleData> srcItem;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_ItemSmelting, Item, srcItem, Asset_0)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemSmelting : CWebCommand<"item/smelting", CWebRES_ItemSmelting> {
    std::string ItemUID;
    std::string useItemUID;
    int Count = 0;
    REFLECT(CWebREQ_ItemSmelting, ItemUID, useItemUID, Count)
};

struct CWebRES_ItemSmeltingReset : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    std::optional<WSItemData> Item;
    std::optional<WSItemSimpleData> srcItem;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_ItemSmeltingReset, Item, srcItem, Asset_0)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemSmeltingReset : CWebCommand<"item/smeltingReset", CWebRES_ItemSmeltingReset> {
    std::string ItemUID;
    std::string UseItemUID;
    REFLECT(CWebREQ_ItemSmeltingReset, ItemUID, UseItemUID)
};

struct CWebRES_ItemSubOptionChangeInfo : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    std::vector<WSSubOption> SubOptionList;
    int64_t Asset_0 = 0;
    std::optional<WSItemData> UseItemData;
    REFLECT(CWebRES_ItemSubOptionChangeInfo, SubOptionList, Asset_0, UseItemData)

    void OnApply(const CWebRequestBase& request) override;
};

/// Pays for an offer of new sub options.
struct CWebREQ_ItemSubOptionChangeInfo : CWebCommand<"item/subOptionChangeInfo", CWebRES_ItemSubOptionChangeInfo> {
    int64_t ItemUID = 0;
    int64_t UseItemUID = 0;
    uint8_t SelectSubOptionNum = 0;
    REFLECT(CWebREQ_ItemSubOptionChangeInfo, ItemUID, UseItemUID, SelectSubOptionNum)
};

struct CWebRES_ItemSubOptionChange : CWebResponseBase {
    std::optional<WSItemData> ItemData;
    REFLECT(CWebRES_ItemSubOptionChange, ItemData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemSubOptionChange : CWebCommand<"item/subOptionChange", CWebRES_ItemSubOptionChange> {
    std::string ItemUID;
    uint8_t IsSelected = 0;
    REFLECT(CWebREQ_ItemSubOptionChange, ItemUID, IsSelected)
};

struct CWebRES_ItemSingularityEnchant : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    bool EnchantResult = false;
    std::optional<WSItemData> TargetItemData;
    std::vector<WSAssetData> AssetList;
    std::vector<WSItemData> ItemList;
    REFLECT(CWebRES_ItemSingularityEnchant, EnchantResult, TargetItemData, AssetList, ItemList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemSingularityEnchant : CWebCommand<"item/singularity/enchant", CWebRES_ItemSingularityEnchant> {
    std::string ItemUID;
    int SingularityLevel = 0;
    REFLECT(CWebREQ_ItemSingularityEnchant, ItemUID, SingularityLevel)
};

struct CWebRES_ItemSingularityOptionChange : CWebResponseBase {
    int SingularityOptionID = 0;
    std::vector<WSAssetData> AssetList;
    std::vector<WSItemData> ItemList;
    REFLECT(CWebRES_ItemSingularityOptionChange, SingularityOptionID, AssetList, ItemList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemSingularityOptionChange
    : CWebCommand<"item/singularity/optionChange", CWebRES_ItemSingularityOptionChange> {
    std::string ItemUID;
    REFLECT(CWebREQ_ItemSingularityOptionChange, ItemUID)
};

struct CWebRES_ItemSingularityOptionConfirm : CWebResponseBase {
    std::optional<WSItemData> ItemData;
    REFLECT(CWebRES_ItemSingularityOptionConfirm, ItemData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemSingularityOptionConfirm
    : CWebCommand<"item/singularity/optionConfirm", CWebRES_ItemSingularityOptionConfirm> {
    std::string ItemUID;
    uint8_t IsSelected = 0;
    REFLECT(CWebREQ_ItemSingularityOptionConfirm, ItemUID, IsSelected)
};

struct CWebRES_ItemSingularityStepUp : CWebResponseBase {
    std::optional<WSItemData> TargetItemData;
    std::vector<WSAssetData> AssetList;
    std::vector<WSItemData> ItemList;
    REFLECT(CWebRES_ItemSingularityStepUp, TargetItemData, AssetList, ItemList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemSingularityStepUp : CWebCommand<"item/singularity/stepUp", CWebRES_ItemSingularityStepUp> {
    std::string ItemUID;
    REFLECT(CWebREQ_ItemSingularityStepUp, ItemUID)
};
