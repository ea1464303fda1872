#pragma once

#include "base/ordered_map.h"
#include "player/items/equip_preset_data.h"
#include "player/items/item.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

class CCharacterData;

REFLECT_ENUM(INVENTORY_TAB_TYPE, int, EQUIPMENT, SPECIAL_EQUIP, GEM, MATERIAL, CONSUMABLE)

using SharedItems = std::vector<Shared<CItem>>;

/// Helmet, armour, gloves and shoes; null is an empty slot.
using ArmorSlots = std::array<Shared<CItem>, 4>;

/// Every item that the player owns: `CPlayer::ItemInventory()`. Quantities given to it are new totals. An answer that
/// names an item or a character that is not there has that step skipped.
class CItemInventory {
public:
    // Filling and updating

    void CreateItems(const std::vector<WSItemData>& items);

    /// Null unless an item was added: one that is already held only takes the quantity.
    Shared<CItem> CreateItem(const WSItemData& data, bool markNew = true);

    /// A quantity below 1 removes the item. These never add one.
    void UpdateItem(int64_t uid, int quantity);
    void UpdateItem(const WSItemData& data) { UpdateItem(data.ItemUID, data.Quantity); }
    void UpdateSimpleData(const WSItemSimpleData& data);
    void UpdateItems(const std::vector<WSItemData>& items);
    void UpdateItems(const std::vector<WSItemSimpleData>& items);

    /// Refills the whole item, options included.
    void UpdateEquipItem(const WSItemData& data);

    void RemoveItem(int64_t uid);
    void RemoveItemUIDs(const std::vector<int64_t>& uids);

    /// The presets stay.
    void RemoveAll();

    /// Recounts the two counts below. The operations above keep them right by themselves.
    void UpdateEnchantItemCount();
    void SetItemConvertOption(std::optional<WSItemConvertOptionData> option) { ItemConvertOption = std::move(option); }

    // Equipment

    void SetEquip(int64_t characterUID, int64_t itemUID);
    void SetEquipChange(int64_t currentItemUID, int64_t newItemUID);
    void UpdateEquipItems(int64_t characterUID, const std::vector<int64_t>& toEquip,
                          const std::vector<int64_t>& toInventory, const std::vector<WSItemUnEquipData>& unEquip);
    SharedItems GetEquipItem(int64_t characterUID) const;
    Shared<CItem> GetEquipItem(int64_t characterUID, ITEM_SUB_TYPE subType) const;

    /// Whether the character of that record id could put on an exclusive item now.
    bool GetIsEnableEquipExclusiveItem(int characterID) const;

    // Queries. Lists are in the order in which the items came; a new item takes the place of the last one removed.

    SharedItems Datas() const;
    SharedItems Where(const std::function<bool(const CItem&)>& matches) const;
    Shared<CItem> First(const std::function<bool(const CItem&)>& matches) const;
    int Count() const { return int(m_PlaceOfUID.size()); }

    Shared<CItem> GetItem(int64_t uid) const;
    Shared<CItem> FindItemByTempletID(int itemID) const;
    Shared<CItem> GetItemFromTempleteID(int itemID) const { return FindItemByTempletID(itemID); }
    SharedItems FindItemsByTempletID(int itemID) const;
    SharedItems FindItemsBySubType(ITEM_SUB_TYPE subType) const;

    /// For both, a star of 0 gives every gem.
    SharedItems GetGemIncludeGrade(uint8_t star) const;
    SharedItems GetGemExcludeGrade(uint8_t star) const;

    /// If a choice box that is held contains the thing, offers to go to it and gives true.
    bool CheckItemConsumableInventory(int id, REWARD_ITEM_TYPE type) const;

    // Room

    int GetInventoryEquipItemCount() const;
    int GetInventorySpecialItemCount() const;

    /// Whether the items to add would not fit; with none to add, whether no place is free.
    bool IsInventoryFull(bool showMessage = true, int normalToAdd = 0, int specialToAdd = 0) const;

    int GetSlotCount(SLOT_TYPE type) const;
    int GetSlotLevel(SLOT_TYPE type) const;
    int GetMaxSlotCount(SLOT_TYPE type) const;
    int DefaultSlotCount(SLOT_TYPE type) const;

    // The marks on new items. The inventory window draws from a snapshot, so that the marks of the tab that the player
    // is looking at stay until it refreshes.

    bool CheckIsNewInventoryCategory(ITEM_TYPE type, bool snapshot) const;
    bool CheckIsNewInventoryCategory(ITEM_TYPE type, ITEM_SUB_TYPE subType, bool snapshot) const;
    bool CheckIsNewItem(const Shared<CItem>& item) const;
    bool IsNotiInventoryTab(INVENTORY_TAB_TYPE tab, bool snapshot) const;
    bool IsNotiLobbyInventory() const;

    /// The player has seen a category.
    void RemoveNewItemType(ITEM_TYPE type, ITEM_SUB_TYPE subType);
    void RemoveNewItemType(ITEM_TYPE type);
    void RemoveNewItem(const Shared<CItem>& item);

    /// Clears `IsNew` in the categories that were seen.
    void RemoveItemIsNew();
    /// Does that, and takes a new snapshot.
    void CloneNewItemDic();

    // Choosing equipment automatically

    bool CheckSubType(const Shared<CCharacterData>& character, const CItem& item, ITEM_SUB_TYPE subType) const;
    Shared<CItem> GetAutoEquipItem(const Shared<CCharacterData>& character, ITEM_SUB_TYPE subType) const;
    Shared<CItem> GetAutoSpesialEquipItem(const Shared<CCharacterData>& character, ITEM_SUB_TYPE subType) const;

    /// Fills empty slots with the whole set, or else with its best two pieces if two give a stat.
    void GetRecommandSetOption(const Shared<CCharacterData>& character, int setOptionID, ArmorSlots& slots) const;

    // Presets

    using PresetList = std::vector<Shared<CEquipPresetData>>;

    void InitPresetList(const std::vector<WSItemPresetData>& presets, const std::vector<WSItemPresetOrderData>& orders);
    PresetList GetPresetList(PRESET_TYPE type) const;

    /// The first of that number, of whatever type.
    Shared<CEquipPresetData> GetPresetData(int id) const;
    Shared<CEquipPresetData> GetPresetData(int id, PRESET_TYPE type) const;
    Shared<CEquipPresetData> GetUsePresetData(const Shared<CCharacterData>& character) const;

    /// Replaces stored presets with copies of their edited forms; it adds none.
    void UpdateEquipPresetData(const PresetList& edited);
    void DeleteEquipPresetData(int id, PRESET_TYPE type);
    void DeletePresetEquipUID(int64_t uid);
    bool IsIncludePreset(int64_t uid) const;

    void RequestDeletePreset(int id, PRESET_TYPE type, std::function<void()> done = nullptr) const;
    void RequestDeleteMasterPreset(int characterID, std::function<void()> done = nullptr) const;

    /// Has the server dress the character in `target`, asking first if that takes items off others. If nothing would
    /// change, nothing is sent and `done` does not run.
    void CheckChangePresetEquip(const EquipUIDs& current, const EquipUIDs& target,
                                const Shared<CCharacterData>& character, bool fromPreset,
                                std::function<void()> done = nullptr) const;

    PresetList m_PresetList;
    int EquipEnchantItemCount = 0;  ///< Stacks, not pieces; as is the next.
    int CharacterLevelItemCount = 0;
    std::optional<WSItemConvertOptionData> ItemConvertOption;

private:
    using NewItems = OrderedMap<ITEM_TYPE, OrderedMap<ITEM_SUB_TYPE, SharedItems>>;

    void CountMaterial(const CItem& item, int change);
    void MarkNew(const Shared<CItem>& item);
    SharedItems AutoEquipCandidates(const Shared<CCharacterData>& character, ITEM_SUB_TYPE subType) const;

    SharedItems m_Places;  ///< Null where an item was removed.
    std::vector<size_t> m_FreePlaces;
    std::unordered_map<int64_t, size_t> m_PlaceOfUID;
    NewItems m_NewItemDic;
    NewItems m_NewItemDicClone;
    /// The items of the snapshot, for a cell of a long list to find its mark at once.
    std::unordered_set<const CItem*> m_NewItemsOfClone;
};
