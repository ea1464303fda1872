/*
 * Shows queued notices one after another. Each Open prepares the queue and then opens the bar,
 * where CoShow walks the queue by index and closes the bar at its end. The skip button asks first,
 * and only a yes marks the notice as skipped and closes.
 */
#include "ui/dialogs/system_message.h"

#include "engine/ui/text.h"
#include "foundation/system_string.h"
#include "foundation/text_setters.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

void CUISystemMessage::Open(Shared<std::vector<std::string>> textList) {
    if (!textList) return;
    // Clearing is left out when the caller passes the list already in use, as that would empty the
    // texts about to be shown.
    if (textList != m_textList) m_textList->clear();
    m_nCurrentIndex = 0;
    m_textList = std::move(textList);
    OpenUI();
}

void CUISystemMessage::Open(std::string text, float showSec) {
    m_textList->push_back(std::move(text));
    BROADCAST_SHOW_TIME = showSec;
    OpenUI();
}

void CUISystemMessage::AddText(std::string text) {
    if (m_textList) m_textList->push_back(std::move(text));
}

void CUISystemMessage::OnOpen() {
    m_skipClose = false;
    Run(CoShow());
}

Routine CUISystemMessage::CoShow() {
    // By index: texts may be added during a wait.
    while (m_nCurrentIndex < m_textList->size()) {
        // A notice is shown as its sender wrote it.
        m_NoticeText->SetText(m_textList->at(m_nCurrentIndex));
        // Read anew for each text, so a time changed by Open applies from the next wait on.
        co_await WaitSeconds(BROADCAST_SHOW_TIME);
        ++m_nCurrentIndex;
    }
    Close();
}

void CUISystemMessage::OnClickSkip() {
    m_MessageBox = CUIManager::Instance().MessageBoxQuestion(
        CSystemString::SYS_DEFAULT_NOTIFY, Symbol("SYS_POPUP_NOTICE_DELETE_DESC"), Guard([this](bool yes) {
            if (!yes) return;
            m_skipClose = true;
            Close();
        }));
}

void CUISystemMessage::Close() {
    // A second call on a closed bar does nothing.
    if (!IsOpen) return;
    CloseUI();
    // The handle is emptied before the question closes, so no later call reaches the same question
    // again.
    if (const Handle<CUIMessageBox> question = std::exchange(m_MessageBox, nullptr); question && question->IsOpen)
        question->Close();
}

void CUISystemMessage::Release() {
    m_nCurrentIndex = 0;
    // The list may be the one a caller gave to Open; it is shared, so it is emptied for them too.
    m_textList->clear();
}
