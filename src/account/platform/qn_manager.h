#pragma once

#include "account/platform/platform_base.h"
#include "account/platform/platform_manager.h"
#include "base/event.h"
#include "engine/services/account_service.h"
#include "engine/services/device.h"
#include "engine/services/social_sign_in.h"
#include "net/wire/account_records.h"

/// The platform that the game runs on: the server list, the sign-in through the account service, and push messages.
///
/// Start-up calls `CPlatformManager::StartInitialize`, chooses a server, runs `CoVersionCheck` and, once the tables are
/// loaded and the login window is open, `StartLogin`.
class CQNManager : public CPlatformBase {
public:
    // The login window's lists hold these names, and the preferences these numbers.
    REFLECT_NESTED_ENUM(LoginType, int, None, Guest, Email, Google, Apple)
    REFLECT_NESTED_ENUM(ThirdPartyAuthResultType, int, Success, Canceled, EmailLoginFailed, TooManyRequests, Failed,
                        CredentialAlreadyInUse)

    /// The player's choice. The password is never logged or stored.
    struct LoginData {
        LoginType m_LoginType = LoginType::None;
        std::string m_Email{};
        std::string m_Password{};
    };

    /// The answer to the terms.
    struct NotiSettingData {
        bool m_Noti = false;
        bool m_NightNoti = false;
        bool m_Cancle = false;
    };

    /// The outcome of a sign-in or a link.
    struct ThirdPartyAuthResult {
        ThirdPartyAuthResultType m_ThirdPartyAuthResultType = ThirdPartyAuthResultType::Success;
        /// The code that the player sees in parentheses.
        std::string ShowErrorLog{};

        bool Succeeded() const { return m_ThirdPartyAuthResultType == ThirdPartyAuthResultType::Success; }
    };

    using AuthCallback = std::function<void(const ThirdPartyAuthResult&)>;

    // Start-up and servers

    void Initialize() override;
    /// Leaves the server list empty if it cannot be fetched.
    Routine StartInitialize() override;
    /// Adds the servers of a fetched list, in its order; a key already listed keeps its entry.
    static void LoadServerList(const std::string& json);
    /// Never ends if the server wants a newer client.
    Routine CoVersionCheck();
    /// This build's version, as the identity service takes it.
    static WSVersionData VersionData();
    Routine RestartWithDelay();
    void ServerReset() override;
    void Coupon() override;
    bool IsButtonVisible(PLATFORM_OPTION_BUTTON button) const override;

    // Signing in

    /// Asks until the player is logged in, and ends once the user information has been requested.
    Routine StartLogin() override;
    void SendAction(ActionCallback callback) override { OnActionResult = std::move(callback); }
    void ReciveAction(const std::vector<std::string>& action) override;
    void ActionResult(const std::string& message);
    /// Tells the player once on each device, long enough to read, that the sign-in is kept unencrypted. The title
    /// tells it once its start button shows: at the sign-in the toast's dim held the terms and the download question
    /// below it for its five seconds.
    static void TellOfPlainStorage();

    // Google's sign-in

    bool IsGoogleSignInPending() const;
    /// The picker's answer to the sign-in under way; one that finds none, or one already answered, is dropped.
    void OnGoogleIdToken(const std::string& payload);
    /// Nothing calls it: the same sign-in in one piece, which throws where the routine reports.
    RoutineOf<AccountUser> SignInAsync();
    /// Nothing calls it: letters and digits drawn from secure random bytes.
    static std::string GenerateRandomNonce(int length);

    // The account

    bool IsGuest() const override;
    std::string GetAccountTypeString() const override;
    static void SetLoginType(LoginType type);
    static void ResetLoginType() { SetLoginType(LoginType::None); }
    static int GetLastLoginType();
    static void SetLastLoginType(LoginType type);

    /// Tells the player of a failure; the callback runs only on success.
    Routine StartLinkAccount(LoginData choice, AuthCallback callback);
    /// Registers the current identity with the game service. `onComplete` runs only on success.
    void RegistAccount(Action onComplete) { Run(CoRegistAccount(std::move(onComplete))); }
    void Withdraw() override { Run(CoWithdraw()); }
    void Login() override {}
    virtual void Logout() {}
    void Logout(bool forced) override;
    static std::string GetDeviceId() { return CPlatformManager::GetDeviceId(); }

    // Push messages

    /// Subscribes to the language's topic once there is a token.
    void GetPushToken();
    void DeletePushToken();
    void SubcribeTopic(const std::string& topic);
    void UnsubcribeTopic(const std::string& topic);
    void UpdatePushSettings(std::optional<bool> day, std::optional<bool> night, bool showPopup,
                            Action onComplete = {}) override;
    /// What the player is told of a changed consent, a line for each that is given.
    static std::string PushConsentNotice(std::optional<bool> day, std::optional<bool> night);

    /// The time limit of a Google sign-in.
    float timeoutSeconds = 120;

    /// The sign-in client of a build that no other row names.
    static constexpr std::string_view DevelopmentClientId = "telvaran-dev.signin.client";

private:
    /// What the version check says of the deployment.
    enum ServerType { ReviewServer, LiveServer, DevelopmentServer };

    /// `Declined` leaves the player free to choose again. After `NoToken` a message that restarts the game is showing;
    /// after `Broken` a failed request has told the player, and the road goes no further.
    enum class GameLogin { Done, Declined, NoToken, Broken };

    struct Credential {
        ThirdPartyAuthResult result{};
        std::optional<AccountCredential> value{};
    };

    /// The answer of the sign-in under way, which comes once.
    struct GoogleAnswer {
        std::optional<ServiceResult> result;
    };

    void ApplyServerType();

    RoutineOf<GameLogin> StartLogin(LoginData choice);
    RoutineOf<ThirdPartyAuthResult> CoSignInAccountService(LoginData choice);
    RoutineOf<Credential> CoGetCredential(LoginData choice);
    RoutineOf<Credential> CoGoogleLoginAndRegisterProcess();
    RoutineOf<GameLogin> SendTokenToServer();
    /// False when there is no server to take, and a message that restarts the game is showing.
    RoutineOf<bool> CoChooseServer();
    /// The consent, or none if the player closed the terms.
    RoutineOf<std::optional<NotiSettingData>> CoAskForConsent(bool email);
    static Routine CoMaintenanceWait(WSMaintenanceData notice);
    void ShowLoginFailure(const ThirdPartyAuthResult& result) const;
    void ShowLinkFailure(std::string_view key, const ThirdPartyAuthResult& result) const;
    /// The text of `key` with the error code under it in brackets.
    static std::string FailureText(std::string_view key, const std::string& code);
    /// Tells the player that the game must start again, and restarts when the message is closed.
    void FailAndRestart(const std::string& message, bool logOut);

    /// Takes `answer` as the sign-in under way; false if another one is.
    bool BeginGoogleSignIn(const std::shared_ptr<GoogleAnswer>& answer);
    void ClearGoogleSignInRequest(const std::shared_ptr<GoogleAnswer>& answer);
    bool TryStartGoogleSignInBridge(std::string& error);
    /// The activity that Google's account picker shows over, or none where the device has none.
    static std::optional<SystemActivity> GetCurrentActivity();
    void OnDestroy() override;

    Routine CoRegistAccount(Action onComplete);
    Routine CoWithdraw();

    Routine Waiter();
    void OnTokenReceived();
    void OnMessageReceived(const std::string& message);

    /// The development build's until `Initialize` finds this build's own.
    std::string m_WebClientID{DevelopmentClientId};
    std::optional<LoginData> m_LoginData;
    /// Set once the game service has logged the player in and the user information has been asked for.
    bool m_Login = false;
    std::optional<NotiSettingData> m_NotiSettingData;
    int m_ReviewLogin = DevelopmentServer;
    ActionCallback OnActionResult;
    /// Owned by the routine of the Google sign-in under way, so it goes even if that is stopped.
    std::weak_ptr<GoogleAnswer> _tcsIdToken;
    /// False while a Google sign-in runs; the sign-in's last step waits on it.
    bool m_IsFinished = true;
    std::optional<Until<std::function<bool()>>> m_WaitUntil;
    Subscription m_PushTokens;
    Subscription m_PushMessages;
};
