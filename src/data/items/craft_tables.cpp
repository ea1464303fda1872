/*
 * Answers questions about recipes from six tables: a whole table, one row by its ID, or the rows
 * that match a key. Callers walk from record to record by number: a recipe's reward group leads to
 * its possible results, a category to its consumable recipes or its recycle recipe, and that
 * recipe's MaterialGroupID to the materials it takes. The queries are const and cache nothing, so
 * each call searches the table again.
 */
#include "data/items/craft_tables.h"

#include "data/loader/table_registry.h"

// Each argument is the shared stem of a record and its field, as ItemCraftTemplet is of
// CItemCraftTemplet and m_dicItemCraftTemplet. A new table needs its field in the header and a
// line here.
void CraftTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, ItemCraftTemplet);
    FRESH_TABLE(tables, ItemCraftRewardTemplet);
    FRESH_TABLE(tables, ItemCraftCategoryTemplet);
    FRESH_TABLE(tables, ItemCraftConsumeTemplet);
    FRESH_TABLE(tables, ItemCraftRecycleTemplet);
    FRESH_TABLE(tables, ItemRecycleMaterialGroupTemplet);
}

const Table<CItemCraftTemplet>& CraftTables::GetItemCraftTempletList() const { return m_dicItemCraftTemplet; }

Row<CItemCraftTemplet> CraftTables::GetItemCraftTemplet(int id) const { return m_dicItemCraftTemplet.Find(id); }

// All three values must match; no nearby star is tried.
Row<CItemCraftTemplet> CraftTables::GetItemCraftTemplet(ITEM_CRAFT_TYPE type, ITEM_SUB_TYPE subType, int star) const {
    return m_dicItemCraftTemplet.Single([&](const CItemCraftTemplet& row) {
        return row.CraftType == type && row.ItemSubType == subType && row.BasicStar == star;
    });
}

// Despite the shared name, this overload returns results, not recipes. A recipe with RewardGroupID
// {11, 12, 0, 0} needs two calls, one for 11 and one for 12.
RowList<CItemCraftRewardTemplet> CraftTables::GetItemCraftTempletList(int rewardGroupID) const {
    return m_dicItemCraftRewardTemplet.Where(&CItemCraftRewardTemplet::GroupID, rewardGroupID);
}

Row<CItemCraftRewardTemplet> CraftTables::GetItemCraftRewardTemplet(int id) const {
    return m_dicItemCraftRewardTemplet.Find(id);
}

const Table<CItemCraftCategoryTemplet>& CraftTables::GetItemCraftCategoryTemplets() const {
    return m_dicItemCraftCategoryTemplet;
}

Row<CItemCraftCategoryTemplet> CraftTables::GetItemCraftCategoryTemplet(int id) const {
    return m_dicItemCraftCategoryTemplet.Find(id);
}

const Table<CItemCraftConsumeTemplet>& CraftTables::GetItemCraftConsumeTemplets() const {
    return m_dicItemCraftConsumeTemplet;
}

Row<CItemCraftConsumeTemplet> CraftTables::GetItemCraftConsumeTemplet(int id) const {
    return m_dicItemCraftConsumeTemplet.Find(id);
}

RowList<CItemCraftConsumeTemplet> CraftTables::GetItemCraftConsumeTempletByCategoryID(int categoryID) const {
    return m_dicItemCraftConsumeTemplet.Where(&CItemCraftConsumeTemplet::CategoryID, categoryID);
}

const Table<CItemCraftRecycleTemplet>& CraftTables::GetItemCraftRecycleTemplets() const {
    return m_dicItemCraftRecycleTemplet;
}

Row<CItemCraftRecycleTemplet> CraftTables::GetItemCraftRecycleTemplet(int id) const {
    return m_dicItemCraftRecycleTemplet.Find(id);
}

// Hands back a single row, whereas the consumable lookup by category hands back a list.
Row<CItemCraftRecycleTemplet> CraftTables::GetItemCraftRecycleTempletByCategoryID(int categoryID) const {
    return m_dicItemCraftRecycleTemplet.Single(
        [&](const CItemCraftRecycleTemplet& row) { return row.CategoryID == categoryID; });
}

const Table<CItemRecycleMaterialGroupTemplet>& CraftTables::GetItemRecycleMaterialGroupTemplets() const {
    return m_dicItemRecycleMaterialGroupTemplet;
}

RowList<CItemRecycleMaterialGroupTemplet> CraftTables::GetItemRecycleMaterialGroupTemplets(int groupID) const {
    return m_dicItemRecycleMaterialGroupTemplet.Where(&CItemRecycleMaterialGroupTemplet::GroupID, groupID);
}

Row<CItemRecycleMaterialGroupTemplet> CraftTables::GetItemRecycleMaterialGroupTemplet(int id) const {
    return m_dicItemRecycleMaterialGroupTemplet.Find(id);
}
