/*
 * Declares the item requests and the answers they bring back. A request names its route and its
 * answer type through CWebCommand, and REFLECT lists the fields that travel. An answer that
 * changes local state overrides OnApply, which gets the request as well, so an empty answer can
 * still be applied from what was asked. Result lists stand outside REFLECT because OnApply fills
 * them from the rewards or assets received.
 */
#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/item_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

class CEquipPresetData;

// CWebREQ_ItemConvertOption sends this in a uint8_t, so every value has to fit in one byte.
REFLECT_ENUM(ITEM_CONVERT_TYPE, int, NONE, DISSOLVE, SELL)

// Wearing, keeping, opening and giving up items. `Asset_0` is the new total of gold.

struct CWebRES_ItemEquip : CWebResponseBase {
    // Has to be a character the player owns, or OnApply stops before it changes this character's
    // equipment.
    int64_t CharUID = 0;
    // The character who wore the item until now. 0, or the same value as CharUID, means that
    // nobody else has to give it up.
    int64_t UnEquipCharUID = 0;
    // 0 means that an item is only taken off.
    int64_t ToEquipUID = 0;
    // The item that comes off; 0 means that nothing is replaced.
    int64_t ToInvenUID = 0;
    REFLECT(CWebRES_ItemEquip, CharUID, UnEquipCharUID, ToEquipUID, ToInvenUID)

    void OnApply(const CWebRequestBase& request) override;
};

// The UIDs are text here but numbers in the answer. OnApply works from the answer alone.
struct CWebREQ_ItemEquip : CWebCommand<"item/equip", CWebRES_ItemEquip> {
    std::string CharUID;
    std::string ToEquipUID;
    std::string ToInvenUID;
    REFLECT(CWebREQ_ItemEquip, CharUID, ToEquipUID, ToInvenUID)
};

struct CWebRES_ItemEquipAll : CWebResponseBase {
    int64_t CharUID = 0;
    std::vector<int64_t> ToEquipList;
    std::vector<int64_t> ToInvenList;
    // Has no counterpart in the request: the server adds it, and the inventory gets it together
    // with the other two lists.
    std::vector<WSItemUnEquipData> UnEquipList;
    REFLECT(CWebRES_ItemEquipAll, CharUID, ToEquipList, ToInvenList, UnEquipList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemEquipAll : CWebCommand<"item/equipAll", CWebRES_ItemEquipAll> {
    std::string CharUID;
    std::vector<std::string> ToEquipList;
    std::vector<std::string> ToInvenList;
    REFLECT(CWebREQ_ItemEquipAll, CharUID, ToEquipList, ToInvenList)
};

// The answer has no fields, so OnApply takes both the item and its new state from the request.
struct CWebRES_ItemLock : CWebResponseBase {
    REFLECT(CWebRES_ItemLock)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemLock : CWebCommand<"item/lock", CWebRES_ItemLock> {
    std::string ItemUID;
    // The wanted state and not a toggle, so applying the same answer twice gives the same result.
    bool IsLock = false;
    REFLECT(CWebREQ_ItemLock, ItemUID, IsLock)
};

struct CWebRES_ItemMerge : CWebResponseBase {
    int64_t Asset_0 = 0;
    // Passed to CreateItem when present.
    std::optional<WSItemData> getItem;
    // The stack that was used up in part or whole, passed to UpdateItem when present.
    std::optional<WSItemData> useItem;
    REFLECT(CWebRES_ItemMerge, Asset_0, getItem, useItem)
    // Stacks and gold changed on the server: an answer that cannot be read has the account loaded again.
    static constexpr bool ReloadWhenUnreadable = true;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemMerge : CWebCommand<"item/merge", CWebRES_ItemMerge> {
    int ItemMergeID = 0;
    int16_t Count = 0;
    REFLECT(CWebREQ_ItemMerge, ItemMergeID, Count)
};

struct CWebRES_ItemDissolve : CWebResponseBase {
    std::vector<WSItemNormalData> ItemList;
    int64_t Asset_0 = 0;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_ItemDissolve, ItemList, Asset_0, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

/// The sender removes the items from the inventory.
struct CWebREQ_ItemDissolve : CWebCommand<"item/dissolve", CWebRES_ItemDissolve> {
    // Its size is the number that the dissolve task counts, so an item listed twice would count
    // twice.
    std::vector<std::string> ItemList;
    REFLECT(CWebREQ_ItemDissolve, ItemList)
};

struct CWebRES_ItemSell : CWebResponseBase {
    // Set as a total, not added. The change that this causes becomes the line in ResultInfoList.
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_ItemSell, Asset_0)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

/// The sender removes the items from the inventory.
struct CWebREQ_ItemSell : CWebCommand<"item/sell", CWebRES_ItemSell> {
    std::vector<std::string> ItemList;
    REFLECT(CWebREQ_ItemSell, ItemList)
};

struct CWebRES_ItemSellConsumable : CWebResponseBase {
    // All entries are applied, but only the first change can reach ResultInfo, which stays empty
    // when nothing changed.
    std::vector<WSAssetData> AssetData;
    std::vector<WSItemData> ItemList;
    REFLECT(CWebRES_ItemSellConsumable, AssetData, ItemList)

    Shared<CUIRewardInfo> ResultInfo;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemSellConsumable : CWebCommand<"item/sell/consumable", CWebRES_ItemSellConsumable> {
    // A number here, while the lock and box requests send the UID as text.
    int64_t ItemUID = 0;
    int Quantity = 0;
    REFLECT(CWebREQ_ItemSellConsumable, ItemUID, Quantity)
};

struct CWebRES_ItemUseBox : CWebResponseBase {
    // The box as it stands after opening. When absent, the inventory keeps its own copy unchanged.
    std::optional<WSItemSimpleData> Item;
    // OnApply looks for the RT_NORMAL entry; without one it ends before any reward or task is
    // handled.
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_ItemUseBox, Item, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ItemUseBox : CWebCommand<"item/useBox", CWebRES_ItemUseBox> {
    std::string ItemUID;
    // A character's ID and not its UID: OnApply looks the character up by it before and after the
    // reward to measure the growth.
    int SelectID = 0;
    int Count = 0;
    REFLECT(CWebREQ_ItemUseBox, ItemUID, SelectID, Count)
};

struct CWebRES_ItemPresetUpdate : CWebResponseBase {
    REFLECT(CWebRES_ItemPresetUpdate)

    void OnApply(const CWebRequestBase& request) override;
};

/// The sender updates the list of presets.
struct CWebREQ_ItemPresetUpdate : CWebCommand<"item/presetUpdate", CWebRES_ItemPresetUpdate> {
    int PresetType = 0;
    uint8_t Num = 0;
    // Base64 text when built from a preset, so code that fills the field by hand has to encode the
    // name too.
    std::string Name;
    std::vector<int64_t> ItemList;
    uint8_t IsFavorites = 0;
    // 1 makes OnApply lock the listed items that the inventory holds.
    uint8_t IsLock = 0;
    REFLECT(CWebREQ_ItemPresetUpdate, PresetType, Num, Name, ItemList, IsFavorites, IsLock)

    CWebREQ_ItemPresetUpdate() = default;
    // Declaring this constructor removes the implicit default one, which is why that is declared
    // as well.
    explicit CWebREQ_ItemPresetUpdate(const CEquipPresetData& preset);
};

struct CWebRES_ItemPresetDelete : CWebResponseBase {
    REFLECT(CWebRES_ItemPresetDelete)

    void OnApply(const CWebRequestBase& request) override;
};

// Type and number identify a preset together, and OnApply passes both on to delete it.
struct CWebREQ_ItemPresetDelete : CWebCommand<"item/presetDelete", CWebRES_ItemPresetDelete> {
    int PresetType = 0;
    uint8_t Num = 0;
    REFLECT(CWebREQ_ItemPresetDelete, PresetType, Num)
};

// Has no fields and no OnApply of its own, so this type does not put the new order into the local
// presets.
struct CWebRES_ItemPresetOrderUpdate : CWebResponseBase {
    REFLECT(CWebRES_ItemPresetOrderUpdate)
};

struct CWebREQ_ItemPresetOrderUpdate : CWebCommand<"item/presetOrderUpdate", CWebRES_ItemPresetOrderUpdate> {
    int PresetType = 0;
    std::vector<WSItemPresetOrderData> PresetOrderList;
    REFLECT(CWebREQ_ItemPresetOrderUpdate, PresetType, PresetOrderList)
};

struct CWebRES_ItemConvertOption : CWebResponseBase {
    REFLECT(CWebRES_ItemConvertOption)
};

/// Which new items are sold or dissolved automatically. `ConvertType` is an `ITEM_CONVERT_TYPE`.
struct CWebREQ_ItemConvertOption : CWebCommand<"item/convert/option", CWebRES_ItemConvertOption> {
    uint8_t ConvertType = 0;
    std::vector<int> BasicStarOption;
    std::vector<int> GradeOption;
    REFLECT(CWebREQ_ItemConvertOption, ConvertType, BasicStarOption, GradeOption)
};
