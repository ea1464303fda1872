/*
 * Answers lookups on the item side of the game's data by id, by group or by a filter on row
 * fields. RegisterTables hands each table to the registry, base classes first, and hangs the
 * rebuild of a sub type index on the item table. That index is the only derived state here, so it
 * has to be rebuilt whenever the item rows change. The getters only read, and the lists they
 * return by value are the caller's own.
 */
#include "data/items/item_tables.h"

#include "base/strings.h"
#include "data/loader/table_registry.h"
#include "data/splitter.h"

// Only a text of exactly three comma-separated parts is converted: "10,20,30" passes, while
// "10,20", "1,2,3,4" and an empty text all give the zero vector.
Vec3 CLobbyCustomResourceTemplet::CellLightRotationVector3() const {
    return Split(CellLightRotation, ',').size() == 3 ? CSplitter::StringToVector3(CellLightRotation) : Vec3(0);
}

// Groups the rows that the item table holds at this moment, so it must run after that table is
// filled.
void ItemTables::LoadItemTempletSubType() {
    m_dicItemTempletBySubType.Rebuild(m_dicItemTemplet, &CItemTemplet::ItemSubType);
}

void ItemTables::RegisterTables(TableRegistry& tables) {
    // The bases' methods share this one's name and are not virtual, so each is called with its
    // class name. Left out, that base's tables would never be registered.
    RewardTables::RegisterTables(tables);
    ItemGrowthTables::RegisterTables(tables);
    CraftTables::RegisterTables(tables);
    // The callback keeps this, so the object must live as long as the registry may run it.
    FRESH_TABLE(tables, ItemTemplet).Then([this] { LoadItemTempletSubType(); });
    FRESH_TABLE(tables, ItemOptionTemplet);
    FRESH_TABLE(tables, ItemSubOptionLevelTemplet);
    FRESH_TABLE(tables, ItemShortcutTemplet);
    FRESH_TABLE(tables, ItemShortcutGroupTemplet);
    FRESH_TABLE(tables, PieceTransformTemplet);
    FRESH_TABLE(tables, FrameTemplet);
    FRESH_TABLE(tables, LobbyCustomResourceTemplet);
}

Row<CItemTemplet> ItemTables::GetItemTemplet(int id) const { return m_dicItemTemplet.Find(id); }

// Tests both fields on the item rows themselves, since the index is keyed by sub type alone.
RowList<CItemTemplet> ItemTables::GetItemTempletListByItemType(ITEM_TYPE type, ITEM_SUB_TYPE subType) const {
    return m_dicItemTemplet.Where(
        [&](const CItemTemplet& row) { return row.ItemType == type && row.ItemSubType == subType; });
}

// Returns a copy of the indexed list, which a later rebuild of the index leaves as it was.
RowList<CItemTemplet> ItemTables::GetItemTempletEnumerator(ITEM_SUB_TYPE subType) const {
    return GetItemTempletsBySubOption(subType);
}

// Looks up by ItemSubType; no item option takes part. The reference points into the index, so copy
// the list if it must outlast a reload.
const RowList<CItemTemplet>& ItemTables::GetItemTempletsBySubOption(ITEM_SUB_TYPE subType) const {
    return m_dicItemTempletBySubType.Find(subType);
}

const Table<CItemTemplet>& ItemTables::GetItemTempletEditor() const { return m_dicItemTemplet; }

Row<CItemOptionTemplet> ItemTables::GetItemOptionTemplet(int id) const { return m_dicItemOptionTemplet.Find(id); }

RowList<CItemOptionTemplet> ItemTables::GetItemOptionTempletFromGroup(int groupID) const {
    return m_dicItemOptionTemplet.Where(&CItemOptionTemplet::GroupID, groupID);
}

Row<CItemSubOptionLevelTemplet> ItemTables::GetItemSubOptionLevelTemplet(int id) const {
    return id == 0 ? nullptr : m_dicItemSubOptionLevelTemplet.Find(id);
}

RowList<CItemSubOptionLevelTemplet> ItemTables::GetItemSubOptionLevelTempletFromGroup(int groupID) const {
    // Without this test, 0 would gather the rows whose GroupID is 0 as if they were a group.
    if (groupID == 0) return {};
    return m_dicItemSubOptionLevelTemplet.Where(&CItemSubOptionLevelTemplet::GroupID, groupID);
}

Row<CItemShortcutTemplet> ItemTables::GetItemShortcutTemplet(int id) const { return m_dicItemShortcutTemplet.Find(id); }

// Repeated ids give repeated rows: for 5, 9, 5 with no row 9, the result is row 5 twice.
RowList<CItemShortcutTemplet> ItemTables::GetItemShortcutTemplet(const std::vector<int>& ids) const {
    RowList<CItemShortcutTemplet> shortcuts;
    for (const int id : ids) {
        if (const auto shortcut = GetItemShortcutTemplet(id)) shortcuts.push_back(shortcut);
    }
    return shortcuts;
}

Row<CItemShortcutGroupTemplet> ItemTables::GetItemShortcutGroupTemplet(int typeID, REWARD_ITEM_TYPE type) const {
    // TypeID is matched together with Type, because the same number can stand for different things
    // under different types.
    return m_dicItemShortcutGroupTemplet.Single(
        [&](const CItemShortcutGroupTemplet& row) { return row.TypeID == typeID && row.Type == type; });
}

RowList<CPieceTransformTemplet> ItemTables::GetPieceTransformTemplets() const {
    return m_dicPieceTransformTemplet.All();
}

// Both fields must match, so the same star count can have one row with Demiurge set and another
// without. If several rows match, the first one is taken.
Row<CPieceTransformTemplet> ItemTables::GetPieceTransformTempletStarData(int basicStar, bool demiurge) const {
    return m_dicPieceTransformTemplet.First(
        [&](const CPieceTransformTemplet& row) { return row.BasicStar == basicStar && row.Demiurge == demiurge; });
}

Row<CFrameTemplet> ItemTables::GetFrameTemplet(int id) const { return m_dicFrameTemplet.Find(id); }

RowList<CFrameTemplet> ItemTables::GetAllFrameTemplets() const { return m_dicFrameTemplet.All(); }

// Rows with ShowList off are left out here, but the lookup by id below still finds them.
RowList<CLobbyCustomResourceTemplet> ItemTables::GetLobbyCustomResourceTemplets(LobbyCustomResourceType type) const {
    return m_dicLobbyCustomResourceTemplet.Where(
        [&](const CLobbyCustomResourceTemplet& row) { return row.Type == type && row.ShowList; });
}

Row<CLobbyCustomResourceTemplet> ItemTables::GetLobbyCustomResourceTemplet(int id) const {
    return m_dicLobbyCustomResourceTemplet.Find(id);
}
