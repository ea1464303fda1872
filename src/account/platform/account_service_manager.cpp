/*
 * Turns the callback style of the account service into routines that can be awaited. A routine
 * gives the service a callback made by Into, suspends on the Awaited that the callback fills, and
 * then maps the answer to a Result, a token, a status or a log line. CoInitialize belongs first:
 * until it sets m_IsReady, CurrentUser finds nobody, and the queries built on it answer as if no
 * one were signed in. The sign-in routines do not look at that flag themselves, so keeping the
 * order is up to the caller. The same object passes logged errors, the player's id and custom keys
 * on to the crash reports.
 */
#include "account/platform/account_service_manager.h"

#include "base/format.h"
#include "engine/io/crypto.h"
#include "engine/scene/main_thread.h"
#include "engine/services/reporting.h"
#include "foundation/debug.h"

// Every routine here starts one call of the account service and waits for its answer, which comes in a later frame.

namespace {

/// The number of each operation in the code that the player sees, "<service code>_<operation>".
enum Operation {
    // The numbers are written out because they end up in the code the player sees; renumbering one
    // would change what a reported code points to.
    CredentialSignIn = 1,
    EmailSignUp = 2,
    AnonymousSignIn = 3,
    CredentialLink = 4,
    // Makes the same service call as EmailSignUp under its own number, so a code ending in _5
    // comes from a direct sign-up and one ending in _2 from the sign-up that follows a failed
    // sign-in.
    PlainSignUp = 5,
    ProviderSignIn = 6,
    // Stands for a link that was turned down before the service was called, so the number in front
    // of it is NoCode.
    ProviderLinkWithoutUser = 7,
    ProviderLink = 8,
};

using Kind = CQNManager::ThirdPartyAuthResultType;

// A null failure means that there is no service answer to take a code from. A service code of 17
// during CredentialLink gives "17_4".
std::string ErrorText(const ServiceResult* failure, Operation operation) {
    const int code = failure ? failure->errorCode : ServiceResult::NoCode;
    return std::to_string(code) + "_" + std::to_string(int(operation));
}

/// The usual outcome: a cancel or a failure, with the code.
CAccountServiceManager::Result Outcome(const ServiceResult& answer, Operation operation) {
    CAccountServiceManager::Result result;
    // A default Result already means success with an empty code, so nothing has to be filled in.
    if (answer.Succeeded()) return result;
    result.m_ThirdPartyAuthResultType = answer.status == ServiceStatus::Canceled ? Kind::Canceled : Kind::Failed;
    result.ShowErrorLog = ErrorText(&answer, operation);
    return result;
}

// The callback captures the Awaited by value, so it holds no reference into the frame of the
// routine that waits.
ServiceCallback Into(const Awaited<ServiceResult>& answer) {
    return [answer](const ServiceResult& result) { answer.Set(result); };
}

// 62 characters: digits at index 0 to 9, capitals at 10 to 35, small letters at 36 to 61.
constexpr std::string_view NonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

// Returns at once after an earlier success, so the log hook is not installed again. After a
// failure m_IsReady stays false, and a later call asks the service anew.
Routine CAccountServiceManager::CoInitialize() {
    if (m_IsReady) co_return;

    Awaited<ServiceResult> answer;
    AccountService::Get().CheckDependencies(Into(answer));
    const ServiceResult result = co_await answer;
    if (!result.Succeeded()) {
        // The log hook is not in place yet on a first start, so this error stays in the log and
        // makes no crash report.
        CDebug::LogError("The account service is not available: " + result.message);
        co_return;
    }

    m_IsReady = true;
    // Errors can be logged on any thread; the crash reports hear of them on the main one. The engine's log keeps no
    // stack, so the report's trace is empty.
    m_LogHook.emplace([](LogLevel level, std::string_view line) {
        if (level != LogLevel::Error) return;
        // The line is copied into the task because the view may no longer be valid when the main
        // thread gets to it.
        PostToMainThread([text = std::string(line)] { Instance().LogException(text, {}); });
    });
    CDebug::Log("The account service is ready.");
}

// Checks readiness before touching the service, which lets IsUserLoggedIn, IsLoginTypeGuest,
// GetAccountUserUID and IsLinkType be called at any time; before start-up they give false or an
// empty string.
std::optional<AccountUser> CAccountServiceManager::CurrentUser() const {
    if (!m_IsReady) return std::nullopt;
    return AccountService::Get().CurrentUser();
}

bool CAccountServiceManager::IsLoginTypeGuest() const {
    const auto user = CurrentUser();
    return user && user->IsAnonymous();
}

std::string CAccountServiceManager::GetAccountUserUID() const {
    const auto user = CurrentUser();
    return user ? user->id : std::string();
}

// Translates the login type to the service's provider name and looks for it among the providers of
// the current user. None and Guest have no such name and give false without asking for the user.
bool CAccountServiceManager::IsLinkType(CQNManager::LoginType type) const {
    const char* provider = nullptr;
    switch (type) {
        case CQNManager::LoginType::Email: provider = AccountProvider::Email; break;
        case CQNManager::LoginType::Google: provider = AccountProvider::Google; break;
        case CQNManager::LoginType::Apple: provider = AccountProvider::Apple; break;
        default: return false;
    }
    const auto user = CurrentUser();
    return user && std::ranges::find(user->providers, provider) != user->providers.end();
}

RoutineOf<CAccountServiceManager::Result> CAccountServiceManager::CoSignInAnonymouslyAsync() {
    Awaited<ServiceResult> answer;
    AccountService::Get().SignInAnonymously(Into(answer));
    co_return Outcome(co_await answer, AnonymousSignIn);
}

// Tries a sign-in and, only if the address seems to have no account, a sign-up with the same two
// values. They are taken by value because the second call reads them after the first wait, when a
// caller's temporaries could be gone.
RoutineOf<CAccountServiceManager::Result> CAccountServiceManager::CoSignInOrSignUpWithEmailAsync(std::string email,
                                                                                                 std::string password) {
    Awaited<ServiceResult> signIn;
    AccountService::Get().SignIn({AccountProvider::Email, email, password}, Into(signIn));
    const ServiceResult first = co_await signIn;
    if (first.Succeeded()) co_return Result();

    CDebug::LogWarning("Sign-in failed: " + (first.message.empty() ? std::string("Unknown error") : first.message));
    const bool unknownAddress = first.errorCode == AccountError::UserNotFound ||
                                first.message.find("malformed or has expired") != std::string::npos;
    // Anything else that stops the sign-in ends here, before an account could be created. This
    // result carries no code, unlike a failed sign-up, which adds one ending in _2.
    if (!unknownAddress) co_return Result{Kind::EmailLoginFailed, {}};

    Awaited<ServiceResult> signUp;
    AccountService::Get().CreateUser(email, password, Into(signUp));
    const ServiceResult created = co_await signUp;
    if (created.Succeeded()) co_return Result();
    const Kind kind =
        created.errorCode == AccountError::TooManyRequests ? Kind::TooManyRequests : Kind::EmailLoginFailed;
    co_return Result{kind, ErrorText(&created, EmailSignUp)};
}

RoutineOf<CAccountServiceManager::Result> CAccountServiceManager::CoCreateUserWithEmailAndPasswordAsync(
    std::string email, std::string password) {
    Awaited<ServiceResult> answer;
    AccountService::Get().CreateUser(email, password, Into(answer));
    co_return Outcome(co_await answer, PlainSignUp);
}

RoutineOf<CAccountServiceManager::Result> CAccountServiceManager::CoSignInAndRetrieveDataWithCredential(
    AccountCredential credential) {
    Awaited<ServiceResult> answer;
    AccountService::Get().SignIn(credential, Into(answer));
    co_return Outcome(co_await answer, CredentialSignIn);
}

RoutineOf<CAccountServiceManager::Result> CAccountServiceManager::CoLinkWithCredentialAsync(
    AccountCredential credential) {
    Awaited<ServiceResult> answer;
    AccountService::Get().Link(credential, Into(answer));
    // The whole answer is kept, not just its Result, because the message is needed below to tell
    // the failures apart.
    const ServiceResult linked = co_await answer;
    Result result = Outcome(linked, CredentialLink);
    // Success and a cancel that the service reports by status are already final. Only a plain
    // failure is sorted further by its wording.
    if (linked.status != ServiceStatus::Failed) co_return result;
    if (linked.message.find("canceled by the user") != std::string::npos) {
        // Changes just the kind; the code from Outcome, ending in _4, stays in the result. The
        // same goes for the branch below, and a message that matches neither remains Failed.
        result.m_ThirdPartyAuthResultType = Kind::Canceled;
    } else if (linked.message.find("already associated") != std::string::npos) {
        result.m_ThirdPartyAuthResultType = Kind::CredentialAlreadyInUse;
    }
    co_return result;
}

RoutineOf<CAccountServiceManager::Result> CAccountServiceManager::CoSignInWithProviderAsync() {
    // Only the digest of the nonce leaves the device; the flow answers with it so that a replay can be told apart.
    const std::string nonce = GenerateRandomNonce(32);
    const AccountProviderFlow flow{AccountProvider::Apple,
                                   {"email", "name"},
                                   {{"nonce", Crypto::ToHex(Crypto::Sha256(nonce))}, {"locale", "ko_KR"}}};
    Awaited<ServiceResult> answer;
    AccountService::Get().SignInWithProvider(flow, Into(answer));
    co_return Outcome(co_await answer, ProviderSignIn);
}

RoutineOf<CAccountServiceManager::Result> CAccountServiceManager::CoLinkWithProviderAsync() {
    // A link adds a provider to the user who is signed in, so without one no request is sent.
    if (!CurrentUser()) {
        CDebug::LogWarning("No signed-in user to link Apple login.");
        co_return Result{Kind::Failed, ErrorText(nullptr, ProviderLinkWithoutUser)};
    }
    const AccountProviderFlow flow{AccountProvider::Apple, {"email", "name"}, {{"language", "ko"}}};
    Awaited<ServiceResult> answer;
    AccountService::Get().LinkWithProvider(flow, Into(answer));
    co_return Outcome(co_await answer, ProviderLink);
}

Routine CAccountServiceManager::CoUnlinkAccount() {
    Awaited<ServiceResult> answer;
    AccountService::Get().Unlink(AccountProvider::Google, Into(answer));
    if (const ServiceResult result = co_await answer; !result.Succeeded()) {
        CDebug::LogWarning("Unlinking Google failed: " + result.message);
    }
    // Comes after the unlink has been answered, since that call names no user and works on the one
    // who is signed in.
    LogOut();
}

// The outcome goes to the log alone; a caller sees the routine end in the same way after success
// and failure.
Routine CAccountServiceManager::CoDeleteUser() {
    Awaited<ServiceResult> answer;
    AccountService::Get().DeleteUser(Into(answer));
    const ServiceResult result = co_await answer;
    CDebug::Log(result.Succeeded() ? "The account was deleted." : "Deleting the account failed: " + result.message);
}

// Having no user and failing to get a token both give an empty string, but only the second leaves
// a warning in the log.
RoutineOf<std::string> CAccountServiceManager::CoCreateToken() {
    if (!CurrentUser()) co_return std::string();
    Awaited<ServiceResult> answer;
    AccountService::Get().CreateToken(Into(answer));
    const ServiceResult result = co_await answer;
    if (!result.Succeeded()) {
        CDebug::LogWarning("No identity token: " + result.message);
        co_return std::string();
    }
    co_return result.value;
}

RoutineOf<ServiceStatus> CAccountServiceManager::CoSendEmailPasswordReset(std::string emailAddress) {
    Awaited<ServiceResult> answer;
    AccountService::Get().SendPasswordReset(emailAddress, Into(answer));
    // Hands on the status alone; the service's code and message are dropped here.
    co_return (co_await answer).status;
}

void CAccountServiceManager::LogOut() {
    // Before start-up has succeeded there is nobody to sign out, so the call does nothing.
    if (m_IsReady) AccountService::Get().SignOut();
}

void CAccountServiceManager::SetUserID(int64_t uid) { CrashReports::Get().SetUserId(std::to_string(uid)); }

void CAccountServiceManager::LogException(std::string_view condition, std::string_view stackTrace) {
    // Condition and trace become one text with a line break between them. For lines from the log
    // hook the trace is empty, so the text ends with that break.
    CrashReports::Get().ReportNonFatal(std::string(condition) + "\n" + std::string(stackTrace));
}

void CAccountServiceManager::LogCustom(const std::string& key, const std::string& value) {
    CrashReports::Get().SetKey(key, value);
}

std::string CAccountServiceManager::GenerateRandomNonce(size_t length) {
    const std::string bytes = Crypto::RandomBytes(length);
    std::string nonce;
    nonce.reserve(length);
    // Each random byte yields one character, so the nonce is as long as the bytes drawn. Read as
    // unsigned, a byte of 200 gives 200 % 62 = 14, which is E.
    for (const unsigned char byte : bytes) nonce += NonceAlphabet[byte % NonceAlphabet.size()];
    return nonce;
}

// The number in brackets is the caller's code and not failure.errorCode: 5 with the message
// "timeout" gives "[5] timeout".
std::string CAccountServiceManager::GetError(const ServiceResult& failure, int code) {
    return Format("[{0}] {1}", code, failure.message);
}
