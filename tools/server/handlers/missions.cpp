#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "data/missions/content_lock_tables.h"
#include "data/missions/mission_tables.h"
#include "data/shop/product_tables.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/collections.h"
#include "foundation/type_mappings.h"
#include "net/wire/wire_enums.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/adventure_license_rules.h"
#include "server/handlers/arcade_rules.h"
#include "server/handlers/battle_pass_tasks.h"
#include "server/handlers/demiurge_mission_rules.h"
#include "server/handlers/event_boss_missions.h"
#include "server/handlers/event_calendar.h"
#include "server/handlers/event_game_missions.h"
#include "server/handlers/mission_rules.h"
#include "server/handlers/monad_gate_missions.h"
#include "server/handlers/raid_missions.h"
#include "server/handlers/recruit_missions.h"
#include "server/handlers/shop_missions.h"
#include "server/handlers/supporters_rules.h"
#include "server/handlers/zivodo_rules.h"
#include "server/records.h"
#include "server/states.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

// Only the rewards that have been taken are kept: a chain stands at the task after the last one rewarded. A task is
// done only by the server's own count of it: what it knows of the account (its level, its heroes), the records of the
// contents, or the counters that the handlers of the work feed. A task that nothing counts is never done.

namespace {

struct MissionRanks {
    std::vector<WSMissionTaskData> Chains;
    REFLECT(MissionRanks, Chains)
};

struct DailyMissionRanks {
    static constexpr Period Lasts = Period::Day;
    std::vector<WSMissionTaskData> Chains;
    REFLECT(DailyMissionRanks, Chains)
};

/// The repeats taken of the equipment banner's tasks, which start again each month.
struct MonthlyMissionRanks {
    static constexpr Period Lasts = Period::Month;
    std::vector<WSMissionTaskData> Chains;
    REFLECT(MonthlyMissionRanks, Chains)
};

struct WeeklyMissionRanks {
    static constexpr Period Lasts = Period::Week;
    std::vector<WSMissionTaskData> Chains;
    REFLECT(WeeklyMissionRanks, Chains)
};

/// The points and the point rewards taken of a daily or weekly category, which start again with its period.
struct DailyMissionPoints {
    static constexpr Period Lasts = Period::Day;
    int Point = 0;
    std::vector<int> Taken;
    REFLECT(DailyMissionPoints, Point, Taken)
};

struct WeeklyMissionPoints {
    static constexpr Period Lasts = Period::Week;
    int Point = 0;
    std::vector<int> Taken;
    REFLECT(WeeklyMissionPoints, Point, Taken)
};

/// The daily missions of an event of the hub keep points of their own, which start again each day.
struct EventDailyMissionPoints {
    static constexpr Period Lasts = Period::Day;
    int Point = 0;
    std::vector<int> Taken;
    REFLECT(EventDailyMissionPoints, Point, Taken)
};

/// The counters that the server keeps, by content task: for all time, this day and this week.
/// The demiurge missions: the task groups in their slots, and whether the reward for clearing them all is taken.
struct DemiurgeMissionRecord {
    std::vector<int> Slots;
    std::vector<int> ChangedAway;
    int Point = 0;
    std::vector<int> Taken;
    REFLECT(DemiurgeMissionRecord, Slots, ChangedAway, Point, Taken)
};

struct MissionCounters {
    std::map<int, int64_t> Value;
    REFLECT(MissionCounters, Value)
};

struct DailyMissionCounters {
    static constexpr Period Lasts = Period::Day;
    std::map<int, int64_t> Value;
    REFLECT(DailyMissionCounters, Value)
};

struct MonthlyMissionCounters {
    static constexpr Period Lasts = Period::Month;
    std::map<int, int64_t> Value;
    REFLECT(MonthlyMissionCounters, Value)
};

struct WeeklyMissionCounters {
    static constexpr Period Lasts = Period::Week;
    std::map<int, int64_t> Value;
    REFLECT(WeeklyMissionCounters, Value)
};

/// Calls `visit` with the points and the steps taken; not at all for a category without points.
template <class Visit>
void WithPoints(Account& account, MISSION_CATEGORY_TYPE category, Visit visit) {
    if (category == MISSION_CATEGORY_TYPE::MCT_DAILY) {
        auto& points = account.Get<DailyMissionPoints>();
        visit(points.Point, points.Taken);
    } else if (category == MISSION_CATEGORY_TYPE::MCT_WEEKLY) {
        auto& points = account.Get<WeeklyMissionPoints>();
        visit(points.Point, points.Taken);
    } else if (category == MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY) {
        auto& points = account.Get<EventDailyMissionPoints>();
        visit(points.Point, points.Taken);
    } else if (category == MISSION_CATEGORY_TYPE::MCT_DEMIURGE) {
        auto& record = account.Get<DemiurgeMissionRecord>();
        visit(record.Point, record.Taken);
    }
}

/// The categories whose tasks turn into points, and whose points pay at the steps of a track.
bool HasPointTrack(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return category == MCT_DAILY || category == MCT_WEEKLY || category == MCT_EVENT_DAILY;
}

/// The categories whose tasks are completed one chain at a time: those of a point track, and the count rewards of the
/// battles against players.
bool IsCompletedByChain(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return HasPointTrack(category) || category == MCT_PVP_DAILY || category == MCT_PVP_REALTIME_DAILY ||
           category == MCT_PVP_REALTIME || category == MCT_NEW_USER_STAMINA;
}

/// The categories that start again each week.
bool IsWeekly(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return category == MCT_WEEKLY || category == MCT_SINGULARITY_WEEKLY ||
           category == MCT_SINGULARITY_WEEKLY_COMPLETE || category == MCT_PVP_WEEKLY_PLAY ||
           category == MCT_MONAD_GATE_WEEKLY || category == MCT_MONAD_GATE_WEEKLY_COMPLETE;
}

/// The categories that start again each day.
bool IsDaily(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return category == MCT_DAILY || category == MCT_EVENT_DAILY || category == MCT_PVP_DAILY ||
           category == MCT_PVP_REALTIME_DAILY || category == MCT_MINIGAME_DAILY_PLAY_COUNT ||
           category == MCT_ARCADE_EVENT_DAILY || category == MCT_BINGO || category == MCT_FIREWORKS;
}

std::map<int, int64_t>& CountersOf(Account& account, MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    if (IsDaily(category)) return account.Get<DailyMissionCounters>().Value;
    if (IsWeekly(category)) return account.Get<WeeklyMissionCounters>().Value;
    if (category == MCT_RECRUIT_EQUIP) return account.Get<MonthlyMissionCounters>().Value;
    return account.Get<MissionCounters>().Value;
}

/// The chains of a category, which start again with its period.
std::vector<WSMissionTaskData>& ChainsOf(Account& account, MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    if (IsDaily(category)) return account.Get<DailyMissionRanks>().Chains;
    if (IsWeekly(category)) return account.Get<WeeklyMissionRanks>().Chains;
    if (category == MCT_RECRUIT_EQUIP) return account.Get<MonthlyMissionRanks>().Chains;
    return account.Get<MissionRanks>().Chains;
}

bool IsRepeating(MISSION_CATEGORY_TYPE category) { return category == MISSION_CATEGORY_TYPE::MCT_RECRUIT_EQUIP; }

/// The task a chain stands at; for a repeating task, how often its reward has been taken, which the client subtracts
/// from the count, so that it begins at 0 rather than at the first rank.
int16_t RankOf(Account& account, MISSION_CATEGORY_TYPE category, int chain) {
    const WSMissionTaskData* kept = FindEntry(ChainsOf(account, category), &WSMissionTaskData::TaskGroupID, chain);
    if (kept && kept->Type == category) return kept->TaskRank;
    return IsRepeating(category) ? int16_t(0) : int16_t(1);
}

/// The clears of the dungeon that an area-clear task names, which the server keeps itself.
bool CountsStageClears(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return CExtension::IsMCT_AREA_CLEAR(category) || category == MCT_PACKAGE || category == MCT_PACKAGE_FREE ||
           category == MCT_EVENT_DUNGEON;
}

std::optional<int64_t> AreaClearCount(Account& account, const CMissionTaskTemplet& task) {
    if (!CountsStageClears(task.MissionCategoryType) || task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_DUNGEON_CLEAR)
        return std::nullopt;
    const WSDungeonData* clear =
        FindEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, task.ConditionValue());
    return clear ? clear->ClearCount : 0;
}

/// An event dungeon's completion mission counts the event's other missions rewarded.
std::optional<int64_t> EventDungeonCompleteCount(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    if (task.MissionCategoryType != MCT_EVENT_DUNGEON ||
        task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_EVENT_DUNGEON_COMPLETE)
        return std::nullopt;
    int64_t paid = 0;
    for (const auto each : MissionTables::Instance().GetMissionTaskTemplets(MCT_EVENT_DUNGEON)) {
        if (each->GroupID != task.GroupID || each->ContentTaskType() == CONTENT_TASK_TYPE::CTT_EVENT_DUNGEON_COMPLETE)
            continue;
        if (RankOf(account, MCT_EVENT_DUNGEON, each->TaskGroupID) > each->TaskGroupRank) ++paid;
    }
    return paid;
}

/// The world boss runs fought to the end today, which the server keeps itself.
std::optional<int64_t> WorldBossPlayCount(Account& account, const CMissionTaskTemplet& task) {
    if (task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_WORLD_BOSS_PLAY) return std::nullopt;
    return account.Get<WorldBossDayRecord>().Completed;
}

/// The singularity's weekly missions: its runs fought to the end this week, and the weekly missions rewarded this week
/// for the one that completes them, both of which the server keeps itself.
std::optional<int64_t> SingularityWeekCount(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    if (task.MissionCategoryType == MCT_SINGULARITY_WEEKLY &&
        task.ContentTaskType() == CONTENT_TASK_TYPE::CTT_SINGULARITY_CLEAR)
        return account.Get<SingularityWeekRecord>().Clears;
    if (task.MissionCategoryType != MCT_SINGULARITY_WEEKLY_COMPLETE ||
        task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_SINGULARITY_WEEKLY_COMPLETE)
        return std::nullopt;
    int64_t rewarded = 0;
    for (const WSMissionTaskData& chain : account.Get<WeeklyMissionRanks>().Chains)
        if (chain.Type == MCT_SINGULARITY_WEEKLY) rewarded += chain.TaskRank - 1;
    return rewarded;
}

/// The monad gate's weekly missions: the nodes passed this week, and the weekly missions rewarded this week for the
/// one that completes them, both of which the server keeps itself.
std::optional<int64_t> MonadGateWeekCount(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    if (task.MissionCategoryType == MCT_MONAD_GATE_WEEKLY &&
        task.ContentTaskType() == CONTENT_TASK_TYPE::CTT_MONAD_GATE_NODE_CLEAR)
        return account.Get<MonadGateNodesThisWeek>().NodeClears;
    if (task.MissionCategoryType != MCT_MONAD_GATE_WEEKLY_COMPLETE ||
        task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_MONAD_GATE_WEEKLY_COMPLETE)
        return std::nullopt;
    int64_t rewarded = 0;
    for (const WSMissionTaskData& chain : account.Get<WeeklyMissionRanks>().Chains)
        if (chain.Type == MCT_MONAD_GATE_WEEKLY) rewarded += chain.TaskRank - 1;
    return rewarded;
}

/// The arena battles of today and of this week, for the arena's daily and weekly count rewards, which the server
/// keeps itself.
std::optional<int64_t> ArenaPlayCount(Account& account, const CMissionTaskTemplet& task) {
    using enum CONTENT_TASK_TYPE;
    const CONTENT_TASK_TYPE type = task.ContentTaskType();
    if (task.MissionCategoryType == MISSION_CATEGORY_TYPE::MCT_PVP_DAILY && type == CTT_PVP_START)
        return account.Get<ArenaPlaysToday>().Plays;
    if (task.MissionCategoryType == MISSION_CATEGORY_TYPE::MCT_PVP_WEEKLY_PLAY && type == CTT_PVP_WEEKLY_PLAY)
        return account.Get<ArenaWeekRecord>().Plays;
    return std::nullopt;
}

/// The real-time matches begun today, for the daily real-time missions, which the server keeps itself.
std::optional<int64_t> RealtimeMatchesPlayed(Account& account, const CMissionTaskTemplet& task) {
    if (task.MissionCategoryType != MISSION_CATEGORY_TYPE::MCT_PVP_REALTIME_DAILY ||
        task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_PVP_REALTIME_START)
        return std::nullopt;
    return account.Get<RealtimeDayRecord>().Matches;
}

// The raid events: a step's missions count the clears of their boss, its completion the step's missions paid, and a
// boss's all-clear its step completions paid.

bool IsRaidEvent(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return IsAnyOf(category, MCT_EVENT_RAID_1, MCT_EVENT_RAID_2, MCT_EVENT_RAID_1_COMPLETE, MCT_EVENT_RAID_2_COMPLETE);
}

bool IsRaidCompletion(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return IsAnyOf(category, MCT_EVENT_RAID_1_COMPLETE, MCT_EVENT_RAID_2_COMPLETE);
}

DUNGEON_MODE RaidModeOf(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return IsAnyOf(category, MCT_EVENT_RAID_2, MCT_EVENT_RAID_2_COMPLETE) ? DUNGEON_MODE::DM_RAID_2
                                                                          : DUNGEON_MODE::DM_RAID_1;
}

MISSION_CATEGORY_TYPE RaidStepCategory(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return RaidModeOf(category) == DUNGEON_MODE::DM_RAID_2 ? MCT_EVENT_RAID_2 : MCT_EVENT_RAID_1;
}

MISSION_CATEGORY_TYPE RaidCompletionCategory(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return RaidModeOf(category) == DUNGEON_MODE::DM_RAID_2 ? MCT_EVENT_RAID_2_COMPLETE : MCT_EVENT_RAID_1_COMPLETE;
}

/// The boss of a raid event task: its dungeon type (301 earth, 302 water, 303 fire) less 300.
DUNGEON_SUB_MODE RaidBossOf(const CMissionTaskTemplet& task) {
    return DUNGEON_SUB_MODE(int(task.MissionCategorySubType) - 300);
}

/// Full-auto clears, by dungeon.
struct RaidAutoClearRecord {
    std::map<int, int64_t> Clears;
    REFLECT(RaidAutoClearRecord, Clears)
};

bool IsTaskOfRaidStep(const CMissionTaskTemplet& task, MISSION_CATEGORY_TYPE category, DUNGEON_SUB_MODE boss,
                      int step) {
    return task.MissionCategoryType == category && RaidBossOf(task) == boss && task.GroupID == step;
}

/// The tasks of one step of a boss (step 0: its all-clear) in one category.
std::vector<Row<CMissionTaskTemplet>> RaidStepTasks(MISSION_CATEGORY_TYPE category, DUNGEON_SUB_MODE boss, int step) {
    std::vector<Row<CMissionTaskTemplet>> tasks;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
        if (IsTaskOfRaidStep(*task, category, boss, step)) tasks.push_back(task);
    return tasks;
}

int64_t PaidRaidTasks(Account& account, const std::vector<Row<CMissionTaskTemplet>>& tasks) {
    int64_t paid = 0;
    for (const auto task : tasks)
        paid += RankOf(account, task->MissionCategoryType, task->TaskGroupID) > task->TaskGroupRank ? 1 : 0;
    return paid;
}

/// The clears of a boss's levels of the raid from the given level up; with `autoOnly`, those fought on full auto.
int64_t RaidClears(Account& account, DUNGEON_MODE mode, DUNGEON_SUB_MODE boss, int fromLevel, bool autoOnly) {
    const auto& clears = account.Get<DungeonRunRecord>().Clears;
    const auto& autoClears = account.Get<RaidAutoClearRecord>().Clears;
    int64_t count = 0;
    for (const auto group : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, boss)) {
        if (group->DungeonSubMode != boss || group->Level < fromLevel) continue;
        if (autoOnly) {
            const auto found = autoClears.find(group->DungeonID);
            count += found == autoClears.end() ? 0 : found->second;
        } else if (const WSDungeonData* clear = FindEntry(clears, &WSDungeonData::DungeonID, group->DungeonID)) {
            count += clear->ClearCount;
        }
    }
    return count;
}

std::optional<int64_t> RaidEventCount(Account& account, const CMissionTaskTemplet& task) {
    using enum CONTENT_TASK_TYPE;
    const MISSION_CATEGORY_TYPE category = task.MissionCategoryType;
    if (!IsRaidEvent(category)) return std::nullopt;
    const DUNGEON_SUB_MODE boss = RaidBossOf(task);
    if (IsRaidCompletion(category)) {
        if (task.GroupID == 0) {
            int64_t steps = 0;
            for (const auto completion : MissionTables::Instance().GetMissionTaskTemplets(category))
                if (RaidBossOf(*completion) == boss && completion->GroupID > 0)
                    steps += PaidRaidTasks(account, {completion});
            return steps;
        }
        return PaidRaidTasks(account, RaidStepTasks(RaidStepCategory(category), boss, task.GroupID));
    }
    const DUNGEON_MODE mode = RaidModeOf(category);
    switch (task.ContentTaskType()) {
        case CTT_DMRAID1_CLEAR:
        case CTT_DMRAID2_CLEAR: return RaidClears(account, mode, boss, 0, false);
        case CTT_DMRAID1_CLEAR_LEVEL_OVER:
        case CTT_DMRAID2_CLEAR_LEVEL_OVER: return RaidClears(account, mode, boss, task.ConditionValue(), false);
        case CTT_DMRAID1_FULL_AUTO_CLEAR_LEVEL_OVER:
        case CTT_DMRAID2_FULL_AUTO_CLEAR_LEVEL_OVER:
            return RaidClears(account, mode, boss, task.ConditionValue(), true);
        default: return 0;
    }
}

/// A step after the first opens when the step before it has paid its completion; the all-clear needs no step.
void RequireRaidStepOpen(Account& account, const CMissionTaskTemplet& task) {
    if (!IsRaidEvent(task.MissionCategoryType) || task.GroupID <= 1) return;
    const auto before =
        RaidStepTasks(RaidCompletionCategory(task.MissionCategoryType), RaidBossOf(task), task.GroupID - 1);
    Require(!before.empty() && PaidRaidTasks(account, before) == int64_t(before.size()), "that step is still locked");
}

/// The heroes of at least the content task's level, which the roster shows.
std::optional<int64_t> HeroLevelCount(Account& account, const CMissionTaskTemplet& task) {
    if (task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_CHARACTER_LEVEL) return std::nullopt;
    const int level = task.ConditionValue();
    return std::ranges::count_if(account.Get<RosterRecord>().Characters, [&](const WSCharacterData& hero) {
        return GrowthTables::Instance().GetCharacterLevel(hero.Exp) >= level;
    });
}

/// The supporters' steps: a day's login, which the claim itself is, and a step's completion, which counts the step's
/// missions taken (the claim checks that they all are).
std::optional<int64_t> SupportersCount(Account& account, const CMissionTaskTemplet& task) {
    using enum CONTENT_TASK_TYPE;
    using enum MISSION_CATEGORY_TYPE;
    const auto category = task.MissionCategoryType;
    if (!IsAnyOf(category, MCT_RUREZI_SUPPORTERS_LIGHT, MCT_RUREZI_SUPPORTERS_DARK,
                 MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE, MCT_RUREZI_SUPPORTERS_DARK_COMPLETE))
        return std::nullopt;
    if (task.ContentTaskType() == CTT_LOGIN) return 1;
    const auto steps = category == MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE  ? MCT_RUREZI_SUPPORTERS_LIGHT
                       : category == MCT_RUREZI_SUPPORTERS_DARK_COMPLETE ? MCT_RUREZI_SUPPORTERS_DARK
                                                                         : MCT_NONE;
    if (steps == MCT_NONE) return std::nullopt;
    int64_t paid = 0;
    for (const auto mission : MissionTables::Instance().GetMissionTaskTemplets(steps, task.GroupID))
        if (RankOf(account, steps, mission->TaskGroupID) > mission->TaskGroupRank) ++paid;
    return paid;
}

/// The anniversary's costume tasks are done by owning the costume; its collection counts the costume tasks paid.
std::optional<int64_t> AnniversaryCount(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    if (task.ContentTaskType() == CONTENT_TASK_TYPE::CTT_COSTME_OBTAIN) {
        const auto& owned = account.Get<WardrobeRecord>().Costumes;
        return std::ranges::count(owned, task.ConditionValue()) > 0 ? 1 : 0;
    }
    if (task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_ANNIVERSARY_COMPLETE) return std::nullopt;
    int64_t paid = 0;
    for (const auto costume : MissionTables::Instance().GetMissionTaskTemplets(MCT_ANNIVERSARY))
        if (RankOf(account, MCT_ANNIVERSARY, costume->TaskGroupID) > costume->TaskGroupRank) ++paid;
    return paid;
}

/// The rhythm game's tasks, which the server counts itself: a perfect score at a difficulty, the plays (those of the
/// day for the daily rewards) and, for its completion, the mini-game tasks rewarded.
std::optional<int64_t> RhythmCount(Account& account, const CMissionTaskTemplet& task) {
    using enum CONTENT_TASK_TYPE;
    using enum MISSION_CATEGORY_TYPE;
    const auto& record = account.Get<RhythmRecord>();
    const auto perfect = [&](int difficulty) {
        const auto best = record.BestScore.find(difficulty);
        return int64_t(best != record.BestScore.end() && best->second >= 100 ? 1 : 0);
    };
    switch (task.ContentTaskType()) {
        case CTT_MINIGAME_PERFECT_EASY: return perfect(1);
        case CTT_MINIGAME_PERFECT_NORMAL: return perfect(2);
        case CTT_MINIGAME_PERFECT_HARD: return perfect(3);
        case CTT_MINIGAME_PLAY_COUNT:
            return task.MissionCategoryType == MCT_MINIGAME_DAILY_PLAY_COUNT ? account.Get<RhythmDayRecord>().Plays
                                                                             : record.Plays;
        case CTT_MINIGAME_COMPLETE: {
            int64_t paid = 0;
            for (const auto each : MissionTables::Instance().GetMissionTaskTemplets(MCT_MINIGAME))
                if (RankOf(account, MCT_MINIGAME, each->TaskGroupID) > each->TaskGroupRank) ++paid;
            return paid;
        }
        default: return std::nullopt;
    }
}

/// False only for a task whose count the server has and which falls short.
/// A welcome completion task counts the claims of the group its content task names: a day's missions, or the days'
/// completions.
std::optional<int64_t> WelcomeCompletionCount(Account& account, const CMissionTaskTemplet& task) {
    using enum CONTENT_TASK_TYPE;
    const auto Welcome = task.MissionCategoryType;
    if (Welcome != MISSION_CATEGORY_TYPE::MCT_RETURN_USER && Welcome != MISSION_CATEGORY_TYPE::MCT_NEW_USER)
        return std::nullopt;
    if (!IsAnyOf(task.ContentTaskType(), CTT_RETURN_USER_MISSION_DAY_COMPLETE, CTT_RETURN_USER_MISSION_ALL_COMPLETE))
        return std::nullopt;
    const int group = task.ConditionValue();
    int64_t claimed = 0;
    for (const auto other : MissionTables::Instance().GetMissionTaskTemplets(Welcome))
        if (other->GroupID == group && RankOf(account, Welcome, other->TaskGroupID) > other->TaskGroupRank) ++claimed;
    return claimed;
}

/// The settlement's heritage and the new players' stamina missions count the stamina spent since the account began,
/// which the server keeps itself.
std::optional<int64_t> SettlementStaminaCount(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    if (task.MissionCategoryType != MCT_RUREZI_SETTLEMENT_EQUIP && task.MissionCategoryType != MCT_NEW_USER_STAMINA)
        return std::nullopt;
    if (task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_STAMINA_USE) return std::nullopt;
    return account.Get<LuckyBoxStaminaRecord>().Spent;
}

/// A settlement demiurge's all-clear counts the demiurge's missions paid.
std::optional<int64_t> SettlementAllClearCount(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    if (task.MissionCategoryType != MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR) return std::nullopt;
    int64_t paid = 0;
    for (const auto other :
         MissionTables::Instance().GetMissionTaskTemplets(MCT_RUREZI_SETTLEMENT_DEMIURGE, task.GroupID))
        if (RankOf(account, MCT_RUREZI_SETTLEMENT_DEMIURGE, other->TaskGroupID) > other->TaskGroupRank) ++paid;
    return paid;
}

/// The welcome's missions pay a player back after a long absence, within their first week back, each from its own
/// day on.
void RequireWelcomeDay(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_SUB_TYPE;
    const auto sub = task.MissionCategorySubType;
    const int taskDay = sub >= DAY1 && sub <= DAY5 ? int(sub) - int(DAY1) + 1 : 1;
    // A new player's missions are the settlement's, and open one a day from the account's first.
    if (task.MissionCategoryType == MISSION_CATEGORY_TYPE::MCT_NEW_USER) {
        Require(ACTIVITY_STATE_TYPE(account.Info().ActivityState) == ACTIVITY_STATE_TYPE::AST_NEW,
                "the player is not new");
        Require(SettlementRules::IsRunning(account), "the settlement is not running");
        const int day = (ServerClock::Now() - account.Get<ProfileRecord>().CreateTime.Date()).Days() + 1;
        Require(taskDay <= day, "that day of the missions has not come");
        return;
    }
    if (task.MissionCategoryType != MISSION_CATEGORY_TYPE::MCT_RETURN_USER) return;
    Require(ACTIVITY_STATE_TYPE(account.Info().ActivityState) == ACTIVITY_STATE_TYPE::AST_RETURN,
            "the player is not back from an absence");
    const int day = (ServerClock::Now() - account.Get<ReturnRecord>().ReturnTime).Days() + 1;
    Require(day >= 1 && day <= 7, "the welcome week is over");
    Require(taskDay <= day, "that day of the welcome has not come");
}

bool MayBeDone(Account& account, const CMissionTaskTemplet& task) {
    if (task.ContentTaskType() == CONTENT_TASK_TYPE::CTT_USER_LEVEL) return account.Level() >= task.Value;
    if (const auto count = WelcomeCompletionCount(account, task)) return *count >= task.Value;
    if (const auto count = SettlementAllClearCount(account, task)) return *count >= task.Value;
    if (const auto spent = SettlementStaminaCount(account, task)) return *spent >= task.Value;
    if (const auto count = AnniversaryCount(account, task)) return *count >= task.Value;
    if (const auto count = RhythmCount(account, task)) return *count >= task.Value;
    if (const auto count = ArcadeRules::MissionCount(account, task)) return *count >= task.Value;
    if (const auto count = EventGameMissions::Count(account, task)) return *count >= task.Value;
    // The licence's level missions are counted by the licence itself.
    if (task.MissionCategoryType == MISSION_CATEGORY_TYPE::MCT_ADVENTURE_LEVEL)
        return AdventureLicenseRules::MayBeDone(account, task);
    if (!AdventureLicenseRules::MayBeDone(account, task)) return false;
    if (const auto clears = AreaClearCount(account, task)) return *clears >= task.Value;
    if (const auto paid = EventDungeonCompleteCount(account, task)) return *paid >= task.Value;
    if (const auto count = EventBossMissions::Count(account, task)) return *count >= task.Value;
    if (const auto plays = WorldBossPlayCount(account, task)) return *plays >= task.Value;
    if (const auto matches = RealtimeMatchesPlayed(account, task)) return *matches >= task.Value;
    if (const auto plays = ArenaPlayCount(account, task)) return *plays >= task.Value;
    if (const auto week = SingularityWeekCount(account, task)) return *week >= task.Value;
    if (const auto week = MonadGateWeekCount(account, task)) return *week >= task.Value;
    if (const auto raid = RaidEventCount(account, task)) return *raid >= task.Value;
    if (const auto heroes = HeroLevelCount(account, task)) return *heroes >= task.Value;
    if (const auto count = SupportersCount(account, task)) return *count >= task.Value;
    // A counter that nothing has fed yet stands at nothing.
    const auto& counters = CountersOf(account, task.MissionCategoryType);
    const auto counter = counters.find(task.ContentTaskID);
    return counter != counters.end() && counter->second >= task.Value;
}

/// Adds to every counter of one kind of content task of a category.
void CountTasks(Account& account, MISSION_CATEGORY_TYPE category, CONTENT_TASK_TYPE type, int64_t added) {
    std::set<int> counted;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category)) {
        if (task->ContentTaskType() != type || !counted.insert(task->ContentTaskID).second) continue;
        CountersOf(account, category)[task->ContentTaskID] += added;
    }
}

/// The task of a chain that stands at the chain's rank, checked as a claim of it.
Row<CMissionTaskTemplet> ClaimableTask(Account& account, MISSION_CATEGORY_TYPE category, int chain) {
    const int16_t rank = RankOf(account, category, chain);
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category)) {
        if (task->TaskGroupID != chain || task->TaskGroupRank != rank) continue;
        Require(MayBeDone(account, *task), "that task is not done");
        return task;
    }
    Refuse("that chain has no task left to claim");
}

void RankUp(Account& account, MISSION_CATEGORY_TYPE category, const CMissionTaskTemplet& task) {
    WSMissionTaskData& chain =
        EnsureEntry(ChainsOf(account, category), &WSMissionTaskData::TaskGroupID, task.TaskGroupID);
    chain.Type = category;
    chain.TaskRank = int16_t(task.TaskGroupRank + 1);
}

// Guide quests: a chapter's quests pay once the chapter before it has been completed, and a chapter's completion pays
// once every one of its quests has paid. The counter of a completion is the number of its chapter's quests paid.

bool IsGuideQuest(const CMissionTaskTemplet& task) {
    return task.MissionCategoryType == MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST;
}

bool IsGuideCompletion(const CMissionTaskTemplet& task) {
    return task.MissionCategoryType == MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST_COMPLETE;
}

bool IsTaskPaid(Account& account, const CMissionTaskTemplet& task) {
    return RankOf(account, task.MissionCategoryType, task.TaskGroupID) > task.TaskGroupRank;
}

/// The tasks of one kind of a guide category's chapter.
std::vector<Row<CMissionTaskTemplet>> GuideChapterTasks(MISSION_CATEGORY_TYPE category,
                                                        MISSION_CATEGORY_SUB_TYPE season, int chapter) {
    std::vector<Row<CMissionTaskTemplet>> tasks;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category)) {
        if (task->MissionCategorySubType == season && task->GroupID == chapter) tasks.push_back(task);
    }
    return tasks;
}

int PaidGuideQuests(Account& account, MISSION_CATEGORY_SUB_TYPE season, int chapter) {
    int paid = 0;
    for (const auto quest : GuideChapterTasks(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST, season, chapter))
        paid += IsTaskPaid(account, *quest) ? 1 : 0;
    return paid;
}

/// The completion of the chapter just before `chapter` in its category, if there is one.
Row<CMissionTaskTemplet> PreviousGuideCompletion(MISSION_CATEGORY_SUB_TYPE season, int chapter) {
    Row<CMissionTaskTemplet> previous;
    for (const auto task :
         MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST_COMPLETE)) {
        if (task->MissionCategorySubType != season || task->GroupID >= chapter) continue;
        if (!previous || task->GroupID > previous->GroupID) previous = task;
    }
    return previous;
}

/// A guide category behind a content lock pays nothing until the lock opens. The server judges the locks that ask for a
/// dungeon's clear, which it keeps; it opens with the clear of any of the dungeons named, as the client shows it.
bool IsGuideCategoryOpen(Account& account, MISSION_CATEGORY_SUB_TYPE season) {
    const auto group = MissionTables::Instance().GetGuideQuestUITempletByCategory(season);
    if (!group) return true;
    const auto lock = ContentLockTables::Instance().GetContentLock(group->ContentLockType);
    if (!lock || lock->UnLockConditionType != UNLOCK_CONTENT_CONDITION::DUNGEON_CLAER) return true;
    const auto& clears = account.Get<DungeonRunRecord>().Clears;
    return std::ranges::any_of(lock->UnLockConditionValueList, [&](int id) {
        const WSDungeonData* clear = FindEntry(clears, &WSDungeonData::DungeonID, id);
        return clear && clear->ClearCount > 0;
    });
}

void RequireGuideClaim(Account& account, const CMissionTaskTemplet& task) {
    if (IsGuideQuest(task) || IsGuideCompletion(task))
        Require(IsGuideCategoryOpen(account, task.MissionCategorySubType), "that guide category is locked");
    if (IsGuideQuest(task)) {
        const auto previous = PreviousGuideCompletion(task.MissionCategorySubType, task.GroupID);
        Require(!previous || IsTaskPaid(account, *previous), "that guide chapter is not open yet");
    } else if (IsGuideCompletion(task)) {
        Require(PaidGuideQuests(account, task.MissionCategorySubType, task.GroupID) >= task.Value,
                "that guide chapter's quests have not all been claimed");
    }
}

/// Keeps the counters of the completions of the chapter of a guide quest just paid.
void CountGuideQuest(Account& account, const CMissionTaskTemplet& task) {
    if (!IsGuideQuest(task)) return;
    const int paid = PaidGuideQuests(account, task.MissionCategorySubType, task.GroupID);
    auto& counters = CountersOf(account, MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST_COMPLETE);
    for (const auto completion :
         GuideChapterTasks(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST_COMPLETE, task.MissionCategorySubType, task.GroupID))
        counters[completion->ContentTaskID] = paid;
}

/// The days of the limited check-in on which the player came, counted once a day while it runs.
struct EventLoginDay {
    static constexpr Period Lasts = Period::Day;
    bool Counted = false;
    REFLECT(EventLoginDay, Counted)
};

constexpr int EventLoginTask = 8500002;  ///< The content task of the limited check-in's days.

void CountEventLogin(Account& account) {
    const int category = int(MISSION_CATEGORY_TYPE::MCT_ATTENDANCE);
    if (!EventCalendar::IsRunning(EVENT_TYPE::ET_MISSION, category)) return;
    bool& counted = account.Get<EventLoginDay>().Counted;
    if (counted) return;
    counted = true;
    ++CountersOf(account, MISSION_CATEGORY_TYPE::MCT_ATTENDANCE)[EventLoginTask];
}

/// A category that belongs to an event of the hub pays only while that event runs. The clear-count rewards of an
/// event's daily missions belong to the daily missions' event of their group.
void RequireEventOfCategory(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    if (category == MCT_ANNIVERSARY || category == MCT_ANNIVERSARY_COMPLETE)
        EventCalendar::RequireRunning(EVENT_TYPE::ET_ANNIVERSARY, 0);
    if (category == MCT_BINGO || category == MCT_BINGO_POINT)
        Require(EventGameMissions::IsBingoRunning(), "the bingo game is not running");
    if (category == MCT_FIREWORKS || category == MCT_FIREWORKS_POINT)
        Require(EventGameMissions::IsFireworksRunning(), "the fireworks game is not running");
    if (EventTables::Instance().GetEventUITemplet(EVENT_TYPE::ET_MISSION, int(category)))
        EventCalendar::RequireRunning(EVENT_TYPE::ET_MISSION, int(category));
}

void RequireEventOfTask(const CMissionTaskTemplet& task) {
    if (task.MissionCategoryType == MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON) {
        // An event dungeon's missions pay while the event runs.
        const DateTime now = ServerClock::Now();
        for (const auto event : EventDungeonTables::Instance().GetEventDungeonTemplets()) {
            if (event->GroupID != task.GroupID) continue;
            Require(event->StartDateTime <= now && now <= event->EndDateTime, "that event is not running");
            return;
        }
        Refuse("that task belongs to no event");
    }
    if (task.MissionCategoryType != MISSION_CATEGORY_TYPE::MCT_EVENT_COMPLETE) return;
    for (const auto& row : EventTables::Instance().GetEventUITempletList(task.GroupID)) {
        if (row->EventType != EVENT_TYPE::ET_MISSION || row->EventValue != int(MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY))
            continue;
        Require(EventCalendar::IsRunning(row->ID), "that event is not running");
        return;
    }
    Refuse("that task belongs to no event");
}

}  // namespace

int16_t MissionRules::RankOf(Account& account, MISSION_CATEGORY_TYPE category, int chain) {
    return ::RankOf(account, category, chain);
}

Row<CMissionTaskTemplet> MissionRules::DoneTaskAtRank(Account& account, MISSION_CATEGORY_TYPE category, int chain) {
    const int16_t rank = ::RankOf(account, category, chain);
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
        if (task->TaskGroupID == chain && task->TaskGroupRank == rank)
            return MayBeDone(account, *task) ? task : nullptr;
    return nullptr;
}

void MissionRules::RankUp(Account& account, MISSION_CATEGORY_TYPE category, const CMissionTaskTemplet& task) {
    ::RankUp(account, category, task);
}

bool AdventureLicenseRules::IsTaskClaimed(Account& account, const CMissionTaskTemplet& task) {
    return RankOf(account, task.MissionCategoryType, task.TaskGroupID) > task.TaskGroupRank;
}

void AdventureLicenseRules::MarkTaskClaimed(Account& account, const CMissionTaskTemplet& task) {
    RankUp(account, task.MissionCategoryType, task);
}

void AdventureLicenseRules::ReopenTask(Account& account, const CMissionTaskTemplet& task) {
    WSMissionTaskData* chain =
        FindEntry(ChainsOf(account, task.MissionCategoryType), &WSMissionTaskData::TaskGroupID, task.TaskGroupID);
    if (chain && chain->Type == task.MissionCategoryType) chain->TaskRank = int16_t(task.TaskGroupRank);
}

HANDLE(CWebREQ_MissionInfo) {
    CountEventLogin(account);
    for (const MISSION_CATEGORY_TYPE category : EnumValues<MISSION_CATEGORY_TYPE>()) {
        if (const auto rewards = MissionTables::Instance().GetMissionTemplet(category, 1)) {
            WSMissionData& data = answer.MissionList.emplace_back(
                WSMissionData{category, 0, 0, FlagList(rewards->RewardID.size(), false)});
            WithPoints(account, category, [&](int point, const std::vector<int>& taken) {
                data.Point = point;
                for (const int index : taken) {
                    if (index >= 0 && index < int(data.RewardList.size())) data.RewardList[size_t(index)] = true;
                }
            });
        }

        std::set<int> chains;
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category)) {
            if (chains.insert(task->TaskGroupID).second)
                answer.TaskList.push_back({task->TaskGroupID, RankOf(account, category, task->TaskGroupID), category});
        }
    }
    // One line per counted content task, with the value of each period.
    std::map<int, WSContentTaskData> counters;
    const auto add = [&](const std::map<int, int64_t>& values, int64_t WSContentTaskData::* period) {
        for (const auto& [id, value] : values) {
            WSContentTaskData& counter = counters[id];
            counter.ContentTaskID = id;
            counter.*period = value;
        }
    };
    add(account.Get<MissionCounters>().Value, &WSContentTaskData::Value);
    add(account.Get<MonthlyMissionCounters>().Value, &WSContentTaskData::Value);
    add(account.Get<DailyMissionCounters>().Value, &WSContentTaskData::DayValue);
    add(account.Get<WeeklyMissionCounters>().Value, &WSContentTaskData::WeekValue);
    std::map<int, int64_t> areaClears;
    for (const MISSION_CATEGORY_TYPE category : EnumValues<MISSION_CATEGORY_TYPE>()) {
        if (!CountsStageClears(category)) continue;
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (const auto clears = AreaClearCount(account, *task)) areaClears[task->ContentTaskID] = *clears;
    }
    add(areaClears, &WSContentTaskData::Value);
    std::map<int, int64_t> worldBossPlays;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_WORLD_BOSS))
        if (const auto plays = WorldBossPlayCount(account, *task)) worldBossPlays[task->ContentTaskID] = *plays;
    add(worldBossPlays, &WSContentTaskData::DayValue);
    std::map<int, int64_t> realtimeMatches;
    for (const auto task :
         MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_PVP_REALTIME_DAILY))
        if (const auto matches = RealtimeMatchesPlayed(account, *task)) realtimeMatches[task->ContentTaskID] = *matches;
    add(realtimeMatches, &WSContentTaskData::DayValue);
    std::map<int, int64_t> arenaPlays;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_PVP_DAILY))
        if (const auto plays = ArenaPlayCount(account, *task)) arenaPlays[task->ContentTaskID] = *plays;
    add(arenaPlays, &WSContentTaskData::DayValue);
    std::map<int, int64_t> arenaWeekPlays;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_PVP_WEEKLY_PLAY))
        if (const auto plays = ArenaPlayCount(account, *task)) arenaWeekPlays[task->ContentTaskID] = *plays;
    add(arenaWeekPlays, &WSContentTaskData::WeekValue);
    std::map<int, int64_t> singularityWeek;
    for (const auto category :
         {MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY, MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE})
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (const auto week = SingularityWeekCount(account, *task)) singularityWeek[task->ContentTaskID] = *week;
    add(singularityWeek, &WSContentTaskData::WeekValue);
    std::map<int, int64_t> monadGateWeek;
    for (const auto category :
         {MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY, MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY_COMPLETE})
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (const auto week = MonadGateWeekCount(account, *task)) monadGateWeek[task->ContentTaskID] = *week;
    add(monadGateWeek, &WSContentTaskData::WeekValue);
    std::map<int, int64_t> anniversary;
    for (const auto category :
         {MISSION_CATEGORY_TYPE::MCT_ANNIVERSARY, MISSION_CATEGORY_TYPE::MCT_ANNIVERSARY_COMPLETE})
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (const auto count = AnniversaryCount(account, *task)) anniversary[task->ContentTaskID] = *count;
    add(anniversary, &WSContentTaskData::Value);
    std::map<int, int64_t> rhythm;
    std::map<int, int64_t> rhythmToday;
    for (const auto category : {MISSION_CATEGORY_TYPE::MCT_MINIGAME, MISSION_CATEGORY_TYPE::MCT_MINIGAME_COMPLETE,
                                MISSION_CATEGORY_TYPE::MCT_MINIGAME_DAILY_PLAY_COUNT})
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (const auto count = RhythmCount(account, *task))
                (IsDaily(category) ? rhythmToday : rhythm)[task->ContentTaskID] = *count;
    add(rhythm, &WSContentTaskData::Value);
    add(rhythmToday, &WSContentTaskData::DayValue);
    std::map<int, int64_t> eventGames;
    std::map<int, int64_t> eventGamesToday;
    for (const auto category : {MISSION_CATEGORY_TYPE::MCT_BINGO, MISSION_CATEGORY_TYPE::MCT_BINGO_POINT,
                                MISSION_CATEGORY_TYPE::MCT_FIREWORKS, MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT})
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (const auto count = EventGameMissions::Count(account, *task))
                (IsDaily(category) ? eventGamesToday : eventGames)[task->ContentTaskID] = *count;
    add(eventGames, &WSContentTaskData::Value);
    add(eventGamesToday, &WSContentTaskData::DayValue);
    std::map<int, int64_t> welcome;
    for (const auto category : {MISSION_CATEGORY_TYPE::MCT_RETURN_USER, MISSION_CATEGORY_TYPE::MCT_NEW_USER})
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (const auto count = WelcomeCompletionCount(account, *task)) welcome[task->ContentTaskID] = *count;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(
             MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR))
        if (const auto count = SettlementAllClearCount(account, *task)) welcome[task->ContentTaskID] = *count;
    for (const auto category :
         {MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_EQUIP, MISSION_CATEGORY_TYPE::MCT_NEW_USER_STAMINA})
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (const auto spent = SettlementStaminaCount(account, *task)) welcome[task->ContentTaskID] = *spent;
    add(welcome, &WSContentTaskData::Value);
    std::map<int, int64_t> heroes;
    for (const MISSION_CATEGORY_TYPE category : EnumValues<MISSION_CATEGORY_TYPE>())
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (const auto count = HeroLevelCount(account, *task)) heroes[task->ContentTaskID] = *count;
    add(heroes, &WSContentTaskData::Value);
    for (auto& [id, counter] : counters) answer.ContentTaskInfo.push_back(counter);
    for (const MISSION_CATEGORY_TYPE category : EnumValues<MISSION_CATEGORY_TYPE>()) {
        if (!IsRaidEvent(category)) continue;
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            answer.ContentTaskRaidEventInfo.push_back({task->GroupID, int(category), int(task->MissionCategorySubType),
                                                       task->ContentTaskID, RaidEventCount(account, *task).value_or(0),
                                                       ""});
    }
}

// The event dungeons' and the event boss's missions are counted for each event apart.
AFTER(CWebREQ_MissionInfo) {
    using enum MISSION_CATEGORY_TYPE;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MCT_EVENT_DUNGEON)) {
        auto count = AreaClearCount(account, *task);
        if (!count) count = EventDungeonCompleteCount(account, *task);
        if (!count) continue;
        answer.ContentTaskDetailInfo.push_back({.MissionCategoryType = int(MCT_EVENT_DUNGEON),
                                                .GroupID = task->GroupID,
                                                .ContentTaskID = task->ContentTaskID,
                                                .Value = *count,
                                                .UpdateTime = ServerClock::NowText()});
    }
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MCT_EVENT_BOSS)) {
        const auto count = EventBossMissions::Count(account, *task);
        if (!count) continue;
        answer.ContentTaskDetailInfo.push_back({.MissionCategoryType = int(MCT_EVENT_BOSS),
                                                .GroupID = task->GroupID,
                                                .ContentTaskID = task->ContentTaskID,
                                                .Value = *count,
                                                .UpdateTime = ServerClock::NowText()});
    }
}

namespace {

/// Whether a reward can give a piece of equipment, which needs room in the inventory.
bool RewardHasEquipment(int rewardID) {
    const auto reward = rewardID ? RewardTables::Instance().GetRewardTemplet(rewardID) : nullptr;
    if (!reward) return false;
    for (const std::vector<int>* groups : {&reward->StaticGroupIDList, &reward->RandomGroupIDList})
        for (const int groupID : *groups)
            for (const auto row : CRewardGroupData::Instance().GetAllRewardItems(groupID)) {
                if (row->Type != REWARD_ITEM_TYPE::RIT_ITEM) continue;
                const auto item = ItemTables::Instance().GetItemTemplet(row->TypeID);
                if (item && item->ItemType == ITEM_TYPE::IT_EQUIP) return true;
            }
    return false;
}

}  // namespace

HANDLE(CWebREQ_MissionTaskReward) {
    Require(!request.TaskIDList.empty(), "no task is named");
    RequireEventOfCategory(request.Type);
    for (const int id : request.TaskIDList) {
        const auto task = Require(MissionTables::Instance().GetMissionTaskTemplet(id), "there is no such task");
        Require(task->MissionCategoryType == request.Type, "the task is of another category");
        Require(!IsRepeating(request.Type), "a repeating task pays through its own request");
        const int16_t rank = RankOf(account, request.Type, task->TaskGroupID);
        Require(task->TaskGroupRank >= rank, "that task's reward has been taken");
        Require(task->TaskGroupRank == rank, "that task has not been reached");
        Require(MayBeDone(account, *task), "that task is not done");
        RequireGuideClaim(account, *task);
        RequireRaidStepOpen(account, *task);
        RequireEventOfTask(*task);
        EventBossMissions::RequireOpen(*task);
        RequireWelcomeDay(account, *task);
        SupportersRules::RequireSupportersClaim(account, *task);
        // A package's paid line pays its buyers only.
        Require(task->MissionCategoryType != MISSION_CATEGORY_TYPE::MCT_PACKAGE ||
                    ShopMissions::OwnsMissionPackage(account, task->GroupID),
                "that package has not been bought");
        // A piece of equipment needs a free place, as the client checks before it claims one task.
        if (RewardHasEquipment(task->RewardID)) RecruitMissions::RequireRoomForEquipment(account);
        RankUp(account, request.Type, *task);
        CountGuideQuest(account, *task);
        account.GrantReward(task->RewardID);
    }
    answer.RewardList = account.RewardList();
}

// The daily and weekly tasks pay points rather than rewards; the points pay at the steps of the category's track.

// A repeating task pays once for each time that its count covers its target since its last payment; all the tasks of
// its banner share the count of payments taken.
HANDLE(CWebREQ_MissionTaskRewardRepeat) {
    using enum MISSION_CATEGORY_TYPE;
    const auto task = Require(MissionTables::Instance().GetMissionTaskTemplet(request.TaskID), "there is no such task");
    Require(IsRepeating(task->MissionCategoryType) && task->Value > 0, "that task does not repeat");
    const auto& counters = CountersOf(account, MCT_RECRUIT_EQUIP);
    const auto counter = counters.find(task->ContentTaskID);
    const int64_t count = counter == counters.end() ? 0 : counter->second;
    const int16_t taken = RankOf(account, MCT_RECRUIT_EQUIP, task->TaskGroupID);
    const int64_t earned = std::max<int64_t>(count - int64_t(taken) * task->Value, 0) / task->Value;
    Require(earned > 0, "that task is not done");
    if (RewardHasEquipment(task->RewardID)) RecruitMissions::RequireRoomForEquipment(account);

    WSMissionTaskData& chain =
        EnsureEntry(ChainsOf(account, MCT_RECRUIT_EQUIP), &WSMissionTaskData::TaskGroupID, task->TaskGroupID);
    chain.Type = MCT_RECRUIT_EQUIP;
    chain.TaskRank = int16_t(std::min<int64_t>(taken + earned, std::numeric_limits<int16_t>::max()));
    account.GrantReward(task->RewardID, int(earned));
    answer.RewardList = account.RewardList();
}

void RecruitMissions::CountEquipDraws(Account& account, int groupID, int draws) {
    using enum MISSION_CATEGORY_TYPE;
    if (draws <= 0) return;
    std::set<int> counted;
    auto& counters = CountersOf(account, MCT_RECRUIT_EQUIP);
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MCT_RECRUIT_EQUIP)) {
        if (task->ContentTaskType() != CONTENT_TASK_TYPE::CTT_RECRUIT_EQUIP_COUNT) continue;
        const int banner = task->ConditionValue();
        if ((banner > 0 && banner != groupID) || !counted.insert(task->ContentTaskID).second) continue;
        counters[task->ContentTaskID] += draws;
    }
}

namespace {

/// Adds to the counters of every task of that kind that the condition takes, once in each of the all-time, daily,
/// weekly and monthly counters that its missions use.
template <class Takes>
void CountEachCategory(Account& account, CONTENT_TASK_TYPE type, int64_t added, Takes takes) {
    if (added <= 0) return;
    std::set<std::pair<const void*, int>> counted;
    for (const MISSION_CATEGORY_TYPE category : EnumValues<MISSION_CATEGORY_TYPE>()) {
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category)) {
            if (task->ContentTaskType() != type || !takes(*task)) continue;
            auto& counters = CountersOf(account, category);
            if (counted.insert({&counters, task->ContentTaskID}).second) counters[task->ContentTaskID] += added;
        }
    }
}

}  // namespace

void MissionRules::Count(Account& account, CONTENT_TASK_TYPE type, int64_t added) {
    CountEachCategory(account, type, added, [](const CMissionTaskTemplet&) { return true; });
}

void RecruitMissions::CountHeroDraws(Account& account, std::optional<int> groupID, int draws) {
    // The draws on any banner count as recruits, and those on a banner for its own tasks.
    BattlePassTasks::Count(account, CONTENT_TASK_TYPE::CTT_RECRUIT, draws);
    if (!groupID) return;
    CountEachCategory(account, CONTENT_TASK_TYPE::CTT_RECRUIT_COUNT, draws,
                      [&](const CMissionTaskTemplet& task) { return task.ConditionValue() == *groupID; });
}

void MonadGateMissions::CountReport(Account& account, int64_t exp) {
    if (exp > 0)
        CountTasks(account, MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT, CONTENT_TASK_TYPE::CTT_MONAD_GATE_REPORT,
                   exp);
}

void ShopMissions::CountPurchase(Account& account, const CProductTemplet& product) {
    using enum MISSION_CATEGORY_TYPE;
    std::set<int> counted;
    for (const MISSION_CATEGORY_TYPE mission : {MCT_PRODUCT_CATEGORY_BUY_COUNT, MCT_PRODUCT_CATEGORY_BUY_COUNT_MONTH}) {
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(mission)) {
            if (task->ContentTaskType() != CONTENT_TASK_TYPE::CTT_PRODUCT_CATEGORY_BUY_COUNT ||
                task->ConditionValue() != int(product.ProductCategory))
                continue;
            if (counted.insert(task->ContentTaskID).second) CountersOf(account, mission)[task->ContentTaskID] += 1;
        }
    }
    // A step-up group's rewards count the steps bought of that group alone.
    if (product.ProductCategory == PRODUCT_CATEGORY::PC_STEPUP_PACKAGE) {
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MCT_STEP_UP_PACKAGE)) {
            if (task->GroupID != product.ProductGroupID || !counted.insert(task->ContentTaskID).second) continue;
            CountersOf(account, MCT_STEP_UP_PACKAGE)[task->ContentTaskID] += 1;
        }
    }
}

void ShopMissions::CountFirstPurchase(Account& account) {
    MissionRules::Count(account, CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_CASH, 1);
}

HANDLE(CWebREQ_MissionComplete) {
    const auto category = MISSION_CATEGORY_TYPE(request.Type);
    Require(IsCompletedByChain(category), "that category's tasks are not completed by chain");
    RequireEventOfCategory(category);
    Require(!request.TaskGroupIDList.empty(), "no chain is named");
    int gained = 0;
    for (const int chain : std::set<int>(request.TaskGroupIDList.begin(), request.TaskGroupIDList.end())) {
        const auto task = ClaimableTask(account, category, chain);
        RankUp(account, category, *task);
        gained += task->Point;
        account.GrantReward(task->RewardID);
    }
    WithPoints(account, category, [&](int& point, std::vector<int>&) {
        point += gained;
        answer.Point = point;
    });
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_MissionReward) {
    const auto category = MISSION_CATEGORY_TYPE(request.Type);
    Require(HasPointTrack(category), "only daily and weekly tracks pay");
    RequireEventOfCategory(category);
    const auto track = Require(MissionTables::Instance().GetMissionTemplet(category, 1), "that category has no track");
    Require(!request.RewardNumList.empty(), "no step is named");
    WithPoints(account, category, [&](int point, std::vector<int>& taken) {
        for (const int index : std::set<int>(request.RewardNumList.begin(), request.RewardNumList.end())) {
            Require(index >= 0 && index < int(track->Point.size()), "there is no such step");
            const int needs = track->Point[size_t(index)];
            Require(needs > 0, "that step pays nothing");
            Require(point >= needs, "the points fall short of that step");
            Require(AddOnce(taken, index), "that step has been taken");
            account.GrantReward(track->RewardID[size_t(index)]);
        }
    });
    // The event's daily missions count the daily steps taken today; its clear-count rewards the days it was finished.
    using enum MISSION_CATEGORY_TYPE;
    const int steps = int(std::set<int>(request.RewardNumList.begin(), request.RewardNumList.end()).size());
    if (category == MCT_DAILY)
        for (const auto counting : {MCT_EVENT_DAILY, MCT_WEEKLY})
            CountTasks(account, counting, CONTENT_TASK_TYPE::CTT_DAYLY_MISSION_REWARD, steps);
    if (category == MCT_EVENT_DAILY)
        CountTasks(account, MCT_EVENT_COMPLETE, CONTENT_TASK_TYPE::CTT_EVENT_COMPLETE_REWARD_COUNT, 1);
    answer.RewardList = account.RewardList();
}

namespace {

/// The first heroes of the roster raised to the level, as training them would.
void RaiseHeroes(Account& account, size_t count, int level) {
    const auto row = GrowthTables::Instance().GetExpCharacterTemplet(level);
    auto& heroes = account.Get<RosterRecord>().Characters;
    for (size_t index = 0; row && index < heroes.size() && index < count; ++index)
        heroes[index].Exp = std::max(heroes[index].Exp, row->TotalExp);
}

/// Every daily and weekly task done but the daily recruit, none of them turned into points yet; the first achievement
/// of each chain done, the second achievement of the battles still short of its count.
/// With `ownLevel` the account's level counts as itself: no counter of it hides the real one from the guide quests.
void MakeMissionsReady(Account& account, bool ownLevel) {
    using enum MISSION_CATEGORY_TYPE;
    for (const MISSION_CATEGORY_TYPE category : {MCT_DAILY, MCT_WEEKLY, MCT_ACHIEVE}) {
        auto& counters = CountersOf(account, category);
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category)) {
            if (ownLevel && task->ContentTaskType() == CONTENT_TASK_TYPE::CTT_USER_LEVEL) continue;
            // The heroes' levels are the roster's own.
            if (task->ContentTaskType() == CONTENT_TASK_TYPE::CTT_CHARACTER_LEVEL) {
                if (task->TaskGroupRank == 1) RaiseHeroes(account, size_t(task->Value), task->ConditionValue());
                continue;
            }
            int64_t& counter = counters[task->ContentTaskID];
            if (task->TaskGroupRank == 1) counter = std::max<int64_t>(counter, task->Value);
        }
    }
    CountersOf(account, MCT_DAILY)[MissionTables::Instance().GetMissionTaskTemplet(105)->ContentTaskID] = 0;
}

const AccountState s_MissionsReady("missions-ready", "road",
                                   [](Account& account) { MakeMissionsReady(account, false); });
/// The whole road of recruits, missions, the pass and the guide quests, on one account.
const AccountState s_WholeRoadMissions("whole-road", "recruit-tickets",
                                       [](Account& account) { MakeMissionsReady(account, true); });

/// At level 30 with the first hard dungeon cleared, so the hard origin guide is open and its first quest done.
const AccountState s_MissionsGuideHard("missions-guide-hard", "road", [](Account& account) {
    constexpr int FirstHardDungeon = 7901101;
    if (const auto level = GrowthTables::Instance().GetExpAccountTemplet(30))
        account.GrantUserExp(std::max(0, level->TotalExp - account.Info().Exp));
    WSDungeonData& clear =
        EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, FirstHardDungeon);
    clear.ClearCount = std::max(clear.ClearCount, 1);
});

/// A player of some days who has taken four steps of today's daily track and finished the event's daily missions on
/// two days before: four of the event's daily missions and two of its clear-count rewards wait.
const AccountState s_EventsMissions("events-missions", "events", [](Account& account) {
    using enum MISSION_CATEGORY_TYPE;
    CountTasks(account, MCT_EVENT_DAILY, CONTENT_TASK_TYPE::CTT_DAYLY_MISSION_REWARD, 4);
    CountTasks(account, MCT_EVENT_COMPLETE, CONTENT_TASK_TYPE::CTT_EVENT_COMPLETE_REWARD_COUNT, 2);
});

/// The same player, who has taken every story-clear reward but the first area's: its claim is the event's last.
const AccountState s_EventsStoryLast("events-story-last", "events", [](Account& account) {
    constexpr int FirstAreaTask = 9000021;
    using enum MISSION_CATEGORY_TYPE;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MCT_AREA_CLEAR))
        if (task->ID != FirstAreaTask) MissionRules::RankUp(account, MCT_AREA_CLEAR, *task);
});

/// The same player, who has played three real-time matches and two arena battles today: two of the real-time battle
/// missions and one of the arena's count rewards wait.
const AccountState s_EventsRealtime("events-realtime", "events", [](Account& account) {
    account.Get<RealtimeDayRecord>().Matches = 3;
    account.Get<ArenaPlaysToday>().Plays = 2;
});

/// A player who owns four of the anniversary's costumes and has claimed none of them yet.
const AccountState s_EventsAnniversary("events-anniversary", "events", [](Account& account) {
    std::vector<int>& owned = account.Get<WardrobeRecord>().Costumes;
    for (const int costume : {7200101, 7200102, 7200103, 7200104})
        if (std::ranges::count(owned, costume) == 0) owned.push_back(costume);
});

}  // namespace

// The demiurge missions: five slots, filled in table order. A slot's mission is claimed once its goal is reached, or
// changed for a mission not yet held; buying the completion pays every mission left and the reward for clearing all.

namespace {

constexpr size_t DemiurgeSlotCount = 5;
constexpr MISSION_CATEGORY_TYPE Demiurge = MISSION_CATEGORY_TYPE::MCT_DEMIURGE;

std::vector<int>& DemiurgeSlots(Account& account) {
    std::vector<int>& slots = account.Get<DemiurgeMissionRecord>().Slots;
    if (!slots.empty()) return slots;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(Demiurge)) {
        if (slots.size() == DemiurgeSlotCount) break;
        if (std::ranges::count(slots, task->TaskGroupID) == 0) slots.push_back(task->TaskGroupID);
    }
    return slots;
}

bool IsDemiurgeTaskPaid(Account& account, int group) { return RankOf(account, Demiurge, group) > 1; }

/// Reached or paid: what the completion's price falls with.
bool IsDemiurgeTaskCleared(Account& account, int group) {
    if (IsDemiurgeTaskPaid(account, group)) return true;
    const auto task = MissionTables::Instance().GetMissionTaskTempletGroup(group);
    return task && MayBeDone(account, *task);
}

bool IsDemiurgeAllClearTaken(Account& account) {
    return std::ranges::count(account.Get<DemiurgeMissionRecord>().Taken, 0) > 0;
}

void GrantDemiurgeAllClear(Account& account) {
    const auto mission = Require(MissionTables::Instance().GetMissionTemplet(Demiurge, 1), "no demiurge mission");
    if (!mission->RewardID.empty()) account.GrantReward(mission->RewardID.front());
    account.Get<DemiurgeMissionRecord>().Taken.push_back(0);
}

ASSET_TYPE DemiurgePriceAsset(PRODUCT_BUY_TYPE type) {
    switch (type) {
        case PRODUCT_BUY_TYPE::PBT_CRYSTAL: return ASSET_TYPE::AT_CRYSTAL;
        case PRODUCT_BUY_TYPE::PBT_CRYSTAL_PAID: return ASSET_TYPE::AT_CRYSTAL_PAID;
        case PRODUCT_BUY_TYPE::PBT_GOLD: return ASSET_TYPE::AT_GOLD;
        default: Refuse("the product is not sold for an asset");
    }
}

}  // namespace

int DemiurgeMissionRules::CompletePrice(int price, int cleared, int total) {
    if (total <= 0) return price;
    return price - int(std::floor(float(cleared) / float(total) * float(price)));
}

HANDLE(CWebREQ_MissionDemiurgeInfo) {
    for (const int group : DemiurgeSlots(account))
        answer.MissionTaskList.push_back({group, RankOf(account, Demiurge, group), Demiurge});
}

// The client reads the demiurge missions' progress from its own counter, which the server decides.
AFTER(CWebREQ_MissionInfo) {
    for (const int group : DemiurgeSlots(account)) {
        const auto task = MissionTables::Instance().GetMissionTaskTempletGroup(group);
        if (!task) continue;
        int64_t value = 0;
        if (task->ContentTaskType() == CONTENT_TASK_TYPE::CTT_USER_LEVEL) {
            value = account.Level();
        } else {
            value = CountersOf(account, Demiurge)[task->ContentTaskID];
        }
        WSContentTaskData* counter =
            FindEntry(answer.ContentTaskInfo, &WSContentTaskData::ContentTaskID, task->ContentTaskID);
        // A counter that other missions share (the account's level) must not read 0 for them by being added here.
        if (!counter) {
            const bool level = task->ContentTaskType() == CONTENT_TASK_TYPE::CTT_USER_LEVEL;
            counter = &answer.ContentTaskInfo.emplace_back(
                WSContentTaskData{.ContentTaskID = task->ContentTaskID, .Value = level ? value : 0});
        }
        counter->DemiurgeValue = std::max(counter->DemiurgeValue, value);
    }
}

HANDLE(CWebREQ_MissionDemiurgeReward) {
    EventCalendar::RequireRunning(EVENT_TYPE::ET_MISSION, int(Demiurge));
    const std::vector<int>& slots = DemiurgeSlots(account);
    if (request.AllClear == 1) {
        Require(request.TaskGroupIDList.empty(), "the reward for clearing all names no mission");
        Require(!IsDemiurgeAllClearTaken(account), "the reward for clearing all has been taken");
        for (const int group : slots) Require(IsDemiurgeTaskPaid(account, group), "a mission is still unpaid");
        GrantDemiurgeAllClear(account);
    } else {
        Require(request.AllClear == 0, "the claim is neither a mission nor the clearing of all");
        Require(!request.TaskGroupIDList.empty(), "no mission is named");
        for (const int group : request.TaskGroupIDList) {
            Require(std::ranges::count(slots, group) > 0, "that mission is not in a slot");
            const auto task = ClaimableTask(account, Demiurge, group);
            account.GrantReward(task->RewardID);
            RankUp(account, Demiurge, *task);
        }
    }
    answer.RewardList = account.RewardList().front();
}

HANDLE(CWebREQ_MissionBuy) {
    Require(request.MissionCategoryType == Demiurge, "only the demiurge missions are bought");
    EventCalendar::RequireRunning(EVENT_TYPE::ET_MISSION, int(Demiurge));
    const auto product = Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "no such product");
    const ASSET_TYPE asset = DemiurgePriceAsset(product->ProductBuyType);
    std::vector<int>& slots = DemiurgeSlots(account);
    Require(!IsDemiurgeAllClearTaken(account), "every mission has been cleared");

    if (product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_MISSION_CHANGE) {
        const auto held = std::ranges::find(slots, request.TaskGroupID);
        Require(request.TaskGroupID != 0 && held != slots.end(), "that mission is not in a slot");
        Require(!IsDemiurgeTaskPaid(account, request.TaskGroupID), "that mission has been paid");
        int next = 0;
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(Demiurge)) {
            const int group = task->TaskGroupID;
            const auto& away = account.Get<DemiurgeMissionRecord>().ChangedAway;
            if (std::ranges::count(slots, group) > 0 || std::ranges::count(away, group) > 0) continue;
            next = group;
            break;
        }
        Require(next != 0, "no other mission is left");
        answer.AssetList = account.Pay(asset, product->PriceValue);
        account.Get<DemiurgeMissionRecord>().ChangedAway.push_back(*held);
        *held = next;
        answer.DemiurgeMissionTaskInfo = WSMissionTaskData{next, RankOf(account, Demiurge, next), Demiurge};
    } else {
        Require(product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_MISSION_COMPLETE, "the product is no mission's");
        Require(request.TaskGroupID == 0, "the completion names no mission");
        const int cleared =
            int(std::ranges::count_if(slots, [&](int group) { return IsDemiurgeTaskCleared(account, group); }));
        answer.AssetList =
            account.Pay(asset, DemiurgeMissionRules::CompletePrice(product->PriceValue, cleared, int(slots.size())));
        for (const int group : slots) {
            if (IsDemiurgeTaskPaid(account, group)) continue;
            const auto task = Require(MissionTables::Instance().GetMissionTaskTempletGroup(group), "no such mission");
            account.GrantReward(task->RewardID);
            RankUp(account, Demiurge, *task);
        }
        GrantDemiurgeAllClear(account);
        answer.RewardList = account.RewardList();
    }
}

namespace {

/// A player of the demiurge missions: the first mission reached and waiting, the second paid, the rest under way.
/// It holds 1000 crystals, has opened the missions and is at level 2, which the first mission asks for.
const AccountState s_EventsDemiurge("events-demiurge", "events", [](Account& account) {
    if (const auto level = GrowthTables::Instance().GetExpAccountTemplet(2))
        account.GrantUserExp(std::max(0, level->TotalExp - account.Info().Exp));
    account.Grant(ASSET_TYPE::AT_CRYSTAL, 1000);
    // The second hard dungeon cleared, which opens the demiurge missions.
    WSDungeonData& clear = EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, 7901102);
    clear.ClearCount = std::max(clear.ClearCount, 1);
    const std::vector<int>& slots = DemiurgeSlots(account);
    if (slots.size() < 2) return;
    if (const auto second = MissionTables::Instance().GetMissionTaskTempletGroup(slots[1])) {
        CountersOf(account, Demiurge)[second->ContentTaskID] = second->Value;
        RankUp(account, Demiurge, *second);
    }
});

}  // namespace

void RaidMissions::CountAutoClear(Account& account, const CDungeonTemplet& dungeon) {
    if (dungeon.DungeonMode != DUNGEON_MODE::DM_RAID_1 && dungeon.DungeonMode != DUNGEON_MODE::DM_RAID_2) return;
    ++account.Get<RaidAutoClearRecord>().Clears[dungeon.ID];
}
