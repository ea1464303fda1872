#include "ui/lists/reuse_cell.h"

bool IReuseCellSelect::IsSelected() const {
    return IsSelectFunc && IsSelectFunc(dynamic_cast<const ReuseCell&>(*this).DataIndex);
}

void ReuseCell::OnCellClick() {
    if (const auto action = OnClickAction; action && !m_IsPressed) action(DataIndex);
}

void ReuseCell::LongPressStart(float delay, bool once, bool accelerate) {
    if (!dynamic_cast<IReuseCellPress*>(this) || m_IsPressed) return;
    m_CoLongPress.Stop();
    m_CoLongPress = Run(CoLongPress(delay, once, accelerate));
}

void ReuseCell::LongPressEnd() {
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
        m_LongPressTime = 0;
        if (accelerate) delay = std::max(delay / 2, ShortestDelay);
        if (const auto action = dynamic_cast<IReuseCellPress&>(*this).OnLongPressAction) action(DataIndex);
        if (once) co_return LongPressEnd();
    }
}
