#pragma once

#include "engine/io/preferences.h"
#include "engine/services/service.h"

#include <optional>
#include <string>
#include <vector>

namespace AccountProvider {
inline constexpr const char* Email = "password";
inline constexpr const char* Google = "google";
inline constexpr const char* Apple = "apple";
}  // namespace AccountProvider

/// The values of `ServiceResult::errorCode`.
namespace AccountError {
inline constexpr int InvalidCredential = 1;
inline constexpr int WrongPassword = 2;
inline constexpr int AlreadyInUse = 3;
inline constexpr int NoUser = 4;
inline constexpr int NotSupported = 5;
inline constexpr int Storage = 6;
inline constexpr int TooManyRequests = 13;
inline constexpr int UserNotFound = 14;
}  // namespace AccountError

struct AccountCredential {
    std::string provider;
    /// The e-mail address, or the provider's identity token.
    std::string identity;
    std::string password{};
};

/// A sign-in whose screens the account service shows itself.
struct AccountProviderFlow {
    std::string provider;
    std::vector<std::string> scopes{};
    std::map<std::string, std::string> parameters{};
};

struct AccountUser {
    std::string id;
    std::vector<std::string> providers;

    bool IsAnonymous() const { return providers.empty(); }
};

/// Says who the player is. The signed-in user is remembered between runs.
class AccountService {
public:
    static AccountService& Get();
    virtual ~AccountService() = default;

    virtual void CheckDependencies(ServiceCallback done) = 0;
    virtual std::optional<AccountUser> CurrentUser() const = 0;

    /// A guest who is already signed in stays the same guest.
    virtual void SignInAnonymously(ServiceCallback done) = 0;
    /// An e-mail address must have an account; any other identity gets one.
    virtual void SignIn(const AccountCredential& credential, ServiceCallback done) = 0;
    virtual void SignInWithProvider(const AccountProviderFlow& flow, ServiceCallback done) = 0;
    /// Makes an account and signs in to it.
    virtual void CreateUser(const std::string& email, const std::string& password, ServiceCallback done) = 0;
    virtual void SignOut() = 0;

    virtual void Link(const AccountCredential& credential, ServiceCallback done) = 0;
    virtual void LinkWithProvider(const AccountProviderFlow& flow, ServiceCallback done) = 0;
    virtual void Unlink(const std::string& provider, ServiceCallback done) = 0;
    virtual void DeleteUser(ServiceCallback done) = 0;

    /// Answers with a token that proves the current user to a server.
    virtual void CreateToken(ServiceCallback done) = 0;
    virtual void SendPasswordReset(const std::string& email, ServiceCallback done) = 0;

    /// True once for a device whose sign-in lies in a file that anyone who can read the player's files can read: the
    /// player should be told.
    virtual bool TakePlainStorageNotice() { return false; }
};

/// Keeps accounts in the data folder, with passwords and identities hashed. It sends no mail and shows no screens, so
/// those calls fail unless scripted.
///
/// A token is 64 random hexadecimal digits, the same for the life of its account, and the user's id is the first 32
/// digits of the token's SHA-256. A server can therefore check one without knowing anything beforehand.
class LocalAccountService : public AccountService, public LocalService {
public:
    LocalAccountService();

    static std::string UserIdOfToken(std::string_view token);

    void CheckDependencies(ServiceCallback done) override;
    std::optional<AccountUser> CurrentUser() const override;
    void SignInAnonymously(ServiceCallback done) override;
    void SignIn(const AccountCredential& credential, ServiceCallback done) override;
    void SignInWithProvider(const AccountProviderFlow& flow, ServiceCallback done) override;
    void CreateUser(const std::string& email, const std::string& password, ServiceCallback done) override;
    void SignOut() override;
    void Link(const AccountCredential& credential, ServiceCallback done) override;
    void LinkWithProvider(const AccountProviderFlow& flow, ServiceCallback done) override;
    void Unlink(const std::string& provider, ServiceCallback done) override;
    void DeleteUser(ServiceCallback done) override;
    void CreateToken(ServiceCallback done) override;
    void SendPasswordReset(const std::string& email, ServiceCallback done) override;
    /// The token lies unencrypted in the accounts file, which only the player's own user can open.
    bool TakePlainStorageNotice() override;

private:
    /// Like `Answer`, for work that changes the accounts. Work that fails, or cannot be saved, leaves no trace.
    void Change(const std::string& operation, std::string_view arguments, ServiceCallback done, const Work& work);
    std::string CurrentId() const;
    void BeginNewUser();
    ServiceResult Attach(const AccountCredential& credential);
    void Detach(const std::string& provider);

    PreferenceFile m_Store;
};
