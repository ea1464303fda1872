/*
 * Declares the lookups for timed events on top of those for mini-games, so one object answers
 * both. Single rows come back as Row, which can be null and must be tested before use, and groups
 * come back as RowList. The data sits in the Table members, one for each record type, which
 * RegisterTables passes to the registry.
 */
#pragma once

#include "data/events/event_game_tables.h"
#include "data/events/event_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// Timed events and their buffs; through its base, the mini-games. A base of CTempletManager.
class EventTables : public EventGameTables {
public:
    /// The game's one, which CTempletManager holds.
    static EventTables& Instance();

    // By the row's own ID; the overload below searches by what the entry points to.
    Row<CEventUITemplet> GetEventUITemplet(int id) const;
    Row<CEventUITemplet> GetEventUITemplet(EVENT_TYPE type, int value) const;
    RowList<CEventUITemplet> GetEventUITempletList(int groupID) const;
    Row<CBuffSystemTemplet> GetBuffSystemTemplet(int id) const;
    RowList<CBuffSystemTemplet> GetBuffSystemTemplets(int groupID) const;
    RowList<CEventTimeRewardTemplet> GetTimeRewardEventTemplets() const;

    /// The last level that the damage reaches.
    Row<CEventRankChallengeTemplet> GetEventRankChallengeTempletByDamage(int groupID, int64_t damage) const;
    Row<CEventRankChallengeTemplet> GetEventRankChallengeTempletByDamageByEventID(int eventDungeonID,
                                                                                  int64_t damage) const;
    RowList<CEventRankChallengeTemplet> GetEventRankChallengeTempletByGroupID(int groupID) const;

    // Both keys must match, since a character may appear under several event types. Null for
    // character 0.
    Row<CEventRecruitTemplet> GetEventDemiurgeCharacterTemplet(int characterID, EVENT_TYPE type) const;
    RowList<CEventIntegrationCategoryTemplet> GetEventIntegrationCategoryTemplets() const;
    RowList<CEventIntegrationTemplet> GetEventIntegrationTemplets(int categoryID) const;
    Row<CEventIntegrationTemplet> GetEventIntegrationTemplet(int id) const;

    Table<CEventUITemplet> m_dicEventUITemplet;
    Table<CBuffSystemTemplet> m_dicBuffSystemTemplet;
    Table<CEventTimeRewardTemplet> m_dicEventTimeRewardTemplet;
    Table<CEventRankChallengeTemplet> m_dicEventRankChallengeTemplet;
    Table<CEventRecruitTemplet> m_dicEventRecruitTemplet;
    Table<CEventIntegrationTemplet> m_dicEventIntegrationTemplet;
    Table<CEventIntegrationCategoryTemplet> m_dicEventIntegrationCategoryTemplet;

protected:
    // Hides the base's method and calls it, so a derived class that calls this one must not
    // register the mini-games again.
    void RegisterTables(TableRegistry& tables);
};
