/*
 * Builds story cut scenes, recruit presentations, directed battle scenes and the skip button from
 * inline XML, steps frames or simulated input through them, and checks what they show and what
 * they leave behind. A scene is reached through its static Instance(), which is empty again only
 * after its node is destroyed and a frame has run, so tests that build one end with Destroy() and
 * Step(). The canvas group, the drawn grade and the letter box width are shared state outside the
 * built nodes, so a test that changes one sets it back itself.
 */
#include "scenes/directed/cut_scene.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "scenes/directed/directed_scene.h"

#include "engine/input/input.h"
#include "engine/template/template.h"
#include "engine/timeline/timeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "player/player.h"
#include "presentation/camera/gacha_camera_controller.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

class CutScene : public UITest {
protected:
    // The signals in GachaXml name their target "Cut", which matches the stem of the template name
    // given here.
    static Handle<Node> Build(std::string_view xml) { return Template("Cut.xml", xml).Instantiate(); }

    // A missing canvas group reads as not blocking, so a false result means something only where
    // the group is known to exist.
    static bool RootBlocks() { return CUIRoot::CanvasGroup && CUIRoot::CanvasGroup->BlocksRaycasts(); }
};

// The scene and its player sit on the same node, and the signal at 1 s is what ends the scene.
constexpr std::string_view StoryXml = R"(
<Node class="CCutScene TimelinePlayer" field="m_PlayableDirector">
  <Component class="TimelineSignal" At="1" Function="OnFinishTimeline"/>
</Node>)";

TEST_F(CutScene, TheStoryCutSceneHoldsTheWindowsUntilItsTimelineEndsOnce) {
    ASSERT_TRUE(CUIRoot::CanvasGroup);
    // Starts from blocking, so that the false read after Build can only come from the scene.
    CUIRoot::CanvasGroup->SetBlocksRaycasts(true);
    const Handle<Node> root = Build(StoryXml);
    const Handle<CCutScene> scene = CCutScene::Instance();
    ASSERT_TRUE(scene);
    EXPECT_FALSE(RootBlocks());
    EXPECT_FALSE(scene->IsFinished);

    Step(2);
    EXPECT_TRUE(root->GetComponent<TimelinePlayer>()->IsPlaying());
    // The two frames above plus 1.2 s carry the timeline past its signal at 1 s.
    Play({"seconds 1.2"});
    EXPECT_TRUE(scene->IsFinished);
    EXPECT_TRUE(RootBlocks());

    // A second end signal, and the destruction, leave the blocking to whoever owns it now.
    CUIRoot::CanvasGroup->SetBlocksRaycasts(false);
    scene->OnFinishTimeline();
    root->Destroy();
    Step();
    EXPECT_FALSE(CCutScene::Instance());
    // Blocking was switched off by hand after the first end, so a second handover by the signal or
    // the destruction would read true here.
    EXPECT_FALSE(RootBlocks());
    CUIRoot::CanvasGroup->SetBlocksRaycasts(true);
}

TEST_F(CutScene, TheSkipQuestionResumesOnNoAndFinishesOnYes) {
    const Handle<Node> root = Build(StoryXml);
    const Handle<CCutScene> scene = CCutScene::Instance();
    const Handle<TimelinePlayer> player = root->GetComponent<TimelinePlayer>();
    // At 0.3 s the end signal at 1 s is still ahead, so the question interrupts a running
    // timeline.
    Play({"seconds 0.3"});
    scene->OnClickSkip();
    EXPECT_FALSE(player->IsPlaying());
    // Waiting for the box to be gone makes the checks below run after the answer has been handled.
    Play({"wait CUIMessageBox", "tap No", "gone CUIMessageBox"});
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FALSE(scene->IsFinished);
    // A position under 1.0 shows that No resumes the timeline where it stood and doesn't carry it
    // past the end signal.
    EXPECT_LT(player->Position(), 1.0);

    scene->OnClickSkip();
    Play({"wait CUIMessageBox", "tap Yes", "gone CUIMessageBox"});
    EXPECT_TRUE(scene->IsFinished);
    EXPECT_TRUE(RootBlocks());
    root->Destroy();
    Step();
}

// Both the intro (0.5 s) and the main timelines (2 s) end in the same OnFinishTimeline, so the
// scene has to tell by its own state which stage is over: the first call ends the intro, a later
// one the whole presentation. The guides and charge effects start inactive, so seeing one active
// is the scene's doing.
constexpr std::string_view GachaXml = R"(
<Node class="CCutSceneGacha" nStar="2">
  <Node class="TimelinePlayer" field="m_IntroDirector">
    <Component class="TimelineSignal" At="0.5" Target="Cut" Function="OnFinishTimeline"/>
  </Node>
  <Node class="TimelinePlayer" field="m_MainDirector_2Star">
    <Component class="TimelineSignal" At="2" Target="Cut" Function="OnFinishTimeline"/>
  </Node>
  <Node class="TimelinePlayer" field="m_MainDirector_3Star">
    <Component class="TimelineSignal" At="2" Target="Cut" Function="OnFinishTimeline"/>
  </Node>
  <Node field="m_TriggerGuide" active="false"/>
  <Node field="m_TriggerGuide2" active="false"/>
  <Node field="m_ChargeEffect_2Star" active="false"/>
  <Node field="m_ChargeEffect_3Star" active="false"/>
</Node>)";

TEST_F(CutScene, TheRecruitPresentationTakesTheBestGradeDrawnWhenThereIsOne) {
    struct Case {
        int drawn, expected;
    };
    // With 0 drawn the nStar="2" of the XML stands; 3 and 5 replace it. There is no director for 5
    // in the XML, so only Star() is asked.
    for (const Case c : {Case{0, 2}, Case{3, 3}, Case{5, 5}}) {
        CPlayer::GachaHighestStar = c.drawn;
        const Handle<Node> root = Build(GachaXml);
        Step();
        EXPECT_EQ(CCutSceneGacha::Instance()->Star(), c.expected) << c.drawn;
        root->Destroy();
        // The frame lets the instance clear before the next round builds its own scene.
        Step();
        EXPECT_FALSE(CCutSceneGacha::Instance());
    }
    // The static grade outlives the test, and the camera test relies on 0 to get the 2-star
    // sequence from nStar.
    CPlayer::GachaHighestStar = 0;
}

TEST_F(CutScene, TheRecruitPresentationWaitsForTheHoldThenPlaysTheGradesSequence) {
    CPlayer::GachaHighestStar = 3;
    const Handle<Node> root = Build(GachaXml);
    const Handle<CCutSceneGacha> scene = CCutSceneGacha::Instance();
    // This passes the intro's signal at 0.5 s; the presentation then stays unfinished until it is
    // told to go on.
    Play({"seconds 0.8"});
    EXPECT_TRUE(scene->IsFinishedIntro);
    EXPECT_TRUE(scene->IsInputTrigger);
    EXPECT_FALSE(scene->IsFinished);
    // The lookup must find inactive nodes too, since its result is dereferenced even when the
    // answer is false.
    const auto shown = [&](const char* name) { return root->FindByName(name)->IsActive(); };
    EXPECT_TRUE(shown("m_TriggerGuide") && shown("m_TriggerGuide2"));

    // Touching swaps the guide for the charge effect of the drawn grade, here 3, and letting go
    // swaps them back without starting anything.
    scene->TouchTrigger(true);
    EXPECT_FALSE(shown("m_TriggerGuide"));
    EXPECT_TRUE(shown("m_ChargeEffect_3Star"));
    EXPECT_FALSE(shown("m_ChargeEffect_2Star"));
    scene->TouchTrigger(false);
    EXPECT_TRUE(shown("m_TriggerGuide"));
    EXPECT_FALSE(shown("m_ChargeEffect_3Star"));

    scene->StartCutScene();
    EXPECT_FALSE(scene->IsInputTrigger);
    Step();
    EXPECT_TRUE(root->FindByName("m_MainDirector_3Star")->GetComponent<TimelinePlayer>()->IsPlaying());
    EXPECT_FALSE(root->FindByName("m_MainDirector_2Star")->GetComponent<TimelinePlayer>()->IsPlaying());
    // 2.2 s runs past the main timeline's signal at 2 s, the second end signal this scene
    // receives.
    Play({"seconds 2.2"});
    EXPECT_TRUE(scene->IsFinished);
    root->Destroy();
    Step();
    CPlayer::GachaHighestStar = 0;
}

TEST_F(CutScene, TheRecruitCameraStartsTheSequenceOnceAFingerHasBeenHeldForASecond) {
    // The two values lie on either side of the one-second hold. The frames stepped between touch
    // and release count towards it as well, and 0.95 leaves only 0.05 s for them.
    for (const auto& [held, starts] : {std::pair("0.95", false), std::pair("1.05", true)}) {
        const Handle<Node> root = Build(GachaXml);
        const Handle<Node> cameraNode =
            Template("Camera.xml", R"(<Node class="CGachaCameraController"/>)").Instantiate();
        const Handle<CGachaCameraController> camera = cameraNode->GetComponent<CGachaCameraController>();
        const Handle<CCutSceneGacha> scene = CCutSceneGacha::Instance();
        Play({"seconds 0.8"});
        // The finger goes down only once the scene is waiting for input, so the hold is measured
        // from that state.
        ASSERT_TRUE(scene->IsInputTrigger);

        InputFeed::TouchDown(0, {640, 360});
        Step(2);
        EXPECT_TRUE(camera->IsTouch);
        EXPECT_FALSE(root->FindByName("m_TriggerGuide")->IsActive());
        Play({std::string("seconds ") + held});
        InputFeed::TouchUp(0, {640, 360});
        Step(2);
        // Once started the scene takes no more input, so the release is not seen.
        EXPECT_EQ(camera->IsTouch, starts) << held;
        // After 0.95 s the scene still waits for input and the 2-star player is idle; after 1.05 s
        // both have changed.
        EXPECT_EQ(!scene->IsInputTrigger, starts) << held;
        EXPECT_EQ(root->FindByName("m_MainDirector_2Star")->GetComponent<TimelinePlayer>()->IsPlaying(), starts);

        cameraNode->Destroy();
        root->Destroy();
        Step();
    }
}

TEST_F(CutScene, ASkipDuringTheIntroEndsTheWholeRecruitPresentation) {
    const Handle<Node> root = Build(GachaXml);
    const Handle<CCutSceneGacha> scene = CCutSceneGacha::Instance();
    Step(2);
    // Unlike the story scene, no question is answered here: the flags are expected as soon as the
    // call returns.
    scene->OnClickSkip();
    EXPECT_TRUE(scene->IsFinishedIntro);
    EXPECT_TRUE(scene->IsFinished);
    // Ending the intro by a skip must not open the waiting stage that its timeline signal leads
    // to.
    EXPECT_FALSE(scene->IsInputTrigger);
    EXPECT_FALSE(root->FindByName("m_TriggerGuide")->IsActive());
    root->Destroy();
    Step();
}

// Only the first left and first right marks are away from the origin; an actor on another mark
// therefore stands at zero.
constexpr std::string_view DirectedXml = R"(
<Node class="CDirectedScene">
  <Node class="CBattlePosition" field="m_BattlePositons">
    <Node field="m_CenterTransform"/>
    <Node field="m_CameraLookAt"/>
    <Node field="m_CenterTransformLeft"/>
    <Node field="m_CenterTransformRight"/>
    <Node field="m_LeftTransform[0]" position="-4 0 1" rotation="0 90 0"/>
    <Node field="m_LeftTransform[1]"/> <Node field="m_LeftTransform[2]"/> <Node field="m_LeftTransform[3]"/>
    <Node field="m_RightTransform[0]" position="4 0 1"/>
    <Node field="m_RightTransform[1]"/> <Node field="m_RightTransform[2]"/> <Node field="m_RightTransform[3]"/>
  </Node>
</Node>)";

TEST_F(CutScene, ADirectedSceneOutsideTheBattleStateMovesOnlyTheActorAndPutsItBack) {
    const Handle<CCharacterBattle> actor = Node::Create("Actor")->AddComponent<CCharacterBattle>();
    const Handle<CCharacterBattle> enemy = Node::Create("Enemy")->AddComponent<CCharacterBattle>();
    // Each unit starts at a place of its own, so a move and a return can both be told from
    // standing still.
    actor->GetNode()->SetLocalPosition(Vec3(1, 0, 0));
    enemy->GetNode()->SetLocalPosition(Vec3(2, 0, 0));
    const Handle<Node> root = Build(DirectedXml);
    const Handle<CDirectedScene> scene = CDirectedScene::Instance();
    ASSERT_TRUE(scene);

    scene->SetActorPosition(*actor, {enemy});
    EXPECT_EQ(actor->GetNode()->Position(), Vec3(-4, 0, 1));
    EXPECT_EQ(enemy->GetNode()->Position(), Vec3(2, 0, 0)) << "the opponents stand where they were";
    EXPECT_TRUE(scene->EnemyPrevTransforms().empty());

    // The opponent is passed in although nothing was saved for it, and must be left where it is.
    scene->RestorePosition(*actor, {enemy});
    EXPECT_EQ(actor->GetNode()->Position(), Vec3(1, 0, 0));
    EXPECT_EQ(enemy->GetNode()->Position(), Vec3(2, 0, 0));

    root->Destroy();
    actor->GetNode()->Destroy();
    enemy->GetNode()->Destroy();
    Step();
    EXPECT_FALSE(CDirectedScene::Instance());
}

// In the battle state the opponents take the right-hand marks too, each on its slot's, and a missing opponent keeps
// an empty place in the saved list so that the slots still line up when they are put back.
TEST_F(CutScene, ADirectedSceneInTheBattleStateMovesTheOpponentsOntoTheirMarksAndBack) {
    const Handle<CDungeonScene> battle = Node::Create("Battle")->AddComponent<CDungeonScene>();
    // The state machine is created before the state is changed. The scene is never handed this
    // battle, so it has to find the current state itself.
    battle->CreateStateMachine();
    battle->ChangeState(BATTLE_STATE::BATTLE);
    ASSERT_EQ(battle->GetCurrentState(), BATTLE_STATE::BATTLE);
    const Handle<CCharacterBattle> actor = Node::Create("Actor")->AddComponent<CCharacterBattle>();
    const Handle<CCharacterBattle> first = Node::Create("First")->AddComponent<CCharacterBattle>();
    const Handle<CCharacterBattle> third = Node::Create("Third")->AddComponent<CCharacterBattle>();
    first->GetNode()->SetLocalPosition(Vec3(2, 0, 0));
    third->GetNode()->SetLocalPosition(Vec3(3, 0, 0));
    const Handle<Node> root = Build(DirectedXml);
    const Handle<CDirectedScene> scene = CDirectedScene::Instance();
    ASSERT_TRUE(scene);

    // The gap in the middle checks that slots go by index: the third opponent belongs to index 2,
    // not to the next free place.
    const CDirectedScene::Members opponents = {first, nullptr, third};
    scene->SetActorPosition(*actor, opponents);
    EXPECT_EQ(actor->GetNode()->Position(), Vec3(-4, 0, 1));
    EXPECT_EQ(first->GetNode()->Position(), Vec3(4, 0, 1)) << "the first opponent stands on the first right mark";
    EXPECT_EQ(third->GetNode()->Position(), Vec3(0)) << "the third on the third, which the scene left at the origin";
    const auto& saved = scene->EnemyPrevTransforms();
    // The list has an entry for each of the four marks, not for each opponent: 0 and 2 are filled,
    // 1 has a null opponent and 3 has none.
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_TRUE(saved[0] && saved[2]);
    EXPECT_FALSE(saved[1] || saved[3]);

    // The same list in the same order goes back in, because saved places are matched to opponents
    // by slot.
    scene->RestorePosition(*actor, opponents);
    EXPECT_EQ(first->GetNode()->Position(), Vec3(2, 0, 0));
    EXPECT_EQ(third->GetNode()->Position(), Vec3(3, 0, 0));

    root->Destroy();
    for (const Handle<CCharacterBattle>& unit : {actor, first, third}) unit->GetNode()->Destroy();
    battle->GetNode()->Destroy();
    Step();
}

// The skip button steps in from a letter box, and only sideways.
TEST_F(CutScene, TheSkipButtonStepsInByTheLetterBoxOnly) {
    const float widths[] = {0, 40};
    for (const float width : widths) {
        CUIRoot::Instance()->LetterBoxWidth = width;
        const Handle<Node> root = Build(R"(
<Box class="CCutSceneUI">
  <Box field="m_SkipButtonRectTransform" name="Skip" anchor="top-right" size="80" margin="24"/>
</Box>)");
        const Handle<RectTransform> skip = root->FindByName("Skip")->GetComponent<RectTransform>();
        // The same box without CCutSceneUI gives the reference position, so the test needn't know
        // how anchor, size and margin turn into coordinates. With a width of 40 the button must
        // sit 40 further left at the same height.
        const Handle<Node> plain = Build(R"(<Box><Box name="Skip" anchor="top-right" size="80" margin="24"/></Box>)");
        const Vec2 placed = plain->FindByName("Skip")->GetComponent<RectTransform>()->AnchoredPosition();
        EXPECT_EQ(skip->AnchoredPosition(), Vec2(placed.x - width, placed.y)) << width;
        root->Destroy();
        plain->Destroy();
    }
    // The width belongs to the shared root, not to the nodes built here.
    CUIRoot::Instance()->LetterBoxWidth = 0;
}

}  // namespace
