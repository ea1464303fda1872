/*
 * Numbers the battle floors of the towers and handles their monthly reset: when it falls, what
 * text shows the remaining time, and when the month's enemies are asked for. m_TowerResetTime
 * holds the next reset, and once it has passed InitTowerSpawnInfo moves it forward. After a reset
 * a lock flag holds back requests; the coroutine TowerUpdateResetTime sets and clears it while
 * refreshing the text.
 */
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/tower_messages.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/display/time_texts.h"

namespace {

/// For so long after a reset, the server is still drawing the month's enemies.
constexpr double TowerSpawnDelayMinutes = 10;

/// The levels of a tower that are battles.
RowList<CDungeonPVEGroupTemplet> BattleFloors(DUNGEON_MODE mode) {
    auto floors = DungeonGroupTables::Instance().GetDungeonPVETemplets(mode);
    std::erase_if(floors, [&](auto floor) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(floor->DungeonID);
        // Left out of the count; the tables' own checks report a floor without its dungeon.
        if (!dungeon) CDebug::LogWarningFormat("Error - Not Found PVE DungeonTemplet {0}", floor->DungeonID);
        return !dungeon || dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
    });
    return floors;
}

OrderedMap<int, int> FloorNumbers(const RowList<CDungeonPVEGroupTemplet>& floors) {
    OrderedMap<int, int> numbers;
    // Scenario levels were filtered out before, so the numbers run without gaps: battles at levels
    // 1, 3 and 4 become floors 1, 2 and 3. The size is read before the insertion, hence the added
    // one.
    for (const auto floor : floors) numbers.emplace(floor->Level, int(numbers.size()) + 1);
    return numbers;
}

}  // namespace

void CWebRES_TowerSpawnInfo::OnApply(const CWebRequestBase&) {
    CDungeonDataManager::Instance().SetTowerSpawnList(List);
}

void CDungeonDataManager::NumberTowerFloors() {
    const auto floors = BattleFloors(DUNGEON_MODE::DM_TOWER);
    m_PveTowerFloorIdDic = FloorNumbers(floors);
    m_PveTowerHardFloorIdDic = FloorNumbers(BattleFloors(DUNGEON_MODE::DM_TOWER_HARD));
    NormalTowerLastDungeonID =
        floors.empty() ? 0 : std::ranges::max(floors, {}, [](auto floor) { return floor->Level; })->DungeonID;
}

int CDungeonDataManager::GetSweepCostByDungeonMode(DUNGEON_MODE mode) {
    if (mode == DUNGEON_MODE::DM_TOWER)
        return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::TOWER_NORMAL_SWEEP_COST);
    if (mode == DUNGEON_MODE::DM_TOWER_HARD)
        return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::TOWER_HARD_SWEEP_COST);
    return 0;
}

int CDungeonDataManager::GetTowerElementalMaxQuantity() {
    const auto limit = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::MAX_PLAY_COUNT_ELEMENTAL_TOWER);
    return limit ? limit->Value : 0;
}

bool CDungeonDataManager::IsMonthlyResetTime() const { return m_TowerResetTime < CPlayer::ServerTime_RealTime(); }

bool CDungeonDataManager::ISTowerResetTimeDayAgo() const { return CExtension::RemainTime(m_TowerResetTime).Days() < 1; }

// The callback runs only after an answer to the request, not on the early returns.
void CDungeonDataManager::InitTowerSpawnInfo(Callback onEnd) {
    if (IsMonthlyResetTime()) {
        // Taken before the reset time moves on a month; afterwards the difference would no longer
        // measure the time since the reset.
        const TimeSpan sinceReset = CPlayer::ServerTime_RealTime() - m_TowerResetTime;
        m_TowerResetTime = m_TowerResetTime.AddMonths(1);
        // The reset time has already advanced, so a later call skips this branch and asks once the
        // list is empty and the lock is off.
        if (sinceReset.TotalMinutes() < TowerSpawnDelayMinutes) return;
    } else if (PveTowerSpawnList) {
        return;
    }
    if (IsTowerResetLock) return;

    CNetwork::Request(CWebREQ_TowerSpawnInfo(), [onEnd](auto) {
        if (onEnd) onEnd();
    });
}

std::string CDungeonDataManager::GetTowerResetTime(TimeSpan& remaining, int64_t& lockTicks) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    remaining = m_TowerResetTime - now;
    lockTicks = 0;

    // Measures from the previous reset: three minutes into the new period, now plus one month lies
    // three minutes past the next reset.
    const int64_t sinceReset = (now.AddMonths(1) - m_TowerResetTime).Ticks();
    if (remaining.Days() >= 1 && sinceReset <= TowerResetLockTicks) {
        // Dropping the old enemies here is what lets InitTowerSpawnInfo send a new request after
        // the lock. Note that lockTicks receives the time elapsed, not the time left.
        PveTowerSpawnList.reset();
        lockTicks = sinceReset;
        const TimeSpan locked = TimeSpan::FromTicks(TowerResetLockTicks - sinceReset);
        if (locked.Minutes() > 0) return GetML("SYS_PVE_TOWER_READY_DESC_01", locked.Minutes());
        if (locked.Seconds() > 0) return GetML("SYS_PVE_TOWER_READY_DESC_02", locked.Seconds());
    }

    return GetML("SYS_TOWER_VERY_HARD_RESET_COUNT", CUtilUI::GetRemainTimeText(remaining));
}

Routine CDungeonDataManager::TowerUpdateResetTime(std::function<void(const std::string&, bool)> onUpdate,
                                                  Callback onInfo) {
    TimeSpan remaining;
    int64_t lockTicks = 0;
    // GetTowerResetTime writes remaining and lockTicks through these references, so the loops
    // below can end only because they call update.
    const auto update = [&] {
        if (!onUpdate) return;
        const std::string text = GetTowerResetTime(remaining, lockTicks);
        onUpdate(text, IsTowerResetLock);
    };

    update();
    while (lockTicks > 0) {
        IsTowerResetLock = true;
        update();
        co_await WaitSeconds(1);
    }
    IsTowerResetLock = false;

    while (remaining > TimeSpan::Zero() && remaining.TotalHours() < 1) {
        co_await WaitSeconds(1);
        update();
    }
    // The first minute of any other hour is followed too, so that the text steps down with it.
    while (remaining > TimeSpan::Zero() && remaining.Minutes() == 0) {
        co_await WaitSeconds(1);
        update();
    }
    // Only a reset that has been reached goes on to InitTowerSpawnInfo, which must advance the
    // reset time before the next update can report the lock.
    if (remaining.TotalSeconds() >= 1) co_return;

    InitTowerSpawnInfo(onInfo);
    update();
    if (lockTicks <= 0) co_return;
    IsTowerResetLock = true;
    update();
}
