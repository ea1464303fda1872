/*
 * Turns presses and drags along a track into values, and shows those values by anchoring fill and
 * handle parts. A screen position becomes a fraction of the track, corrected for direction, then a
 * value that is limited, stored and shown before listeners hear of it. Sliders and scrollbars
 * remember where a handle was grabbed, so that it does not jump under the pointer; a press beside
 * the handle runs the drag code at once. Changed settings pass through the same display step, but
 * only once the control is created.
 */
#include "engine/ui/slider.h"

#include "engine/ui/image.h"

#include <cmath>

namespace {

/// Where a finger at `fraction` of the track puts a handle that it took hold of at `grabbed`, `offset` from the
/// handle's middle. The hold fades out towards the ends, so that the finger at an end takes the handle all the way
/// there: a handle that a player pushes to the end of its track is at the end.
float HeldFraction(float fraction, float grabbed, float offset) {
    const bool forward = fraction >= grabbed;
    const float room = forward ? 1 - grabbed : grabbed;
    const float left = forward ? 1 - fraction : fraction;
    // Grabbed at 0.5 with an offset of 0.02, a finger at 0.75 has half its room left, so 0.01 is
    // taken off and the handle goes to 0.74. At 1 nothing is taken off.
    return fraction - offset * (room > 0 ? Clamp01(left / room) : 0);
}

}  // namespace

bool TrackControl::IsReversed() const {
    return m_Direction == SlideDirection::RightToLeft || m_Direction == SlideDirection::TopToBottom;
}

std::optional<float> TrackControl::FractionAt(Handle<RectTransform> part, Vec2 screen) const {
    const RectTransform* track = part ? part->ParentRect() : nullptr;
    const int axis = TrackAxis();
    // A track without length has no fractions, and would divide by zero below.
    if (!track || track->Size()[axis] <= 0) return std::nullopt;

    const std::optional<Vec2> local = track->ScreenToLocal(screen);
    if (!local) return std::nullopt;
    const float fraction = (*local - track->LocalRect().Min())[axis] / track->Size()[axis];
    return IsReversed() ? 1 - fraction : fraction;
}

void TrackControl::SpanPart(Handle<RectTransform> part, float from, float to) const {
    if (!part) return;
    Vec2 min = part->AnchorMin();
    Vec2 max = part->AnchorMax();
    // Reversed, a span from 0 to 0.3 becomes 0.7 to 1. The ends swap roles, so the minimum anchor
    // stays the lower one; the anchors across the track are kept.
    min[TrackAxis()] = IsReversed() ? 1 - to : from;
    max[TrackAxis()] = IsReversed() ? 1 - from : to;
    part->SetAnchors(min, max);
}

void TrackControl::OnEnable() {
    Control::OnEnable();
    ShowValue();
}

void TrackControl::OnSettingChanged() {
    if (IsCreated()) ShowValue();
}

float BoundedSlider::Bounded(float value) const {
    // NaN becomes the minimum, because it would never equal the stored value and so would count as
    // a change each time.
    const float inside = std::isnan(value) ? m_MinValue : Clamp(value, m_MinValue, m_MaxValue);
    return m_WholeNumbers ? float(RoundHalfEven(inside)) : inside;
}

void Slider::Set(float value, bool notify) {
    value = Bounded(value);
    // An unchanged value raises no event, which also ends loops between a listener and the slider.
    if (value == m_Value) return;
    m_Value = value;
    ShowValue();
    if (notify) OnValueChanged(m_Value);
}

void Slider::SetStoredValue(float value) {
    if (IsCreated())
        SetValueWithoutNotify(value);
    else
        m_Value = value;
}

void Slider::ShowValue() {
    const float fraction = NormalizedValue();
    const Handle<Image> fill = FillRect ? FillRect->GetComponent<Image>() : nullptr;
    if (fill && fill->GetFillMethod() != FillMethod::None)
        fill->SetFillAmount(fraction);
    else
        SpanPart(FillRect, 0, fraction);
    SpanPart(HandleRect, fraction, fraction);
}

void Slider::OnCreated() {
    BoundedSlider::OnCreated();
    m_Value = Bounded(m_Value);
}

void Slider::OnSettingChanged() {
    // Limits the value first, with notice if it moves, so that the base class then shows one
    // within the new limits.
    if (IsCreated()) SetValue(m_Value);
    BoundedSlider::OnSettingChanged();
}

void Slider::OnPointerDown(const PointerEvent& event) {
    if (!IsUsable()) return;
    BoundedSlider::OnPointerDown(event);

    const bool onHandle = HandleRect && HandleRect->ContainsScreenPoint(event.Position);
    // A press on the handle only records the hold and leaves the value alone. Elsewhere the offset
    // is 0, and the drag code brings the value to the pointer.
    m_GrabFraction = onHandle ? FractionAt(HandleRect, event.Position).value_or(0) : 0;
    m_GrabOffset = onHandle ? m_GrabFraction - NormalizedValue() : 0;
    if (!onHandle) OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    // Without a handle, the fill's parent serves as the track.
    const Handle<RectTransform> part = HandleRect ? HandleRect : FillRect;
    std::optional<float> fraction = FractionAt(part, event.Position);
    if (!fraction || !IsUsable()) return;

    // A finger on the last pixel of the track is at its end: pixels are hit in their middle.
    const float pixel = std::abs(FractionAt(part, event.Position + Vec2(1)).value_or(*fraction) - *fraction);
    // On a track 200 pixels long a pixel is 0.005, so anything from 0.995 up counts as 1.
    if (*fraction >= 1 - pixel) fraction = 1;
    if (*fraction <= pixel) fraction = 0;
    SetNormalizedValue(m_GrabOffset == 0 ? *fraction : HeldFraction(*fraction, m_GrabFraction, m_GrabOffset));
}

void RangeSlider::Set(float low, float high, bool notify) {
    low = Bounded(low);
    // The low value wins: setting 5 and 3 gives 5 and 5.
    high = std::max(low, Bounded(high));
    if (low == m_Low && high == m_High) return;
    m_Low = low;
    m_High = high;
    ShowValue();
    if (notify) OnValueChanged(m_Low, m_High);
}

void RangeSlider::ShowValue() {
    const float low = FractionOf(m_Low);
    const float high = FractionOf(m_High);
    SpanPart(FillRect, low, high);
    SpanPart(LowHandleRect, low, low);
    SpanPart(HighHandleRect, high, high);
}

void RangeSlider::OnCreated() {
    BoundedSlider::OnCreated();
    // Brings the initial infinite high value down to the maximum, without an event.
    Set(m_Low, m_High, false);
}

void RangeSlider::OnSettingChanged() {
    if (IsCreated()) SetValues(m_Low, m_High);
    BoundedSlider::OnSettingChanged();
}

void RangeSlider::OnPointerDown(const PointerEvent& event) {
    if (!IsUsable()) return;
    BoundedSlider::OnPointerDown(event);
    m_Grabbed = Grabbed::Undecided;
    OnDrag(event);
}

void RangeSlider::OnDrag(const PointerEvent& event) {
    // Both handles are measured on the low handle's track, so they need to share one.
    const std::optional<float> fraction = FractionAt(LowHandleRect, event.Position);
    if (!fraction || !IsUsable()) return;

    const float value = ValueAt(*fraction);
    if (m_Grabbed == Grabbed::Undecided) {
        // With the handles on one spot, the direction of the drag chooses.
        if (m_Low == m_High && Bounded(value) == m_Low) return;
        // With values 2 and 8 the middle is 5, so a press at 4 takes the low handle. The choice
        // then holds until the next press.
        m_Grabbed = value < (m_Low + m_High) / 2 ? Grabbed::Low : Grabbed::High;
    }
    if (m_Grabbed == Grabbed::Low)
        SetValues(std::min(value, m_High), m_High);
    else
        SetValues(m_Low, value);
}

void Scrollbar::SetValue(float value) {
    const float before = m_Value;
    SetValueWithoutNotify(value);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (m_Value != before) OnValueChanged(m_Value);
}

void Scrollbar::ShowValue() { SpanPart(HandleRect, HandleStart(), HandleStart() + m_Size); }

void Scrollbar::OnPointerDown(const PointerEvent& event) {
    if (!IsUsable()) return;
    TrackControl::OnPointerDown(event);

    const float offset = FractionAt(HandleRect, event.Position).value_or(0) - HandleStart();
    const bool onHandle = offset >= 0 && offset <= m_Size;
    // A press beside the handle centres it on the pointer, as far as the track's ends allow.
    m_GrabOffset = onHandle ? offset : m_Size / 2;
    if (!onHandle) OnDrag(event);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
    const std::optional<float> fraction = FractionAt(HandleRect, event.Position);
    // Inverts HandleStart: a pointer at 0.6, held 0.1 into a handle of size 0.2, gives 0.5 / 0.8 =
    // 0.625. A handle that fills the track has no room to move, and would divide by zero.
    if (fraction && m_Size < 1 && IsUsable()) SetValue((*fraction - m_GrabOffset) / (1 - m_Size));
}
