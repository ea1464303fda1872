#include "scenes/rhythm_game_lanes.h"

#include "engine/world/sprite_renderer.h"
#include "support/engine_test.h"

namespace {

/// One lane whose notes run twelve units down its z axis, from the spawn point to the hit point.
class RhythmGameLane : public EngineTest {
protected:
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
        lane->Setup(session.get(), 1.5f);
    }

    /// The z of each note on the path, oldest first.
    std::vector<float> Path() const {
        std::vector<float> places;
        for (const auto& item : lane->ActiveItems())
            if (item && item->IsActive()) places.push_back(item->GetNode()->LocalPosition().z);
        return places;
    }

    CRhythmGameRules rules;
    std::unique_ptr<CRhythmGameSession> session;
    Handle<CRhythmGameNodeLine> lane;
};

TEST_F(RhythmGameLane, ANoteAppearsItsTravelTimeAheadReachesTheLineOnTimeAndFadesOutWhenMissed) {
    Play({{0, NODE_ITEM_TYPE::NORMAL, 10.0}});
    lane->Tick(8.49);
    EXPECT_TRUE(Path().empty());
    lane->Tick(8.5);
    ASSERT_EQ(Path().size(), 1u);
    EXPECT_NEAR(Path()[0], 12, 1e-4);
    lane->Tick(10.0);
    ASSERT_EQ(Path().size(), 1u);
    EXPECT_NEAR(Path()[0], 0, 1e-4);
    // Late, it runs on past the line along the same path.
    lane->Tick(10.1);
    ASSERT_EQ(Path().size(), 1u);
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
    EXPECT_NEAR(Path()[0], 4, 1e-3);
    lane->SetNoteTravelTime(0.75f);
    lane->Tick(9.5);
    // The first note is now two thirds of its shorter way down; the last ones sit before the spawn point.
    EXPECT_NEAR(Path()[0], 8, 1e-3);
    EXPECT_GT(Path()[2], 12);
}

TEST_F(RhythmGameLane, AHeldLongPressKeepsItsHeadOnTheLineWhileItsTailRunsIn) {
    Play({{0, NODE_ITEM_TYPE::LONG_PRESS, 10.0, 12.0}});
    lane->Tick(9.0);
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
    EXPECT_NEAR(alpha(), 0.4, 1e-3);
    lane->Tick(10.0);
    EXPECT_NEAR(alpha(), 0.8, 1e-4);
    lane->Tick(10.1);
    EXPECT_NEAR(alpha(), 0.8 * (1 - 0.1 / 0.15), 1e-3);
}

}  // namespace
