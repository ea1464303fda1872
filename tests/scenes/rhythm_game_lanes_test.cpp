/*
 * Checks one rhythm lane in two ways, each with its own fixture. The first fixture builds a
 * session from a list of notes, hands both to the lane and calls Tick with chosen song times, so
 * positions, fades, holds and hit bursts follow from exact numbers and not from the frame clock.
 * Judgements are made on the session directly, and the lane shows them at its next tick. The
 * second fixture feeds touches through the input system to a lane with a collider and a camera,
 * and records the lane's events as a string of letters.
 */
#include "scenes/rhythm_game_lanes.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas_fixture.h"
#include "engine/world/camera.h"
#include "engine/world/sprite_renderer.h"
#include "support/engine_test.h"

namespace {

/// One lane whose notes run twelve units down its z axis, from the spawn point to the hit point.
class RhythmGameLane : public EngineTest {
protected:
    // The hit point stays at the lane's origin, so z is the distance left to the line. With the
    // travel time of 1.5 s that Play passes, a note covers 12 / 1.5 = 8 units a second. The tap's
    // alpha of 0.8 lets the fade tests tell a note's own colour from full opacity.
    RhythmGameLane() {
        lane = Spawn<CRhythmGameNodeLine>();
        lane->m_SpawnPoint = Node::Create("Spawn", lane->GetNode());
        lane->m_SpawnPoint->SetLocalPosition(Vec3(0, 0, 12));
        lane->m_HitPoint = Node::Create("HitPoint", lane->GetNode());
        const Handle<Node> note = Node::Create("Note", nullptr, false);
        lane->m_NodeItemPrefab = note->AddComponent<CRhythmGameNodeItem>();
        const Handle<Node> tap = Node::Create("Tap", note);
        tap->AddComponent<SpriteRenderer>()->Tint = Color::White.WithAlpha(0.8f);
        lane->m_NodeItemPrefab->m_NormalNodeObject = tap;
        lane->m_PoolSize = 2;
    }

    void Play(std::vector<CRhythmNoteEntry> notes) {
        session = std::make_unique<CRhythmGameSession>(std::move(notes), 1, &rules);
        // The notes were moved into the session above, so the lane has to take its entries from
        // there.
        lane->Setup(session.get(), session->Entries(), 1.5f);
    }

    /// The z of each note on the path, oldest first.
    std::vector<float> Path() const {
        std::vector<float> places;
        for (const auto& item : lane->ActiveItems())
            if (item && item->IsActive()) places.push_back(item->GetNode()->LocalPosition().z);
        return places;
    }

    // Declared before the session, which keeps a pointer to it: members are destroyed in reverse
    // order, so the rules outlive the session.
    CRhythmGameRules rules;
    std::unique_ptr<CRhythmGameSession> session;
    Handle<CRhythmGameNodeLine> lane;
};

TEST_F(RhythmGameLane, ANoteAppearsItsTravelTimeAheadReachesTheLineOnTimeAndFadesOutWhenMissed) {
    Play({{0, NODE_ITEM_TYPE::NORMAL, 10.0}});
    lane->Tick(8.49);
    EXPECT_TRUE(Path().empty());
    // 10.0 - 1.5 = 8.5 is the first moment the note is on the path, at the spawn point's full 12
    // units.
    lane->Tick(8.5);
    ASSERT_EQ(Path().size(), 1u);
    EXPECT_NEAR(Path()[0], 12, 1e-4);
    lane->Tick(10.0);
    ASSERT_EQ(Path().size(), 1u);
    EXPECT_NEAR(Path()[0], 0, 1e-4);
    // Late, it runs on past the line along the same path.
    lane->Tick(10.1);
    ASSERT_EQ(Path().size(), 1u);
    // A tenth of a second late at 8 units a second gives -0.8; by 0.15 s late the note is gone.
    EXPECT_NEAR(Path()[0], -0.8, 1e-3);
    lane->Tick(10.15);
    EXPECT_TRUE(Path().empty());
    EXPECT_FALSE(session->IsNoteJudged(0)) << "only the judging state may miss a note";
}

TEST_F(RhythmGameLane, ASpeedChangeMovesTheNotesOnThePathAndAFullPoolGrows) {
    Play({{0, NODE_ITEM_TYPE::NORMAL, 10.0}, {0, NODE_ITEM_TYPE::NORMAL, 10.5}, {0, NODE_ITEM_TYPE::NORMAL, 11.0}});
    lane->Tick(9.5);
    // Three notes on the path from a pool of two.
    ASSERT_EQ(Path().size(), 3u);
    // Half a second before its time the first note has 0.5 / 1.5 of 12 units left, which is 4. The
    // third, due at 11.0, is just appearing.
    EXPECT_NEAR(Path()[0], 4, 1e-3);
    lane->SetNoteTravelTime(0.75f);
    // The song time is the same as before, so only the new travel time moves the notes: 0.5 / 0.75
    // * 12 = 8 for the first and 1.5 / 0.75 * 12 = 24 for the third.
    lane->Tick(9.5);
    // The first note is now two thirds of its shorter way down; the last ones sit before the spawn point.
    EXPECT_NEAR(Path()[0], 8, 1e-3);
    EXPECT_GT(Path()[2], 12);
}

TEST_F(RhythmGameLane, AHeldLongPressKeepsItsHeadOnTheLineWhileItsTailRunsIn) {
    Play({{0, NODE_ITEM_TYPE::LONG_PRESS, 10.0, 12.0}});
    lane->Tick(9.0);
    // The press goes to the session, not the lane. Without the hold, the head would be 8 units
    // past the line at 11.0.
    ASSERT_TRUE(session->TryHit(0, 10.0).IsHoldStarted);
    lane->Tick(11.0);
    ASSERT_EQ(Path().size(), 1u);
    EXPECT_NEAR(Path()[0], 0, 1e-4);
    const Handle<CRhythmGameNodeItem> item = lane->ActiveItems().front();
    ASSERT_TRUE(item->m_LongPressBody);
    // A second before its end, the tail is a third of the way down: eight units behind the head.
    EXPECT_NEAR(item->m_LongPressBody->LocalScale().z, 8, 1e-3);
    lane->Tick(12.0);
    EXPECT_NEAR(item->m_LongPressBody->LocalScale().z, 0, 1e-3);
}

TEST_F(RhythmGameLane, ANoteFadesInAsItAppearsAndAMissedOneFadesOutFromItsOwnColour) {
    Play({{0, NODE_ITEM_TYPE::NORMAL, 10.0}});
    const auto alpha = [this] {
        return lane->ActiveItems().front()->GetNode()->GetComponentInChildren<SpriteRenderer>()->Tint.a;
    };
    lane->Tick(8.5);
    EXPECT_NEAR(alpha(), 0, 1e-4);
    lane->Tick(8.575);
    // 0.075 s after appearing the note is at half of its own 0.8, so the fade in takes 0.15 s, as
    // long as the fade out.
    EXPECT_NEAR(alpha(), 0.4, 1e-3);
    lane->Tick(10.0);
    EXPECT_NEAR(alpha(), 0.8, 1e-4);
    lane->Tick(10.1);
    EXPECT_NEAR(alpha(), 0.8 * (1 - 0.1 / 0.15), 1e-3);
}

TEST_F(RhythmGameLane, APerfectHitPlaysTheComboBurstFromTheThirtiethComboOnExceptOnALongPress) {
    const auto burst = [](const char* name) {
        const Handle<Node> prefab = Node::Create(name, nullptr, false);
        return prefab->AddComponent<CRhythmGameHitEffect>();
    };
    lane->m_PerfectHitEffectPrefab = burst("Perfect");
    lane->m_ComboPerfectHitEffectPrefab = burst("Combo");
    // A pool of one has to grow here, since the bursts counted below stay active together.
    lane->m_HitEffectPoolSize = 1;
    std::vector<CRhythmNoteEntry> notes;
    for (int i = 0; i < 31; ++i) notes.emplace_back(0, NODE_ITEM_TYPE::NORMAL, 2.0 + i);
    notes.emplace_back(0, NODE_ITEM_TYPE::LONG_PRESS, 40.0, 41.0);
    Play(notes);
    const auto shown = [this](const char* name) {
        int count = 0;
        for (const Handle<Node>& child : lane->GetNode()->Children())
            count += child->Name() == name && child->IsActive();
        return count;
    };
    for (int i = 0; i < 31; ++i) {
        // The lane is ticked before the hit, so that the note is on the path, and again after it
        // at the same time, so that the judgement shows.
        lane->Tick(2.0 + i);
        ASSERT_TRUE(session->TryHit(0, 2.0 + i).IsJudged);
        lane->Tick(2.0 + i);
        SCOPED_TRACE(session->CurrentCombo());
        // Combo 30 gives the first combo burst and 31 the second, which leaves 29 plain ones.
        EXPECT_EQ(shown("Combo"), session->CurrentCombo() < 30 ? 0 : session->CurrentCombo() - 29);
    }
    EXPECT_EQ(shown("Perfect"), 29);
    lane->Tick(40.0);
    ASSERT_TRUE(session->TryHit(0, 40.0).IsHoldStarted);
    ASSERT_EQ(session->TryRelease(0, 41.0).Judgement, RHYTHM_JUDGEMENT::PERFECT);
    lane->Tick(41.0);
    // The long press is judged perfect on its release with the combo past thirty, yet it adds a
    // plain burst.
    EXPECT_EQ(shown("Perfect"), 30);
    EXPECT_EQ(shown("Combo"), 2);
}

/// A lane's strip under a camera five units in front of it, with the interface canvas over the screen.
class RhythmGameLaneTouch : public CanvasFixture {
protected:
    RhythmGameLaneTouch() {
        const Handle<Node> eye = Node::Create("Eye");
        eye->SetPosition({0, 0, -5});
        const Handle<Camera> camera = eye->AddComponent<Camera>();
        const Handle<Node> strip = Node::Create("Lane");
        const Handle<BoxCollider> collider = strip->AddComponent<BoxCollider>();
        collider->Size = Vec3(2, 2, 0.2f);
        lane = strip->AddComponent<CRhythmGameNodeLine>();
        lane->m_TouchCamera = camera;
        lane->m_TouchCollider = collider;
        // One letter for each event, in order of arrival: H hit, F flick, R release, C cancelled
        // release.
        lane->Hit.Add([this](int) { events += 'H'; });
        lane->Flicked.Add([this](int) { events += 'F'; });
        lane->Released.Add([this](int, bool cancelled) { events += cancelled ? 'C' : 'R'; });
        // The lane's centre in screen pixels, where the touches land.
        const Vec3 screen = camera->WorldToScreenPoint({0, 0, 0});
        point = {screen.x, screen.y};
    }

    /// A finger goes down on the lane, moves up by that many pixels after that long, and lifts.
    void Swipe(float pixels, double after) {
        InputFeed::TouchDown(0, point);
        Deliver();
        // The wait comes between press and move, so it is the age of the touch when the move
        // arrives.
        StepSeconds(after);
        InputFeed::TouchMove(0, point + Vec2(0, pixels));
        Deliver();
        InputFeed::TouchUp(0, point + Vec2(0, pixels));
        Deliver();
    }

    Handle<CRhythmGameNodeLine> lane;
    Vec2 point{0};
    std::string events;
};

TEST_F(RhythmGameLaneTouch, AQuickLongEnoughMoveFlicksOnceAndTheLiftStillReleases) {
    struct Case {
        float pixels;
        double after;
        const char* events;
    };
    // 39 pixels are one too few, 40 are enough, and the same 40 after 0.3 s come too late. Each
    // case ends in a release, flick or not.
    for (const Case& test : {Case{39, 0.1, "HR"}, Case{40, 0.1, "HFR"}, Case{400, 0.1, "HFR"}, Case{40, 0.3, "HR"}}) {
        events.clear();
        Swipe(test.pixels, test.after);
        EXPECT_EQ(events, test.events) << test.pixels << " pixels after " << test.after << " s";
        EXPECT_FALSE(lane->IsCapturing());
    }
}

TEST_F(RhythmGameLaneTouch, ATouchUnderAnInterfaceElementOrWithTheLaneSwitchedOffIsNotTaken) {
    const Handle<Node> button = AddTarget("Button", Rect{point.x - 50, point.y - 50, 100, 100});
    Swipe(0, 0.1);
    EXPECT_EQ(events, "");
    // The whole touch, with its press, move and lift, warns once.
    EXPECT_EQ(CountWarnings("another interface element took the touch"), 1);

    button->SetActive(false);
    InputFeed::TouchDown(0, point);
    Deliver();
    EXPECT_EQ(events, "H");
    // Switching the lane off drops its finger as a lost one.
    lane->GetNode()->SetActive(false);
    // The cancel comes from within SetActive, with no input delivered in between; the lift that
    // follows must not release a second time.
    EXPECT_EQ(events, "HC");
    InputFeed::TouchUp(0, point);
    Deliver();
    EXPECT_EQ(events, "HC");
}

}  // namespace
