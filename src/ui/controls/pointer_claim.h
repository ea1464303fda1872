#pragma once

#include "engine/scene/behaviour.h"

#include <limits>

struct PointerEvent;

/// A control's hold on the one pointer that may work the interface at a time.
class PointerClaim {
public:
    static constexpr int INVALID_POINTER_ID = std::numeric_limits<int>::min();

    bool TryAcquire(Behaviour& owner, const PointerEvent& event);
    bool Holds(const PointerEvent& event) const;
    int PointerId() const { return m_AcquiredPointerId; }

    void Release();
    /// The click that follows a pointer-up must still find the pointer held.
    void ReleaseNextFrame();

private:
    Routine CoRelease();

    Handle<Behaviour> m_Owner;
    int m_AcquiredPointerId = INVALID_POINTER_ID;
    RoutineHandle m_ReleaseCoroutine;
};
