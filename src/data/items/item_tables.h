#pragma once

#include "data/items/craft_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_records.h"
#include "data/items/reward_tables.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// Items and their options, frames and lobby resources; through its bases, rewards, growth and crafting. A base of
/// CTempletManager.
class ItemTables : public RewardTables, public ItemGrowthTables, public CraftTables {
public:
    /// The game's one, which CTempletManager holds.
    static ItemTables& Instance();

    Row<CItemTemplet> GetItemTemplet(int id) const;
    RowList<CItemTemplet> GetItemTempletListByItemType(ITEM_TYPE type, ITEM_SUB_TYPE subType) const;
    RowList<CItemTemplet> GetItemTempletEnumerator(ITEM_SUB_TYPE subType) const;
    const RowList<CItemTemplet>& GetItemTempletsBySubOption(ITEM_SUB_TYPE subType) const;
    const Table<CItemTemplet>& GetItemTempletEditor() const;

    Row<CItemOptionTemplet> GetItemOptionTemplet(int id) const;
    RowList<CItemOptionTemplet> GetItemOptionTempletFromGroup(int groupID) const;

    /// In these two, 0 names nothing, even if the table has such rows.
    Row<CItemSubOptionLevelTemplet> GetItemSubOptionLevelTemplet(int id) const;
    RowList<CItemSubOptionLevelTemplet> GetItemSubOptionLevelTempletFromGroup(int groupID) const;

    Row<CItemShortcutTemplet> GetItemShortcutTemplet(int id) const;

    /// In the order of the ids, less those without a row.
    RowList<CItemShortcutTemplet> GetItemShortcutTemplet(const std::vector<int>& ids) const;
    Row<CItemShortcutGroupTemplet> GetItemShortcutGroupTemplet(int typeID, REWARD_ITEM_TYPE type) const;

    RowList<CPieceTransformTemplet> GetPieceTransformTemplets() const;
    Row<CPieceTransformTemplet> GetPieceTransformTempletStarData(int basicStar, bool demiurge) const;
    Row<CFrameTemplet> GetFrameTemplet(int id) const;
    RowList<CFrameTemplet> GetAllFrameTemplets() const;

    /// Only those that are listed.
    RowList<CLobbyCustomResourceTemplet> GetLobbyCustomResourceTemplets(LobbyCustomResourceType type) const;
    Row<CLobbyCustomResourceTemplet> GetLobbyCustomResourceTemplet(int id) const;

    Table<CItemTemplet> m_dicItemTemplet;
    Table<CItemOptionTemplet> m_dicItemOptionTemplet;
    Table<CItemSubOptionLevelTemplet> m_dicItemSubOptionLevelTemplet;
    Table<CItemShortcutTemplet> m_dicItemShortcutTemplet;
    Table<CItemShortcutGroupTemplet> m_dicItemShortcutGroupTemplet;
    Table<CPieceTransformTemplet> m_dicPieceTransformTemplet;
    Table<CFrameTemplet> m_dicFrameTemplet;
    Table<CLobbyCustomResourceTemplet> m_dicLobbyCustomResourceTemplet;

protected:
    void RegisterTables(TableRegistry& tables);

private:
    void LoadItemTempletSubType();

    GroupedRows<CItemTemplet, ITEM_SUB_TYPE> m_dicItemTempletBySubType;
};
