/*
 * Runs the motion window, and the hero model shared with the info window, inside a live lobby
 * scene that advances frame by frame. The fixture leaves the info window open with its model
 * ready, and tests open the motion window from there. Button tests compare the window's playing
 * state with the model's own, while pointer tests feed touches to the screen and look at the
 * model's rotation or at which window opens.
 */
#include "ui/character/character_motion.h"

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "features/lobby/lobby_character_controller.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "scenes/lobby_scene.h"
#include "server/server_test.h"
#include "ui/character/character_info.h"
#include "ui/framework/ui_manager.h"

#include <functional>
#include <optional>

namespace {

constexpr int Leader = 2000001;  // the first hero of a new account

/// The motion window opened from the details of a new account's first hero, over her model in the lobby's detail
/// view.
struct CharacterMotionTest : ServerTest {
    // The order matters: the inventory lookup needs the loaded account, and the tab opens for the
    // UID selected just before it. The last wait lets tests call Model() at once. Googletest's
    // ASSERT macros cannot be used in a constructor, so a failed wait is reported but the test
    // body still runs.
    CharacterMotionTest() {
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        CPlayer::SelectedCharacterUID = CPlayer::CharacterInventory().GetCharacterByID(Leader)->UID;
        Info = CUIManager::Instance().GetUI<CUICharacterInfo>();
        Info->OpenTabType({CPlayer::SelectedCharacterUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::INFO);
        EXPECT_TRUE(RunUntil([] { return CUICharacterMotion::IsDetailViewCharacterReady(); }));
    }

    // Waits for the open flag and for the manager to unblock, so a caller can press buttons
    // straight away. Reopening yields the same window object, which the level-up test relies on.
    Handle<CUICharacterMotion> OpenMotion() {
        Info->OnClickLobbyMotion();
        const auto window = CUIManager::Instance().GetUI<CUICharacterMotion>();
        EXPECT_TRUE(RunUntil([&] { return window->IsOpen && !CUIManager::Instance().IsBlocked(); }));
        return window;
    }

    /// A button pressed during a frame, as a finger presses it, so that the model takes the motion in that frame.
    void Press(const std::function<void()>& click) {
        bool pressed = false;
        // The flag is set after the click returns, so the wait below cannot end before the click
        // has taken its full effect.
        CUIManager::Instance().GetUI<CUICharacterMotion>()->RunAfter(0, [&] {
            click();
            pressed = true;
        });
        EXPECT_TRUE(RunUntil([&] { return pressed; }));
    }

    // Looked up on each call instead of being kept, so a test reads whichever model the detail
    // view holds at that moment.
    static Handle<CCharacter> Model() { return CLobbyScene::Instance()->DetailViewCharacter()->Character(); }

    Handle<CUICharacterInfo> Info;
};

TEST_F(CharacterMotionTest, ATouchHoldsTheButtonsUntilTheModelStopsPlayingIt) {
    const auto window = OpenMotion();
    Press([&] { window->OnClickLobbyTouch01(); });
    ASSERT_TRUE(window->IsPlaying());
    ASSERT_TRUE(RunUntil([] { return Model()->IsPlayingLobbyTouch(); }));
    window->OnClickLobbyLvUp();  // ignored while the touch plays
    // No frame passes between this and the next check, so only the end event itself could have
    // ended the touch there.
    Model()->ForceFinishLobbyMotion();
    EXPECT_TRUE(window->IsPlaying()) << "a touch ends with its animation, not at the model's end event";
    EXPECT_TRUE(RunUntil([&] { return !window->IsPlaying(); }));
    EXPECT_FALSE(Model()->IsPlayingLobbyTouch());
}

TEST_F(CharacterMotionTest, TheLevelUpEndsAtTheModelsEventAndClosingDuringItStandsTheModelAgain) {
    const auto window = OpenMotion();
    window->OnClickLobbyLvUp();
    ASSERT_TRUE(window->IsPlaying());
    window->OnClickLobbyTouch01();  // ignored while the level-up plays
    // Unlike a touch, the level-up ends inside this call: the next check passes without stepping a
    // frame.
    Model()->ForceFinishLobbyMotion();
    EXPECT_FALSE(window->IsPlaying());

    window->OnClickLobbyLvUp();
    ASSERT_TRUE(Model()->IsLeaderExpression);
    window->Close();
    EXPECT_FALSE(window->IsPlaying());
    EXPECT_FALSE(Model()->IsLeaderExpression) << "the model is put back to its stand";

    // The old level-up's end no longer reaches a later opening's motion.
    ASSERT_EQ(OpenMotion(), window);
    // If the callback of the interrupted level-up were still attached, the forced finish below
    // would clear the playing state of this touch.
    window->OnClickLobbyTouch01();
    Model()->ForceFinishLobbyMotion();
    EXPECT_TRUE(window->IsPlaying());
}

TEST_F(CharacterMotionTest, TheSecondTouchIsOfferedOnlyForAHeroWithADistinctOne) {
    const auto window = OpenMotion();
    const auto second = Node::FindAnywhere("CUICharacterMotion/Touch02");
    ASSERT_TRUE(second);
    const auto leader = CPlayer::CharacterInventory().GetCharacterByID(Leader);
    ASSERT_FALSE(leader->IsLobbyTouchClipSame()) << "the first hero has two touches of her own";
    EXPECT_TRUE(second->IsActive());
    window->SetData(nullptr);
    EXPECT_FALSE(second->IsActive()) << "no hero, no second touch";
    // Setting the hero again shows that SetData switches the button both ways and does not merely
    // hide it.
    window->SetData(leader);
    EXPECT_TRUE(second->IsActive());
}

// The model side of both character screens: a drag turns the hero only once the press has been held a moment, and
// the release after a turning drag taps nothing.
TEST_F(CharacterMotionTest, AHeldPressDraggedOnEitherScreenTurnsTheHeroAndAQuickDragDoesNot) {
    const auto yaw = [] { return EulerAngles(Model()->GetNode()->Rotation()).y; };
    // Presses the centre of the window's touch area, holds still for the given seconds, then moves
    // sideways in four equal steps of two frames each. With dx 60 the finger stands at 15, 30, 45
    // and 60. The result is the signed change in yaw.
    const auto drag = [&](const char* window, float hold, float dx) {
        const Handle<Node> area = CUIManager::Instance().FindLoaded(window)->GetNode()->FindByName("ModelTouch");
        EXPECT_TRUE(area && area->IsActiveInTree()) << window;
        // An ASSERT cannot be used in a lambda that returns a value, so a missing area is reported
        // above and ends the drag here.
        if (!area) return 0.0f;
        const Vec2 at = area->GetRect()->ScreenRect().Center();
        EXPECT_EQ(GetSystem<PointerSystem>().Raycast(at).Target, area) << window << ": the finger reaches the area";
        const float before = yaw();
        InputFeed::TouchDown(1, at);
        StepSeconds(hold);
        for (int i = 1; i <= 4; ++i) {
            InputFeed::TouchMove(1, at + Vec2(dx * float(i) / 4, 0));
            Step(2);
        }
        InputFeed::TouchUp(1, at + Vec2(dx, 0));
        Step(3);
        return yaw() - before;
    };
    // The lobby's greetings are out of the way.
    CUIManager::Instance().CloseAllNotification();
    Step(30);
    EXPECT_GT(std::abs(drag("CUICharacterInfo", 0.5f, 60)), 1) << "a held drag turns the hero";
    EXPECT_FALSE(CUIManager::Instance().IsOpen("CUITrustMain")) << "the release after it is no tap";

    OpenMotion();
    Step(30);
    EXPECT_GT(std::abs(drag("CUICharacterMotion", 0.5f, 60)), 1) << "the motion window turns the hero too";
    // The distance is the same as before and only the hold differs, so the two calls place the
    // needed hold between 0.05 and 0.5 seconds without fixing its exact length.
    EXPECT_NEAR(drag("CUICharacterMotion", 0.05f, 60), 0, 0.01) << "a drag at once turns nothing";
}

TEST_F(CharacterMotionTest, ATapOnTheModelThroughItsTouchAreaOpensTheTrust) {
    CUIManager::Instance().CloseAllNotification();
    Step(30);
    const Handle<CLobbyCharacterController> holder = CLobbyScene::Instance()->DetailViewCharacter();
    const Rect area = Info->GetNode()->FindByName("ModelTouch")->GetRect()->ScreenRect();
    std::optional<Vec2> onModel;
    // Scans the area in steps of 20 for a point with the model under it. All hits are examined
    // because the touch area itself lies in front, and the parent lookup accepts a hit on any part
    // below the controller.
    for (float y = area.y; y < area.YMax() && !onModel; y += 20)
        for (float x = area.x; x < area.XMax() && !onModel; x += 20)
            for (const PointerHit& hit : GetSystem<PointerSystem>().RaycastAll(Vec2(x, y)))
                if (hit.Target && hit.Target->GetComponentInParent<CLobbyCharacterController>() == holder)
                    onModel = Vec2(x, y);
    ASSERT_TRUE(onModel) << "the model stands behind the area";
    // A short press without movement is what separates this tap from the turning drag.
    InputFeed::TouchDown(1, *onModel);
    Step(2);
    InputFeed::TouchUp(1, *onModel);
    EXPECT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUITrustMain"); }));
}

}  // namespace
