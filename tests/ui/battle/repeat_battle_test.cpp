/*
 * Drives repeated battles through their windows and checks the run state that those windows read
 * and write. That state is static in the manager, so a base fixture clears it around each test,
 * and the tests set flags and counters directly before they open a window. Play then steps the
 * interface through waits, taps and seconds, after which the tests read labels, sliders and flags.
 * The derived fixtures add a result window over a disabled battle scene, a scripted service for
 * the start of the next stage, and stage rows for the settings popups.
 */
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/services/device.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "scenes/scene_manager.h"
#include "ui/battle/repeat_auto_continue.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_battle_settings.h"
#include "ui/battle/repeat_battle_windows.h"
#include "ui/battle/repeat_power_saving.h"
#include "ui/battle/result_window.h"
#include "ui/display/reward_info.h"
#include "ui/display/shop_helpers.h"
#include "ui/ui_test.h"

namespace repeat_battle {

using RM = CRepeatBattleManager;

// The manager's state is static and outlives a test, so it is cleared both before and after one.
// Clearing the run does not touch the sleep state, which is why both calls are made in both
// places.
class RepeatBattleTest : public UITest {
protected:
    RepeatBattleTest() {
        RM::ClearRepeatBattle();
        RM::SetSleepModeEnd();
        // Without these two keys the defaults hold: an idle time of one minute, and a defeat that
        // ends the run. A test that stores one of them relies on the next constructor to remove
        // it.
        Preferences().DeleteKey(RM::KEY_SLEEP_MODE_TIME);
        Preferences().DeleteKey(RM::KEY_DEFEAT_RESTART);
    }
    ~RepeatBattleTest() override {
        RM::ClearRepeatBattle();
        RM::SetSleepModeEnd();
    }

    /// A run in progress, two battles of five behind; dungeon 8203 is a tower, 8204 a day dungeon.
    void RunATowerAndADayBattle() {
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8203" DungeonMode="DM_TOWER"/>
            <Row ID="8204" DungeonMode="DM_DAYOFWEEK"/>)");
        RM::IsRepeatBattle = true;
        // The expected texts follow from these numbers. On the tower, start 4 plus 2 battles
        // behind is floor 6, and 5 floors from 4 on end at 4 + 5 - 1 = 8. A plain run with 2
        // behind is in battle 3 of 5.
        RM::RepeatTowerStartCount = 4;
        RM::CurrentRepeatCount = 2;
        RM::RepeatMaxCount = 5;
    }
};

TEST_F(RepeatBattleTest, ClearingARunKeepsItsRewardListAndTheSleepState) {
    const auto list = RM::RepeatRewardInfosList;
    // The list gets an entry first, so that finding it empty afterwards proves that it was
    // cleared.
    list->push_back(CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 5));
    RM::IsRepeatBattle = RM::IsRepeatBattleEndCall = true;
    RM::CurrentRepeatCount = RM::RepeatMaxCount = RM::RepeatTowerStartCount = 3;
    RM::SetStartCheckSleep();
    RM::ClearRepeatBattle();
    // The list object itself must stay the same, since code that holds the pointer would otherwise
    // go on reading a list that the run no longer fills.
    EXPECT_EQ(RM::RepeatRewardInfosList, list);
    EXPECT_TRUE(list->empty());
    EXPECT_FALSE(RM::IsRepeatBattle || RM::IsRepeatBattleEndCall);
    EXPECT_EQ(RM::CurrentRepeatCount + RM::RepeatMaxCount + RM::RepeatTowerStartCount, 0);
    // An armed idle timer survives the clearing; ending the sleep mode is a separate call.
    EXPECT_TRUE(RM::IsSleepModeCheckCount);
}

TEST_F(RepeatBattleTest, ThePowerSavingScreenComesAfterTheIdleTimeOrAtOnceWhenAskedButOnlyWhileTheTimerRuns) {
    // With true the screen is asked for at once; with false the idle time decides. Either way
    // nothing happens while the timer is not armed.
    RM::SetSleepMode(true);
    EXPECT_FALSE(RM::IsSleepMode) << "no timer runs yet";

    // Without a stored choice the idle time is a minute; a touch starts the span again.
    RM::SetStartCheckSleep();
    Play({"seconds 50"});
    // 50 seconds are short of the minute. This request does not restart the span, so 15 seconds
    // more make 65 and the next one succeeds.
    RM::SetSleepMode(false);
    EXPECT_FALSE(RM::IsSleepMode);
    Play({"seconds 15"});
    RM::SetSleepMode(false);
    ASSERT_TRUE(RM::IsSleepMode);
    // The stored flag follows the screen: 1 while it is up, and 0 again once the slider has
    // released it.
    EXPECT_EQ(Preferences().GetInt(RM::KEY_SHOW_SLEEP_MODE), 1);
    Play({"wait CUIPowerSavingMode/m_TimeText", "shot power_saving.png"});

    // Up already: asking again changes nothing.
    RM::SetSleepMode(true);
    // The timer stops when the screen comes up, and a second request must not arm it again.
    EXPECT_FALSE(RM::IsSleepModeCheckCount);

    // A screen that was up when the battle ended comes back in the next one without waiting.
    const Handle<CUIPowerSavingMode> screen = Ui().FindOpen<CUIPowerSavingMode>();
    ASSERT_TRUE(screen);
    // The mode is cleared by hand while the screen is still open, so arming the timer has to
    // restore it. As the screen is then up, no timer is left running.
    RM::IsSleepMode = false;
    RM::SetStartCheckSleep();
    EXPECT_TRUE(RM::IsSleepMode);
    EXPECT_FALSE(RM::IsSleepModeCheckCount);
}

// The UI root asks every frame: a touch while the timer runs starts the idle span again, an idle time stored as none
// brings the screen up on the next frame, and touches on the screen leave the span alone.
TEST_F(RepeatBattleTest, TouchesCountOnlyWhileTheTimerRunsAndAnIdleTimeOfNoneSleepsAtOnce) {
    RM::IsRepeatBattle = true;
    // The banner is opened to give the script something to press during the idle span.
    Ui().GetUI<CUIRepeatBattleInfo>()->OpenUI();
    RM::SetStartCheckSleep();
    // 65 seconds pass after the timer was armed, but just 15 after the press. If the touch did not
    // restart the span, the screen would be up by now.
    Play({"seconds 50", "press CUIRepeatBattleInfo/Banner/Image 0.1", "seconds 15"});
    EXPECT_FALSE(RM::IsSleepMode);

    // A stored 0 differs from an absent key: 0 means no waiting, while an absent key means the
    // default minute.
    Preferences().SetInt(RM::KEY_SLEEP_MODE_TIME, 0);
    Play({"seconds 0.1"});
    ASSERT_TRUE(RM::IsSleepMode);
    // The start of the span is kept, so that a restart by the touch below would show up as a
    // different time.
    const DateTime asleep = RM::RepeatSleepModeTime;
    Play({"wait CUIPowerSavingMode", "press CUIPowerSavingMode 0.1"});
    EXPECT_EQ(RM::RepeatSleepModeTime, asleep);
}

TEST_F(RepeatBattleTest, TheReleaseSliderOpensTheScreenOnlyAtItsEndAndRearmsTheTimerDuringARun) {
    // The release arms the timer again just while a run is on; the next test does the same with
    // this flag off.
    RM::IsRepeatBattle = true;
    RM::SetStartCheckSleep();
    RM::SetSleepMode(true);
    Play({"wait CUIPowerSavingMode/m_SleepReleaseSlider"});
    const Handle<CUIPowerSavingMode> screen = Ui().FindOpen<CUIPowerSavingMode>();
    ASSERT_TRUE(screen);
    // 0.98 is close to the end but does not count as reaching it, so the screen must still be open
    // after half a second.
    screen->OnSliderChange(0.98f);
    Play({"seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen<CUIPowerSavingMode>());
    screen->OnSliderChange(1);
    Play({"seconds 1", "gone CUIPowerSavingMode"});
    EXPECT_FALSE(RM::IsSleepMode);
    EXPECT_TRUE(RM::IsSleepModeCheckCount) << "the idle timer counts again from the release";
    EXPECT_EQ(Preferences().GetInt(RM::KEY_SHOW_SLEEP_MODE), 0);
}

TEST_F(RepeatBattleTest, ReleasingTheScreenOutsideARunLeavesTheIdleTimerOff) {
    RM::IsRepeatBattle = false;
    // The timer is armed although no run is on, because the request for the screen would otherwise
    // be ignored.
    RM::SetStartCheckSleep();
    RM::SetSleepMode(true);
    Play({"wait CUIPowerSavingMode/m_SleepReleaseSlider"});
    Ui().FindOpen<CUIPowerSavingMode>()->OnSliderChange(1);
    Play({"seconds 1", "gone CUIPowerSavingMode"});
    EXPECT_FALSE(RM::IsSleepMode);
    // The same release during a run leaves this flag true.
    EXPECT_FALSE(RM::IsSleepModeCheckCount);
}

TEST_F(RepeatBattleTest, ThePowerSavingScreenShowsTheBatteryCutToWholePercents) {
    // The cast is unchecked: it relies on the device in these tests being a LocalDevice, whose
    // battery and network readings can be fixed.
    auto& device = static_cast<LocalDevice&>(Device::Get());
    // 0.999 is 99.9 percent. Cutting gives 99, while rounding would show 100 on a battery that is
    // not full.
    device.FixedBattery = BatteryState{.level = 0.999f, .status = BatteryStatus::Discharging};
    device.FixedNetwork = Reachability::MobileData;
    RM::SetStartCheckSleep();
    RM::SetSleepMode(true);
    // Discharging hides the charging mark, and mobile data shows the LTE icon in place of the wifi
    // one.
    Play({"wait CUIPowerSavingMode/m_BatterValueText", "expect CUIPowerSavingMode/m_BatterValueText \"99%\"",
          "gone CUIPowerSavingMode/m_ChargingObject", "gone CUIPowerSavingMode/m_WifiIconImage",
          "wait CUIPowerSavingMode/m_LteIconObject"});
    // The device is reached through a global accessor, so fixed readings that stayed set would
    // carry over into later tests.
    device.FixedBattery.reset();
    device.FixedNetwork.reset();
}

// The dimmed screen tells the floors of a tower run, that a continuing run goes on, or the battle of a plain one, which
// is also what it tells without a dungeon.
TEST_F(RepeatBattleTest, ThePowerSavingScreenTellsTheFloorsTheContinuationOrTheBattleOfTheRun) {
    RunATowerAndADayBattle();
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8203" DungeonMode="DM_TOWER"/>
        <Row ID="8204" DungeonMode="DM_DAYOFWEEK"/> <Row ID="8205" DungeonMode="DM_NORMAL"/>)");
    // The count names the battle being fought, not the ones finished: 2 behind gives 3 of 5.
    const std::string plain = GetML("SYS_REPEAT_COMBAT") + GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO", 3, 5);
    // The mode of the current dungeon picks the text: tower floors, the plain count for the day
    // dungeon, or a fixed line without numbers for the normal stage. Id 0 stands for no dungeon
    // and falls back to the plain count.
    const std::pair<int, std::string> cases[] = {
        {8203,
         GetML("SYS_CONTINUOUS_COMBAT") + GetML("SYS_FLOOR_VARIABLE", GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO", 6, 8))},
        {8204, plain},
        {8205, GetML("SYS_CONTINUOUS_COMBAT_02")},
        {0, plain}};
    for (const auto& [dungeon, progress] : cases) {
        SCOPED_TRACE(dungeon);
        CPlayer::CurrentDungeonID = dungeon;
        // Each turn ends the sleep mode before it arms the timer, so that the request after it
        // starts from a closed state and opens the screen for the dungeon just set.
        RM::SetSleepModeEnd();
        RM::SetStartCheckSleep();
        RM::SetSleepMode(true);
        Play({"wait CUIPowerSavingMode/m_RepeatCountText"});
        EXPECT_EQ(Node::FindAnywhere("CUIPowerSavingMode/m_RepeatCountText")->GetComponent<Text>()->GetText(),
                  progress);
        Ui().FindOpen<CUIPowerSavingMode>()->Close();
        Play({"gone CUIPowerSavingMode"});
    }
}

TEST_F(RepeatBattleTest, TheRunsRewardListInProgressTellsTheFloorsOrTheBattleReached) {
    RunATowerAndADayBattle();
    // The numbers are the same as on the banner, but here the tower's floors come without the
    // floor wording around them.
    const std::pair<int, std::string> cases[] = {
        {8203, GetML("SYS_CONTINUOUS_COMBAT") + GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO", 6, 8)},
        {8204, GetML("SYS_REPEAT_COMBAT") + GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO", 3, 5)}};
    for (const auto& [dungeon, info] : cases) {
        CPlayer::CurrentDungeonID = dungeon;
        const auto popup = Ui().GetUI<CUIRepeatBattleRewardPopup>();
        // The first argument is false for a run that is still going on, so the info line tells the
        // progress and not a reason for the end.
        popup->Open(false, RM::RepeatRewardInfosList, nullptr, "");
        Play({"wait CUIRepeatBattleRewardPopup/m_InfoText"});
        EXPECT_EQ(Node::FindAnywhere("CUIRepeatBattleRewardPopup/m_InfoText")->GetComponent<Text>()->GetText(), info);
        popup->Close();
        // Waiting until the popup is gone keeps the next turn from reading the label of the one
        // that is still closing.
        Play({"gone CUIRepeatBattleRewardPopup"});
    }
}

// The banner over a battle tells the floors of a tower run or the battle that a plain run has reached; its end button
// asks for the end and puts the banner away.
TEST_F(RepeatBattleTest, TheBannerTellsHowFarTheRunHasComeAndItsEndButtonAsksForTheEnd) {
    RunATowerAndADayBattle();
    const auto banner = Ui().GetUI<CUIRepeatBattleInfo>();
    const std::pair<int, std::string> cases[] = {
        {8203,
         GetML("SYS_CONTINUOUS_COMBAT") + GetML("SYS_FLOOR_VARIABLE", GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO", 6, 8))},
        {8204, GetML("SYS_REPEAT_COMBAT") + GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO", 3, 5)}};
    for (const auto& [dungeon, info] : cases) {
        CPlayer::CurrentDungeonID = dungeon;
        // The banner is not closed between the turns, so opening it again has to refresh the text
        // for the new dungeon.
        banner->OpenUI();
        Play({"wait CUIRepeatBattleInfo/m_RepeatCountInfoText"});
        EXPECT_EQ(Node::FindAnywhere("CUIRepeatBattleInfo/m_RepeatCountInfoText")->GetComponent<Text>()->GetText(),
                  info);
        EXPECT_FALSE(banner->GetNode()->FindByName("Block")->IsActive());
    }
    Play({"tap CUIRepeatBattleInfo/End", "gone CUIRepeatBattleInfo"});
    // The button just records the request; the run itself is ended later, when the result or its
    // countdown looks at this flag.
    EXPECT_TRUE(RM::IsRepeatBattleEndCall);
}

// Opens the result window of a battle over a scene that never plays it. The scene, the current
// dungeon and the run flag are set up as they would be after a battle; a test then sets the number
// of battles, fills in an answer and opens the window as won or lost.
class RepeatContinuationTest : public RepeatBattleTest {
protected:
    RepeatContinuationTest() {
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Row ID="8201" DungeonMode="DM_DAYOFWEEK" NextOpenDungeonID="8202"/>
            <Row ID="8202" DungeonMode="DM_DAYOFWEEK"/>)");
        scene = Node::Create("Battle")->AddComponent<CDungeonScene>();
        // Only its result is played here: the battle itself does not start.
        scene->SetEnabled(false);
        // The scene's stage and the current dungeon must name the same id; a test that plays
        // another stage to its countdown changes both.
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(8201);
        CPlayer::CurrentDungeonID = 8201;
        window = Ui().GetUI<CUIResultWindow>();
        RM::IsRepeatBattle = true;
        // Room in the bag, so that a full one does not end the run.
        for (const SLOT_TYPE slots : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
            // The slot data has to be set before it is fetched, because the line after it writes
            // the count through the returned object.
            CPlayer::SetSlotData({.SlotType = slots});
            CPlayer::GetSlotData(slots)->CurrentSlotCount = 200;
        }
    }
    // This body runs before the base destructor, so the scene is gone by the time the run is
    // cleared.
    ~RepeatContinuationTest() override { scene->GetNode()->DestroyNow(); }

    Handle<CDungeonScene> scene;
    Handle<CUIResultWindow> window;
};

TEST_F(RepeatContinuationTest, AWonBattleOfAPlainRunCountsDownToTheNextAndAnEndAskedMeanwhileShowsTheRewards) {
    // With two battles allowed, one is still to come after this win; otherwise there would be
    // nothing to count down to.
    RM::RepeatMaxCount = 2;
    CWebRES_DungeonComplete answer;
    answer.DungeonID = 8201;
    // Result data without any rewards is enough here. It is handed over before the window opens as
    // won; the tests of a lost battle open the window without it.
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    window->SetRewardData(answer);
    window->Open(true);
    // The run presses the next button by itself, shows the rewards and then counts down.
    Play({"wait CUIRepeatBattleCount/m_CountText", "expect CUIRepeatBattleCount/m_CountText \"5\""});
    // The battle is counted before the countdown appears, not when the next one starts.
    EXPECT_EQ(RM::CurrentRepeatCount, 1);
    EXPECT_FALSE(RM::IsRepeatBattleEndCall);
    // The request comes in the middle of the count. 1.5 seconds cover at least one full tick, at
    // which the countdown sees the flag and gives way to the reward list.
    RM::IsRepeatBattleEndCall = true;
    Play({"seconds 1.5", "gone CUIRepeatBattleCount", "wait CUIRepeatBattleRewardPopup/m_TitleText",
          "expect CUIRepeatBattleRewardPopup/m_TitleText \"Repeat battle rewards\"", "shot repeat_rewards.png"});
    EXPECT_FALSE(RM::IsRepeatBattle);
}

TEST_F(RepeatContinuationTest, AContinuingRunWithoutASuccessorEndsAfterItsBattleAndSaysWhy) {
    // Neither row has a next dungeon, so both runs end after one battle. The mode alone makes the
    // difference between the two reasons.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="8205" DungeonMode="DM_GOLD" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="8206" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_NORMAL"/>)");
    const std::pair<int, const char*> cases[] = {{8205, "SYS_AUTO_BATTLE_END_05"}, {8206, "SYS_AUTO_BATTLE_END_03"}};
    for (const auto& [dungeon, reason] : cases) {
        // The turn before ended and cleared its run, so flags and counters are set up afresh here.
        RM::IsRepeatBattle = true;
        RM::IsRepeatBattleEndCall = false;
        RM::CurrentRepeatCount = 0;
        RM::RepeatMaxCount = 5;
        CPlayer::CurrentDungeonID = dungeon;
        CWebRES_DungeonComplete answer;
        answer.DungeonID = dungeon;
        answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
        window->SetRewardData(answer);
        window->Open(true);
        Play({"wait CUIRepeatBattleRewardPopup/m_InfoText"});
        EXPECT_TRUE(RM::IsRepeatBattleEndCall) << dungeon;
        // The battle that ends the run still counts as fought.
        EXPECT_EQ(RM::CurrentRepeatCount, 1) << dungeon;
        EXPECT_EQ(Node::FindAnywhere("CUIRepeatBattleRewardPopup/m_InfoText")->GetComponent<Text>()->GetText(),
                  GetML(reason))
            << dungeon;
        Ui().GetUI<CUIRepeatBattleRewardPopup>()->Close();
        Play({"gone CUIRepeatBattleRewardPopup", "seconds 0.2"});
        EXPECT_FALSE(RM::IsRepeatBattle) << "closing the list clears the run";
        // The result window is closed and given half a second, so that the next turn opens it anew
        // and not on top of its closing.
        window->Close();
        Play({"seconds 0.5"});
    }
}

// Experience lines are not tallied; first-clear rewards come first, and a line like one already tallied adds to it.
TEST_F(RepeatContinuationTest, ABattlesRewardsJoinTheRunsTally) {
    // Builds one reward line; the last argument marks a first-clear reward, which the tally puts
    // ahead of the others.
    const auto line = [](UI_REWARD_ITEM_TYPE type, int itemID, int64_t value, bool first = false) {
        const auto info = MakeShared<CUIRewardInfo>();
        info->m_eType = type;
        info->m_nItemID = itemID;
        info->m_nValue = value;
        info->m_bFirstReward = first;
        return info;
    };
    using enum UI_REWARD_ITEM_TYPE;
    const RewardInfoList first = {line(UIT_ITEM, 21001, 2), line(UIT_CHAR_EXP, 0, 300), line(UIT_ETC, 0, 1),
                                  line(UIT_ITEM, 21002, 1, true)};
    window->SaveRepeatBattleReward(first);
    // The second battle repeats item 21001, so 2 + 3 = 5 end up in one entry, and the credits are
    // appended as a new one.
    window->SaveRepeatBattleReward({line(UIT_ITEM, 21001, 3), line(UIT_ACC_EXP, 0, 50), line(UIT_CREDIT, 0, 100)});
    std::vector<std::pair<int, int64_t>> tally;
    for (const auto& entry : *RM::RepeatRewardInfosList) tally.emplace_back(entry->m_nItemID, entry->m_nValue);
    // The order is compared as well as the amounts: the first-clear item 21002 leads although it
    // came last in its battle. The UIT_ETC line is left out like the experience lines, and the
    // credits appear under item id 0.
    EXPECT_EQ(tally, (std::vector<std::pair<int, int64_t>>{{21002, 1}, {21001, 5}, {0, 100}}));
}

// With nothing won and no reason to tell, a continuing run that is asked to end clears itself without a list.
TEST_F(RepeatContinuationTest, AContinuingRunEndedWithNothingToShowClearsItselfSilently) {
    // Stage 8207 has a successor, so the run would go on by itself; the request below is what ends
    // it.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="8207" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_NORMAL" NextOpenDungeonID="8208"/>
        <Row ID="8208" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_NORMAL"/>)");
    RM::RepeatMaxCount = 5;
    CPlayer::CurrentDungeonID = 8207;
    CWebRES_DungeonComplete answer;
    answer.DungeonID = 8207;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    window->SetRewardData(answer);
    window->Open(true);
    Play({"seconds 1"});
    EXPECT_EQ(RM::CurrentRepeatCount, 1);
    // The run must still be going here, or the request would prove nothing.
    ASSERT_FALSE(RM::IsRepeatBattleEndCall);
    RM::IsRepeatBattleEndCall = true;
    // Six seconds are longer than the count in the result, so a next battle would have been
    // started by now.
    Play({"seconds 6"});
    EXPECT_FALSE(RM::IsRepeatBattle);
    EXPECT_FALSE(Ui().IsOpen<CUIRepeatBattleRewardPopup>());
    EXPECT_EQ(CPlayer::CurrentDungeonID, 8207) << "no next battle";
}

// A continuing run counts down in the result itself, under its button's "on" look; an end asked meanwhile stops the
// count at its next second, and the button then offers a new run.
TEST_F(RepeatContinuationTest, AContinuingRunCountsDownInItsResultAndItsButtonShowsWhetherItRuns) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="8207" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_NORMAL" NextOpenDungeonID="8208"/>
        <Row ID="8208" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_NORMAL"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8207, .ClearCount = 1});
    RM::RepeatMaxCount = 5;
    CPlayer::CurrentDungeonID = 8207;
    // The fixture put stage 8201 into the scene, so the scene has to follow the current dungeon to
    // 8207.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(8207);
    CWebRES_DungeonComplete answer;
    answer.DungeonID = 8207;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    // The account's experience takes the presentation a moment, as a battle's result always does.
    answer.CUIDungenResultData->m_nPlayerAddExp = 10;
    window->SetRewardData(answer);
    window->Open(true);
    // Looks below the result window, so a node of the same name elsewhere is not taken. The window
    // and the path must exist, because neither lookup is checked.
    const auto shown = [](std::string_view path) {
        return Node::FindAnywhere("CUIResultWindow")->FindByName(path)->IsActiveInTree();
    };
    // Builds a script step from the localized text, so that the expectation does not depend on the
    // wording of a language.
    const auto count = [](int seconds) {
        return Format("expect CUIResultWindow/m_AutoContinueCountText \"{0}\"",
                      GetML("SYS_AUTO_BATTLE_INSEC", seconds));
    };
    // The count runs over the reward page, beside its buttons.
    Play({count(3), "wait CUIResultWindow/RewardExit", count(2), "shot auto_continue_count.png"});
    EXPECT_TRUE(shown("m_AutoContinueOn"));
    EXPECT_FALSE(shown("m_AutoContinueOff"));
    EXPECT_FALSE(Ui().IsOpen<CUIRepeatBattleCount>()) << "a continuing run counts in its result";

    RM::IsRepeatBattleEndCall = true;
    Play({"seconds 1.5"});
    EXPECT_FALSE(RM::IsRepeatBattle);
    // The count stops at the tick where it sees the request, before it writes the next number, so
    // the label still reads 2.
    EXPECT_EQ(Node::FindAnywhere("m_AutoContinueCountText")->GetComponent<Text>()->GetText(),
              GetML("SYS_AUTO_BATTLE_INSEC", 2));
    EXPECT_TRUE(shown("AutoContinue"));
    EXPECT_TRUE(shown("m_AutoContinueOff"));
    EXPECT_FALSE(shown("m_AutoContinueOn"));

    // The run is over, so the click opens the settings for a new one instead of ending anything.
    window->OnClickAutoContinue();
    Play({"wait CUIAutoContinueBattleSettingPopup/Start"});
}

// A run stops before a battle it could not take, and says why: a full bag in a stage that drops equipment, too
// little stamina for the next stage, or too few of another ticket.
TEST_F(RepeatContinuationTest, ARunStopsOnAFullBagOrANextStageItCannotPay) {
    // The price that matters is the one of the next stage: 8212 asks for 5 stamina and 8214 for
    // one guild raid ticket, while 8211 and 8213 name no ticket of their own.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_NORMAL"/>
        <Row ID="8211" NextOpenDungeonID="8212"/> <Row ID="8212" RequireTicket="TICKET_STAMINA" RequireValue="5"/>
        <Row ID="8213" NextOpenDungeonID="8214"/> <Row ID="8214" RequireTicket="TICKET_GUILD_RAID" RequireValue="1"/>)");
    // Each case fails one condition and meets those before it: no bag slots with 50 stamina, then
    // 200 slots without stamina, then slots and stamina but none of the tickets that 8214 asks
    // for.
    const struct {
        int dungeon, bagSlots, stamina;
        const char* reason;
    } cases[] = {
        {8211, 0, 50, "SYS_AUTO_BATTLE_END_02"},
        {8211, 200, 0, "SYS_AUTO_BATTLE_END_01"},
        {8213, 200, 50, "SYS_AUTO_BATTLE_END_06"},
    };
    // The tickets belong to the player and not to the fixture, so they are kept here and put back
    // after the loop.
    const auto tickets = CPlayer::Tickets;
    for (const auto& [dungeon, bagSlots, stamina, reason] : cases) {
        RM::IsRepeatBattle = true;
        RM::IsRepeatBattleEndCall = false;
        RM::CurrentRepeatCount = 0;
        RM::RepeatMaxCount = 5;
        // The special equipment bag keeps the 200 slots of the fixture, so one full bag is enough
        // to stop the run.
        CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP)->CurrentSlotCount = bagSlots;
        // The list names stamina alone, which leaves the guild raid ticket of the third case
        // without an amount.
        CPlayer::SetTicketList({{int(TICKET_TYPE::TICKET_STAMINA), stamina, "2030-05-03T12:00:00Z"}});
        CPlayer::CurrentDungeonID = dungeon;
        CWebRES_DungeonComplete answer;
        answer.DungeonID = dungeon;
        answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
        window->SetRewardData(answer);
        window->Open(true);
        Play({"wait CUIRepeatBattleRewardPopup/m_InfoText"});
        EXPECT_TRUE(RM::IsRepeatBattleEndCall) << reason;
        EXPECT_EQ(Node::FindAnywhere("CUIRepeatBattleRewardPopup/m_InfoText")->GetComponent<Text>()->GetText(),
                  GetML(reason));
        Ui().GetUI<CUIRepeatBattleRewardPopup>()->Close();
        Play({"gone CUIRepeatBattleRewardPopup", "seconds 0.2"});
        window->Close();
        Play({"seconds 0.5"});
    }
    CPlayer::Tickets = tickets;
}

// A continuing run against the service: its count ends in the start of the next stage of the area, which becomes the
// stage being played, with the player's own team.
class RepeatContinuationStartTest : public RepeatContinuationTest {
protected:
    RepeatContinuationStartTest() {
        // The screen and the service are members with initializers or default construction, so
        // both exist before this body uses them.
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        // The answer is prepared in advance, because the request is sent by the countdown itself
        // while the frames are being stepped.
        Service.Answer("dungeon/start", R"({"Seed":5})");
        CPlayer::Deck().RemoveAll();
        CPlayer::Deck().CreateDeckList();
        // The character has to exist before the deck can refer to it: the call below puts the one
        // with UID 1 into slot 0.
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = 2000001, .Level = 10});
        CPlayer::Deck().CurrentCharacterDeck()->AddCharactrer(0, 1);
    }
    // Login, characters and decks are shared through global accessors, so they are cleared here,
    // before the base classes tidy up the scene and the run.
    ~RepeatContinuationStartTest() override {
        CNetwork::Instance()->Logout();
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::Deck().RemoveAll();
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;
};

TEST_F(RepeatContinuationStartTest, AContinuingRunStartsTheNextStageOfTheAreaWhenItsCountEnds) {
    // The attributes in Defaults apply to the rows after it, so both stages share the mode, the
    // scene and the area.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_NORMAL" SceneID="5060100" AreaID="930"/>
        <Row ID="8207" NextOpenDungeonID="8208"/> <Row ID="8208"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8207, .ClearCount = 1});
    RM::RepeatMaxCount = 5;
    CPlayer::CurrentDungeonID = 8207;
    // The team type starts as something other than Dungeon, so that the check below shows that the
    // start of the stage sets it.
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::DeckSetting);
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(8207);
    CWebRES_DungeonComplete answer;
    answer.DungeonID = 8207;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    window->SetRewardData(answer);
    window->Open(true);
    // The count runs from 3, so after 2 seconds no request may have been sent yet.
    Play({"seconds 2"});
    EXPECT_TRUE(Service.Requests("dungeon/start").empty()) << "not before the count has run";
    // Steps on until the scene manager is loading the dungeon scene, so the test does not depend
    // on the exact frame in which the count ends.
    ASSERT_TRUE(StepUntil([] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::DUNGEON; }));
    // Checked with an assertion because the next line reads the last request, and exactly one
    // shows that the count does not start the stage twice.
    ASSERT_EQ(Service.Requests("dungeon/start").size(), 1u);
    EXPECT_EQ(Service.Last("dungeon/start")["DungeonID"].AsInt64(), 8208);
    EXPECT_EQ(CPlayer::CurrentDungeonID, 8208);
    EXPECT_EQ(CPlayer::Deck().m_eDungeonTeamType, DUNGEON_TEAM_TYPE::Dungeon);
    EXPECT_TRUE(CDungeonDataManager::Instance().GetDungeonData(8208)) << "a stage not played before gets its record";
    // Starting the next stage adds nothing; the 1 comes from the battle already won.
    EXPECT_EQ(RM::CurrentRepeatCount, 1);
}

TEST_F(RepeatContinuationTest, ALostBattleEndsAPlainRun) {
    RM::RepeatMaxCount = 5;
    // No answer is set for a lost battle. The stored choice for defeats was deleted by the base
    // fixture, so the default applies and the run ends although 4 battles are left.
    window->Open(false);
    Play({"wait CUIRepeatBattleRewardPopup/Confirm", "tap CUIRepeatBattleRewardPopup/Confirm",
          "gone CUIRepeatBattleRewardPopup", "seconds 0.2"});
    EXPECT_FALSE(RM::IsRepeatBattle) << "closing the list clears the run";
}

TEST_F(RepeatContinuationTest, APlayerWhoLetsDefeatsGoOnSeesTheCountAfterALostBattle) {
    RM::RepeatMaxCount = 5;
    // The choice has to be stored before the window opens, since the flag is checked straight
    // after Open without a frame in between.
    Preferences().SetInt(RM::KEY_DEFEAT_RESTART, 1);
    window->Open(false);
    EXPECT_FALSE(RM::IsRepeatBattleEndCall);
    // The lost battle leads to the same countdown as a won one.
    Play({"wait CUIRepeatBattleCount/m_CountText"});
}

}  // namespace repeat_battle

namespace repeat_battle {

// Sets up stages for the popups that start a run. 8301 to 8305 lie in one area, which gives a
// continuing run something to count, and 8306 has a mode for which no count is offered. Tests add
// rows of their own for other modes.
class RepeatSettingsTest : public RepeatBattleTest {
protected:
    RepeatSettingsTest() {
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Row ID="8301" AreaID="930" DungeonMode="DM_NORMAL"/> <Row ID="8302" AreaID="930" DungeonMode="DM_NORMAL"/>
            <Row ID="8303" AreaID="930" DungeonMode="DM_NORMAL"/> <Row ID="8304" AreaID="930" DungeonMode="DM_NORMAL"/>
            <Row ID="8305" AreaID="930" DungeonMode="DM_NORMAL"/>
            <Row ID="8306" DungeonMode="DM_EVENT_CHALLENGE"/>)");
        // The popups are opened for these two stages, so both are on record as cleared.
        for (const int id : {8302, 8306})
            CDungeonDataManager::Instance().SetDungeonData({.DungeonID = id, .ClearCount = 1});
    }

    // Looks the slider up by name at each call, so it finds the popup that is open now and needs
    // one to be open.
    static Handle<Slider> CountSlider() { return Node::FindAnywhere("m_RepeatCountSlider")->GetComponent<Slider>(); }
};

// The popup shows the team that the run fights with, an empty slot as empty.
TEST_F(RepeatSettingsTest, AContinuingRunCountsTheStagesLeftInTheAreaLessOneJustWon) {
    // The character is created before the deck takes it by its UID, 83.
    CPlayer::CharacterInventory().CreateCharacter({.UID = 83, .ID = 2000001});
    CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_DECK});
    CPlayer::Deck().CreateDeckList();
    // The deck of the Dungeon team is filled, because that is the team the popup shows.
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    ASSERT_TRUE(deck);
    deck->RemoveAll();
    // Deck slots count from 0 and the nodes from 1, so index 1 is Slot2, and Slot1 has to read as
    // empty.
    deck->AddCharactrer(1, 83);
    // From 8302 to 8305 there are 4 stages. Opened after a win, 8302 itself is already done, which
    // leaves 3.
    for (const auto& [won, count] : {std::pair{false, 4}, std::pair{true, 3}}) {
        // The Start button of the turn before left a run going, so it is cleared before the popup
        // opens again.
        RM::ClearRepeatBattle();
        Ui().GetUI<CUIAutoContinueBattleSettingPopup>()->Open(8302, won);
        Play({"wait CUIAutoContinueBattleSettingPopup/Start", "seconds 0.5", "shot auto_continue.png",
              "wait CUIAutoContinueBattleSettingPopup/Members/Slot1/m_EmptyObject",
              "gone CUIAutoContinueBattleSettingPopup/Members/Slot2/m_EmptyObject",
              "wait CUIAutoContinueBattleSettingPopup/Members/Slot2/UICharacterThumbnail",
              "tap CUIAutoContinueBattleSettingPopup/Start", "gone CUIAutoContinueBattleSettingPopup"});
        EXPECT_TRUE(RM::IsRepeatBattle);
        EXPECT_EQ(RM::RepeatMaxCount, count) << (won ? "after a win" : "before a battle");
    }
}

TEST_F(RepeatSettingsTest, TheCountSliderRoundsHalvesToEvenAndANoLimitDungeonCannotStart) {
    // The page shows the team that the run fights with, an empty slot as empty.
    CPlayer::CharacterInventory().CreateCharacter({.UID = 83, .ID = 2000001});
    CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_DECK});
    CPlayer::Deck().CreateDeckList();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    ASSERT_TRUE(deck);
    deck->RemoveAll();
    deck->AddCharactrer(1, 83);

    // The returned result is kept, because its value is read after the popup has closed.
    const auto result = Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, 8302);
    Play({"wait m_RepeatCountSlider", "seconds 1", "shot repeat_settings.png", "wait Members/Slot1/m_EmptyObject",
          "gone Members/Slot2/m_EmptyObject", "wait Members/Slot2/UICharacterThumbnail"});
    // A normal stage without a daily limit allows up to 20 battles.
    EXPECT_EQ(CountSlider()->MaxValue(), 20);
    const Handle<CUIRepeatBattleSettingPopup> popup = Ui().FindOpen<CUIRepeatBattleSettingPopup>();
    // 2.5 must become 2, where rounding halves up would give 3. 3.5 must become 4, where cutting
    // would give 3. Together the two values settle the rule.
    popup->OnSliderChangeValue(2.5f);
    EXPECT_EQ(CountSlider()->Value(), 2);
    popup->OnSliderChangeValue(3.5f);
    EXPECT_EQ(CountSlider()->Value(), 4);
    Play({"tap m_BattleEnterButton", "gone CUIRepeatBattleSettingPopup"});
    EXPECT_EQ(result->Value, 1);
    // The count taken over is the rounded one that the slider shows, not the 3.5 that was passed
    // in.
    EXPECT_EQ(RM::RepeatMaxCount, 4);

    // A mode without a rule of its own leaves no count to pick.
    Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, 8306);
    // The button brings up a message and the popup stays open, so no run starts from here.
    Play({"wait m_BattleEnterButton", "tap m_BattleEnterButton", "wait CUIMessageBox",
          "wait CUIRepeatBattleSettingPopup"});
    // A maximum of -1 marks that there is no count to pick, which differs from the 0 of a daily
    // limit that is used up.
    EXPECT_EQ(CountSlider()->MaxValue(), -1);
}

// Each tab and each skip choice is taken by its own tap: the tab bar of a popup opened in battle leads to the automatic
// play page, and the skip rows of a dungeon's run store the choice tapped.
TEST_F(RepeatSettingsTest, TheTabsAndTheSkipChoicesAnswerTheirOwnTaps) {
    // Dungeon 0 opens the popup as it is opened during a battle, without a stage to choose.
    Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, 0);
    // The script goes to the automatic page and back; at both stops one page must be shown and the
    // other hidden.
    Play({"wait CUIRepeatBattleSettingPopup/AutoTab", "seconds 0.5", "shot repeat_settings_in_battle.png",
          "tap CUIRepeatBattleSettingPopup/AutoTab", "wait m_AutoBattleRootObject", "gone m_RepeatBattleRootObject",
          "seconds 0.5", "shot repeat_settings_auto_page.png", "tap CUIRepeatBattleSettingPopup/RepeatTab",
          "wait m_RepeatBattleRootObject", "gone m_AutoBattleRootObject", "back", "gone CUIRepeatBattleSettingPopup"});

    // The skip choices are global options, so the player's values are kept here and restored at
    // the end of the test.
    const COption::SKILL_SKIP_TYPE skills = COption::SkipSkillType();
    const COption::STORY_SKIP_TYPE stories = COption::SkipStoryType();
    Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, 8302);
    // The two rows get different choices, so a tap that stored its value in the wrong row would be
    // noticed.
    Play({"wait SkillSkipDaily", "tap SkillSkipDaily", "tap StorySkipOff"});
    EXPECT_EQ(COption::SkipSkillType(), COption::SKILL_SKIP_TYPE::DAILY_ONE);
    EXPECT_EQ(COption::SkipStoryType(), COption::STORY_SKIP_TYPE::OFF);
    Play({"back", "gone CUIRepeatBattleSettingPopup"});

    // The continuing run's own settings store theirs the same way.
    Ui().GetUI<CUIAutoContinueBattleSettingPopup>()->Open(8302, false);
    Play({"wait SkillSkipOff", "tap SkillSkipOff", "tap StorySkipDaily"});
    EXPECT_EQ(COption::SkipSkillType(), COption::SKILL_SKIP_TYPE::OFF);
    EXPECT_EQ(COption::SkipStoryType(), COption::STORY_SKIP_TYPE::DAILY_ONE);
    // The third skill choice is tapped as well, so that daily, off and on have each been stored
    // once.
    Play({"tap SkillSkipOn"});
    EXPECT_EQ(COption::SkipSkillType(), COption::SKILL_SKIP_TYPE::ON);
    Play({"back", "gone CUIAutoContinueBattleSettingPopup"});
    COption::SetSkipSkillType(skills);
    COption::SetSkipStoryType(stories);
}

TEST_F(RepeatSettingsTest, ARaidAllowsFiftyBattlesUnlessItsDailyLimitLeavesFewer) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="8307" DungeonMode="DM_RAID_1"/>
        <Row ID="8308" DungeonMode="DM_RAID_1" LimitType="1" LimitCount="5"/>)");
    // The raid stages are also listed by level in the group table, next to their own rows.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
        <Row ID="9307" DungeonMode="DM_RAID_1" Level="1" DungeonID="8307"/>
        <Row ID="9308" DungeonMode="DM_RAID_1" Level="2" DungeonID="8308"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8307, .ClearCount = 1});
    // The limit is counted against today's clears: 5 - 2 = 3. Using the 4 clears overall would
    // leave 1, so the two numbers are kept apart on purpose.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8308, .ClearCount = 4, .ClearCountDaily = 2});
    // 8307 has no limit and gets the raid's 50; 8308 is cut down to the 3 that are left today.
    for (const auto& [id, most] : {std::pair{8307, 50}, std::pair{8308, 3}}) {
        Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, id);
        Play({"wait m_RepeatCountSlider"});
        EXPECT_EQ(CountSlider()->MaxValue(), most) << id;
        Play({"back", "gone CUIRepeatBattleSettingPopup"});
    }
}

// A stage of three a day shows what is left of them; none left reads in the colour of a shortage and leaves no count to
// pick, and the last one left can be picked though the slider itself runs from 0. The cost of the battles picked turns
// to the shortage colour once it is more than the stamina held.
TEST_F(RepeatSettingsTest, TheDailyLimitBoundsTheCountAndACostBeyondTheStaminaShowsAsAShortage) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults DungeonMode="DM_NORMAL" LimitType="1" LimitCount="3" RequireTicket="TICKET_STAMINA" RequireValue="4"/>
        <Row ID="8317"/> <Row ID="8318"/> <Row ID="8319"/>)");
    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 6, .ResetTime = "2030-01-01 00:00:00"});
    const auto text = [](std::string_view name) { return Node::FindAnywhere(name)->GetComponent<Text>()->GetText(); };
    const std::string limit = GetML("SYS_ENTER_LIMIT_1");
    struct Case {
        int dungeon, clearsToday;
        std::string limitText;
        // The range of the slider itself; minCount below is the lowest value that it accepts,
        // which can lie above the least.
        float most, least;
        int minCount;
    };
    // With 3 a day, 3 clears leave 0 in the shortage colour and a slider from 0 to 0. 2 clears
    // leave 1, on a slider from 0 to 1 that still refuses 0. No clears leave 3, on a slider from 1
    // to 3.
    for (const Case& c : {Case{8317, 3, limit + " : <color=#FA5A2C>0</color> /3", 0, 0, 0},
                          Case{8318, 2, limit + " : 1/3", 1, 0, 1}, Case{8319, 0, limit + " : 3/3", 3, 1, 1}}) {
        SCOPED_TRACE(c.dungeon);
        // The 4 clears overall stay the same in each case, so the differences come from today's
        // clears alone.
        CDungeonDataManager::Instance().SetDungeonData(
            {.DungeonID = c.dungeon, .ClearCount = 4, .ClearCountDaily = c.clearsToday});
        Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, c.dungeon);
        Play({"wait m_RepeatCountSlider"});
        EXPECT_EQ(text("m_DailyLimitText"), c.limitText);
        EXPECT_EQ(CountSlider()->MaxValue(), c.most);
        EXPECT_EQ(CountSlider()->MinValue(), c.least);
        // Nothing below the lowest count that may be picked.
        Ui().FindOpen<CUIRepeatBattleSettingPopup>()->OnSliderChangeValue(0);
        EXPECT_EQ(CountSlider()->Value(), float(c.minCount));
        Play({"back", "gone CUIRepeatBattleSettingPopup"});
    }

    // Six stamina pay for one battle at four, not for two.
    Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, 8319);
    Play({"wait m_RepeatCountSlider"});
    EXPECT_EQ(CountSlider()->Value(), 1);
    // The popup opens with one battle picked, which costs 4 of the 6 stamina and so keeps the
    // normal colour.
    EXPECT_EQ(text("m_NeedTicketText"), "-4");
    Ui().FindOpen<CUIRepeatBattleSettingPopup>()->OnClickPlus();
    // Two battles cost 8, more than the 6 held. The comparison is exact, so the space after the
    // closing colour tag belongs to the text.
    EXPECT_EQ(text("m_NeedTicketText"), "<color=#FA5A2C>-8</color> ");
    EXPECT_EQ(text("m_TicketText"), Format("6/{0}", CUtilUI::GetMaxValue(TICKET_TYPE::TICKET_STAMINA)));
    Play({"back", "gone CUIRepeatBattleSettingPopup"});
}

TEST_F(RepeatSettingsTest, AnEventBossCountsTheBossesPlaysTodayAndAPieceDungeonTheAccountsPlaysLeft) {
    // The two daily limits come from the game configuration and not from the dungeon rows: 5 for
    // event bosses and 6 for piece dungeons.
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="EVENT_BOSS_ENTRANCE_LIMIT" ValueString="5"/>
        <Row ID="MAX_PLAY_COUNT_PEICE_DUNGEON" ValueString="6"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8309" DungeonMode="DM_EVENT_BOSS"/>
        <Row ID="8310" DungeonMode="DM_CHAR_PIECE" LimitType="1" LimitCount="10"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
        <Row ID="9309" DungeonMode="DM_EVENT_BOSS" Level="1" DungeonID="8309"/>
        <Row ID="9310" DungeonMode="DM_CHAR_PIECE" Level="1" DungeonID="8310"/>)");
    for (const int id : {8309, 8310})
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = id, .ClearCount = 1});
    // The boss has 5 - 3 = 2 plays left. The count is kept for the event boss as a whole, so the
    // stage's own record does not enter into it.
    CPlayer::EventBoss().DailyPlayCount = 3;
    // The account has 6 - 2 = 4 piece dungeon plays left, which is less than the stage's own limit
    // of 10, so the smaller number bounds the slider.
    CPlayer::PieceDungeonPlayCount = 2;
    for (const auto& [id, most] : {std::pair{8309, 2}, std::pair{8310, 4}}) {
        Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, id);
        Play({"wait m_RepeatCountSlider"});
        EXPECT_EQ(CountSlider()->MaxValue(), most) << id;
        if (id == 8310)
            EXPECT_EQ(Node::FindAnywhere("m_PieceDungeonCountText")->GetComponent<Text>()->GetText(),
                      GetML("SYS_ENTERCOUNT_PIECE_DUNGEON") + " : 4 / 4");
        Play({"back", "gone CUIRepeatBattleSettingPopup"});
    }
    // Both counters live in the player and not in the fixture, so they are put back to 0 for the
    // tests that follow.
    CPlayer::EventBoss().DailyPlayCount = 0;
    CPlayer::PieceDungeonPlayCount = 0;
}

// A run up the tower starts on as many floors, from the team's own on, as the stamina held pays for, and counts to the
// last floor it reaches; a dungeon that can be swept offers only the sweep, without the run's options.
TEST_F(RepeatSettingsTest, ATowerRunStartsOnTheFloorsTheStaminaPaysForAndASweepableDungeonOffersOnlyTheSweep) {
    // An attribute on a row takes the place of the one in Defaults, which makes 8316 a gold
    // dungeon among the tower floors.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Defaults DungeonMode="DM_TOWER" RequireTicket="TICKET_STAMINA" RequireValue="3"/>
        <Row ID="8311"/> <Row ID="8312"/> <Row ID="8313"/> <Row ID="8314"/> <Row ID="8315"/>
        <Row ID="8316" DungeonMode="DM_GOLD" IsSweep="true"/>)");
    // Level gives the floor: 8311 is floor 1 and 8315 floor 5.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
        <Defaults DungeonMode="DM_TOWER"/>
        <Row ID="9311" Level="1" DungeonID="8311"/> <Row ID="9312" Level="2" DungeonID="8312"/>
        <Row ID="9313" Level="3" DungeonID="8313"/> <Row ID="9314" Level="4" DungeonID="8314"/>
        <Row ID="9315" Level="5" DungeonID="8315"/> <Row ID="9316" DungeonMode="DM_GOLD" Level="1" DungeonID="8316"/>)");
    for (const int id : {8312, 8316})
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = id, .ClearCount = 1});
    // Ten is no multiple of the price of 3, so the test also shows that a remainder does not buy
    // another floor.
    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 10, .ResetTime = "2030-01-01 00:00:00"});
    // Looks inside the open settings popup, so nodes of the same name in other windows do not
    // count.
    const auto shown = [](std::string_view name) {
        return Ui().FindOpen<CUIRepeatBattleSettingPopup>()->GetNode()->FindByName(name)->IsActiveInTree();
    };

    // Floors 2 to 5 are left; ten stamina pay for three of them at three each.
    Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, 8312);
    Play({"wait m_RepeatCountSlider"});
    // The maximum is bounded by the floors and not by the stamina: 4 can be picked although they
    // would cost 12. Just the value it starts on is what 10 pays for, 10 / 3 cut to 3, at a cost
    // of 9.
    EXPECT_EQ(CountSlider()->MaxValue(), 4);
    EXPECT_EQ(CountSlider()->Value(), 3);
    EXPECT_EQ(Node::FindAnywhere("m_NeedTicketText")->GetComponent<Text>()->GetText(), "-9");
    EXPECT_TRUE(shown("m_BattleEnterButton"));
    EXPECT_FALSE(shown("m_SweepButton"));
    Play({"back", "gone CUIRepeatBattleSettingPopup"});

    // The group row for 8316 has another mode, so the floors of the tower play no part here.
    Ui().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, 8316);
    Play({"wait m_RepeatCountSlider"});
    EXPECT_TRUE(shown("m_SweepButton"));
    // The enter button and both groups of options must be hidden along with the run that they
    // belong to.
    for (const auto* name : {"m_BattleEnterButton", "m_RepeatBattleOptionObject", "m_RepeatSettingGroupObject"})
        EXPECT_FALSE(shown(name)) << name;
    Play({"back", "gone CUIRepeatBattleSettingPopup"});
}

}  // namespace repeat_battle
