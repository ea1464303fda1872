/*
 * Holds the input from Open until the opening animation ends or the window closes, whichever comes
 * first, and completes the caller's result in OnClose.
 */
#include "ui/progression/content_open_popup.h"

#include "assets/sound_manager.h"
#include "data/missions/content_lock_records.h"
#include "engine/animation/animator.h"
#include "engine/ui/text.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "ui/framework/ui_manager.h"

Shared<WindowResult<bool>> CUIContentOpenPopup::Open(Row<CContentLockTemplet> content) {
    const auto result = NewResult();
    m_bMove = content->ShortcutMenu != MENU_STATE::NONE;
    HoldInput(true);
    OpenUI();
    m_DescText->SetText(GetML(content->DescTextIDSymbol));
    return result;
}

void CUIContentOpenPopup::OnOpen() {
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_PopUP_Reward_Open");
    m_ResultAnimator->SetEnabled(true);
    Run(CoWaitForOpening());
}

Routine CUIContentOpenPopup::CoWaitForOpening() {
    co_await CExtension::WaitForAnimatorCompletion(m_ResultAnimator);
    HoldInput(false);
    CTutorialManager::Instance().CheckStart();
}

void CUIContentOpenPopup::OnClickClose() {
    // Only this handler writes the answer, false when ShortcutMenu is NONE; another way of closing
    // leaves the value untouched.
    m_Result->Value = m_bMove;
    Close();
}

void CUIContentOpenPopup::OnClose() {
    // The input comes back even if the opening was cut short.
    HoldInput(false);
    m_Result->Done();
}

void CUIContentOpenPopup::HoldInput(bool hold) {
    // Only a change reaches the manager: after the animation's release, the one in OnClose finds
    // false already stored and does nothing.
    if (std::exchange(m_HoldsInput, hold) != hold) CUIManager::Instance().Interactable(!hold);
}
