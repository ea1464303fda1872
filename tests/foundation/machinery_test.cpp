/*
 * Drives the singletons, state machine, event queue, touch ownership, routines, waits, crash
 * reports and enum lists through their edge cases. Small types defined here record what is called
 * on them, and the tests compare those records after calls made in a chosen order. Where time
 * matters, Step, StepSeconds, RunUntil or RunToEnd move the engine on. Singletons, the touch owner
 * and mounted assets outlast one call and are shared, so several tests clear them before they end.
 */
#include "base/format.h"
#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/services/reporting.h"
#include "engine/ui/pointer.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/enum_list.h"
#include "foundation/state_machine.h"
#include "foundation/touch_ownership.h"
#include "foundation/waits.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <any>
#include <thread>

namespace {

using MachineryTest = EngineTest;

struct CountingManager : CSingletonBehaviour<CountingManager> {};

// Notes in what state a component singleton is while OnCreated runs: its node is already kept
// across scenes, but IsNull still reports that there is no instance. Code in OnCreated therefore
// cannot reach it through that check.
struct OtherManager : CSingletonBehaviour<OtherManager> {
    void OnCreated() override {
        CSingletonBehaviour::OnCreated();
        keptWhileCreated = GetNode()->IsKeptAcrossScenes();
        knownWhileCreated = !IsNull();
    }
    // Both flags start as the opposite of what is expected, so the test also fails if OnCreated
    // never runs.
    bool keptWhileCreated = false;
    bool knownWhileCreated = true;
};

struct CountingModel : Singleton<CountingModel> {
    int count = 0;
};

struct CountingData : CBaseData {
    void Initialize() override { ++starts; }
    void Release() override {}
    int starts = 0;
};

// Hands the first argument of an event to react, which must be set before an event arrives, since
// calling an empty std::function throws.
struct EventEar : IEventHandler {
    void HandleEvent(IEventType, const EventArgs& args) override { react(EventArg<int>(args, 0)); }
    std::function<void(int)> react;
};

// The same handler as a component, so that it can be destroyed by the engine and not by its owner.
struct EventEarComponent : Component, EventEar {};

TEST_F(MachineryTest, SingletonsAreMadeOnceAndAfreshAfterAReset) {
    const Handle<CountingManager> manager = CountingManager::Instance();
    EXPECT_EQ(CountingManager::Instance(), manager);
    EXPECT_TRUE(manager->GetNode()->IsKeptAcrossScenes());
    CountingModel::Instance().count = 3;

    ResetSingletons();
    DestroyComponentSingletons();
    EXPECT_TRUE(CountingManager::IsNull());
    EXPECT_EQ(CountingModel::Instance().count, 0);

    // A living manager is needed here, because the quit has to reach an instance. After that
    // Instance gives an empty handle and makes no new one while the game shuts down.
    CountingManager::Instance();
    GetEngine().Quit();
    Step();
    DestroyComponentSingletons();
    EXPECT_FALSE(CountingManager::Instance());
}

TEST_F(MachineryTest, AComponentSingletonIsItsOwnNodeAndOnlyItsOwnQuitStopsIt) {
    // A component put on a node by hand is not taken for the singleton. Instance makes a root node
    // of its own, named after the type, although the placed one is kept across scenes as well.
    const Handle<CountingManager> placed = Node::Create("Placed")->AddComponent<CountingManager>();
    const Handle<CountingManager> manager = CountingManager::Instance();
    EXPECT_NE(manager, placed);
    EXPECT_EQ(manager->GetNode()->Name(), "CountingManager");
    EXPECT_EQ(manager->GetNode()->Parent(), nullptr);
    EXPECT_TRUE(placed->GetNode()->IsKeptAcrossScenes());

    manager->GetNode()->DestroyNow();
    EXPECT_TRUE(CountingManager::IsNull());
    EXPECT_NE(CountingManager::Instance(), placed);

    GetEngine().Quit();
    Step();
    // OtherManager had no instance when the quit was heard, so it can still be created, while
    // CountingManager has just been told to stop.
    const Handle<OtherManager> other = OtherManager::Instance();
    ASSERT_TRUE(other) << "only a manager that heard the quit stops";
    EXPECT_TRUE(other->keptWhileCreated);
    EXPECT_FALSE(other->knownWhileCreated);
    DestroyComponentSingletons();
}

TEST_F(MachineryTest, ContentStateIsInitialisedOnceUntilReleased) {
    const Handle<CountingData> data = CDataManager::GetDataClass<CountingData>();
    EXPECT_EQ(CDataManager::GetDataClass<CountingData>(), data);
    EXPECT_EQ(data->starts, 1);
    // Released data is not started again; the next request makes a new object.
    CDataManager::Instance()->Release();
    EXPECT_NE(CDataManager::GetDataClass<CountingData>(), data);
}

TEST_F(MachineryTest, AStateMayChangeTheStateWhileItStarts) {
    const Handle<CStateMachine> machine = Spawn<CStateMachine>();
    const auto entry = MakeShared<CState>(BATTLE_STATE::ENTRY, machine);
    const auto battle = MakeShared<CState>(BATTLE_STATE::BATTLE, machine);
    BATTLE_STATE currentAtEnd{};
    // The first state asks for the next from inside its own start. The outer ChangeState therefore
    // returns battle, the state that is current in the end, and not the one it was given.
    entry->OnStartActionEvent = [&](CState&) { machine->ChangeState(battle); };
    // While a state ends, the machine still names it as the current one; the change comes after
    // its end.
    entry->OnEndActionEvent = [&](CState&) { currentAtEnd = machine->CurStateType(); };

    EXPECT_EQ(machine->ChangeState(entry), battle);
    EXPECT_EQ(currentAtEnd, BATTLE_STATE::ENTRY);
    EXPECT_EQ(machine->PrevStateType(), BATTLE_STATE::ENTRY);
    EXPECT_EQ(machine->ChangeState(entry), entry) << "the callbacks run only once";

    // A callback is dropped once it has run, together with one that it sets on its own state
    // meanwhile. The second change to battle below would otherwise call the inner one.
    battle->OnStartActionEvent = [](CState& state) {
        state.OnStartActionEvent = [](CState&) { ADD_FAILURE() << "a callback set during its own run survived"; };
    };
    machine->ChangeState(battle);
    machine->ChangeState(battle);

    // The machine keeps the type that a state had when it became current.
    struct Renamed : CState {
        using CState::CState;
        // Reaches the protected type so that a state can change it while it is current.
        void Rename(BATTLE_STATE type) { m_StateType = type; }
    };
    const auto renamed = MakeShared<Renamed>(BATTLE_STATE::MOVE, machine);
    machine->ChangeState(renamed);
    renamed->Rename(BATTLE_STATE::RESULT);
    EXPECT_EQ(machine->CurStateType(), BATTLE_STATE::MOVE);
    machine->ChangeState(battle);
    EXPECT_EQ(machine->PrevStateType(), BATTLE_STATE::MOVE);
}

TEST_F(MachineryTest, AStateEndsBeforeTheNextStartsEvenWhenItIsTheSameAndIsUpdatedEachFrame) {
    // Writes a line for each call and still calls the base for start and end, since the base runs
    // the callbacks. The log is held by reference and has to outlive the states.
    struct Recording : CState {
        Recording(BATTLE_STATE type, Handle<CStateMachine> machine, std::string& log)
            : CState(type, machine), m_Log(log) {}
        void OnStart() override {
            m_Log += Format("start {0} after {1};", StateType(), m_StateMachine->PrevStateType());
            CState::OnStart();
        }
        void OnEnd() override {
            m_Log += Format("end {0};", StateType());
            CState::OnEnd();
        }
        void OnUpdate() override { m_Log += Format("update {0};", StateType()); }
        std::string& m_Log;
    };

    std::string log;
    const Handle<CStateMachine> machine = Spawn<CStateMachine>();
    // A frame without a state must pass without an update.
    Step();
    EXPECT_EQ(machine->CurStateType(), BATTLE_STATE::NONE);
    const auto entry = MakeShared<Recording>(BATTLE_STATE::ENTRY, machine, log);
    const auto move = MakeShared<Recording>(BATTLE_STATE::MOVE, machine, log);
    CState* started = nullptr;
    move->OnStartActionEvent = [&](CState& state) { started = &state; };

    machine->ChangeState(entry);
    // Changing to the same state is a full change: it ends, starts again and becomes its own
    // predecessor.
    machine->ChangeState(entry);
    EXPECT_EQ(machine->PrevStateType(), BATTLE_STATE::ENTRY);
    machine->ChangeState(move);
    Step();
    // ENTRY has no update in the log because no frame passed before the change to MOVE.
    EXPECT_EQ(log,
              "start ENTRY after NONE;end ENTRY;start ENTRY after ENTRY;end ENTRY;start MOVE after ENTRY;"
              "update MOVE;");
    EXPECT_EQ(started, move.Get()) << "the start callback is given its own state";
}

TEST_F(MachineryTest, QueuedEventsReachLiveHandlersInOrder) {
    CBaseOpserver observer;
    std::vector<int> heard;
    EventEar first;
    auto freed = std::make_unique<EventEar>();
    const Handle<EventEarComponent> destroyed = Spawn<EventEarComponent>();
    freed->react = destroyed->react = [](int) { ADD_FAILURE() << "A destroyed handler heard an event"; };
    // While it handles 1, the first handler destroys the two behind it and queues another event.
    // The destroyed ones must be skipped in the same round, and 3 is delivered by the same flush,
    // after 2.
    first.react = [&](int value) {
        heard.push_back(value);
        if (value != 1) return;
        freed.reset();
        destroyed->DestroyComponentNow();
        observer.NotifyByQueue(IEventType::NONE, {3});
    };

    // These are queued before a handler is attached and still arrive, because the receivers are
    // looked up at the flush.
    observer.NotifyByQueue(IEventType::NONE, {1});
    observer.NotifyByQueue(IEventType::NONE, {2});
    // The first handler is attached twice but hears each event once.
    for (EventEar* ear : std::vector<EventEar*>{&first, &first, freed.get(), destroyed.Get()})
        observer.AttachEvent(ear);
    observer.FlushEvents();
    observer.DetachEvent(&first);
    // Notify delivers at once and without the queue; the handler is detached by now, so 4 is
    // missing from the list.
    observer.Notify(IEventType::NONE, {4});
    EXPECT_EQ(heard, (std::vector{1, 2, 3}));
}

TEST_F(MachineryTest, AHandlerTakesTheLastFreedPlaceAndAFailingDeliveryLeavesTheRestForTheNextFlush) {
    CBaseOpserver observer;
    std::vector<int> heard;
    EventEar a, b, c, d;
    for (auto [ear, name] : {std::pair{&a, 10}, {&b, 20}, {&c, 30}, {&d, 40}}) {
        // Each entry is the handler's number plus the event's value, so the list shows who heard
        // what: 41 is d hearing 1.
        ear->react = [&heard, name](int value) {
            if (value < 0 && name == 30) throw std::runtime_error("refused");
            heard.push_back(name + value);
        };
    }
    for (EventEar* ear : {&a, &b, &c}) observer.AttachEvent(ear);
    observer.NotifyByQueue(IEventType::NONE, {1});
    // d takes the place that b leaves, so the order becomes a, d, c and not a, c, d.
    observer.DetachEvent(&b);
    observer.AttachEvent(&d);
    observer.NotifyByQueue(IEventType::NONE, {-1});
    observer.NotifyByQueue(IEventType::NONE, {2});
    // Event 1 gives 11, 41 and 31. Event -1 gives 9 and 39 before c throws, and the exception
    // leaves FlushEvents with event 2 still queued.
    EXPECT_THROW(observer.FlushEvents(), std::runtime_error);
    EXPECT_EQ(heard, (std::vector{11, 41, 31, 9, 39}));

    heard.clear();
    // Release drops the handlers but not the queue. The waiting 2 and the new 3 therefore both
    // reach a, as 12 and 13.
    observer.Release();
    observer.NotifyByQueue(IEventType::NONE, {3});
    observer.AttachEvent(&a);
    observer.FlushEvents();
    EXPECT_EQ(heard, (std::vector{12, 13}));
}

TEST_F(MachineryTest, OneNodeOwnsTheTouchExceptInAMultiTouchArea) {
    const Handle<Node> a = Node::Create(), b = Node::Create(), area = Node::Create();
    area->AddComponent<CUIMultiTouchArea>();
    PointerEvent thumb, finger;
    finger.PointerId = 1;

    EXPECT_FALSE(CUIInputTouchManager::IsValidPointer(a, thumb));
    EXPECT_TRUE(CUIInputTouchManager::TryAcquire(a, thumb));
    // b does not own the touch, so its release has no effect and a keeps it.
    CUIInputTouchManager::Release(b, 0);
    EXPECT_FALSE(CUIInputTouchManager::TryAcquire(b, finger));
    EXPECT_TRUE(CUIInputTouchManager::TryAcquire(Node::Create("Pad", area), finger));
    // b itself lies outside the area; what lets it in is the node that was pressed.
    PointerEvent onPad = finger;
    onPad.RawPressed = Node::Create("Knob", area);
    EXPECT_TRUE(CUIInputTouchManager::TryAcquire(b, onPad)) << "the pressed node, not only the owner, can be inside";
    EXPECT_TRUE(CUIInputTouchManager::IsValidPointer(a, thumb));
    // An owner that is no longer active loses its claim, or a hidden node could block the touch
    // for good.
    a->SetActive(false);
    EXPECT_TRUE(CUIInputTouchManager::TryAcquire(b, finger));
}

TEST_F(MachineryTest, TheOwnerMayPressAgainAndAfterItLetsGoTheNextPressTakesTheTouch) {
    const Handle<Node> a = Node::Create(), b = Node::Create(), area = Node::Create();
    area->AddComponent<CUIMultiTouchArea>();
    PointerEvent thumb, finger, padPress;
    finger.PointerId = 1;
    padPress.PointerId = 1;
    padPress.RawPressed = Node::Create("Pad", area);

    ASSERT_TRUE(CUIInputTouchManager::TryAcquire(a, thumb));
    EXPECT_TRUE(CUIInputTouchManager::TryAcquire(a, thumb));
    // Ownership is bound to the finger as well as the node, so even the owner is refused with a
    // second one.
    EXPECT_FALSE(CUIInputTouchManager::TryAcquire(a, finger));
    // A press that landed in the area counts as the area's even for an owner outside it.
    EXPECT_TRUE(CUIInputTouchManager::TryAcquire(b, padPress));
    // The accepted press in the area did not make b the owner.
    EXPECT_FALSE(CUIInputTouchManager::IsValidPointer(b, finger));

    // The node is right but the finger is not, so the touch stays with a until the release with 0.
    CUIInputTouchManager::Release(a, 1);
    EXPECT_FALSE(CUIInputTouchManager::TryAcquire(b, finger));
    CUIInputTouchManager::Release(a, 0);
    EXPECT_TRUE(CUIInputTouchManager::TryAcquire(b, finger));
    EXPECT_FALSE(CUIInputTouchManager::IsValidPointer(a, thumb));
    EXPECT_TRUE(CUIInputTouchManager::IsValidPointer(b, finger));
    // The owner is static, and without this it would carry over into the next test.
    CUIInputTouchManager::ForceRelease();
}

// Counts how many jobs run at once. The counters are pointers into the test, which has to run the
// routines to their end before it leaves. The count goes down before the failure, so a failed job
// is not counted as running.
Routine CoThrottledJob(int* running, int* most, bool fails) {
    *most = std::max(*most, ++*running);
    co_await WaitSeconds(0.1f);
    --*running;
    if (fails) throw std::runtime_error("the job failed");
}

TEST_F(MachineryTest, TheThrottleKeepsItsLimitAndOutlivesFailedJobs) {
    int running = 0, most = 0;
    std::vector<Routine> jobs;
    // Three of the five jobs fail with a limit of 2. If a failure kept its place, both places
    // would soon be lost and the last jobs would never start.
    for (int i = 0; i < 5; ++i) jobs.push_back(CoThrottledJob(&running, &most, i < 3));
    EXPECT_TRUE(RunToEnd(CUtils::CoroutineThrottle(Spawn<Behaviour>(), 2, std::move(jobs))));
    EXPECT_EQ(most, 2);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(TakeError("the job failed"), 3);

    most = 0;
    jobs.clear();
    for (int i = 0; i < 3; ++i) jobs.push_back(CoThrottledJob(&running, &most, false));
    EXPECT_TRUE(RunToEnd(CUtils::CoroutineThrottle(Spawn<Behaviour>(), 0, std::move(jobs))));
    EXPECT_EQ(most, 1) << "a limit below 1 runs one at a time";
    EXPECT_FALSE(Spawn<Behaviour>()->Run(CUtils::CoroutineThrottle(Spawn<Behaviour>(), 2, {})))
        << "nothing to run ends in the first step";
}

// Never ends by itself. It counts once when started and then once a frame, so a count that stands
// still shows that the routine was stopped.
Routine CoCountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await NextFrame();
    }
}

TEST_F(MachineryTest, RoutinesStartOnlyOnAHostThatRuns) {
    const Handle<Behaviour> host = Spawn<Behaviour>();
    EXPECT_FALSE(CExtension::StartCoroutine(Routine(), host)) << "no routine gives no handle";

    int first = 0, second = 0;
    RoutineHandle slot = CExtension::StartCoroutine(CoCountFrames(&first), host);
    host->SetEnabled(false);
    // The call does nothing on a disabled host: the slot keeps the first routine, which goes on
    // after the host is enabled again.
    CExtension::StopAndStartCoroutine(host, slot, CoCountFrames(&second));
    host->SetEnabled(true);
    Step();
    EXPECT_EQ(second, 0) << "a disabled host neither stops nor starts";
    EXPECT_GT(first, 1);

    // Now the first routine is stopped and the slot takes the handle of the second, which the
    // StopCoroutine further down relies on.
    CExtension::StopAndStartCoroutine(host, slot, CoCountFrames(&second));
    const int stoppedAt = first;
    Step();
    EXPECT_EQ(first, stoppedAt);
    EXPECT_GT(second, 0);
    CExtension::StopCoroutine(slot, host);
    const int secondStoppedAt = second;
    Step();
    EXPECT_EQ(second, secondStoppedAt);
}

TEST_F(MachineryTest, AShakeOfNoTimeEndsAtOnceWhereItWas) {
    const Handle<Node> target = Node::Create();
    target->SetLocalPosition({1, 2, 3});
    Handle<Node> ended;
    // No frame is run here, so the callback must come from inside StartShake.
    CExtension::StartShake(Spawn<Behaviour>(), target, 5, 0, [&](Handle<Node> shaken) { ended = shaken; });
    EXPECT_EQ(ended, target);
    EXPECT_EQ(target->LocalPosition(), Vec3(1, 2, 3));
}

TEST_F(MachineryTest, AShakePutsItsTargetBack) {
    const Handle<Node> target = Node::Create();
    bool ended = false;
    CExtension::StartShake(Spawn<Behaviour>(), target, 5, 0.2f, [&](Handle<Node>) { ended = true; });
    // The first offset is applied within the call, before a frame has passed.
    EXPECT_NE(target->LocalPosition(), Vec3(0));
    EXPECT_TRUE(RunUntil([&] { return ended; }));
    EXPECT_EQ(target->LocalPosition(), Vec3(0));
}

TEST_F(MachineryTest, AnAnimatorWaitWatchesTheStateThatFollowsALoopAndEndsWhenItIsLeft) {
    // Each state lasts a second, and Idle alone loops. Attack and Hit therefore have an end that a
    // wait can reach.
    Assets::Mount(AssetSource::FromMemory("waits", {{"Waiter.controller", R"(<Controller>
        <State name="Idle" loop="true" length="1"/> <State name="Attack" length="1"/> <State name="Hit" length="1"/>
        </Controller>)"}}));
    const Handle<Animator> animator = Node::Create()->AddComponent<Animator>();
    animator->SetController(Assets::Load<AnimatorController>("Waiter"));
    Step();

    CExtension::AnimatorYieldInstruction looping = CExtension::WaitForAnimatorCompletion(animator);
    // One and a half seconds take Idle past the end of its first round.
    StepSeconds(1.5);
    EXPECT_TRUE(looping.KeepWaiting()) << "a loop that goes round is no change of state";
    animator->Play("Attack");
    Step();
    EXPECT_TRUE(looping.KeepWaiting());
    // The wait has moved on to Attack. The limit is a little more than its one second, so a wait
    // that hung on to Idle would fail here.
    EXPECT_TRUE(RunUntil([&] { return !looping.KeepWaiting(); }, 1.2));

    // Attack has already run to its end, so it is played again from time 0 to give the new wait
    // something to watch.
    animator->Play("Attack", 0.0f);
    Step();
    CExtension::AnimatorYieldInstruction left = CExtension::WaitForAnimatorCompletion(animator);
    EXPECT_TRUE(left.KeepWaiting());
    animator->Play("Hit");
    Step();
    EXPECT_FALSE(left.KeepWaiting()) << "the watched state was left before its end";

    CExtension::AnimatorYieldInstruction disabled = CExtension::WaitForAnimatorCompletion(animator);
    EXPECT_TRUE(disabled.KeepWaiting());
    animator->SetEnabled(false);
    // A disabled animator makes no progress, so waiting on it would last for ever.
    EXPECT_FALSE(disabled.KeepWaiting());
    EXPECT_FALSE(CExtension::WaitForParticleCompletion(Node::Create()).KeepWaiting());
    Assets::Reset();
}

TEST_F(MachineryTest, AWaitOnSomethingThatCanNeverArriveEndsAtOnce) {
    // An animator without a controller stays in a nameless state at time 0 for ever.
    EXPECT_FALSE(CExtension::WaitForAnimatorCompletion(Node::Create()->AddComponent<Animator>()).KeepWaiting());

    // A stopped system's time stands still, short of the loops that were asked for.
    const Handle<ParticleSystem> system = Node::Create()->AddComponent<ParticleSystem>();
    system->Loop = true;
    system->Rate = 10;
    system->Play();
    // Three loops are asked for and half a second is too short for them, so the wait is surely
    // still open when the system is stopped.
    const CExtension::ParticleYieldInstruction loops = CExtension::WaitForParticleLoopCompletion(system->GetNode(), 3);
    StepSeconds(0.5);
    EXPECT_TRUE(loops.KeepWaiting());
    system->StopAndClear();
    Step();
    EXPECT_FALSE(loops.KeepWaiting());
}

TEST_F(MachineryTest, AWorkersCrashReportReachesTheService) {
    // The thread is joined before the step, so the report has been made by the time the main
    // thread passes it on.
    std::thread([] { CDebug::FirebaseLog("bad row"); }).join();
    Step();
    // The report is the message, a line and the stack where it was made.
    EXPECT_THAT(GetSystem<LocalCrashReports>().Calls().back(), testing::StartsWith("ReportNonFatal bad row\n"));
    // The key is set from the main thread and arrives without a further step.
    CDebug::FirebaseCustomKey("Table", "Dungeon");
    EXPECT_EQ(GetSystem<LocalCrashReports>().Calls().back(), "SetKey Table=Dungeon");
}

TEST_F(MachineryTest, AnEnumListBindsLikeAMap) {
    EnumList<BATTLE_STATE, int> list(-1);
    const BATTLE_STATE key = BATTLE_STATE::MOVE;
    *static_cast<int*>(TypeOf<decltype(list)>().AtKey(&list, &key)) = 5;
    // MOVE is at position 3, so the value written through the reflected key is the one read by
    // number.
    EXPECT_EQ(list.GetValue(3), 5);
    EXPECT_EQ(list.GetValueByName(BATTLE_STATE(99)), -1);
    EXPECT_EQ(list.Count(), 11);
    // A position past the last member gives NONE and does not throw; 10 is the last of the eleven.
    EXPECT_EQ(list.GetKey(11), BATTLE_STATE::NONE);
    EXPECT_EQ(list.GetKey(10), BATTLE_STATE::RESULT_PVPREALTIME);

    // This list is made without a default, and the later one sets it for both. Values already
    // stored in the earlier list do not change with it.
    EnumList<BATTLE_STATE, std::string> earlier;
    const EnumList<BATTLE_STATE, std::string> later("none");
    EXPECT_EQ(earlier.GetValue(BATTLE_STATE(99)), "none") << "the default is that of every list of the two types";
    EXPECT_EQ(earlier.GetValue(BATTLE_STATE::MOVE), "") << "a member keeps its own value";
    EXPECT_EQ(later.GetValue(BATTLE_STATE::MOVE), "none");
    EXPECT_EQ(std::any_cast<std::string>(earlier.GetDefaultValue()), "none");
    const EnumListBase& base = earlier;
    EXPECT_EQ(std::any_cast<std::vector<BATTLE_STATE>>(base.GetEnumValues()).size(), 11U);
    // The bare base knows no enumeration, so it throws.
    EXPECT_THROW(EnumListBase().GetEnumValues(), std::logic_error);
}

TEST_F(MachineryTest, AnEnumListSavedBeforeTheEnumerationChangedKeepsItsValuesByName) {
    // Saved when the enumeration had three members, ENTRY and NONE the other way round.
    EnumList<BATTLE_STATE, int> grown;
    grown.mList = {7, 8, 9};
    grown.mNameList = {"ENTRY", "NONE", "SCENARIO"};
    // By name NONE is found at the second place, which holds 8. By position it is the first, which
    // holds the 7 saved for ENTRY.
    EXPECT_EQ(grown.GetValueByName(BATTLE_STATE::NONE), 8);
    EXPECT_EQ(grown[BATTLE_STATE::NONE], 7) << "by position, not by name";
    EXPECT_EQ(grown.mList.size(), 11U) << "the first access completes the list";
    EXPECT_EQ(grown.mNameList[3], "MOVE");
    EXPECT_EQ(grown.GetValue(BATTLE_STATE::MOVE), 0);
    EXPECT_EQ(grown.GetValue(2), 9);
    grown.Item(BATTLE_STATE::MOVE, 4);
    EXPECT_EQ(grown.Item(BATTLE_STATE::MOVE), 4);
    // A write to a number that is no member throws, whereas reading one gives the default.
    EXPECT_THROW(grown.Item(BATTLE_STATE(99), 1), std::out_of_range);

    // Saved when it had more members than now: Count stays that of the enumeration, nothing is removed.
    EnumList<BATTLE_STATE, int> shrunk;
    shrunk.mList.assign(13, 1);
    shrunk.mNameList.assign(13, "GONE");
    EXPECT_EQ(shrunk.Count(), 11);
    // None of the saved names is MOVE, yet the stored 1 is returned.
    EXPECT_EQ(shrunk.GetValueByName(BATTLE_STATE::MOVE), 1);
    EXPECT_EQ(shrunk.mList.size(), 13U);
    int members = 0;
    // The loop visits the eleven members and not the thirteen stored values, so the ones add up to
    // 11.
    for (const auto& [key, value] : shrunk) members += value;
    EXPECT_EQ(members, 11);
    EXPECT_THROW(shrunk.Item(BATTLE_STATE(99), 2), std::out_of_range);
    EXPECT_EQ(shrunk.mList[11], 1) << "a number that is no member writes nowhere";
    // A negative position throws, unlike one past the end.
    EXPECT_THROW(shrunk.GetKey(-1), std::out_of_range);
}

}  // namespace
