/*
 * Fills and opens two message popups; the one with a check box gathers the tick and the yes or no
 * into a single answer, which reaches the caller through both the callback and the returned
 * result.
 */
#include "ui/dialogs/check_box_popup.h"

#include "engine/ui/text.h"
#include "foundation/text_setters.h"
#include "ui/controls/button.h"

Shared<WindowResult<std::pair<bool, bool>>> CUIMessageCheckBoxPopup::Open(std::string title, std::string content,
                                                                          std::string check,
                                                                          std::function<void(bool, bool)> onClose) {
    const auto result = NewResult();
    CExtension::SetText(m_TitleText, title);
    CExtension::SetText(m_ContentText, content);
    CExtension::SetText(m_CheckText, check);
    m_bCheck = false;
    m_CheckObject->SetActive(false);
    m_OnClose = std::move(onClose);
    // Both buttons come back on every opening, so a caller who wants only one of them must call
    // SetButton after Open.
    SetButton(true, true);
    OpenUI();
    return result;
}

void CUIMessageCheckBoxPopup::SetButton(bool showCancel, bool showConfirm) {
    m_CancelButton->GetNode()->SetActive(showCancel);
    m_ConfirmButton->GetNode()->SetActive(showConfirm);
}

void CUIMessageCheckBoxPopup::OnClickCheck() {
    m_bCheck = !m_bCheck;
    m_CheckObject->SetActive(m_bCheck);
}

void CUIMessageCheckBoxPopup::Answer(bool confirmed) {
    // The value must be in place before Close, because OnClose is what marks the result as done.
    m_Result->Value = {confirmed, m_bCheck};
    if (const auto action = m_OnClose) action(confirmed, m_bCheck);
    Close();
}

void CUIScrolledMessageBox::Open(std::string title, std::string content) {
    CExtension::SetText(m_TitleText, title);
    CExtension::SetText(m_ConentText, content);
    OpenUI();
}
