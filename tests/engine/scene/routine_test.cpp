/*
 * Runs coroutines on a host component and reads from the journal in which frame each one went on,
 * and when it was torn down. A local object in the helper coroutines writes "~name" as it is
 * destroyed, so a "~name" without its "name" means that the routine was stopped or failed before
 * its end. Run ties a routine to the host, while RunDetached starts one that the host's state does
 * not touch.
 */
#include "base/pointers.h"
#include "engine/scene/jobs.h"
#include "engine/scene/scene_probe.h"

#include <stdexcept>

namespace {
class RoutineTest : public ProbedTest {
protected:
    struct Local {
        // The journal belongs to the base fixture and is still alive while its destructor stops
        // the engine, so routines left over at the end of a test can write to it.
        Journal& journal;
        std::string name;

        ~Local() { journal.Add('~' + name); }
    };

    /// Notes its name in each of `frames` frames, and calls `action` in the middle of the first.
    Routine Tick(std::string name, int frames, std::function<void()> action = {}) {
        // The parameters are taken by value, so the coroutine owns them across its waits; a
        // reference to a caller's temporary would dangle after the first one.
        const Local local{journal, name};
        for (int frame = 0; frame < frames; ++frame) {
            co_await NextFrame();
            // Comes before the word is written, so a routine that stops itself here shows whether
            // it still runs on to its next wait.
            if (action && frame == 0) action();
            journal.Add(name);
        }
    }

    template <class Wait>
    Routine Await(Wait wait, std::string name) {
        // Made before the wait, so a routine that is stopped while waiting still leaves its
        // "~name".
        const Local local{journal, name};
        co_await wait;
        journal.Add(name);
    }

    template <class Wait>
    Routine NoteResult(Wait wait) {
        try {
            journal.Add(std::to_string(co_await wait));
        } catch (const std::runtime_error& error) {
            journal.Add(error.what());
        }
    }

    static RoutineOf<int> Halve(int number) {
        co_await NextFrame();
        // Thrown after a wait, when the starting call has long returned, so the exception has to
        // travel through the awaiting routine.
        if (number % 2 != 0) throw std::runtime_error("odd");
        co_return number / 2;
    }

    Handle<SceneProbe> host = AddQuietProbe("host");
    RoutineHandle running;
};

// Can be awaited through its handle: the wait lasts while KeepWaiting is true, and then Result is
// its value. An answer of 0 stands for none yet.
struct Question : Component {
    bool KeepWaiting() const { return answer == 0; }
    int Result() const { return answer; }

    int answer = 0;
};

struct SharedWorker : EnableShared<SharedWorker> {
    Routine Work() { co_await WaitSeconds(1); }
};
}  // namespace

TEST_F(RoutineTest, TheFirstSliceRunsInsideTheStartCall) {
    // An empty handle comes back when the routine has already ended inside the call. A condition
    // that is true at once, an empty routine to wait for and an empty routine to run all lead to
    // that.
    EXPECT_FALSE(host->Run(Await(Until([] { return true; }), "a")));
    EXPECT_FALSE(host->Run(Await(Routine(), "b")));
    EXPECT_FALSE(host->Run({}));
    EXPECT_EQ(journal.Take(), "a ~a b ~b");

    host->GetNode()->SetActive(false);
    // With no frames to wait for, the body would write "~never" at once if it were entered, so the
    // missing word shows that an inactive host does not begin it.
    EXPECT_FALSE(host->Run(Tick("never", 0)));
    EXPECT_EQ(Frames(), "host.disable");
}

TEST_F(RoutineTest, WaitsEndInTheRightFrame) {
    bool open = false;
    host->on["update"] = [&] {
        // Clears itself so that the routines are started just once. The probe is running a copy,
        // so the captures stay valid for the lines below.
        host->on["update"] = nullptr;
        host->Run(Await(NextFrame(), "next"));
        host->Run(Await(WaitSeconds(0), "zero"));
        host->Run(Await(WaitSeconds(0.1f), "tenth"));
        host->Run(Await(While([&] { return !open; }), "open"));
        host->Run(Await(EndOfFrame(), "end"));
    };

    EXPECT_EQ(Frames(), "end ~end");
    // A wait of zero seconds still lasts until the next frame.
    EXPECT_EQ(Frames(), "next ~next zero ~zero");
    EXPECT_EQ(Frames(4), "");
    open = true;
    // This is the sixth frame after the start, and six sixtieths of a second make 0.1. The opened
    // condition is noticed in the same frame.
    EXPECT_EQ(Frames(), "tenth ~tenth open ~open");
}

TEST_F(RoutineTest, AChildsEndResumesItsParentInTheSameFrame) {
    host->Run(Await(Await(Tick("nested", 1), "middle"), "outer"));
    running = host->Run(Tick("child", 2));
    RunDetached(Await(running, "waiter"));

    EXPECT_EQ(Frames(), "nested ~nested middle ~middle outer ~outer child");
    EXPECT_EQ(Frames(), "child ~child waiter ~waiter");
    // The routine behind the handle has ended, so waiting for it does not suspend and the new one
    // ends within the call.
    EXPECT_FALSE(host->Run(Await(running, "late")));
}

TEST_F(RoutineTest, StoppingUnwindsNestedRoutinesAndAbandonsWaiters) {
    running = host->Run(Await(Tick("inner", 9), "outer"));
    const RoutineHandle waiter = RunDetached(Await(running, "waiter"));

    running.Stop();
    running.Stop();
    // The outer local goes first, because the parameter that holds the inner routine is destroyed
    // after the locals. The waiter is torn down as well and never gets to write its name.
    EXPECT_EQ(Frames(2), "~outer ~inner ~waiter");
    EXPECT_FALSE(waiter);
}

TEST_F(RoutineTest, OneThatStopsItselfRunsOnToItsNextWait) {
    running = host->Run(Tick("a", 9, [this] { running.Stop(); }));
    EXPECT_EQ(Frames(3), "a ~a");

    // The inner routine is the one being run, so it finishes its slice; the outer one is not
    // resumed and leaves only "~outer".
    running = host->Run(Await(Tick("inner", 1, [this] { host->StopAllRoutines(); }), "outer"));
    EXPECT_EQ(Frames(3), "inner ~inner ~outer");

    // The first poll happens inside Run, while `running` still names the earlier, ended routine
    // and is false. On the next poll the condition stops its own routine, and returning true must
    // not let it go on.
    running = host->Run(Await(Until([this] { return running && (running.Stop(), true); }), "polled"));
    EXPECT_EQ(Frames(3), "~polled");
}

TEST_F(RoutineTest, OneMayRestartItself) {
    running = host->Run(Tick("old", 9, [this] {
        running.Stop();
        // Replaces the handle while the old routine is still executing. The new one waits first,
        // so its first word comes a frame later.
        running = host->Run(Tick("new", 9));
    }));

    EXPECT_EQ(Frames(), "old ~old");
    EXPECT_EQ(Frames(2), "new new");
    EXPECT_TRUE(running);
}

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutinesInTheMiddleOfThePass) {
    host->Run(Tick("a", 9, [this] {
        host->GetNode()->SetActive(false);
        host->GetNode()->SetActive(true);
    }));
    host->Run(Tick("b", 9));
    RunDetached(Tick("other", 1));

    // "b" is suspended and so is unwound at once, before the disable hook. "a" is executing and
    // ends at its next wait. Activating the host again brings neither back, and the detached
    // routine is not affected.
    EXPECT_EQ(Frames(3), "~b host.disable host.enable a ~a other ~other");
}

TEST_F(RoutineTest, DisablingLeavesThemRunningAndDestroyingDoesNot) {
    host->Run(Tick("a", 9));
    host->SetEnabled(false);
    EXPECT_EQ(Frames(), "host.disable a");

    host->Run(Tick("b", 9, [this] { host->DestroyComponentNow(); }));
    // "a" has had its turn in this frame and is unwound before the destroy hook; "b" caused the
    // destruction and still reaches its next wait. The host was disabled earlier, so no second
    // disable comes.
    EXPECT_EQ(Frames(3), "a ~a host.destroy b ~b");
}

TEST_F(RoutineTest, ValuesAndExceptionsReachTheAwaiter) {
    const Awaited<int> later;
    const auto answered = Spawn<Question>();
    const auto dismissed = Spawn<Question>();
    host->Run(NoteResult(Halve(8)));
    host->Run(NoteResult(Halve(7)));
    host->Run(NoteResult(RunOnWorker([] { return 5; })));
    host->Run(NoteResult(later));
    host->Run(NoteResult(answered));
    host->Run(NoteResult(dismissed));
    EXPECT_EQ(Frames(), "4 odd 5");

    later.Set(6);
    answered->answer = 7;
    dismissed->DestroyComponentNow();
    // Waiting for a component that has been destroyed ends with a zero value instead of hanging.
    EXPECT_EQ(Frames(), "6 7 0");
}

TEST_F(RoutineTest, AWaitSurvivesTheObjectThatItWasReadFrom) {
    const auto awaitInPlace = [](auto* wait) -> Routine { co_await *wait; };
    auto owned = std::make_unique<Awaited<int>>();
    // Shares its state with the original, so a value set here later ends a wait that began on the
    // other object.
    const Awaited<int> copy = *owned;
    const auto question = Spawn<Question>();
    running = host->Run(awaitInPlace(owned.get()));
    const RoutineHandle asking = host->Run(awaitInPlace(question.Get()));

    owned.reset();
    // Takes effect at the end of the first step, so the wait on it can end in the second.
    question->DestroyComponent();
    Step(2);
    EXPECT_TRUE(running);
    EXPECT_FALSE(asking);
    copy.Set(1);
    Step();
    EXPECT_FALSE(running);
}

TEST_F(RoutineTest, AnUncaughtExceptionEndsOnlyThatRoutine) {
    host->Run(Await(Halve(1), "a"));
    // The first poll comes in the frame of the start and must pass; the throw follows a frame
    // later. It throws an int, so errors that are not standard exceptions are covered too.
    host->Run(Await(Until([late = Time::FrameCount()] { return Time::FrameCount() > late ? throw 1 : false; }), "b"));
    host->Run(Tick("c", 1));

    EXPECT_EQ(Frames(), "~a ~b c ~c");
    EXPECT_EQ(TakeError("a routine of SceneProbe on host"), 2);
}

TEST_F(RoutineTest, AMemberRoutineKeepsItsSharedObjectAlive) {
    auto worker = MakeShared<SharedWorker>();
    const Weak<SharedWorker> watch = worker;
    host->Run(worker->Work());
    // Drops the last outside reference. From here on the object lives as long as its routine,
    // which ends after one second.
    worker.Reset();

    Step();
    EXPECT_TRUE(watch);
    StepSeconds(1);
    EXPECT_FALSE(watch);
}
