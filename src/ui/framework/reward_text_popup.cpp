/*
 * Shows a title and a text that a touch anywhere closes, until SetButtons swaps that touch for
 * buttons. Open puts the popup back into its touch form and drops the button actions, so
 * SetButtons has to come after Open. Both buttons lead through RunAndClose to Close, which runs
 * the close action while the window is still open.
 */
#include "ui/framework/reward_text_popup.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text_setters.h"
#include "ui/controls/button.h"

void CUIRewardTextPopup::Open(std::string title, std::string content, std::function<void()> onClose) {
    CExtension::SetText(m_TitleText, title);
    CExtension::SetText(m_ContentText, content);
    m_OnClose = std::move(onClose);
    m_DimImage->SetRaycastTarget(true);
    m_LeftButton->GetNode()->SetActive(false);
    m_RightButton->GetNode()->SetActive(false);
    m_OnClickLeft = m_OnClickRight = nullptr;
    m_BGTouchObject->SetActive(true);
    OpenUI();
}

void CUIRewardTextPopup::SetButtons(bool activeLeft, std::string left, std::function<void()> onClickLeft,
                                    bool activeRight, std::string right, std::function<void()> onClickRight) {
    m_BGTouchObject->SetActive(false);
    m_DimImage->SetRaycastTarget(false);
    m_LeftButton->GetNode()->SetActive(activeLeft);
    m_RightButton->GetNode()->SetActive(activeRight);
    if (activeLeft) {
        m_LeftButton->SetButtonText(left);
        m_OnClickLeft = std::move(onClickLeft);
    }
    if (activeRight) {
        m_RightButton->SetButtonText(right);
        m_OnClickRight = std::move(onClickRight);
    }
}

void CUIRewardTextPopup::RunAndClose(const std::function<void()>& action) {
    // The copy keeps the callable alive if the action sets this popup up again and so replaces the
    // member it came from.
    if (const auto taken = action) taken();
    Close();
}

void CUIRewardTextPopup::Close() {
    // Without this, closing a popup that is already closed would run its close action again.
    if (!IsOpen) return;
    if (const auto action = m_OnClose) action();
    CloseUI();
}

bool CUIRewardTextPopup::OnTopMenuBackStep() {
    return !m_LeftButton->GetNode()->IsActive() && !m_RightButton->GetNode()->IsActive();
}
