// The events' stages: a stage is played only while its chapter runs, a hard area's stages a few times a day, and the
// rank challenge from its own start to the end of the event's last chapter. The best damage dealt in the challenge
// and the day's counts are the server's own, and the event's information carries them to the client.

#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "features/events/event_game_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/event_dungeon_rules.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>

namespace {

/// The day's runs of each event's hard areas and rank challenge; a new day starts from none.
struct EventDungeonDailyRecord {
    static constexpr Period Lasts = Period::Day;
    std::vector<WSDungeonEventData> Events;
    REFLECT(EventDungeonDailyRecord, Events)
};

/// The best damage of each event's rank challenge.
struct EventChallengeRecord {
    std::vector<WSDungeonEventData> Events;
    REFLECT(EventChallengeRecord, Events)
};

bool IsHard(const CDungeonTemplet& dungeon) {
    const auto area = StageTables::Instance().GetAreaTemplet(dungeon.AreaID);
    return area && area->AreaGroupType == AREA_GROUP_TYPE::AGT_EVENT_HARD;
}

/// Both ends count, and an end before the year 2000 is no bound.
bool Within(DateTime start, DateTime end, DateTime now) {
    const auto set = [](DateTime date) { return date.Year() > 1999; };
    if (set(start) && now < start) return false;
    return !set(end) || now <= end;
}

}  // namespace

Row<CEventDungeonTemplet> EventDungeonRules::EventOfChallenge(int dungeonID) {
    for (const auto event : EventDungeonTables::Instance().GetEventDungeonTemplets())
        if (event->ChallengeDungeonID == dungeonID) return event;
    return nullptr;
}

DateTime EventDungeonRules::LastChapterEnd(const CEventDungeonTemplet& event) {
    DateTime last;
    for (const auto chapter :
         EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(event.GroupID))
        last = std::max(last, chapter->EndDateTime);
    return last;
}

void EventDungeonRules::CheckStart(Account& account, const CDungeonTemplet& dungeon) {
    using enum SYSTEM_LOG;
    const DateTime now = ServerClock::Now();
    if (dungeon.DungeonMode == DUNGEON_MODE::DM_EVENT_CHALLENGE) {
        const auto event = Require(EventOfChallenge(dungeon.ID), "no event holds that challenge", SL_DUNGEON_START_2);
        Require(event->AlwaysOpen() || Within(event->ChallengeStartDateTime, LastChapterEnd(*event), now),
                "the rank challenge is closed", SL_DUNGEON_START_2);
        Require(Progress(account, event->GroupID).ChallengeDailyPlayCount < dungeon.LimitCount,
                "no challenge runs are left today", SL_DUNGEON_START_3);
        return;
    }
    const auto chapter = Require(EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(dungeon.AreaID),
                                 "the stage is in no event's chapter", SL_DUNGEON_START_2);
    Require(Within(chapter->StartDateTime, chapter->EndDateTime, now), "the stage's chapter is not running",
            SL_DUNGEON_START_2);
    if (!IsHard(dungeon)) return;
    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_EVENT_DUNGEON_HARD);
    Require(HardRunsToday(account, chapter->GroupID) < limit, "no hard runs are left today", SL_DUNGEON_START_3);
}

int EventDungeonRules::HardRunsToday(Account& account, int groupID) {
    const WSDungeonEventData* today =
        FindEntry(account.Get<EventDungeonDailyRecord>().Events, &WSDungeonEventData::GroupID, groupID);
    return today ? today->HardDailyPlayCount : 0;
}

WSDungeonEventData EventDungeonRules::Progress(Account& account, int groupID) {
    WSDungeonEventData data;
    data.GroupID = groupID;
    if (const auto* today =
            FindEntry(account.Get<EventDungeonDailyRecord>().Events, &WSDungeonEventData::GroupID, groupID)) {
        data.HardDailyPlayCount = today->HardDailyPlayCount;
        data.ChallengeDailyPlayCount = today->ChallengeDailyPlayCount;
    }
    if (const auto* best = FindEntry(account.Get<EventChallengeRecord>().Events, &WSDungeonEventData::GroupID, groupID))
        data.ChallengeMaxDamage = best->ChallengeMaxDamage;
    return data;
}

namespace {

int RankOf(int groupID, int64_t damage) {
    const auto rank = EventTables::Instance().GetEventRankChallengeTempletByDamage(groupID, damage);
    return rank ? rank->EventDungeonRank : 0;
}

// A rank that a new best reaches for the first time pays its reward once, as its own line of the battle's rewards;
// the totals at the head of the list take it in too.
void PayNewRanks(Account& account, CWebRES_DungeonComplete& answer, int groupID, int64_t before, int64_t after) {
    const int from = before > 0 ? RankOf(groupID, before) : 0;  // no rank before the first damage
    const int to = RankOf(groupID, after);
    bool paid = false;
    for (const auto& row : EventTables::Instance().GetEventRankChallengeTempletByGroupID(groupID)) {
        if (row->EventDungeonRank <= from || row->EventDungeonRank > to || row->RewardID == 0) continue;
        account.GrantReward(row->RewardID);
        paid = true;
    }
    if (!paid) return;
    const WSRewardData line = account.TakeGains(REWARD_TYPE::RT_EVENT_DUNGEON_CHALLENGE_FIRST_RANK_BONUS);
    WSRewardData total = account.Granted();
    total.RewardType = REWARD_TYPE::RT_TOTAL;
    if (answer.RewardList.empty()) {
        answer.RewardList.push_back(total);
    } else {
        total.CharExpList = answer.RewardList.front().CharExpList;
        answer.RewardList.front() = total;
    }
    answer.RewardList.push_back(line);
}

}  // namespace

// A won hard stage counts for the day; a challenge run counts whatever its end, and keeps the best damage, which
// cannot pass the boss's health.
AFTER(CWebREQ_DungeonComplete) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(answer.DungeonID);
    if (!dungeon) return;
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_EVENT && request.IsClear == 1 && IsHard(*dungeon)) {
        if (const auto chapter =
                EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(dungeon->AreaID))
            ++EnsureEntry(account.Get<EventDungeonDailyRecord>().Events, &WSDungeonEventData::GroupID, chapter->GroupID)
                  .HardDailyPlayCount;
    }
    if (dungeon->DungeonMode != DUNGEON_MODE::DM_EVENT_CHALLENGE) return;
    const auto event = EventDungeonRules::EventOfChallenge(dungeon->ID);
    if (!event) return;
    ++EnsureEntry(account.Get<EventDungeonDailyRecord>().Events, &WSDungeonEventData::GroupID, event->GroupID)
          .ChallengeDailyPlayCount;
    const int damage = std::clamp(request.TotalDamage, 0, std::max(event->BossHP, 0));
    WSDungeonEventData& best =
        EnsureEntry(account.Get<EventChallengeRecord>().Events, &WSDungeonEventData::GroupID, event->GroupID);
    const int before = best.ChallengeMaxDamage;
    best.ChallengeMaxDamage = std::max(before, damage);
    if (best.ChallengeMaxDamage > before) PayNewRanks(account, answer, event->GroupID, before, best.ChallengeMaxDamage);
}

// Each running event's progress: the day's hard runs and challenge runs and the best damage.
AFTER(CWebREQ_EventInfo) {
    if (!answer.DungeonEventInfo) answer.DungeonEventInfo.emplace();
    const DateTime now = ServerClock::Now();
    for (const auto event : EventDungeonTables::Instance().GetEventDungeonTemplets()) {
        if (!event->AlwaysOpen() && !Within(event->StartDateTime, event->EndDateTime, now)) continue;
        answer.DungeonEventInfo->push_back(EventDungeonRules::Progress(account, event->GroupID));
    }
}

namespace {

/// A player who has cleared the festival's first river stage three times.
const AccountState s_EventDungeonMissions("event-dungeon-missions", "road", [](Account& account) {
    auto& clears = account.Get<DungeonRunRecord>().Clears;
    WSDungeonData& clear = EnsureEntry(clears, &WSDungeonData::DungeonID, 78502111);
    clear.ClearCount = 3;
});

}  // namespace
