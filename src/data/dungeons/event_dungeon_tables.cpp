/*
 * Answers which events, chapters and event bosses are open, and reads the stage data of an open
 * boss. Queries for open rows select from a table and pass the result through one shared filter on
 * the server's time, so the same query can give a different list later without a reload. The
 * getters for difficulty, health and turn limit share one search, which turns a dungeon's position
 * in the boss's list into the index for the parallel lists.
 */
#include "data/dungeons/event_dungeon_tables.h"

#include "data/loader/table_registry.h"
#include "player/player.h"

namespace {

// Works on its own copy of the list, so erasing leaves the table alone. A row whose start or end
// equals the present moment stays. The clock is read once, so that all rows are judged at the same
// instant.
template <class T>
RowList<T> EventsOpenNow(RowList<T> events) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    std::erase_if(events, [&](Row<T> event) { return now < event->StartDateTime || event->EndDateTime < now; });
    return events;
}

struct EventBossStage {
    Row<CEventBossDungeonTemplet> Boss;
    size_t Difficulty = 0;
};

// Looks only at the first open boss, so a dungeon of a second one that is open at the same time is
// not found. With DungeonIDList 501, 502, 503, dungeon 502 gives Difficulty 1.
std::optional<EventBossStage> FindEventBossStage(const RowList<CEventBossDungeonTemplet>& openBosses, int dungeonID) {
    if (openBosses.empty()) return std::nullopt;

    const std::vector<int>& dungeons = openBosses.front()->DungeonIDList;
    const auto found = std::ranges::find(dungeons, dungeonID);
    if (found == dungeons.end()) return std::nullopt;
    return EventBossStage{openBosses.front(), size_t(found - dungeons.begin())};
}

}  // namespace

void EventDungeonTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, EventDungeonTemplet);
    FRESH_TABLE(tables, EventDungeonChapterTemplet);
    FRESH_TABLE(tables, EventBossDungeonTemplet);
    FRESH_TABLE(tables, EventBossBonusTypeTemplet);
    FRESH_TABLE(tables, EventBossRewardTemplet);
}

// Selects by group alone, so chapters that are over or still to come are included. The overload
// with the time check filters this list.
RowList<CEventDungeonChapterTemplet> EventDungeonTables::GetOpenedEventDungeonChapterTempletsNotCheckTime(
    int groupID) const {
    return m_dicEventDungeonChapterTemplet.Where(&CEventDungeonChapterTemplet::GroupID, groupID);
}

Row<CEventBossBonusTypeTemplet> EventDungeonTables::GetEventBossBonusTypeTempletByStar(int star) const {
    return m_dicEventBossBonusTypeTemplet.First([&](const CEventBossBonusTypeTemplet& row) {
        return row.ConditionType == CEnums::EventBossBonusConditionType::DBT_BONUS_CHARACTER_STAR &&
               row.ConditionValue1 == star;
    });
}

RowList<CEventDungeonTemplet> EventDungeonTables::GetOpenEventDungeonTemplets() const {
    return EventsOpenNow(m_dicEventDungeonTemplet.All());
}

// Events that are always open are dropped before the time filter, because they would pass it and
// could win with a low Sort.
Row<CEventDungeonTemplet> EventDungeonTables::GetFirstOpenEventDungeonTemplet() const {
    return MinBy(EventsOpenNow(m_dicEventDungeonTemplet.Where(&CEventDungeonTemplet::AlwaysOpen, false)),
                 &CEventDungeonTemplet::Sort);
}

// Ignores the clock, so the chapter found may already be over. It is null when no chapter lists
// the area.
Row<CEventDungeonChapterTemplet> EventDungeonTables::GetEventDungeonChapterTempletFromAreaID(int areaID) const {
    Row<CEventDungeonChapterTemplet> latest;
    for (const Row<CEventDungeonChapterTemplet> chapter : m_dicEventDungeonChapterTemplet) {
        if (std::ranges::count(chapter->AreaIDList, areaID) == 0) continue;
        // With equal end dates the later row in the table wins, because the comparison includes
        // equality.
        if (!latest || chapter->EndDateTime >= latest->EndDateTime) latest = chapter;
    }
    return latest;
}

RowList<CEventDungeonChapterTemplet> EventDungeonTables::GetOpenedEventDungeonChapterTemplets(int groupID) const {
    return EventsOpenNow(GetOpenedEventDungeonChapterTempletsNotCheckTime(groupID));
}

RowList<CEventDungeonChapterTemplet> EventDungeonTables::GetOpenedEventDungeonChapterTemplets(
    PRODUCT_CATEGORY category) const {
    return EventsOpenNow(
        m_dicEventDungeonChapterTemplet.Where(&CEventDungeonChapterTemplet::ProductCategory, category));
}

RowList<CEventBossDungeonTemplet> EventDungeonTables::GetEventBossDungeonTemplets() const {
    return OrderBy(m_dicEventBossDungeonTemplet.All(), &CEventBossDungeonTemplet::ID);
}

RowList<CEventBossDungeonTemplet> EventDungeonTables::GetOpenEventBossDungeonTemplets() const {
    return EventsOpenNow(m_dicEventBossDungeonTemplet.All());
}

// Tests the two ends, not the span between them. For 7 days, a boss that ended 6 days ago is
// included, but one that started 30 days ago and ends in 30 is not, although it is open. Exactly 7
// days away is already too far.
RowList<CEventBossDungeonTemplet> EventDungeonTables::GetEventBossDungeonTempletsNearby(double days) const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    const auto isNear = [&](DateTime time) { return now.AddDays(-days) < time && time < now.AddDays(days); };
    return m_dicEventBossDungeonTemplet.Where(
        [&](const CEventBossDungeonTemplet& row) { return isNear(row.StartDateTime) || isNear(row.EndDateTime); });
}

// The easiest difficulty is 0 as well, so the result alone does not tell it from a dungeon that
// was not found.
int EventDungeonTables::GetOpenEventBossDifficultyByDungeonID(int dungeonID) const {
    const std::optional<EventBossStage> stage = FindEventBossStage(GetOpenEventBossDungeonTemplets(), dungeonID);
    return stage ? int(stage->Difficulty) : 0;
}

int EventDungeonTables::GetOpenEventBossMaxHPByDungeonID(int dungeonID) const {
    const std::optional<EventBossStage> stage = FindEventBossStage(GetOpenEventBossDungeonTemplets(), dungeonID);
    // The health list must be as long as DungeonIDList: at() throws for a difficulty without an
    // entry. The turn limits below follow the same rule.
    return stage ? stage->Boss->BossMonsterHPList.at(stage->Difficulty) : 0;
}

int EventDungeonTables::GetOpenEventBossTurnLimitByDungeonID(int dungeonID) const {
    const std::optional<EventBossStage> stage = FindEventBossStage(GetOpenEventBossDungeonTemplets(), dungeonID);
    return stage ? stage->Boss->TurnLimitList.at(stage->Difficulty) : 0;
}

RowList<CEventBossBonusTypeTemplet> EventDungeonTables::GetEventBossBonusTypeTemplets() const {
    return OrderBy(m_dicEventBossBonusTypeTemplet.All(), &CEventBossBonusTypeTemplet::ID);
}

RowList<CEventBossRewardTemplet> EventDungeonTables::GetEventBossRewardTemplets() const {
    return OrderBy(m_dicEventBossRewardTemplet.All(), &CEventBossRewardTemplet::ID);
}
