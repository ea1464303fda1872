#pragma once

#include "account/platform/qn_manager.h"
#include "engine/log.h"

/// The game's only road to the account service and the crash reports. It lasts as long as the engine. No routine
/// throws: a failure is a kind and a code of the form "<the service's code>_<operation>".
class CAccountServiceManager : public System {
public:
    using Result = CQNManager::ThirdPartyAuthResult;

    static CAccountServiceManager& Instance() { return GetSystem<CAccountServiceManager>(); }

    /// Until this has succeeded, nobody counts as signed in. From then on errors in the log become crash reports.
    Routine CoInitialize();

    bool IsReady() const { return m_IsReady; }
    bool IsUserLoggedIn() const { return CurrentUser().has_value(); }
    bool IsLoginTypeGuest() const;
    std::string GetAccountUserUID() const;
    bool IsLinkType(CQNManager::LoginType type) const;

    RoutineOf<Result> CoSignInAnonymouslyAsync();
    /// An address that has no account gets one.
    RoutineOf<Result> CoSignInOrSignUpWithEmailAsync(std::string email, std::string password);
    RoutineOf<Result> CoCreateUserWithEmailAndPasswordAsync(std::string email, std::string password);
    RoutineOf<Result> CoSignInAndRetrieveDataWithCredential(AccountCredential credential);
    RoutineOf<Result> CoLinkWithCredentialAsync(AccountCredential credential);
    // These two are Apple's flow.
    RoutineOf<Result> CoSignInWithProviderAsync();
    RoutineOf<Result> CoLinkWithProviderAsync();

    /// Unlinks Google, and signs out whether or not that worked.
    Routine CoUnlinkAccount();
    Routine CoDeleteUser();
    /// A fresh identity token; empty if there is none to be had.
    RoutineOf<std::string> CoCreateToken();
    RoutineOf<ServiceStatus> CoSendEmailPasswordReset(std::string emailAddress);
    void LogOut();

    void SetUserID(int64_t uid);
    void LogException(std::string_view condition, std::string_view stackTrace);
    void LogCustom(const std::string& key, const std::string& value);

    /// Letters and digits from the secure random source.
    static std::string GenerateRandomNonce(size_t length);
    /// A failed call for a developer's eyes: "[code] message".
    static std::string GetError(const ServiceResult& failure, int code);

private:
    std::optional<AccountUser> CurrentUser() const;

    bool m_IsReady = false;
    std::optional<LogSink> m_LogHook;
};
