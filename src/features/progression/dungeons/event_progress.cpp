/*
 * Keeps the player's progress in event dungeons, one record for each event group, and answers how
 * many hard plays remain and whether a rank challenge deserves a red dot. The server list fills
 * the records, hard clears then raise the daily count in place, and the queries read the same map.
 * Lookups by event ID first translate it to a group ID, so events of one group share their counts.
 */
#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/player.h"
#include "ui/display/period.h"

#include <algorithm>

void CDungeonDataManager::SetEventDungeonData(const std::optional<std::vector<WSDungeonEventData>>& list) {
    m_EventDungeonDataDic.clear();
    if (!list) return;

    // The open events decide what is kept: a listed group that is not open is dropped, and an open
    // one missing from the list gets a fresh record. An empty list therefore differs from no list,
    // which leaves the map empty.
    for (const auto event : EventDungeonTables::Instance().GetOpenEventDungeonTemplets()) {
        WSDungeonEventData data;
        data.GroupID = event->GroupID;
        const auto listed = std::ranges::find(*list, event->GroupID, &WSDungeonEventData::GroupID);
        m_EventDungeonDataDic.emplace(event->GroupID, listed != list->end() ? *listed : data);
    }
}

WSDungeonEventData* CDungeonDataManager::GetEventDungeonDataByEventID(int eventID) {
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(eventID);
    return event ? GetEventDungeonData(event->GroupID) : nullptr;
}

// Gives the plays left, not the plays made: a limit of 3 with 1 used gives 2. Without a record it
// gives 0, the same as a spent limit.
int CDungeonDataManager::GetCurrentEventPlayCount(int groupID) {
    const WSDungeonEventData* data = GetEventDungeonData(groupID);
    if (!data) return 0;
    return WrappingSub(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_EVENT_DUNGEON_HARD),
                       data->HardDailyPlayCount);
}

int CDungeonDataManager::GetCurrentEventPlayCountByEventID(int eventID) {
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(eventID);
    return event ? GetCurrentEventPlayCount(event->GroupID) : 0;
}

void CDungeonDataManager::CountEventHardPlays(const CDungeonData& dungeon, int count) {
    if (dungeon.IsScenario() || dungeon.AreaGroupType() != AREA_GROUP_TYPE::AGT_EVENT_HARD) return;
    // The play is booked on the player's current event, not on one derived from the dungeon, so
    // CurrentEventID must still be set when this runs.
    if (WSDungeonEventData* data = GetEventDungeonDataByEventID(CPlayer::CurrentEventID))
        data->HardDailyPlayCount = WrappingAdd(data->HardDailyPlayCount, count);
}

bool CDungeonDataManager::IsEventRankChallengeRedDot(int eventID) const {
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(eventID);
    return event && IsEventRankChallengeRedDotByGroupID(event->GroupID, event);
}

bool CDungeonDataManager::IsEventRankChallengeRedDotByGroupID(int groupID, Row<CEventDungeonTemplet> event) const {
    for (const auto open : EventDungeonTables::Instance().GetOpenEventDungeonTemplets()) {
        // Only searches when the caller passed no event; the first open event of the group wins.
        if (!event && open->GroupID == groupID) event = open;
    }
    if (!event || event->ChallengeDungeonID <= 0) return false;

    const auto chapters = EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(groupID);
    if (chapters.empty()) return false;
    // The challenge lasts until the latest chapter end: chapters ending on day 10 and day 17 give
    // day 17. The empty check above must come first, as max needs at least one element.
    const DateTime end = std::ranges::max(chapters, {}, [](auto chapter) { return chapter->EndDateTime; })->EndDateTime;
    if (!event->AlwaysOpen() && !CUtilUI::IsValidPeriod(event->ChallengeStartDateTime, end)) return false;

    const WSDungeonEventData* data = m_EventDungeonDataDic.Find(groupID);
    // No damage recorded yet means the challenge is untried, which is what the dot signals.
    return data && data->ChallengeMaxDamage == 0;
}

bool CDungeonDataManager::IsAnyEventRankChallengeRedDot() const {
    return std::ranges::any_of(m_EventDungeonDataDic,
                               [this](const auto& entry) { return IsEventRankChallengeRedDotByGroupID(entry.first); });
}
