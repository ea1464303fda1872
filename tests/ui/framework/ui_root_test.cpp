/*
 * Drives the interface root frame by frame through screen sizes, fed key and touch input, game
 * time and sounds, and reads back the state it leaves. Most of that state is static or belongs to
 * singletons, so it outlives a test. Each test therefore puts back what it changed (the tutorial
 * flag, the time scale, the touch effect, pause and focus), and the fixture puts back the screen
 * size. A change to the display, the input or the engine is followed by a Step before its effect
 * is checked.
 */
#include "ui/framework/ui_root.h"
#include "base/json.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/ui/pointer.h"
#include "engine/world/camera.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/option.h"
#include "foundation/touch_ownership.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/framework/touch_canvas.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_sound.h"
#include "ui/ui_test.h"

namespace {

// Goes back to 1280 x 720 after each test, with a frame for the canvas to follow, so that no test
// inherits the screen size of the one before.
struct UIRootTest : UITest {
    ~UIRootTest() override {
        Display::Resize({1280, 720});
        Step();
    }
};

TEST_F(UIRootTest, TheInterfaceIsNarrowedToTwentyByNineOnlyOnWiderScreens) {
    struct Case {
        glm::ivec2 screen;
        Vec2 canvas;
        float letterBox;
    };
    // 2560 x 1080: a 20:9 area takes 93% of the width, and the bars the rest of a 1706.7-unit canvas.
    for (const Case& c : {Case{{2560, 1080}, {1706.67f, 720}, 59.73f}, Case{{2400, 1080}, {1600, 720}, 0},
                          Case{{1920, 1080}, {1280, 720}, 0}, Case{{2048, 1536}, {1280, 960}, 0}}) {
        // On the widest screen the exact share is 1600 / 1706.67 = 0.9375, but the expected bar is
        // 1706.67 x 0.07 / 2 = 59.73. The share is thus cut to two decimals; the exact one would
        // give 53.33.
        Display::Resize(c.screen);
        Step();
        const Handle<CUIRoot> root = CUIRoot::Instance();
        EXPECT_NEAR(CUIRoot::Width, c.canvas.x, 0.01f) << c.screen.x;
        EXPECT_NEAR(CUIRoot::Height, c.canvas.y, 0.01f) << c.screen.x;
        // Screens of 16:9 or wider match the height and the rest the width. 1920 x 1080 is the
        // edge, 17280 against 17280, and counts as wide; 2048 x 1536 is narrower, so its canvas
        // keeps 1280 units across and grows to 960 high.
        EXPECT_EQ(CUIRoot::CanvasScaler->MatchWidthOrHeight(), c.screen.x * 9 >= c.screen.y * 16 ? 1 : 0);
        EXPECT_NEAR(root->LetterBoxWidth, c.letterBox, 0.01f) << c.screen.x;
        // The root stands 5 units further in than the bar, 59.73 + 5 = 64.73, but a screen without
        // bars gets no inset at all.
        const float inset = c.letterBox > 0 ? c.letterBox + 5 : 0;
        EXPECT_NEAR(root->RootRectTransform->OffsetMin().x, inset, 0.01f) << c.screen.x;
        EXPECT_NEAR(root->RootRectTransform->OffsetMax().x, -inset, 0.01f) << c.screen.x;
    }
}

TEST_F(UIRootTest, TurningTheLetterBoxOffGivesTheFullWidthAndOnRestoresTheInsets) {
    Display::Resize({2560, 1080});
    Step();
    const Handle<CUIRoot> root = CUIRoot::Instance();
    ASSERT_TRUE(CUIRoot::LetterBox);

    root->TurnOnOffLetterBox(false);
    EXPECT_FALSE(CUIRoot::LetterBox->IsActive());
    EXPECT_EQ(root->RootRectTransform->OffsetMin().x, 0);
    EXPECT_EQ(root->RootRectTransform->OffsetMax().x, 0);

    root->TurnOnOffLetterBox(true);
    EXPECT_TRUE(CUIRoot::LetterBox->IsActive());
    EXPECT_NEAR(root->RootRectTransform->OffsetMin().x, 64.73f, 0.01f);
    EXPECT_NEAR(root->RootRectTransform->OffsetMax().x, -64.73f, 0.01f);
}

TEST_F(UIRootTest, ABackPressWithinATenthOfASecondOrDuringATutorialGoesUnheard) {
    struct Listener : IEventHandler {
        int Backs = 0;
        void HandleEvent(IEventType type, const EventArgs&) override { Backs += type == IEventType::UI_ESC_BACK; }
    } listener;
    // The manager is handed a pointer to a local, so the listener has to be detached before the
    // test returns. The checks in between are EXPECTs, which never leave the test early.
    CUIManager::Instance().AttachEvent(&listener);
    int touches = 0;
    const Subscription touching = CUIRoot::m_OnTouchStartAction.Subscribe([&touches] { ++touches; });
    // A finger goes down in the frame of each press: the frame's touch is followed only when the press is heard.
    const auto press = [this] {
        // The finger first: a touch after a key in one frame waits for the next.
        InputFeed::TouchDown(1, {640, 360});
        InputFeed::KeyChange(Key::Escape, true);
        Step();
        // Key and finger are both let go and a frame run, so that the next call is a new press and
        // not a held one.
        InputFeed::KeyChange(Key::Escape, false);
        InputFeed::TouchUp(1, {640, 360});
        Step();
    };
    press();
    EXPECT_EQ(touches, 1);
    press();
    Step();
    EXPECT_EQ(listener.Backs, 1) << "the second came within the tenth of a second";
    EXPECT_EQ(touches, 1) << "the rest of the second press's frame was skipped";

    // Longer than the tenth of a second, so only the tutorial can silence the next press.
    Play({"seconds 0.2"});
    CTutorialManager::Instance().IsTutorial = true;
    press();
    CTutorialManager::Instance().IsTutorial = false;
    Step();
    EXPECT_EQ(listener.Backs, 1) << "the tutorial decides";
    press();
    Step();
    EXPECT_EQ(listener.Backs, 2) << "the ignored press started no delay";
    CUIManager::Instance().DetachEvent(&listener);
}

TEST_F(UIRootTest, AClickIsTakenOnceInHalfASecondOfGameTime) {
    const Handle<CUIRoot> root = CUIRoot::Instance();
    EXPECT_TRUE(root->IsEnableClick());
    // The clicks come at 0, 0.3 and 0.6 seconds. The last is taken because the refused one at 0.3
    // did not start the half second again.
    Play({"seconds 0.3"});
    EXPECT_FALSE(root->IsEnableClick());
    Play({"seconds 0.3"});
    EXPECT_TRUE(root->IsEnableClick());

    Time::SetScale(0);
    Play({"seconds 1"});
    EXPECT_FALSE(root->IsEnableClick()) << "the game's time stands still";
    Time::SetScale(1);
    Play({"seconds 0.6"});
    EXPECT_TRUE(root->IsEnableClick());
}

// Without the touch effect a touch still counts: the windows that listen hear it, and a repeat run's idle clock
// starts again.
TEST_F(UIRootTest, ATouchWithoutItsEffectStillReachesTheListenersAndTheIdleClock) {
    const bool touchEffect = COption::TouchEffect();
    COption::SetTouchEffect(false);
    CUITouchCanvas::Instance()->EffectEnable();
    int heard = 0;
    const Subscription listening = CUIRoot::m_OnTouchStartAction.Subscribe([&heard] { ++heard; });
    CRepeatBattleManager::IsSleepModeCheckCount = true;
    // The earliest time there is, so any real time written by the touch compares as later.
    CRepeatBattleManager::RepeatSleepModeTime = DateTime::Min();

    CUIRoot::Instance()->TouchStartPosition({100, 100});
    EXPECT_EQ(heard, 1);
    EXPECT_GT(CRepeatBattleManager::RepeatSleepModeTime, DateTime::Min());
    CUIRoot::Instance()->TouchEndPosition();
    CRepeatBattleManager::IsSleepModeCheckCount = false;
    COption::SetTouchEffect(touchEffect);
}

// A sound with a delay plays when its delay is over, and not at all when its object is hidden before that.
TEST_F(UIRootTest, ADelayedSoundPlaysAfterItsDelayUnlessItsObjectIsHiddenFirst) {
    // Interface sounds play at the main camera.
    const Handle<Camera> listener = Node::Create("Listener")->AddComponent<Camera>();
    listener->IsMain = true;
    for (const bool hidden : {false, true}) {
        const Handle<CUISound> sound = Node::Create("Sound", CUIRoot::Instance()->GetNode())->AddComponent<CUISound>();
        ReadJson(TypeOf<CUISound>(), sound.Get(), R"({"m_SoundFileName":"UI_Button_Beep","m_DelayTime":0.5})");
        sound->PlaySound(UI_SOUND_TYPE::NONE);
        Play({"seconds 0.3"});
        EXPECT_FALSE(sound->WaitForPlaying()) << "nothing plays before the delay is over";
        if (hidden) sound->GetNode()->SetActive(false);
        // 0.3 + 0.4 = 0.7 seconds, past the delay of 0.5.
        Play({"seconds 0.4"});
        EXPECT_EQ(bool(sound->WaitForPlaying()), !hidden) << hidden;
        sound->GetNode()->Destroy();
    }
    listener->GetNode()->Destroy();
}

TEST_F(UIRootTest, PausingOrLosingFocusLetsGoOfTheHeldTouch) {
    const Handle<Node> a = Node::Create("A", CUIRoot::Instance()->GetNode()),
                       b = Node::Create("B", CUIRoot::Instance()->GetNode());
    PointerEvent finger;
    finger.PointerId = 1;
    for (const bool pause : {true, false}) {
        ASSERT_TRUE(CUIInputTouchManager::TryAcquire(a, PointerEvent{}));
        // The refusal proves that A holds the touch, without which the later success of B would
        // show nothing.
        ASSERT_FALSE(CUIInputTouchManager::TryAcquire(b, finger));
        if (pause)
            Engine::Current().SetPaused(true);
        else
            Engine::Current().SetFocused(false);
        Step();
        EXPECT_TRUE(CUIInputTouchManager::TryAcquire(b, finger)) << pause;
        // B holds the touch by now and must let go, or A could not take it in the second round.
        CUIInputTouchManager::ForceRelease();
        Engine::Current().SetPaused(false);
        Engine::Current().SetFocused(true);
        Step();
    }
}

}  // namespace
