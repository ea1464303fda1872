// The account's own requests, failed in each way a network or a server fails: the player is told or the request is sent
// again; a sign-up or a sign-in that failed can be tried again and ends in one account, signed in once; a withdrawal
// or a transfer that the player is told of has happened, and afterwards the client holds what the server holds.

#include "base/json.h"
#include "net/account/transfer_messages.h"
#include "player/lobby_custom.h"
#include "player/lobby_custom_data.h"
#include "player/user/user_messages.h"
#include "request_faults.h"
#include "ui/framework/ui_manager.h"

#include <fmt/format.h>
#include <regex>

namespace {

constexpr const char* Password = "ember-and-ash";

class AccountFaults : public RequestFaultTest<AccountFaults> {
protected:
    AccountFaults() : RequestFaultTest("account") {}

public:
    using ServerTest::ExpectAgreement, ServerTest::Grant, ServerTest::Guest, ServerTest::LoadAccount, ServerTest::Local,
        ServerTest::Screen, ServerTest::Send, ServerTest::SignIn;

    /// `SendFailing` for a request of either service.
    template <class R>
    Failed FailThrough(NetworkServiceType service, R request, const RequestFailure& failure) {
        const std::string path(R::Path);
        const int before = Local.Count(path);
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto sent = CNetwork::Request(service, std::move(request));
        bool told = false;
        EXPECT_TRUE(RunUntil([&] {
            told |= Answer();
            return sent.IsDone();
        })) << path
            << " did not end";
        // The title tells of a failed sign-up or sign-in in a message box of its own.
        (void)RunUntil(
            [&] {
                told |= Answer();
                return false;
            },
            0.5);
        Local.ClearFaults();
        TakeError("");
        const bool again = Local.Count(path) - before > 1;
        EXPECT_TRUE(told || again) << path << ": the player heard nothing of the failure, and nothing was sent again";
        if (!sent) EXPECT_TRUE(told) << path << " failed in silence";
        return {bool(sent), told};
    }

    /// Answers yes to what the player is asked, and closes what the player is told. Whether there was any.
    bool Answer() {
        bool told = false;
        told |= Screen->PressAll(true);
        if (CUIManager::Instance().IsOpen("CUIMessageBox") || CUIManager::IsOpenNotification()) {
            told = true;
            CUIManager::Instance().CloseAllNotification();
        }
        return told;
    }

    /// Runs a sender of the game with the fault armed on its request, answering yes to every question.
    void RunFailing(std::string_view request, Routine routine, const RequestFailure& failure) {
        const std::string path(request);
        const int before = Local.Count(path);
        Local.Inject({path, failure.kind, failure.value, 1});
        bool told = false;
        const auto done = std::make_shared<bool>();
        RunDetached(Flagged(std::move(routine), done));
        EXPECT_TRUE(RunUntil([&] {
            told |= Answer();
            return *done;
        })) << path
            << " did not end";
        Local.ClearFaults();
        TakeError("");
        EXPECT_TRUE(told || Local.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
    }

    static Routine Flagged(Routine routine, std::shared_ptr<bool> done) {
        co_await std::move(routine);
        *done = true;
    }

    /// A local id of this case's own.
    std::string LocalID() const { return fmt::format("account-{}", Guests); }

    CWebREQ_Join Join() const {
        CWebREQ_Join join;
        join.ID = LocalID();
        join.Password = Password;
        return join;
    }

    CWebREQ_LoginLogical LoginLocal() const {
        CWebREQ_LoginLogical login;
        login.ID = LocalID();
        login.Password = Password;
        return login;
    }

    /// Signs in to the local id as the title does once the answer has come, and loads the account.
    bool SignInLocal() {
        if (!Send(LoginLocal(), NetworkServiceType::IdentityService)) return false;
        LoadAccount();
        return true;
    }

    /// Whether the server holds an account for the platform token.
    bool HasAccount(const std::string& token) {
        CWebREQ_AccountList list;
        list.AccessToken = token;
        const auto answer = Send(list, NetworkServiceType::IdentityService);
        EXPECT_TRUE(answer);
        return answer && !answer->ServerAccountList.empty();
    }

    /// The transfer's state as the client holds it, and as a fresh sign-in to the local id gives it.
    static std::string TransferHeld() {
        const auto& data = CPlayer::AccountTransferData;
        if (!data) return "none";
        return fmt::format("code {} agreed {} given {} mailed {}", data->UUID, data->TransferConsent,
                           data->TransferComplete, data->SendMailCount);
    }

    void ExpectTransferAgreement() {
        const std::string held = TransferHeld();
        ASSERT_TRUE(SignInLocal());
        EXPECT_EQ(held, TransferHeld()) << "the client's transfer differs from the server's";
        ExpectAgreement();
    }

    /// The lobby's presets and the one shown, as the client holds them. A slot that a preset's loading filled with an
    /// empty set-up holds what a slot never saved holds.
    static std::vector<std::string> Lobby() {
        const CLobbyCustom& custom = CPlayer::LobbyCustom();
        std::vector<std::string> held;
        for (size_t slot = 0; slot < custom.m_LobbyCustomDataPresets.size(); ++slot) {
            const auto& preset = custom.m_LobbyCustomDataPresets[slot];
            const std::string blank = ToJson(CLobbyCustomData().SaveWSData(int(slot) + 1));
            const std::string json = preset ? ToJson(preset->SaveWSData(int(slot) + 1)) : blank;
            held.push_back(json == blank ? "empty" : json);
        }
        held.push_back(custom.m_LobbyCustomDataTemp ? ToJson(custom.m_LobbyCustomDataTemp->SaveWSData(0)) : "none");
        return held;
    }
};

struct AccountRequest {
    const char* name;
    void (*walk)(AccountFaults& test, const RequestFailure& failure);
};

class AccountFault : public AccountFaults,
                     public testing::WithParamInterface<std::tuple<AccountRequest, RequestFailure>> {
public:
    /// A sign-up that the player was told had failed is tried again, and succeeds; either way the id then signs in.
    static void SignUp(AccountFaults& test, const RequestFailure& failure) {
        const auto [sent, told] = test.FailThrough(NetworkServiceType::IdentityService, test.Join(), failure);
        if (!sent) EXPECT_TRUE(test.Send(test.Join(), NetworkServiceType::IdentityService)) << "cannot sign up again";
        EXPECT_TRUE(test.SignInLocal()) << "the new id does not sign in";
        ExpectOneAccount(test);
    }

    /// A failed sign-in leaves the player signed out, able to try again; then signed in once, to the one account.
    static void SignInById(AccountFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.Send(test.Join(), NetworkServiceType::IdentityService));
        const auto [sent, told] = test.FailThrough(NetworkServiceType::IdentityService, test.LoginLocal(), failure);
        if (sent) {
            test.LoadAccount();
        } else {
            EXPECT_TRUE(test.SignInLocal()) << "cannot sign in again";
        }
        ExpectOneAccount(test);
    }

    /// The one account of the id is the one signed in, and its session is the only one.
    static void ExpectOneAccount(AccountFaults& test) {
        const int64_t uid = CPlayer::UserUID();
        EXPECT_TRUE(test.Send(CWebREQ_Ping()));
        ASSERT_TRUE(test.SignInLocal());
        EXPECT_EQ(CPlayer::UserUID(), uid) << "the id reaches another account than the one signed in";
    }

    /// Registering a platform sign-in makes its account once, whatever the failure.
    static void Register(AccountFaults& test, const RequestFailure& failure) {
        const std::string token = test.Guest + " on another device";
        CWebREQ_RegistAccount request;
        request.AccessToken = token;
        const auto [sent, told] = test.FailThrough(NetworkServiceType::GameService, request, failure);
        if (!sent) EXPECT_TRUE(test.Send(request)) << "cannot register again";
        EXPECT_TRUE(test.HasAccount(token));
        test.SignIn(token);
        const int64_t uid = CPlayer::UserUID();
        test.SignIn(token);
        EXPECT_EQ(CPlayer::UserUID(), uid);
    }

    /// A withdrawal that the client reports is done has removed the account; one told of as failed can be repeated.
    static void Withdraw(AccountFaults& test, const RequestFailure& failure) {
        CWebREQ_AccountUnregister request;
        request.AccessToken = test.Guest;
        const auto [sent, told] = test.FailThrough(NetworkServiceType::GameService, request, failure);
        if (sent) {
            EXPECT_FALSE(test.HasAccount(test.Guest)) << "reported as withdrawn, and still there";
        } else {
            EXPECT_TRUE(test.Send(request)) << "cannot withdraw again";
            EXPECT_FALSE(test.HasAccount(test.Guest));
        }
        // Whoever signs in with the token then starts afresh.
        test.SignIn();
        test.ExpectAgreement();
    }

    static void AgreeToTransfer(AccountFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.Send(test.Join(), NetworkServiceType::IdentityService));
        ASSERT_TRUE(test.SignInLocal());
        if (!test.FailThrough(NetworkServiceType::GameService, CWebREQ_TransferConsent(), failure).sent)
            test.SignInLocal();
        test.ExpectTransferAgreement();
    }

    static void MailTheCode(AccountFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.Send(test.Join(), NetworkServiceType::IdentityService));
        ASSERT_TRUE(test.SignInLocal());
        CWebREQ_UserSendAccountTransfer mail;
        mail.Email = "mira@example.com";
        mail.UUID = CPlayer::AccountTransferData.value().UUID;
        if (!test.FailThrough(NetworkServiceType::GameService, mail, failure).sent) test.SignInLocal();
        test.ExpectTransferAgreement();
    }

    /// The guest takes the progress of an agreed local account: reported as done only when it is, and either way the
    /// guest's sign-in then reaches the progress that the server gave it, once.
    static void Transfer(AccountFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.Send(test.Join(), NetworkServiceType::IdentityService));
        ASSERT_TRUE(test.SignInLocal());
        const int64_t giver = CPlayer::UserUID();
        const std::string code = CPlayer::AccountTransferData.value().UUID;
        ASSERT_TRUE(test.Send(CWebREQ_TransferConsent()));
        test.SignIn();
        const int64_t taker = CPlayer::UserUID();

        CWebREQ_AccountTransferInfo info;
        info.TransferUUID = code;
        ASSERT_TRUE(test.Send(info));
        CWebREQ_AccountTransfer transfer;
        transfer.TransferUUID = code;
        const auto [sent, told] = test.FailThrough(NetworkServiceType::GameService, transfer, failure);

        test.SignIn();
        if (sent) EXPECT_EQ(CPlayer::UserUID(), giver) << "reported as done, and the progress did not move";
        if (CPlayer::UserUID() == taker) {
            // Told that it failed, the player enters the code again.
            EXPECT_TRUE(test.Send(transfer)) << "cannot transfer again";
            test.SignIn();
        }
        EXPECT_EQ(CPlayer::UserUID(), giver);
        test.ExpectAgreement();
    }

    /// The wipe of the account's progress: done, or not, and the client holds what the server does.
    static void WipeProgress(AccountFaults& test, const RequestFailure& failure) {
        test.Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 1234);
        // Done or not, the game signs in again: on the fresh account once it is wiped.
        (void)test.FailThrough(NetworkServiceType::GameService, CWebREQ_ResetMarathon(), failure);
        test.SignIn();
        test.ExpectAgreement();
    }

    /// The lobby's preset is chosen as the lobby chooses one on entry. A save that fails leaves the choice here, and
    /// the server keeps its own until the next save: signing in again shows what it kept.
    static void ChoosePreset(AccountFaults& test, const RequestFailure& failure) {
        for (const int num : {1, 2}) {
            CWebREQ_LobbySave save;
            save.SaveLobbyData = CLobbyCustomData().SaveWSData(num);
            save.SaveLobbyData.SelectBGID = 1;
            save.SaveLobbyData.SelectBGMID = 100 + num;  // the two musics that every player has
            save.SaveLobbyData.IsUse = num == 1;
            ASSERT_TRUE(test.Send(save));
        }
        test.LoadAccount();
        test.RunFailing(CWebREQ_LobbySave::Path, CPlayer::LobbyCustom().LoadPreset(1), failure);
        EXPECT_EQ(CPlayer::LobbyCustom().m_LobbyCustomDataPresets.at(1)->m_IsUse, 1) << "the choice stays here";
        const auto held = Lobby();
        test.LoadAccount();
        const auto kept = Lobby();
        EXPECT_EQ(std::ranges::count_if(CPlayer::LobbyCustom().m_LobbyCustomDataPresets,
                                        [](const auto& preset) { return preset && preset->m_IsUse == 1; }),
                  1)
            << "the server keeps one preset in use";
        // Apart from which one is in use, both hold the same set-ups.
        const auto contents = [](std::vector<std::string> lines) {
            lines.pop_back();
            for (std::string& line : lines) line = std::regex_replace(line, std::regex(R"("IsUse":\d)"), "");
            return lines;
        };
        EXPECT_EQ(contents(held), contents(kept)) << "the client's presets differ from the server's";
    }

    /// Read-only: the code's account, and the session's ping.
    static void ShowTheCodesAccount(AccountFaults& test, const RequestFailure& failure) {
        CWebREQ_AccountTransferInfo info;
        info.TransferUUID = "0123456789ABCDEF";
        (void)test.FailThrough(NetworkServiceType::GameService, info, failure);
    }

    /// The server's hours of the daily, weekly and monthly resets, asked without a session.
    static void ResetTimes(AccountFaults& test, const RequestFailure& failure) {
        (void)test.FailThrough(NetworkServiceType::GameService, CWebREQ_DailyReset(), failure);
    }

    static void Ping(AccountFaults& test, const RequestFailure& failure) {
        (void)test.FailThrough(NetworkServiceType::GameService, CWebREQ_Ping(), failure);
    }
};

const AccountRequest AccountRequests[] = {
    {"SignUp", AccountFault::SignUp},
    {"SignInById", AccountFault::SignInById},
    {"Register", AccountFault::Register},
    {"Withdraw", AccountFault::Withdraw},
    {"AgreeToTransfer", AccountFault::AgreeToTransfer},
    {"MailTheCode", AccountFault::MailTheCode},
    {"Transfer", AccountFault::Transfer},
    {"WipeProgress", AccountFault::WipeProgress},
    {"ChoosePreset", AccountFault::ChoosePreset},
    {"ShowTheCodesAccount", AccountFault::ShowTheCodesAccount},
    {"ResetTimes", AccountFault::ResetTimes},
    {"Ping", AccountFault::Ping},
};

TEST_P(AccountFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    const int restarts = Screen->Restarts;
    request.walk(*this, failure);
    if (Screen->Restarts != restarts) SignIn();
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Account, AccountFault,
                         testing::Combine(testing::ValuesIn(AccountRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
