// A battle is the same battle for the same seed and the same orders, however long the player lingered before it.

#include "base/json.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "drive/driver.h"
#include "net/wire/battle_log_records.h"
#include "player/player.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

void PlayLines(Driver& driver, std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) driver.Execute(line);
}

/// What the first stage came to: its end, its turns and the state of every unit at the result, all but the date.
std::string BattleOutcome() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (!scene || !manager) return "no battle";
    WSBattleLog log = manager->CreateBattleLog(nullptr);
    log.UtcTime.clear();
    return fmt::format("{} after {} turns ({}), {:.3f} s: {}", EnumName(scene->FinishType), scene->UserTurnCount(),
                       scene->TurnIndex(), scene->TimeTotalPlay, ToJson(log));
}

/// A new guest idles in the lobby for `firstIdle` seconds and quits; the next launch idles `secondIdle` in the lobby,
/// then wins the first stage on automatic play.
std::string FightAfterIdles(std::string_view firstIdle, std::string_view secondIdle) {
    // A new device, as a new process has it: nothing of the last run's account, such as its day's check-in, is left.
    CPlayer::RemoveAll();
    std::ostringstream output;
    Driver driver(DriveOptions{.content = SourcePath("content")}, output);
    PlayLines(driver, {"timeout 120",
                       "tap SocialLogin/CloseButton",
                       "tap GuestButton",
                       "tap Yes",
                       "tap AllAgree",
                       "wait DownloadFull",
                       "tap DownloadFull",
                       "wait StartButton",
                       "tap StartButton",
                       "wait CUITutorialActionPopup/FirstSkip",
                       "tap CUITutorialActionPopup/FirstSkip",
                       "tap CUITutorialActionPopup/Yes",
                       "wait CUITutorialActionPopup/Skip",
                       "tap CUITutorialActionPopup/Skip",
                       "gone CUITutorialActionPopup",
                       "wait CUIRewardPopup/Title",
                       "tap CUIRewardPopup/Dim",
                       "gone CUIRewardPopup",
                       "tap CUIAttendancePopup/CloseButton",
                       "gone CUIAttendancePopup",
                       "wait CUIMessageBox/No",
                       "tap CUIMessageBox/No",
                       "gone CUIMessageBox",
                       "wait CUIFirstBuyPopup/CloseButton",
                       "tap CUIFirstBuyPopup/CloseButton",
                       "gone CUIFirstBuyPopup",
                       "wait CUILobby/AdventureButton"});
    driver.Execute(fmt::format("seconds {}", firstIdle));
    PlayLines(driver, {"relaunch", "wait StartButton", "tap StartButton", "wait CUILobby/AdventureButton"});
    driver.Execute(fmt::format("seconds {}", secondIdle));
    PlayLines(driver,
              {"tap CUILobby/AdventureButton", "wait CUIStory/Enter", "tap CUIStory/Enter", "wait CUIDungeonTeam/Start",
               "tap CUIDungeonTeam/Start", "wait LoadingCanvas", "gone LoadingCanvas", "wait CUIScenarioDialog/Skip",
               "tap CUIScenarioDialog/Skip", "tap Check", "tap Confirm", "gone CUIScenarioDialog", "seconds 1",
               "tap CHudOptionPanel/Auto", "timeout 300", "wait CUIResultWindow/VictoryTitle"});
    return BattleOutcome();
}

}  // namespace

TEST(RepeatableBattle, TheFirstStageComesOutTheSameAfterDifferentIdlesAndLaunches) {
    const std::string outcome = FightAfterIdles("0.5", "0");
    ASSERT_TRUE(outcome.starts_with("CLEAR")) << outcome;
    EXPECT_EQ(FightAfterIdles("2.25", "3.7"), outcome);
}
