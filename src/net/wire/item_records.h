#pragma once

#include "net/wire/wire.h"
#include "net/wire/wire_enums.h"

class CItem;

/// An item named by UID and amount (materials sent with growth requests).
struct WSItemSimpleData {
    std::string ItemUID;  ///< item UID as decimal text
    int Quantity = 0;
    REFLECT(WSItemSimpleData, ItemUID, Quantity)

    WSItemSimpleData() = default;
    WSItemSimpleData(int64_t uid, int quantity) : ItemUID(std::to_string(uid)), Quantity(quantity) {}
};

/// An item with its record id (items returned by enchant, dissolve and similar answers).
struct WSItemNormalData : WSItemSimpleData {
    int ItemID = 0;
    REFLECT(WSItemNormalData, ItemID)

    WSItemNormalData() = default;
    WSItemNormalData(int64_t uid, int quantity, int itemID) : WSItemSimpleData(uid, quantity), ItemID(itemID) {}
};

/// One sub option of an item.
struct WSSubOption {
    int OptionID = 0;
    uint8_t Level = 0;
    uint8_t BaseLevel = 0;
    REFLECT(WSSubOption, OptionID, Level, BaseLevel)
};

/// One owned item (equipment or consumable).
struct WSItemData {
    int64_t ItemUID = 0;
    int64_t CharUID = 0;
    int ItemID = 0;
    int Exp = 0;
    uint8_t BreakLimitLevel = 0;
    int Quantity = 0;
    uint8_t SmeltingCount = 0;
    bool IsLock = false;
    std::vector<int> OptionList;
    /// None when the record brings none, which is not the same as an empty list.
    std::optional<std::vector<WSSubOption>> SubOptionList;
    uint8_t SelectSubOptionNum = 0;
    uint8_t SingularityStep = 0;
    uint8_t SingularityLevel = 0;
    int SingularityOptionID = 0;
    REFLECT(WSItemData, ItemUID, CharUID, ItemID, Exp, BreakLimitLevel, Quantity, SmeltingCount, IsLock, OptionList,
            SubOptionList, SelectSubOptionNum, SingularityStep, SingularityLevel, SingularityOptionID)

    /// Throws when the UID is not a number.
    static WSItemData From(const WSItemNormalData& item);
    static WSItemData From(const CItem& item);
};

/// One item taken off one character.
struct WSItemUnEquipData {
    int64_t CharUID = 0;
    int64_t ItemUID = 0;
    REFLECT(WSItemUnEquipData, CharUID, ItemUID)
};

/// The equipment change of one character in a saved deck (carried by the load-deck answers of guild raid, boss chase,
/// singularity and world boss).
struct WSItemEquipAllData {
    int64_t CharUID = 0;
    std::vector<int64_t> ToEquipList;
    std::vector<int64_t> ToInvenList;
    std::vector<WSItemUnEquipData> UnEquipList;
    REFLECT(WSItemEquipAllData, CharUID, ToEquipList, ToInvenList, UnEquipList)
};

/// One equipment preset.
struct WSItemPresetData {
    PRESET_TYPE PresetType{};
    uint8_t Num = 0;
    std::string Name;  ///< Base64
    std::vector<int64_t> ItemUIDList;
    uint8_t Favorites = 0;  ///< 1 = marked favourite
    REFLECT(WSItemPresetData, PresetType, Num, Name, ItemUIDList, Favorites)
};

/// The display position of one preset.
struct WSItemPresetSortData {
    uint8_t Num = 0;
    uint8_t SortOrder = 0;
    REFLECT(WSItemPresetSortData, Num, SortOrder)
};

/// The preset display order of one preset type.
struct WSItemPresetOrderData {
    PRESET_TYPE PresetType{};
    std::vector<WSItemPresetSortData> SortOrder;
    REFLECT(WSItemPresetOrderData, PresetType, SortOrder)
};

/// The state of a custom-crafted item.
struct WSItemCustomData {
    int ItemID = 0;
    int ItemSubType = 0;
    std::vector<int> OptionList;
    std::vector<WSSubOption> SubOptionList;
    int16_t CreateStatus = 0;
    int16_t BonusCreateStatus = 0;
    int BonusCreateCount = 0;
    REFLECT(WSItemCustomData, ItemID, ItemSubType, OptionList, SubOptionList, CreateStatus, BonusCreateStatus,
            BonusCreateCount)
};

/// The auto-sell and decomposition settings of the item inventory.
struct WSItemConvertOptionData {
    uint8_t ConvertType = 0;
    std::vector<int> BasicStarOption;
    std::vector<int> GradeOption;
    REFLECT(WSItemConvertOptionData, ConvertType, BasicStarOption, GradeOption)
};

/// Crafting material consumed per category.
struct WSItemCraftConsumeData {
    int CategoryID = 0;
    int Count = 0;
    REFLECT(WSItemCraftConsumeData, CategoryID, Count)
};

/// Sub options saved for an item (kept by the player model as `SaveOptionChangeData`).
struct WSSubOptionSaveData {
    int64_t ItemUID = 0;
    std::vector<WSSubOption> SubOptionList;
    /// Not on the wire: the substat that this client rerolled alone, or 99 for all of them. A record that came from the
    /// server leaves it empty, and the client works it out from the lists.
    std::optional<uint8_t> SelectSubOptionNum;
    REFLECT(WSSubOptionSaveData, ItemUID, SubOptionList)
};

/// A singularity option saved for an item (kept by the player model as `SaveSingularityOptionChangeData`).
struct WSSingularityOptionSaveData {
    int64_t ItemUID = 0;
    int SingularityOptionID = 0;
    REFLECT(WSSingularityOptionSaveData, ItemUID, SingularityOptionID)
};
