#pragma once

#include "base/date_time.h"
#include "base/handle.h"
#include "base/pointers.h"

#include <string>
#include <string_view>
#include <vector>

class CUIPowerSavingMode;
class CUIRewardInfo;

/// The one run of battles that the client plays by itself. Every battle loads its scene anew, so the run lives in
/// static members; the object itself carries nothing. It also keeps the idle timer that brings up the power-saving
/// screen.
class CRepeatBattleManager {
public:
    // Device-wide keys, shared by every account on the device.
    static constexpr std::string_view KEY_SHOW_SLEEP_MODE = "BR_ShowSleepMode";
    static constexpr std::string_view KEY_SLEEP_MODE_INDEX = "BR_SleepModeIndex";
    static constexpr std::string_view KEY_SLEEP_MODE_TIME = "BR_SleepModeTime";
    static constexpr std::string_view KEY_DEFEAT_RESTART = "BR_BattleDefeatRestart";
    static constexpr std::string_view KEY_MAX_LEVEL_END = "BR_MaxLvRepeatEnd";

    static CRepeatBattleManager& Instance();

    /// Ends the run's bookkeeping; the sleep state stays as it is.
    static void ClearRepeatBattle();
    /// When a battle of a run starts, and when the power-saving screen closes during one.
    static void SetStartCheckSleep();
    /// Brings up the power-saving screen once the idle time is over, or at once with `direct`; either only while the
    /// timer runs and the screen is not up.
    static void SetSleepMode(bool direct);
    static void SetSleepModeEnd();
    /// Closes the run's screens as it ends: the power-saving screen, then the battle scene's progress banner.
    static void CloseRunScreens();

    /// Minutes without a touch before the screen comes up.
    static int SleepMinutes();
    static int GetDevicePref(std::string_view key, int fallback = 0);
    /// How far the run has come, for the banner, the power-saving screen and the reward list: the floors of a tower
    /// run, the battle and the count of a plain one.
    static std::string GetProgressText();
    /// "SYS_CONTINUOUS_COMBAT" for tower and continuing runs, else "SYS_REPEAT_COMBAT".
    static std::string GetRunNameText();
    static void SetDevicePref(std::string_view key, int value);

    static inline bool IsRepeatBattle = false;
    /// The run ends after the battle that is being fought.
    static inline bool IsRepeatBattleEndCall = false;
    /// Results that have arrived in this run.
    static inline int CurrentRepeatCount = 0;
    static inline int RepeatMaxCount = 0;
    /// The floor on which a tower run started.
    static inline int RepeatTowerStartCount = 0;
    /// The run's rewards so far, summed. The object itself is kept for the whole process.
    static inline Shared<std::vector<Shared<CUIRewardInfo>>> RepeatRewardInfosList =
        MakeShared<std::vector<Shared<CUIRewardInfo>>>();
    /// The power-saving screen is up, or comes up again in the next battle.
    static inline bool IsSleepMode = false;
    /// The idle timer runs.
    static inline bool IsSleepModeCheckCount = false;
    /// Local time at which the current idle span began.
    static inline DateTime RepeatSleepModeTime = DateTime::Min();
    static inline Handle<CUIPowerSavingMode> m_PowerSavingModePopup;

private:
    static void OpenPowerSaving();
};
