#pragma once

#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace detail {
class BehaviourScheduler;
class RoutineState;
}  // namespace detail

/// A component that takes part in the frame and hosts routines. Within a phase, behaviours run in the order in
/// which they were made. An exception that leaves a hook is logged, and the frame goes on.
class Behaviour : public Component {
public:
    Behaviour();

    /// Runs the routine up to its first wait. The handle is empty if it ended there, or if the node is inactive
    /// (nothing starts then). Deactivating the node stops the routine; disabling the behaviour does not.
    RoutineHandle Run(Routine routine);

    /// Calls `action` after that many scaled seconds; a routine like any other.
    RoutineHandle RunAfter(float seconds, std::function<void()> action);

    void StopAllRoutines();

    /// Tells this behaviour alone that the application has or lost focus, as the device tells all of them.
    void TellAppFocus(bool focused) { OnAppFocus(focused); }

protected:
    /// Runs once, before the first of this behaviour's updates.
    virtual void Start() {}

    // These reach every behaviour that has been created, even a disabled or inactive one.
    virtual void OnAppPause([[maybe_unused]] bool paused) {}
    virtual void OnAppFocus([[maybe_unused]] bool focused) {}
    virtual void OnAppQuit() {}

private:
    friend class detail::BehaviourScheduler;
    friend class detail::RoutineState;

    // Override these as needed. They are private because the versions here take the behaviour off that phase's
    // list, so an override must not call them.
    virtual void Update();
    virtual void PhysicsUpdate();
    virtual void LateUpdate();

    void SetScheduled(bool scheduled) final;
    void StopHostedRoutines() final { StopAllRoutines(); }

    static constexpr int ListCount = 4;

    uint64_t m_CreationOrder;
    int32_t m_ListIndex[ListCount] = {-1, -1, -1, -1};
    uint8_t m_LeftLists = 0;
    std::vector<RoutineHandle> m_HostedRoutines;
};
