/*
 * Keeps accounts in one key-value file and answers requests from it. Requests that alter accounts
 * go through Change, which runs the work, saves the store and puts the earlier copy back on
 * failure; requests that only read or refuse go straight to Answer. The key "current" decides whom
 * a request concerns: BeginNewUser points it at a fresh user, and Attach and Detach write or
 * remove the logins of whoever it names.
 */
#include "engine/services/account_service.h"

#include "base/strings.h"
#include "engine/io/crypto.h"
#include "engine/io/folders.h"

// The store's keys: "current" holds a user id; "<id>/token" that user's token; "<id>/<provider>" a login key;
// "<login key>" the id of its user; "<login key>/hash" the hash of its password; and "told" that the player knows the
// file holds the token unencrypted.

namespace {

// CurrentUser reports and DeleteUser detaches just the providers in this list, so a new provider
// has to be added here too.
constexpr const char* KnownProviders[] = {AccountProvider::Email, AccountProvider::Google, AccountProvider::Apple};

// An e-mail address is trimmed and lower-cased first, so " A@B " and "a@b" lead to one account.
// Other identities are hashed as they are, since case can matter in a token. The provider in front
// keeps equal identities of two providers apart.
std::string LoginKeyOf(const AccountCredential& credential) {
    const bool isEmail = credential.provider == AccountProvider::Email;
    const std::string identity = isEmail ? ToLowerAscii(Trim(credential.identity)) : credential.identity;
    return credential.provider + ":" + Crypto::ToHex(Crypto::Sha256(identity));
}

ServiceResult NobodySignedIn() { return ServiceResult::Failure(AccountError::NoUser, "No user is signed in."); }

ServiceResult NeedsOnlineAccounts() {
    return ServiceResult::Failure(AccountError::NotSupported, "Local accounts cannot do this.");
}

}  // namespace

AccountService& AccountService::Get() { return GetSystem<LocalAccountService>(); }

LocalAccountService::LocalAccountService() : m_Store(Folders::Data() / "accounts.txt") {}

// The hash covers the token's hexadecimal text, not the bytes it stands for; whoever checks an id
// has to do the same.
std::string LocalAccountService::UserIdOfToken(std::string_view token) {
    return Crypto::ToHex(Crypto::Sha256(token)).substr(0, 32);
}

void LocalAccountService::CheckDependencies(ServiceCallback done) { Answer("CheckDependencies", {}, std::move(done)); }

std::optional<AccountUser> LocalAccountService::CurrentUser() const {
    AccountUser user{CurrentId(), {}};
    if (user.id.empty()) return std::nullopt;
    for (const char* provider : KnownProviders) {
        if (m_Store.HasKey(user.id + "/" + provider)) user.providers.push_back(provider);
    }
    return user;
}

void LocalAccountService::SignInAnonymously(ServiceCallback done) {
    Change("SignInAnonymously", {}, std::move(done), [&] {
        // A user with a linked provider is no guest, so a new guest takes over; the linked account
        // stays in the store.
        if (const auto user = CurrentUser(); !user || !user->IsAnonymous()) BeginNewUser();
        return ServiceResult::Success();
    });
}

void LocalAccountService::SignIn(const AccountCredential& credential, ServiceCallback done) {
    Change("SignIn", credential.provider, std::move(done), [&] {
        const std::string login = LoginKeyOf(credential);
        if (credential.provider == AccountProvider::Email) {
            if (!m_Store.HasKey(login)) return ServiceResult::Failure(AccountError::UserNotFound, "No such user.");
            if (!Crypto::VerifyPassword(credential.password, m_Store.GetString(login + "/hash"))) {
                return ServiceResult::Failure(AccountError::WrongPassword, "The password is wrong.");
            }
        } else if (!m_Store.HasKey(login)) {
            // The new user must be current before Attach, which links to CurrentId. If Attach
            // refuses, as for an empty identity, Change brings back the earlier user.
            BeginNewUser();
            return Attach(credential);
        }
        m_Store.SetString("current", m_Store.GetString(login));
        return ServiceResult::Success();
    });
}

void LocalAccountService::SignInWithProvider(const AccountProviderFlow& flow, ServiceCallback done) {
    Answer("SignInWithProvider", flow.provider, std::move(done), NeedsOnlineAccounts);
}

void LocalAccountService::CreateUser(const std::string& email, const std::string& password, ServiceCallback done) {
    Change("CreateUser", {}, std::move(done), [&] {
        // If the address is already in use, Attach fails and Change drops this new user, so
        // whoever was signed in remains so.
        BeginNewUser();
        return Attach({AccountProvider::Email, email, password});
    });
}

void LocalAccountService::SignOut() {
    Record("SignOut");
    // The token and the login keys stay, so a later SignIn with a linked login finds the same user
    // id.
    m_Store.DeleteKey("current");
    m_Store.Save();
}

void LocalAccountService::Link(const AccountCredential& credential, ServiceCallback done) {
    Change("Link", credential.provider, std::move(done),
           [&] { return CurrentUser() ? Attach(credential) : NobodySignedIn(); });
}

void LocalAccountService::LinkWithProvider(const AccountProviderFlow& flow, ServiceCallback done) {
    Answer("LinkWithProvider", flow.provider, std::move(done), NeedsOnlineAccounts);
}

void LocalAccountService::Unlink(const std::string& provider, ServiceCallback done) {
    Change("Unlink", provider, std::move(done), [&] {
        if (!CurrentUser()) return NobodySignedIn();
        Detach(provider);
        return ServiceResult::Success();
    });
}

void LocalAccountService::DeleteUser(ServiceCallback done) {
    Change("DeleteUser", {}, std::move(done), [&] {
        if (!CurrentUser()) return NobodySignedIn();
        // "current" has to go last: Detach and the token's key both take the id from it.
        for (const char* provider : KnownProviders) Detach(provider);
        m_Store.DeleteKey(CurrentId() + "/token");
        m_Store.DeleteKey("current");
        return ServiceResult::Success();
    });
}

void LocalAccountService::CreateToken(ServiceCallback done) {
    Answer("CreateToken", {}, std::move(done), [&] {
        return CurrentUser() ? ServiceResult::Success(m_Store.GetString(CurrentId() + "/token")) : NobodySignedIn();
    });
}

void LocalAccountService::SendPasswordReset(const std::string& email, ServiceCallback done) {
    Answer("SendPasswordReset", email, std::move(done), NeedsOnlineAccounts);
}

// The callers' lambdas hold their arguments by reference, so the work has to run before this
// returns.
void LocalAccountService::Change(const std::string& operation, std::string_view arguments, ServiceCallback done,
                                 const Work& work) {
    Answer(operation, arguments, std::move(done), [&] {
        PreferenceFile before = m_Store;
        ServiceResult result = work();
        if (result.Succeeded() && !m_Store.Save()) {
            result = ServiceResult::Failure(AccountError::Storage, "The account could not be saved.");
        }
        if (!result.Succeeded()) m_Store = std::move(before);
        return result;
    });
}

bool LocalAccountService::TakePlainStorageNotice() {
    // With nobody signed in, "told" is not written, so the notice is still due after a later
    // sign-in.
    if (!CurrentUser() || m_Store.HasKey("told")) return false;
    m_Store.SetInt("told", 1);
    return m_Store.Save();
}

std::string LocalAccountService::CurrentId() const { return m_Store.GetString("current"); }

void LocalAccountService::BeginNewUser() {
    const std::string token = Crypto::ToHex(Crypto::RandomBytes(32));
    m_Store.SetString("current", UserIdOfToken(token));
    m_Store.SetString(CurrentId() + "/token", token);
}

ServiceResult LocalAccountService::Attach(const AccountCredential& credential) {
    const bool isEmail = credential.provider == AccountProvider::Email;
    if (credential.identity.empty() ||
        (isEmail && (!Contains(credential.identity, "@") || credential.password.empty()))) {
        return ServiceResult::Failure(AccountError::InvalidCredential, "The credential is incomplete.");
    }
    const std::string login = LoginKeyOf(credential);
    const std::string link = CurrentId() + "/" + credential.provider;
    // Refuses a login that anyone holds, this user included, and a second login of one provider
    // for the same user. Nothing has been written yet.
    if (m_Store.HasKey(login) || m_Store.HasKey(link)) {
        return ServiceResult::Failure(AccountError::AlreadyInUse,
                                      "This sign-in is already associated with an account.");
    }
    // SignIn goes from the login to the user. Detach goes from the user to the login, because it
    // gets only the provider's name and cannot work out the login key.
    m_Store.SetString(login, CurrentId());
    m_Store.SetString(link, login);
    if (isEmail) m_Store.SetString(login + "/hash", Crypto::HashPassword(credential.password));
    return ServiceResult::Success();
}

void LocalAccountService::Detach(const std::string& provider) {
    const std::string link = CurrentId() + "/" + provider;
    const std::string login = m_Store.GetString(link);
    for (const auto& key : {link, login, login + "/hash"}) m_Store.DeleteKey(key);
}
