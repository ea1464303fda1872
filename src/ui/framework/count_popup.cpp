/*
 * Lets the player pick a whole number with a slider or in single steps, and gives it to whoever
 * waits on the result of Open. While the popup is up the slider holds the count, and UpdateText
 * copies it into m_nCurrentSelectNum and the label, so a change made without notifying must be
 * followed by that call. m_nCurrentNum keeps the opening count, which a cancel answers with.
 */
#include "ui/framework/count_popup.h"

#include "base/format.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <algorithm>

Shared<WindowResult<int>> CUICountPopup::Open(int nMaxCount, int nCurrentSelcetNum) {
    const auto result = NewResult();
    m_nMaxCount = nMaxCount;
    if (nMaxCount == 0) {
        result->Done(0);
        return result;
    }
    m_nCurrentSelectNum = nCurrentSelcetNum;
    m_nCurrentNum = nCurrentSelcetNum;
    // Closed any other way than by confirming, it answers as a cancel does.
    result->Value = nCurrentSelcetNum;
    OpenUI();
    return result;
}

void CUICountPopup::OnOpen() {
    PopupWindow::OnOpen();
    // A negative maximum counts as 0, so the slider's range cannot turn upside down.
    const float most = float(std::max(m_nMaxCount, 0));
    // New bounds may move the slider and so redraw the count: take the opening count first.
    const int start = m_nCurrentSelectNum;
    m_SelectCountSlider->SetMinValue(0);
    m_SelectCountSlider->SetMaxValue(most);
    m_SelectCountSlider->SetWholeNumbers(true);
    if (start < 1) m_SelectCountSlider->SetValueWithoutNotify(0);
    // Held to the maximum: opened with 12 of 5, the slider starts at 5, yet a cancel still answers
    // 12.
    m_SelectCountSlider->SetValueWithoutNotify(std::min(most, float(start)));
    UpdateText();
}

void CUICountPopup::UpdateText() {
    m_nCurrentSelectNum = int(m_SelectCountSlider->Value());
    m_nSelectCountText->SetText(Format("{0}/{1}", m_nCurrentSelectNum, int(m_SelectCountSlider->MaxValue())));
}

void CUICountPopup::OnSliderChangeValue(float) { UpdateText(); }

void CUICountPopup::OnClickMinus() {
    m_SelectCountSlider->SetValueWithoutNotify(
        std::max(m_SelectCountSlider->Value() - 1, m_SelectCountSlider->MinValue()));
    UpdateText();
}

void CUICountPopup::OnClickPlus() {
    m_SelectCountSlider->SetValueWithoutNotify(
        std::min(m_SelectCountSlider->Value() + 1, m_SelectCountSlider->MaxValue()));
    UpdateText();
}

void CUICountPopup::OnClickPresent() {
    m_Result->Done(m_nCurrentSelectNum);
    Close();
}

void CUICountPopup::OnClickCancel() {
    m_Result->Done(m_nCurrentNum);
    Close();
}
