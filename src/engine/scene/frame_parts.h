#pragma once

// What the frame loop calls in the other files of this folder. Nothing outside it includes this header.

#include "engine/scene/routine.h"

#include <memory>
#include <optional>
#include <vector>

class Behaviour;
class Component;

namespace detail {
/// Durations are floats and clocks are sums, so a moment counts as reached this much early.
inline constexpr double ClockTolerance = 1e-5;

inline constexpr double VirtualFrameSeconds = 1.0 / 60;

void ResetClocks(bool isVirtual);
void AdvanceClocks(double virtualSeconds);

/// Enters the next physics step that is due; false when there is none, which also leaves the last.
bool EnterPhysicsStep();

void DeliverPosted(bool waitForIo);
void DropPostedAndOutstanding();

/// `wait` is `NextFrame` for the main pass, which also serves the timed and polled waits.
void ResumeRoutines(WaitKind wait);
void StopEveryRoutine();

void DestroyAtFrameEnd(Object* nodeOrComponent, float delay);
void FreeAtFrameEnd(Object* retired);
void DestroyDueObjects();
void DestroyAllNodes();

/// While this holds, components are no longer created, so that shutting down comes to an end.
bool IsTearingDown();

/// Keeps the behaviours of each phase in creation order.
class BehaviourScheduler {
public:
    enum List { Starts, Updates, PhysicsUpdates, LateUpdates };

    static void Schedule(Behaviour& behaviour, bool scheduled);
    static void LeaveForGood(Behaviour& behaviour, List list);

    static void RunStarts();

    /// Each begins with the `Start` calls that are due.
    static void RunUpdates();
    static void RunPhysicsUpdates();
    static void RunLateUpdates();

    static void TellPaused(bool paused);
    static void TellFocused(bool focused);
    static void TellQuit();

private:
    static void Add(Behaviour& behaviour, List list);
    static void Remove(Behaviour& behaviour, List list);
    static void Tidy(List list);

    template <class F>
    static void RunList(List list, F call);

    template <class F>
    static void TellAll(F call);
};
}  // namespace detail
