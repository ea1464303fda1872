/*
 * Runs tweens, sequences, easings and curves against known positions and callback orders. The
 * fixture moves one node, mostly at a linear ease so that expected positions are simple fractions,
 * and its callbacks write words into a journal. Tests step a number of frames or seconds, then
 * compare the node and the words gathered so far. Sixty frames make one second. The Easing tests
 * need no scene and evaluate values directly.
 */
#include "engine/scene/scene_probe.h"
#include "engine/tween/curve.h"
#include "engine/tween/tweens.h"

namespace {
class TweenTest : public ProbedTest {
protected:
    Tween Slide(float end, float seconds) { return Tweens::MoveLocalX(node, end, seconds).SetEase(Ease::Linear); }

    // The callback keeps its own copy of the word but points at the fixture, whose journal it
    // writes to.
    Tween::Callback Note(std::string word) {
        return [this, word] { journal.Add(word); };
    }

    // Rounds to hundredths, so that tests can compare positions exactly despite the small errors
    // of summed frame times.
    float XAfter(double seconds) {
        StepSeconds(seconds);
        return std::round(node->LocalPosition().x * 100) / 100;
    }

    // The tween is taken by value, so the coroutine holds its own handle while it is suspended.
    static Routine AwaitTween(Tween tween) { co_await tween; }

    Handle<Node> node = Node::Create("node");
};
}  // namespace

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsOnTime) {
    const Tween tween =
        Slide(10, 1).SetDelay(0.5f).OnStart(Note("start")).OnPlay(Note("play")).OnComplete(Note("done"));
    Step(29);
    // Moved one frame before the delay of 30 frames is over. The tween must start from this 2:
    // half a second into the slide it is at 2 + 8 / 2 = 6, where a start read at creation would
    // give 5.
    node->SetLocalPosition({2, 0, 0});

    EXPECT_EQ(Frames(31), "start play");
    EXPECT_EQ(XAfter(0), 6);
    EXPECT_EQ(Frames(29), "");
    EXPECT_EQ(Frames(), "done");
    EXPECT_EQ(node->LocalPosition().x, 10);
    EXPECT_FALSE(tween);
}

TEST_F(TweenTest, LoopsOfEachType) {
    const std::tuple<LoopType, float, float> cases[] = {
        {LoopType::Restart, 1, 4}, {LoopType::Yoyo, 3, 0}, {LoopType::Incremental, 5, 8}};
    for (const auto& [type, inSecondLoop, atEnd] : cases) {
        // A slide starts from where the node is, so each case needs the node back at 0.
        node->SetLocalPosition({0, 0, 0});
        Slide(4, 1).SetLoops(2, type).OnStepComplete(Note("step")).OnComplete(Note("done"));
        // A quarter into the second loop, Restart is at 1 again, Yoyo is on its way back at 4 - 1
        // = 3, and Incremental has added to the first loop's end, 4 + 1 = 5.
        EXPECT_EQ(XAfter(1.25), inSecondLoop);
        EXPECT_EQ(XAfter(1), atEnd);
        EXPECT_EQ(journal.Take(), "step step done");
    }

    // A loop without length or end must neither hang a frame nor be finished by Complete.
    const Tween endless = Slide(0, 0).SetLoops(-1).OnComplete(Note("never"));
    endless.Complete();
    EXPECT_EQ(Frames(10), "");
    EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(TweenTest, AKeptTweenReplaysInBothDirections) {
    const Tween tween = Slide(10, 1).SetAutoKill(false).OnComplete(Note("done")).OnRewind(Note("rewound")).Pause();
    EXPECT_EQ(XAfter(1), 0);

    tween.Rewind();
    tween.JumpToEnd();
    tween.PlayBackwards();
    EXPECT_EQ(XAfter(0.25), 7.5f);
    EXPECT_TRUE(tween.WaitForRewind().KeepWaiting());
    EXPECT_EQ(XAfter(0.75), 0);
    EXPECT_FALSE(tween.WaitForRewind().KeepWaiting());
    tween.PlayForward();
    EXPECT_EQ(XAfter(1), 10);
    tween.Rewind();
    // Rewind also stops the tween, so a further second leaves the node at the start.
    EXPECT_EQ(XAfter(1), 0);
    // The end is reached twice, by the jump and by playing forward, yet "done" is noted once.
    EXPECT_EQ(journal.Take(), "rewound done rewound");
}

TEST_F(TweenTest, CompletingCallsBackAndKillingOrLosingTheTargetDoesNot) {
    // Complete does not wait for the delay: the node is at 5 at once and the callback runs.
    Slide(5, 1).SetDelay(3).OnComplete(Note("completed")).Complete();
    EXPECT_EQ(XAfter(0), 5);
    Slide(9, 1).OnComplete(Note("killed"));
    Tweens::KillAll(node);
    EXPECT_EQ(XAfter(2), 5);

    const Tween orphan = Slide(9, 1).OnComplete(Note("orphaned"));
    node->Destroy(0.5f);
    // The target goes after 0.5 seconds, in the middle of a one-second tween. Whoever awaits the
    // tween must be let go then, within 0.6 seconds.
    EXPECT_TRUE(RunToEnd(AwaitTween(orphan), 0.6));
    EXPECT_EQ(Frames(60), "completed");
}

TEST_F(TweenTest, FollowsScaledOrUnscaledTimeOrASpeed) {
    Time::SetScale(0);
    Tweens::DelayedCall(node, 0, Note("scaled"));
    // Based on speed, the 3 means units per second, so 6 units take two seconds. Unscaled, the
    // slide runs on while the time scale of 0 holds back even a call without delay.
    Slide(6, 3).SetSpeedBased().SetUnscaled().OnComplete(Note("unscaled"));

    EXPECT_EQ(XAfter(1), 3);
    EXPECT_EQ(Frames(60), "unscaled");
    Time::SetScale(1);
    EXPECT_EQ(Frames(), "scaled");
}

TEST_F(TweenTest, CallbacksMayRestartKillOrThrow) {
    int rounds = 0;
    Tween again;
    // The callback refers to the variable itself, which is why it is declared before the tween is
    // assigned. Two restarts give three rounds, and after the third the tween is gone.
    again = Slide(1, 0.1f).OnComplete([&] {
        if (++rounds < 3) again.Restart();
    });
    Sequence cut = Tweens::NewSequence(node);
    cut.AppendCallback([&] { cut.Kill(); }).AppendCallback(Note("never")).OnComplete(Note("never"));
    // A throwing callback is reported as an error, and the sequence still goes on to the next one.
    Tweens::NewSequence(node).AppendCallback([] { throw 1; }).AppendCallback(Note("after"));

    EXPECT_EQ(Frames(60), "after");
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(again);
    EXPECT_EQ(TakeError("a tween"), 1);
}

TEST_F(TweenTest, ASequenceChainsItsMembersAndRewindsThem) {
    const Sequence sequence = Tweens::NewSequence(node);
    // The slide takes the first second with the scaling beside it, and the pause takes the next.
    // The turn comes at 2 and the second slide ends at 3. The callback inserted at 0 adds no
    // length.
    sequence.Append(Slide(4, 1)).Join(Tweens::Scale(node, 3, 0.5f).OnComplete(Note("scaled"))).AppendInterval(1);
    sequence.AppendCallback(Note("turn")).Append(Slide(2, 1)).InsertCallback(0, Note("first")).SetAutoKill(false);

    EXPECT_EQ(sequence.Duration(), 3);
    EXPECT_EQ(XAfter(1.5), 4);
    // At 2.5 the second slide is half done. It runs from 4, where the first one ended, to 2, so it
    // took its start when its turn came.
    EXPECT_EQ(XAfter(1), 3);
    EXPECT_EQ(XAfter(1), 2);
    sequence.Rewind();
    EXPECT_EQ(XAfter(0), 0);
    EXPECT_EQ(node->LocalScale(), Vec3(1));
    EXPECT_EQ(journal.Take(), "first scaled turn");
}

TEST_F(TweenTest, ALongFrameLosesNoCallbackOfALoopingSequence) {
    const Sequence sequence = Tweens::NewSequence(node);
    sequence.AppendCallback(Note("a"))
        .Append(Slide(1, 0.1f))
        .AppendCallback(Note("b"))
        .SetLoops(3)
        .OnComplete(Note("done"));
    // A single frame of one second covers the three loops of 0.1 seconds, and their callbacks
    // still come one by one in order.
    GetEngine().Step(1);
    EXPECT_EQ(journal.Take(), "a b a b a b done");
}

TEST_F(TweenTest, RotationModesChooseTheWayRound) {
    // The shortest way to 270 degrees is back by 90, so halfway is -45, read as 315. The other
    // mode turns the full 270 forward and is at 135.
    for (const auto& [mode, halfway] : {std::pair{RotateMode::Shortest, 315.0f}, {RotateMode::Beyond360, 135.0f}}) {
        node->SetLocalRotation(IdentityRotation);
        Tweens::RotateLocal(node, {0, 0, 270}, 1, mode).SetEase(Ease::Linear);
        StepSeconds(0.5);
        EXPECT_NEAR(node->LocalEulerAngles().z, halfway, 0.01);
        Tweens::KillAll(node);
    }
}

TEST_F(TweenTest, ShakesAndPunchesEndWhereTheyBegan) {
    node->SetLocalPosition({5, 6, 7});
    // The strength has no z part, so z must stay exactly 7 during the shake.
    Tweens::ShakePosition(node, 0.5f, {.strength = {10, 10, 0}});
    Tweens::PunchScale(node, Vec3(0.5f), 0.5f);
    Step(5);
    EXPECT_GT(glm::distance(node->LocalPosition(), Vec3(5, 6, 7)), 1);
    EXPECT_EQ(node->LocalPosition().z, 7);
    EXPECT_GT(node->LocalScale().x, 1.4f);
    StepSeconds(0.5);
    EXPECT_EQ(node->LocalPosition(), Vec3(5, 6, 7));
    EXPECT_EQ(node->LocalScale(), Vec3(1));
}

TEST_F(TweenTest, APathIsWalkedAtAnEvenPace) {
    const auto reached = [this](int waypoint) { journal.Add(std::to_string(waypoint)); };
    Tweens::MoveAlong(node, {{1, 0, 0}, {4, 0, 0}}, 1, {.lookAhead = true, .onWaypoint = reached})
        .SetEase(Ease::Linear);

    // The path is 1 + 3 = 4 units long, so half the time gives x = 2. Equal time for each stretch
    // would give 1 instead. The starting point counts as waypoint 0.
    EXPECT_NEAR(XAfter(0.5), 2, 0.02);
    EXPECT_NEAR(node->Forward().x, 1, 1e-4);
    EXPECT_EQ(XAfter(0.5), 4);
    EXPECT_EQ(journal.Take(), "0 1 2");
}

TEST(Easing, MatchesTheStandardCurves) {
    const std::pair<Ease, float> atAQuarter[] = {{Ease::Linear, 0.25f},        {Ease::OutSine, 0.38268f},
                                                 {Ease::InOutQuad, 0.125f},    {Ease::OutQuart, 0.68359f},
                                                 {Ease::InExpo, 0.00552f},     {Ease::OutCirc, 0.66144f},
                                                 {Ease::OutElastic, 0.91161f}, {Ease::OutBack, 0.81741f},
                                                 {Ease::InOutBack, -0.09968f}, {Ease::OutBounce, 0.47266f}};
    for (const auto& [ease, value] : atAQuarter) EXPECT_NEAR(EvaluateEase(ease, 0.25f), value, 1e-4) << int(ease);
}

TEST(Easing, CurvesInterpolateStepAndReadTheirOwnText) {
    // A key is a time and a value, optionally followed by the slopes going in and out. Keys may
    // come unsorted, and slopes left out are 0.
    const Curve curve = Curve::Parse("2 4; 0 0 0 2; 1 2 2 inf; 3 6").value();
    // Outside the keys the end values hold. The infinite slope leaving time 1 makes a step, so 1.9
    // still reads 2. At 2.25 the flat slopes give 4 + 2 * 0.15625 = 4.3125.
    const std::pair<float, float> cases[] = {{-1, 0}, {0.25f, 0.5f}, {1.9f, 2}, {2.25f, 4.3125f}, {9, 6}};
    for (const auto& [time, value] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << time;

    EXPECT_EQ(Curve::Parse(curve.ToString()), curve);
    for (const char* bad : {"1", "0 0 0", "0 x", "inf 0"}) EXPECT_FALSE(Curve::Parse(bad)) << bad;
}
