/*
 * Runs the frame: a fixed sequence of system hooks, behaviour passes, routine resumption and
 * destruction. Systems register work by phase, and `RunPhase` calls it in order. The engine owns
 * the systems, and each is also reached through a static slot for its type, which is cleared when
 * it ends. Shutdown clears the nodes and routines before each system goes, newest first.
 */
#include "engine/scene/engine.h"

#include "engine/scene/caught.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_parts.h"
#include "engine/scene/random.h"
#include "engine/scene/start_over.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {
constexpr int DefaultFrameRate = 60;
constexpr std::array PhaseNames{"the input phase",     "a physics step",      "the update phase", "the tween phase",
                                "the animation phase", "the late phase",      "the layout phase", "the draw phase",
                                "the audio phase",     "the end of the frame"};
// The names are looked up by phase number, so they must follow the order of `Phase`, and
// `FrameEnd` must stay its last value.
static_assert(PhaseNames.size() == size_t(Phase::FrameEnd) + 1);

Engine* s_Engine = nullptr;
}  // namespace

struct Engine::State {
    struct PhaseHook {
        const System* owner;  ///< Null once the system has ended.
        std::function<void()> work;
        int order;
    };

    // New hooks wait in `added`, since inserting them into `current` could move the entries while
    // `RunPhase` is walking them.
    struct PhaseHooks {
        std::vector<PhaseHook> current;
        std::vector<PhaseHook> added;
    };

    struct OwnedSystem {
        std::unique_ptr<System> system;
        System** slot;
    };

    // Both the end of a frame and the engine's destructor call this; whichever comes first tells
    // the behaviours.
    void TellQuitOnce() {
        if (!std::exchange(quitTold, true)) detail::BehaviourScheduler::TellQuit();
    }

    std::array<PhaseHooks, PhaseNames.size()> phases;
    std::vector<OwnedSystem> systems;
    int frameRate = DefaultFrameRate;
    int exitCode = 0;
    bool waitsForIo = true;
    bool inFrame = false;
    bool paused = false;
    bool focused = true;
    bool quitting = false;
    bool quitTold = false;
};

System::~System() {
    if (!s_Engine) return;
    for (auto& phase : s_Engine->m_State->phases) {
        std::erase_if(phase.added, [this](const auto& hook) { return hook.owner == this; });
        // A system may end while this phase is running, so its entries are disowned and not
        // erased; `RunPhase` skips them.
        for (auto& hook : phase.current) {
            if (hook.owner == this) hook.owner = nullptr;
        }
    }
}

void System::Hook(Phase phase, std::function<void()> work, int order) {
    Engine::Current().m_State->phases[size_t(phase)].added.push_back({this, std::move(work), order});
}

Engine::Engine(EngineOptions options) : m_State(std::make_unique<State>()) {
    if (s_Engine) throw std::logic_error("there is an engine already");
    s_Engine = this;
    detail::ResetClocks(options.virtualClock);
    // On the virtual clock a seed of 0 is used as it is, so that runs can be repeated.
    Random::SeedAll(options.seed != 0 || options.virtualClock ? options.seed : std::random_device()());
}

// Clears nodes, routines and posted work but keeps the systems, their hooks and the engine's own
// flags. Routines are stopped a second time because destroying the nodes may have started some.
void StartEngineOver(EngineOptions options) {
    if (!s_Engine) throw std::logic_error("there is no engine");
    detail::StopEveryRoutine();
    detail::DestroyAllNodes();
    detail::StopEveryRoutine();
    detail::DropPostedAndOutstanding();
    detail::ResetClocks(options.virtualClock);
    Random::SeedAll(options.seed != 0 || options.virtualClock ? options.seed : std::random_device()());
}

Engine::~Engine() {
    m_State->quitting = true;
    m_State->TellQuitOnce();

    // Whatever ends may make something new as it goes, so the tree is cleared again after each system.
    while (true) {
        detail::StopEveryRoutine();
        detail::DestroyAllNodes();
        detail::StopEveryRoutine();
        detail::DropPostedAndOutstanding();
        if (m_State->systems.empty()) break;

        // The slot is cleared before `last` goes out of scope and deletes the system, so
        // `FindSystem` gives null during that destructor. A system made meanwhile joins the list
        // and is ended by a later round.
        const State::OwnedSystem last = std::move(m_State->systems.back());
        m_State->systems.pop_back();
        *last.slot = nullptr;
    }
    // Cleared after the systems are gone, because `~System` reaches its hooks through it.
    s_Engine = nullptr;
    detail::ResetClocks(false);
}

Engine& Engine::Current() {
    if (!s_Engine) throw std::logic_error("there is no engine");
    return *s_Engine;
}

bool Engine::Exists() { return s_Engine != nullptr; }

// This runs after the system's constructor, so a system that the constructor asked for is adopted
// earlier and ends later than its user.
void Engine::Adopt(System* system, System** slot) {
    m_State->systems.push_back({std::unique_ptr<System>(system), slot});
    *slot = system;
}

void Engine::Step() { Step(detail::VirtualFrameSeconds); }

// On the real clock `seconds` is ignored. A nested call throws and leaves the flag set, which is
// right for the outer frame that is still running.
void Engine::Step(double seconds) {
    if (std::exchange(m_State->inFrame, true)) throw std::logic_error("a frame cannot be made inside a frame");
    detail::AdvanceClocks(seconds);
    RunFrame();
    m_State->inFrame = false;
}

void Engine::RunFrame() {
    using detail::BehaviourScheduler;
    using detail::WaitKind;

    RunPhase(Phase::Input);
    detail::DeliverPosted(Time::IsVirtual() && m_State->waitsForIo);

    // These starts run even in a frame without a physics step, and before the first step, so they
    // see the frame's time.
    BehaviourScheduler::RunStarts();
    while (detail::EnterPhysicsStep()) {
        BehaviourScheduler::RunPhysicsUpdates();
        RunPhase(Phase::PhysicsStep);
        detail::ResumeRoutines(WaitKind::PhysicsStep);
    }

    BehaviourScheduler::RunUpdates();
    RunPhase(Phase::Update);
    detail::ResumeRoutines(WaitKind::NextFrame);
    RunPhase(Phase::Tweens);
    RunPhase(Phase::Animation);
    BehaviourScheduler::RunLateUpdates();
    RunPhase(Phase::LateUpdate);

    RunPhase(Phase::Layout);
    RunPhase(Phase::Draw);
    RunPhase(Phase::Audio);

    detail::ResumeRoutines(WaitKind::EndOfFrame);
    // Told before the destruction below, so behaviours that are due to go in this frame still hear
    // it.
    if (m_State->quitting) m_State->TellQuitOnce();
    detail::DestroyDueObjects();
    RunPhase(Phase::FrameEnd);
}

void Engine::RunPhase(Phase phase) {
    auto& [current, added] = m_State->phases[size_t(phase)];
    for (State::PhaseHook& hook : added) {
        // The upper bound puts a hook behind those of equal order: a new 0 among {0, 0, 5} goes
        // third.
        const auto place = std::ranges::upper_bound(current, hook.order, {}, &State::PhaseHook::order);
        current.insert(place, std::move(hook));
    }
    added.clear();

    for (const State::PhaseHook& hook : current) {
        // The owner is tested at each hook's turn, as an earlier one may have ended that system.
        // An exception is reported under the phase's name and the next hook still runs.
        if (hook.owner) CallCaught(PhaseNames[size_t(phase)], hook.work);
    }
}

void Engine::SetWaitsForIo(bool waits) { m_State->waitsForIo = waits; }

void Engine::SetPaused(bool paused) {
    // The flag changes before the behaviours are told, so `IsPaused` already gives the new state
    // in their hooks.
    if (std::exchange(m_State->paused, paused) != paused) detail::BehaviourScheduler::TellPaused(paused);
}

void Engine::SetFocused(bool focused) {
    if (std::exchange(m_State->focused, focused) != focused) detail::BehaviourScheduler::TellFocused(focused);
}

bool Engine::IsPaused() const { return m_State->paused; }

bool Engine::IsFocused() const { return m_State->focused; }

void Engine::Quit(int exitCode) {
    // The first call decides the exit code; later ones change nothing.
    if (!std::exchange(m_State->quitting, true)) m_State->exitCode = exitCode;
}

bool Engine::IsQuitting() const { return m_State->quitting; }

int Engine::ExitCode() const { return m_State->exitCode; }

int Engine::TargetFrameRate() const { return m_State->frameRate; }

void Engine::SetTargetFrameRate(int framesPerSecond) {
    m_State->frameRate = framesPerSecond > 0 ? framesPerSecond : DefaultFrameRate;
}
