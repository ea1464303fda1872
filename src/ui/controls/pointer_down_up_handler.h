#pragma once

#include "engine/ui/control_event.h"
#include "engine/ui/pointer.h"
#include "ui/controls/pointer_claim.h"

class CUIButton;

/// Tells a button's click from its long press, repeats while it is held, and notices double clicks.
class CPointerDownUpHandler : public Behaviour, public PressHandler, public HoverHandler, private PointerClaim {
public:
    void ResetPressState();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

    ControlEvent<> m_OnPointerDown;
    ControlEvent<> m_OnPointerUp;
    /// Comes ever faster, up to once a frame.
    ControlEvent<> m_WhilePointerPressed;
    ControlEvent<> m_OnLongPress;
    /// A release that came before the long press and the first repeat.
    ControlEvent<> m_OnClick;
    ControlEvent<> m_OnDoubleClick;
    bool KeepPressOnPointerExit = false;

protected:
    void OnDisable() override;

private:
    Routine CoHold();
    void EndPress();

    Handle<CUIButton> m_Button;
    float m_fWhilePointerPressDelayTime = 0.5f;
    float m_fLongPressHoldTime = 0.5f;
    float m_fDoublicClckTime = 0.5f;
    bool m_bLongPressTriggered = false;
    bool m_bWhilePointerPress = false;
    bool m_bClickCheck = false;
    bool m_bWaitForPhysicalRelease = false;
    double m_fLastClickTime = std::numeric_limits<double>::lowest();
    RoutineHandle m_Hold;

    REFLECT(CPointerDownUpHandler, m_OnPointerDown, m_OnPointerUp, m_WhilePointerPressed, m_OnLongPress, m_OnClick,
            m_OnDoubleClick, KeepPressOnPointerExit, Optional(m_Button), m_fWhilePointerPressDelayTime,
            m_fLongPressHoldTime, m_fDoublicClckTime)
};
