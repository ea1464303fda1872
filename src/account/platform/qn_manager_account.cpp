/*
 * Remembers how the player signed in and carries out linking, registration, withdrawal and logout.
 * Linking gets a credential from CoGetCredential, hands it to the account service and, for a
 * guest, registers the account before the new type is stored. Withdrawal ends in Logout, which
 * forgets the chosen server and resets the login type. The type is kept in the preferences as a
 * name, and both linking and logout branch on that name.
 */
#include "account/local_push_manager.h"
#include "account/platform/account_service_manager.h"
#include "account/platform/qn_manager.h"
#include "engine/io/preferences.h"
#include "engine/services/social_sign_in.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/account/login_messages.h"
#include "net/account/transfer_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "ui/framework/message_box.h"

namespace {

constexpr const char* LoginTypeKey = "LoginType";
constexpr const char* LastLoginTypeKey = "LastLoginType";

// Types outside these four are stored as "None", the same text that GetAccountTypeString gives
// when nothing was saved. StartLinkAccount and Logout compare the text with "Guest" and "Google",
// so renaming an enumerator changes what they match.
std::string LoginTypeName(CQNManager::LoginType type) {
    using enum CQNManager::LoginType;
    return type == Guest || type == Email || type == Google || type == Apple ? EnumName(type) : "None";
}

}  // namespace

bool CQNManager::IsGuest() const { return CAccountServiceManager::Instance().IsLoginTypeGuest(); }

std::string CQNManager::GetAccountTypeString() const { return Preferences().GetString(LoginTypeKey, "None"); }

void CQNManager::SetLoginType(LoginType type) { Preferences().SetString(LoginTypeKey, LoginTypeName(type)); }

int CQNManager::GetLastLoginType() { return Preferences().GetInt(LastLoginTypeKey, 0); }

// The enumerator's number is what gets saved, so reordering LoginType would change the meaning of
// values already on devices; 0 is also what the getter gives when nothing was saved.
void CQNManager::SetLastLoginType(LoginType type) { Preferences().SetInt(LastLoginTypeKey, int(type)); }

void CQNManager::ShowLinkFailure(std::string_view key, const ThirdPartyAuthResult& result) const {
    CUIMessageBox::NotifyMessage(FailureText(key, result.ShowErrorLog));
}

Routine CQNManager::StartLinkAccount(LoginData choice, AuthCallback callback) {
    auto& accounts = CAccountServiceManager::Instance();
    if (choice.m_LoginType == LoginType::Apple) {
        const ThirdPartyAuthResult result = co_await accounts.CoLinkWithProviderAsync();
        switch (result.m_ThirdPartyAuthResultType) {
            case ThirdPartyAuthResultType::Failed: ShowLinkFailure("SYS_MEMBER_LINK_FAIL_MSG_2", result); break;
            case ThirdPartyAuthResultType::Canceled: ShowLinkFailure("SYS_MEMBER_LINK_CANCLE_MSG", result); break;
            case ThirdPartyAuthResultType::Success:
                if (callback) callback(result);
                break;
            default: break;
        }
        co_return;
    }

    const Credential credential = co_await CoGetCredential(choice);
    if (!credential.result.Succeeded()) {
        ShowLinkFailure("SYS_MEMBER_LINK_FAIL_MSG_2", credential.result);
        co_return;
    }
    if (!credential.value) {
        CDebug::Log("Credential null");
        co_return;
    }

    const ThirdPartyAuthResult result = co_await accounts.CoLinkWithCredentialAsync(*credential.value);
    CDebug::Log("LinkWithCredential Result : " + EnumName(result.m_ThirdPartyAuthResultType));
    switch (result.m_ThirdPartyAuthResultType) {
        case ThirdPartyAuthResultType::Canceled: ShowLinkFailure("SYS_MEMBER_LINK_CANCLE_MSG", result); co_return;
        case ThirdPartyAuthResultType::CredentialAlreadyInUse:
            ShowLinkFailure("SYS_MEMBER_LINK_ALREADY_MSG", result);
            co_return;
        case ThirdPartyAuthResultType::Failed: ShowLinkFailure("SYS_MEMBER_LINK_FAIL_MSG_2", result); co_return;
        default: break;
    }

    // A guest who links becomes an account of the game service's own.
    if (GetAccountTypeString() == "Guest") {
        // The stored type still reads "Guest" at this point because SetLoginType comes further
        // down; storing the new type first would skip this registration.
        Awaited<> registered;
        Run(CoRegistAccount([registered] { registered.Set(); }));
        co_await registered;
    }
    SetLoginType(choice.m_LoginType);
    SetLastLoginType(choice.m_LoginType);
    if (callback) callback(result);
}

Routine CQNManager::CoRegistAccount(Action onComplete) {
    CWebREQ_RegistAccount request;
    request.AccessToken = co_await CAccountServiceManager::Instance().CoCreateToken();
    if (co_await CNetwork::Request(request) && onComplete) onComplete();
}

Routine CQNManager::CoWithdraw() {
    const std::string token = co_await CAccountServiceManager::Instance().CoCreateToken();
    if (token.empty()) co_return;
    CWebREQ_AccountUnregister request;
    request.AccessToken = token;
    if (!co_await CNetwork::Request(request)) co_return;
    // Logout hangs on the closing of the box, so the player can read the message before the game
    // restarts.
    CUIMessageBox::NotifyMessage(GetML("SYS_LUMORA_WITHDRAW_SUCCESS"))->SetCloseAction(Guard([this] { Logout(true); }));
}

void CQNManager::Logout(bool forced) {
    CProjectSetting::SetCurrentServerData(nullptr);
    SetCurrentServer(nullptr);
    // CoChooseServer reads -1 as no server remembered. The current server has to be cleared as
    // well, because the wait at its end stops as soon as one is set.
    Preferences().SetInt(LastServerKey, -1);
    CAccountServiceManager::Instance().LogOut();
    // The stored type decides whether Google is signed out too, so this test has to come before
    // ResetLoginType.
    if (GetAccountTypeString() == "Google") SocialSignIn::Get().SignOut();
    if (const auto push = CLocalPushManager::Instance(); push && push->Initialized) push->CancelAllNotifications();
    ResetLoginType();
    if (forced) Run(RestartWithDelay());
}
