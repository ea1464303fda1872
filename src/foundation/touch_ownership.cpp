/*
 * Keeps one owner node and one pointer id in file-wide state, set together by `TryAcquire` and
 * cleared together by `ForceRelease`. Checking a pointer first drops an owner that is gone or
 * inactive, so that it cannot block later touches.
 */
#include "foundation/touch_ownership.h"

#include "engine/ui/pointer.h"

#include <limits>

namespace {

constexpr int INVALID_POINTER_ID = std::numeric_limits<int>::min();

int s_ActivePointerId = INVALID_POINTER_ID;
Handle<Node> s_Owner;

void ReleaseInvalidOwner() {
    if (!s_Owner || !s_Owner->IsActiveInTree()) CUIInputTouchManager::ForceRelease();
}

bool HoldsPointer(Handle<Node> owner, int pointerId) { return s_Owner == owner && s_ActivePointerId == pointerId; }

bool IsMultiTouchArea(Handle<Node> owner, const PointerEvent& event) {
    const auto isInside = [](Handle<Node> node) { return node && node->GetComponentInParent<CUIMultiTouchArea>(true); };
    // `Hit.Target` serves only when neither press node is set.
    const Handle<Node> pressed = event.Pressed ? event.Pressed : event.RawPressed ? event.RawPressed : event.Hit.Target;
    return isInside(owner) || isInside(pressed);
}

}  // namespace

bool CUIInputTouchManager::TryAcquire(Handle<Node> owner, const PointerEvent& event) {
    // Must precede the test below, since it frees the pointer of a stale owner. Multi-touch areas
    // pass here without taking ownership.
    if (IsValidPointer(owner, event)) return true;
    if (!owner || s_ActivePointerId != INVALID_POINTER_ID) return false;

    s_ActivePointerId = event.PointerId;
    s_Owner = owner;
    return true;
}

bool CUIInputTouchManager::IsValidPointer(Handle<Node> owner, const PointerEvent& event) {
    if (!owner) return false;
    ReleaseInvalidOwner();
    return IsMultiTouchArea(owner, event) || HoldsPointer(owner, event.PointerId);
}

void CUIInputTouchManager::Release(Handle<Node> owner, int pointerId) {
    if (HoldsPointer(owner, pointerId)) ForceRelease();
}

void CUIInputTouchManager::ForceRelease() {
    s_ActivePointerId = INVALID_POINTER_ID;
    s_Owner = nullptr;
}
