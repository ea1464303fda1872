/*
 * Runs the sign-in panel: it passes the chosen provider or the e-mail credentials to the platform
 * as an action, and sends password-reset mails through the account service. InitUI hides
 * everything and OnLogin brings the panel up with the last sign-in marked. The e-mail and reset
 * popups are layers that CloseInnermost peels off one at a time. The reset mails are limited by a
 * count kept in the preferences under a key for the server's day.
 */
#include "ui/account/social_login.h"

#include "account/platform/account_service_manager.h"
#include "account/platform/platform_manager.h"
#include "engine/io/preferences.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/display/input_checks.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

/// The count is the device's, for the server's day of the year.
std::string ResetCountKey() {
    // On day 45 of the year the key ends in _45 and on day 46 in _46, so each new day reads a
    // count of its own instead of clearing the old one.
    return Format("EMAIL_PASSWORD_RESET_COUNT_{0}", CPlayer::ServerTime_RealTime().DayOfYear());
}

void TellOfSignIn(std::string_view key) { CUIMessageBox::NotifyMessage(GetML(key)); }

}  // namespace

// A day without a stored count reads as 0.
int CUISocialLogin::TodayResetCount() { return Preferences().GetInt(ResetCountKey(), 0); }

void CUISocialLogin::InitUI() {
    GetNode()->SetActive(false);
    m_EmailLoginPopup->SetActive(false);
    m_EmailPassResetPopup->SetActive(false);
    for (const auto& mark : {m_EmailLastLoginObj, m_GoogleLastLoginObj, m_AppleLastLoginObj}) mark->SetActive(false);
}

void CUISocialLogin::OnLogin() {
    GetNode()->SetActive(true);
    // Set in ascending order, which leaves Google first, e-mail second and Apple third.
    m_GoogleLogin->SetSiblingIndex(0);
    m_EmailLogin->SetSiblingIndex(1);
    m_AppleLogin->SetSiblingIndex(2);
    // The last sign-in is known from CQNManager alone; on another platform the marks stay as they
    // were.
    if (!CPlatformManager::Platform().As<CQNManager>()) return;
    const auto last = CQNManager::LoginType(CQNManager::GetLastLoginType());
    m_EmailLastLoginObj->SetActive(last == CQNManager::LoginType::Email);
    m_GoogleLastLoginObj->SetActive(last == CQNManager::LoginType::Google);
    m_AppleLastLoginObj->SetActive(last == CQNManager::LoginType::Apple);
}

bool CUISocialLogin::CloseInnermost() {
    // The order matters: the reset popup is tested before the e-mail popup. With both open, the
    // first call closes the reset popup, the second the e-mail popup, the third the panel, and a
    // fourth returns false.
    for (const auto& layer : {m_EmailPassResetPopup, m_EmailLoginPopup}) {
        if (layer->IsActive()) {
            layer->SetActive(false);
            return true;
        }
    }
    if (!GetNode()->IsActive()) return false;
    GetNode()->SetActive(false);
    return true;
}

void CUISocialLogin::OnClickLoginTypeSelect(CQNManager::LoginType type) {
    if (type == CQNManager::LoginType::Email) {
        // The popup starts empty, with nothing left from an earlier attempt.
        m_Email->SetTextWithoutNotify("");
        m_Password->SetTextWithoutNotify("");
        m_EmailLoginPopup->SetActive(true);
        return;
    }
    GetNode()->SetActive(false);
    // The enumerator's name is itself the action word, so renaming one changes what the platform
    // receives.
    CPlatformManager::Platform()->ReciveAction({EnumName(type)});
}

void CUISocialLogin::OnClickEmailLogin() {
    if (!CUtilUI::IsValidEmail(m_Email->Text())) {
        TellOfSignIn("SYS_LOGIN_FAIL_MSG");
        return;
    }
    // The platform gets three strings in this order: the word Email, the address and the password.
    CPlatformManager::Platform()->ReciveAction({"Email", m_Email->Text(), m_Password->Text()});
    GetNode()->SetActive(false);
}

void CUISocialLogin::OnClickEmailPopupClose() { m_EmailLoginPopup->SetActive(false); }

// Takes the number sent and shows the number left: with 1 sent, 2 of 3 remain.
void CUISocialLogin::ShowResetCount(int sent) {
    m_LimitText->SetText(
        GetML("SYS_COUNT_PS_RESET", EMAIL_PASSWORD_RESET_MAX_COUNT - sent, EMAIL_PASSWORD_RESET_MAX_COUNT));
}

void CUISocialLogin::OnClickEmailResetOpen() {
    m_PassResetEmail->SetTextWithoutNotify("");
    ShowResetCount(TodayResetCount());
    m_EmailPassResetPopup->SetActive(true);
}

void CUISocialLogin::OnClickEmailResetClose() { m_EmailPassResetPopup->SetActive(false); }

Routine CUISocialLogin::OnClickEmailReset() {
    const std::string address = m_PassResetEmail->Text();
    if (!CUtilUI::IsValidEmail(address)) {
        TellOfSignIn("SYS_WRITE_CORRECT_EMAIL");
        co_return;
    }
    const int sent = TodayResetCount();
    if (sent >= EMAIL_PASSWORD_RESET_MAX_COUNT) {
        TellOfSignIn("SYS_OVERCOUNT_PS_RESET");
        co_return;
    }
    // Locked only after both early returns, so neither can leave the windows locked; the unlock
    // follows the switch for every outcome.
    CUIManager::Instance().LockWindows(true);
    const ServiceStatus outcome = co_await CAccountServiceManager::Instance().CoSendEmailPasswordReset(address);
    switch (outcome) {
        case ServiceStatus::Canceled: TellOfSignIn("SYS_CANCEL_MAIL_SEND"); break;
        case ServiceStatus::Failed: TellOfSignIn("SYS_FAIL_MAIL_SEND"); break;
        case ServiceStatus::Completed:
            // Only a completed mail uses up one of the day's tries; a canceled or failed one costs
            // nothing.
            Preferences().SetInt(ResetCountKey(), sent + 1);
            ShowResetCount(sent + 1);
            TellOfSignIn("SYS_CHECK_PS_SEETING");
            break;
    }
    CUIManager::Instance().LockWindows(false);
}

void CUISocialLogin::OnClickEmailPassResetTest() { Preferences().SetInt(ResetCountKey(), 0); }
