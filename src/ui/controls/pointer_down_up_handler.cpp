/*
 * Runs one press from pointer-down to its end. OnPointerDown claims the pointer and starts CoHold,
 * which counts the time and raises the long press and the repeats. OnPointerUp, or CoHold itself
 * when the release was put off, ends the press through EndPress, which decides whether it was a
 * click. Leaving the button or disabling it ends the press without a click.
 */
#include "ui/controls/pointer_down_up_handler.h"

#include "ui/controls/button.h"

#include <algorithm>

namespace {

bool IsPhysicallyDown(int pointerId) {
    return Input::IsHeld(MouseButton::Left) || std::ranges::any_of(Input::Touches(), [&](const Touch& touch) {
               return touch.Id == pointerId && touch.IsDown();
           });
}

}  // namespace

void CPointerDownUpHandler::ResetPressState() {
    m_bLongPressTriggered = m_bWhilePointerPress = m_bClickCheck = m_bWaitForPhysicalRelease = false;
}

void CPointerDownUpHandler::OnPointerDown(const PointerEvent& event) {
    if (!m_Button) m_Button = GetComponent<CUIButton>();
    // The claim comes last, so a button that can't be pressed doesn't take the pointer.
    if (!m_Button || !m_Button->Interactable() || !PointerClaim::TryAcquire(*this, event)) return;

    ResetPressState();
    m_bClickCheck = true;
    m_Hold.Stop();
    m_Hold = Run(CoHold());
    m_OnPointerDown();
}

Routine CPointerDownUpHandler::CoHold() {
    float heldTime = 0;
    float untilRepeat = m_fWhilePointerPressDelayTime;
    int repeats = 0;
    for (;;) {
        co_await EndOfFrame();
        if (m_bWaitForPhysicalRelease && !IsPhysicallyDown(PointerClaim::PointerId())) break;

        if (!m_bLongPressTriggered && heldTime >= m_fLongPressHoldTime) {
            m_bLongPressTriggered = true;
            m_OnLongPress();
        }
        heldTime += Time::Delta();

        // A delay of zero or less turns the repeats off.
        if (untilRepeat <= 0) continue;
        untilRepeat -= Time::Delta();
        if (untilRepeat > 0) continue;
        m_bWhilePointerPress = true;
        // With a delay of 0.5 the first repeat comes after 0.5 seconds, and the next ones after
        // 0.45, 0.225 and 0.15 more.
        untilRepeat = m_fWhilePointerPressDelayTime * 0.9f / float(++repeats);
        m_WhilePointerPressed();
    }
    PointerClaim::Release();
    EndPress();
}

void CPointerDownUpHandler::OnPointerUp(const PointerEvent& event) {
    if (!PointerClaim::Holds(event)) return;
    // The press goes on although the event has come; CoHold ends it once the finger or button is
    // up.
    if (KeepPressOnPointerExit && IsPhysicallyDown(event.PointerId)) {
        m_bWaitForPhysicalRelease = true;
        return;
    }
    m_Hold.Stop();
    PointerClaim::ReleaseNextFrame();
    EndPress();
}

void CPointerDownUpHandler::EndPress() {
    // Read before ResetPressState clears the flags.
    const bool isClick = m_bClickCheck && !m_bWhilePointerPress && !m_bLongPressTriggered;
    ResetPressState();
    m_OnPointerUp();
    if (!isClick) return;

    m_OnClick();
    // Each click replaces the stored time, so with a limit of 0.5 clicks at 1.0 and 1.3 seconds
    // make a double click, and one at 1.6 makes another.
    if (Time::Now() - std::exchange(m_fLastClickTime, Time::Now()) < m_fDoublicClckTime) m_OnDoubleClick();
}

void CPointerDownUpHandler::OnPointerExit(const PointerEvent& event) {
    // A lifted finger leaves too, after its press has ended.
    if (!PointerClaim::Holds(event) || KeepPressOnPointerExit || !m_Hold) return;

    const bool onlyRepeated = m_bWhilePointerPress && !m_bLongPressTriggered;
    m_Hold.Stop();
    PointerClaim::ReleaseNextFrame();
    ResetPressState();
    if (!onlyRepeated) m_OnPointerUp();
}

void CPointerDownUpHandler::OnDisable() {
    m_Hold.Stop();
    ResetPressState();
    PointerClaim::Release();
}
