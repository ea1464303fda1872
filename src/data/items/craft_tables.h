/*
 * Declares the store of crafting data, which owns one table for each record type and offers
 * lookups over them. RegisterTables connects the tables to the loader, and the getters then read
 * them without changing them.
 */
#pragma once

#include "data/items/craft_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// The recipes of the workshop.
class CraftTables {
public:
    /// The game's one, which CTempletManager holds.
    static CraftTables& Instance();

    // The getters that return a Table give a reference to the member itself, so it is valid only
    // as long as this object lives.
    const Table<CItemCraftTemplet>& GetItemCraftTempletList() const;
    Row<CItemCraftTemplet> GetItemCraftTemplet(int id) const;
    Row<CItemCraftTemplet> GetItemCraftTemplet(ITEM_CRAFT_TYPE type, ITEM_SUB_TYPE subType, int star) const;
    // Takes a reward group, not a recipe ID; the overload without arguments is the one that lists
    // recipes.
    RowList<CItemCraftRewardTemplet> GetItemCraftTempletList(int rewardGroupID) const;
    Row<CItemCraftRewardTemplet> GetItemCraftRewardTemplet(int id) const;

    const Table<CItemCraftCategoryTemplet>& GetItemCraftCategoryTemplets() const;
    Row<CItemCraftCategoryTemplet> GetItemCraftCategoryTemplet(int id) const;
    const Table<CItemCraftConsumeTemplet>& GetItemCraftConsumeTemplets() const;
    Row<CItemCraftConsumeTemplet> GetItemCraftConsumeTemplet(int id) const;
    RowList<CItemCraftConsumeTemplet> GetItemCraftConsumeTempletByCategoryID(int categoryID) const;

    const Table<CItemCraftRecycleTemplet>& GetItemCraftRecycleTemplets() const;
    Row<CItemCraftRecycleTemplet> GetItemCraftRecycleTemplet(int id) const;
    Row<CItemCraftRecycleTemplet> GetItemCraftRecycleTempletByCategoryID(int categoryID) const;
    const Table<CItemRecycleMaterialGroupTemplet>& GetItemRecycleMaterialGroupTemplets() const;
    // Takes the MaterialGroupID of a recycle recipe, while the singular getter below takes the ID
    // of one material row.
    RowList<CItemRecycleMaterialGroupTemplet> GetItemRecycleMaterialGroupTemplets(int groupID) const;
    Row<CItemRecycleMaterialGroupTemplet> GetItemRecycleMaterialGroupTemplet(int id) const;

    // These fields are public, so code elsewhere can reach the tables without the getters;
    // renaming one can affect more than this class.
    Table<CItemCraftTemplet> m_dicItemCraftTemplet;
    Table<CItemCraftRewardTemplet> m_dicItemCraftRewardTemplet;
    Table<CItemCraftCategoryTemplet> m_dicItemCraftCategoryTemplet;
    Table<CItemCraftConsumeTemplet> m_dicItemCraftConsumeTemplet;
    Table<CItemCraftRecycleTemplet> m_dicItemCraftRecycleTemplet;
    Table<CItemRecycleMaterialGroupTemplet> m_dicItemRecycleMaterialGroupTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
