#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/control_event.h"

#include <algorithm>

class CUIButton;
class CUIText;

/// A count picker with minimum, maximum, minus and plus buttons. The count never goes below 1; the maximum only stops
/// the plus button, and the minimum only sets what the minimum button gives.
class CUIMinMaxBox : public Behaviour {
public:
    int MinValue() const { return m_MinValue; }
    void SetMinValue(int value) { m_MinValue = std::max(value, 1); }
    int MaxValue() const { return m_MaxValue; }
    void SetMaxValue(int value) { m_MaxValue = std::max(value, 1); }
    int Value() const { return m_Value; }
    /// Also tells `m_OnChangeValue`.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    void OnClickMin() { SetValue(m_MinValue); }
    void OnClickMax() { SetValue(m_MaxValue); }
    void OnClickMinus() { SetValue(m_Value - 1); }
    void OnClickPlus() { SetValue(m_Value + 1); }

    ControlEvent<> m_OnChangeValue;

private:
    Handle<CUIText> m_ValueText;
    Handle<CUIButton> m_MinBtn;
    Handle<CUIButton> m_MaxBtn;
    Handle<CUIButton> m_MinusBtn;
    Handle<CUIButton> m_PlusBtn;
    int m_MinValue = 1;
    int m_MaxValue = 1;
    int m_Value = 1;

    REFLECT(CUIMinMaxBox, m_ValueText, Optional(m_MinBtn), Optional(m_MaxBtn), m_MinusBtn, m_PlusBtn, m_OnChangeValue,
            OnClickMin, OnClickMax, OnClickMinus, OnClickPlus)
};
