/*
 * Pins down what happens in a frame and in which order: phases, physics steps, waits, posted
 * actions, outstanding I/O, worker jobs and shutdown, and also the random streams. Most tests let
 * hooks, routines and callbacks add words to a shared journal; Frames steps the engine and returns
 * the words as one line to compare. Words left from the setup have to be taken out first where
 * they would disturb that line. Time comes from a virtual clock with 60 frames a second, so counts
 * of frames and steps are exact.
 */
#include "engine/scene/caught.h"
#include "engine/scene/jobs.h"
#include "engine/scene/main_thread.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_probe.h"

#include <future>
#include <set>
#include <stdexcept>
#include <thread>

namespace {
class FrameTest : public ProbedTest {
protected:
    template <class Wait>
    Routine NoteAfter(Wait wait, std::string word) {
        co_await wait;
        journal.Add(word);
    }
};

struct PhaseRecorder : System {
    using System::Hook;
};
}  // namespace

TEST_F(FrameTest, PhasesComeInOrder) {
    const auto probe = AddQuietProbe("a");
    for (const char* hook : {"physics", "update", "late"}) probe->on[hook] = [=, this] { journal.Add(hook); };
    // Hooked with the end of the frame first, so the expected order cannot come from the order of
    // hooking.
    const std::pair<Phase, const char*> phases[] = {{Phase::FrameEnd, "END"},        {Phase::Audio, "AUDIO"},
                                                    {Phase::Draw, "DRAW"},           {Phase::Layout, "LAYOUT"},
                                                    {Phase::Animation, "ANIMATION"}, {Phase::Tweens, "TWEENS"},
                                                    {Phase::Input, "INPUT"},         {Phase::PhysicsStep, "PHYSICS"}};
    for (const auto& [phase, word] : phases) GetSystem<PhaseRecorder>().Hook(phase, [=, this] { journal.Add(word); });
    // The lower order puts this before the other Draw hook, although it was hooked later.
    GetSystem<PhaseRecorder>().Hook(Phase::Draw, [this] { journal.Add("EARLY"); }, -1);
    probe->Run(NoteAfter(EndOfFrame(), "endWait"));
    probe->Run(NoteAfter(NextFrame(), "routine"));
    probe->Run(NoteAfter(NextPhysicsStep(), "stepWait"));
    PostToMainThread([this] { journal.Add("io"); });
    // Destruction is deferred: the probe still takes part in the whole frame and goes just before
    // the END hook.
    probe->GetNode()->Destroy();

    EXPECT_EQ(Frames(),
              "INPUT io physics PHYSICS stepWait update routine TWEENS ANIMATION late LAYOUT EARLY DRAW AUDIO endWait "
              "a.disable a.destroy END");
}

TEST_F(FrameTest, BehavioursKeepCreationOrderWhateverTheOrderOfEnabling) {
    // Created inactive and activated last, yet expected to update first; b is also enabled anew
    // and must keep its place before c.
    const auto a = AddProbe("a", nullptr, false);
    const auto b = AddProbe("b");
    AddProbe("c");
    Step();
    b->SetEnabled(false);
    b->SetEnabled(true);
    a->GetNode()->SetActive(true);
    journal.Take();

    EXPECT_EQ(Frames(), "a.start a.update b.update c.update");
}

TEST_F(FrameTest, PhysicsStepsFollowScaledTimeExactly) {
    int steps = 0;
    AddQuietProbe("a")->on["physics"] = [&] {
        ++steps;
        EXPECT_EQ(Time::Delta(), Time::PhysicsStep);
    };
    // One step in every frame for 600 frames: a rounding error that builds up would at some point
    // skip a step or double one.
    for (int frame = 1; frame <= 600; ++frame) {
        Step();
        ASSERT_EQ(steps, frame);
    }
    EXPECT_EQ(Time::SmoothDelta(), Time::Delta());
    Time::SetScale(2.5f);
    Step(10);
    // Ten frames at 2.5 times the speed add 25 steps to the 600.
    EXPECT_EQ(steps, 625);
    EXPECT_FLOAT_EQ(Time::Delta(), 2.5f / 60);
    // The virtual clock's frames are all alike, so the smoothed length is theirs, scaled at once.
    EXPECT_EQ(Time::SmoothDelta(), Time::Delta());
}

TEST_F(FrameTest, TimeScaleZeroStopsPhysicsAndScaledWaitsButNotFrames) {
    const auto probe = AddQuietProbe("a");
    probe->on["physics"] = [this] { journal.Add("physics"); };
    Time::SetScale(0);
    Time::SetUtcNow(DateTime(2030, 5, 6));
    const double scaled = Time::Now();
    // Shorter than one frame of 1/60 s, so a single frame at scale 1 is enough to end it.
    probe->Run(NoteAfter(WaitSeconds(0.01f), "scaled"));
    probe->Run(NoteAfter(WaitRealSeconds(1), "real"));
    probe->Run(NoteAfter(NextFrame(), "frame"));

    // The real wait of one second needs 60 frames and so is not over after 59.
    EXPECT_EQ(Frames(59), "frame");
    EXPECT_EQ(Frames(), "real");
    EXPECT_EQ(Time::Now(), scaled);
    EXPECT_NEAR((Time::UtcNow() - DateTime(2030, 5, 6)).TotalSeconds(), 1, 1e-6);
    Time::SetScale(1);
    EXPECT_EQ(Frames(), "physics scaled");
}

TEST_F(FrameTest, AnExceptionSpoilsOnlyItsOwnCall) {
    const auto window = Node::Create("window");
    // Using the empty handle throws in each update, after the probe has noted the call.
    AddProbe("a", window)->on["update"] = [] { Handle<Node>()->SetActive(true); };
    AddProbe("b");
    // Not a std::exception, so catching that type alone would let it through.
    PostToMainThread([] { throw 7; });
    PostToMainThread([this] { journal.Add("posted"); });
    const int before = CaughtExceptionCount();
    journal.Take();

    EXPECT_EQ(Frames(2), "posted a.start b.start a.update b.update a.update b.update");
    EXPECT_EQ(TakeError("SceneProbe on window/a"), 2);
    EXPECT_EQ(TakeError("a posted action"), 1);
    // Two failed updates in two frames and one posted action.
    EXPECT_EQ(CaughtExceptionCount() - before, 3);
}

TEST_F(FrameTest, PauseFocusAndQuitReachEveryCreatedBehaviourOnce) {
    AddQuietProbe("a")->SetEnabled(false);
    AddQuietProbe("b")->GetNode()->SetActive(false);
    // Never active, so it was not created in the sense meant here and hears of nothing, unlike the
    // two that were switched off later.
    AddProbe("never", nullptr, false);
    journal.Take();

    GetEngine().SetPaused(true);
    // Repeating the present state must not send a second pause.
    GetEngine().SetPaused(true);
    GetEngine().SetFocused(false);
    GetEngine().Quit(3);
    EXPECT_EQ(Frames(2), "a.pause b.pause a.blur b.blur a.quit b.quit");
    EXPECT_EQ(GetEngine().ExitCode(), 3);
    StopEngine();
    EXPECT_EQ(journal.Take(), "b.destroy a.destroy");
}

TEST_F(FrameTest, ShutdownEndsEvenIfDestructionKeepsMakingNodes) {
    // Each probe destroyed makes another with the same hook, so destroying until no node is left
    // would go on for ever; the engine has to break off and still leave no roots.
    std::function<void()> respawn = [&] { AddProbe("phoenix")->on["destroy"] = respawn; };
    respawn();
    StopEngine();
    EXPECT_TRUE(Node::Roots().empty());
}

TEST_F(FrameTest, TheVirtualClockWaitsForIoAndDeliversItInTheOrderBegun) {
    OutstandingIo first = OutstandingIo::Begin();
    OutstandingIo second = OutstandingIo::Begin();
    // The peer answers once the frame has begun, so the frame really has to wait; the answers come
    // in reverse and are still delivered in the order begun.
    std::promise<void> frameBegun;
    PostToMainThread([&] { frameBegun.set_value(); });
    const std::jthread peer([&] {
        frameBegun.get_future().wait();
        second.Finish([this] { journal.Add("second"); });
        first.Finish([this] { journal.Add("first"); });
    });

    EXPECT_EQ(Frames(), "first second");
}

TEST_F(FrameTest, AnAnswerAwaitedAtMostHoldsTheVirtualClockNoLongerThanItsBound) {
    // One that comes: the frame waits for it, not for the bound.
    OutstandingIo answered = OutstandingIo::BeginAtMost(std::chrono::seconds(60));
    const auto begun = std::chrono::steady_clock::now();
    const std::jthread peer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        answered.Finish([this] { journal.Add("answer"); });
    });
    EXPECT_EQ(Frames(), "answer");
    // Far below the bound of 60 s, with ample room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(30));

    // One that never comes: the clock goes on after the bound, and its late end counts nothing twice.
    OutstandingIo lost = OutstandingIo::BeginAtMost(std::chrono::milliseconds(50));
    OutstandingIo other = OutstandingIo::Begin();
    other.Release();
    const auto waited = std::chrono::steady_clock::now();
    StepSeconds(0.1f);
    EXPECT_GE(std::chrono::steady_clock::now() - waited, std::chrono::milliseconds(50));
    EXPECT_EQ(OutstandingIo::Count(), 0);
    // The bound has already taken this one off the count; a second deduction would bring it to -1
    // and make the next one count as 0.
    lost.Release();
    EXPECT_EQ(OutstandingIo::Count(), 0);
    OutstandingIo next = OutstandingIo::Begin();
    EXPECT_EQ(OutstandingIo::Count(), 1);
}

TEST_F(FrameTest, AStallLetsTimePassAndIoOfAnEndedEngineIsDropped) {
    OutstandingIo io = OutstandingIo::Begin();
    // Otherwise the step would wait for an answer that does not come.
    GetEngine().SetWaitsForIo(false);
    StepSeconds(1);
    StopEngine();

    Engine next({.virtualClock = true});
    // Begun under the engine that has ended, so its action must not run in the new one.
    io.Finish([this] { journal.Add("stale"); });
    EXPECT_EQ(OutstandingIo::Count(), 0);
    EXPECT_EQ(Frames(), "");
}

TEST_F(FrameTest, JobsWorkElsewhereAndContinueOnTheMainThread) {
    const auto note = [this](std::string word) { journal.Add(IsMainThread() ? word : "wrong thread"); };
    const auto fail = [] { throw std::runtime_error("bad row"); };
    RunOnWorker([] { return std::string(IsMainThread() ? "main" : "worker"); }).Then(note);
    // The failure goes to the handler and is not logged; the same failure below has no handler and
    // accounts for the one error.
    RunOnWorker(fail).Then([&] { note("never"); }, [&](std::exception_ptr) { note("failed"); });
    RunOnWorker(fail);
    const auto endless = RunOnWorker([](const Cancellation& cancellation) {
        while (!cancellation.IsCancelled()) std::this_thread::yield();
    });
    // Cancelling what Then returns has to reach the job itself, which loops until then; neither
    // continuation runs.
    endless.Then([&] { note("never"); }).Cancel();

    EXPECT_EQ(Frames(), "worker failed");
    EXPECT_TRUE(endless.IsDone());
    EXPECT_THROW(endless.Result(), JobCancelled);
    EXPECT_EQ(TakeError("bad row"), 1);
}

TEST_F(FrameTest, RandomStreamsAreRepeatableSeparateAndInRange) {
    Random::SeedAll(42);
    const uint64_t expected = Random::Rules().NextBits();
    Random::SeedAll(42);
    // Drawing from the other streams first shows that they do not advance the one for Rules.
    EXPECT_NE(Random::Presentation().NextBits(), expected);
    EXPECT_NE(Random::Ai().NextBits(), expected);
    EXPECT_EQ(Random::Rules().NextBits(), expected);

    std::set<int> seen;
    // The upper end is excluded, and 200 draws are ample to meet all three values.
    for (int draw = 0; draw < 200; ++draw) seen.insert(Random::Rules().Range(-1, 2));
    EXPECT_EQ(seen, (std::set{-1, 0, 1}));
    EXPECT_EQ(Random::Rules().Range(5, 5), 5);
    // The width of this range, 2^32 - 1, does not fit an int and has to be worked out in a wider
    // type.
    EXPECT_LT(Random::Rules().Range(INT32_MIN, INT32_MAX), INT32_MAX);
}
