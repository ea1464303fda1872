/*
 * Registers the tables of repeatable dungeons, side stories, tickets and team conditions, and
 * answers searches on them. Most searches filter one table by a field. The search for a mode's
 * current level also asks CDungeonDataManager which line is open and how far the player has come,
 * so its result can change from day to day and needs the player's data. It then passes the mode,
 * sub type and level on to GetPVEGroupTemplet, which falls back to another level if it must.
 */
#include "data/dungeons/dungeon_group_tables.h"

#include "data/loader/table_registry.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/dungeon_modes.h"

namespace {

/// The first line when none is open, and 0 for a mode whose lines do not go by the day.
int FirstLineOpenToday(DUNGEON_MODE mode) {
    if (mode != DUNGEON_MODE::DM_DAYOFWEEK && mode != DUNGEON_MODE::DM_FARMING) return 0;

    // Each mode numbers its lines by its own enum, and the loop stops at that enum's last line. A
    // line added after it would not be tried until this bound is moved.
    const int lastLine =
        mode == DUNGEON_MODE::DM_FARMING ? int(DUNGEON_FARMING_MODE::DFT_SKILL_BOOK) : int(DUNGEON_SUB_MODE::DSM_DARK);
    for (int line = 1; line <= lastLine; ++line) {
        // IsOpenWeek takes a DUNGEON_SUB_MODE, so a farming line's number is passed in that type
        // as well.
        if (CDungeonDataManager::Instance().IsOpenWeek(mode, DUNGEON_SUB_MODE(line))) return line;
    }
    return 1;
}

}  // namespace

void DungeonGroupTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, DungeonPVEGroupTemplet);
    FRESH_TABLE(tables, EarlyClearBonusTemplet);
    FRESH_TABLE(tables, TicketRestoreTemplet);
    FRESH_TABLE(tables, SideStoryTemplet);
    FRESH_TABLE(tables, SideStoryBonusTemplet);
    FRESH_TABLE(tables, SideDungeonIncreaseTemplet);
    FRESH_TABLE(tables, DungeonTeamConditionTemplet);
    FRESH_TABLE(tables, DungeonClearInfoTemplet).NotRegistered();
}

RowList<CDungeonPVEGroupTemplet> DungeonGroupTables::GetDungeonPVETemplets(DUNGEON_MODE mode) const {
    return m_dicDungeonPVEGroupTemplet.Where(&CDungeonPVEGroupTemplet::DungeonMode, mode);
}

// If several groups share the dungeon, the first listed is returned.
Row<CDungeonPVEGroupTemplet> DungeonGroupTables::GetPVEGroupTempletByDungeonID(int dungeonID) const {
    return m_dicDungeonPVEGroupTemplet.First(&CDungeonPVEGroupTemplet::DungeonID, dungeonID);
}

// Returns every row of the group. Picking the one that fits the turns used, by TurnMin, is left to
// the caller.
RowList<CEarlyClearBonusTemplet> DungeonGroupTables::GetEarlyClearBonusTemplets(int groupID) const {
    return m_dicEarlyClearBonusTemplet.Where(&CEarlyClearBonusTemplet::GroupID, groupID);
}

Row<CTicketRestoreTemplet> DungeonGroupTables::GetTicketRestoreTemplet(TICKET_TYPE type) const {
    return m_dicTicketRestoreTemplet.First(&CTicketRestoreTemplet::TicketType, type);
}

std::vector<int> DungeonGroupTables::GetAllSideStoryTempletIds() const {
    return ColumnOf(m_dicSideStoryTemplet, &CSideStoryTemplet::ID);
}

Row<CSideStoryTemplet> DungeonGroupTables::GetSideStoryTempletByCharacterID(int characterID) const {
    return m_dicSideStoryTemplet.First(&CSideStoryTemplet::CharacterID, characterID);
}

Row<CDungeonTeamConditionTemplet> DungeonGroupTables::GetDungeonTeamConditionTemplet(std::string_view subType,
                                                                                     int count) const {
    // The sub type is compared as exact text, and Count must be equal, not merely reached.
    return m_dicDungeonTeamConditionTemplet.First(
        [&](const CDungeonTeamConditionTemplet& row) { return row.ConditionSubType == subType && row.Count == count; });
}

RowList<CDungeonClearInfoTemplet> DungeonGroupTables::GetDungeonClearInfoTempletList(int groupID) const {
    return m_dicDungeonClearInfoTemplet.Where(&CDungeonClearInfoTemplet::RecoGroupID, groupID);
}

bool DungeonGroupTables::IsMatchedPveGroupSubType(Row<CDungeonPVEGroupTemplet> group, DUNGEON_MODE mode, int subType) {
    // The null test comes first because the mode is read from the row. A row of another mode is
    // refused here, as the same number means different lines in different modes.
    if (!group || group->DungeonMode != mode) return false;
    return subType == (mode == DUNGEON_MODE::DM_FARMING ? int(group->DungeonFarmingMode) : int(group->DungeonSubMode));
}

RowList<CDungeonPVEGroupTemplet> DungeonGroupTables::GetDungeonPVETemplets(DUNGEON_MODE mode, int subType) const {
    // Without this, a sub type given for a mode that has no lines could filter out its groups.
    if (!CExtension::UsesPveGroupSubType(mode)) return GetDungeonPVETemplets(mode);
    // The row's address serves as the Row argument, so this filter and outside callers share one
    // rule.
    return m_dicDungeonPVEGroupTemplet.Where(
        [&](const CDungeonPVEGroupTemplet& row) { return IsMatchedPveGroupSubType(&row, mode, subType); });
}

Row<CDungeonPVEGroupTemplet> DungeonGroupTables::GetPVEGroupTemplet(DUNGEON_MODE mode, int subType, int level) const {
    for (const Row<CDungeonPVEGroupTemplet> group : GetDungeonPVETemplets(mode, subType)) {
        if (group->Level == level) return group;
    }
    // Reached when no group has the exact level. If a line holds levels 1 to 10 and level 11 is
    // asked for, the result is the first listed group, not level 10. Callers that need the exact
    // level must compare it themselves.
    return m_dicDungeonPVEGroupTemplet.First(
        [&](const CDungeonPVEGroupTemplet& row) { return IsMatchedPveGroupSubType(&row, mode, subType); });
}

Row<CDungeonPVEGroupTemplet> DungeonGroupTables::GetDungeonModeTemplet(DUNGEON_MODE mode, int level) const {
    const int subType = FirstLineOpenToday(mode);
    // Only 0 asks for the player's progress. Any other level is kept, even one the player has not
    // reached.
    if (level == 0) {
        if (const WSPveInfo* reached = CDungeonDataManager::Instance().GetDungeonPveData(mode, subType))
            level = reached->DungeonLevel;
    }
    // With no progress record the level is still 0 and is raised to 1, the lowest that groups use.
    // A record at level 7 passes through as 7.
    return GetPVEGroupTemplet(mode, subType, std::max(level, 1));
}

// The ids keep the table's order, while GetSideStoryTempletList sorts the same rows by Sort. The
// two results should not be paired by index.
std::vector<int> DungeonGroupTables::GetCategorySideStoryTempletIds(int category) const {
    return ColumnOf(m_dicSideStoryTemplet.Where(&CSideStoryTemplet::Category, category), &CSideStoryTemplet::ID);
}

RowList<CSideStoryTemplet> DungeonGroupTables::GetSideStoryTempletList(int category) const {
    return OrderBy(m_dicSideStoryTemplet.Where(&CSideStoryTemplet::Category, category), &CSideStoryTemplet::Sort);
}
