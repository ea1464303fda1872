/*
 * Feeds hand-made touch events straight into a CAffinityTouch and checks how far each gesture
 * fills its gauge. Every test shares one fixture, with a camera at z = -5 and a point with a box
 * collider at the origin. A test binds a row through Init, calls PrepareForInteraction so that
 * gestures count, and then sends Began, Moved, Stationary or Ended events. The gauge runs to 100,
 * so a row value of 4 makes one tap or stroke worth 25. Time passes only through Step and Play, so
 * events sent back to back share one moment.
 */
#include "scenes/affinity_touch.h"

#include "data/characters/trust_records.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "ui/ui_test.h"

namespace {

struct AffinityTouchTest : UITest {
    AffinityTouchTest() {
        const Handle<Node> eye = Node::Create("Eye");
        eye->SetPosition({0, 0, -5});
        camera = eye->AddComponent<Camera>();
        const Handle<Node> point = Node::Create("Point");
        point->AddComponent<BoxCollider>();
        touch = point->AddComponent<CAffinityTouch>();
        touch->m_TargetCamera = camera;
        touch->m_TargetCollider = point->GetComponent<BoxCollider>();
        Step();
    }
    // The owners are static and outlive a test. The last test ends with its finger still down, so
    // without this reset a point from one test could hold the touch in the next.
    ~AffinityTouchTest() override {
        CAffinityTouch::TouchOwner = nullptr;
        CAffinityTouch::GaugeOwner = nullptr;
    }

    /// Where the point stands on the screen.
    Vec2 Centre() const {
        const Vec3 screen = camera->WorldToScreenPoint({0, 0, 0});
        return {screen.x, screen.y};
    }
    // Rebinds the shared point in the order a gesture needs: row first, then Init, then
    // PrepareForInteraction. After Init alone a touch only selects the point.
    void Ready(TouchActionType type, float value) {
        row.ActionType = type;
        row.ActionGaugeValue = value;
        touch->Init(
            Row<CEmotionConnectTemplet>(&row), [this](auto) { ++completed; }, nullptr,
            [this](Handle<CAffinityTouch>) { ++selected; });
        touch->PrepareForInteraction();
    }
    void Finger(TouchPhase phase, Vec2 at) { touch->HandleInput({0, at, phase}, false); }
    // Press and release come at one spot with no frame between them, which makes the tap both
    // still and short.
    void Tap(Vec2 at) {
        Finger(TouchPhase::Began, at);
        Finger(TouchPhase::Ended, at);
    }

    Handle<Camera> camera;
    Handle<CAffinityTouch> touch;
    CEmotionConnectTemplet row;
    int completed = 0;
    int selected = 0;
};

TEST_F(AffinityTouchTest, TheRowSetsHowMuchOfItsGestureFillsTheGauge) {
    EXPECT_EQ(touch->ResolveTapRequiredCount(), 20) << "an unbound point keeps the defaults";
    EXPECT_EQ(touch->ResolveSwipeRequiredCount(), 67);
    EXPECT_FLOAT_EQ(touch->ResolveLongTouchRequiredTime(), 13);
    struct Case {
        TouchActionType type;
        float value;
        int taps;
        int strokes;
        float seconds;
    };
    // Counts drop their fraction, so 1.9 gives 1 tap and 2.9 gives 2 strokes, and a tap value of 0
    // still asks for 1. A hold of 0.05 s is raised to 0.1 s. The gestures that the row does not
    // name stay at 20, 67 and 13.
    for (const Case& test : {Case{TouchActionType::TAP, 0, 1, 67, 13}, Case{TouchActionType::TAP, 1.9f, 1, 67, 13},
                             Case{TouchActionType::TAP, 20, 20, 67, 13}, Case{TouchActionType::SWIPE, 2.9f, 20, 2, 13},
                             Case{TouchActionType::LONG_TOUCH, 0.05f, 20, 67, 0.1f}}) {
        // Cleared before each case so that a value bound by the case before cannot pass for this
        // one's result.
        touch->m_nTapRequiredCount = touch->m_nSwipeRequiredCount = 0;
        touch->m_fLongTouchRequiredTime = 0;
        Ready(test.type, test.value);
        EXPECT_EQ(touch->ResolveTapRequiredCount(), test.taps) << test.value;
        EXPECT_EQ(touch->ResolveSwipeRequiredCount(), test.strokes) << test.value;
        EXPECT_FLOAT_EQ(touch->ResolveLongTouchRequiredTime(), test.seconds) << test.value;
    }
}

TEST_F(AffinityTouchTest, TapsOnTheReadyPointFillItAndOnlyStillShortTapsCount) {
    // Not ready yet: a touch selects the point.
    row.ActionType = TouchActionType::TAP;
    row.ActionGaugeValue = 4;
    touch->Init(
        Row<CEmotionConnectTemplet>(&row), [this](auto) { ++completed; }, nullptr,
        [this](Handle<CAffinityTouch>) { ++selected; });
    Tap(Centre());
    EXPECT_EQ(selected, 1);
    EXPECT_FLOAT_EQ(touch->Gauge(), 0);

    Ready(TouchActionType::TAP, 4);
    Tap(Centre() + Vec2{400, 0});
    EXPECT_FLOAT_EQ(touch->Gauge(), 0) << "a tap beside the point misses it";
    // The release lies 20 pixels from the press, which is enough to cancel the tap.
    Finger(TouchPhase::Began, Centre());
    Finger(TouchPhase::Ended, Centre() + Vec2{20, 0});
    EXPECT_FLOAT_EQ(touch->Gauge(), 0) << "a finger that moved is no tap";
    // Three of four taps make 75. The fourth reaches 100, which reports completion once and sets
    // the gauge back to 0.
    for (int i = 0; i < 3; ++i) Tap(Centre());
    EXPECT_FLOAT_EQ(touch->Gauge(), 75);
    EXPECT_EQ(completed, 0);
    Tap(Centre());
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(touch->Gauge(), 0);
    EXPECT_FALSE(touch->GetNode()->IsActive()) << "a filled point steps aside";
}

TEST_F(AffinityTouchTest, StrokesCountEachCrossingOfTheStartingPoint) {
    Ready(TouchActionType::SWIPE, 4);
    const Vec2 start = Centre();
    Finger(TouchPhase::Began, start);
    Play({"seconds 0.1"});
    Finger(TouchPhase::Moved, start + Vec2{30, 0});
    EXPECT_FLOAT_EQ(touch->Gauge(), 25);
    // The same wait was long enough for the first stroke to count, so the next move is refused for
    // its direction and not for coming too soon.
    Play({"seconds 0.1"});
    Finger(TouchPhase::Moved, start + Vec2{60, 0});
    EXPECT_FLOAT_EQ(touch->Gauge(), 25) << "further the same way counts nothing";
    Play({"seconds 0.1"});
    // Going from +60 to -30 passes the starting point, which makes this the second stroke of four.
    Finger(TouchPhase::Moved, start + Vec2{-30, 0});
    EXPECT_FLOAT_EQ(touch->Gauge(), 50);
    Finger(TouchPhase::Ended, start + Vec2{-30, 0});
    // Left alone, the gauge drains after half a second.
    Play({"seconds 1.5"});
    EXPECT_LT(touch->Gauge(), 50);
}

TEST_F(AffinityTouchTest, HoldingFillsEvenlyAndAnIdleGaugeDrainsAfterHalfASecond) {
    Ready(TouchActionType::LONG_TOUCH, 4);
    Finger(TouchPhase::Began, Centre());
    // Two seconds of a held finger, frame by frame.
    for (double start = Time::Now(); Time::Now() - start < 2;) {
        Step();
        Finger(TouchPhase::Stationary, Centre());
    }
    // Two of the four seconds give 50. The loop can run slightly past two seconds, which the
    // tolerance allows for.
    EXPECT_NEAR(touch->Gauge(), 50, 2);
    Finger(TouchPhase::Ended, Centre());
    const float held = touch->Gauge();
    // With the 1.2 s below, the point idles for 1.5 s, of which only the last 1.0 s drains.
    Play({"seconds 0.3"});
    EXPECT_FLOAT_EQ(touch->Gauge(), held) << "no draining in the first half second";
    Play({"seconds 1.2"});
    // Idle from 0.5 s on: about 15 units a second for the last second.
    EXPECT_NEAR(touch->Gauge(), held - 15, 2);
    EXPECT_EQ(completed, 0);
}

TEST_F(AffinityTouchTest, WhileOnePointFollowsAFingerNoOtherTakesATouch) {
    const Handle<Node> other = Node::Create("Other");
    other->AddComponent<BoxCollider>();
    const Handle<CAffinityTouch> second = other->AddComponent<CAffinityTouch>();
    second->m_TargetCamera = camera;
    CEmotionConnectTemplet otherRow;
    otherRow.ActionType = TouchActionType::TAP;
    otherRow.ActionGaugeValue = 2;
    second->Init(Row<CEmotionConnectTemplet>(&otherRow), nullptr, nullptr, nullptr);
    second->PrepareForInteraction();
    Step();
    // The second point stands on the first.
    Ready(TouchActionType::TAP, 4);
    Finger(TouchPhase::Began, Centre());
    // This press is refused while the first point holds the finger, so the release after it has no
    // tap to finish, although both points lie under it.
    second->HandleInput({0, Centre(), TouchPhase::Began}, false);
    second->HandleInput({0, Centre(), TouchPhase::Ended}, false);
    EXPECT_FLOAT_EQ(second->Gauge(), 0) << "the first point holds the finger";
    touch->HandleInput({1, Centre(), TouchPhase::Ended}, false);
    EXPECT_FLOAT_EQ(touch->Gauge(), 0) << "another finger's release is not this one's";
    Finger(TouchPhase::Ended, Centre());
    EXPECT_FLOAT_EQ(touch->Gauge(), 25);
    // One tap of the two that otherRow asks for gives 50.
    second->HandleInput({0, Centre(), TouchPhase::Began}, false);
    second->HandleInput({0, Centre(), TouchPhase::Ended}, false);
    EXPECT_FLOAT_EQ(second->Gauge(), 50) << "free again once the finger is up";
}

TEST_F(AffinityTouchTest, ATemplatesStrokeIntervalIsAtLeastAHundredthOfASecond) {
    const Handle<Node> point = Node::Create("Sketchy");
    // The node stays inactive while the interval is set, so the 0 is already in place when the
    // point becomes active.
    point->SetActive(false);
    point->AddComponent<BoxCollider>();
    const Handle<CAffinityTouch> sketchy = point->AddComponent<CAffinityTouch>();
    sketchy->m_TargetCamera = camera;
    sketchy->m_fSwipeCheckInterval = 0;
    point->SetActive(true);
    Step();
    row.ActionType = TouchActionType::SWIPE;
    row.ActionGaugeValue = 4;
    sketchy->Init(Row<CEmotionConnectTemplet>(&row), nullptr, nullptr, nullptr);
    sketchy->PrepareForInteraction();
    sketchy->HandleInput({0, Centre(), TouchPhase::Began}, false);
    // No time has passed since the press, so an interval of 0 taken literally would let this
    // stroke count.
    sketchy->HandleInput({0, Centre() + Vec2{30, 0}, TouchPhase::Moved}, false);
    EXPECT_FLOAT_EQ(sketchy->Gauge(), 0) << "a stroke in the very moment the finger lands";
    Step();
    // The same position counts once a frame has passed, so the refused move did not use up the
    // stroke.
    sketchy->HandleInput({0, Centre() + Vec2{30, 0}, TouchPhase::Moved}, false);
    EXPECT_FLOAT_EQ(sketchy->Gauge(), 25);
}

}  // namespace
