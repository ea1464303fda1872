/*
 * Takes the player from the choice of a sign-in to a finished login on the game server. It talks
 * to its listener in strings: ActionResult sends out a request such as "NeedLogin", and
 * ReciveAction writes the reply to m_LoginData or m_NotiSettingData, where a waiting coroutine
 * finds it. StartLogin signs in at the account service; SendTokenToServer then fetches the account
 * list, settles the server and the consents, and sends the login request. The GameLogin outcome
 * tells StartLogin whether to stop, and m_Login turns true once the whole path is done.
 */
#include "account/platform/account_service_manager.h"
#include "account/platform/device_hooks.h"
#include "account/platform/platform_manager.h"
#include "account/platform/qn_manager.h"
#include "account/url_opener.h"
#include "base/format.h"
#include "engine/io/preferences.h"
#include "engine/services/account_service.h"
#include "engine/services/device.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "scenes/intro_scene.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/patch/patch_window.h"

namespace {

using Kind = CQNManager::ThirdPartyAuthResultType;

constexpr float PlainStorageNoticeSeconds = 5;
/// How far below a toast's usual place the title's free band begins.
constexpr float TitleNameDepth = 160;

/// The message of a failed sign-in; a credential that is taken says nothing on this road.
std::string_view LoginFailureKey(Kind kind) {
    switch (kind) {
        case Kind::Canceled: return "SYS_LOGIN_FAIL_MSG_2";
        case Kind::EmailLoginFailed: return "SYS_LOGIN_FAIL_MSG";
        case Kind::TooManyRequests: return "SYS_LOGIN_FAIL_MSG_3";
        case Kind::Failed: return "SYS_LOGIN_FAIL_MSG_1";
        default: return {};
    }
}

// Hours are a total and do not wrap at a day: 1 day, 2 hours, 3 minutes and 4 seconds gives
// "26:03:04".
std::string RemainingText(TimeSpan left) {
    return Format("{0}:{1:00}:{2:00}", int64_t(left.TotalHours()), left.Minutes(), left.Seconds());
}

}  // namespace

void CQNManager::ActionResult(const std::string& message) {
    if (OnActionResult) OnActionResult(message);
}

// Unknown words and lists that are too short are ignored, so the waiting coroutine keeps waiting.
// "Email" needs three entries (the word, the address, the password) and "NotiSetting" needs four.
void CQNManager::ReciveAction(const std::vector<std::string>& action) {
    if (action.empty()) return;
    const std::string& what = action.front();
    const auto choose = [&](LoginType type, std::string email = {}, std::string password = {}) {
        CDebug::Log("Select LoginType : " + what);
        m_LoginData = LoginData{type, std::move(email), std::move(password)};
    };
    if (what == "Guest") {
        choose(LoginType::Guest);
    } else if (what == "Google") {
        choose(LoginType::Google);
    } else if (what == "Apple") {
        choose(LoginType::Apple);
    } else if (what == "Email" && action.size() >= 3) {
        choose(LoginType::Email, action[1], action[2]);
    } else if (what == "NotiSetting" && action.size() >= 4) {
        // The flags are whole strings in fixed places: "NotiSetting", "Cancle False", "Noti True",
        // "NightNoti False" sets m_Noti alone. Text that differs from the expected string counts
        // as false.
        m_NotiSettingData = NotiSettingData{.m_Noti = action[2] == "Noti True",
                                            .m_NightNoti = action[3] == "NightNoti True",
                                            .m_Cancle = action[1] == "Cancle True"};
    }
}

// A remembered sign-in goes straight to the game server, and an outcome other than Declined ends
// the routine there. Otherwise the choices are offered until a login sets m_Login; a refused
// sign-in or closed terms lead round the loop again.
Routine CQNManager::StartLogin() {
    CDebug::Log("==================== Login Start ====================");
    if (CAccountServiceManager::Instance().IsUserLoggedIn()) {
        // A remembered player who closes the terms gets the sign-in choices, and no title screen without a way on.
        if (co_await SendTokenToServer() != GameLogin::Declined) co_return;
    }
    m_Login = false;
    while (!m_Login) {
        // Cleared before the request goes out, since a listener may reply from inside
        // ActionResult; clearing afterwards would throw that reply away.
        m_LoginData.reset();
        ActionResult("NeedLogin");
        co_await Until([this] { return m_LoginData.has_value(); });
        // Only a request that failed stops here: its answer has told the player and signed the platform out.
        if (co_await StartLogin(*m_LoginData) == GameLogin::Broken) co_return;
    }
}

// The choice is taken by value, so it stays the same across the waits even if ReciveAction
// replaces m_LoginData meanwhile.
RoutineOf<CQNManager::GameLogin> CQNManager::StartLogin(LoginData choice) {
    auto& accounts = CAccountServiceManager::Instance();
    ThirdPartyAuthResult result;
    switch (choice.m_LoginType) {
        case LoginType::Email:
            result = co_await accounts.CoSignInOrSignUpWithEmailAsync(choice.m_Email, choice.m_Password);
            break;
        case LoginType::Guest: result = co_await accounts.CoSignInAnonymouslyAsync(); break;
        default: result = co_await CoSignInAccountService(choice); break;
    }
    if (!result.Succeeded()) {
        ShowLoginFailure(result);
        co_return GameLogin::Declined;
    }
    const GameLogin outcome = co_await SendTokenToServer();
    // A failed request has signed the platform out again: there is no sign-in to remember.
    if (outcome == GameLogin::Broken) co_return outcome;
    // The sign-in itself went well, so it is remembered even when the terms were closed.
    if (choice.m_LoginType == LoginType::Email) ActionResult("EmailLoginClose");
    SetLoginType(choice.m_LoginType);
    SetLastLoginType(choice.m_LoginType);
    co_return outcome;
}

void CQNManager::TellOfPlainStorage() {
    if (!AccountService::Get().TakePlainStorageNotice()) return;
    const Handle<CUIMessageBox> notice =
        CUIManager::Instance().SimpleMessage(GetML("SYS_SIGN_IN_KEPT_UNENCRYPTED"), nullptr, PlainStorageNoticeSeconds);
    // A toast hangs where the title writes the game's name; this one goes below the name, above the start button.
    if (notice) notice->LowerToast(TitleNameDepth);
}

// Puts the code in brackets on a line below the text, so "11_9" appears as "(11_9)".
std::string CQNManager::FailureText(std::string_view key, const std::string& code) {
    return Format("{0}\n({1})", GetML(key), code);
}

void CQNManager::ShowLoginFailure(const ThirdPartyAuthResult& result) const {
    const std::string_view key = LoginFailureKey(result.m_ThirdPartyAuthResultType);
    if (!key.empty()) CUIMessageBox::NotifyMessage(FailureText(key, result.ShowErrorLog));
}

// Serves the types that StartLogin does not handle itself. Apple goes through the account
// service's provider flow. Google needs a credential first, and a failed or canceled one is
// returned unchanged so that the message fits the cause.
RoutineOf<CQNManager::ThirdPartyAuthResult> CQNManager::CoSignInAccountService(LoginData choice) {
    auto& accounts = CAccountServiceManager::Instance();
    if (choice.m_LoginType == LoginType::Apple) co_return co_await accounts.CoSignInWithProviderAsync();

    const Credential credential = co_await CoGetCredential(choice);
    if (!credential.result.Succeeded()) co_return credential.result;
    if (!credential.value) {
        CDebug::Log("Credential null");
        co_return credential.result;
    }
    co_return co_await accounts.CoSignInAndRetrieveDataWithCredential(*credential.value);
}

// Google has to ask the device and may take many frames, whereas an email credential is put
// together from the typed data without a wait. Other types leave the value empty, so callers test
// both the result and the value.
RoutineOf<CQNManager::Credential> CQNManager::CoGetCredential(LoginData choice) {
    Credential credential;
    if (choice.m_LoginType == LoginType::Google) {
        credential = co_await CoGoogleLoginAndRegisterProcess();
    } else if (choice.m_LoginType == LoginType::Email) {
        credential.value = AccountCredential{AccountProvider::Email, choice.m_Email, choice.m_Password};
    }
    if (!credential.value) CDebug::Log("Credential null");
    co_return credential;
}

// The restart hangs on the closing of the box. With logOut, Logout(true) ends the sign-in and
// restarts by itself; without it the sign-in is left alone, so the next start can use it again.
void CQNManager::FailAndRestart(const std::string& message, bool logOut) {
    CUIMessageBox::NotifyMessage(message)->DimBlock()->SetCloseAction(Guard([this, logOut] {
        if (logOut) {
            Logout(true);
        } else {
            Run(RestartWithDelay());
        }
    }));
}

// Declined comes back before the login request is sent, whereas Done means that this request
// succeeded. One token is fetched at the start and serves both the account list and the login.
RoutineOf<CQNManager::GameLogin> CQNManager::SendTokenToServer() {
    const std::string token = co_await CAccountServiceManager::Instance().CoCreateToken();
    if (token.empty()) {
        CDebug::Log("Token Empty");
        FailAndRestart(FailureText("SYS_LOGIN_FAIL_MSG_1", "11_9"), true);
        co_return GameLogin::NoToken;
    }
    // The token proves the player to anyone who reads it, so only the account's id goes to the log.
    CDebug::Log("Account service user : " + CAccountServiceManager::Instance().GetAccountUserUID());

    CProjectSetting::AllInitUserExists();
    CWebREQ_AccountList listRequest;
    listRequest.AccessToken = token;
    listRequest.Version = VersionData();
    // A failed answer has signed the platform out and told the player already.
    const auto list = co_await CNetwork::Request(NetworkServiceType::IdentityService, listRequest);
    if (!list) co_return GameLogin::Broken;
    CDebug::Log("CWebREQ_AccountList _resAction");
    // Stays true unless an entry carries AccountData. With three entries and data in the second
    // alone, firstLogin turns false and that entry's server is marked, if it is known; the
    // maintenance wait and the consents below are then skipped.
    bool firstLogin = true;
    for (const auto& entry : list->ServerAccountList) {
        if (!entry.AccountData) continue;
        firstLogin = false;
        if (const auto server =
                CProjectSetting::GetServerDataFromServerGroupUID(SERVER_GROUP_UID(entry.ServerGroupUID)))
            server->IsUserExists = true;
    }
    // The maintenance window is told in the server's time, which nothing has brought yet.
    if (const DateTime now = CExtension::ParseDateTime(list->ServerLocalTime); CExtension::IsValidDateTime(now))
        CPlayer::SetServerTime(now);
    if (firstLogin && list->Maintenance && !list->Maintenance->StartDate.empty())
        co_await CoMaintenanceWait(*list->Maintenance);

    if (!co_await CoChooseServer()) co_return GameLogin::Broken;
    if (const Handle<CUIPatchDownload> patch = CUIPatchDownload::Instance()) patch->SetVersionText();

    CDebug::Log("NotiSetting");
    // An old reply would end the wait in CoAskForConsent at once, so it is dropped before the
    // question goes out.
    m_NotiSettingData.reset();
    std::optional<NotiSettingData> consent;
    if (firstLogin) {
        const bool email = m_LoginData && m_LoginData->m_LoginType == LoginType::Email;
        consent = co_await CoAskForConsent(email);
        if (!consent) co_return GameLogin::Declined;
    }

    CWebREQ_LoginTemp login;
    login.AccessToken = token;
    login.Version = VersionData();
    login.IP = Device::Get().LocalAddress();
    login.DeviceID = CPlatformManager::GetDeviceId();
    login.MarketType = CProjectSetting::MARKET;
    login.GetPieceGem = GoogleDeviceUtilities::IsGooglePlayGames();
    if (!co_await CNetwork::Request(NetworkServiceType::IdentityService, login)) co_return GameLogin::Broken;

    AccountInfo = MakeShared<CAccountInfo>(CAccountInfo{this, std::to_string(CPlayer::UserUID())});
    // The consents are sent after the login request has succeeded. A player who refused both sends
    // nothing here; otherwise the login waits for UpdatePushSettings to call back, with its popup
    // turned off.
    if (consent && (consent->m_Noti || consent->m_NightNoti)) {
        Awaited<> stored;
        UpdatePushSettings(consent->m_Noti, consent->m_NightNoti, false, [stored] { stored.Set(); });
        co_await stored;
    }
    // This is not awaited: the login counts as done while the user data is still on its way. The
    // intro scene is looked up when the answer arrives, as it may be gone by then.
    CNetwork::Instance()->RequestUserInfo([] {
        if (const Handle<CIntroScene> intro = CIntroScene::Instance()) intro->OnResponseUserInfo();
    });
    CDebug::Log("Token End");
    m_Login = true;
    co_return GameLogin::Done;
}

// With a remembered group, a server that is already set is kept; otherwise the group is looked up,
// and CurrentServerData steps in if it is unknown. With nothing remembered, the player is asked if
// there are at least two servers and the player is not a guest. The result is false when there is
// no server to take.
RoutineOf<bool> CQNManager::CoChooseServer() {
    CDebug::Log("Server Setting");
    const int group = Preferences().GetInt(LastServerKey, -1);
    bool asked = false;
    if (group != -1) {
        CDebug::Log("LastServer Select");
        if (!CurrentServer()) {
            auto server = CProjectSetting::GetServerDataFromServerGroupUID(SERVER_GROUP_UID(group));
            if (!server) {
                CDebug::Log(Format("{0} 없는 서버..", EnumName(SERVER_GROUP_UID(group))));
                server = CProjectSetting::CurrentServerData();
            }
            SetCurrentServer(server);
        }
    } else {
        CDebug::Log("Server Select");
        if (CProjectSetting::ServerDataList().size() < 2 || IsGuest()) {
            SetCurrentServer(CProjectSetting::CurrentServerData());
        } else {
            // Tells the check below that a missing server is expected while the player is
            // choosing. The loop at the end then looks once a frame for the chosen server.
            asked = true;
            ActionResult("Select Server");
        }
    }
    // Without a server to take nothing would ever end the wait, so the game starts again and fetches the list anew.
    if (!CurrentServer() && !asked) {
        FailAndRestart(GetML("SYS_SERVER_NOT_FOUND"), false);
        co_return false;
    }
    while (!CurrentServer()) co_await EndOfFrame();
    co_return true;
}

RoutineOf<std::optional<CQNManager::NotiSettingData>> CQNManager::CoAskForConsent(bool email) {
    // StartLogin sends this message too, but not until SendTokenToServer has ended, which is after
    // this question. On a first email login the listener can therefore get it twice.
    if (email) ActionResult("EmailLoginClose");
    ActionResult("NotiSetting");
    co_await Until([this] { return m_NotiSettingData.has_value(); });
    // An empty optional stands for a closed question. Refusing both consents is an answer and
    // comes back as two false flags.
    if (m_NotiSettingData->m_Cancle) co_return std::nullopt;
    co_return m_NotiSettingData;
}

// Returns at once outside the maintenance window. Inside it, a box counts down in server time:
// with the end at 12:00:00 and the time at 11:58:30 it shows "0:01:30". If the player closes the
// box, the outer loop checks the window again after a short pause and opens a new one.
Routine CQNManager::CoMaintenanceWait(WSMaintenanceData notice) {
    const DateTime start = CExtension::ParseDateTime(notice.StartDate);
    const DateTime end = CExtension::ParseDateTime(notice.EndDate);
    const auto [title, message] = notice.GetMsgs();
    while (true) {
        if (CPlayer::ServerTime_RealTime() < start || end - CPlayer::ServerTime_RealTime() <= TimeSpan::Zero())
            co_return;
        const auto box = CUIMessageBox::OpenMessage(title, message)->SetButton([url = notice.URL](bool confirmed) {
            if (confirmed) CUrlOpener::OpenURL(url);
        });
        TimeSpan left = end - CPlayer::ServerTime_RealTime();
        // A closed box goes back to the pool and its handle stays good: it is the box's being open that counts.
        while (box && box->IsOpen && left > TimeSpan::Zero()) {
            box->SetMessage(message + "\n\n" + GetML("SYS_PVP_LIST_RESET_MES", RemainingText(left)));
            co_await WaitRealSeconds(1);
            left = end - CPlayer::ServerTime_RealTime();
        }
        if (left <= TimeSpan::Zero()) co_return;
        co_await WaitRealSeconds(1);
    }
}
