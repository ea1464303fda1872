/*
 * Pairs the interface-wide claim in CUIInputTouchManager with the owner and the pointer id it was
 * made for, and gives it up at once or a frame later.
 */
#include "ui/controls/pointer_claim.h"

#include "engine/ui/pointer.h"
#include "foundation/touch_ownership.h"

bool PointerClaim::TryAcquire(Behaviour& owner, const PointerEvent& event) {
    // A release that is still due belongs to the last press, and must not end this one.
    if (m_ReleaseCoroutine) Release();
    if (!CUIInputTouchManager::TryAcquire(owner.GetNode(), event)) return false;

    m_Owner = &owner;
    m_AcquiredPointerId = event.PointerId;
    return true;
}

bool PointerClaim::Holds(const PointerEvent& event) const { return event.PointerId == m_AcquiredPointerId; }

void PointerClaim::Release() {
    // The id is cleared first, so a repeated call returns early and the manager is told once for
    // each claim.
    const int pointerId = std::exchange(m_AcquiredPointerId, INVALID_POINTER_ID);
    if (pointerId == INVALID_POINTER_ID) return;
    m_ReleaseCoroutine.Stop();
    if (m_Owner) CUIInputTouchManager::Release(m_Owner->GetNode(), pointerId);
}

void PointerClaim::ReleaseNextFrame() {
    // A pending release is replaced, not doubled.
    m_ReleaseCoroutine.Stop();
    if (m_Owner && m_AcquiredPointerId != INVALID_POINTER_ID) m_ReleaseCoroutine = m_Owner->Run(CoRelease());
}

Routine PointerClaim::CoRelease() {
    co_await NextFrame();
    Release();
}
