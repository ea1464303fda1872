/*
 * Handles a cell's click, hold and selection state, apart from what it draws. A hold runs a
 * routine that adds up frame time and fires its action once or repeatedly until it is ended, while
 * two flags keep the click on release from counting too. Corners are measured afresh for each
 * query.
 */
#include "ui/lists/reuse_cell.h"

#include <utility>

bool IReuseCellSelect::IsSelected() const {
    return IsSelectFunc && IsSelectFunc(dynamic_cast<const ReuseCell&>(*this).DataIndex);
}

RectTransform* ReuseCell::rectTransform() const {
    if (!m_RectTransform) m_RectTransform = GetRect();
    return m_RectTransform.Get();
}

const Vec3& ReuseCell::LocalCorner(int corner) const {
    const Rect rect = rectTransform()->LocalRect();
    // Refilled on each call, so a returned reference changes with the next one; the edge getters
    // take a coordinate from it at once.
    m_vCorners = {Vec3(rect.x, rect.y, 0), Vec3(rect.x, rect.YMax(), 0), Vec3(rect.XMax(), rect.YMax(), 0),
                  Vec3(rect.XMax(), rect.y, 0)};
    return m_vCorners[corner];
}

void ReuseCell::OnCellClick() {
    // The click that follows the release of a long press is part of that press.
    if (std::exchange(m_LongPressFired, false) || m_IsPressed) return;
    if (const auto action = OnClickAction) action(DataIndex);
}

void ReuseCell::LongPressStart(float delay, bool once, bool accelerate) {
    if (!dynamic_cast<IReuseCellPress*>(this) || m_IsPressed) return;
    m_LongPressFired = false;
    m_CoLongPress.Stop();
    m_CoLongPress = Run(CoLongPress(delay, once, accelerate));
}

void ReuseCell::LongPressEnd() {
    if (!dynamic_cast<IReuseCellPress*>(this)) return;
    m_IsPressed = false;
    m_LongPressTime = 0;
    m_CoLongPress.Stop();
}

Routine ReuseCell::CoLongPress(float delay, bool once, bool accelerate) {
    constexpr float ShortestDelay = 0.03f;
    for (;; co_await EndOfFrame()) {
        m_LongPressTime += Time::Delta();
        if (m_LongPressTime < delay) continue;

        m_IsPressed = true;
        m_LongPressFired = true;
        m_LongPressTime = 0;
        // A delay of 0.5 becomes 0.25, 0.125, 0.0625, 0.03125 and then stays at 0.03.
        if (accelerate) delay = std::max(delay / 2, ShortestDelay);
        if (const auto action = dynamic_cast<IReuseCellPress&>(*this).OnLongPressAction) action(DataIndex);
        // This clears `m_IsPressed` but leaves `m_LongPressFired` set, so the click on release is
        // still swallowed.
        if (once) co_return LongPressEnd();
    }
}
