/*
 * Drives the adventure screens through the running UI: the stage window and its star rewards, the
 * popup that leads to the next area, the clear popup with its repeat runs, and the story entry. A
 * test puts clears in place, in many cases sends CWebREQ_DungeonInfo so that CDungeonDataManager
 * holds the server's view, then opens a window and works it with Play's script lines. Results are
 * read from the windows and from static state in CPlayer, CRepeatBattleManager and
 * CDungeonDataManager. Because that state outlives a window, tests reset the run, the team type or
 * the area move when they are done with them.
 */
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "ui/adventure/area_star_rewards.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/adventure/side_story.h"
#include "ui/adventure/story_enter.h"
#include "ui/adventure/story_stage_window.h"
#include "ui/adventure/story_window.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/display/reward_info.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/progression/content_open_popup.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>

namespace {

struct StoryScreensTest : OnlineUITest {
    // A story run of stage 100101 that may last `runs` clears, whose clear popup opens with one item line of `count`.
    auto OpenRunClear(int runs, int count) {
        Clear(100101);
        LoadAccount();
        CPlayer::CurrentDungeonID = 100101;
        // The run's state is static, so it is reset before the switch and the limit are set. The
        // callers expect a count of 1 and a summed list of exactly one line, which leftovers of an
        // earlier run would spoil.
        CRepeatBattleManager::ClearRepeatBattle();
        CRepeatBattleManager::IsRepeatBattle = true;
        CRepeatBattleManager::RepeatMaxCount = runs;
        const auto line = MakeShared<CUIRewardInfo>();
        line->m_eType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
        line->m_nItemID = 21001;
        line->m_nValue = count;
        // The run must be set up before Open, because the popup itself counts the clear towards
        // the run and sums its rewards; no test calls the counter.
        const auto popup = Ui().GetUI<CUIScenarioDungeonClearPopup>();
        popup->Open({line}, StageTables::Instance().GetDungeonTemplet(100101), false, {});
        return popup;
    }
};

TEST_F(StoryScreensTest, TheStageWindowCountsTheAreasStarsAndClaimsAReachedStepFromTheServer) {
    Clear(100101);
    Clear(100102);
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    // Each cleared stage brings three stars, so two clears make 6. The window shows 6/18 because
    // the area has six stages of three stars each.
    ASSERT_EQ(CDungeonDataManager::Instance().GetCurrentStarCount(1001), 6);

    const auto stage = Ui().GetUI<CUIStoryStage>();
    stage->Open(100102);
    // Six stars reach the first step, so a red dot stands on the button and, once the list is
    // open, on Step1 too. The pauses let the opening movements finish before a tap or a picture.
    Play({"wait CUIStoryStage/StageInfo", "seconds 0.6", "expect CUIStoryStage/StarRewards/Stars 6/18",
          "wait CUIStoryStage/StarRewards/StarButton/RedDot", "tap CUIStoryStage/StarRewards/StarButton", "seconds 0.6",
          "wait CUIStoryStage/StarRewards/RewardInfo/Step1/RedDot", "shot story-stage.png"});
    EXPECT_EQ(stage->CurrentAreaID(), 1001);

    Play({"tap CUIStoryStage/StarRewards/RewardInfo/Step1/Tap", "wait CUIRewardPopup", "seconds 1",
          "shot story-stage-star-reward.png"});
    // The pointer is null while the area has no record, hence the ASSERT before it is read. Steps
    // are recorded by index from zero: the node Step1 is entry 0.
    const auto* claimed = CDungeonDataManager::Instance().GetAreaRewardData(1001);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(*claimed, std::vector<int>{0});
    Play({"gone CUIStoryStage/StarRewards/StarButton/RedDot"});

    // The server has recorded it too.
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    EXPECT_EQ(*CDungeonDataManager::Instance().GetAreaRewardData(1001), std::vector<int>{0});
}

// The stars' button beside the pill opens the area's popup, whose claim waits for the reached step; the back key
// closes the popup before it leaves the stages.
TEST_F(StoryScreensTest, TheStageWindowsStarButtonOpensThePopupThatTheBackKeyClosesFirst) {
    Clear(100101);
    Clear(100102);
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    Ui().GetUI<CUIStoryStage>()->Open(100102);
    // The back key is sent while the popup lies over the stages. The half second after the popup
    // has gone gives the window time to close as well, had the key reached both, so the check
    // below means something.
    Play({"wait CUIStoryStage/StageInfo", "seconds 0.6", "tap CUIStoryStage/StarRewardButton",
          "wait CUIStoryStage/StarRewardPopup/ClaimAll", "seconds 0.5",
          "expect CUIStoryStage/StarRewardPopup/Stars 6/18", "wait CUIStoryStage/StarRewardPopup/RedDot",
          "shot story-stage-star-popup.png", "back", "gone CUIStoryStage/StarRewardPopup/ClaimAll", "seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen("CUIStoryStage"));
}

// The way on after an area's last stage shows the star rewards still waiting there, claims them all with its one
// button and opens no reward popup of its own; with nothing waiting it shows its blank mark and moves on unasked.
TEST_F(StoryScreensTest, TheNextAreaPopupClaimsEveryWaitingStepAtOnceAndMovesOn) {
    // Moving on remembers the story's next stage, which outlives this test.
    struct KeepStoryStage {
        // Kept is read when the guard is built, before the popup changes the value. The destructor
        // writes it back on every way out, also when a failed ASSERT returns early.
        int Kept = CPlayer::GetStoryDungeonID(STORY_TYPE::MAIN);
        ~KeepStoryStage() { CPlayer::SetStoryDungeonID(STORY_TYPE::MAIN, Kept); }
    } keep;
    Clear(100101);
    Clear(100102);
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    // The popup is instantiated under the root and held by its handle. Closing does not destroy
    // it, so the same object is opened a second time further down.
    const auto popup =
        Instantiate("CUIAdventureAreaStarRewardAndNextPopup", CUIRoot::Instance()->RootRectTransform->GetNode())
            ->GetComponent<CUIAdventureAreaStarRewardAndNextPopup>();
    popup->Open(StageTables::Instance().GetDungeonTemplet(100102), {});
    // With 6 stars only the first step waits, so Reward1 is filled, Reward2 stays away and the
    // blank mark is hidden.
    Play({"wait CUIAdventureAreaStarRewardAndNextPopup/Reward1", "gone CUIAdventureAreaStarRewardAndNextPopup/Reward2",
          "gone CUIAdventureAreaStarRewardAndNextPopup/Blank"});
    // The reward popup is looked for last, after the story window has come and half a second has
    // passed. Checked straight after the tap, it could be missing merely because the claim had not
    // been answered yet.
    Play({"tap CUIAdventureAreaStarRewardAndNextPopup/Next", "gone CUIAdventureAreaStarRewardAndNextPopup",
          "wait CUIStory", "seconds 0.5", "gone CUIRewardPopup"});
    ASSERT_TRUE(CDungeonDataManager::Instance().GetAreaRewardData(1001));
    EXPECT_EQ(*CDungeonDataManager::Instance().GetAreaRewardData(1001), std::vector<int>{0});

    // The same area again: step 0 is now received and 6 stars do not reach the next step, so
    // nothing waits and the blank mark takes the place of Reward1.
    popup->Open(StageTables::Instance().GetDungeonTemplet(100102), {});
    Play({"wait CUIAdventureAreaStarRewardAndNextPopup/Blank", "gone CUIAdventureAreaStarRewardAndNextPopup/Reward1"});
}

// A clear that opened a new area leads on by the cleared stage's content, and leaves the new-area announcement to take
// the player into the area: a side story opens on its hero, an event's stage goes back to the event.
TEST_F(StoryScreensTest, TheWayOnToANewAreaFollowsTheClearedStagesContent) {
    // The flag is static. Resetting it in a destructor keeps a failed check in this test from
    // sending a later test's player into a new area.
    struct ForgetTheMove {
        ~ForgetTheMove() { CPlayer::NewAreaAutoMove = false; }
    } forget;
    const auto popup =
        Instantiate("CUIAdventureAreaStarRewardAndNextPopup", CUIRoot::Instance()->RootRectTransform->GetNode())
            ->GetComponent<CUIAdventureAreaStarRewardAndNextPopup>();
    // Leads on from one cleared stage while area 1002 is listed as newly opened. Flag and list are
    // set afresh on each call, so the second case cannot pass on what the first left behind. The
    // lambda returns only when the popup has gone.
    const auto leadOn = [&](int dungeonID) {
        CPlayer::NewAreaAutoMove = false;
        Preferences().SetString("NewOpenedAreaList", "1002");
        popup->Open(StageTables::Instance().GetDungeonTemplet(dungeonID), {});
        Play({"wait CUIAdventureAreaStarRewardAndNextPopup/Next", "tap CUIAdventureAreaStarRewardAndNextPopup/Next",
              "gone CUIAdventureAreaStarRewardAndNextPopup"});
    };

    // Stage 7990013 belongs to the side story 7990001. The test names only the stage; the popup
    // has to find the story from it.
    leadOn(7990013);
    Play({"wait CUISideStory", "seconds 0.5"});
    EXPECT_EQ(Ui().GetUI<CUISideStory>()->SideStoryID(), 7990001) << "the story of the stage's hero";
    EXPECT_TRUE(CPlayer::NewAreaAutoMove);

    // The side story is closed first, so that the event's case starts without a window left from
    // the case before.
    Ui().GetUI<CUISideStory>()->CloseUI();
    Play({"gone CUISideStory"});
    leadOn(78502113);
    // No particular window is awaited for the event, so a fixed half second stands in for a wait
    // before the flag is read.
    Play({"seconds 0.5"});
    EXPECT_TRUE(CPlayer::NewAreaAutoMove) << "the event's announcement takes the player on";
}

// Every star of the first area, with its first step taken before: the popup's one button claims the two steps that
// wait, and only those, so the server takes the claim and both steps count as received on either side.
TEST_F(StoryScreensTest, ThePopupClaimsEveryStepThatWaitsAndNoneTakenBefore) {
    for (const int stage : {100101, 100102, 100103, 100104, 100105, 100106}) Clear(stage);
    // The first step is claimed by a request of its own, past the popup, so the account has
    // already received index 0 when the popup opens. RewardNumList takes step indices counted from
    // zero.
    CWebREQ_AreaReward first;
    first.AreaID = 1001;
    first.RewardNumList = {0};
    ASSERT_TRUE(Send(first));
    // Sent after the claim, so that the answer carries both the 18 stars and the step already
    // received; the popup works out its claimable steps from these.
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    ASSERT_EQ(CDungeonDataManager::Instance().GetCurrentStarCount(1001), 18);

    const auto popup = Instantiate("CUIAdventureAreaStarRewardPopup", CUIRoot::Instance()->RootRectTransform->GetNode())
                           ->GetComponent<CUIAdventureAreaStarRewardPopup>();
    popup->Open(1001, DUNGEON_MODE::DM_NORMAL, {});
    // All three steps are reached, and without the received 0 the steps 1 and 2 remain. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(popup->ClaimableSteps(), (std::vector{1, 2}));
    Play({"wait CUIAdventureAreaStarRewardPopup/RedDot", "tap CUIAdventureAreaStarRewardPopup/ClaimAll",
          "wait CUIRewardPopup", "gone CUIAdventureAreaStarRewardPopup/RedDot"});
    EXPECT_TRUE(popup->ClaimableSteps().empty());
    // Reads the manager anew on each call, once after the claim and once after the server's
    // answer. The copy is sorted because the order in which steps were received does not matter
    // here.
    const auto received = [] {
        std::vector<int> steps = *CDungeonDataManager::Instance().GetAreaRewardData(1001);
        std::ranges::sort(steps);
        return steps;
    };
    EXPECT_EQ(received(), (std::vector{0, 1, 2}));
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    EXPECT_EQ(received(), (std::vector{0, 1, 2})) << "the server has them too";
}

TEST_F(StoryScreensTest, AStarStepIsReceivedByItsIndexOrBySideStoryCountAndWaitsFromItsExactStars) {
    using enum DUNGEON_MODE;
    // Index 1 is left out on purpose. In normal and event mode a step is received when its own
    // index is in the list: 0 and 2 are, 1 is not. A side story goes by the number of entries:
    // with two of them index 1 is received, while index 0 is not although the list holds a 0. A
    // null list means that nothing has been claimed.
    const std::vector<int> claimed{0, 2};
    const struct {
        DUNGEON_MODE mode;
        int index;
        const std::vector<int>* list;
        bool rewarded;
    } cases[] = {
        {DM_NORMAL, 2, &claimed, true},     {DM_EVENT, 0, &claimed, true},     {DM_NORMAL, 1, &claimed, false},
        {DM_SIDESTORY, 0, &claimed, false}, {DM_SIDESTORY, 1, &claimed, true}, {DM_SIDESTORY, 5, &claimed, false},
        {DM_NORMAL, 0, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUIAreaRewardIcon::IsRewarded(c.mode, c.index, c.list), c.rewarded) << int(c.mode) << " " << c.index;

    const Handle<Node> node = Node::Create("Step");
    const auto icon = node->AddComponent<CUIAreaRewardIcon>();
    // The step has index 1 and needs 3 stars. SetRewardInfo gets the stars held: 2 leave the step
    // unfinished and 3 complete it, so reaching the number exactly is enough. The list {0, 2} does
    // not hold index 1, so the step still waits.
    icon->SetData(DM_NORMAL, 1001, 3, 1, 0, {});
    EXPECT_FALSE(icon->SetRewardInfo(DM_NORMAL, 2, &claimed));
    EXPECT_FALSE(icon->IsComplete());
    EXPECT_TRUE(icon->SetRewardInfo(DM_NORMAL, 3, &claimed));
    EXPECT_TRUE(icon->IsComplete());
    const std::vector<int> received{1};
    // The return value tells whether the step waits to be claimed, not whether it is complete: the
    // stars are still 3, but the list now holds index 1, so the answer turns false.
    EXPECT_FALSE(icon->SetRewardInfo(DM_NORMAL, 3, &received));
    EXPECT_TRUE(icon->IsRewarded());
}

TEST_F(StoryScreensTest, AClaimedStepsNewHeroPlaysTheRecruitPresentationInPlaceOfTheRewardPopup) {
    LoadAccount();
    // The hero has to be in the inventory under the UID that the reward line carries, since the
    // line refers to a character already created there.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7701, .ID = 2000001, .Level = 1});
    // Builds one reward line. Only a character's line gets a character UID; an item's line keeps
    // 0.
    const auto line = [](UI_REWARD_ITEM_TYPE type) {
        auto reward = MakeShared<CUIRewardInfo>();
        reward->m_eType = type;
        reward->m_nItemID = type == UI_REWARD_ITEM_TYPE::UIT_CHARACTER ? 2000001 : 21001;
        reward->m_nCharacterUID = type == UI_REWARD_ITEM_TYPE::UIT_CHARACTER ? 7701 : 0;
        reward->m_nValue = 1;
        return reward;
    };
    AreaStarRewards::ShowClaimedRewards({line(UI_REWARD_ITEM_TYPE::UIT_ITEM), line(UI_REWARD_ITEM_TYPE::UIT_CHARACTER)},
                                        "Stars");
    Step(3);
    // The claim mixes an item and a hero, and the hero decides: the presentation plays and the
    // ordinary reward popup stays shut.
    EXPECT_TRUE(Ui().IsOpen<CUIRecruitDirecting>());
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>());
    // Closed and given time to go, so that the last check sees whether the item alone opens a
    // presentation and not the one still standing.
    Ui().GetUI<CUIRecruitDirecting>()->CloseUI();
    Step(3);

    AreaStarRewards::ShowClaimedRewards({line(UI_REWARD_ITEM_TYPE::UIT_ITEM)}, "Stars");
    Play({"wait CUIRewardPopup"});
    EXPECT_FALSE(Ui().IsOpen<CUIRecruitDirecting>());
}

TEST_F(StoryScreensTest, TheClearPopupsNextOpensTheTeamWindowOnTheNextStage) {
    Clear(100101);
    LoadAccount();
    CPlayer::CurrentDungeonID = 100101;
    const auto popup = Ui().GetUI<CUIScenarioDungeonClearPopup>();
    popup->Open({}, StageTables::Instance().GetDungeonTemplet(100101), false, {});
    Play({"wait CUIScenarioDungeonClearPopup/NextButton", "seconds 1", "shot scenario-clear.png"});
    Play({"wait CUIScenarioDungeonClearPopup/NoRewards"});  // a clear without rewards says so

    Play({"tap CUIScenarioDungeonClearPopup/NextButton", "wait CUIDungeonTeam"});
    const auto team = Ui().GetUI<CUIDungeonTeam>();
    // The templet is null until the window has been given a stage. It must be 100102, the stage
    // after the cleared one, although the current dungeon was set to 100101.
    ASSERT_TRUE(team->CurrentDungeonTemplet());
    EXPECT_EQ(team->CurrentDungeonTemplet()->ID, 100102);
}

TEST_F(StoryScreensTest, TheClearPopupsButtonsStandCentredWithoutAWayOnAndTheNextStageRightWithOne) {
    Clear(100101);
    LoadAccount();
    CPlayer::CurrentDungeonID = 100101;
    const auto popup = Ui().GetUI<CUIScenarioDungeonClearPopup>();
    // Measures a button on the screen at the moment of the call. It must be called after Play has
    // waited for the layout, and again after each Open, because the buttons move.
    const auto place = [&](const char* name) { return popup->GetNode()->FindByName(name)->GetRect()->ScreenRect(); };

    // Without a templet there is no next stage to lead to, so the next button is hidden and two
    // buttons remain.
    popup->Open({}, nullptr, false, {});
    Play({"wait CUIScenarioDungeonClearPopup/Exit", "gone CUIScenarioDungeonClearPopup/NextButton", "seconds 0.5"});
    const Rect row = place("Buttons");
    // The middle of the shown pair runs from the left edge of Exit to the right edge of
    // RetryButton. It is compared with the middle of the whole row, to within one unit.
    const float shownMiddle = (place("Exit").x + place("RetryButton").XMax()) / 2;
    EXPECT_NEAR(shownMiddle, row.x + row.width / 2, 1) << "the buttons shown stand off the middle";

    popup->Open({}, StageTables::Instance().GetDungeonTemplet(100101), false, {});
    Play({"wait CUIScenarioDungeonClearPopup/NextButton", "seconds 0.5"});
    // With all the buttons shown the row is filled from edge to edge: Exit touches its left end
    // and NextButton its right end.
    EXPECT_NEAR(place("Exit").x, place("Buttons").x, 1);
    EXPECT_NEAR(place("NextButton").XMax(), place("Buttons").XMax(), 1);
}

TEST_F(StoryScreensTest, SwitchingTheStoryRunOffDuringItsCountdownStartsNoStage) {
    using RM = CRepeatBattleManager;
    const auto popup = OpenRunClear(10, 2);
    Play({"wait CUIScenarioDungeonClearPopup", "seconds 1"});
    ASSERT_EQ(RM::CurrentRepeatCount, 1);  // the clear counted and the countdown runs
    ASSERT_FALSE(RM::IsRepeatBattleEndCall) << popup->RepeatEndReason();

    // Switches the run off after one clear of ten, so the run ends by the player's choice and not
    // by its limit.
    popup->OnClickAutoContinue();
    // The extra 3.5 seconds give a countdown that was left running time to act. Checked at once,
    // the unchanged dungeon ID would prove nothing.
    Play({"wait CUIRepeatBattleRewardPopup", "seconds 3.5"});
    EXPECT_EQ(CPlayer::CurrentDungeonID, 100101);  // the summed rewards are shown and no next stage started
    ASSERT_TRUE(RM::RepeatRewardInfosList);
    ASSERT_EQ(RM::RepeatRewardInfosList->size(), 1u);
    // One clear was counted, so the sum is that clear's single line with its value of 2.
    EXPECT_EQ(RM::RepeatRewardInfosList->front()->m_nValue, 2);
    RM::ClearRepeatBattle();
}

TEST_F(StoryScreensTest, TheStoryRunsLastClearEndsTheRunAndShowsItsRewardsInsteadOfCountingOn) {
    using RM = CRepeatBattleManager;
    // With a limit of 1 the clear that opens the popup is also the last one: the count reaches 1
    // of 1 and the run ends without a tap.
    const auto popup = OpenRunClear(1, 3);
    Play({"wait CUIRepeatBattleRewardPopup", "seconds 3.5"});
    EXPECT_TRUE(RM::IsRepeatBattleEndCall);
    // The reason shown must be the one for a finished run; a run ended by an opened content gives
    // SYS_AUTO_BATTLE_END_04 instead.
    EXPECT_EQ(popup->RepeatEndReason(), GetML("SYS_AUTO_BATTLE_END_03"));
    EXPECT_EQ(CPlayer::CurrentDungeonID, 100101) << "no next stage starts behind the run's rewards";
    ASSERT_TRUE(RM::RepeatRewardInfosList);
    ASSERT_EQ(RM::RepeatRewardInfosList->size(), 1u);
    EXPECT_EQ(RM::RepeatRewardInfosList->front()->m_nValue, 3);
    RM::ClearRepeatBattle();
}

// A clear during a run that opens a content ends the run for it: the run's rewards show first, with the reason, and
// the content's announcement after them.
TEST_F(StoryScreensTest, AContentOpenedDuringARunEndsItAndItsRewardsShowBeforeTheAnnouncement) {
    using RM = CRepeatBattleManager;
    // A single lock row: the clear of stage 100101 both unlocks and opens BATTLE_AUTO, and IsPopUp
    // asks for an announcement.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="BATTLE_AUTO" UnLockConditionType="DUNGEON_CLAER" UnLockConditionValue="100101"
                     OpenConditionType="DUNGEON_CLAER" OpenConditionValue="100101" IsPopUp="True"
                     DescTextID="LOCK_OPENED_BATTLE_AUTO"/>)");
    LoadAccount();
    CUIContentManager::CheckStart(100101);  // before the clear, as the battle does
    ASSERT_FALSE(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_AUTO));
    // The clear goes straight into the manager after CheckStart, so the content is locked before
    // it and open after it. That change is what the popup has to notice.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 100101, .MissionClear = {1, 1, 1}, .ClearCount = 1});
    CPlayer::CurrentDungeonID = 100101;
    // The run is set up by hand because OpenRunClear clears the stage before it loads the account,
    // and the content would then be open before CheckStart could see it locked.
    RM::ClearRepeatBattle();
    RM::IsRepeatBattle = true;
    RM::RepeatMaxCount = 10;
    const auto line = MakeShared<CUIRewardInfo>();
    line->m_eType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
    line->m_nItemID = 21001;
    line->m_nValue = 2;
    const auto popup = Ui().GetUI<CUIScenarioDungeonClearPopup>();
    popup->Open({line}, StageTables::Instance().GetDungeonTemplet(100101), true, {});

    Play({"wait CUIRepeatBattleRewardPopup/Confirm", "seconds 1",
          "expect CUIRepeatBattleRewardPopup/m_InfoText \"" + GetML("SYS_AUTO_BATTLE_END_04") + "\""});
    EXPECT_FALSE(Ui().IsOpen<CUIContentOpenPopup>()) << "the announcement waits for the run's rewards";
    // The order matters: the announcement may come only after the run's rewards have been
    // confirmed and have gone.
    Play({"tap CUIRepeatBattleRewardPopup/Confirm", "gone CUIRepeatBattleRewardPopup", "wait CUIContentOpenPopup"});
    EXPECT_FALSE(RM::IsRepeatBattle) << "the run is over";
    EXPECT_TRUE(popup->ContentPopupOpen);
    // Waits on with the announcement open, so that a countdown still alive would have time to
    // start the next stage.
    Play({"seconds 4"});
    EXPECT_EQ(CPlayer::CurrentDungeonID, 100101) << "no next stage starts";
    RM::ClearRepeatBattle();
}

// A run comes to the stage that the old company holds with its own team: the run enters it with that team until the
// stage has been won, and with the player's team after.
TEST_F(StoryScreensTest, ARunEntersAFixedTeamsStageWithThatTeamUntilItIsWon) {
    using RM = CRepeatBattleManager;
    constexpr int Before = 100103;
    constexpr int Fixed = 100104;
    // The three stages before the fixed one are cleared, which makes 100104 the next stage of the
    // run in both rounds.
    for (const int id : {100101, 100102, Before}) Clear(id);
    // The round without a win has to come first, because the clear made in the second round stays.
    // Each round loads the account and asks the server again, and the ASSERT below checks that the
    // round starts as intended.
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "won before" : "never won");
        if (won) Clear(Fixed);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
        ASSERT_EQ(CDungeonDataManager::Instance().IsDungeonClear(Fixed), won);
        CPlayer::CurrentDungeonID = Before;
        RM::ClearRepeatBattle();
        RM::IsRepeatBattle = true;
        RM::RepeatMaxCount = 10;
        const auto line = MakeShared<CUIRewardInfo>();
        line->m_eType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
        line->m_nItemID = 21001;
        line->m_nValue = 1;
        Ui().GetUI<CUIScenarioDungeonClearPopup>()->Open({line}, StageTables::Instance().GetDungeonTemplet(Before),
                                                         false, {});
        // Nothing is tapped: the run itself has to move the current dungeon from 100103 to 100104,
        // and the team is compared only after that.
        ASSERT_TRUE(StepUntil([] { return CPlayer::CurrentDungeonID == Fixed; })) << "the run went on";
        CDeck& deck = CPlayer::Deck();
        // GetDeck without an argument gives the team in use. Never won, it must be the SideStory
        // team and not the Dungeon team; once won, the other way round. Two checks are needed, as
        // one alone would also pass if both types shared a team.
        EXPECT_EQ(deck.GetDeck() == deck.GetDeck(DUNGEON_TEAM_TYPE::SideStory), !won);
        EXPECT_EQ(deck.GetDeck() == deck.GetDeck(DUNGEON_TEAM_TYPE::Dungeon), won);
        Play({"seconds 2"});
        RM::ClearRepeatBattle();
        // The first round leaves the fixed team selected. Without this the second round and later
        // tests would start with it.
        deck.SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
    }
}

TEST_F(StoryScreensTest, AClearWithoutRewardsShowsTheEmptyRewardAndAHeroThatOnlyGrowsPlaysNoRecruitShow) {
    Clear(100101);
    LoadAccount();
    CRepeatBattleManager::ClearRepeatBattle();
    const auto popup = Ui().GetUI<CUIScenarioDungeonClearPopup>();
    popup->Open({}, StageTables::Instance().GetDungeonTemplet(100101), false, {});
    Play({"wait CUIScenarioDungeonClearPopup/NoRewards"});
    // Counts a node as shown only if it exists and all its parents are active, so a list hidden
    // through its parent is not taken for visible.
    const auto shown = [](const char* path) {
        const Handle<Node> node = Node::FindAnywhere(path, true);
        return node && node->IsActiveInTree();
    };
    EXPECT_FALSE(shown("CUIScenarioDungeonClearPopup/Rewards"));
    popup->Close();
    Play({"seconds 0.5"});

    // A first clear's hero that only grows one already held is listed without the recruit's show.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7701, .ID = 2000001, .Level = 1});
    // The line names a hero already held, by the same UID, as a first-clear reward. Judged by the
    // line alone it looks like a newly won hero.
    const auto hero = MakeShared<CUIRewardInfo>();
    hero->m_eType = UI_REWARD_ITEM_TYPE::UIT_CHARACTER;
    hero->m_eRewardType = REWARD_TYPE::RT_FIRST;
    hero->m_nItemID = 2000001;
    hero->m_nCharacterUID = 7701;
    hero->m_nValue = 1;
    // The growth entry is tied to the reward line by the character ID 2000001, and CRE_GROWTH
    // tells that the hero only grew. This is what holds back the recruit's show.
    popup->Open(
        {hero}, StageTables::Instance().GetDungeonTemplet(100101), false,
        {WSRewardCharacterGrowthData{.CharID = 2000001, .RewardType = CHARACTER_EXPANSION_REWARD_TYPE::CRE_GROWTH}});
    Step(3);
    EXPECT_FALSE(Ui().IsOpen<CUIRecruitDirecting>());
    EXPECT_TRUE(shown("CUIScenarioDungeonClearPopup/Rewards"));
    EXPECT_FALSE(shown("CUIScenarioDungeonClearPopup/NoRewards"));
    popup->Close();
}

TEST_F(StoryScreensTest, TheEntryGreetsTheFirstVisitAndDissolvesTheOriginLockOnce) {
    Clear(100101);
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    const auto enter = Ui().GetUI<CUIStoryEnter>();
    enter->Open();
    Play(
        {"wait CUIStoryEnter/MainStory", "expect CUIStoryEnter/MainStory/Current \"" + GetML("SYS_STORY_OPEN") + "\""});
    // Checked before the animation is looked at: without an open origin story there would be no
    // lock to dissolve.
    ASSERT_TRUE(CUIStoryEnter::IsOpenOriginStory());
    EXPECT_TRUE(enter->IsOriginStoryOpenAnimating());
    EXPECT_FALSE(CanReach("CUIStoryEnter/MainStory")) << "every window waits while the lock burns away";
    // The two pauses add up to 3.5 seconds, within which the dissolve has to end; the picture is
    // taken in the middle of it.
    Play({"seconds 1.5", "shot story-enter-unlocking.png", "seconds 2"});
    EXPECT_FALSE(enter->IsOriginStoryOpenAnimating());
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_ORIGIN_STORY_OPEN") + "\""});
    Play({"gone CUIStoryEnter/OriginStory/Lock", "seconds 2", "shot story-enter.png"});
    EXPECT_TRUE(CanReach("CUIStoryEnter/MainStory")) << "the windows are free again";
    // The window must really be gone before it is opened again, otherwise the second Open would
    // not count as a later visit.
    enter->Close();
    Play({"gone CUIStoryEnter", "seconds 0.5"});

    Ui().GetUI<CUIStoryEnter>()->Open();
    // Later visits name the stage that the story has reached: the one after the stage cleared.
    const std::string reached = StageTables::Instance().GetDungeonTemplet(100102)->SeasonFullName();
    ASSERT_FALSE(reached.empty());
    Play({"wait CUIStoryEnter/MainStory", "expect CUIStoryEnter/MainStory/Current \"" + reached + "\""});
    EXPECT_FALSE(enter->IsOriginStoryOpenAnimating()) << "the lock dissolves only on the first visit";
    Play({"tap CUIStoryEnter/MainStory", "wait CUIStory/StageList", "gone CUIStoryEnter"});
}

// While the origin story is locked its side says what opens it, under the lock, and plays no dissolve; a tap on it
// tells the same and leaves the window open.
TEST_F(StoryScreensTest, ALockedOriginSideSaysWhatOpensItAndATapKeepsTheWindow) {
    // The row asks for stage 100103, which this account has not cleared, so the origin story stays
    // locked.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet, R"(
        <Row ID="76" Order="1" ContentType="ORIGIN_STORY" UnLockConditionType="DUNGEON_CLAER"
             UnLockConditionValue="100103" OpenConditionType="DUNGEON_CLAER" OpenConditionValue="100103"
             TextID="SYS_STORY_ORIGIN_LINE" DescTextID="SYS_STORY_ORIGIN_LINE" LockTextID="LOCK_AFTER_FIRST_BATTLE"/>)");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    ASSERT_FALSE(CUIStoryEnter::IsOpenOriginStory());
    const std::string lock = CUIContentManager::GetLockText(CONTENT_LOCK_TYPE::ORIGIN_STORY);
    // An empty lock text would make the expectations below meaningless, since they compare the
    // shown text with it.
    ASSERT_FALSE(lock.empty());
    const auto enter = Ui().GetUI<CUIStoryEnter>();
    enter->Open();
    Play({"wait CUIStoryEnter/MainStory", "expect CUIStoryEnter/MainStory/Current \"" + GetML("SYS_STORY_OPEN") + "\"",
          "expect CUIStoryEnter/OriginStory/Current \"" + lock + "\"", "wait CUIStoryEnter/OriginStory/Lock"});
    EXPECT_FALSE(enter->IsOriginStoryOpenAnimating());
    Play({"tap CUIStoryEnter/OriginStory", "expect CUIMessageBox/Toast \"" + lock + "\"", "seconds 0.5"});
    // Read half a second after the tap, so a window that was closing or a story that was opening
    // would show by now.
    EXPECT_TRUE(enter->IsOpen);
    EXPECT_FALSE(Ui().IsOpen<CUIStory>());
}

}  // namespace
