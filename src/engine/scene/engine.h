#pragma once

#include <cstdint>
#include <functional>
#include <memory>

/// The places in a frame where a system can work, in the order in which they come.
enum class Phase {
    Input,        ///< First; finished I/O is delivered right after it.
    PhysicsStep,  ///< Once for each step: after the behaviours' `PhysicsUpdate`, before the routines that wait for it.
    Update,       ///< After the behaviours' `Update`, before the routines.
    Tweens,       ///< After the routines.
    Animation,
    LateUpdate,  ///< After the behaviours' `LateUpdate`.
    Layout,
    Draw,
    Audio,
    FrameEnd,  ///< After the end-of-frame waits and destruction.
};

/// Something that exists once per engine and may work in each frame: input, physics, the canvas, sound.
/// `GetSystem<T>()` makes it on first use. Systems outlive all nodes and end in the reverse order of their making.
class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System();

protected:
    /// Calls `work` in that phase of every frame while this system lives. Lower orders come first, equal ones in
    /// the order added. A hook added during its own phase begins with the next round.
    void Hook(Phase phase, std::function<void()> work, int order = 0);
};

struct EngineOptions {
    /// Frames are 1/60 s long however fast they are made.
    bool virtualClock = false;

    /// Seeds the random streams. With 0 the real clock takes a fresh seed.
    uint64_t seed = 0;
};

/// The frame loop. One exists at a time; destroying it destroys every node, routine and system.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// Throws when there is none.
    static Engine& Current();
    static bool Exists();

    /// Makes one frame. On the virtual clock it first waits for outstanding I/O.
    void Step();

    /// Makes one frame that lasts `seconds` on the virtual clock.
    void Step(double seconds);

    /// With false, virtual time passes while I/O is outstanding, as in a stall.
    void SetWaitsForIo(bool waits);

    /// Tells the behaviours, if it is a change.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool IsPaused() const;
    bool IsFocused() const;

    /// Ends the loop: the behaviours hear `OnAppQuit` at the end of the frame.
    void Quit(int exitCode = 0);
    bool IsQuitting() const;
    int ExitCode() const;

    /// The most frames a second that the real loop makes; 0 or less means 60.
    int TargetFrameRate() const;
    void SetTargetFrameRate(int framesPerSecond);

private:
    friend class System;
    template <class T>
    friend T& GetSystem();
    template <class T>
    friend T* FindSystem();

    struct State;

    /// `slot` is set to the system, and cleared when that ends.
    void Adopt(System* system, System** slot);
    void RunFrame();
    void RunPhase(Phase phase);

    std::unique_ptr<State> m_State;
};

namespace detail {
template <class T>
inline System* SystemSlot = nullptr;
}

template <class T>
T& GetSystem() {
    if (!detail::SystemSlot<T>) {
        Engine& engine = Engine::Current();
        engine.Adopt(new T(), &detail::SystemSlot<T>);
    }
    return *static_cast<T*>(detail::SystemSlot<T>);
}

/// Null when the system has not been made, or has ended: the form for destructors.
template <class T>
T* FindSystem() {
    return static_cast<T*>(detail::SystemSlot<T>);
}
