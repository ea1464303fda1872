/*
 * Sets the count and redraws its text and buttons; listeners are told only afterwards, so they
 * read the new, bounded count.
 */
#include "ui/dialogs/min_max_box.h"

#include "ui/controls/button.h"
#include "ui/controls/text.h"

void CUIMinMaxBox::SetValue(int value) {
    SetValueWithoutNotify(value);
    m_OnChangeValue.Invoke();
}

void CUIMinMaxBox::SetValueWithoutNotify(int value) {
    m_Value = std::max(value, 1);
    m_MinusBtn->SetInteractable(m_Value > 1);
    m_PlusBtn->SetInteractable(m_Value < m_MaxValue);
    m_ValueText->SetText(std::to_string(m_Value));
}
