/*
 * Keeps the state of a self-playing run of battles and decides when the power-saving screen
 * appears. SetStartCheckSleep either brings the screen straight back, if the device preference
 * says it was up, or starts the idle timer; SetSleepMode then opens it once the time is over.
 * SetSleepModeEnd clears timer, screen state and preference together. The progress texts read the
 * same static counters that ClearRepeatBattle resets.
 */
#include "ui/battle/repeat_battle_manager.h"

#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/battle/repeat_battle_windows.h"
#include "ui/battle/repeat_power_saving.h"
#include "ui/display/reward_info.h"
#include "ui/framework/ui_manager.h"

namespace {

DateTime LocalNow() { return Time::UtcNow().ToLocalTime(); }

}  // namespace

CRepeatBattleManager& CRepeatBattleManager::Instance() {
    static CRepeatBattleManager manager;
    return manager;
}

int CRepeatBattleManager::GetDevicePref(std::string_view key, int fallback) {
    return Preferences().GetInt(key, fallback);
}

void CRepeatBattleManager::SetDevicePref(std::string_view key, int value) { Preferences().SetInt(key, value); }

int CRepeatBattleManager::SleepMinutes() { return GetDevicePref(KEY_SLEEP_MODE_TIME, 1); }

std::string CRepeatBattleManager::GetProgressText() {
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentDungeonID);
    if (dungeon && CExtension::IsTowerModes(dungeon->DungeonMode)) {
        // A run from floor 12 with 2 results in and a maximum of 5 gives 14 and 16: the floor
        // being fought and the last one.
        const std::string floors = GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO", RepeatTowerStartCount + CurrentRepeatCount,
                                         RepeatTowerStartCount + RepeatMaxCount - 1);
        return GetML("SYS_CONTINUOUS_COMBAT") + GetML("SYS_FLOOR_VARIABLE", floors);
    }
    if (dungeon && CExtension::IsStoryAutoContinueModes(dungeon->DungeonMode)) return GetML("SYS_CONTINUOUS_COMBAT_02");
    // Counts from one: 2 results in a run of 10 show as 3 and 10.
    return GetML("SYS_REPEAT_COMBAT") + GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO", CurrentRepeatCount + 1, RepeatMaxCount);
}

std::string CRepeatBattleManager::GetRunNameText() {
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentDungeonID);
    const bool continuing = dungeon && (CExtension::IsTowerModes(dungeon->DungeonMode) ||
                                        CExtension::IsStoryAutoContinueModes(dungeon->DungeonMode));
    return GetML(continuing ? "SYS_CONTINUOUS_COMBAT" : "SYS_REPEAT_COMBAT");
}

void CRepeatBattleManager::ClearRepeatBattle() {
    CurrentRepeatCount = 0;
    RepeatMaxCount = 0;
    RepeatTowerStartCount = 0;
    IsRepeatBattle = false;
    IsRepeatBattleEndCall = false;
    // The list is emptied in place, so whoever shares the pointer sees the change; a new list is
    // made only if the pointer is null.
    if (!RepeatRewardInfosList) RepeatRewardInfosList = MakeShared<std::vector<Shared<CUIRewardInfo>>>();
    RepeatRewardInfosList->clear();
}

void CRepeatBattleManager::SetStartCheckSleep() {
    if (GetDevicePref(KEY_SHOW_SLEEP_MODE) != 0) {
        // The screen was up when the last battle of the run ended: it comes back without waiting.
        IsSleepMode = true;
        IsSleepModeCheckCount = false;
        // A screen that is already open is not fetched again, and the stored handle is used as it
        // is.
        if (!CUIManager::Instance().IsOpen<CUIPowerSavingMode>())
            m_PowerSavingModePopup = CUIManager::Instance().GetUI<CUIPowerSavingMode>();
        if (m_PowerSavingModePopup) m_PowerSavingModePopup->Open();
        return;
    }
    RepeatSleepModeTime = LocalNow();
    IsSleepModeCheckCount = true;
}

void CRepeatBattleManager::SetSleepMode(bool direct) {
    if (IsSleepMode || !IsSleepModeCheckCount) return;
    // With a span begun at 10:00 and 5 minutes set, calls before 10:05 return here and one at
    // 10:05 goes on. A direct call skips this wait but not the test above.
    if (!direct && LocalNow() < RepeatSleepModeTime + TimeSpan::FromMinutes(SleepMinutes())) return;
    IsSleepModeCheckCount = false;
    IsSleepMode = true;
    SetDevicePref(KEY_SHOW_SLEEP_MODE, 1);
    OpenPowerSaving();
}

void CRepeatBattleManager::SetSleepModeEnd() {
    IsSleepMode = false;
    IsSleepModeCheckCount = false;
    SetDevicePref(KEY_SHOW_SLEEP_MODE, 0);
}

void CRepeatBattleManager::CloseRunScreens() {
    // The stored handle may be empty while the screen is open, so the open windows are searched as
    // a second way.
    if (m_PowerSavingModePopup)
        m_PowerSavingModePopup->Close();
    else if (const Handle<CUIPowerSavingMode> screen = CUIManager::Instance().FindOpen<CUIPowerSavingMode>())
        screen->Close();
    // Clears the stored preference as well; otherwise the next SetStartCheckSleep would bring the
    // screen back at once.
    SetSleepModeEnd();
    if (CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->RepeatBattleInfo)
        scene->RepeatBattleInfo->Close();
}

void CRepeatBattleManager::OpenPowerSaving() {
    m_PowerSavingModePopup = CUIManager::Instance().GetUI<CUIPowerSavingMode>();
    if (m_PowerSavingModePopup) m_PowerSavingModePopup->Open();
}
