#pragma once

#include "data/items/item_growth_records.h"
#include "data/items/item_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// How equipment grows: enchanting, break limits, smelting, merging, options and gems.
class ItemGrowthTables {
public:
    /// The game's one, which CTempletManager holds.
    static ItemGrowthTables& Instance();

    Row<CItemEnchantTemplet> GetEnchantTemplet(int id) const;
    Row<CItemEnchantTemplet> GetEnchantTemplet(ITEM_SUB_TYPE subType, int level) const;
    RowList<CItemEnchantTemplet> GetEnchantTempletList(ITEM_SUB_TYPE subType) const;

    /// One value for each of the levels 1 to 10: the experience from nothing if `total`, else from the level before.
    std::vector<int> GetEnchantExpList(Row<CItemTemplet> item, bool total) const;

    Row<CItemEnchantExpTemplet> GetEnchantExpAcquire(ITEM_SUB_TYPE subType, ITEM_GRADE grade, int basicStar) const;
    RowList<CItemEnchantExpTemplet> GetEnchantExpTemplets(ITEM_SUB_TYPE subType) const;
    Row<CItemBreakLimitTemplet> GetBreakLimitTemplet(int basicStar, ITEM_GRADE grade) const;
    Row<CItemSmeltingTemplet> GetItemSmeltingTemplet(int basicStar, ITEM_GRADE grade) const;

    /// The cost of the next smelting; 0 when none is left.
    int GetItemSmeltingMaterialCount(Row<CItemSmeltingTemplet> smelting, int smeltingsDone, int singularityStep) const;

    /// The whole line of merges (or splits) through an item, from first to last. A cycle ends it.
    RowList<CItemMergeTemplet> GetItemMergeList(int itemID, bool merge) const;
    void GetMergeLowStepMaterial(int itemID, RowList<CItemMergeTemplet>& line, bool merge) const;
    void GetMergeHighStepMaterial(int itemID, RowList<CItemMergeTemplet>& line, bool merge) const;
    bool IsMergeItem(int itemID) const;

    Row<CItemOptionChangeTemplet> GetItemOptionChangeTemplet(ChangeType type, int basicStar, ITEM_GRADE grade) const;
    Row<CItemSpecialOptionTemplet> GetItemSpecialOptionTemplet(int id) const;
    Row<CItemSpecialOptionTemplet> GetItemSpecialOptionTemplet(int groupID, int level) const;
    RowList<CItemSpecialOptionTemplet> GetItemSpecialOptionTemplets(int groupID) const;
    Row<CItemSpecialOptionTemplet> GetItemSpecialOptionTempletByBreakLimitCount(int groupID, int count) const;

    RowList<CSpecialEquipEnchantTemplet> GetSpecialEquipEnchantTemplet(ITEM_SUB_TYPE subType) const;
    int GetSpecialEquipEnchantGemSlotCount(ITEM_SUB_TYPE subType, int level) const;
    int GetMaxGetSlotCount(ITEM_SUB_TYPE subType) const;

    /// -1 when every star can be merged further.
    int GetGemMaxGrade() const;
    Row<CItemGemMergeTemplet> GetGemMergeTemplet(int star) const;

    Table<CItemEnchantTemplet> m_dicItemEnchantTemplet;
    Table<CItemEnchantExpTemplet> m_dicItemEnchantExpTemplet;
    Table<CItemBreakLimitTemplet> m_dicItemBreakLimitTemplet;
    Table<CItemSmeltingTemplet> m_dicItemSmeltingTemplet;
    Table<CItemMergeTemplet> m_dicItemMergeTemplet;
    Table<CItemOptionChangeTemplet> m_dicItemOptionChangeTemplet;
    Table<CItemSpecialOptionTemplet> m_dicItemSpecialOptionTemplet;
    Table<CSpecialEquipEnchantTemplet> m_dicSpecialEquipEnchantTemplet;
    Table<CItemGemMergeTemplet> m_dicItemGemMergeTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
