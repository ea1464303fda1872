/*
 * Decides which dungeon modes a buff applies to, and looks up event rows for the hub, buffs, timed
 * rewards, challenge bosses, recruits and the older catalogue. RegisterTables registers the
 * mini-game tables of the base class first and then its own. The getters filter by keys and do not
 * compare dates or hours with the clock, so whether an event is running is left to the caller. One
 * lookup leaves this class: an event dungeon's id is turned into a group through
 * EventDungeonTables.
 */
#include "data/events/event_tables.h"

#include "data/dungeons/event_dungeon_tables.h"
#include "data/loader/table_registry.h"

#include <algorithm>

// The ignore list counts only when DM_ALL comes first. With {DM_ALL} and mode A ignored, A gives
// false and B true; with the list {A}, A gives true even if it is also ignored. An empty mode list
// enables nothing.
bool CBuffSystemTemplet::IsEnableDungeonMode(DUNGEON_MODE mode) const {
    if (!DungeonModeList.empty() && DungeonModeList.front() == DUNGEON_MODE::DM_ALL) return !IsIgnoreDungeonMode(mode);
    return std::ranges::count(DungeonModeList, mode) > 0;
}

bool CBuffSystemTemplet::IsIgnoreDungeonMode(DUNGEON_MODE mode) const {
    return std::ranges::count(IgnoreDungeonModeList, mode) > 0;
}

void EventTables::RegisterTables(TableRegistry& tables) {
    // The base method is hidden by this one of the same name, so the class name is needed; without
    // it the call would recurse.
    EventGameTables::RegisterTables(tables);
    FRESH_TABLE(tables, EventUITemplet);
    FRESH_TABLE(tables, BuffSystemTemplet);
    FRESH_TABLE(tables, EventTimeRewardTemplet);
    FRESH_TABLE(tables, EventRankChallengeTemplet);
    FRESH_TABLE(tables, EventRecruitTemplet);
    FRESH_TABLE(tables, EventIntegrationTemplet);
    FRESH_TABLE(tables, EventIntegrationCategoryTemplet);
}

Row<CEventUITemplet> EventTables::GetEventUITemplet(int id) const { return m_dicEventUITemplet.Find(id); }

Row<CEventUITemplet> EventTables::GetEventUITemplet(EVENT_TYPE type, int value) const {
    return m_dicEventUITemplet.First(
        [&](const CEventUITemplet& row) { return row.EventType == type && row.EventValue == value; });
}

RowList<CEventUITemplet> EventTables::GetEventUITempletList(int groupID) const {
    return m_dicEventUITemplet.Where(&CEventUITemplet::GroupID, groupID);
}

Row<CBuffSystemTemplet> EventTables::GetBuffSystemTemplet(int id) const { return m_dicBuffSystemTemplet.Find(id); }

RowList<CBuffSystemTemplet> EventTables::GetBuffSystemTemplets(int groupID) const {
    return m_dicBuffSystemTemplet.Where(&CBuffSystemTemplet::GroupID, groupID);
}

RowList<CEventTimeRewardTemplet> EventTables::GetTimeRewardEventTemplets() const {
    return m_dicEventTimeRewardTemplet.All();
}

// Takes the last matching row, so the rows of a group must stand in rising MinDamage. With
// thresholds 0, 1000 and 5000, a damage of 3000 matches the first two and gives the 1000 row;
// exactly 5000 gives the third.
Row<CEventRankChallengeTemplet> EventTables::GetEventRankChallengeTempletByDamage(int groupID, int64_t damage) const {
    return m_dicEventRankChallengeTemplet.Last(
        [&](const CEventRankChallengeTemplet& row) { return row.GroupID == groupID && row.MinDamage <= damage; });
}

// Null for an unknown event dungeon; otherwise the group of that event is searched as above.
Row<CEventRankChallengeTemplet> EventTables::GetEventRankChallengeTempletByDamageByEventID(int eventDungeonID,
                                                                                           int64_t damage) const {
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(eventDungeonID);
    return event ? GetEventRankChallengeTempletByDamage(event->GroupID, damage) : nullptr;
}

RowList<CEventRankChallengeTemplet> EventTables::GetEventRankChallengeTempletByGroupID(int groupID) const {
    return m_dicEventRankChallengeTemplet.Where(&CEventRankChallengeTemplet::GroupID, groupID);
}

Row<CEventRecruitTemplet> EventTables::GetEventDemiurgeCharacterTemplet(int characterID, EVENT_TYPE type) const {
    // CharacterID is 0 in a row that does not set it, so a search for 0 could return a row that
    // names no character.
    if (characterID == 0) return nullptr;
    return m_dicEventRecruitTemplet.First(
        [&](const CEventRecruitTemplet& row) { return row.CharacterID == characterID && row.EventType == type; });
}

// The Sort field is not applied here; a caller that shows the categories in that order has to sort
// them.
RowList<CEventIntegrationCategoryTemplet> EventTables::GetEventIntegrationCategoryTemplets() const {
    return m_dicEventIntegrationCategoryTemplet.All();
}

RowList<CEventIntegrationTemplet> EventTables::GetEventIntegrationTemplets(int categoryID) const {
    return m_dicEventIntegrationTemplet.Where(&CEventIntegrationTemplet::CategoryID, categoryID);
}

Row<CEventIntegrationTemplet> EventTables::GetEventIntegrationTemplet(int id) const {
    return m_dicEventIntegrationTemplet.Find(id);
}
