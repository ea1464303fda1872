// The question before stamina is spent.

#include "ui/framework/stamina_use_confirm_popup.h"

#include "base/format.h"
#include "engine/ui/text.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

Shared<WindowResult<bool>> CUIStaminaUseConfirmPopup::Open(std::string title, std::string content, int cost,
                                                           std::function<void()> onConfirm,
                                                           std::function<void()> onCancel, std::string confirmText) {
    const auto result = NewResult();
    m_strTitle = std::move(title);
    m_strContent = std::move(content);
    m_strConfirmButtonText = std::move(confirmText);
    m_OnClickConfirm = std::move(onConfirm);
    m_OnClickCancel = std::move(onCancel);
    // A cost of -5 is kept as 0, so with 30 stamina the label reads 30/0.
    m_nStaminaCost = std::max(cost, 0);

    m_TitleText->SetText(m_strTitle);
    m_ContentText->SetText(m_strContent);
    if (!m_strConfirmButtonText.empty() && m_ConfirmButton->m_ButtonText)
        m_ConfirmButton->SetButtonText(m_strConfirmButtonText);
    m_StaminaText->SetText(StaminaText(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), m_nStaminaCost));
    OpenUI();
    return result;
}

// With 30 held, a cost of 50 puts the 30 in colour tags before /50, while a cost of 30 gives a
// plain 30/30: only a real shortfall is coloured.
std::string CUIStaminaUseConfirmPopup::StaminaText(int have, int cost) {
    const std::string stamina = have < cost ? Format("<color=#FA5A2C>{0}</color>", have) : Format("{0}", have);
    return Format("{0}/{1}", stamina, cost);
}

// Finishing the result here rather than in the click handlers covers every handler that closes the
// popup. Both actions are dropped as well, so nothing they captured is held until the next
// opening.
void CUIStaminaUseConfirmPopup::OnClose() {
    m_Result->Done();
    m_OnClickConfirm = m_OnClickCancel = {};
    m_strConfirmButtonText.clear();
}

void CUIStaminaUseConfirmPopup::OnClickConfirm() {
    // Set before Close, because OnClose marks the result as done.
    m_Result->Value = true;
    // Called through a copy, since OnClose empties the member and the action may itself close the
    // popup.
    if (const std::function<void()> action = m_OnClickConfirm) action();
    Close();
}

void CUIStaminaUseConfirmPopup::OnClickCancel() {
    m_Result->Value = false;
    if (const std::function<void()> action = m_OnClickCancel) action();
    Close();
}

void CUIStaminaUseConfirmPopup::OnClickStamina() {
    // Sets no answer of its own; Close finishes the question before the purchase popup opens.
    const Handle<CUIBuyTicketPopup> popup = CUIManager::Instance().GetUI<CUIBuyTicketPopup>();
    Close();
    if (popup) popup->Open(TICKET_TYPE::TICKET_STAMINA);
}
