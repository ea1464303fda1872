/*
 * Moves a content rectangle inside a view by changing its anchored position, and keeps up to two
 * scrollbars in step. Drags and the wheel move it at once, while the late update coasts it or
 * springs it back, then refreshes the bars and raises the event if the view or the bounds changed.
 * Correction, the distance back inside the limits, underlies all of these. Bars drive the content
 * through their subscriptions and are themselves set without notice, so neither side echoes the
 * other.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/ui/layout.h"

#include <cmath>

namespace {

/// Distances below this are rounding, not room to scroll.
constexpr float ScrollSlack = 0.01f;
constexpr float RestingSpeed = 1;
constexpr float SmallestScrollbarHandle = 0.06f;

/// How far the content follows a pull beyond its end: ever less, and never a whole view.
float RubberBand(float pull, float viewLength) {
    if (viewLength <= 0) return 0;
    // A pull of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
    return std::copysign((1 - 1 / (std::abs(pull) * 0.55f / viewLength + 1)) * viewLength, pull);
}

}  // namespace

// Content smaller than the view is padded by its pivot, which decides where it rests. With a view
// of 300, content of 100 and a pivot of 1, all 200 go below, so it rests at the top.
Rect ScrollRect::ContentBounds() const {
    const Rect bounds = Content->BoundsIn(*ViewRect()->GetNode());
    const Vec2 lacking = glm::max(ViewRect()->Size() - bounds.Size(), Vec2(0));
    return Rect::FromMinMax(bounds.Min() - lacking * Content->Pivot(),
                            bounds.Max() + lacking * (1.0f - Content->Pivot()));
}

Vec2 ScrollRect::Correction(Vec2 move) const {
    Vec2 correction(0);
    if (Movement == ScrollMovement::Unrestricted) return correction;

    const Rect view = ViewRect()->LocalRect();
    const Rect bounds = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) continue;
        // A positive gap is empty space inside the view. For a view from 0 to 100 and content from
        // 10 to 210, the low gap is 10 and the correction -10. Both gaps cannot be positive, as
        // the bounds are at least as large as the view.
        const float lowGap = bounds.Min()[axis] + move[axis] - view.Min()[axis];
        const float highGap = view.Max()[axis] - bounds.Max()[axis] - move[axis];
        if (lowGap > ScrollSlack)
            correction[axis] = -lowGap;
        else if (highGap > ScrollSlack)
            correction[axis] = highGap;
    }
    return correction;
}

Vec2 ScrollRect::NormalizedPosition() const {
    Vec2 position(0);
    if (!Content) return position;

    const Rect bounds = ContentBounds();
    const Vec2 hidden = bounds.Size() - ViewRect()->Size();
    const Vec2 passed = ViewRect()->LocalRect().Min() - bounds.Min();
    // Content from -50 to 150 in a view from 0 to 100 hides 100 and has passed 50, giving 0.5.
    // Pulled past an end, the result leaves the range 0 to 1.
    for (int axis = 0; axis < 2; ++axis)
        position[axis] = hidden[axis] > ScrollSlack ? passed[axis] / hidden[axis] : passed[axis] > ScrollSlack ? 1 : 0;
    return position;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedPositionOnAxis(position.x, 0);
    SetNormalizedPositionOnAxis(position.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    if (!Content || !std::isfinite(value)) return;
    // Layout has to settle first, or the move would be worked out from outdated bounds.
    detail::FlushLayouts();

    const Rect bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - ViewRect()->Size()[axis];
    // With the view starting at 0, 100 hidden and a value of 0.25, the content should start at
    // -25; from -50 that is a move of 25.
    const float move = ViewRect()->LocalRect().Min()[axis] - value * hidden - bounds.Min()[axis];
    if (std::abs(move) <= ScrollSlack) return;

    Vec2 position = Content->AnchoredPosition();
    // The move is in the view's space, so this relies on the content's parent having the view's
    // scale and rotation.
    position[axis] += move;
    Content->SetAnchoredPosition(position);
    Velocity[axis] = 0;
}

// An axis that does not scroll keeps its present position, so callers may pass a change on both.
void ScrollRect::MoveContent(Vec2 position) {
    const Vec2 now = Content->AnchoredPosition();
    Content->SetAnchoredPosition({Horizontal ? position.x : now.x, Vertical ? position.y : now.y});
}

void ScrollRect::OnDragPossible(const PointerEvent&) { Velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    // The first pointer keeps the drag; a second one is ignored until it ends.
    if (!Content || m_DragPointer) return;
    m_DragPointer = event.PointerId;
    m_LastPointer = ViewRect()->ScreenToLocal(event.Position).value_or(Vec2(0));
    m_DragPosition = m_DraggedTo = Content->AnchoredPosition();
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> pointer = ViewRect()->ScreenToLocal(event.Position);
    if (!Content || !pointer || m_DragPointer != event.PointerId) return;

    const Vec2 before = Content->AnchoredPosition();
    // Adds the pointer's step and whatever moved the content since the last drag event. The
    // unresisted place is kept, so pulling back retraces the same path.
    m_DragPosition += *pointer - std::exchange(m_LastPointer, *pointer) + before - m_DraggedTo;
    const Vec2 correction = Correction(m_DragPosition - before);
    Vec2 position = m_DragPosition + correction;
    // The position is now at the limit. Subtracting the damped correction, which points inwards,
    // lets the content out again by that much.
    for (int axis = 0; axis < 2 && Movement == ScrollMovement::Elastic; ++axis)
        position[axis] -= RubberBand(correction[axis], ViewRect()->Size()[axis]);

    MoveContent(position);
    m_DraggedTo = Content->AnchoredPosition();
    m_DraggedThisFrame += m_DraggedTo - before;
}

void ScrollRect::OnEndDrag(const PointerEvent& event) {
    if (m_DragPointer == event.PointerId) m_DragPointer.reset();
}

void ScrollRect::OnWheel(const PointerEvent& event) {
    if (!Content) return;

    // A view with one axis takes either wheel.
    Vec2 move = -event.Wheel * ScrollSensitivity;
    // Wheel (0, -1) at a sensitivity of 64 gives a move of (0, 64), which becomes (-64, 0) and
    // shows what lies further right.
    if (!Vertical) move = {move.x - move.y, 0};
    if (!Horizontal) move.x = 0;
    Velocity = {0, 0};
    // The correction stops the wheel dead at the limits, even with elastic movement.
    MoveContent(Content->AnchoredPosition() + move + Correction(move));
}

void ScrollRect::OnEnable() {
    const Handle<Scrollbar> bars[] = {HorizontalScrollbar, VerticalScrollbar};
    for (int axis = 0; axis < 2; ++axis) {
        if (!bars[axis]) continue;
        // The callback holds a bare pointer to this view, so OnDisable must reset the
        // subscription.
        m_BarSubscriptions[axis] = bars[axis]->OnValueChanged.Subscribe(
            [this, axis](float value) { SetNormalizedPositionOnAxis(value, axis); });
    }
}

// Clearing the flag also makes the first late update with content after enabling refresh the bars,
// even if nothing moved.
void ScrollRect::OnDisable() {
    // A list that cannot scroll shows no bar, rather than the one it had when it stopped.
    m_BarsCurrent = false;
    for (const Handle<Scrollbar>& bar : {HorizontalScrollbar, VerticalScrollbar}) {
        if (bar && AutoHideScrollbars) bar->GetNode()->SetActive(false);
    }
    for (Subscription& subscription : m_BarSubscriptions) subscription.Reset();
    m_DragPointer.reset();
    Velocity = {0, 0};
}

void ScrollRect::Coast(float seconds) {
    const Vec2 correction = Correction();
    if (correction == Vec2(0) && Velocity == Vec2(0)) return;

    const Vec2 before = Content->AnchoredPosition();
    Vec2 position = before;
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = Velocity[axis];
        if (Movement == ScrollMovement::Elastic && correction[axis] != 0) {
            const float rest = before[axis] + correction[axis];
            // The spring takes over the fling's speed and updates it by reference, so a fling runs
            // on past the edge before turning back.
            position[axis] = SmoothDamp(before[axis], rest, speed, Elasticity, seconds);
            // Snaps the last stretch into place, since the spring only approaches its rest.
            if (std::abs(position[axis] - rest) < 0.1f && std::abs(speed) < 10 * RestingSpeed) {
                position[axis] = rest;
                speed = 0;
            }
            continue;
        }
        // The power makes the decay independent of frame rate: at 0.135, a speed of 1000 is about
        // 367 after half a second, in however many steps.
        speed *= Inertia && Scrolls(axis) ? std::pow(DecelerationRate, seconds) : 0;
        if (std::abs(speed) < RestingSpeed) speed = 0;
        position[axis] += speed * seconds;
    }

    if (Movement == ScrollMovement::Clamped) {
        const Vec2 stop = Correction(position - before);
        position += stop;
        // The factor is 0 on an axis that hit its limit and 1 on the other, which coasts on.
        Velocity *= Vec2(stop.x == 0, stop.y == 0);
    }
    MoveContent(position);
}

void ScrollRect::LateUpdate() {
    if (!Content) return;
    detail::FlushLayouts();

    const float seconds = Time::UnscaledDelta();
    // Emptied on each pass, so a drag's movement counts towards the speed of one frame only.
    const Vec2 dragged = std::exchange(m_DraggedThisFrame, Vec2(0));
    // While dragging, the speed is blended towards the pointer's, by about a sixth a frame at 60
    // frames a second. A finger held still before release therefore loses its fling.
    if (seconds > 0 && !IsDragging())
        Coast(seconds);
    else if (seconds > 0 && Inertia)
        Velocity = Lerp(Velocity, dragged / seconds, seconds * 10);

    const Rect view = ViewRect()->LocalRect();
    const Rect bounds = ContentBounds();
    if (m_BarsCurrent && view == m_LastView && bounds == m_LastBounds) return;
    m_BarsCurrent = true;
    // Stored before the bars are updated, because UpdateScrollbar reads both.
    m_LastView = view;
    m_LastBounds = bounds;
    UpdateScrollbar(HorizontalScrollbar, 0);
    UpdateScrollbar(VerticalScrollbar, 1);
    OnValueChanged(NormalizedPosition());
}

void ScrollRect::UpdateScrollbar(Handle<Scrollbar> bar, int axis) {
    if (!bar) return;
    const float view = m_LastView.Size()[axis];
    const float content = m_LastBounds.Size()[axis];
    // The handle shrinks as the content is pulled past its end: a view of 100 on content of 400,
    // pulled by 20, shows 0.2 instead of 0.25.
    const float shown = content > 0 ? (view - std::abs(Correction()[axis])) / content : 1;
    bar->SetSize(std::max(shown, SmallestScrollbarHandle));
    // With notice, the bar's clamped value would come back through the subscription and cancel an
    // elastic pull.
    bar->SetValueWithoutNotify(NormalizedPosition()[axis]);
    if (AutoHideScrollbars) bar->GetNode()->SetActive(Scrolls(axis) && content > view + ScrollSlack);
}

void ScrollFit::OnEnable() {
    OnSettingChanged();
    const Handle<ScrollRect> view = GetComponent<ScrollRect>();
    if (view && view->Content) view->Content->GetNode()->GetOrAddComponent<ScrollFitContent>()->Fit = this;
}

LayoutSizes ScrollFit::GetLayoutSizes(int axis) {
    const Handle<ScrollRect> view = GetComponent<ScrollRect>();
    if (axis == 0 || !view || !view->Content) return {};
    // Content 120 tall under a maximum of 300 asks for 120; content 500 tall asks for 300.
    return {-1, std::min(view->Content->Size().y, m_MaxHeight), -1};
}
