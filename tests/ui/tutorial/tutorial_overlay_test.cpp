#include "ui/tutorial/tutorial_action_popup.h"

#include "assets/sound_manager.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "content/memory_table_store.h"
#include "data/battle/battle_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/loader/table_loader.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "drive/screen.h"
#include "engine/audio/audio_source.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "foundation/option.h"
#include "net/service_test.h"
#include "net/wire/item_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"
#include "ui/lists/cell_control.h"
#include "ui/lobby/name_entry.h"
#include "ui/scenario/scenario_dialog.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/tutorial/speech_action_dialog.h"
#include "ui/tutorial/tutorial_panel.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

class TrialTutorialTarget : public CUIWindow {
public:
    int Framed = 0;
    int Other = 0;

private:
    void OnClickFramed() { ++Framed; }
    void OnClickOther() { ++Other; }

    REFLECT(TrialTutorialTarget, OnClickFramed, OnClickOther)
};

/// A recycling list whose cell is made only on the tutorial's fifth question for it, and whose scroll takes as many
/// seconds as it is asked to.
class TrialCellList : public Behaviour, public ICellControl {
public:
    mutable int Asks = 0;
    std::vector<std::tuple<int, JumpOffset, bool, float>> Scrolls;
    bool ScrollEnded = false;

    Handle<Node> ScrollViewObject() const override { return GetNode(); }

    int GetIndexByName(std::string_view name) const override {
        if (++Asks < 5) return -1;
        if (!GetNode()->FindByName(name, true))
            Node::Create(std::string(name), GetNode())->AddComponent<RectTransform>()->SetSizeDelta({120, 40});
        return 3;
    }

    Tween GotoCell(int index, JumpOffset jumpOffset, bool tween, float speed) override {
        Scrolls.emplace_back(index, jumpOffset, tween, speed);
        return Tweens::DelayedCall(GetNode(), speed, [this] { ScrollEnded = true; });
    }

    REFLECT(TrialCellList)
};

namespace {

/// Step 1 of a table of its own, made of the action rows a test gives; it starts as soon as it is current.
struct TutorialOverlayTest : UITest {
    void StartStep(std::string_view actionRows) {
        LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="1" StartType="TST_CONTINUE" SkipList="1"/>)");
        LoadRows(TEMPLET_TYPE::TutorialActionTemplet, actionRows);
        Tutorial.Initialize();
        Tutorial.SetTutorialList({});
        ASSERT_TRUE(Tutorial.CheckStart());
    }

    ~TutorialOverlayTest() override {
        if (m_SceneBefore) CSceneManager::Instance().CurrentScene = *m_SceneBefore;
        Tutorial.SetStop();
        Tutorial.Initialize();
        Tutorial.CurrentTutorialStep = 0;
    }

    Handle<TrialTutorialTarget> OpenTarget() {
        const auto window = Ui().GetUI<TrialTutorialTarget>();
        window->OpenUI();
        Play({"wait TrialTutorialTarget/Framed"});
        return window;
    }

    int ActionId() const { return Tutorial.GetCurrentAction() ? Tutorial.GetCurrentAction()->ID : 0; }

    /// A battle scene of dungeon 2 whose battle state is current, without units; the scene counts as the battle's
    /// until the test ends.
    CStateBattle* EnterBattle() {
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="2" DungeonMode="DM_NORMAL"/>)");
        CSceneManager& scenes = CSceneManager::Instance();
        m_SceneBefore = scenes.CurrentScene;
        scenes.CurrentScene = SCENE_TYPE::DUNGEON;
        const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(2);
        scene->CreateStateMachine();
        scene->ChangeState(BATTLE_STATE::BATTLE);
        return scene->GetCurrentState<CStateBattle>();
    }

    CTutorialManager& Tutorial = CTutorialManager::Instance();
    std::optional<SCENE_TYPE> m_SceneBefore;
};

constexpr std::string_view FocusThenTalk = R"(
    <Row ID="10" Group="1" NoticeType="FOCUS_BOX" FocusRootUI="TrialTutorialTarget" FocusTargetUI="Buttons,Framed"
         FocusSizeX="20" FocusSizeY="20" IsButton="true"/>
    <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME" TalkImage="1" TalkBoxAnchor="8"/>)";

TEST_F(TutorialOverlayTest, ASavedStepsRewardsShowOnlyWhereTheStepAsksAndItGoesOnWhenTheyClose) {
    const RewardInfoList rewards{CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 500)};
    int goneOn = 0;
    const auto goOn = [&] {
        Tutorial.IsResultOpen = false;
        ++goneOn;
    };
    EXPECT_FALSE(Tutorial.SetResult("Well done", rewards, false, goOn));
    EXPECT_FALSE(Tutorial.SetResult("Well done", {}, true, goOn));
    EXPECT_EQ(goneOn, 2) << "without a popup the step goes on at once";
    EXPECT_FALSE(Ui().FindOpen<CUIRewardPopup>());

    EXPECT_TRUE(Tutorial.SetResult("Well done", rewards, true, goOn));
    EXPECT_TRUE(Tutorial.IsResultOpen);
    const auto popup = Ui().FindOpen<CUIRewardPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetCanvas()->SortingOrder(), 11);
    Play({"seconds 2", "expect Reward/Message \"Well done\"", "tap Touch", "gone CUIRewardPopup"});
    EXPECT_EQ(goneOn, 3);
    EXPECT_FALSE(Tutorial.IsResultOpen);
}

TEST_F(TutorialOverlayTest, TheFocusBoxFramesTheNamedButtonAndPassesTheTapOnlyThere) {
    const auto target = OpenTarget();
    StartStep(FocusThenTalk);
    Play({"wait CUITutorialActionPopup/FocusBox", "seconds 0.2"});

    const auto overlay = Ui().GetUI<CUITutorialActionPopup>();
    const Rect framed = RectTransform::Of(target->GetNode()->FindByName("Framed"))->ScreenRect();
    const Rect box = overlay->FocusBox()->ScreenRect();
    EXPECT_NEAR(box.Center().x, framed.Center().x, 1);
    EXPECT_NEAR(box.Center().y, framed.Center().y, 1);
    EXPECT_GT(box.width, framed.width);  // the frame stands 20 units wider than the button

    // The rest of the screen is blocked: the other button cannot be reached, and the framed one only through the hole.
    EXPECT_FALSE(CanReach("TrialTutorialTarget/Other"));
    EXPECT_FALSE(CanReach("TrialTutorialTarget/Framed"));
    Play({"shot tutorial_focus.png", "tap CUITutorialActionPopup/Center"});
    EXPECT_EQ(target->Framed, 1);
    EXPECT_EQ(target->Other, 0);

    // The tap completed the focus step; the talk box follows, and a second tap in the old hole presses nothing.
    Play({"wait CUITutorialActionPopup/TalkPlate", "shot tutorial_talk.png"});
    EXPECT_EQ(ActionId(), 11);
    EXPECT_EQ(target->Framed, 1);
    overlay->Panel()->OnCenterClick();
    EXPECT_EQ(target->Framed, 1);
}

// A popup that holds the target and is drawn over the overlay changes places with it, so that the frame lies on top.
TEST_F(TutorialOverlayTest, APopupHoldingTheTargetOverTheOverlayTradesPlacesWithIt) {
    // The step waits for its window, which comes as a popup drawn over the overlay.
    StartStep(FocusThenTalk);
    const auto window = Ui().GetUI<TrialTutorialTarget>();
    window->m_eType = WINDOW_TYPE::WT_NOTIFICATION;
    window->OpenUI();
    window->GetCanvas()->SetSortingOrder(500);
    Play({"wait CUITutorialActionPopup/FocusBox", "seconds 0.2"});
    const int overlay = Ui().GetUI<CUITutorialActionPopup>()->GetCanvas()->SortingOrder();
    EXPECT_EQ(overlay, 500);
    EXPECT_LT(window->GetCanvas()->SortingOrder(), overlay);
}

TEST_F(TutorialOverlayTest, TheStrongestHeroMarkerFramesTheHeroChosenTheFirstTimeTheActionRan) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 41, .ID = 2000001, .Level = 1});
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 42, .ID = 2000002, .Level = 50});
    Tutorial.StrongestCharacterTargets.clear();
    const auto target = OpenTarget();
    target->GetNode()->FindByName("Framed")->SetName("2000002");
    target->GetNode()->FindByName("Other")->SetName("2000003");
    constexpr std::string_view Strongest = R"(
        <Row ID="10" Group="1" NoticeType="FOCUS_BOX" FocusRootUI="TrialTutorialTarget"
             FocusTargetUI="Buttons,HIGHT_CHARACTER_BATTLE_POINT" FocusSizeX="20" FocusSizeY="20" IsButton="true"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)";
    const auto framedCentre = [&] {
        Play({"wait CUITutorialActionPopup/FocusBox", "seconds 0.2"});
        return Ui().GetUI<CUITutorialActionPopup>()->FocusBox()->ScreenRect().Center();
    };
    const auto centreOf = [&](std::string_view name) {
        return RectTransform::Of(target->GetNode()->FindByName(name))->ScreenRect().Center();
    };

    StartStep(Strongest);
    EXPECT_NEAR(framedCentre().x, centreOf("2000002").x, 1);

    // A stronger hero now, and the same action again: it frames the hero it chose before.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 43, .ID = 2000003, .Level = 90});
    Tutorial.SetStop();
    StartStep(Strongest);
    EXPECT_NEAR(framedCentre().x, centreOf("2000002").x, 1);
    Tutorial.StrongestCharacterTargets.clear();
    for (const int64_t uid : {41, 42, 43}) CPlayer::CharacterInventory().RemoveCharacter(uid);
}

TEST_F(TutorialOverlayTest, TheFocusBoxFramesTheMiddleOfATargetWhosePivotIsACorner) {
    const auto target = OpenTarget();
    const Handle<RectTransform> framed = RectTransform::Of(target->GetNode()->FindByName("Framed"));
    framed->SetPivot({0, 1});
    Play({"seconds 0.1"});
    StartStep(FocusThenTalk);
    Play({"wait CUITutorialActionPopup/FocusBox", "seconds 0.2"});

    const auto overlay = Ui().GetUI<CUITutorialActionPopup>();
    const Rect shown = framed->ScreenRect();
    const Rect box = overlay->FocusBox()->ScreenRect();
    EXPECT_NEAR(box.Center().x, shown.Center().x, 1) << "moved from the corner to the middle";
    EXPECT_NEAR(box.Center().y, shown.Center().y, 1);
    EXPECT_NEAR(overlay->FocusBox()->Size().x, framed->Size().x + 20, 0.5f);
    EXPECT_NEAR(overlay->FocusBox()->Size().y, framed->Size().y + 20, 0.5f);
}

// A cell that its list has not made yet is asked for again frame by frame; once the list knows it, the list scrolls it
// to the middle and the frame waits for that scroll before it lands on the cell.
TEST_F(TutorialOverlayTest, ACellTheListMakesLateIsScrolledToTheMiddleBeforeItIsFramed) {
    const auto target = OpenTarget();
    const Handle<Node> cells = Node::Create("Cells", target->GetNode());
    cells->AddComponent<RectTransform>()->SetSizeDelta({300, 200});
    const Handle<TrialCellList> list = cells->AddComponent<TrialCellList>();
    StartStep(R"(
        <Row ID="10" Group="1" NoticeType="FOCUS_BOX" FocusRootUI="TrialTutorialTarget" FocusTargetUI="Cells,Hero7"
             FocusSizeX="20" FocusSizeY="20"/>)");
    const auto overlay = Ui().GetUI<CUITutorialActionPopup>();
    ASSERT_TRUE(StepUntil([&] { return !list->Scrolls.empty(); }));
    EXPECT_EQ(list->Asks, 5) << "asked on the first run and then once a frame until it knew the cell";
    EXPECT_EQ(list->Scrolls.front(), std::make_tuple(3, JumpOffset::Center, true, 1.5f));
    EXPECT_FALSE(overlay->FocusBox()->GetNode()->IsActiveInTree()) << "nothing is framed while the list scrolls";

    ASSERT_TRUE(StepUntil([&] { return overlay->FocusBox()->GetNode()->IsActiveInTree(); }));
    EXPECT_TRUE(list->ScrollEnded);
    EXPECT_NEAR(overlay->FocusBox()->Size().x, 120 + 20, 0.5f);
    EXPECT_NEAR(overlay->FocusBox()->Size().y, 40 + 20, 0.5f);
}

TEST_F(TutorialOverlayTest, AStepWhoseTargetIsMissingShowsNoFrameAndWaitsForItsTouch) {
    OpenTarget();
    StartStep(R"(
        <Row ID="10" Group="1" NoticeType="FOCUS_TALK_BOX" FocusRootUI="TrialTutorialTarget"
             FocusTargetUI="Buttons,Gone" TextIDSymbol="TUTORIAL_LOBBY_ADVENTURE" IsButton="true" FocusFullTouch="true"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil(
        [&] { return Ui().GetUI<CUITutorialActionPopup>()->GetNode()->FindByName("TalkPlate")->IsActiveInTree(); },
        &logged));
    EXPECT_THAT(logged, testing::Contains(testing::HasSubstr("Tutorial target has problem. ID : 10, Name : Gone")));
    Play({"seconds 1", "gone CUITutorialActionPopup/FocusBox"});
    EXPECT_EQ(ActionId(), 10);

    // Its touch anywhere still ends it.
    Ui().GetUI<CUITutorialActionPopup>()->Panel()->OnBlockClick();
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
}

TEST_F(TutorialOverlayTest, ADialogWithNothingToShowWaitsForTheSceneChangeThatReleasesThePanel) {
    StartStep(R"(
        <Row ID="10" Group="1" NoticeType="NONE"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"seconds 1", "gone CUITutorialActionPopup/TalkPlate"});
    EXPECT_EQ(ActionId(), 10);
    Ui().GetUI<CUITutorialActionPopup>()->Panel()->Release();
    Play({"wait CUITutorialActionPopup/TalkPlate"});
    EXPECT_EQ(ActionId(), 11);
}

TEST_F(TutorialOverlayTest, ADialogWaitsWhileAnotherScreenPresentsAndShowsTheFrameAfter) {
    StartStep(R"(<Row ID="10" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Tutorial.IsWait = true;
    Play({"seconds 1", "gone CUITutorialActionPopup/TalkPlate"});
    Tutorial.IsWait = false;
    Step();
    Step();
    EXPECT_TRUE(Ui().GetUI<CUITutorialActionPopup>()->GetNode()->FindByName("TalkPlate")->IsActiveInTree());
}

// A screen that parks its work while a step runs decides what follows that action: the step moves past it, but the
// overlay is not moved on to the next action. Asking again meanwhile shows the same action of the same list.
TEST_F(TutorialOverlayTest, ParkedWorkRunsWhenTheActionEndsInsteadOfTheNextAction) {
    OpenTarget();
    StartStep(FocusThenTalk);
    Play({"wait CUITutorialActionPopup/FocusBox"});
    const Shared<CTutorialAction> first = Tutorial.GetCurrentAction();
    ASSERT_TRUE(first);
    EXPECT_TRUE(Tutorial.CheckStart());
    EXPECT_EQ(Tutorial.GetCurrentAction(), first);
    EXPECT_EQ(Tutorial.Actions().size(), 2u);

    int ranAt = -1;
    Tutorial.AddCloseAction([&] { ranAt = Tutorial.CurrentActionIndex; });
    const auto overlay = Ui().GetUI<CUITutorialActionPopup>();
    overlay->ActionUpdate(first->OnEnd());
    Step(3);
    EXPECT_EQ(ranAt, 1);
    EXPECT_TRUE(first->IsEnd);
    EXPECT_EQ(overlay->CurrentAction(), first);
    Play({"seconds 0.5", "gone CUITutorialActionPopup/TalkPlate"});
    Tutorial.RemoveCloseAction();
}

TEST_F(TutorialOverlayTest, EventsAndWaitsWithNothingToActOnEndAndTheTutorialGoesOn) {
    // In the lobby there is no battle to steer or wait for, no unit 9999999 and no such item: each step ends.
    StartStep(R"(
        <Row ID="10" Group="1" ActionEvent="BATTLE_SET_TURN" ActionEventValueList="9999999"/>
        <Row ID="11" Group="1" StartTrigger="BATTLE_GET_TARGET" StartTriggerValue01="9999999"/>
        <Row ID="12" Group="1" StartTrigger="HOLD_BATTLE_ENTER"/>
        <Row ID="13" Group="1" ActionEvent="BATTLE_BREAK_ENTER"/>
        <Row ID="14" Group="1" ActionEvent="MOVE_WORLD" ActionEventValueList="1"/>
        <Row ID="15" Group="1" ActionEvent="SHOW_DIALOG" ActionEventValueList="9999999"/>
        <Row ID="17" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"wait CUITutorialActionPopup/TalkPlate"});
    EXPECT_EQ(ActionId(), 17);
}

TEST_F(TutorialOverlayTest, TheBattleStartHoldStopsTheTicksAndHandsOnASecondLaterWhileTheBattleStaysHeld) {
    const CStateBattle* battle = EnterBattle();
    ASSERT_TRUE(battle);

    StartStep(R"(
        <Row ID="10" Group="1" StartTrigger="HOLD_BATTLE_START"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    ASSERT_TRUE(StepUntil([&] { return battle->IsStopBattleStart; }));
    Play({"seconds 0.5"});
    EXPECT_EQ(ActionId(), 10) << "the hold lasts a second before the step goes on";
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
    EXPECT_TRUE(battle->IsStopBattleStart) << "only a later event releases the battle";
}

// The hold at the battle's entry keeps the battle state in its hold; the release after a cleared wave lets the
// battle leave the pause that the wave's end waits on.
TEST_F(TutorialOverlayTest, TheEntryHoldHoldsTheBattleAndTheWaveReleaseEndsThePause) {
    CStateBattle* battle = EnterBattle();
    ASSERT_TRUE(battle);
    battle->OnStopBattleEnd = []() -> Routine { co_return; };
    Tutorial.IsDungeonBattleEndPause = true;

    StartStep(R"(
        <Row ID="10" Group="1" StartTrigger="HOLD_BATTLE_ENTER"/>
        <Row ID="11" Group="1" ActionEvent="BATTLE_NEXT_MOVE"/>
        <Row ID="12" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 12; }));
    EXPECT_EQ(battle->CurSubState, CStateBattle::SUB_STATE::HOLD);
    EXPECT_FALSE(battle->OnStopBattleEnd);
    EXPECT_FALSE(Tutorial.IsDungeonBattleEndPause);
}

// In a battle without the units that they name, the wait at the end of a unit's turn ends at once without holding the
// battle, and the target choice says what it lacks once the command is asked for, and ends.
TEST_F(TutorialOverlayTest, BattleWaitsForUnitsThatAreNotThereEndWithoutHoldingTheBattle) {
    CStateBattle* battle = EnterBattle();
    ASSERT_TRUE(battle);
    StartStep(R"(
        <Row ID="10" Group="1" StartTrigger="HOLD_BATTLE_TURN_END" StartTriggerValue01="9999999"/>
        <Row ID="11" Group="1" StartTrigger="BATTLE_GET_TARGET" StartTriggerValue01="9999999"/>
        <Row ID="12" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
    EXPECT_NE(battle->CurSubState, CStateBattle::SUB_STATE::HOLD);
    Play({"seconds 0.5"});
    EXPECT_EQ(ActionId(), 11) << "the target choice waits for the command";
    battle->CurSubState = CStateBattle::SUB_STATE::COMMAND;
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 12; }, &logged));
    EXPECT_THAT(logged,
                testing::ElementsAre(testing::HasSubstr("BATTLE_GET_TARGET Error - NOT Found Target ID: 9999999")));
}

// The turn given to a unit drives only that unit's gauge while every other unit passes: a slow unit (speed below 80)
// gets 80 more each frame on top of its tick, a quicker one only its tick; once it is queued the marks come off.
TEST_F(TutorialOverlayTest, AGivenTurnDrivesOnlyItsUnitAndHelpsASlowOneAlong) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" Speed_Min="79" Speed_Max="79" HP_Min="900" HP_Max="900"/>
        <Row ID="102" Speed_Min="80" Speed_Max="80" HP_Min="900" HP_Max="900"/>
        <Row ID="201" Speed_Min="300" Speed_Max="300" HP_Min="900" HP_Max="900"/>)");
    CStateBattle* battle = EnterBattle();
    ASSERT_TRUE(battle);
    battle->IsStopBattleStart = true;  // the battle's own ticks stay out of the way
    CDungeonScene* scene = CDungeonScene::Instance();
    const auto unit = [&](int64_t uid, int id, TEAM_TYPE team) {
        const Handle<CCharacterBattle> made = Node::Create("Unit")->AddComponent<CCharacterBattle>();
        made->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id}), team, 1, true);
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(made.Get());
        CBattleManager::Instance()->AddCharacter(made.Get());
        return made;
    };
    const auto slow = unit(1, 101, TEAM_TYPE::USER);
    const auto quick = unit(2, 102, TEAM_TYPE::USER);
    const auto enemy = unit(100000000000, 201, TEAM_TYPE::ENEMY);
    const int max = CCommonDefine::MAX_ACTION_POINT();

    const struct {
        std::string_view rows;
        Handle<CCharacterBattle> target;
        int perFrame;
    } cases[] = {
        {R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_TURN" ActionEventValueList="101"/>)", slow, 79 + 80},
        {R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_POS_TURN" ActionEventValueList="1"/>)", quick, 80},
    };
    for (const auto& c : cases) {
        for (const auto& u : {slow, quick, enemy}) u->SetActionPointDirect(0);
        battle->CurSubState = CStateBattle::SUB_STATE::TICK;
        StartStep(std::string(c.rows) +
                  R"(<Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
        ASSERT_TRUE(StepUntil([&] { return c.target->ActionPoint() > 0; }));
        EXPECT_EQ(c.target->ActionPoint(), c.perFrame);
        for (const auto& u : {slow, quick, enemy}) {
            EXPECT_EQ(u->IsPassTurn, u != c.target) << u->ID();
            if (u != c.target) EXPECT_EQ(u->ActionPoint(), 0) << u->ID();
        }
        ASSERT_TRUE(StepUntil([&] { return c.target->ActionPoint() >= max; }));
        // A unit on the move is not stopped by the hand-driven state here: the step ends a frame after the queue.
        battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
        ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
        for (const auto& u : {slow, quick, enemy}) EXPECT_FALSE(u->IsPassTurn) << u->ID();
        CBattleManager::Instance()->RemoveTurnQueue(c.target.Get());
    }
}

/// Units of a speed of 80 (101) and 300 (201), put into the battle that `EnterBattle` made.
struct TutorialBattleTest : TutorialOverlayTest {
    TutorialBattleTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet,
                 R"(<Row ID="101" Speed_Min="80" Speed_Max="80" HP_Min="900" HP_Max="900"/>
            <Row ID="201" Speed_Min="300" Speed_Max="300" HP_Min="900" HP_Max="900"/>)");
        Battle = EnterBattle();
        Battle->IsStopBattleStart = true;  // the battle's own ticks stay out of the way
        Mine = AddUnit(1, 101, TEAM_TYPE::USER);
        Enemy = AddUnit(100000000000, 201, TEAM_TYPE::ENEMY);
    }

    Handle<CCharacterBattle> AddUnit(int64_t uid, int id, TEAM_TYPE team) {
        CDungeonScene* scene = CDungeonScene::Instance();
        const Handle<CCharacterBattle> made = Node::Create("Unit")->AddComponent<CCharacterBattle>();
        made->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id}), team, 1, true);
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(made.Get());
        CBattleManager::Instance()->AddCharacter(made.Get());
        return made;
    }

    /// Runs one action row before a talk, and waits for the talk.
    void RunAction(std::string_view row) {
        StartStep(std::string(row) +
                  R"(<Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
        ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
    }

    CStateBattle* Battle = nullptr;
    Handle<CCharacterBattle> Mine, Enemy;
};

// The random turn ticks its unit over and over inside one frame until it is queued; nobody else moves.
TEST_F(TutorialBattleTest, ARandomTurnQueuesAUserUnitWithinOneFrame) {
    Battle->CurSubState = CStateBattle::SUB_STATE::TICK;
    StartStep(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_RANDOM_TURN"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    ASSERT_TRUE(StepUntil([&] { return Mine->ActionPoint() > 0; }));
    EXPECT_GE(Mine->ActionPoint(), CCommonDefine::MAX_ACTION_POINT());
    EXPECT_EQ(Enemy->ActionPoint(), 0);
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
    EXPECT_FALSE(Mine->IsPassTurn);
    EXPECT_FALSE(Enemy->IsPassTurn);
    CBattleManager::Instance()->RemoveTurnQueue(Mine.Get());
}

// An enemy's fixed target is set only while a turn is being taken; the step goes on either way.
TEST_F(TutorialBattleTest, AnEnemysTargetIsFixedOnlyDuringATurn) {
    const Handle<CAIManager> ai = CAIManager::Instance();
    for (const auto sub : {CStateBattle::SUB_STATE::HOLD, CStateBattle::SUB_STATE::COMMAND}) {
        ai->Release();
        Battle->CurSubState = sub;
        RunAction(
            R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_ATTACK_TARGET" ActionEventValueList="201,101,2"/>)");
        const bool set = ai->CustomTargetDataList && !ai->CustomTargetDataList->empty();
        EXPECT_EQ(set, sub == CStateBattle::SUB_STATE::COMMAND) << EnumName(sub);
        if (!set) continue;
        const auto& rule = *ai->CustomTargetDataList->front();
        EXPECT_EQ(std::tuple(rule.Attacker, rule.Target, rule.UseTurnCount), std::tuple(201, 101, 2));
    }
    ai->Release();
}

// The release of the start hold lets the ticks run again while an enemy stands; switching auto play off without a
// battle screen changes nothing and still hands on.
TEST_F(TutorialBattleTest, TheStartReleaseTicksAgainAndAutoOffWithoutAScreenChangesNothing) {
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
    RunAction(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_CONTINUE"/>)");
    EXPECT_FALSE(Battle->IsStopBattleStart);
    EXPECT_EQ(Battle->CurSubState, CStateBattle::SUB_STATE::TICK);
    Battle->IsStopBattleStart = true;
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;

    COption::SetAutoMode(true);
    RunAction(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_AUTO_OFF"/>)");
    EXPECT_TRUE(COption::AutoMode());
    COption::SetAutoMode(false);
}

/// Waits on the battle's pause after a cleared wave, as the battle state does, and marks when it lets go.
Routine AwaitWavePause(std::function<Routine()> pause, bool* released) {
    co_await pause();
    *released = true;
}

// The hold after a cleared wave hands on as soon as it begins, and the battle waits in it until the release.
TEST_F(TutorialBattleTest, TheWaveHoldHandsOnWhenItBeginsAndHoldsTheBattleUntilReleased) {
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
    StartStep(R"(<Row ID="10" Group="1" StartTrigger="HOLD_BATTLE_ROUND_END"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"seconds 0.5"});
    EXPECT_EQ(ActionId(), 10) << "no wave has been cleared yet";
    ASSERT_TRUE(Battle->OnStopBattleEnd);

    bool released = false;
    Battle->StartCoroutine(AwaitWavePause(Battle->OnStopBattleEnd, &released));
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
    EXPECT_TRUE(Tutorial.IsDungeonBattleEndPause);
    Play({"seconds 0.5"});
    EXPECT_FALSE(released) << "the battle waits for the release";
    Tutorial.IsDungeonBattleEndPause = false;
    EXPECT_TRUE(StepUntil([&] { return released; }));
}

// The target choice counts the units of its id in the battle's order; an index past them is an error that hands on.
TEST_F(TutorialBattleTest, ATargetIndexPastTheUnitsOfItsIdLogsAndHandsOn) {
    AddUnit(100000000001, 201, TEAM_TYPE::ENEMY);
    Battle->CurSubState = CStateBattle::SUB_STATE::COMMAND;
    StartStep(
        R"(<Row ID="10" Group="1" StartTrigger="BATTLE_GET_TARGET" StartTriggerValue01="201" StartTriggerValue02="2"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }, &logged));
    EXPECT_THAT(logged,
                testing::ElementsAre(testing::HasSubstr("BATTLE_GET_TARGET Error - NOT Found Target Index: 2")));
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
}

// The turn wait hands on a frame after its unit is active, and not for another unit's turn.
TEST_F(TutorialBattleTest, TheTurnWaitIsForItsOwnUnit) {
    Battle->CurSubState = CStateBattle::SUB_STATE::TURN;
    Battle->TurnTime = 1000;  // the turn stays in its opening while the test looks
    Battle->ActiveCharacter = Enemy;
    StartStep(R"(<Row ID="10" Group="1" StartTrigger="BATTLE_GET_TURN" StartTriggerValue01="101"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"seconds 0.5"});
    EXPECT_EQ(ActionId(), 10) << "the enemy's turn is not the one waited for";
    Battle->ActiveCharacter = Mine;
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
    Battle->ActiveCharacter = {};
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
}

// A turn given to a character ID is taken by any unit of that ID, also one that joined the battle after the step began.
TEST_F(TutorialBattleTest, AGivenTurnGoesToAnyUnitOfItsIdThatHoldsIt) {
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
    StartStep(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_TURN" ActionEventValueList="101"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"seconds 0.5"});
    ASSERT_EQ(ActionId(), 10);
    const Handle<CCharacterBattle> joined = AddUnit(3, 101, TEAM_TYPE::USER);
    Battle->TurnTime = 1000;  // the turn stays in its opening while the test looks
    Battle->ActiveCharacter = joined;
    Battle->CurSubState = CStateBattle::SUB_STATE::TURN;
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
    EXPECT_EQ(Battle->CurSubState, CStateBattle::SUB_STATE::TURN) << "its turn is not sent back";
    EXPECT_EQ(Battle->ActiveCharacter.Get(), joined.Get());
    EXPECT_LT(Mine->ActionPoint(), CCommonDefine::MAX_ACTION_POINT()) << "nobody else was driven to a turn";
    Battle->ActiveCharacter = {};
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
}

// While a turn is given to a unit, another unit's turn is sent back before it acts.
TEST_F(TutorialBattleTest, AGivenTurnSendsBackTheTurnOfAnotherUnit) {
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
    StartStep(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_TURN" ActionEventValueList="101"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"seconds 0.2"});
    Battle->TurnTime = 1000;  // the turn stays in its opening while the test looks
    Battle->ActiveCharacter = Enemy;
    Battle->CurSubState = CStateBattle::SUB_STATE::TURN;
    ASSERT_TRUE(StepUntil([&] { return Battle->CurSubState == CStateBattle::SUB_STATE::RETURN; }));
    EXPECT_EQ(ActionId(), 10) << "the step waits for its own unit's turn";
    Battle->ActiveCharacter = {};
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
}

// The gauge events fill the player's side only, the cool-down event readies skills only in its own dungeon, and the
// start release goes to the turn's end once no enemy stands.
TEST_F(TutorialBattleTest, TheGaugeEventsFillThePlayersSideAndTheCoolDownWaitsForItsDungeon) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="20" SkillType="SKT_SECOND" TargetTeamType="ENEMY"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="1" SkillID="20" SkillLevel="1" Cool="3"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet,
             R"(<Row ID="101" Speed_Min="80" Speed_Max="80" HP_Min="900" HP_Max="900"/>
                <Row ID="103" Skill_1="20" Speed_Min="80" Speed_Max="80" HP_Min="900" HP_Max="900"/>
                <Row ID="201" Speed_Min="300" Speed_Max="300" HP_Min="900" HP_Max="900"/>)");
    const Handle<CCharacterBattle> skilled = AddUnit(3, 103, TEAM_TYPE::USER);
    const Shared<CSkill> second = skilled->SkillManager()->GetSkill(SKILL_TYPE::SKT_SECOND);
    ASSERT_TRUE(second);
    ASSERT_LT(second->CurrentCool(), second->Cool());
    CDungeonScene* scene = CDungeonScene::Instance();
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;

    RunAction(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_CP" ActionEventValueList="1500"/>)");
    EXPECT_EQ(scene->m_UserTeam.CP(), 1000) << "the team keeps its points within its gauge";
    EXPECT_EQ(scene->m_EnemyTeam.CP(), 0);
    RunAction(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_MAXAP_ALL"/>)");
    EXPECT_EQ(Mine->AP(), CCommonDefine::MAX_AP());
    EXPECT_EQ(skilled->AP(), CCommonDefine::MAX_AP());
    EXPECT_EQ(Enemy->AP(), 0);

    RunAction(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_COOL"/>)");
    EXPECT_LT(second->CurrentCool(), second->Cool()) << "dungeon 2 is not the cool-down's dungeon";
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="200210" DungeonMode="DM_NORMAL"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(200210);
    RunAction(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_COOL"/>)");
    EXPECT_EQ(second->CurrentCool(), second->Cool());

    Battle->IsStopBattleStart = true;
    Enemy->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    RunAction(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_CONTINUE"/>)");
    EXPECT_FALSE(Battle->IsStopBattleStart);
    EXPECT_EQ(Battle->CurSubState, CStateBattle::SUB_STATE::RETURN);
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;
}

// The burst and stun events reach every unit that fights for the player, one that is not in the team's list too, and
// leave the enemy as it is.
TEST_F(TutorialBattleTest, TheBurstAndStunEventsReachEveryUnitThatFightsForThePlayer) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="BF_STUN" Level="1" Type="BT_STUN" TurnDuration="2"/>)");
    const Handle<CCharacterBattle> standIn = Node::Create("Unit")->AddComponent<CCharacterBattle>();
    standIn->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = 2, .ID = 101}), TEAM_TYPE::USER, 1, true);
    CBattleManager::Instance()->AddCharacter(standIn.Get());
    const Row<CBuffTemplet> stun = BattleTables::Instance().BuffIndex().GetBuffTemplet("BF_STUN", 1);
    ASSERT_TRUE(stun);
    for (const Handle<CCharacterBattle>& unit : {Mine, standIn, Enemy}) {
        const Shared<CBuff> buff = CBuffManager::Instance().CreateBuffInstance();
        ASSERT_TRUE(buff->Initialize(stun, Enemy.Get(), unit.Get()));
        unit->AddBuff(buff);
        ASSERT_TRUE(unit->FindBuffByType(BUFF_TYPE::BT_STUN));
    }
    Battle->CurSubState = CStateBattle::SUB_STATE::HOLD;

    RunAction(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_SET_MAXAP_ALL"/>)");
    RunAction(R"(<Row ID="10" Group="1" ActionEvent="BATTLE_REMOVE_STUN"/>)");
    for (const Handle<CCharacterBattle>& unit : {Mine, standIn}) {
        EXPECT_EQ(unit->AP(), CCommonDefine::MAX_AP()) << unit->UID();
        EXPECT_FALSE(unit->FindBuffByType(BUFF_TYPE::BT_STUN)) << unit->UID();
    }
    EXPECT_EQ(Enemy->AP(), 0);
    EXPECT_TRUE(Enemy->FindBuffByType(BUFF_TYPE::BT_STUN));
    CBattleManager::Instance()->RemoveCharacter(standIn.Get());
}

// A story cut scene holds the music while its lines play, and the step goes on with the music back once it is over.
TEST_F(TutorialOverlayTest, AStoryCutSceneHoldsTheMusicWhileItPlaysAndHandsOnWithTheMusicBack) {
    const bool binary = std::exchange(TableLoader::Instance().bBinary, false);
    UseSampleTables().Put("Scenario/Tutorial_Cut", TableForm::Xml, R"(<Table>
        <CScenarioActionTemplet ID="1" ActionType="WAIT" Arg01="1"/>
    </Table>)");
    LoadRows(TEMPLET_TYPE::ScenarioTemplet, R"(<Row ID="9002" FileName="Tutorial_Cut"/>)");
    CSoundManager& sound = *CSoundManager::Instance();
    sound.PlayBGM(std::string(), CCommonDefine::BGM_LOBBY);
    Play({"seconds 0.5"});
    ASSERT_TRUE(sound.GetCurrentBGMSource()->IsPlaying());
    StartStep(R"(<Row ID="10" Group="1" ActionEvent="SHOW_DIALOG" ActionEventValueList="9002"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    ASSERT_TRUE(StepUntil([&] { return Ui().IsOpen<CUIScenarioDialog>(); }));
    EXPECT_TRUE(sound.IsBgmPaused);
    EXPECT_EQ(ActionId(), 10) << "the step waits for the scene";
    ASSERT_TRUE(StepUntil([&] { return ActionId() == 11; }));
    EXPECT_FALSE(Ui().IsOpen<CUIScenarioDialog>());
    EXPECT_FALSE(sound.IsBgmPaused);
    EXPECT_TRUE(sound.GetCurrentBGMSource()->IsPlaying());
    sound.StopBGM();
    TableLoader::Instance().bBinary = binary;
}

TEST_F(TutorialOverlayTest, AnEventTakesUpToThreeValuesAndLeavesTheRestAtZero) {
    CTutorialActionTemplet row;
    row.ActionEventValueList = {7};
    const CTutorialActionEvent one(row);
    EXPECT_EQ(std::tuple(one.EventValue_0, one.EventValue_1, one.EventValue_2), std::tuple(7, 0, 0));
    row.ActionEventValueList = {1, 2, 3, 4};
    const CTutorialActionEvent four(row);
    EXPECT_EQ(std::tuple(four.EventValue_0, four.EventValue_1, four.EventValue_2), std::tuple(1, 2, 3));
}

TEST_F(TutorialOverlayTest, TheLobbyEventsSelectAnOwnedHeroAndAskNoNameOfAPlayerWhoChoseOne) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 41, .ID = 2000001, .Level = 1});
    CPlayer::SelectedCharacterUID = 0;
    CPlayer::SetHeroName("Aster");
    StartStep(R"(
        <Row ID="10" Group="1" ActionEvent="CHARINFO_OPEN_ID" ActionEventValueList="9999999"/>
        <Row ID="11" Group="1" ActionEvent="CHARINFO_OPEN_ID" ActionEventValueList="2000001"/>
        <Row ID="12" Group="1" ActionEvent="SET_USERNICKNAME"/>
        <Row ID="13" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"wait CUITutorialActionPopup/TalkPlate"});
    EXPECT_EQ(ActionId(), 13);
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 41);
    EXPECT_FALSE(Ui().FindOpen<CUIInputTutorialPopup>());
}

// The story battle's event keeps the record that the player has of the dungeon, makes it current and loads its scene.
TEST_F(TutorialOverlayTest, AStoryBattleKeepsTheDungeonsRecordAndLoadsItsScene) {
    constexpr int Dungeon = 100101;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    dungeons.SetDungeonData(WSDungeonData{.DungeonID = Dungeon, .MissionClear = {1, 0, 1}, .ClearCount = 3});
    const Shared<CDungeonData> record = dungeons.GetDungeonData(Dungeon);
    ASSERT_TRUE(record);
    CPlayer::CurrentSideStoryID = 7;
    StartStep(R"(<Row ID="10" Group="1" ActionEvent="MOVE_SCENARIO_DUNGEON" ActionEventValueList="100101"/>)");
    ASSERT_TRUE(StepUntil([] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::DUNGEON; }));
    EXPECT_EQ(dungeons.GetDungeonData(Dungeon), record);
    EXPECT_EQ(record->ClearCount, 3);
    EXPECT_EQ(CPlayer::CurrentDungeonID, Dungeon);
    EXPECT_EQ(CPlayer::CurrentSideStoryID, 0);
}

struct TutorialEventRequestTest : WithService<TutorialOverlayTest> {
    TutorialEventRequestTest() {
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000095, .Level = 30});
        // A weapon and the hero's own signature piece, both worn.
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 101, .ItemID = 10201, .Quantity = 1}, false);
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 107, .ItemID = 7300109, .Quantity = 1}, false);
        CPlayer::ItemInventory().SetEquip(11, 101);
        CPlayer::ItemInventory().SetEquip(11, 107);
    }
    ~TutorialEventRequestTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::ItemInventory().RemoveAll();
    }
};

// The first battle's skip question goes at its yes, while the save is still on its way, so that a second press cannot
// start a second save and a second way to the lobby.
TEST_F(TutorialEventRequestTest, TheFirstBattlesSkipQuestionGoesAtTheYesWhileTheSaveIsOnItsWay) {
    StartStep(R"(<Row ID="10" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="1" StartType="TST_CONTINUE" SkipList="1" NextID="2"/>
        <Row ID="2" StartType="TST_CONTINUE"/>)");
    Play({"wait CUITutorialActionPopup/TalkPlate"});
    const auto overlay = Ui().GetUI<CUITutorialActionPopup>();
    EnterBattle();
    overlay->ActionUpdate(Tutorial.GetCurrentAction()->OnUpdate());
    Play({"tap CUITutorialActionPopup/FirstSkip", "wait CUITutorialActionPopup/FirstSkipQuestion"});
    // The battle has moved the tutorial on, so the first step is still to be saved.
    Tutorial.CurrentTutorialStep = 2;
    Service.Answer("user/tutorialComplete", "{}");
    const Handle<Node> question = overlay->GetNode()->FindByName("FirstSkipQuestion");
    ASSERT_TRUE(question);
    Play({"tap CUITutorialActionPopup/FirstSkipQuestion/Yes"});
    ASSERT_TRUE(overlay->IsOpen) << "the save is still on its way";
    EXPECT_FALSE(question->IsActive());
    EXPECT_FALSE(CanReach("CUITutorialActionPopup/FirstSkipQuestion/Yes"));
}

TEST_F(TutorialEventRequestTest, TakingOffAllSendsTheSixBasicSlotsAndGoesOnWithTheAnswer) {
    Service.Answer("item/equipAll", ServiceReply(R"({"CharUID":11})"));
    StartStep(R"(
        <Row ID="10" Group="1" ActionEvent="UNEQUIP_ALL" ActionEventValueList="2000095"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"wait CUITutorialActionPopup/TalkPlate"});
    EXPECT_EQ(ActionId(), 11);
    ASSERT_EQ(Service.Requests("item/equipAll").size(), 1u);
    const Json sent = Service.Last("item/equipAll");
    EXPECT_EQ(sent["CharUID"].AsString(), "11");
    std::vector<std::string> equip, inven;
    for (const auto& uid : sent["ToEquipList"].AsArray()) equip.push_back(uid.AsString());
    for (const auto& uid : sent["ToInvenList"].AsArray()) inven.push_back(uid.AsString());
    EXPECT_EQ(equip, std::vector<std::string>(6, "0"));
    EXPECT_EQ(inven, (std::vector<std::string>{"101", "0", "0", "0", "0", "0"})) << "the signature piece stays on";
}

TEST_F(TutorialEventRequestTest, TakingOffAllFromAHeroThePlayerLacksSkipsTheTutorial) {
    Service.Answer("user/tutorialComplete", R"({"RewardList":[]})");
    StartStep(R"(
        <Row ID="10" Group="1" ActionEvent="UNEQUIP_ALL" ActionEventValueList="2000001"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    EXPECT_TRUE(StepUntil([&] { return Tutorial.IsClearStep(1); })) << "the step's skip list is saved";
    EXPECT_NE(ActionId(), 11);
    EXPECT_TRUE(Service.Requests("item/equipAll").empty());
}

// Pointing at an item waits for the inventory to open, frames the item's cell half a second later and hands on at the
// player's tap there.
TEST_F(TutorialEventRequestTest, TheItemPointerWaitsForTheInventoryAndHandsOnAtTheTapOnTheItem) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 201, .ItemID = 10501, .Quantity = 1}, false);
    StartStep(R"(
        <Row ID="10" Group="1" ActionEvent="INVEN_SELECT_ITEM" ActionEventValueList="10501"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"seconds 1"});
    EXPECT_EQ(ActionId(), 10) << "the step waits for the inventory";
    const auto overlay = Ui().GetUI<CUITutorialActionPopup>();
    EXPECT_FALSE(overlay->FocusBox()->GetNode()->IsActiveInTree());

    const auto inventory = Ui().GetUI<CUIInventory>();
    inventory->Open(INVENTORY_TAB_TYPE::EQUIPMENT);
    Play({"wait CUITutorialActionPopup/FocusBox", "seconds 0.2"});
    Handle<CUIItemThumbnail> cell;
    for (const auto& thumbnail : inventory->ListNode()->GetComponentsInChildren<CUIItemThumbnail>(false))
        if (thumbnail->ItemID == 10501) cell = thumbnail;
    ASSERT_TRUE(cell);
    const Rect framed = RectTransform::Of(cell->GetNode()->Parent())->ScreenRect();
    const Rect box = overlay->FocusBox()->ScreenRect();
    EXPECT_NEAR(box.Center().x, framed.Center().x, 1);
    EXPECT_NEAR(box.Center().y, framed.Center().y, 1);
    EXPECT_EQ(ActionId(), 10);

    Play({"tap CUITutorialActionPopup/Center", "wait CUITutorialActionPopup/TalkPlate"});
    EXPECT_EQ(ActionId(), 11);
    inventory->CloseUI();
}

TEST_F(TutorialOverlayTest, TheTalkBoxTakesOneTouchAndSitsAtItsAnchor) {
    StartStep(R"(
        <Row ID="10" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME" TalkImage="1" TalkBoxAnchor="8"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_ADVENTURE" TalkBoxAnchor="3"/>)");
    Play({"wait CUITutorialActionPopup/TalkPlate"});
    const auto screen = Ui().GetUI<CUITutorialActionPopup>()->GetRect();
    const auto plate = RectTransform::Of(screen->GetNode()->FindByName("TalkPlate"));
    // Bottom right: 40 units in from the right and 20 up from the bottom.
    EXPECT_NEAR(plate->BoundsIn(*screen->GetNode()).XMax(), screen->LocalRect().XMax() - 40, 1);
    EXPECT_NEAR(plate->BoundsIn(*screen->GetNode()).y, screen->LocalRect().y + 20, 1);
    const auto portrait = screen->GetNode()->FindByName("Portrait")->GetComponent<Image>();
    EXPECT_EQ(portrait->GetSprite()->Name(), "TT_1");
    Play({"tap CUITutorialActionPopup/TalkBox", "seconds 0.2"});
    EXPECT_EQ(ActionId(), 11);
    // The next line has no portrait: the old one is hidden and given back.
    Play({"expect CUITutorialActionPopup/Talk \"Tap Adventure to march on.\"", "gone CUITutorialActionPopup/Portrait"});
    EXPECT_FALSE(portrait->GetSprite());
}

TEST_F(TutorialOverlayTest, ThePictureBoxTurnsItsPagesAndStopsAtBothEnds) {
    StartStep(R"(
        <Row ID="10" Group="1" NoticeType="IMAGE_BOX" ImageTitleTextIDSymbol="TUTORIAL_PAGES_TITLE"
             ImageNameList="TutorialPageTurns,TutorialPageBurst" ImageTextID="TUTORIAL_PAGE_TURNS,TUTORIAL_PAGE_BURST"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"wait CUITutorialActionPopup/ImagePage", "gone CUITutorialActionPopup/Left", "shot tutorial_pages.png"});
    const auto overlay = Ui().GetUI<CUITutorialActionPopup>();
    Play({"tap CUITutorialActionPopup/Right", "gone CUITutorialActionPopup/Right", "wait CUITutorialActionPopup/Left"});
    EXPECT_EQ(overlay->CurrentImgIndex, 1);
    overlay->OnClickRight();
    EXPECT_EQ(overlay->CurrentImgIndex, 1);
    Play({"tap CUITutorialActionPopup/Left", "gone CUITutorialActionPopup/Left"});
    EXPECT_EQ(overlay->CurrentImgIndex, 0);
    Play({"tap CUITutorialActionPopup/ImageTitle", "wait CUITutorialActionPopup/TalkPlate"});
    EXPECT_EQ(ActionId(), 11);
}

TEST_F(TutorialOverlayTest, APictureWithoutOneOfItsLanguageShowsThePlainOneWithoutAnError) {
    COption::SetLanguageType(COption::LANGUAGE_TYPE::KOREAN);
    StartStep(R"(
        <Row ID="10" Group="1" NoticeType="IMAGE_BOX" ImageTitleTextIDSymbol="TUTORIAL_PAGES_TITLE"
             ImageNameList="TutorialPageTurns" ImageTextID="TUTORIAL_PAGE_TURNS"/>)");
    Play({"wait CUITutorialActionPopup/ImagePage"});
    const Handle<Node> page = Ui().GetUI<CUITutorialActionPopup>()->GetNode()->FindByName("Page");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->GetComponent<RawImage>()->GetTexture());
}

TEST_F(TutorialOverlayTest, TheSkipButtonShowsOnlyWhereTheStepOffersIt) {
    StartStep(R"(
        <Row ID="10" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>
        <Row ID="11" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_ADVENTURE" UseSkipBtn="true"/>)");
    Play({"wait CUITutorialActionPopup/TalkPlate", "gone CUITutorialActionPopup/Skip",
          "tap CUITutorialActionPopup/TalkBox", "wait CUITutorialActionPopup/Skip"});
    EXPECT_EQ(ActionId(), 11);
}

// The first battle offers its own skip while the party fights, and each routine that starts looks again.
TEST_F(TutorialOverlayTest, TheFirstBattlesSkipShowsOnlyInTheBattleOfStepOne) {
    StartStep(R"(<Row ID="10" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME"/>)");
    Play({"wait CUITutorialActionPopup/TalkPlate", "gone CUITutorialActionPopup/FirstSkip"});
    const auto overlay = Ui().GetUI<CUITutorialActionPopup>();
    const Handle<Node> skip = overlay->GetNode()->FindByName("FirstSkip");
    ASSERT_TRUE(skip);

    EnterBattle();
    overlay->ActionUpdate(Tutorial.GetCurrentAction()->OnUpdate());
    EXPECT_TRUE(skip->IsActive());
    // A later step is no first battle.
    Tutorial.CurrentTutorialStep = 2;
    overlay->ActionUpdate(Tutorial.GetCurrentAction()->OnUpdate());
    EXPECT_FALSE(skip->IsActive());
}

TEST_F(TutorialOverlayTest, ATalkBoxLooksAgainAtTheFirstBattlesSkipWhenItShowsAfterItsDelay) {
    StartStep(R"(<Row ID="10" Group="1" NoticeType="TALK_BOX" TextIDSymbol="TUTORIAL_LOBBY_WELCOME" DelayTime="1"/>)");
    const Handle<Node> skip = Ui().GetUI<CUITutorialActionPopup>()->GetNode()->FindByName("FirstSkip");
    ASSERT_TRUE(skip);
    Play({"seconds 0.3"});
    EXPECT_FALSE(skip->IsActive()) << "no battle yet";
    // The battle is under way by the time the line shows.
    EnterBattle();
    Play({"wait CUITutorialActionPopup/TalkPlate"});
    EXPECT_TRUE(skip->IsActive());
}

TEST_F(TutorialOverlayTest, TheBlocksCoverTheScreenAroundTheHole) {
    const auto overlay = Ui().GetUI<CUITutorialActionPopup>();
    overlay->OpenUI();
    const Handle<CUITutorialPanel> panel = overlay->Panel();
    const Handle<RectTransform> center = RectTransform::Of(panel->m_Center->GetNode());
    const Handle<RectTransform> canvas = RectTransform::Of(panel->m_RootCnavas->GetNode());
    const float W = canvas->Width();
    const float H = canvas->Height();

    // A hole 200 by 100 whose centre lies 100 right of and 50 above the middle, the last half unit going to even.
    const Handle<Node> node = Node::Create("Hole", center->GetNode()->Parent());
    const Handle<RectTransform> hole = node->AddComponent<RectTransform>();
    hole->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    hole->SetSize(Vec2{200, 100} - panel->m_SizeOffset);
    hole->SetAnchoredPosition({100.5f, 49.5f});
    panel->SetFocusBox(hole, 0, true);
    panel->UpdateBlockSize();

    EXPECT_EQ(center->AnchoredPosition(), Vec2(100, 50));
    const auto block = [&](int index) { return RectTransform::Of(panel->m_Blocks.at(index)->GetNode()); };
    EXPECT_EQ(block(0)->SizeDelta(), Vec2(W, H / 2 - 100));
    EXPECT_EQ(block(1)->SizeDelta(), Vec2(W, H / 2 - 0));
    EXPECT_FLOAT_EQ(block(2)->Width(), W / 2);
    EXPECT_FLOAT_EQ(block(3)->Width(), W / 2 - 200);
    EXPECT_FLOAT_EQ(block(2)->Height(), 100);
}

TEST_F(TutorialOverlayTest, ATouchAnywhereCompletesOnlyInFullTouchAndOnlyOnce) {
    const Handle<CUITutorialPanel> panel = Ui().GetUI<CUITutorialActionPopup>()->Panel();
    int done = 0;
    panel->SetClickCallBack(false, [&done] { ++done; }, nullptr, nullptr, nullptr);
    panel->OnBlockClick();
    EXPECT_EQ(done, 0) << "without full touch a block takes the touch and does nothing";

    panel->SetClickCallBack(true, [&done] { ++done; }, nullptr, nullptr, nullptr);
    panel->OnBlockClick();
    panel->OnCenterClick();
    panel->OnBlockClick();
    EXPECT_EQ(done, 1);

    panel->SetClickCallBack(true, [&done] { ++done; }, nullptr, nullptr, nullptr);
    panel->OnCenterClick();
    panel->OnBlockClick();
    EXPECT_EQ(done, 2) << "a touch in the hole completes the step once, whatever is touched after it";
}

TEST_F(TutorialOverlayTest, ATouchInTheHolePressesTheFramedButtonOnceAndWaitsWhileInputIsBlocked) {
    const Handle<CUITutorialPanel> panel = Ui().GetUI<CUITutorialActionPopup>()->Panel();
    const Handle<Button> framed = Node::Create("Framed")->AddComponent<Button>();
    std::string order;
    framed->OnClick.Add([&order] { order += "pressed "; });
    panel->SetClickCallBack(false, [&order] { order += "done"; }, framed, nullptr, nullptr);

    const Handle<Node> blocker = Node::Create("Blocker");
    CUIManager::Instance().RegisterBlockWindow(blocker);
    panel->OnCenterClick();
    EXPECT_EQ(order, "") << "a window on its way blocks the touch and the step stays open";
    CUIManager::Instance().ReleaseBlockWindow(blocker);

    panel->OnCenterClick();
    EXPECT_EQ(order, "pressed done");
    panel->OnCenterClick();
    EXPECT_EQ(order, "pressed done") << "the second touch replays nothing";
    blocker->DestroyNow();
    framed->GetNode()->DestroyNow();
}

}  // namespace

namespace {

struct SpeechDialogTest : UITest {
    SpeechDialogTest() {
        LoadRows(TEMPLET_TYPE::SpeechActionTemplet, R"(
            <Row ID="1" Group="7" TextIDSymbol="TUTORIAL_LOBBY_WELCOME" TalkNameIDSymbol="TUTORIAL_NAME_CAPTAIN"
                 TalkImage="2" TalkBoxAnchor="5" DelayTime="1"/>
            <Row ID="2" Group="7" TextIDSymbol="TUTORIAL_LOBBY_ADVENTURE" TalkBoxAnchor="3"/>
            <Row ID="3" Group="9" TextIDSymbol="TUTORIAL_CHASE_OPEN" TalkNameIDSymbol="TUTORIAL_NAME_CAPTAIN" TalkImage="2"/>
            <Row ID="4" Group="9" TextIDSymbol="TUTORIAL_LOBBY_ADVENTURE"/>)");
    }

    std::vector<int> Heard;
    std::function<void(int)> Listener() {
        return [this](int value) { Heard.push_back(value); };
    }
};

TEST_F(SpeechDialogTest, ItsLinesAdvanceOnTouchesAfterTheirDelayAndTheCloseReportsOnce) {
    const auto dialog = Ui().GetUI<CUISpeechActionDialog>();
    dialog->Open(CUISpeechActionDialog::TYPE_SCENARIO_SPEECH::PVP_ARENA, 7, 42, Listener());
    Play({"wait CUISpeechActionDialog/TalkPlate", "shot speech-first-line.png"});
    dialog->OnClickTalkBox();  // during the first line's second of delay
    EXPECT_EQ(dialog->CurrentIndex(), 0);
    Play({"seconds 1.2", "tap CUISpeechActionDialog/TalkBox",
          "expect CUISpeechActionDialog/Talk \"Tap Adventure to march on.\"", "shot speech-second-line.png",
          "tap CUISpeechActionDialog/TalkBox", "gone CUISpeechActionDialog"});
    EXPECT_EQ(Heard, std::vector<int>{42});
}

// The box fits its line, up to its widest; a longer line wraps at that width, and a short one after it shrinks the box.
TEST_F(SpeechDialogTest, TheTalkBoxFitsItsLineUpToItsWidest) {
    const auto dialog = Ui().GetUI<CUISpeechActionDialog>();
    dialog->Open(CUISpeechActionDialog::TYPE_SCENARIO_SPEECH::PVP_ARENA, 9, 1, Listener());
    Play({"wait CUISpeechActionDialog/TalkPlate", "seconds 0.2", "shot speech-long-line.png"});
    const auto width = [] {
        return RectTransform::Of(ShownNodes::Find("CUISpeechActionDialog/TalkPlate").front())->Width();
    };
    EXPECT_FLOAT_EQ(width(), dialog->m_fTalkBoxMaxSize);
    Play({"tap CUISpeechActionDialog/TalkBox", "expect CUISpeechActionDialog/Talk \"Tap Adventure to march on.\"",
          "seconds 0.2", "shot speech-short-line.png"});
    EXPECT_LT(width(), dialog->m_fTalkBoxMaxSize / 2);
}

TEST_F(SpeechDialogTest, AGroupWithoutLinesNeverOpensNorCallsBack) {
    const auto dialog = Ui().GetUI<CUISpeechActionDialog>();
    dialog->Open(CUISpeechActionDialog::TYPE_SCENARIO_SPEECH::PVP_ARENA, 8, 42, Listener());
    Step(3);
    EXPECT_FALSE(dialog->IsOpen);
    EXPECT_TRUE(Heard.empty());
}

TEST_F(SpeechDialogTest, ClosingItByOtherMeansStillReportsTheEnd) {
    const auto dialog = Ui().GetUI<CUISpeechActionDialog>();
    dialog->Open(CUISpeechActionDialog::TYPE_SCENARIO_SPEECH::PVP_ARENA, 7, 5, Listener());
    Play({"wait CUISpeechActionDialog/TalkPlate"});
    dialog->CloseUI();
    EXPECT_EQ(Heard, std::vector<int>{5});
}

}  // namespace
