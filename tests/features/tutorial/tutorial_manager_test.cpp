/*
 * Drives the one shared CTutorialManager through rows loaded straight into the tables and replies
 * prepared on a fake service, then checks which step is current, which steps count as saved and
 * which save requests were sent. A typical case loads rows, hands the manager the completed ids
 * with SetTutorialList, calls CheckStart, and runs an action's end or a save to its finish. The
 * manager, the player data and the scene manager outlive a test, so the fixtures and several tests
 * put back what they changed. Rows for windows, menus and battles need Initialize after they are
 * loaded and before SetTutorialList. No overlay can be made here, so a started step is recognised
 * by its action list or by CurrentTutorialStep, and the resulting error is taken.
 */
#include "features/tutorial/tutorial_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_action.h"
#include "net/service_test.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/world_boss.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/scene_manager.h"

namespace {

/// A main chain of 1 -> 2 -> 3, and one window tutorial beside it.
struct TutorialTest : WithService<TableTest> {
    // Rows 500 and 501 name the same window on purpose: a later test shows that only the first of
    // them is ever played there. The three steps of the chain each start in a different way, so a
    // test reaches the start rule it needs by choosing how many steps are already completed.
    TutorialTest() {
        LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_TRIGGER"/>
            <Row ID="1" StartTrigger="TST_DUNGEON_START" TriggerValue="1" NextID="2"/>
            <Row ID="2" StartType="TST_CONTINUE" NextID="3" IsRewardPopup="true"/>
            <Row ID="3" StartTrigger="TST_ENTER_LOBBY"/>
            <Row ID="500" Independent="true" StartTrigger="TST_ENTER_WINDOW" IndependentValue="CUILobby"/>
            <Row ID="501" Independent="true" StartTrigger="TST_ENTER_WINDOW" IndependentValue="CUILobby"/>)");
        // The scene decides how CheckStart treats a step, so each test begins in the lobby and
        // changes the scene itself when it needs a battle or another place.
        CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
        Tutorial.Initialize();
    }
    // Runs before the base classes are torn down. The order at the end matters: Initialize leaves
    // CurrentTutorialStep at MAX_STEP, so the 0 has to be written after it or it would be lost.
    ~TutorialTest() override {
        // These tests have no screen: the overlay that would show a step cannot be made, and the step stays waiting.
        TakeError("[CUITutorialActionPopup]");
        CSceneManager::Instance().CurrentScene = m_SceneBefore;
        Tutorial.Initialize();
        Tutorial.CurrentTutorialStep = 0;
    }

    // Member initializers run before the constructor's body, so this holds the scene from before
    // the test and not the lobby that the body sets. Moving the assignment of the lobby into an
    // earlier initializer would make the destructor restore the wrong scene.
    SCENE_TYPE m_SceneBefore = CSceneManager::Instance().CurrentScene;

    // A reference to the singleton, not an object of the test's own: whatever a test leaves in it
    // is seen by the next user until Initialize clears it.
    CTutorialManager& Tutorial = CTutorialManager::Instance();
};

// The walk begins at the head of the chain and stops at the first step not in the list. With {2}
// done it therefore stops at 1, though a later step is finished, and with {0, 1, 77} it passes 1
// and stops at 2. With all three done it runs off the end and gives 1000.
TEST_F(TutorialTest, TheCurrentStepIsTheFirstOfTheChainNotCompleted) {
    struct Case {
        std::vector<int> completed;
        int current;
    };
    for (const Case& c :
         {Case{{}, 1}, Case{{1}, 2}, Case{{1, 2}, 3}, Case{{2}, 1}, Case{{1, 2, 3}, 1000}, Case{{0, 1, 77}, 2}}) {
        Tutorial.SetTutorialList(c.completed);
        EXPECT_EQ(Tutorial.CurrentTutorialStep, c.current) << ::testing::PrintToString(c.completed);
    }
    // Ids that name no step are not kept.
    Tutorial.SetTutorialList({1, 77, 0});
    // CompletedSteps is compared as a whole, so the 77 and the 0 must be dropped when the list is
    // set, not merely be ignored by the walk.
    EXPECT_EQ(Tutorial.CompletedSteps(), std::vector<int>{1});
}

TEST_F(TutorialTest, WithTutorialsSwitchedOffEveryStepCountsAsDone) {
    // The switch is read while SetTutorialList runs, which then fills the completed list with
    // every row of the table, the independent 500 and 501 included. It is static and shared by all
    // tests, so it is turned on again before anything is checked.
    CTutorialManager::IsEnableTutorial = false;
    Tutorial.SetTutorialList({});
    CTutorialManager::IsEnableTutorial = true;
    EXPECT_EQ(Tutorial.CompletedSteps(), (std::vector<int>{1, 2, 3, 500, 501}));
    EXPECT_EQ(Tutorial.CurrentTutorialStep, CTutorialManager::MAX_STEP);
    EXPECT_FALSE(Tutorial.CheckStart());
}

TEST_F(TutorialTest, AChainThatLoopsBackHasNoCurrentStep) {
    // Steps 1 and 2 point at each other and both are done, so following NextID finds no open step
    // and never meets an end. Both lookups have to notice this and give MAX_STEP; without that the
    // test would hang and not fail.
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="1" NextID="2"/><Row ID="2" NextID="1"/>)");
    Tutorial.SetTutorialList({1, 2});
    EXPECT_EQ(Tutorial.CurrentTutorialStep, CTutorialManager::MAX_STEP);
    EXPECT_EQ(Tutorial.CheckNextTutorialStep(1), CTutorialManager::MAX_STEP);
}

// The argument is the step to go on from, and 0 stands before the head of the chain. With 2 done,
// 0 gives 1, and 1 passes over 2 to give 3. The last step and an id with no row, 9, both give
// MAX_STEP, so a caller can't tell these two apart by the result.
TEST_F(TutorialTest, TheNextStepSkipsCompletedOnesAndEndsWithTheChain) {
    Tutorial.SetTutorialList({2});
    EXPECT_EQ(Tutorial.CheckNextTutorialStep(0), 1);
    EXPECT_EQ(Tutorial.CheckNextTutorialStep(1), 3);
    EXPECT_EQ(Tutorial.CheckNextTutorialStep(3), CTutorialManager::MAX_STEP);
    EXPECT_EQ(Tutorial.CheckNextTutorialStep(9), CTutorialManager::MAX_STEP);
}

// Ending a window tutorial goes back to the main step it interrupted; ending a main step moves on only when asked;
// ending step 0 starts the list afresh. None of them counts the step as saved.
TEST_F(TutorialTest, EndingAStepChoosesTheNextWithoutSavingIt) {
    // Each case starts from the same state, with 1 completed, 2 interrupted and 9 current. Case
    // 500 gets its 2 from TempTutorialStep, while case 1 gets the same 2 by following the chain.
    // Case 0 empties the completed list, which makes 1 the open step again.
    const struct {
        int step;
        bool next;
        int current;
        std::vector<int> completed;
    } cases[] = {
        {500, true, 2, {1}},
        {1, true, 2, {1}},
        {2, false, 9, {1}},
        {0, true, 1, {}},
    };
    for (const auto& c : cases) {
        Tutorial.SetTutorialList({1});
        Tutorial.TempTutorialStep = 2;
        // No row has the id 9, so it can only still be there if SetClearStep left the current step
        // alone. That is what the case with next set to false expects.
        Tutorial.CurrentTutorialStep = 9;
        Tutorial.IsTutorial = true;
        Tutorial.CurrentActionIndex = 3;
        Tutorial.SetClearStep(c.step, c.next);
        EXPECT_EQ(Tutorial.CurrentTutorialStep, c.current) << c.step;
        EXPECT_EQ(Tutorial.CompletedSteps(), c.completed) << c.step;
        EXPECT_FALSE(Tutorial.IsTutorial);
        EXPECT_EQ(Tutorial.CurrentActionIndex, 0);
    }
}

// Nothing is pumped between the call and the checks, so the callback must have run inside
// SaveFromCheckNext itself. The counter proves that it ran once; without it the checks inside the
// lambda would pass even if the lambda were never called.
TEST_F(TutorialTest, ASavedStepGoesOnAtOnceWithoutARequestOrRewards) {
    Tutorial.SetTutorialList({1, 2});
    int continued = 0;
    Tutorial.SaveFromCheckNext(2, [&](const std::string& text, const RewardInfoList& rewards) {
        ++continued;
        EXPECT_TRUE(text.empty());
        EXPECT_TRUE(rewards.empty());
    });
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(Tutorial.IsRequest);
    EXPECT_TRUE(Service.Requests("user/tutorialComplete").empty());
}

// Every field is first given a value that differs from its cleared one, so that a field Initialize
// forgets would show. A new field of the session's state belongs in both halves of this test.
TEST_F(TutorialTest, ALoginForgetsEverythingOfTheSessionBefore) {
    Tutorial.SetTutorialList({1, 2});
    Tutorial.IsTutorial = true;
    Tutorial.IsRequest = true;
    Tutorial.IsResultOpen = true;
    Tutorial.IsWait = true;
    Tutorial.DungeonClearedStep = 2;
    Tutorial.m_TempSaveList = {2};
    Tutorial.AddCloseAction([] {});

    Tutorial.Initialize();
    EXPECT_FALSE(Tutorial.IsTutorial || Tutorial.IsRequest || Tutorial.IsResultOpen || Tutorial.IsWait);
    EXPECT_TRUE(Tutorial.CompletedSteps().empty());
    EXPECT_TRUE(Tutorial.m_TempSaveList.empty());
    EXPECT_EQ(Tutorial.DungeonClearedStep, 0);
    EXPECT_FALSE(Tutorial.OnActionPopupEndCallback);
    // After Initialize there is no step to play, not even the first of the chain. Only
    // SetTutorialList, called with the account's completed ids, picks the current step.
    EXPECT_EQ(Tutorial.CurrentTutorialStep, CTutorialManager::MAX_STEP);
}

// Step 1 waits for a dungeon but is started in the lobby, so the manager looks for the row that
// leads there. Row 11 names move group 7 and is replaced by that group's rows 70 and 71; row 10
// before it is dropped and row 12 after it is kept, which gives 70, 71, 12.
TEST_F(TutorialTest, ABattleStepTestedInTheLobbyStartsAtItsMoveGroupWithoutTheDialogsBeforeIt) {
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Defaults Group="1"/>
        <Row ID="10" NoticeType="TALK_BOX"/>
        <Row ID="11" ActionEvent="MOVE_DUNGEON" ActionEventValueList="7"/>
        <Row ID="12" NoticeType="TALK_BOX"/>)");
    LoadRows(TEMPLET_TYPE::TutorialMoveGroupTemplet, R"(<Defaults Group="7" NoticeType="FOCUS_BOX"/>
        <Row ID="70" FocusRootUI="CUIMenu" FocusTargetUI="Button_Adventure"/><Row ID="71" FocusRootUI="CUIDungeonInfo"/>)");
    Tutorial.SetTutorialList({});
    EXPECT_TRUE(Tutorial.CheckStart());

    ASSERT_TRUE(Tutorial.GetCurrentAction());
    std::vector<int> ids;
    for (const auto& action : Tutorial.Actions()) ids.push_back(action->ID);
    EXPECT_EQ(ids, (std::vector<int>{70, 71, 12}));
}

TEST_F(TutorialTest, ABattleStepWithoutAMoveRowDoesNotStartInTheLobby) {
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Row ID="10" Group="1" NoticeType="TALK_BOX"/>)");
    Tutorial.SetTutorialList({});
    // The true result doesn't mean that a step was started: here nothing is running and the list
    // is empty. Callers who need to know that have to look at IsTutorial or at the list.
    EXPECT_TRUE(Tutorial.CheckStart());
    EXPECT_FALSE(Tutorial.IsTutorial);
    EXPECT_TRUE(Tutorial.Actions().empty());
}

// Step 2 has the start type TST_CONTINUE, so it needs no trigger and starts even in
// SCENE_TYPE::AGIT. Its list holds one action, which makes the end of that action the end of the
// step.
TEST_F(TutorialTest, AContinuingStepStartsInAnySceneAndItsEndInBattleWaitsForTheBattle) {
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Row ID="20" Group="2" NoticeType="TALK_BOX"/>)");
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::AGIT;
    Tutorial.SetTutorialList({1});
    EXPECT_TRUE(Tutorial.CheckStart());
    EXPECT_EQ(Tutorial.Actions().size(), 1u);

    // Its last action ends in battle: the step is put aside for the battle's end, not sent now.
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::DUNGEON;
    Tutorial.IsTutorial = true;  // the overlay that would keep it running cannot be made here
    // In a battle the end of the step moves the chain to 3 at once, but 2 is only noted in
    // DungeonClearedStep. It stays unsaved, because a battle that is lost or given up must be able
    // to bring the player back to it.
    Tutorial.CheckNext();
    EXPECT_EQ(Tutorial.DungeonClearedStep, 2);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 3);
    EXPECT_FALSE(Tutorial.IsClearStep(2));
    EXPECT_TRUE(Service.Requests("user/tutorialComplete").empty());
}

TEST_F(TutorialTest, TheStepAfterTheNameEntryWaitsForTheLobbyWindow) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet,
             R"(<Row ID="1" NextID="42"/><Row ID="42" StartType="TST_TRIGGER" StartTrigger="TST_ENTER_LOBBY"/>)");
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Row ID="420" Group="42" NoticeType="TALK_BOX"/>)");
    Tutorial.SetTutorialList({1});
    // CheckStart answers true here as well although it builds no list. The empty list is what
    // shows that the step is being held back.
    EXPECT_TRUE(Tutorial.CheckStart());
    EXPECT_TRUE(Tutorial.Actions().empty());
}

// An action's kind is chosen from two fields in a fixed order: the event is looked at first, then
// the trigger, and a row with neither becomes a dialog. The first case sets both fields, which is
// the only way to see that the event wins.
TEST_F(TutorialTest, ARowIsAnEventBeforeATriggerAndADialogWithNeither) {
    using Event = TUTORIAL_ACTION_EVENT;
    using Trigger = TUTORIAL_ACTION_TRIGGER;
    const struct {
        Event event;
        Trigger trigger;
        std::string_view kind;
    } cases[] = {{Event::BATTLE_AUTO_OFF, Trigger::BATTLE_GET_TURN, "CTutorialActionEvent"},
                 {Event::NONE, Trigger::BATTLE_GET_TURN, "CTutorialActionTrigger"},
                 {Event::NONE, Trigger::NONE, "CTutorialActionDialog"}};
    CTutorialManager::ActionList list;
    for (const auto& [event, trigger, kind] : cases)
        CTutorialManager::CreateActionData({.ActionEvent = event, .StartTrigger = trigger}, list);
    // The loop below uses the position in the list as an index into the cases, so the sizes must
    // agree before it runs. They agree only because each call of CreateActionData appends one
    // action and keeps the order.
    ASSERT_EQ(list.size(), std::size(cases));
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->KindName(), cases[i].kind) << i;
}

// A check is a row that is never shown itself. When it holds, StartTriggerValue02 is the ID of the
// action to go to, not its position: 23 is found as the fourth row, so CurrentActionIndex is 3,
// and that is also the last action of the step.
TEST_F(TutorialTest, ChecksChooseTheActionToShow) {
    // 20 jumps to 23 in the lobby; 21 and 22 are passed over.
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Defaults Group="2"/>
        <Row ID="20" StartTrigger="CHECK_MOVE_WORLD" StartTriggerValue02="23"/>
        <Row ID="21" NoticeType="TALK_BOX"/><Row ID="22" NoticeType="TALK_BOX"/><Row ID="23" NoticeType="TALK_BOX"/>)");
    Tutorial.SetTutorialList({1});
    Tutorial.CheckStart();
    ASSERT_TRUE(Tutorial.GetCurrentAction());
    EXPECT_EQ(Tutorial.CurrentActionIndex, 3);
    EXPECT_EQ(Tutorial.GetCurrentAction()->ID, 23);
    EXPECT_TRUE(Tutorial.IsLastStep());

    // Outside the lobby the check goes on to the next action.
    Tutorial.SetStop();
    // CreateActionList is called directly, so the same rows are evaluated again for the new scene
    // without going through CheckStart. The check fails outside the lobby, and the next row, 21,
    // is shown.
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::AGIT;
    Tutorial.CreateActionList();
    EXPECT_EQ(Tutorial.GetCurrentAction()->ID, 21);
}

// Each check sits in row 20 with row 21 as the start of its lesson and row 23 as the place behind
// it. A case that expects 23 therefore means that the lesson is passed over, and one that expects
// 21 means that it is played.
TEST_F(TutorialTest, ChecksOfThePlayersCharactersPassOverLessonsThatAreNotNeeded) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7" BasicStar="3"/>)");
    // A league left behind by an earlier test of the same run would count as set.
    CPlayer::WorldBoss().m_CurrentLeagueTemplet = nullptr;
    CPlayer::CharacterInventory().RemoveAll();
    // The one character has ID 7 and level 10. Against "7,5" the level is reached and the lesson
    // is passed over; against "7,20" it is not, so the lesson is shown; "8,20" asks for a
    // character the player doesn't own, which also passes the lesson over.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = 7, .Level = 10});
    struct Case {
        const char* check;
        const char* values;
        int shown;
    };
    const Case cases[] = {
        {"CHECK_CHARACTER_LEVEL", "7,5", 23},     // already past level 5
        {"CHECK_CHARACTER_LEVEL", "7,20", 21},    // still to grow
        {"CHECK_CHARACTER_LEVEL", "8,20", 23},    // not owned
        {"CHECK_CHARACTER_COUNT", "0,0", 23},     // owns more than none
        {"CHECK_ITEM_ENCHANT", "0", 23},          // no weapon to enchant
        {"CHECK_ITEM_BREAKLIMIT", "0", 21},       // nothing past its limit
        {"CHECK_AWAKEN_NODE_LEVEL", "5", 21},     // no such node yet
        {"CHECK_WORLD_BOSS_LEAGUE_SET", "0", 21}  // no league
    };
    for (const Case& c : cases) {
        LoadRows(TEMPLET_TYPE::TutorialActionTemplet, Format(R"(<Defaults Group="2"/>
                    <Row ID="20" StartTrigger="{0}" StartTriggerValue01="{1}" StartTriggerValue02="23"/>
                    <Row ID="21" NoticeType="TALK_BOX"/><Row ID="22" NoticeType="TALK_BOX"/>
                    <Row ID="23" NoticeType="TALK_BOX"/>)",
                                                             c.check, c.values));
        // The step of the case before is stopped first, so that each check is evaluated by a fresh
        // start and not answered from a list built for other rows.
        Tutorial.SetStop();
        Tutorial.SetTutorialList({1});
        Tutorial.CheckStart();
        ASSERT_TRUE(Tutorial.GetCurrentAction()) << c.check << " " << c.values;
        EXPECT_EQ(Tutorial.GetCurrentAction()->ID, c.shown) << c.check << " " << c.values;
    }
    // The inventory belongs to the player and not to the fixture, whose destructor doesn't touch
    // it, so the character has to be removed here or later tests would find it.
    CPlayer::CharacterInventory().RemoveAll();
}

TEST_F(TutorialTest, AStepWhoseChecksLeadNowhereEndsWithoutASave) {
    struct Case {
        const char* rows;
        bool circle;
    };
    // Two ways in which no action can be reached: 25 is no row of the step, and 20 is the jumping
    // row itself. Only the second is reported as an error, since the walk has to be broken off;
    // the first simply runs out of actions.
    const Case cases[] = {
        {R"(<Row ID="20" Group="2" StartTrigger="JUMP" StartTriggerValue02="25"/>)", false},
        // A jump that lands on itself would walk for ever.
        {R"(<Row ID="20" Group="2" StartTrigger="JUMP" StartTriggerValue02="20"/>)", true},
    };
    for (const Case& c : cases) {
        LoadRows(TEMPLET_TYPE::TutorialActionTemplet, c.rows);
        Tutorial.SetTutorialList({1});
        Tutorial.CheckStart();
        EXPECT_FALSE(Tutorial.IsTutorial);
        EXPECT_EQ(CountWarnings("CUITutorialActionPopup::Open"), 0);  // nothing was to be shown
        EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);                   // not saved, so still current
        EXPECT_TRUE(Service.Requests("user/tutorialComplete").empty());
        // TakeError gives the number of matching errors, so the expected 0 of the first case is a
        // check too: a jump to a missing row must not be reported as a circle.
        EXPECT_EQ(TakeError("lead round in a circle"), c.circle ? 1 : 0);
    }
}

// There is a single place for a parked action and no queue. The second AddCloseAction overwrites
// the first, so running the callback sets ran to 2 and the first lambda is lost without having
// run.
TEST_F(TutorialTest, ALaterCloseActionReplacesTheParkedOne) {
    int ran = 0;
    Tutorial.AddCloseAction([&ran] { ran = 1; });
    Tutorial.AddCloseAction([&ran] { ran = 2; });
    Tutorial.OnActionPopupEndCallback();
    EXPECT_EQ(ran, 2);
    Tutorial.RemoveCloseAction();
    EXPECT_FALSE(Tutorial.OnActionPopupEndCallback);
}

// The step has one action, so running that action's OnEnd ends the whole step: one request is sent
// with the step's id, 2, and only after the reply does 2 count as done and 3 become current.
// RunToEnd is needed because OnEnd returns work that has to be run.
TEST_F(TutorialTest, FinishingAStepSavesItAndTheChainMovesOn) {
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Row ID="20" Group="2" NoticeType="TALK_BOX"/>)");
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");
    Tutorial.SetTutorialList({1});
    Tutorial.CheckStart();
    ASSERT_TRUE(Tutorial.GetCurrentAction());

    EXPECT_TRUE(RunToEnd(Tutorial.GetCurrentAction()->OnEnd()));
    ASSERT_EQ(Service.Requests("user/tutorialComplete").size(), 1u);
    EXPECT_EQ(Service.Last("user/tutorialComplete")["TutorialID"].AsInt64(), 2);
    EXPECT_TRUE(Tutorial.IsClearStep(2));
    EXPECT_FALSE(Tutorial.IsRequest);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 3);
}

// A refusal still lets the flow run to its end, so success can't be read from RunToEnd. What tells
// it is that 2 stays unsaved and current, with action 20 still in place. IsRequest must be
// released as well, or the step could not be ended a second time.
TEST_F(TutorialTest, ARefusedSaveLeavesTheStepRunningOnItsLastAction) {
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Row ID="20" Group="2" NoticeType="TALK_BOX"/>)");
    Service.AnswerNext("user/tutorialComplete", ServiceReply::Code(int(SYSTEM_LOG::SL_USER_TUTORIAL_1)));
    Tutorial.SetTutorialList({1});
    Tutorial.CheckStart();

    EXPECT_TRUE(RunToEnd(Tutorial.GetCurrentAction()->OnEnd()));
    EXPECT_FALSE(Tutorial.IsClearStep(2));
    EXPECT_FALSE(Tutorial.IsRequest);
    EXPECT_EQ(Tutorial.GetCurrentAction()->ID, 20);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);
}

// Step 2 has a RewardID and its first action waits for the reward. Taking the reward sends the
// save early, so the step counts as done while its second action is still to be played, and being
// saved must not be taken to mean being over.
TEST_F(TutorialTest, ARewardTriggerSavesTheStepAtOnceAndItsEndSendsNothingMore) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_TRIGGER"/>
        <Row ID="1" StartTrigger="TST_DUNGEON_START" TriggerValue="1" NextID="2"/>
        <Row ID="2" StartType="TST_CONTINUE" NextID="3" RewardID="9"/>
        <Row ID="3" StartTrigger="TST_ENTER_LOBBY"/>)");
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Defaults Group="2"/>
        <Row ID="20" StartTrigger="GET_REWARD"/><Row ID="21" NoticeType="TALK_BOX"/>)");
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");
    Tutorial.SetTutorialList({1});
    Tutorial.CheckStart();
    ASSERT_EQ(Tutorial.GetCurrentAction()->ID, 20);

    Tutorial.GetReward();
    // GetReward gives the test nothing to run to its end, so the test pumps until IsRequest falls.
    // The checks below would be too early without this wait.
    EXPECT_TRUE(RunUntil([&] { return !Tutorial.IsRequest; }));
    EXPECT_TRUE(Tutorial.IsClearStep(2)) << "the reward saves the step before its last action";
    EXPECT_EQ(Tutorial.CurrentActionIndex, 1) << "and the step goes on to its next action";
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);

    // The end of the list finds the step saved: nothing more is sent, and the chain moves on.
    EXPECT_TRUE(RunToEnd(Tutorial.GetCurrentAction()->OnEnd()));
    EXPECT_EQ(Service.Requests("user/tutorialComplete").size(), 1u);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 3);
}

// The first argument is included and the second is not: of 1 to 4 the steps 1, 2 and 3 are
// considered, and 2 is left out because it is done. New ids are appended in the order of saving,
// which is why the completed list reads 2, 1, 3.
TEST_F(TutorialTest, ARunOfStepsIsSavedOneRequestAtATime) {
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");
    Tutorial.SetTutorialList({2});
    EXPECT_TRUE(RunToEnd(Tutorial.RequestAndSave(1, 4)));
    std::vector<int> sent;
    for (const Json& request : Service.Requests("user/tutorialComplete"))
        sent.push_back(int(request["TutorialID"].AsInt64()));
    EXPECT_EQ(sent, (std::vector<int>{1, 3}));  // 2 was done already
    EXPECT_EQ(Tutorial.CompletedSteps(), (std::vector<int>{2, 1, 3}));

    // With both ends equal the range is empty: the work still runs to its end, and the total stays
    // at the two requests sent before.
    EXPECT_TRUE(RunToEnd(Tutorial.RequestAndSave(5, 5)));
    EXPECT_EQ(Service.Requests("user/tutorialComplete").size(), 2u);
}

// Starting 500 puts the chain's step 2 into TempTutorialStep and makes 500 current. Ending it
// brings 2 back but doesn't mark 500 as done, so the window still counts as open until
// CompleteStep is called.
TEST_F(TutorialTest, AnIndependentStepReturnsToTheStepItInterrupted) {
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Row ID="50" Group="500" NoticeType="TALK_BOX"/>)");
    Tutorial.SetTutorialList({1});
    Tutorial.CheckStartIndependentWindow("CUILobby");
    EXPECT_EQ(Tutorial.GetCurrentAction()->ID, 50);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 500);
    EXPECT_EQ(Tutorial.TempTutorialStep, 2);

    Tutorial.SetClearStep(500, true);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);
    EXPECT_FALSE(Tutorial.IsClearIndenpendentWindow("CUILobby"));
    Tutorial.CompleteStep(500);
    EXPECT_TRUE(Tutorial.IsClearIndenpendentWindow("CUILobby"));
    // The second row of the same window never comes: the first one took the window's place.
    Tutorial.CheckStartIndependentWindow("CUILobby");
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);
    // Row 501 names the same window and is not completed, yet the window counts as finished,
    // because for this window only the first row is considered.
    EXPECT_TRUE(Tutorial.IsClearIndenpendentWindow("CUILobby"));
}

// Walks through the independent starts one after another on the same manager, so each part relies
// on the SetClearStep before it having brought the chain's step 2 back. Two rules are compared: a
// menu's tutorial starts when it is due, while the area's and the boss's start on every call.
TEST_F(TutorialTest, EachEventStartsItsOwnTutorialAsOftenAsItsRuleSays) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_TRIGGER" Independent="true"/>
        <Row ID="1" Independent="false" StartTrigger="TST_DUNGEON_START" TriggerValue="1" NextID="2"/>
        <Row ID="2" Independent="false" StartTrigger="TST_ENTER_LOBBY"/>
        <Row ID="600" StartTrigger="TST_ENTER_CONTENT" TriggerValue="4"/>
        <Row ID="601" StartTrigger="TST_ENTER_WORLDMAP" TriggerValue="1001"/>
        <Row ID="602" StartTrigger="TST_BOSS_ENTER_BREK" TriggerValue="100105"/>
        <Row ID="603" StartTrigger="TST_DUNGEON_RESULT" IndependentValue="DM_NORMAL" TriggerValue="100102"/>
        <Row ID="604" StartTrigger="TST_DUNGEON_RESULT" IndependentValue="DM_NORMAL" TriggerValue="100103"/>)");
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Defaults NoticeType="TALK_BOX"/>
        <Row ID="60" Group="600"/><Row ID="61" Group="601"/><Row ID="62" Group="602"/><Row ID="63" Group="603"/>
        <Row ID="64" Group="604"/>)");
    // The fixture's own Initialize ran before these rows were loaded. It is run again so that the
    // manager works with them, and it has to come before SetTutorialList because it clears the
    // completed steps.
    Tutorial.Initialize();
    Tutorial.SetTutorialList({1});
    // Without a screen no overlay shows a started step, so what tells a start is the step made current.

    // A menu's tutorial starts once it is due, and not again while it is the current step.
    Tutorial.CheckStartIndependentMenu(MENU_STATE::SIDESTORY);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 600);
    EXPECT_EQ(Tutorial.TempTutorialStep, 2);
    // Taking the errors also removes them. The 0 expected after the second call therefore covers
    // only what that call caused, and the check on overlays makes sure that the first call did try
    // to show something.
    const int overlays = TakeError("[CUITutorialActionPopup]");
    EXPECT_FALSE(Tutorial.CheckStartIndependentMenu(MENU_STATE::SIDESTORY));
    EXPECT_EQ(TakeError("[CUITutorialActionPopup]"), 0) << "no second start";
    EXPECT_GT(overlays, 0);
    Tutorial.SetClearStep(600, true);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);

    // A dungeon mode's results: only the dungeon that the row names starts its tutorial.
    Tutorial.CheckStartIndependentDungeonResult(DUNGEON_MODE::DM_NORMAL, 100103);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 604);
    Tutorial.SetClearStep(604, true);
    Tutorial.CheckStartIndependentDungeonResult(DUNGEON_MODE::DM_NORMAL, 100101);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 2) << "a dungeon of the mode without a tutorial of its own";

    // The area's opening and the boss's break start theirs at every call, done or not, and keep the chain's step.
    Tutorial.CompleteStep(601);
    Tutorial.CompleteStep(602);
    Tutorial.TempTutorialStep = 0;  // as after a sign-in: no step was interrupted before
    // Two rounds are needed to show a repeated start: 601 and 602 are already completed, and each
    // round still makes them current. Step 2 also has to come back each time, although
    // TempTutorialStep was 0 before the first start.
    for (int round = 0; round < 2; ++round) {
        Tutorial.CheckStartIndependentAreaOpenPopUp(1001);
        EXPECT_EQ(Tutorial.CurrentTutorialStep, 601) << round;
        Tutorial.SetClearStep(601, true);
        EXPECT_EQ(Tutorial.CurrentTutorialStep, 2) << "back to the chain";
        Tutorial.CheckStartIndependentBossBreak(100105);
        EXPECT_EQ(Tutorial.CurrentTutorialStep, 602) << round;
        Tutorial.SetClearStep(602, true);
        EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);
    }
    EXPECT_FALSE(Tutorial.CheckStartIndependentAreaOpenPopUp(1002)) << "an area without a tutorial";
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);
}

// The second argument asks for completed steps to be skipped. With true the completed 800 and 801
// are refused and the current step doesn't move; with false the same calls start them again.
TEST_F(TutorialTest, ABattlesTutorialStartsAgainUnlessTheCallerSkipsCompletedOnes) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_DUNGEON" Independent="true"/>
        <Row ID="800" StartTrigger="TST_DUNGEON_START" TriggerValue="5001"/>
        <Row ID="801" StartTrigger="TST_DUNGEON_MODE" TriggerValue="21"/>)");
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Defaults NoticeType="TALK_BOX"/>
        <Row ID="80" Group="800"/><Row ID="81" Group="801"/>)");
    Tutorial.Initialize();
    Tutorial.SetTutorialList({});
    Tutorial.CompleteStep(800);
    Tutorial.CompleteStep(801);
    TakeError("[CUITutorialActionPopup]");
    const int before = Tutorial.CurrentTutorialStep;
    EXPECT_FALSE(Tutorial.CheckStartIndependentDungeonMode(5001, true));
    EXPECT_FALSE(Tutorial.CheckStartIndependentDungeonModeType(21, true));
    EXPECT_EQ(Tutorial.CurrentTutorialStep, before);
    Tutorial.CheckStartIndependentDungeonMode(5001, false);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 800);
    // Step 800 has not been ended at this point. Starting 801 simply takes its place as the
    // current step.
    Tutorial.CheckStartIndependentDungeonModeType(21, false);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 801);
    EXPECT_FALSE(Tutorial.CheckStartIndependentDungeonMode(5002, false)) << "a dungeon without a tutorial";
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 801);
    TakeError("[CUITutorialActionPopup]");
}

// The result tells the caller who moves the player. True means that the manager has already gone
// to the menu and the caller must not go there too; false means that the caller carries on, either
// because the menu has no tutorial or because its tutorial is done.
TEST_F(TutorialTest, AShortcutToAMenuWhoseTutorialIsDueGoesThereItselfAndTheCallerStops) {
    LoadRows(
        TEMPLET_TYPE::TutorialTemplet,
        R"(<Row ID="700" StartType="TST_TRIGGER" Independent="true" StartTrigger="TST_ENTER_CONTENT" TriggerValue="4"/>)");
    Tutorial.Initialize();
    Tutorial.SetTutorialList({});
    EXPECT_TRUE(Tutorial.CheckShortcutMenu(MENU_STATE::SIDESTORY, 2000001));
    // It moved to the side story, whose window cannot be made without a screen.
    TakeError("[CUISideStory]");
    EXPECT_FALSE(Tutorial.CheckShortcutMenu(MENU_STATE::DMGOLD, 0)) << "no tutorial of its own";
    Tutorial.CompleteStep(700);
    EXPECT_FALSE(Tutorial.CheckShortcutMenu(MENU_STATE::SIDESTORY, 2000001)) << "its tutorial is done";
}

// Having a row is not enough: the window's class also has to be built directly on the window
// class. For a class built on another window IsClearIndenpendentWindow answers true although step
// 603 was never saved, so true means that nothing is due, not that something was completed.
TEST_F(TutorialTest, OnlyAWindowBuiltRightOnTheWindowClassGetsAnIndependentStep) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_TRIGGER" Independent="true"
                                                         StartTrigger="TST_ENTER_WINDOW"/>
        <Row ID="600" IndependentValue="CUIAttendanceNewPopup"/> <Row ID="601" IndependentValue="CUIAttendancePopup"/>
        <Row ID="602" IndependentValue="CUILobby"/> <Row ID="603" IndependentValue="CUIPvpRewardSeasonPopup"/>)");
    Tutorial.Initialize();
    Tutorial.SetTutorialList({});
    EXPECT_FALSE(Tutorial.IsClearIndenpendentWindow("CUIAttendanceNewPopup")) << "a popup is a window of its own";
    EXPECT_FALSE(Tutorial.IsClearIndenpendentWindow("CUIAttendancePopup")) << "the classic board is one too";
    EXPECT_FALSE(Tutorial.IsClearIndenpendentWindow("CUILobby"));
    EXPECT_TRUE(Tutorial.IsClearIndenpendentWindow("CUIPvpRewardSeasonPopup")) << "built on another window: no step";
}

// Unlike the lobby, where the first row blocks the second, this window goes on to its next open
// row: with 610 done it starts 611, and it is finished only when both are done. The name is
// matched as a whole, so 612 of the window with the longer name stays open.
TEST_F(TutorialTest, AMonadGateWindowPlaysItsTutorialsOnePerOpening) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_TRIGGER" Independent="true"
                                                         StartTrigger="TST_ENTER_WINDOW" IndependentValue="CUIMonadGate"/>
        <Row ID="610"/> <Row ID="611"/> <Row ID="612" IndependentValue="CUIMonadGateNodeMain"/>)");
    Tutorial.Initialize();
    Tutorial.SetTutorialList({});
    Tutorial.CompleteStep(610);
    EXPECT_FALSE(Tutorial.IsClearIndenpendentWindow("CUIMonadGate")) << "the next tutorial of the window is due";
    Tutorial.CheckStartIndependentWindow("CUIMonadGate");
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 611);
    Tutorial.CompleteStep(611);
    EXPECT_TRUE(Tutorial.IsClearIndenpendentWindow("CUIMonadGate")) << "none of the window is left";
    EXPECT_FALSE(Tutorial.IsClearIndenpendentWindow("CUIMonadGateNodeMain")) << "the other window keeps its own";
}

// Step 2 has no NextID, so after saving 1 and 2 there is nothing to move to. The current step
// becomes MAX_STEP and IsTutorial is dropped, since a flag left set would keep a tutorial running
// without a step.
TEST_F(TutorialTest, ASkipOfTheLastStepsOfTheChainSavesThemAndEndsTheChain) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_TRIGGER"/>
        <Row ID="1" NextID="2" SkipList="1,2"/><Row ID="2"/>)");
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");
    Tutorial.SetTutorialList({});
    Tutorial.IsTutorial = true;
    EXPECT_TRUE(RunToEnd(Tutorial.SaveSkipSteps({1, 2})));
    EXPECT_EQ(Tutorial.CompletedSteps(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Tutorial.CurrentTutorialStep, CTutorialManager::MAX_STEP);
    EXPECT_FALSE(Tutorial.IsTutorial);
}

// Of the account's two stages only 100101 has been cleared, so step 2 is due for skipping and step
// 3 is not. Row 800 names the same cleared stage but has the start type TST_DUNGEON, and it must
// not turn up among the requests.
TEST_F(TutorialTest, StepsTheAccountHasGoneBeyondAreSkippedAfterTheUserInformationLoads) {
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_TRIGGER"/>
        <Row ID="1" NextID="2"/>
        <Row ID="2" NextID="3" AutoSkipType="CLEAR_DUNGEON" AutoSkipTypeValue="100101"/>
        <Row ID="3" NextID="4" AutoSkipType="CLEAR_DUNGEON" AutoSkipTypeValue="100102"/>
        <Row ID="4"/>
        <Row ID="800" Independent="true" StartType="TST_DUNGEON" AutoSkipType="CLEAR_DUNGEON"
             AutoSkipTypeValue="100101"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="100101"/><Row ID="100102"/>)");
    dungeons.SetDungeonData({.DungeonID = 100101, .ClearCount = 1});
    // This stage has an entry without a ClearCount. It shows that being known to the account isn't
    // enough for a skip: step 3, which names it, stays and becomes the current step.
    dungeons.SetDungeonData({.DungeonID = 100102});
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");

    // With the whole chain behind the account nothing is looked at, not even the steps beside the chain.
    Tutorial.SetTutorialList({1, 2, 3, 4});
    EXPECT_EQ(Tutorial.CurrentTutorialStep, CTutorialManager::MAX_STEP);
    EXPECT_TRUE(RunToEnd(Tutorial.CheckAutoSkip()));
    EXPECT_TRUE(Service.Requests("user/tutorialComplete").empty());

    // Only the step whose stage is cleared is saved; the battle's own tutorial is never saved.
    Tutorial.SetTutorialList({1});
    EXPECT_TRUE(RunToEnd(Tutorial.CheckAutoSkip()));
    std::vector<int> sent;
    for (const Json& request : Service.Requests("user/tutorialComplete"))
        sent.push_back(int(request["TutorialID"].AsInt64()));
    EXPECT_EQ(sent, (std::vector<int>{2}));
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 3);
    TakeError("[CUIMessageBox]");  // the busy indicator, which has no screen here
}

// A step that hands the player an item to practise on is passed over once none of it is left to practise with.
TEST_F(TutorialTest, AnItemStepIsSkippedWhenThePlayerHoldsNoneOfTheItem) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="21101" ItemType="IT_MATERIAL" CanStack="true"/>)");
    // The row is filled by hand and never enters a table, because IsAutoSkip is static and judges
    // only the row it is given together with the player's items.
    CTutorialTemplet row;
    row.AutoSkipType = TUTORIAL_AUTOSKIP_TYPE::GET_ITEM;
    row.AutoSkipTypeValue = 21101;
    CItemInventory& items = CPlayer::ItemInventory();
    items.RemoveAll();
    EXPECT_TRUE(CTutorialManager::IsAutoSkip(row)) << "none held";
    // A stack with a quantity of 0 exists in the inventory but is treated like no stack at all, so
    // the rule goes by the quantity held and not by whether an entry is found.
    items.CreateItems({WSItemData{.ItemUID = 1, .ItemID = 21101, .Quantity = 0}});
    EXPECT_TRUE(CTutorialManager::IsAutoSkip(row)) << "a stack of none";
    // The next stack uses the same ItemUID, so the empty one is removed first to leave a single
    // entry for the check.
    items.RemoveAll();
    items.CreateItems({WSItemData{.ItemUID = 1, .ItemID = 21101, .Quantity = 2}});
    EXPECT_FALSE(CTutorialManager::IsAutoSkip(row)) << "one held";
    items.RemoveAll();
    row.AutoSkipType = TUTORIAL_AUTOSKIP_TYPE::NONE;
    EXPECT_FALSE(CTutorialManager::IsAutoSkip(row));
}

// The list names the steps to save, not the step being skipped. Step 2 lists 3, so 3 is the id
// that is sent, and the chain goes on from there to 4.
TEST_F(TutorialTest, ASkipSavesWhatItsListStillLacksOrFinishesTheStepWhenNothingIs) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_TRIGGER"/>
        <Row ID="1" NextID="2"/><Row ID="2" NextID="3" SkipList="3"/><Row ID="3" NextID="4" SkipList="1"/>
        <Row ID="4" StartTrigger="TST_ENTER_LOBBY"/>)");
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");

    // One step in the list: it is the one saved, and the chain goes on after it.
    Tutorial.SetTutorialList({1});
    ASSERT_EQ(Tutorial.CurrentTutorialStep, 2);
    Tutorial.Skip();
    EXPECT_TRUE(RunUntil([&] { return !Tutorial.IsRequest; }));
    std::vector<int> sent;
    for (const Json& request : Service.Requests("user/tutorialComplete"))
        sent.push_back(int(request["TutorialID"].AsInt64()));
    EXPECT_EQ(sent, (std::vector<int>{3}));
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 4);

    // A list of steps already saved: the step ends as if its last action had, and is saved itself.
    Tutorial.CurrentTutorialStep = 3;
    Tutorial.IsTutorial = true;
    Tutorial.CompleteStep(1);
    Tutorial.Skip();
    EXPECT_TRUE(RunUntil([&] { return !Tutorial.IsRequest; }));
    EXPECT_EQ(Service.Requests("user/tutorialComplete").size(), 1u) << "step 3 was saved by the skip before";
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 4);
}

// A list of several steps saves every unsaved step from its first up to the one after its last, also a step it does
// not name, and moves there: the skipped step's other actions are not shown again.
TEST_F(TutorialTest, ASkipOfSeveralStepsSavesTheWholeRunAndMovesPastItsLast) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Defaults StartType="TST_TRIGGER"/>
        <Row ID="1" NextID="2" SkipList="2,4"/><Row ID="2" NextID="3"/><Row ID="3" NextID="4"/>
        <Row ID="4" NextID="5"/><Row ID="5" StartTrigger="TST_ENTER_LOBBY"/>)");
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");
    Tutorial.SetTutorialList({});
    ASSERT_EQ(Tutorial.CurrentTutorialStep, 1);
    Tutorial.IsTutorial = true;
    Tutorial.CurrentActionIndex = 1;
    Tutorial.Skip();
    // Three requests go out one after another, so the test waits for the state at the end of the
    // run and not for a single request to finish.
    EXPECT_TRUE(RunUntil([&] { return Tutorial.CurrentTutorialStep == 5; }));
    std::vector<int> sent;
    for (const Json& request : Service.Requests("user/tutorialComplete"))
        sent.push_back(int(request["TutorialID"].AsInt64()));
    EXPECT_EQ(sent, (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(Tutorial.IsTutorial);
    EXPECT_EQ(Tutorial.CurrentActionIndex, 0);
}

// Step 2 was played in the battle but is still waiting to be saved when the chain already stands
// at 3. After the loss the chain goes back to 2, the waiting list is emptied and nothing is sent.
// IsLobbyExit and IsTutorial are both set for the replay.
TEST_F(TutorialTest, ABattleLostWithAStepWaitingPlaysThatStepAgainFromTheLobby) {
    Tutorial.SetTutorialList({1});
    Tutorial.CurrentTutorialStep = 3;
    Tutorial.m_TempSaveList = {2};
    // An optional tells three outcomes apart: the callback was not called, it was called with
    // false, or it was called with true. A plain bool starting as false would pass the first check
    // even if nothing had been called.
    std::optional<bool> next;
    EXPECT_TRUE(RunToEnd(Tutorial.CheckDungeonSave([&next](bool value) { next = value; })));
    EXPECT_EQ(next, false);
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);
    EXPECT_TRUE(Tutorial.IsLobbyExit && Tutorial.IsTutorial);
    EXPECT_TRUE(Tutorial.m_TempSaveList.empty());
    EXPECT_TRUE(Service.Requests("user/tutorialComplete").empty());

    // Nothing waiting: the battle's end goes on as usual.
    next.reset();
    EXPECT_TRUE(RunToEnd(Tutorial.CheckDungeonSave([&next](bool value) { next = value; })));
    EXPECT_EQ(next, true);
}

// The same call as after a loss, but with a battle scene whose FinishType is CLEAR. Only step 1 is
// waiting, yet 1 and 2 are both sent, because the save runs from the waiting step up to the
// current step 3 without including it. The callback then gets true.
TEST_F(TutorialTest, ABattleClearedWithAStepWaitingSavesTheStepsUpToTheCurrentOne) {
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    scene->FinishType = FINISH_TYPE::CLEAR;
    Tutorial.SetTutorialList({});
    Tutorial.CurrentTutorialStep = 3;
    Tutorial.m_TempSaveList = {1};
    Tutorial.DungeonClearedStep = 1;
    std::optional<bool> next;
    EXPECT_TRUE(RunToEnd(Tutorial.CheckDungeonSave([&next](bool value) { next = value; })));
    EXPECT_EQ(next, true);
    std::vector<int> sent;
    for (const Json& request : Service.Requests("user/tutorialComplete"))
        sent.push_back(int(request["TutorialID"].AsInt64()));
    EXPECT_EQ(sent, (std::vector<int>{1, 2}));  // the current step is still to be played
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 3);
    EXPECT_EQ(Tutorial.DungeonClearedStep, 0);
    EXPECT_FALSE(Tutorial.IsLobbyExit);
    EXPECT_TRUE(Tutorial.m_TempSaveList.empty());
}

// DungeonClearedStep is the only note of what is still to be saved, so it may be cleared only
// after a successful reply. The first press is refused and keeps it at 2; the second sends the
// step again, which makes two requests, and then sets it to 0.
TEST_F(TutorialTest, TheResultExitSavesTheStepClearedInBattleAndARefusalLetsTheExitBePressedAgain) {
    Service.AnswerNext("user/tutorialComplete", ServiceReply::Code(int(SYSTEM_LOG::SL_USER_TUTORIAL_1)));
    Tutorial.SetTutorialList({1});
    Tutorial.DungeonClearedStep = 2;
    Tutorial.SaveInDungeonResultExit(100101, {});
    // The flag is already up when the call returns. The wait below depends on that, as it would
    // otherwise be satisfied before the reply had arrived.
    EXPECT_TRUE(Tutorial.IsRequest);
    ASSERT_TRUE(RunUntil([&] { return !Tutorial.IsRequest; }));
    EXPECT_FALSE(Tutorial.IsClearStep(2));
    EXPECT_EQ(Tutorial.DungeonClearedStep, 2) << "kept for the next press";

    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");
    Tutorial.SaveInDungeonResultExit(100101, {});
    ASSERT_TRUE(RunUntil([&] { return !Tutorial.IsRequest; }));
    EXPECT_EQ(Service.Requests("user/tutorialComplete").size(), 2u);
    EXPECT_TRUE(Tutorial.IsClearStep(2));
    EXPECT_EQ(Tutorial.DungeonClearedStep, 0);
    EXPECT_FALSE(Tutorial.IsResultOpen);
    EXPECT_EQ(TakeError("[CUIStory]"), 1) << "on to the adventure map (there is no screen here to show it)";
}

// Step 2 has a CompleteCondition and was noted as cleared in this battle, while the chain had
// already moved to 3. RevertStep takes the chain back to 2, where the battle began. IsTutorial is
// dropped here, unlike after a lost battle, which leaves it set.
TEST_F(TutorialTest, AGivenUpBattleRewindsAStepThatWaitedForItsClear) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="1" NextID="2"/><Row ID="2" CompleteCondition="1" NextID="3"/>
        <Row ID="3"/>)");
    Tutorial.DungeonStartStep = 2;
    Tutorial.DungeonClearedStep = 2;
    Tutorial.CurrentTutorialStep = 3;
    Tutorial.IsTutorial = true;
    Tutorial.RevertStep();
    EXPECT_EQ(Tutorial.CurrentTutorialStep, 2);
    EXPECT_FALSE(Tutorial.IsTutorial);
    EXPECT_TRUE(Tutorial.IsLobbyExit);
}

// The result is true when the team is refused and false when the battle may start, so a caller has
// to stop on true. A refusal needs all three conditions: this one battle, fewer than four members,
// and no clear of it so far.
TEST_F(TutorialTest, TheFourMemberBattleRefusesASmallerTeamUntilItIsCleared) {
    constexpr int FourMemberBattle = CTutorialManager::TUTORIAL_STEP_DUNGEON_1_10;
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="200210"/><Row ID="200209"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7" BasicStar="3"/>)");
    // Builds a deck whose slots hold characters with the UIDs 1, 2, 3 and so on, all of the same
    // ID. They are handed to the deck directly and never enter the player's inventory, so there is
    // nothing to clean up.
    const auto team = [](int members) {
        CCharacterDeck deck;
        for (int slot = 0; slot < members; ++slot)
            deck.AddCharactrer(slot, slot + 1, MakeShared<CCharacterData>(CharacterSetup{.UID = slot + 1, .ID = 7}));
        return deck;
    };
    EXPECT_TRUE(CTutorialManager::IsTutorialTeamMemberCheck(team(3), FourMemberBattle));
    EXPECT_EQ(TakeError("Not Found Prefab"), 1) << "the refusal is told (there is no screen here to tell it on)";
    EXPECT_FALSE(CTutorialManager::IsTutorialTeamMemberCheck(team(4), FourMemberBattle));
    EXPECT_FALSE(CTutorialManager::IsTutorialTeamMemberCheck(team(3), 200209)) << "any other battle takes any team";

    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = FourMemberBattle, .ClearCount = 1});
    EXPECT_FALSE(CTutorialManager::IsTutorialTeamMemberCheck(team(3), FourMemberBattle)) << "once it is cleared";
}

// A dungeon without a character of its own gives 0, both for the battle right after the listed
// ones and for an id that is no battle of the chain, so callers have to treat 0 as no one.
TEST_F(TutorialTest, TheFirstBattlesPutTheirOwnCharacterForward) {
    // The first element is written as std::pair to fix the element type; the others can then be
    // bare braces.
    for (const auto [dungeon, character] :
         {std::pair{100101, 2000009}, {100102, 2000009}, {100103, 2000005}, {100104, 2000005}, {100105, 0}, {1, 0}}) {
        EXPECT_EQ(CTutorialManager::DungeonFocusCharacterID(dungeon), character) << dungeon;
    }
}

// The answer comes in two parts: the result says whether the first tutorial battle is behind the
// account, and the argument receives that battle's dungeon, which is 1 with the fixture's rows.
TEST_F(TutorialTest, TheFirstTutorialDungeonIsBehindTheAccountOnceStepOneIsSavedOrWhenThereIsNone) {
    int dungeon = 0;
    Tutorial.SetTutorialList({});
    EXPECT_FALSE(Tutorial.IsClearFirstDungeonTutorial(dungeon));
    EXPECT_EQ(dungeon, 1);
    Tutorial.SetTutorialList({1});
    EXPECT_TRUE(Tutorial.IsClearFirstDungeonTutorial(dungeon));
    // Loading replaces the rows of the table, so step 1 no longer exists. With no first battle to
    // play it counts as behind the account even though nothing is completed.
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="2"/>)");
    Tutorial.SetTutorialList({});
    EXPECT_TRUE(Tutorial.IsClearFirstDungeonTutorial(dungeon));
}

}  // namespace

namespace {

// Uses the sample tables, since the borrowed heroes need real character rows. The deck is cleared
// in the destructor because an ASSERT can leave a test early, and the heroes lent to the player's
// inventory would then stay there.
struct TutorialTeamTest : TableTest {
    TutorialTeamTest() { LoadSampleTables(); }
    ~TutorialTeamTest() override { CTutorialManager::Instance().ClearTutorialDungeonDeck(); }
};

// While step 1 is open, the player's current deck is the borrowed one, and its heroes are entered
// in the player's own inventory under reserved UIDs. That is why the hero at UID_TUTORIAL_39 can
// be looked up there and is expected at level 100.
TEST_F(TutorialTeamTest, TheFirstBattleHasItsBorrowedTeamUntilStepOneIsSaved) {
    CTutorialManager& tutorial = CTutorialManager::Instance();
    tutorial.SetTutorialList({});
    tutorial.MakeTutorialDungeonDeck();

    const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
    ASSERT_TRUE(deck);
    for (const int id : {2400001, 2400015, 2400016, 2400039}) EXPECT_GE(deck->GetPositionByID(id), 0) << id;
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(CTutorialManager::UID_TUTORIAL_39)->Level(), 100);

    // Started again before the team was cleared: the heroes already lent are lent again.
    tutorial.MakeTutorialDungeonDeck();
    EXPECT_EQ(TakeError("Character already exist!!"), 4);
    for (const int id : {2400001, 2400015, 2400016, 2400039})
        EXPECT_GE(CPlayer::Deck().CurrentCharacterDeck()->GetPositionByID(id), 0) << id << " again";

    // Step one saved still lends the team until the player has signed in.
    tutorial.SetTutorialList({CTutorialManager::TUTORIAL_STEP_DUNGEON_START});
    // A user UID of 0 means that no one has signed in. In that state the tutorial deck is used
    // even though step 1 is saved; with 42 set, the saved step counts and the player's own deck is
    // used.
    CPlayer::SetUserUID(0);
    EXPECT_EQ(CPlayer::Deck().CurrentCharacterDeck(), tutorial.TutorialDeck());
    CPlayer::SetUserUID(42);
    EXPECT_NE(CPlayer::Deck().CurrentCharacterDeck(), tutorial.TutorialDeck());
    CPlayer::SetUserUID(0);
    // Back to no sign-in and an open step 1, the state in which the team is lent, so that the
    // checks below show what ClearTutorialDungeonDeck does and not the effect of a saved step.
    tutorial.SetTutorialList({});

    tutorial.ClearTutorialDungeonDeck();
    EXPECT_FALSE(CPlayer::CharacterInventory().GetCharacter(CTutorialManager::UID_TUTORIAL_39));
    EXPECT_NE(CPlayer::Deck().CurrentCharacterDeck(), deck);
}

// A character's UID follows from its slot: slot 0 gets 1 and slot 2 gets 3. The id of 0 in the
// middle leaves slot 1 empty and the number 2 unused; the later characters don't move up.
TEST_F(TutorialTeamTest, DeveloperDecksTakeTheirCharactersFromTheIdsAndLeaveOutTheEmptyOnes) {
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::Deck().RemoveAll();
    CPlayer::Deck().CreateDeckList();
    CTutorialManager::MakeDevDeck({2400001, 0, 2400015}, 30, 4, 3);
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->GetCharacter(0), 1);
    EXPECT_EQ(deck->GetCharacter(1), 0) << "an id of 0 leaves its slot out";
    EXPECT_EQ(deck->GetCharacter(2), 3);
    const Shared<CCharacterData> third = CPlayer::CharacterInventory().GetCharacter(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->ID(), 2400015);
    EXPECT_EQ(third->Level(), 30);
    EXPECT_FALSE(CPlayer::CharacterInventory().GetCharacter(2));

    // The opponent's deck numbers its characters differently: slot 1 gets the UID 6, where the
    // player's deck would give it 2. The data is therefore read from the deck itself, as the
    // player's inventory knows nothing under that number.
    CTutorialManager::MakeDevPvPDeck({0, 2400001}, 20, 3, 2);
    const Shared<CCharacterDeck> enemy = CPlayer::Deck().PVPEnemyDeck;
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->GetCharacter(0), 0);
    EXPECT_EQ(enemy->GetCharacter(1), 6);
    ASSERT_TRUE(enemy->GetCharacterDataByIndex(1));
    EXPECT_EQ(enemy->GetCharacterDataByIndex(1)->ID(), 2400001);
    EXPECT_FALSE(CPlayer::CharacterInventory().GetCharacter(6)) << "the opponent's characters are not the player's";
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::Deck().RemoveAll();
}

}  // namespace

namespace {

// An area counts as open once the account has an entry for one of its stages. The first CheckStart
// finds none and must not create the entry for 100102, since that entry would open the area by
// itself.
TEST_F(TutorialTest, AStepOnTheStoryMapOpensTheStageThatItNamesOnlyInAnOpenArea) {
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="1001" AreaGroupType="AGT_NEW_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="100101" AreaID="1001"/><Row ID="100102" AreaID="1001"/>)");
    LoadRows(TEMPLET_TYPE::TutorialTemplet,
             R"(<Row ID="1" StartType="TST_TRIGGER" StartTrigger="TST_ENTER_WORLDMAP_2" TriggerValue="100102"/>)");
    Tutorial.SetTutorialList({});
    Tutorial.CheckStart();
    EXPECT_FALSE(dungeons.GetDungeonData(100102)) << "no stage of its area is open yet";

    // 100101 belongs to the same area 1001 as the step's stage. With this entry the same step,
    // started a second time, enters 100102 into the dungeon data.
    dungeons.SetDungeonData({.DungeonID = 100101});
    Tutorial.CheckStart();
    EXPECT_TRUE(dungeons.GetDungeonData(100102)) << "the step enters the stage it shows";
    // Without a screen the story window that it opens cannot be made.
    TakeError("[CUIStory]");
}

}  // namespace

namespace {

// A step that belongs to the battle starts there only on its own stage, and only on a clear where it waits for one.
TEST_F(TutorialTest, ABattleStepStartsOnlyWhereItsTriggerHolds) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="5" DungeonMode="DM_EXP"/><Row ID="6" DungeonMode="DM_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Row ID="10" Group="1" NoticeType="TALK_BOX"/>)");
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::DUNGEON;
    const int expMode = int(DUNGEON_MODE::DM_EXP);
    const struct {
        const char* trigger;
        int value;
        int current;  // the player's dungeon
        int played;   // the battle scene's dungeon
        bool cleared;
        bool starts;
    } cases[] = {
        {"TST_DUNGEON_START", 5, 5, 5, false, true},      {"TST_DUNGEON_START", 5, 5, 6, false, false},
        {"TST_DUNGEON_START", 5, 6, 5, false, false},     {"TST_DUNGEON_RESULT", 5, 5, 5, true, true},
        {"TST_DUNGEON_RESULT", 5, 5, 5, false, false},    {"TST_DUNGEON_RESULT", 5, 6, 6, true, false},
        {"TST_SCENARIO_RESULT", 5, 5, 5, true, true},     {"TST_SCENARIO_RESULT", 5, 5, 5, false, false},
        {"TST_DUNGEON_MODE", expMode, 5, 5, false, true}, {"TST_DUNGEON_MODE", expMode, 6, 6, false, false},
        {"TST_ENTER_WINDOW", 0, 5, 5, true, false},       {"TST_NONE", 0, 6, 6, false, true},
    };
    for (const auto& c : cases) {
        LoadRows(TEMPLET_TYPE::TutorialTemplet,
                 Format(R"(<Row ID="1" StartType="TST_TRIGGER" StartTrigger="{0}" TriggerValue="{1}"/>)", c.trigger,
                        c.value));
        Tutorial.SetStop();
        Tutorial.SetTutorialList({});
        CPlayer::CurrentDungeonID = c.current;
        // The scene takes the row itself and not its id, so the dungeon rows have to be loaded
        // before this loop begins.
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(c.played);
        scene->FinishType = c.cleared ? FINISH_TYPE::CLEAR : FINISH_TYPE::FAIL;
        // True in each case, also where the step is refused. Only the action list, checked next,
        // separates the two.
        EXPECT_TRUE(Tutorial.CheckStart()) << c.trigger;
        EXPECT_EQ(!Tutorial.Actions().empty(), c.starts) << c.trigger << " " << c.current << " " << c.played;
        // Without a screen the overlay cannot be made: a started step is seen by its list.
        if (c.starts) TakeError("[CUITutorialActionPopup]");
        Tutorial.Initialize();
    }
    // The current dungeon is static data of the player, which neither Initialize nor the fixture
    // puts back.
    CPlayer::CurrentDungeonID = 0;
}

// The lobby's step begins at its road to the world map, leaving out the talk before it, unless the player is already on
// the heroes' screen that the step is about.
TEST_F(TutorialTest, TheLobbyStepLeavesOutItsOpeningTalkOnlyWhenItLeadsToTheHeroesScreen) {
    LoadRows(TEMPLET_TYPE::TutorialMoveGroupTemplet, R"(<Defaults Group="7" NoticeType="FOCUS_BOX"/>
        <Row ID="70" FocusRootUI="CUIMenu"/><Row ID="71" FocusRootUI="CUIWorldMap"/>)");
    const struct {
        const char* heroesRow;
        std::vector<int> ids;
    } cases[] = {
        {R"(<Row ID="32" ActionEvent="MOVE_CHARACTERINFO"/>)", {70, 71, 32, 33}},
        {R"(<Row ID="32" NoticeType="TALK_BOX"/>)", {30, 70, 71, 32, 33}},
    };
    for (const auto& c : cases) {
        LoadRows(TEMPLET_TYPE::TutorialActionTemplet, Format(R"(<Defaults Group="3"/>
            <Row ID="30" NoticeType="TALK_BOX"/><Row ID="31" ActionEvent="MOVE_WORLD" ActionEventValueList="7"/>
            {0}<Row ID="33" NoticeType="TALK_BOX"/>)",
                                                             c.heroesRow));
        Tutorial.SetStop();
        Tutorial.SetTutorialList({1, 2});
        Tutorial.CheckStart();
        std::vector<int> ids;
        for (const auto& action : Tutorial.Actions()) ids.push_back(action->ID);
        EXPECT_EQ(ids, c.ids) << c.heroesRow;
        TakeError("[CUITutorialActionPopup]");
    }
}

TEST_F(TutorialTest, TheBuiltInRoadsFrameTheMenuThenTheStageThenItsEntryAndTheStart) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="5" DungeonMode="DM_EXP"/><Row ID="6" DungeonMode="DM_GOLD"/>)");
    // Runs one of the static road builders and turns every action into a line of text: root
    // window, slash, targets, focus size, delay and whether it is a button. A whole road can then
    // be compared at once, and a difference shows as readable text.
    const auto road = [](auto make, int dungeon) {
        CTutorialManager::ActionList list;
        make(dungeon, list);
        std::vector<std::string> steps;
        for (const auto& action : list) {
            const auto focus = action.As<CTutorialActionDialog>();
            steps.push_back(Format("{0}/{1} {2} {3}{4}", focus->FocusRootUI, Join(focus->FocusTargetListUI, ","),
                                   focus->FocusSize.x, focus->DelayTime, focus->IsButton ? " button" : ""));
            EXPECT_EQ(focus->NoticeType, TUTORIAL_DIALOG::FOCUS_BOX);
            // Only the action that frames the stage itself, whose first target is the dungeon's
            // id, has the box type 1. The comma in the prefix keeps the category and entry actions
            // of the same window out of it.
            EXPECT_EQ(
                focus->FocusBoxType,
                steps.back().starts_with("CUIDungeonInfo/5,") || steps.back().starts_with("CUIDungeonInfo/6,") ? 1 : 0);
        }
        return steps;
    };
    using Steps = std::vector<std::string>;
    EXPECT_EQ(road(&CTutorialManager::CreateActionMoveDungeon, 5),
              (Steps{"CUIMenu/Button_Adventure 30 0 button", "CUIDungeonInfo/5,Normal 10 0.5 button",
                     "CUIDungeonInfo/ButtonEntry 60 0.5 button", "CUIDungeonTeam/ButtonStart 60 0.5 button"}));
    EXPECT_EQ(road(&CTutorialManager::CreateActionMoveDungeonPve, 5),
              (Steps{"CUIMenu/Button_PveDungeon 30 0 button", "CUIDungeonInfo/DungeonCategory (1),Normal 0 0 button",
                     "CUIDungeonInfo/5,Normal 10 0.5 button", "CUIDungeonInfo/ButtonEntry 60 0.5 button",
                     "CUIDungeonTeam/ButtonStart 60 0.5 button"}));
    // The road for gold, dungeon 6, has one action fewer than the road for experience: the one
    // that picks the category is left out, and the other four remain.
    EXPECT_EQ(road(&CTutorialManager::CreateActionMoveDungeonPve, 6).size(), 4u) << "the category only for experience";
    CTutorialManager::ActionList list;
    CTutorialManager::CreateActionMoveCharacterInfo(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].As<CTutorialActionDialog>()->FocusTargetListUI, std::vector<std::string>{"Button_Character"});
}

}  // namespace

namespace {

// A battle notes the step it began on and first saves the steps of the chain that the account passed without a save.
TEST_F(TutorialTest, ABattleStartSavesTheStepsPassedBeforeIt) {
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::DUNGEON;
    Tutorial.SetTutorialList({});
    Tutorial.CurrentTutorialStep = 3;
    Tutorial.IsLobbyExit = true;
    Tutorial.DungeonClearedStep = 2;
    EXPECT_TRUE(RunToEnd(Tutorial.CheckDungeonStart()));
    EXPECT_EQ(Tutorial.DungeonStartStep, 3);
    EXPECT_FALSE(Tutorial.IsLobbyExit);
    EXPECT_EQ(Tutorial.DungeonClearedStep, 0);
    std::vector<int> sent;
    for (const Json& request : Service.Requests("user/tutorialComplete"))
        sent.push_back(int(request["TutorialID"].AsInt64()));
    EXPECT_EQ(sent, (std::vector<int>{1, 2}));

    // Nothing passed: nothing is sent.
    EXPECT_TRUE(RunToEnd(Tutorial.CheckDungeonStart()));
    EXPECT_EQ(Service.Requests("user/tutorialComplete").size(), 2u);
}

// The pause button works during a step only while it waits for the boss's rage or the end of a story talk.
TEST_F(TutorialTest, APauseIsAllowedOnlyWhileTheStepWaitsForTheBossOrTheStory) {
    const struct {
        const char* trigger;
        SCENE_TYPE scene;
        bool allowed;
    } cases[] = {
        {"BATTLE_BOSS_RAGE_ENTER", SCENE_TYPE::DUNGEON, true},
        {"END_SCENARIO_DIALOG", SCENE_TYPE::DUNGEON, true},
        {"BATTLE_GET_TURN", SCENE_TYPE::DUNGEON, false},
        {"BATTLE_BOSS_RAGE_ENTER", SCENE_TYPE::LOBBY, false},
    };
    for (const auto& c : cases) {
        LoadRows(TEMPLET_TYPE::TutorialActionTemplet,
                 Format(R"(<Row ID="20" Group="2" StartTrigger="{0}"/>)", c.trigger));
        // Each step is started in the lobby, and the scene is switched only afterwards, just
        // before the question is asked. The start is thus the same in all cases, and the answer
        // depends on the trigger and the final scene alone.
        CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
        Tutorial.SetStop();
        Tutorial.SetTutorialList({1});
        Tutorial.CheckStart();
        TakeError("[CUITutorialActionPopup]");
        ASSERT_TRUE(Tutorial.GetCurrentAction()) << c.trigger;
        CSceneManager::Instance().CurrentScene = c.scene;
        EXPECT_EQ(Tutorial.IsDungeonStartActionTrigger(), c.allowed) << c.trigger << " " << int(c.scene);
    }
}

}  // namespace
