// The towers: each month the three difficulty towers and the five ladders of the elemental tower are climbed anew from
// the first floor, while the best floor ever reached is kept. The tower of trials and the hard tower can be climbed
// past floors up to a share of that best record, for stamina and gold.

#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "features/progression/dungeons/tower_messages.h"
#include "foundation/dungeon_modes.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/battle_pass_tasks.h"
#include "server/handlers/dungeon_start_rules.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <cmath>

namespace {

/// One ladder: a difficulty tower, or an element of the elemental tower.
struct TowerLadder {
    int Mode = 0;
    int SubMode = 0;
    int Level = 0;
    REFLECT(TowerLadder, Mode, SubMode, Level)
};

/// The floors climbed this month; a new month starts every ladder from the bottom again.
struct TowerMonthRecord {
    static constexpr Period Lasts = Period::Month;
    std::vector<TowerLadder> Ladders;
    REFLECT(TowerMonthRecord, Ladders)
};

/// The highest floor of each ladder that the player has ever reached.
struct TowerBestRecord {
    std::vector<TowerLadder> Ladders;
    REFLECT(TowerBestRecord, Ladders)
};

/// For so long after the monthly reset the towers take no one: their floors are being laid out anew.
constexpr int64_t TowerResetLockMinutes = 30;

TowerLadder& LadderOf(std::vector<TowerLadder>& ladders, DUNGEON_MODE mode, int subMode) {
    for (TowerLadder& ladder : ladders)
        if (ladder.Mode == int(mode) && ladder.SubMode == subMode) return ladder;
    return ladders.emplace_back(TowerLadder{.Mode = int(mode), .SubMode = subMode});
}

int& MonthLevel(Account& account, DUNGEON_MODE mode, int subMode) {
    return LadderOf(account.Get<TowerMonthRecord>().Ladders, mode, subMode).Level;
}

int& BestLevel(Account& account, DUNGEON_MODE mode, int subMode) {
    return LadderOf(account.Get<TowerBestRecord>().Ladders, mode, subMode).Level;
}

/// The month's level reaches `level`, and the best record with it.
void RaiseTower(Account& account, DUNGEON_MODE mode, int subMode, int level) {
    int& month = MonthLevel(account, mode, subMode);
    month = std::max(month, level);
    int& best = BestLevel(account, mode, subMode);
    best = std::max(best, month);
}

int TopFloor(DUNGEON_MODE mode, int subMode) {
    int top = 0;
    for (const auto floor : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, subMode))
        top = std::max(top, floor->Level);
    return top;
}

bool EverCleared(Account& account, int dungeonID) {
    const WSDungeonData* clear =
        FindEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, dungeonID);
    return clear && clear->ClearCount > 0;
}

bool InResetLock() {
    return ServerClock::Now() - ServerClock::StartOf(Period::Month) <
           TimeSpan::FromMinutes(double(TowerResetLockMinutes));
}

/// Today's runs of the elemental tower, all elements together.
int ElementalRunsToday(Account& account) {
    int runs = 0;
    for (const auto floor : DungeonGroupTables::Instance().GetDungeonPVETemplets(DUNGEON_MODE::DM_TOWER_ELEMENT))
        runs += DungeonStartRules::TodaysClears(account, floor->DungeonID);
    return runs;
}

const DUNGEON_MODE TowerModes[] = {DUNGEON_MODE::DM_TOWER, DUNGEON_MODE::DM_TOWER_HARD,
                                   DUNGEON_MODE::DM_TOWER_VERY_HARD};

int TowerSubMode(const CDungeonPVEGroupTemplet& floor) {
    return floor.DungeonMode == DUNGEON_MODE::DM_TOWER_ELEMENT ? int(floor.DungeonSubMode) : 0;
}

}  // namespace

void DungeonStartRules::CheckTower(Account& account, const CDungeonTemplet& dungeon,
                                   const CDungeonPVEGroupTemplet& floor) {
    using enum SYSTEM_LOG;
    const DUNGEON_MODE mode = dungeon.DungeonMode;
    Require(!InResetLock(), "the towers are being laid out for the month", SL_DUNGEON_START_6);
    const int subMode = TowerSubMode(floor);
    const int level = MonthLevel(account, mode, subMode);
    // A floor of this month's climb or the one above it; the first needs what opens the whole tower.
    Require(floor.Level <= level + 1, "the floor below has not been cleared this month", SL_DUNGEON_START_2);
    if (floor.Level == 1) {
        if (dungeon.ClearDungeonID != 0)
            Require(EverCleared(account, dungeon.ClearDungeonID), "the tower is still closed", SL_DUNGEON_START_2);
        for (const int id : floor.ClearDungeonIDList)
            Require(EverCleared(account, id), "the tower is still closed", SL_DUNGEON_START_2);
    }
    if (mode == DUNGEON_MODE::DM_TOWER_VERY_HARD && floor.Level > level && floor.OpenDayOfMonth > 0)
        Require(ServerClock::Now().Day() >= floor.OpenDayOfMonth, "the floor opens later in the month",
                SL_DUNGEON_START_5);
    if (mode == DUNGEON_MODE::DM_TOWER_ELEMENT) {
        const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_ELEMENTAL_TOWER);
        Require(limit <= 0 || ElementalRunsToday(account) < limit, "the elemental tower's runs of the day are used up",
                SL_DUNGEON_START_3);
    }
}

int DungeonStartRules::TowerClimbReach(Account& account, DUNGEON_MODE mode) {
    const GAME_CONFIG share = mode == DUNGEON_MODE::DM_TOWER_HARD ? GAME_CONFIG::TOWER_SWEEP_FLOOR_LIMIT_HARD
                                                                  : GAME_CONFIG::TOWER_SWEEP_FLOOR_LIMIT;
    const int64_t perMille = GameConfigTables::Instance().GetGameConfigValue(share);
    return int(perMille * BestLevel(account, mode, 0) / 1000);
}

// A won floor raises the month's climb when it is the next one.
AFTER(CWebREQ_DungeonComplete) {
    if (request.IsClear != 1 || answer.DungeonID == 0) return;
    const auto floor = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(answer.DungeonID);
    if (!floor || !CExtension::IsTowerModes(floor->DungeonMode)) return;
    const int subMode = TowerSubMode(*floor);
    if (floor->Level == MonthLevel(account, floor->DungeonMode, subMode) + 1)
        RaiseTower(account, floor->DungeonMode, subMode, floor->Level);
}

// Each ladder's floor of the month and best record; the elemental ladders also say the day's runs, which they share.
AFTER(CWebREQ_PveInfo) {
    const auto& groups = DungeonGroupTables::Instance();
    for (const DUNGEON_MODE mode : TowerModes) {
        if (groups.GetDungeonPVETemplets(mode).empty()) continue;
        WSPveInfo info;
        info.DungeonMode = int(mode);
        info.DungeonLevel = MonthLevel(account, mode, 0);
        info.MaxLevel = BestLevel(account, mode, 0);
        answer.List.push_back(info);
    }
    std::vector<int> elements;
    for (const auto floor : groups.GetDungeonPVETemplets(DUNGEON_MODE::DM_TOWER_ELEMENT))
        if (std::ranges::find(elements, int(floor->DungeonSubMode)) == elements.end())
            elements.push_back(int(floor->DungeonSubMode));
    for (const int element : elements) {
        WSPveInfo info;
        info.DungeonMode = int(DUNGEON_MODE::DM_TOWER_ELEMENT);
        info.DungeonSubMode = element;
        info.DungeonLevel = MonthLevel(account, DUNGEON_MODE::DM_TOWER_ELEMENT, element);
        info.MaxLevel = BestLevel(account, DUNGEON_MODE::DM_TOWER_ELEMENT, element);
        for (const auto floor : groups.GetDungeonPVETemplets(DUNGEON_MODE::DM_TOWER_ELEMENT, element))
            info.DailyClearCount += DungeonStartRules::TodaysClears(account, floor->DungeonID);
        answer.List.push_back(info);
    }
}

// The month's enemies of the floors are those of their tables; the list only has to exist.
HANDLE(CWebREQ_TowerSpawnInfo) {
    Require(!InResetLock(), "the towers are being laid out for the month", SYSTEM_LOG::SL_DUNGEON_START_6);
}

// Climbs the tower of trials or the hard tower to the asked floor without battles. The client sets the floor, so one
// beyond the reach is refused whole rather than granted in part.
HANDLE(CWebREQ_DungeonTowerSkip) {
    using enum SYSTEM_LOG;
    const auto mode = DUNGEON_MODE(request.DungeonMode);
    Require(mode == DUNGEON_MODE::DM_TOWER || mode == DUNGEON_MODE::DM_TOWER_HARD, "that tower cannot be climbed",
            SL_DUNGEON_USE_SWEEP_TICKET_1);
    Require(!InResetLock(), "the towers are being laid out for the month", SL_DUNGEON_USE_SWEEP_TICKET_3);
    const int from = MonthLevel(account, mode, 0);
    const int target = request.DungeonLevel;
    Require(target > from, "the climb would reach no new floor", SL_DUNGEON_USE_SWEEP_TICKET_2);
    Require(target <= TopFloor(mode, 0), "the tower has no such floor", SL_DUNGEON_USE_SWEEP_TICKET_2);
    Require(target <= DungeonStartRules::TowerClimbReach(account, mode), "the climb goes past the allowed floors",
            SL_DUNGEON_USE_SWEEP_TICKET_2);

    const auto& groups = DungeonGroupTables::Instance();
    std::vector<Row<CDungeonTemplet>> floors;
    int stamina = 0;
    for (int level = from + 1; level <= target; ++level) {
        const auto floor = Require(groups.GetPVEGroupTemplet(mode, 0, level), "a floor of the climb is missing",
                                   SL_DUNGEON_USE_SWEEP_TICKET_1);
        const auto dungeon = Require(StageTables::Instance().GetDungeonTemplet(floor->DungeonID),
                                     "a floor of the climb is missing", SL_DUNGEON_USE_SWEEP_TICKET_1);
        stamina += std::max(dungeon->GetRequireValue(), 0);
        floors.push_back(dungeon);
    }
    const auto& config = GameConfigTables::Instance();
    const int64_t staminaCost =
        int64_t(config.GetGameConfigValue(GAME_CONFIG::TOWER_SWEEP_STAMINA_COST)) * stamina / 1000;
    const GAME_CONFIG price =
        mode == DUNGEON_MODE::DM_TOWER_HARD ? GAME_CONFIG::TOWER_HARD_SWEEP_COST : GAME_CONFIG::TOWER_NORMAL_SWEEP_COST;
    const int64_t gold = int64_t(config.GetGameConfigValue(price)) * int64_t(floors.size());
    if (staminaCost > 0) answer.TicketList.push_back(account.Pay(TICKET_TYPE::TICKET_STAMINA, int(staminaCost)));
    if (gold > 0) answer.AssetList = account.Pay(ASSET_TYPE::AT_GOLD, gold);

    auto& clears = account.Get<DungeonRunRecord>().Clears;
    for (const auto& dungeon : floors) {
        WSDungeonData& clear = EnsureEntry(clears, &WSDungeonData::DungeonID, dungeon->ID);
        if (clear.ClearCount == 0) account.GrantReward(dungeon->FirstRewardID);
        ++clear.ClearCount;
        clear.MissionClear.resize(std::max<size_t>(clear.MissionClear.size(), 3));
        account.GrantReward(dungeon->RewardID);
        DungeonStartRules::CountClears(account, dungeon->ID, 1);
    }
    // Each floor climbed is a clear, as the client counts it.
    BattlePassTasks::Count(account, CONTENT_TASK_TYPE::CTT_DUNGEON_CLEAR, int64_t(floors.size()));
    RaiseTower(account, mode, 0, target);
    WSRewardData granted = account.Granted();
    granted.RewardType = REWARD_TYPE::RT_TOTAL;
    answer.RewardList = {granted};
}

namespace {

/// Ten floors of the tower of trials behind the player last month, two this month: a climb may reach floor 8.
const AccountState s_Towers("worldmap-towers", "road", [](Account& account) {
    BestLevel(account, DUNGEON_MODE::DM_TOWER, 0) = 10;
    for (int level = 1; level <= 2; ++level) {
        const auto floor = Require(DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_TOWER, 0, level),
                                   "the tower of trials has changed");
        EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, floor->DungeonID).ClearCount = 1;
    }
    MonthLevel(account, DUNGEON_MODE::DM_TOWER, 0) = 2;
    account.Grant(TICKET_TYPE::TICKET_STAMINA, 60);
});

/// A commander past the first day who has never opened the tower: its first floor stands uncleared, continuous battle
/// is still closed, and the tower's lesson on it is still to come.
const AccountState s_TowerLesson("tower-lesson", "road",
                                 [](Account& account) { std::erase(account.Get<ProfileRecord>().Tutorials, 4); });

}  // namespace
