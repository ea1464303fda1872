// Finding an account and signing in to it.

#include "engine/services/account_service.h"
#include "net/account/login_messages.h"
#include "net/account/transfer_messages.h"
#include "server/handler.h"

namespace {

/// 0 would send the client to the review server.
constexpr int LiveServerType = 1;

/// Bytes of a local id: enough for any name that is typed, and a bound on what an account's identity holds.
constexpr size_t LongestLocalID = 64;

/// Whoever has the token is the user: see `LocalAccountService`.
std::string IdentityOfToken(const std::string& token) {
    Require(!token.empty(), "there is no token", LocalCode::WrongLogin);
    return "platform:" + LocalAccountService::UserIdOfToken(token);
}

/// An id that is empty, too long or holds a control character, NUL among them, names no account and makes none.
bool IsLocalID(const std::string& id) {
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    return !id.empty() && id.size() <= LongestLocalID && std::ranges::none_of(id, isControl);
}

std::string IdentityOfLocalID(const std::string& id) { return "local:" + id; }

Account& AccountOfToken(Accounts& accounts, const std::string& token) {
    const std::string identity = IdentityOfToken(token);
    Account* account = accounts.Find(identity);
    return account ? *account : accounts.Create(identity);
}

template <class Answer>
void SignIn(Account& account, Answer& answer) {
    answer.SessionID = account.All.BeginSession(account);
    answer.Nonce = 1;
    answer.AuthLevel = int(AUTH_LEVEL::AL_NORMAL);
    answer.UserUID = std::to_string(account.UID);
    answer.CreateTime = account.Get<ProfileRecord>().CreateTime;
}

}  // namespace

HANDLE_WITHOUT_SESSION(CWebREQ_VersionCheck) { answer.ServerType = LiveServerType; }

HANDLE_WITHOUT_SESSION(CWebREQ_Maintenance) { answer.ServerLocalTime = ServerClock::NowText(); }

HANDLE_WITHOUT_SESSION(CWebREQ_DailyReset) { answer.ResetInfo = ServerClock::ResetInfo(); }

HANDLE_WITHOUT_SESSION(CWebREQ_AccountList) {
    answer.ServerType = LiveServerType;
    answer.ServerLocalTime = ServerClock::NowText();
    answer.Maintenance = ServerClock::Maintenance();
    if (Account* account = accounts.Find(IdentityOfToken(request.AccessToken))) {
        const WSAccountData data{.UserUID = account->UID,
                                 .AuthLevel = int16_t(AUTH_LEVEL::AL_NORMAL),
                                 .CreateTime = account->Get<ProfileRecord>().CreateTime.ToString()};
        answer.ServerAccountList.push_back({int16_t(LocalServerGroup), data});
    }
}

HANDLE_WITHOUT_SESSION(CWebREQ_LoginTemp) { SignIn(AccountOfToken(accounts, request.AccessToken), answer); }

HANDLE_WITHOUT_SESSION(CWebREQ_RegistAccount) { AccountOfToken(accounts, request.AccessToken); }

HANDLE_WITHOUT_SESSION(CWebREQ_AccountUnregister) {
    if (Account* account = accounts.Find(IdentityOfToken(request.AccessToken))) accounts.Remove(*account);
}

HANDLE_WITHOUT_SESSION(CWebREQ_Join) {
    Require(IsLocalID(request.ID), "the id is empty, too long or not plain text");
    Require(!request.Password.empty(), "the password is empty");
    // A sign-up sent again after its answer was lost finds the account that it made: the id is the sender's own, and
    // is not reported as taken.
    if (Account* made = accounts.Find(IdentityOfLocalID(request.ID))) {
        Require(accounts.HasPassword(*made, request.Password), "the id is taken", SYSTEM_LOG::SL_DUPLICATE_ID);
        return;
    }
    accounts.Create(IdentityOfLocalID(request.ID), request.Password);
}

HANDLE_WITHOUT_SESSION(CWebREQ_LoginLogical) {
    const std::string id = request.ID.value_or("");
    Account* account = IsLocalID(id) ? accounts.Find(IdentityOfLocalID(id)) : nullptr;
    Require(account && accounts.HasPassword(*account, request.Password), "the id or the password is wrong",
            LocalCode::WrongLogin);
    SignIn(*account, answer);
}

/// Getting here shows that the session lives.
HANDLE(CWebREQ_Ping) {}
