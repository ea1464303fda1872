/*
 * Drives the story dialog window the way a player does, through taps, waits and direct button
 * calls, and checks which action it stands at, what it shows and when it reports its end. The
 * fixture builds a stage and counts end callbacks. Whole scenes are opened by ID through the
 * fixture's helper, while tests of a single action hand one hand-made row to OpenCutScene. The
 * result of a played scene is read back from the local analytics log. Player data, preferences and
 * table settings are shared state, so several tests set them before opening and put them back
 * afterwards.
 */
#include "ui/scenario/scenario_dialog.h"

#include "base/numeric.h"
#include "battle/rules/battle_position.h"
#include "content/memory_table_store.h"
#include "data/dungeons/story_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "engine/services/reporting.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/world/camera.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/posteffect/post_effect.h"
#include "scenes/directed/cut_scene.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/controls/text.h"
#include "ui/dialogs/check_box_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/scenario/scenario_playback.h"
#include "ui/ui_test.h"

#include <algorithm>

namespace {

// The sample story: the Emberwood Road's opening, with a question at 17 (answers jump to 18 or 20).
constexpr int OpeningScene = 1001011;
// The scene of the skip test, which stands at a CG action two seconds after opening.
constexpr int ClearScene = 1001062;

// Every callback that the helpers and tests pass in adds to the same Ended count, so a test that
// opens the dialog more than once compares with the count it had before.
class ScenarioDialogTest : public UITest {
protected:
    ScenarioDialogTest() {
        // Auto play is kept in a preference that some tests write, so each test starts by
        // switching it off; tests that want it on set it again before they open the dialog.
        Preferences().SetInt(CUIScenarioDialog::SCENARIO_SKIP_FLAG_STR, 0);
        // Under ON a story called from a dungeon still plays and can be skipped by hand. DAILY_ONE
        // is the setting with which such a story is dropped as it opens.
        COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::ON);
        const Handle<Node> root = Node::Create("StoryStage");
        Stage = root->AddComponent<CBattlePosition>();
        // The slots hang under the stage root at their origin, so an offset that the story applies
        // can be read directly from a slot's local position.
        for (size_t i = 0; i < Stage->m_LeftTransform.size(); ++i)
            Stage->m_LeftTransform[i] = Node::Create("Slot" + std::to_string(i), root);
        Stage->m_CameraLookAt = Node::Create("LookAt", root);
    }

    // The step after opening lets the first actions run, so on return the dialog may already stand
    // several actions into the scene, or a scene with nothing to play may have ended. The callback
    // captures the fixture and does not close the window: closing is left to the caller.
    Handle<CUIScenarioDialog> Open(int scenarioID, CALLER_SCENE_TYPE caller = CALLER_SCENE_TYPE::LOBBY) {
        const auto dialog = Ui().GetUI<CUIScenarioDialog>();
        dialog->Open(caller, Stage, scenarioID, [this] { ++Ended; });
        Step();
        return dialog;
    }

    // A scene that has ended or was missing has no current action, so that is checked before its
    // type is read.
    static bool AtQuestion(const Handle<CUIScenarioDialog>& dialog) {
        const auto& action = dialog->CurrentAction();
        return action && action->Type == SCENARIO_ACTION_TYPE::QUESTION_START;
    }

    /// Taps the story on, answering a question with `answer` (from 1), until it ends.
    void TapToTheEnd(const Handle<CUIScenarioDialog>& dialog, int answer, int taps = 200) {
        // The loop works only towards the first end: with Ended above 0 it does nothing. Each
        // round answers, taps or, while the dialog waits, just lets time pass. Waiting rounds
        // count against `taps` too, so a story that never ends stops the loop instead of hanging
        // it.
        for (int i = 0; i < taps && Ended == 0; ++i) {
            if (AtQuestion(dialog))
                Play({"seconds 0.1", "tap CUIScenarioDialog/Answer" + std::to_string(answer), "seconds 0.8"});
            else if (!dialog->IsWait)
                Play({"tap CUIScenarioDialog/BGButton", "seconds 0.3"});
            else
                Play({"seconds 0.3"});
        }
    }

    // Searches from the newest call backwards, because a test may log several results. Without any
    // result it returns an empty string, in which no expected result is found, so the check fails
    // and does not pass by accident.
    static std::string LastResult() {
        const auto& calls = GetSystem<LocalAnalytics>().Calls();
        const auto found = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
            return call.starts_with("LogAttribution scenario_result");
        });
        return found == calls.rend() ? std::string() : *found;
    }

    Handle<CBattlePosition> Stage;
    // How often the end callback has run in this test. Closing a dialog before its story is over
    // does not add to it.
    int Ended = 0;
};

// The second answer is taken, so the log must hold that branch's line and not the first branch's.
// This covers the jump as well as the log, since a walk that ran straight on after the question
// would have logged both.
TEST_F(ScenarioDialogTest, TapsPlayTheSceneToItsEndAndTheLogHasTheBranchTaken) {
    const auto dialog = Open(OpeningScene);
    ASSERT_TRUE(dialog->IsOpen);
    TapToTheEnd(dialog, 2);
    ASSERT_EQ(Ended, 1) << "the end callback runs once";
    EXPECT_NE(LastResult().find(R"(result="complete")"), std::string::npos) << LastResult();
    for (const auto position :
         {SCENARIO_CHARACTER_POS::LEFT, SCENARIO_CHARACTER_POS::CENTER, SCENARIO_CHARACTER_POS::RIGHT})
        EXPECT_FALSE(dialog->ShownActor(position)) << "every actor has left the stage";

    Play({"tap CUIScenarioDialog/Log", "wait CUIScenarioDialog/LogList"});
    const auto& lines = dialog->LogLines();
    // Log entries hold the text already looked up, so the key goes through GetML before the
    // comparison.
    const auto has = [&lines](std::string_view key) {
        return std::ranges::any_of(lines, [key](const CUIScenarioLogData& line) { return line.content == GetML(key); });
    };
    EXPECT_TRUE(has("SCN_100101_S5")) << "the second answer's line";
    EXPECT_FALSE(has("SCN_100101_S4")) << "the first answer's line was never reached";
    EXPECT_TRUE(has("SCN_100101_M1")) << "monologues are logged too";
    EXPECT_EQ(lines.front().name, GetML("CHAR_2000001_NAME"));
    Play({"tap CUIScenarioDialog/LogClose", "gone CUIScenarioDialog/LogList"});
}

TEST_F(ScenarioDialogTest, AutoPlayWaitsOnlyForTheAnswer) {
    // Set before opening, so auto play is on from the scene's first action.
    Preferences().SetInt(CUIScenarioDialog::SCENARIO_SKIP_FLAG_STR, 1);
    const auto dialog = Open(OpeningScene);
    EXPECT_TRUE(dialog->IsAuto());
    // Steps a second at a time and stops at the question; 90 seconds is only the limit for a scene
    // that gets stuck.
    for (int second = 0; second < 90 && !AtQuestion(dialog); ++second) Play({"seconds 1"});
    ASSERT_TRUE(AtQuestion(dialog)) << "auto play reaches the question by itself";
    // Five idle seconds are time enough for an automatic answer to show itself if there were one.
    Play({"seconds 5"});
    EXPECT_TRUE(AtQuestion(dialog)) << "but never answers it";
    Play({"tap CUIScenarioDialog/Answer1"});
    for (int second = 0; second < 90 && Ended == 0; ++second) Play({"seconds 1"});
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(Preferences().GetInt(CUIScenarioDialog::SCENARIO_SKIP_FLAG_STR), 1) << "auto play stays on";
}

// A repeat battle plays its story by itself, and the player's own choice for the next story stays as it was.
TEST_F(ScenarioDialogTest, ARepeatBattlesStoryPlaysByItselfWithoutTurningAutoPlayOnForLater) {
    CRepeatBattleManager::IsRepeatBattle = true;
    auto dialog = Open(OpeningScene, CALLER_SCENE_TYPE::DUNGEON);
    // The flag is global and is needed only while the dialog opens. It is cleared before the
    // checks, which shows that the dialog has taken auto play on for this story, and the second
    // opening below then sees an ordinary battle.
    CRepeatBattleManager::IsRepeatBattle = false;
    EXPECT_TRUE(dialog->IsAuto());
    EXPECT_EQ(Preferences().GetInt(CUIScenarioDialog::SCENARIO_SKIP_FLAG_STR), 0);
    dialog->Close();
    Step();

    dialog = Open(OpeningScene);
    EXPECT_FALSE(dialog->IsAuto());
    dialog->Close();
}

TEST_F(ScenarioDialogTest, TheSkipQuestionEndsTheSceneAsSkipped) {
    const auto dialog = Open(OpeningScene, CALLER_SCENE_TYPE::DUNGEON);
    Play({"seconds 4", "tap CUIScenarioDialog/Skip", "wait CUIMessageCheckBoxPopup/Confirm"});
    EXPECT_EQ(Ended, 0) << "nothing is skipped before the answer";
    // Read before the confirmation, because the skip leaves no current action. The logged result
    // must name this action as the last one reached.
    const int current = dialog->CurrentAction()->ID;
    Play({"tap CUIMessageCheckBoxPopup/Confirm", "seconds 0.5"});
    EXPECT_EQ(Ended, 1);
    EXPECT_NE(LastResult().find(R"(result="manual_skip")"), std::string::npos) << LastResult();
    EXPECT_NE(LastResult().find("last_action_id=\"" + std::to_string(current) + "\""), std::string::npos)
        << LastResult();

    // The walk is over: a touch before the caller closes the window plays nothing of what the skip passed over.
    Play({"tap CUIScenarioDialog/BGButton", "seconds 0.5"});
    // Without a current action the touch has nothing to step on to, and the end count staying at 1
    // shows that the callback is not run a second time.
    EXPECT_FALSE(dialog->CurrentAction());
    EXPECT_EQ(Ended, 1);
}

TEST_F(ScenarioDialogTest, TheStorySkipOptionDropsAllButCutScenesOutsideTheLobbyAndSaysSo) {
    // Ended runs through the whole test: 1 after the dropped dungeon story, still 1 after the
    // lobby's story, which is closed before its end, and 2 after the story of cut scenes.
    COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::DAILY_ONE);
    Open(OpeningScene, CALLER_SCENE_TYPE::DUNGEON);
    EXPECT_EQ(Ended, 1) << "a story without cut scenes ends as it opens";
    EXPECT_NE(LastResult().find(R"(result="auto_skip")"), std::string::npos) << LastResult();

    Open(OpeningScene, CALLER_SCENE_TYPE::LOBBY);
    Play({"seconds 1"});
    EXPECT_EQ(Ended, 1) << "the lobby plays it in full";
    Ui().GetUI<CUIScenarioDialog>()->Close();
    Step();

    // A story of cut scenes alone keeps them all; the option was still at work, and the result says so.
    constexpr int CutSceneOnly = 7850013;
    Open(CutSceneOnly, CALLER_SCENE_TYPE::DUNGEON);
    ASSERT_TRUE(StepUntil([&] { return Ended == 2; }));
    EXPECT_NE(LastResult().find(R"(result="auto_skip")"), std::string::npos) << LastResult();
}

TEST_F(ScenarioDialogTest, ASkipStopsAtTheNextPictureWithTheStageCleared) {
    const auto dialog = Open(ClearScene);
    Play({"seconds 2"});
    ASSERT_EQ(dialog->CurrentAction()->Type, SCENARIO_ACTION_TYPE::CG);
    // At most three rounds, enough to move on from the picture without playing the scene at
    // length.
    TapToTheEnd(dialog, 1, 3);
    Play({"seconds 3"});
    // Taken after the taps, so that the comparison below measures the skip alone.
    const int before = Ended;
    Play({"tap CUIScenarioDialog/Skip", "wait CUIMessageCheckBoxPopup/Confirm", "tap CUIMessageCheckBoxPopup/Confirm",
          "seconds 1"});
    EXPECT_EQ(Ended, before + 1) << "no picture is left after the speech, so the skip ends the scene";
}

TEST_F(ScenarioDialogTest, ATouchFinishesTheLineAndTheNextOneGoesOn) {
    const auto dialog = Open(OpeningScene);
    // Touches move the story through its opening actions, with a pause after each since some do
    // not yield to a touch. The limit of 40 keeps a scene without speech from looping forever.
    for (int i = 0; i < 40 && dialog->CurrentAction()->Type != SCENARIO_ACTION_TYPE::SPEECH; ++i)
        Play({"tap CUIScenarioDialog/BGButton", "seconds 0.5"});
    ASSERT_EQ(dialog->CurrentAction()->Type, SCENARIO_ACTION_TYPE::SPEECH);
    // The line must still be typing here, or the next touch would step on to another action when
    // it should only complete this one.
    ASSERT_TRUE(dialog->IsTyping()) << dialog->IsWait;
    Play({"tap CUIScenarioDialog/BGButton"});
    Step(2);
    const int id = dialog->CurrentAction()->ID;
    EXPECT_FALSE(dialog->IsTyping());
    // While a line types, its label carries colour tags for the effect. Equality with the
    // looked-up text therefore shows both that every character is there and that those tags are
    // gone.
    EXPECT_EQ(Node::FindAnywhere("SpeechLine")->GetComponent<CUIText>()->GetText(), GetML("SCN_100101_S1"))
        << "the whole line shows with its own markup";
    Play({"tap CUIScenarioDialog/BGButton"});
    EXPECT_NE(dialog->CurrentAction()->ID, id) << "the second touch goes on";
}

// The typing effect writes colour tags with an alpha of their own, so they have to follow the
// label's alpha. Here 0x80 must come out as the last two digits of the tag, FFFFFF80, and a full
// FFFFFFFF must not appear.
TEST_F(ScenarioDialogTest, AFadedLabelTypesItsCharactersInItsOwnAlpha) {
    const auto dialog = Open(OpeningScene);
    const auto toSpeech = [&] {
        for (int i = 0; i < 40 && dialog->CurrentAction()->Type != SCENARIO_ACTION_TYPE::SPEECH; ++i)
            Play({"tap CUIScenarioDialog/BGButton", "seconds 0.5"});
    };
    toSpeech();
    const auto label = Node::FindAnywhere("SpeechLine")->GetComponent<CUIText>();
    // The colour is changed while the first speech is up, and the check is made on the next one,
    // whose typing starts with the faded colour already in place.
    label->SetColor(Color::FromBytes(255, 255, 255, 0x80));
    const int first = dialog->CurrentAction()->ID;
    // The first touch completes the line and the second goes on; toSpeech then taps further only
    // if the action reached is not a speech already.
    Play({"tap CUIScenarioDialog/BGButton", "seconds 0.1", "tap CUIScenarioDialog/BGButton", "seconds 0.1"});
    toSpeech();
    ASSERT_NE(dialog->CurrentAction()->ID, first);
    ASSERT_TRUE(dialog->IsTyping());
    Step(3);
    EXPECT_NE(label->GetText().find("<color=#FFFFFF80>"), std::string::npos) << label->GetText();
    EXPECT_EQ(label->GetText().find("FFFFFFFF>"), std::string::npos) << label->GetText();
}

// A scene of its own, played in a battle whose camera carries the screen effects: a narration cut short by a touch,
// an actor called in where it already stands elsewhere, a stage place offset and put back, and a screen effect whose
// fade ends only after a skip has moved the story on to its picture.
TEST_F(ScenarioDialogTest, TheStageMovesAndComesBackAndALateScreenEffectDoesNotStepPastTheSkipsPicture) {
    // The scene below is put in as XML, so binary loading is switched off before the table is
    // read. The earlier setting is kept and put back in the last line.
    const bool binary = std::exchange(TableLoader::Instance().bBinary, false);
    UseSampleTables().Put("Scenario/Story_Stage", TableForm::Xml, R"(<Table>
        <CScenarioActionTemplet ID="1" ActionType="CHARACTER_CREATE" Arg01="1" Arg02="2000001"/>
        <CScenarioActionTemplet ID="2" ActionType="CHARACTER_CREATE" Arg01="2" Arg02="2000002"/>
        <CScenarioActionTemplet ID="3" ActionType="NARRATION" Arg01="SCN_100106_N2" Arg02="FADE" Arg03="1" Arg04="2"/>
        <CScenarioActionTemplet ID="4" ActionType="CHARACTER" Arg01="1" Arg02="IN" Arg03="LEFT"/>
        <CScenarioActionTemplet ID="5" ActionType="CHARACTER" Arg01="2" Arg02="IN" Arg03="CENTER"/>
        <CScenarioActionTemplet ID="6" ActionType="OFFSET_CHARACTER" Arg01="1,2,3" Arg02="0,90,0" Arg03="LEFT"/>
        <CScenarioActionTemplet ID="7" ActionType="SPEECH" Arg01="1" Arg02="CHAR_2000001_NAME" Arg03="SCN_100101_S1"/>
        <CScenarioActionTemplet ID="8" ActionType="CHARACTER" Arg01="1" Arg02="IN" Arg03="CENTER" Arg04="SMILE"/>
        <CScenarioActionTemplet ID="9" ActionType="OFFSET_CHARACTER" Arg01="0,0,0" Arg02="0,0,0" Arg03="LEFT"/>
        <CScenarioActionTemplet ID="10" ActionType="SCREEN_EFFECT" Arg01="SEPIA" Arg02="IN" Arg03="1"/>
        <CScenarioActionTemplet ID="11" ActionType="CG" Arg01="CG_AshenKingFalls" Arg02="IN" Arg03="0"/>
        <CScenarioActionTemplet ID="12" ActionType="SPEECH" Arg01="2" Arg02="CHAR_2000002_NAME" Arg03="SCN_100101_S2"/>
    </Table>)");
    LoadRows(TEMPLET_TYPE::ScenarioTemplet, R"(<Row ID="9001" FileName="Story_Stage" ShowDailyPopup="true"/>)");
    // The rig is made inactive and switched on only when both components are there and the
    // controller has its dummy, so nothing on it starts half set up.
    const Handle<Node> rig = Node::Create("BattleCamera", nullptr, false);
    rig->AddComponent<CPostEffect>();
    rig->AddComponent<CCameraController>()->m_CameraDummy = Node::Create("Dummy");
    rig->SetActive(true);
    const Handle<Node> left = Stage->m_LeftTransform[0];
    // Gives 0 for an empty place; the scene's actors are 1 and 2, so 0 cannot be mistaken for one
    // of them.
    const auto standing = [&](SCENARIO_CHARACTER_POS position) {
        const Shared<CScenarioActor> actor = Ui().GetUI<CUIScenarioDialog>()->ShownActor(position);
        return actor ? actor->ActorID : 0;
    };
    using enum SCENARIO_CHARACTER_POS;

    const auto dialog = Open(9001, CALLER_SCENE_TYPE::DUNGEON);
    // The two actors are created without holding the story, so the opening step already reaches
    // the narration, the first action that takes time.
    ASSERT_EQ(dialog->CurrentAction()->ID, 3);
    Play({"seconds 0.3", "tap CUIScenarioDialog/BGButton"});
    EXPECT_FALSE(dialog->GetNode()->FindByName("Narration", true)->IsActive())
        << "the fading narration goes at the touch";
    // Actions 4, 5 and 6 finish without a touch. One touch on the narration therefore carries the
    // story over both entrances and the offset to the speech at 7.
    ASSERT_EQ(dialog->CurrentAction()->ID, 7) << "and what follows it runs";
    EXPECT_EQ(standing(LEFT), 1);
    EXPECT_EQ(standing(CENTER), 2);
    EXPECT_EQ(left->LocalPosition(), Vec3(1, 2, 3));

    // The first touch completes the typed line, the second leaves it. Actions 8 and 9 then run
    // through at once and the story stops at the screen effect, 10.
    Play({"tap CUIScenarioDialog/BGButton", "seconds 0.1", "tap CUIScenarioDialog/BGButton"});
    ASSERT_EQ(dialog->CurrentAction()->ID, 10);
    EXPECT_EQ(standing(CENTER), 1) << "called in where another stands, the actor moves there";
    EXPECT_EQ(standing(LEFT), 0) << "and leaves its old place";
    EXPECT_EQ(standing(RIGHT), 0) << "the one who stood there has gone";
    EXPECT_EQ(left->LocalPosition(), Vec3(0)) << "a zero offset puts the place back as the story found it";
    EXPECT_EQ(left->LocalRotation(), Quat(1, 0, 0, 0));

    // The skip is confirmed while the effect of action 10 is still fading, so that fade ends when
    // the story already stands at 11.
    Play({"tap CUIScenarioDialog/Skip", "wait CUIMessageCheckBoxPopup/Confirm", "tap CUIMessageCheckBoxPopup/Confirm"});
    ASSERT_EQ(dialog->CurrentAction()->ID, 11) << "the skip stops at the picture";
    // Long enough for the late fade to end. If its end still moved the story on, the current
    // action would be 12 here.
    Play({"seconds 1.5"});
    EXPECT_EQ(dialog->CurrentAction()->ID, 11) << "the effect's late end does not step past it";
    EXPECT_EQ(Ended, 0);

    // The dialog is closed and given a frame before the camera rig that carries its effects is
    // destroyed.
    dialog->Close();
    Step();
    rig->Destroy();
    TableLoader::Instance().bBinary = binary;
}

TEST_F(ScenarioDialogTest, AMissingSceneEndsAtOnceAndReplaysNothing) {
    // A real scene is played first, so that there is an action list which could be left over when
    // the next scene is not found.
    auto dialog = Open(OpeningScene);
    Play({"seconds 3"});
    dialog->Close();
    Step();
    dialog = Open(4242);
    // The count is exactly 1: the first scene was closed before its end and reported nothing, and
    // the missing one reported its end within the opening.
    EXPECT_EQ(Ended, 1) << "the caller hears of the end as the dialog opens";
    EXPECT_TRUE(dialog->ActionList().empty()) << "nothing of the scene before";
    EXPECT_FALSE(dialog->CurrentAction());
    dialog->Close();
    Step(2);
    EXPECT_FALSE(Ui().IsOpen<CUIScenarioDialog>());
}

// An action has to let the story go on even when its target is not there, such as an effect of no
// known name or actors 8 and 9, who were never created. Otherwise one bad row in a script would
// hold the scene forever.
TEST_F(ScenarioDialogTest, ActionsWithNothingToActOnStillEnd) {
    // Each is played alone, as a cut-scene opening plays its one action.
    const std::vector<CScenarioActionTemplet> rows = {
        {.ID = 1, .ActionType = SCENARIO_ACTION_TYPE::SCREEN_EFFECT, .Arg01 = "NOT_AN_EFFECT"},
        {.ID = 2, .ActionType = SCENARIO_ACTION_TYPE::CHARACTER, .Arg01 = "8,9", .Arg02 = "DISSOLVE"},
        {.ID = 3, .ActionType = SCENARIO_ACTION_TYPE::SCREEN_EFFECT, .Arg01 = "FLASH_BACK", .Arg03 = "0.5"},
        {.ID = 4, .ActionType = SCENARIO_ACTION_TYPE::WAIT, .Arg01 = "0.5"},
        {.ID = 5, .ActionType = SCENARIO_ACTION_TYPE::AFFINITY_RESULT, .Arg01 = "true"},
    };
    for (const CScenarioActionTemplet& row : rows) {
        const int before = Ended;
        const auto dialog = Ui().GetUI<CUIScenarioDialog>();
        dialog->OpenCutScene(CALLER_SCENE_TYPE::LOBBY, Stage, row, [this] { ++Ended; });
        // Two seconds outlast the half second that the third and fourth rows ask for, so by then
        // every row must have ended.
        Play({"seconds 2"});
        EXPECT_EQ(Ended, before + 1) << "action " << row.ID << " never ended";
        dialog->Close();
        Step();
    }
}

// The title's words fade first, then its backing; only then does the story go on, and a touch does not hurry it.
TEST_F(ScenarioDialogTest, TheTitleFadesItsWordsThenItsBackingAndThenTheStoryGoesOn) {
    const auto dialog = Open(OpeningScene);
    ASSERT_EQ(dialog->CurrentAction()->Type, SCENARIO_ACTION_TYPE::TITLE);
    const Handle<Node> title = dialog->GetNode()->FindByName("Title", true);
    const Handle<Image> backing = title->GetComponentInChildren<Image>();
    const Handle<CUIText> words = dialog->GetNode()->FindByName("TitleText", true)->GetComponent<CUIText>();
    EXPECT_FLOAT_EQ(backing->GetColor().a, 1);
    // The waits are placed around the two fades. Just after 1.9 seconds the words are almost gone
    // and the backing is untouched, about 0.35 later the backing is partly faded, and 0.4 after
    // that the title is away. Changing the fade times in the dialog means moving these waits too.
    Play({"seconds 1.9", "tap CUIScenarioDialog/BGButton"});
    EXPECT_LT(words->GetColor().a, 0.1f);
    EXPECT_FLOAT_EQ(backing->GetColor().a, 1) << "the backing waits for the words";
    EXPECT_EQ(dialog->CurrentAction()->Type, SCENARIO_ACTION_TYPE::TITLE) << "the touch did not step past it";
    Play({"seconds 0.35"});
    EXPECT_GT(backing->GetColor().a, 0);
    EXPECT_LT(backing->GetColor().a, 1);
    Play({"seconds 0.4"});
    EXPECT_FALSE(title->IsActive());
    EXPECT_NE(dialog->CurrentAction()->Type, SCENARIO_ACTION_TYPE::TITLE);
    dialog->Close();
}

// A cut scene is the story's own moment: while it plays the skip is refused, and the story goes on when it is over.
TEST_F(ScenarioDialogTest, ACutSceneCannotBeSkippedWhileItPlays) {
    constexpr int CutSceneOnly = 7850013;
    const auto dialog = Open(CutSceneOnly, CALLER_SCENE_TYPE::DUNGEON);
    Step(2);
    ASSERT_TRUE(dialog->CurrentAction());
    ASSERT_EQ(dialog->CurrentAction()->Type, SCENARIO_ACTION_TYPE::CUT_SCENE);
    // The button's handler is then called directly, and it has to refuse by itself: neither the
    // check box question nor a message box may open.
    EXPECT_FALSE(dialog->CanSkip());
    dialog->OnClickSkip();
    Step();
    EXPECT_FALSE(Ui().FindOpen<CUIMessageCheckBoxPopup>()) << "no question is asked";
    EXPECT_FALSE(Ui().IsOpen("CUIMessageBox"));
    EXPECT_EQ(Ended, 0);
    // The cut scene's own end lets the story go on.
    ASSERT_TRUE(CCutScene::Instance());
    // Ends the cut scene by hand, so the test does not depend on how long its timeline runs.
    CCutScene::Instance()->OnFinishTimeline();
    ASSERT_TRUE(StepUntil([&] { return Ended == 1; }));
    EXPECT_NE(LastResult().find(R"(result="complete")"), std::string::npos) << LastResult();
}

// The overlay picture hangs in front of the main camera; the script gives its size as shares of the view and its place
// as an offset, both turned into the camera's space through the interface canvas's scale and distance.
TEST_F(ScenarioDialogTest, TheOverlayPictureHangsUnderTheMainCameraSizedAndPlacedFromTheCanvas) {
    // The camera has to exist and be the main one before the dialog is first asked for, because
    // the overlay is handed over when the window is made.
    const Handle<Camera> eye = Node::Create("Eye")->AddComponent<Camera>();
    eye->IsMain = true;
    // Half of this angle, 30 degrees, is the Pi / 6 in the expected height below.
    eye->FieldOfView = 60;
    const auto dialog = Ui().GetUI<CUIScenarioDialog>();
    const Handle<Node> overlay = eye->GetNode()->FindByName("Overlay");
    ASSERT_TRUE(overlay) << "the window hands its overlay to the camera when it is made";

    dialog->OpenCutScene(
        CALLER_SCENE_TYPE::LOBBY, Stage,
        {.ID = 1, .ActionType = SCENARIO_ACTION_TYPE::IMAGE, .Arg02 = "2,3,0", .Arg03 = "500,-200,0", .Arg04 = "true"},
        [this] { ++Ended; });
    Step();
    EXPECT_EQ(Ended, 1) << "the loop goes straight on";
    const Handle<RectTransform> root = RectTransform::Of(CUIManager::UIRoot()->GetNode());
    const float distance = CUIRoot::Canvas->PlaneDistance();
    const float rx = root->GetNode()->LocalScale().x, ry = root->GetNode()->LocalScale().y;
    // The height of the camera's view at the canvas's distance, scaled by the canvas, from which
    // the script's shares 2 and 3 are taken. The factors 10, 19 and 0.0001 have to agree with
    // those the dialog applies.
    const float height = 2 * distance * rx * std::tan(Pi / 6) * 10;
    // The story has ended by now, but its end only switches the overlay off, so the size and place
    // it was given can still be read.
    const Vec3 scale = overlay->LocalScale();
    EXPECT_NEAR(scale.x, height * 2 * rx * 19, 1e-4f);
    EXPECT_NEAR(scale.y, height * 3 * ry * 19, 1e-4f);
    const Vec3 place = overlay->LocalPosition();
    // For the script's offset of 500 and -200 this gives 0.95 and -0.38.
    EXPECT_NEAR(place.x, 500 * 0.0001f * 19, 1e-4f);
    EXPECT_NEAR(place.y, -200 * 0.0001f * 19, 1e-4f);
    EXPECT_NEAR(place.z, distance * root->GetNode()->WorldScale().x * 19, 1e-4f);
    EXPECT_FALSE(overlay->IsActive()) << "the end of the story takes it down again";
    dialog->Close();
    Step();
}

// A panel without a duration goes on in the frame it is met; one with a duration goes on when its fade ends, and a
// touch meanwhile does not step past it; a dissolving panel waits for the reader's touch.
TEST_F(ScenarioDialogTest, TheBlackPanelGoesOnAtOnceAfterItsFadeOrAtATouch) {
    // `fades` says whether the duration makes the panel hold the story, and so whether the timing
    // checks in the loop apply.
    struct Case {
        const char* show;
        const char* duration;
        bool fades;
    };
    const auto dialog = Ui().GetUI<CUIScenarioDialog>();
    // Opens a story of this one panel and steps a frame, within which a panel without a duration
    // must already have ended.
    const auto open = [&](const char* show, const char* duration) {
        const CScenarioActionTemplet row{
            .ID = 7, .ActionType = SCENARIO_ACTION_TYPE::BLACK_PANEL, .Arg02 = show, .Arg03 = duration};
        dialog->OpenCutScene(CALLER_SCENE_TYPE::LOBBY, Stage, row, [this] { ++Ended; });
        Step();
    };
    for (const Case c :
         {Case{"IN", "0", false}, Case{"OUT", "0", false}, Case{"IN", "1", true}, Case{"OUT", "1", true}}) {
        const int before = Ended;
        open(c.show, c.duration);
        if (c.fades) {
            EXPECT_EQ(Ended, before) << c.show << " " << c.duration;
            // The touch comes right at the start of the one-second fade. The story must still be
            // held at 0.5 seconds and be over at 1.2, so the touch neither ends it early nor keeps
            // it from ending.
            dialog->OnClickBG();
            Play({"seconds 0.5"});
            EXPECT_EQ(Ended, before) << c.show << " " << c.duration << " ended before its fade";
            Play({"seconds 0.7"});
        }
        EXPECT_EQ(Ended, before + 1) << c.show << " " << c.duration;
        dialog->Close();
        Step();
    }

    const int before = Ended;
    open("DISSOLVE", "1");
    // Half a second past the duration the dissolved panel still holds the story; only the touch
    // that follows ends it.
    Play({"seconds 1.5"});
    EXPECT_EQ(Ended, before);
    dialog->OnClickBG();
    Step();
    EXPECT_EQ(Ended, before + 1);
    dialog->Close();
    Step();
}

// Under auto play a picture that fades in goes on by itself once shown; one shown at once waits for the reader's touch.
TEST_F(ScenarioDialogTest, UnderAutoPlayOnlyAPictureThatFadedInGoesOnByItself) {
    Preferences().SetInt(CUIScenarioDialog::SCENARIO_SKIP_FLAG_STR, 1);
    const auto dialog = Ui().GetUI<CUIScenarioDialog>();
    const auto picture = [](const char* duration) {
        return CScenarioActionTemplet{.ID = 3,
                                      .ActionType = SCENARIO_ACTION_TYPE::CG,
                                      .Arg01 = "CG_AshenKingFalls",
                                      .Arg02 = "IN",
                                      .Arg03 = duration};
    };
    for (const auto& [duration, goesOn] : {std::pair{"1", true}, std::pair{"0", false}}) {
        const int before = Ended;
        dialog->OpenCutScene(CALLER_SCENE_TYPE::LOBBY, Stage, picture(duration), [this] { ++Ended; });
        Play({"seconds 0.5"});
        // Half a second in, the one-second fade is still running, so the dialog is waiting. The
        // picture shown at once has nothing to wait for and is already open to a touch.
        EXPECT_TRUE(dialog->IsWait == goesOn) << duration << ": a touch waits for the fade";
        Play({"seconds 2.5"});
        // Three seconds have passed in all: auto play has moved on from the faded picture but not
        // from the other.
        EXPECT_EQ(Ended, before + (goesOn ? 1 : 0)) << duration;
        if (!goesOn) {
            dialog->OnClickBG();
            // Checked without a step in between, so the touch must end the story within the call
            // itself.
            EXPECT_EQ(Ended, before + 1) << "the touch goes on";
        }
        dialog->Close();
        Step();
    }
}

// A line without a speaker draws the no-name rule under its own box; a monologue without one drops its name plate.
TEST_F(ScenarioDialogTest, ALineWithoutASpeakerShowsTheNoNameRuleUnderItsBoxAndAMonologueDropsItsNamePlate) {
    struct Case {
        SCENARIO_ACTION_TYPE type;
        const char* name;
        const char* box;
        const char* plate;  // what shows the speaker
    };
    using enum SCENARIO_ACTION_TYPE;
    const auto dialog = Ui().GetUI<CUIScenarioDialog>();
    const auto find = [&](const char* name) { return dialog->GetNode()->FindByName(name, true); };
    // Asks about the whole tree, since a node that is itself switched on is still out of sight
    // when the box above it is off.
    const auto shown = [&](const char* name) { return find(name)->IsActiveInTree(); };
    for (const Case c :
         {Case{SPEECH, "", "SpeechBox", "SpeakerName"}, Case{SPEECH, "SYS_SCENARIO_RETRY", "SpeechBox", "SpeakerName"},
          Case{MONOLOG, "", "MonologBox", "MonologNameFrame"},
          Case{MONOLOG, "SYS_SCENARIO_RETRY", "MonologBox", "MonologNameFrame"}}) {
        const bool named = *c.name != 0;
        const CScenarioActionTemplet row{.ID = 8, .ActionType = c.type, .Arg02 = c.name, .Arg03 = "SYS_SCENARIO_FREE"};
        dialog->OpenCutScene(CALLER_SCENE_TYPE::LOBBY, Stage, row, [this] { ++Ended; });
        Step();
        EXPECT_TRUE(shown(c.box)) << c.box << " " << named;
        EXPECT_EQ(shown(c.plate), named) << c.box << " " << named;
        const Handle<Node> rule = find("NoNameLine");
        EXPECT_EQ(rule->IsActiveInTree(), !named) << c.box << " " << named;
        // A single rule node serves both boxes, so the dialog has to hang it under the box in use.
        // The parent is checked in the named cases too, where the rule itself is hidden.
        EXPECT_EQ(rule->Parent()->Name(), c.box);
        dialog->Close();
        Step();
    }
}

TEST_F(ScenarioDialogTest, AQuestionWithoutAnAnswerToShowWaitsForTheReader) {
    const CScenarioActionTemplet row{
        .ID = 6, .ActionType = SCENARIO_ACTION_TYPE::QUESTION_START, .Arg01 = "A", .Arg04 = "0"};
    const auto dialog = Ui().GetUI<CUIScenarioDialog>();
    dialog->OpenCutScene(CALLER_SCENE_TYPE::LOBBY, Stage, row, [this] { ++Ended; });
    Play({"seconds 2", "gone CUIScenarioDialog/Answer1"});
    // With no answer button to press the story neither ends nor steps past the question; here only
    // closing the window gets out of it.
    EXPECT_EQ(Ended, 0);
    EXPECT_TRUE(AtQuestion(dialog));
    dialog->Close();
    Step();
}

TEST_F(ScenarioDialogTest, SecondAnswerToTheSameQuestionIsIgnored) {
    const auto dialog = Open(OpeningScene);
    for (int i = 0; i < 60 && !AtQuestion(dialog); ++i) Play({"tap CUIScenarioDialog/BGButton", "seconds 0.5"});
    ASSERT_TRUE(AtQuestion(dialog));
    // The handler counts from 0, so 1 is the second answer, which jumps to 20, and a second later
    // the story stands at 21. Had the later call with 0 been accepted, it would have gone to 18.
    dialog->OnClickQuestionButton(1);
    dialog->OnClickQuestionButton(0);
    Play({"seconds 1"});
    EXPECT_EQ(dialog->CurrentAction()->ID, 21) << "the first answer taken holds: its branch has begun";
}

// Outside the test because NoteReturn is a plain function and can capture nothing. The test clears
// it before the playback starts.
bool ReturnActionRan = false;

// The co_return makes this a coroutine, as the playback's follow-up must be; it awaits nothing and
// so ends as soon as it runs.
Routine NoteReturn() {
    ReturnActionRan = true;
    co_return;
}

TEST_F(ScenarioDialogTest, LobbyPlaybackPlaysEachSceneInTurnAndGivesTheLobbyBack) {
    ReturnActionRan = false;
    // Calls logged before the playback are left out of the count below by starting from this
    // index.
    const size_t before = GetSystem<LocalAnalytics>().Calls().size();
    const RoutineHandle playback =
        RunDetached(CUtilUI::PlayScenario({4241, 4242, 4243}, Stage, "BGM_Lobby", NoteReturn, false));
    // The handle turns false when the routine has ended, which stops the loop; 20 seconds is the
    // limit.
    for (int second = 0; second < 20 && playback; ++second) Play({"seconds 1"});
    EXPECT_FALSE(playback) << "the playback ends";
    EXPECT_TRUE(ReturnActionRan) << "and runs what the caller asked for last";
    EXPECT_FALSE(Ui().IsOpen<CUIScenarioDialog>());

    std::vector<std::string> played;
    const auto& calls = GetSystem<LocalAnalytics>().Calls();
    for (size_t i = before; i < calls.size(); ++i)
        if (calls[i].starts_with("LogAttribution scenario_result")) played.push_back(calls[i]);
    ASSERT_EQ(played.size(), 3u);
    // Checks the order as well as the number: the first result must name scene 4241, the second
    // 4242 and the third 4243.
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_NE(played[i].find("scenario_id=\"424" + std::to_string(i + 1) + "\""), std::string::npos) << played[i];
}

// Each kind of line in a box of its own, the others put away; with TELVARAN_SHOTS=DIR, the pictures of them too.
TEST_F(ScenarioDialogTest, EachKindOfLineShowsInItsOwnBoxAndTheLogOpensOverTheQuestion) {
    CPlayer::SetHeroName("Rin");
    const auto dialog = Open(OpeningScene);
    // Only ever moves forward through the scene, so the kinds have to be asked for in the order in
    // which the scene has them. It reports whether the kind was reached within 80 touches.
    const auto until = [&](SCENARIO_ACTION_TYPE type) {
        for (int i = 0; i < 80 && dialog->CurrentAction()->Type != type; ++i)
            Play({"tap CUIScenarioDialog/BGButton", "seconds 0.4"});
        return dialog->CurrentAction()->Type == type;
    };
    const auto shown = [](const char* name) {
        const auto node = Node::FindAnywhere(name);
        return node && node->IsActiveInTree();
    };
    const auto text = [](const char* name) { return Node::FindAnywhere(name)->GetComponent<CUIText>()->GetText(); };

    // Lets the title run out first, since touches do not hurry it.
    Play({"seconds 4.2"});
    ASSERT_TRUE(until(SCENARIO_ACTION_TYPE::NARRATION));
    Play({"seconds 2.8", "shot scenario-narration.png"});
    EXPECT_TRUE(shown("Narration"));
    EXPECT_FALSE(text("Narration").empty());
    EXPECT_FALSE(shown("SpeechBox"));
    EXPECT_FALSE(shown("MonologBox"));

    ASSERT_TRUE(until(SCENARIO_ACTION_TYPE::SPEECH));
    // Three seconds let the line type itself out before the picture is taken.
    Play({"seconds 3", "shot scenario-speech.png"});
    EXPECT_TRUE(shown("SpeechBox"));
    EXPECT_FALSE(text("SpeechLine").empty());
    EXPECT_FALSE(shown("MonologBox"));

    ASSERT_TRUE(until(SCENARIO_ACTION_TYPE::MONOLOG));
    Play({"seconds 3", "shot scenario-monolog.png"});
    EXPECT_TRUE(shown("MonologBox"));
    EXPECT_FALSE(text("MonologLine").empty());
    EXPECT_FALSE(shown("SpeechBox"));

    ASSERT_TRUE(until(SCENARIO_ACTION_TYPE::QUESTION_START));
    Play({"seconds 0.5", "shot scenario-question.png"});
    EXPECT_TRUE(shown("Question"));
    Play({"tap CUIScenarioDialog/Log", "seconds 0.5", "shot scenario-log.png"});
    EXPECT_TRUE(shown("LogList"));
    EXPECT_FALSE(dialog->LogLines().empty());
    EXPECT_TRUE(AtQuestion(dialog)) << "the log leaves the question waiting";
}

TEST_F(ScenarioDialogTest, TheTrustGaugeShowsTheLevelAndTheShareOfItReached) {
    const auto dialog = Ui().GetUI<CUIScenarioDialog>();
    const Handle<CUIScenarioTrustItem> gauge = dialog->GetNode()->GetComponentInChildren<CUIScenarioTrustItem>(true);
    ASSERT_TRUE(gauge);
    const auto text = [&](std::string_view name) {
        return gauge->GetNode()->FindByName(name, true)->GetComponent<CUIText>()->GetText();
    };
    const Handle<Slider> slider = gauge->GetNode()->GetComponentInChildren<Slider>(true);

    // The sample trust levels: level 2 from 100, level 3 from 210, level 99 from 57330 and the top, 100, from 58410.
    struct Case {
        int total;
        std::string level, exp;
        float filled;
    };
    // The numbers count within the level: 155 is 55 past the 100 where level 2 begins, out of the
    // 110 up to 210, so half. Likewise 57870 is 540 past 57330 out of 1080. The last case lies far
    // above the top and must stay at a full gauge.
    for (const Case& c : {Case{0, "1", "0/100", 0}, Case{155, "2", "55/110", 0.5f}, Case{57870, "99", "540/1080", 0.5f},
                          Case{58410, "100", "(MAX)", 1}, Case{2000000000, "100", "(MAX)", 1}}) {
        gauge->SetGauge(c.total);
        EXPECT_EQ(text("Level"), c.level) << c.total;
        EXPECT_EQ(text("Exp"), c.exp) << c.total;
        EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.filled) << c.total;
    }
    // The greatest trust is the total at which the top level begins.
    EXPECT_EQ(CUIScenarioTrustItem::GetMaxTrustExp(), 58410);
}

TEST_F(ScenarioDialogTest, TheTrustGaugeCountsUpToTheAnswersTrustAndWithoutItsDataLetsTheSceneGoOn) {
    const auto dialog = Ui().GetUI<CUIScenarioDialog>();
    const Handle<CUIScenarioTrustItem> gauge = dialog->GetNode()->GetComponentInChildren<CUIScenarioTrustItem>(true);
    ASSERT_TRUE(gauge);
    const auto text = [&](std::string_view name) {
        return gauge->GetNode()->FindByName(name, true)->GetComponent<CUIText>()->GetText();
    };
    int finished = 0;
    const auto finish = [&finished] { ++finished; };

    // With no hero selected there is nothing to show, and the callback must run within the call,
    // or the scene that waits for it would stop there.
    CPlayer::SelectAffinityCharacterUID = 0;
    gauge->ShowGauge(7420101, true, finish);
    EXPECT_EQ(finished, 1);

    // Hero 2000001 at the start of trust level 2; its first talk gives 120 for a good answer, which reaches level 3.
    constexpr int64_t Hero = 770001;
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = Hero, .ID = 2000001, .TrustExp = 100});
    CPlayer::SelectAffinityCharacterUID = Hero;
    gauge->ShowGauge(7420199, true, finish);  // a talk of no row
    EXPECT_EQ(finished, 2);

    // From 100, the very start of level 2, the gauge reads 0/110. Adding 120 makes 220, which is
    // past the 210 where level 3 begins.
    gauge->ShowGauge(7420101, true, finish);
    EXPECT_EQ(text("Level"), "2");
    EXPECT_EQ(text("Exp"), "0/110");
    Play({"seconds 0.5"});
    EXPECT_EQ(finished, 2) << "the scene waits while the gauge fills";
    // Two seconds in all, by which time the gauge must have filled and run the callback once.
    Play({"seconds 1.5"});
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(text("Level"), "3");
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(Hero)->m_nTrustExp, 100) << "the gauge only shows";

    // A poor answer that costs trust shows no fall: the gauge stays where the hero's trust is.
    LoadRows(TEMPLET_TYPE::TrustDialogueTemplet, R"(<Row ID="9" CharacterID="2000001" QuestionID="7420150"
        GoodChoiceReward="10" BadChoiceReward="-50"/>)");
    // Taking 50 from 100 would put the hero back in level 1. The gauge stays at 0/110 of level 2,
    // and the callback still comes, so the talk is not held up.
    gauge->ShowGauge(7420150, false, finish);
    Play({"seconds 2"});
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(text("Level"), "2");
    EXPECT_EQ(text("Exp"), "0/110");

    // The player's data outlives the dialog, so the selection is cleared first and then the hero
    // it named is removed.
    CPlayer::SelectAffinityCharacterUID = 0;
    CPlayer::CharacterInventory().RemoveCharacter(Hero);
}

// The answer's trust fills its gauge before the talk goes on; a touch meanwhile does not step past it.
TEST_F(ScenarioDialogTest, AnAffinityResultHoldsTheTalkUntilItsGaugeHasFilled) {
    constexpr int TalkWithEmber = 7420101;
    constexpr int64_t Hero = 770002;
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = Hero, .ID = 2000001, .TrustExp = 100});
    // The hero is selected before the talk opens, because without one the gauge finishes at once
    // and would hold nothing.
    CPlayer::SelectAffinityCharacterUID = Hero;
    const auto dialog = Open(TalkWithEmber);
    const auto atResult = [&] {
        const auto& action = dialog->CurrentAction();
        return action && action->Type == SCENARIO_ACTION_TYPE::AFFINITY_RESULT;
    };
    // Like TapToTheEnd, but stops at the result action, which is the one under examination. Taps
    // made while an action holds the story are simply lost, so 30 rounds leave room for some of
    // them.
    for (int i = 0; i < 30 && !atResult() && Ended == 0; ++i) {
        if (AtQuestion(dialog))
            Play({"seconds 0.1", "tap CUIScenarioDialog/Answer1", "seconds 0.8"});
        else
            Play({"tap CUIScenarioDialog/BGButton", "seconds 0.3"});
    }
    ASSERT_TRUE(atResult());
    // The touch falls while the gauge is filling, and the checks come before it can have finished.
    Play({"seconds 0.3", "tap CUIScenarioDialog/BGButton", "seconds 0.3"});
    EXPECT_TRUE(atResult()) << "the touch did not step past the gauge";
    EXPECT_EQ(Ended, 0);
    Play({"seconds 2"});
    EXPECT_EQ(Ended, 1) << "the filled gauge lets the talk go on to its end";

    dialog->Close();
    CPlayer::SelectAffinityCharacterUID = 0;
    CPlayer::CharacterInventory().RemoveCharacter(Hero);
}

TEST_F(ScenarioDialogTest, TheLogStopsAutoPlayAndItsCloseBringsBackOnlyWhatWasOn) {
    // Both starting states are needed: with auto play off at first, closing the log must not
    // switch it on.
    for (const bool autoOn : {true, false}) {
        Preferences().SetInt(CUIScenarioDialog::SCENARIO_SKIP_FLAG_STR, autoOn ? 1 : 0);
        const auto dialog = Open(OpeningScene);
        ASSERT_EQ(dialog->IsAuto(), autoOn);
        dialog->OnClickLog();
        EXPECT_FALSE(dialog->IsAuto()) << "the log is read with auto play off";
        dialog->OnClickLogClose();
        EXPECT_EQ(dialog->IsAuto(), autoOn);
        // The pause for the log must not remain in the preference either, or the next story would
        // open with the wrong setting.
        EXPECT_EQ(Preferences().GetInt(CUIScenarioDialog::SCENARIO_SKIP_FLAG_STR), autoOn ? 1 : 0);
        dialog->Close();
    }
}

}  // namespace
