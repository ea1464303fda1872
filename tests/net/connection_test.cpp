/*
 * Tests the path of a request: it gets a number, passes or waits for the lock and is sent; its
 * answer is applied before the sender hears of it, or the failure is retried, shown in a prompt or
 * followed by a restart. Most tests use one small command whose answer writes its value to a
 * static, which tells whether and when an answer was applied. Others cover logins and account
 * transfer, the text used for hashing, and the HTTP client's log. Answers come from a scripted
 * service, and the screen records prompts, restarts and locks for the tests to read.
 */
#include "base/strings.h"
#include "engine/io/crypto.h"
#include "engine/log.h"
#include "engine/net/http_log.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/account/transfer_messages.h"
#include "net/client_error_manager.h"
#include "net/game_error_code.h"
#include "net/network_error_manager.h"
#include "net/project_setting.h"
#include "net/service_test.h"
#include "net/web_manager.h"
#include "player/player.h"

#include <array>
#include <exception>
#include <stdexcept>

namespace {

// The value of the last applied answer, with 0 meaning that none was applied, so an answer meant
// to be noticed needs another value. It outlives a test, which is why the fixture's constructor
// resets it.
int s_CounterApplied = 0;

struct CounterAnswer : CWebResponseBase {
    int Value = 0;
    REFLECT(CounterAnswer, Value)

    void OnApply(const CWebRequestBase&) override { s_CounterApplied = Value; }
    // Code 77 counts as dealt with here, so the player sees no prompt for it; other codes take the
    // base's handling.
    bool OnError(const CWebRequestBase& request) override { return code == 77 || CWebResponseBase::OnError(request); }
};

struct CounterRequest : CWebCommand<"test/counter", CounterAnswer> {
    REFLECT(CounterRequest)
};

struct ConnectionTest : ServiceTest {
    using Kind = ServiceReply::Kind;

    ConnectionTest() {
        s_CounterApplied = 0;
        // The standing answer, which takes over again whenever the answers queued by AnswerNext
        // are used up.
        Service.Answer(Counter, R"({"Value":5})");
    }

    bool RunToPrompt() {
        return RunUntil([&] { return !Screen->Prompts.empty(); });
    }

    // Counts each arrival at the service, so automatic repeats of one request are included.
    size_t Sent() const { return Service.Requests(Counter).size(); }
    CHttpGame& Gate() { return CNetwork::Instance()->HttpGame(); }

    const std::string Counter{CounterRequest::Path};
};

// Adds the static at the moment of resumption: 5 + 5 = 10 if the answer was applied first, 5 + 0 =
// 5 if the sender was resumed too early. Without an answer, seen is left alone.
Routine AwaitCounter(int* seen) {
    if (const auto answer = co_await CNetwork::Request(CounterRequest())) *seen = answer->Value + s_CounterApplied;
}

}  // namespace

TEST_F(ConnectionTest, TheSenderHearsOfAnAnswerAfterItIsApplied) {
    // Extra slashes at the end of the server address must not keep the request from reaching its
    // path.
    CProjectSetting::CurrentServerData()->GameServer += "//";
    int seen = 0;
    ASSERT_TRUE(RunToEnd(AwaitCounter(&seen)));
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(Service.Last(Counter).ToString(), R"({"UseRequestLock":true,"SessionID":"test-session","Nonce":1})");
}

// While the first request holds the lock, a second one with a callback is dropped with a warning,
// an awaited one is held until the lock is free, and one that does not use the lock goes out at
// once.
TEST_F(ConnectionTest, TheLockDropsCallbacksHoldsAwaitablesAndLetsUnlockedRequestsBy) {
    std::vector<std::string> heard;
    CNetwork::Request(CounterRequest(), [&](auto) { heard.push_back("first"); });
    EXPECT_EQ(Screen->IndicatorDelay, 3);
    CNetwork::Request(CounterRequest(), [&](auto) { heard.push_back("dropped"); });
    const auto waiting = CNetwork::Request(CounterRequest());
    CounterRequest unlocked;
    unlocked.UseRequestLock = false;
    CNetwork::Request(unlocked);

    ASSERT_TRUE(RunUntil([&] { return waiting.IsDone(); }));
    // Numbers are given when a request is made, not when it is sent: the first has 1, the dropped
    // one 2, the awaited one 3 and the unlocked one 4. So 2 never arrives, and 3 comes last
    // although it is lower than 4.
    std::vector<int64_t> nonces;
    for (const Json& request : Service.Requests(Counter)) nonces.push_back(request["Nonce"].AsInt64());
    // The unlocked request and the first are in flight together.
    EXPECT_TRUE(nonces == (std::vector<int64_t>{4, 1, 3}) || nonces == (std::vector<int64_t>{1, 4, 3}));
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    EXPECT_EQ(CountWarnings("Network request skipped."), 1);
    EXPECT_FALSE(Gate().IsLock());
    EXPECT_FALSE(Screen->IndicatorDelay);
}

TEST_F(ConnectionTest, ARequestUnderTheForcedBlockLeavesNeitherLockNorBlockChanged) {
    Gate().SetForceBlock(true);
    // The first answer is cut, so the request has to be repeated under the block as well before
    // the standing answer is applied.
    Service.AnswerNext(Counter, Kind::Cut);
    CNetwork::Request(CounterRequest(), nullptr);
    ExpectError("Request Error!");
    ASSERT_TRUE(RunUntil([] { return s_CounterApplied != 0; }));
    EXPECT_FALSE(Gate().IsLock());
    EXPECT_EQ(Screen->IndicatorDelay, 0);
}

TEST_F(ConnectionTest, FourRetriesThenTheQuestionAndYesStartsAfreshWithTheSameNonce) {
    // The first send and its 4 retries use up 5 drops and lead to the question. Yes starts a new
    // round, in which 4 more drops leave its last try, the 10th send, to succeed.
    Service.AnswerNext(Counter, Kind::Drop, 5 + 4);
    const auto request = CNetwork::Request(CounterRequest());
    ASSERT_TRUE(RunToPrompt());
    EXPECT_EQ(Sent(), 5);
    // Four pauses of 3 seconds lie between the five sends, 12 seconds in all.
    EXPECT_NEAR(Time::RealNow(), 4 * 3, 0.5);
    EXPECT_FALSE(Screen->IndicatorDelay);

    Screen->Press(true);
    Step(2);
    EXPECT_EQ(Screen->IndicatorDelay, 0);
    ASSERT_TRUE(RunUntil([&] { return request.IsDone(); }));
    EXPECT_TRUE(request.IsSucceeded());
    EXPECT_FALSE(request.HasGameError());
    // Whole bodies are compared, so all 10 sends must carry the same number and session.
    EXPECT_EQ(Service.Requests(Counter), std::vector<Json>(10, Service.Last(Counter)));
    EXPECT_FALSE(Screen->IndicatorDelay);
    EXPECT_EQ(Screen->Restarts, 0);
}

TEST_F(ConnectionTest, GivingUpOnARefusingServerRestarts) {
    const RefusingPort refusing;
    CProjectSetting::CurrentServerData()->GameServer = refusing.Url();
    CNetwork::Request(CounterRequest(), [](auto) { ADD_FAILURE(); });
    ASSERT_TRUE(RunToPrompt());
    EXPECT_EQ(Screen->Prompts[0].Title, "NETWORK ERROR (-102)");
    EXPECT_TRUE(Screen->Prompts[0].Message.ends_with("\n()"));  // no answer came, so nothing of it is shown

    Screen->Press(false);
    // Longer than the 3 seconds between retries, so a retry that went on after the refusal would
    // raise the error count below above 5.
    StepSeconds(5);
    EXPECT_EQ(TakeError("Request Error!"), 5);
    EXPECT_EQ(Screen->Restarts, 1);
    EXPECT_TRUE(Screen->Prompts.empty());
    EXPECT_FALSE(Gate().IsLock());
}

TEST_F(ConnectionTest, AStalledRequestIsRepeatedSixTimesWithoutAPause) {
    CWebManager::Instance()->RequestTimeout = 0.3;
    Service.Answer(Counter, Kind::Stall);
    const auto request = CNetwork::Request(CounterRequest());
    ASSERT_TRUE(RunToPrompt());
    // The first try and six repeats make seven timeouts, against four repeats for a dropped
    // connection.
    EXPECT_EQ(CountWarnings("Request TimedOut!"), 7);
    // One pause of 3 seconds, as taken after a dropped connection, would already break this limit.
    EXPECT_LT(Time::RealNow(), 1);

    // Given up on, the request ends with the record of its last failure.
    Screen->Press(false);
    ASSERT_TRUE(RunUntil([&] { return request.IsDone(); }));
    EXPECT_FALSE(request.IsSucceeded());
    EXPECT_TRUE(request.HasGameError());
    EXPECT_EQ(request.resData().ReturnErrCode, CGameErrorCode::TimeOut);
    EXPECT_EQ(Screen->Restarts, 1);
    EXPECT_TRUE(Screen->Prompts.empty()) << "the player is told once";
}

TEST_F(ConnectionTest, AnAnswerThatArrivedWholeIsNeverRetriedAndEachFailureHasItsPrompt) {
    const std::string codedReason = "503 " + Crypto::ToBase64(R"({"Message":"busy"})");
    // The field shown is the start of the prompt's title and message joined by a slash, empty
    // where no prompt may appear, and restarts tells what pressing yes leads to. For example, a
    // body with code 9 under status 400 keeps its 9, while an empty object under status 500 has no
    // code to give and ends as -1.
    const struct {
        ServiceReply reply;
        int code;
        std::string_view shown;
        bool restarts;
    } cases[] = {
        {ServiceReply::Code(77), 77, "", false},
        // Without a text table the notice leaves its missing text out and shows only the code.
        {ServiceReply::Code(1234), 1234, "SYS_DEFAULT_NOTIFY/\n(1234)", false},
        {ServiceReply::Code(108), 108, "SYS_DEFAULT_NOTIFY/SYS_INVALID_SESSION", true},
        {ServiceReply::Code(151), 151, "SYS_DEFAULT_NOTIFY/SYS_USER_DUPLICATE_HERO_NAME", false},
        {R"({"code":0,"Value":[1]})", -1, "SYS_DEFAULT_NOTIFY/\n(-1)", false},
        {{Kind::Wrapped, R"({"code":9})", "400 Bad"}, 9, "SYS_HTTP_BADREQUEST/", false},
        {{Kind::Wrapped, R"({"code":9,"Value":[1]})", "400 Bad"}, 9, "SYS_HTTP_BADREQUEST/", false},
        {{Kind::Wrapped, "{}", "500 Oops"}, -1, "SYS_HTTP_INTERNAL_ERROR/SYS_GAME_DISCONNECT_TOOLTIP", true},
        {{Kind::Wrapped, R"({"code":9,"message":"full"})", "500 Oops"}, 9, "SYS_HTTP_INTERNAL_ERROR/full", true},
        {{Kind::Raw, "", codedReason}, -1, "SYS_ERROR_PROTOCOL/SYS_DISCONNECTED_SERVER", true},
    };
    for (const auto& [reply, code, shown, restarts] : cases) {
        SCOPED_TRACE(reply.Status + " " + reply.Body);
        Screen->Restarts = 0;
        const auto request = Send(CounterRequest(), reply);
        EXPECT_FALSE(request.IsSucceeded());
        EXPECT_TRUE(request.HasGameError());
        EXPECT_EQ(request.resData().ReturnErrCode, code);
        EXPECT_FALSE(Gate().IsLock());

        ASSERT_EQ(Screen->Prompts.size(), shown.empty() ? 0 : 1);
        if (shown.empty()) continue;
        // Cut to the expected length, since a message may go on after the part that matters here.
        EXPECT_EQ((Screen->Prompts[0].Title + "/" + Screen->Prompts[0].Message).substr(0, shown.size()), shown);
        Screen->Press(true);
        EXPECT_EQ(Screen->Restarts, restarts);
    }
    // One send for each case: a failure reported in a complete answer is not repeated.
    EXPECT_EQ(Sent(), std::size(cases));
    EXPECT_EQ(s_CounterApplied, 0);
    TakeError("");
}

// An answer that arrives damaged or cut short may come from a request that the server carried out: it is sent again
// as a lost one is, and the player hears of it only once the automatic retries are used up.
TEST_F(ConnectionTest, AnAnswerThatCannotBeReadIsSentAgainLikeALostOne) {
    // The number says how many answers in a row are unreadable before the standing answer returns.
    const struct {
        ServiceReply reply;
        int unreadable;
    } cases[] = {
        {{Kind::Raw, "<html>"}, 2},
        {{Kind::Raw, ""}, 1},
        {R"({"code":0,"Val)", 4},
        {{Kind::Raw, "<html>"}, 5},
    };
    for (const auto& [reply, unreadable] : cases) {
        SCOPED_TRACE(std::to_string(unreadable) + " " + reply.Body);
        const size_t before = Sent();
        const double start = Time::RealNow();
        s_CounterApplied = 0;
        Service.AnswerNext(Counter, reply, unreadable);
        const auto request = CNetwork::Request(CounterRequest());
        ASSERT_TRUE(RunUntil([&] { return request.IsDone() || !Screen->Prompts.empty(); }));
        // One retry more than the constant is made, so 4 unreadable answers are still recovered
        // from and 5 are not.
        const bool givenUp = unreadable > CWebManager::ERROR_RETRY_MAX_COUNT + 1;
        // Two unreadable answers take 3 sends and 2 * 3 = 6 seconds. Five take 5 sends and 4 * 3 =
        // 12 seconds, as nothing is sent after the last one.
        EXPECT_EQ(Sent() - before, givenUp ? unreadable : unreadable + 1);
        EXPECT_NEAR(Time::RealNow() - start, (givenUp ? unreadable - 1 : unreadable) * 3, 0.5);
        const std::vector<Json> sent = Service.Requests(Counter);
        // The number has to stay the same in each repeat, as the server may have carried out the
        // request already.
        for (size_t i = before; i < sent.size(); ++i) EXPECT_EQ(sent[i]["Nonce"], sent[before]["Nonce"]);
        if (!givenUp) {
            EXPECT_TRUE(request.IsSucceeded());
            EXPECT_EQ(s_CounterApplied, 5);
            EXPECT_TRUE(Screen->Prompts.empty());
        } else {
            ASSERT_EQ(Screen->Prompts.size(), 1);
            EXPECT_THAT(Screen->Prompts[0].Title + "/" + Screen->Prompts[0].Message,
                        testing::StartsWith(GetML("SYS_DEFAULT_NOTIFY") + "/\n(-1)"));
            // The request ends while the prompt is still open: this is a notice, not the question
            // whether to try again that follows a lost connection.
            ASSERT_TRUE(RunUntil([&] { return request.IsDone(); }));
            EXPECT_FALSE(request.IsSucceeded());
            EXPECT_EQ(request.resData().ReturnErrCode, -1);
            EXPECT_EQ(s_CounterApplied, 0);
            Screen->Press(true);
            EXPECT_EQ(Screen->Restarts, 0);
        }
        EXPECT_FALSE(Gate().IsLock());
        EXPECT_FALSE(Screen->IndicatorDelay);
    }
    // One term for each case. The last case has 4 retries but 5 unreadable answers, because its
    // first send is not a retry.
    EXPECT_EQ(CountWarnings("Auto Retry Request"), 2 + 1 + 4 + 4);
    EXPECT_EQ(TakeError("Deserialize Error"), 2 + 1 + 4 + 5);
    TakeError("");
}

// Development builds offer to send the error report in place of the plain buttons.
TEST_F(ConnectionTest, TheErrorQuestionOffersARetryOnlyForARequestAndRestartsOnlyWhenAsked) {
    ASSERT_TRUE(CDebug::IsDebug());
    // With an address, yes means trying again and does not restart, and no restarts if restart is
    // set. Without one there is nothing to repeat, so yes sends the report and, with restart set,
    // restarts as well.
    const struct {
        std::string address;
        bool restart;
        bool pressYes;
        std::string yes, no;
        int restarts;
    } cases[] = {
        {"test/counter", true, true, "재요청", "오류 보내기", 0},
        {"test/counter", true, false, "재요청", "오류 보내기", 1},
        {"test/counter", false, false, "재요청", "오류 보내기", 0},
        {"", true, true, "오류 보내기", GetML("SYS_RESTART"), 1},
        {"", false, false, "오류 보내기", GetML("SYS_CANCEL"), 0},
    };
    for (const auto& [address, restart, pressYes, yes, no, restarts] : cases) {
        SCOPED_TRACE(address + (restart ? " restart" : "") + (pressYes ? " yes" : " no"));
        Screen->Restarts = 0;
        const Awaited<bool> answer =
            CNetwork::Instance()->ClientErrorMgr->SendErrorMsgResult("Title", "Message", restart, address);
        ASSERT_EQ(Screen->Prompts.size(), 1);
        EXPECT_EQ(Screen->Prompts[0].Title + "/" + Screen->Prompts[0].Message, "Title/Message");
        EXPECT_EQ(Screen->Prompts[0].Yes, yes);
        EXPECT_EQ(Screen->Prompts[0].No, no);
        Screen->Press(pressYes);
        EXPECT_EQ(answer.Result(), pressYes);
        EXPECT_EQ(Screen->Restarts, restarts);
    }
}

TEST_F(ConnectionTest, MaintenanceQuitsAndAMissingAddressSendsNothing) {
    Send(CounterRequest(), ServiceReply::Code(111));
    // With no server data there is no address to send to, and the request ends with -100.
    CProjectSetting::SetCurrentServerData(nullptr);
    ExpectError("res Data null");
    EXPECT_EQ(Send(CounterRequest()).resData().ReturnErrCode, -100);

    Screen->Press(true);
    EXPECT_TRUE(GetEngine().IsQuitting());
}

TEST_F(ConnectionTest, AnswersThatArriveAfterLogoutAreDropped) {
    CounterRequest unlocked;
    unlocked.UseRequestLock = false;
    CNetwork::Request(CounterRequest(), [](auto) { ADD_FAILURE(); });
    // Does not use the lock, so it can be under way together with the request above when the
    // logout comes.
    const auto awaited = CNetwork::Request(unlocked);
    CNetwork::Instance()->Logout();
    EXPECT_FALSE(Screen->IndicatorDelay);

    StepSeconds(1);
    // At least one request did reach the service, so there was an answer to drop.
    EXPECT_GE(Sent(), 1);
    EXPECT_EQ(s_CounterApplied, 0);
    // An awaitable from before the logout is left pending; it does not end with a failure.
    EXPECT_FALSE(awaited.IsDone());
    // A new request gets through, so the logout also released the lock that the first request
    // held.
    EXPECT_TRUE(Send(CounterRequest()));
}

TEST_F(ConnectionTest, SigningInStartsTheSessionAndNoSecretIsLoggedOrShown) {
    const LogCapture log;
    CWebREQ_LoginLogical login;
    login.ID = "mira";
    login.Password = "secret-password";
    // The user number is 2^53 + 1, which a double cannot hold, so a detour through floating point
    // would change it. The secret values all contain the word that is searched for below.
    ASSERT_TRUE(Send(login, R"({"SessionID":"secret-session","Nonce":40,"UserUID":"9007199254740993",
                               "AccountTransferInfo":{"UUID":"secret-code"}})"));
    EXPECT_EQ(Service.Last("account/loginLocal")["Password"], Json("secret-password"));
    EXPECT_EQ(CPlayer::UserUID(), 9007199254740993);

    CWebREQ_RegistAccount regist;
    regist.AccessToken = "secret-token";
    Send(regist, {Kind::Wrapped, R"({"SessionID":"secret-session"})", "500 Oops"});
    Send(regist, R"({"SessionID":"secret-session")");
    EXPECT_EQ(Service.Last("account/registAccount")["SessionID"], Json("secret-session"));
    // The login's answer set the count to 40, so the first registration went out with 41 and the
    // second with 42.
    EXPECT_EQ(Service.Last("account/registAccount")["Nonce"], Json(42));

    // The plain ID must be in the log, which proves that the login was captured and that the
    // search below can find something.
    EXPECT_TRUE(log.Contains("mira"));
    EXPECT_FALSE(log.Contains("secret"));
    for (const auto& prompt : Screen->Prompts) EXPECT_FALSE(Contains(prompt.Message, "secret"));
    TakeError("");
}

TEST_F(ConnectionTest, ALoginThatCannotBeUsedStoresNoSession) {
    // An answer that asks for a new version still counts as a success, but its session is not
    // taken over.
    EXPECT_TRUE(Send(CWebREQ_LoginLogical(), R"({"SessionID":"new","UserUID":"7","IsNewVersion":true})"));
    ExpectError("not a number");
    EXPECT_FALSE(Send(CWebREQ_LoginTemp(), R"({"SessionID":"new","UserUID":"seven"})"));
    EXPECT_EQ(CNetwork::Instance()->SessionID(), "test-session");
}

TEST_F(ConnectionTest, APlatformLoginWithoutTransferFlagsClearsThoseOfTheLastSession) {
    // Left from an earlier session; the answer below names neither flag, and both have to fall
    // back to 0 instead of staying at 1.
    CPlayer::TransferInfoData = WSTransferInfoData{.TransferConsent = 1, .TransferComplete = 1};
    EXPECT_TRUE(Send(CWebREQ_LoginTemp(), R"({"SessionID":"next","Nonce":5,"UserUID":"0","AuthLevel":2})"));
    EXPECT_EQ(CNetwork::Instance()->SessionID(), "next");
    EXPECT_EQ(CPlayer::UserUID(), 0);
    EXPECT_EQ(CPlayer::TransferInfoData.TransferConsent, 0);
    EXPECT_EQ(CPlayer::TransferInfoData.TransferComplete, 0);
}

TEST_F(ConnectionTest, TheTransferConsentGivesNoIdAndTheTransferAnswersCountInTheTransferState) {
    CPlayer::AccountTransferData.reset();
    EXPECT_TRUE(Send(CWebREQ_TransferConsent(), "{}"));
    EXPECT_TRUE(Service.Last("account/transferConsent")["ID"].IsNull());
    EXPECT_EQ(CPlayer::AccountTransferData.value().TransferConsent, 1);
    // The answers are empty, so the count of 2 is kept on this side, one for each successful
    // answer.
    for (int mail = 0; mail < 2; ++mail) EXPECT_TRUE(Send(CWebREQ_UserSendAccountTransfer(), "{}"));
    EXPECT_EQ(CPlayer::AccountTransferData->SendMailCount, 2);
}

namespace {

struct HashedRequest : CWebCommand<"test/hashed", CounterAnswer> {
    int Count = 3;
    std::string Name = "abc";
    std::vector<int> Items = {1, 2};
    bool Flag = true;
    // Both kinds of mark take a member out of the joined text, Hash no less than IgnoreHash.
    static constexpr std::array HashMarks = {IgnoreHash("Flag"), Hash("Nonce")};
    REFLECT(HashedRequest, Count, Name, Items, Flag)
};

}  // namespace

TEST_F(ConnectionTest, TheHashDataJoinsTheUnmarkedPlainMembersInTheirOrder) {
    HashedRequest request;
    request.SessionID = "s";
    request.Nonce = 9;
    // The base's properties come first, without its lock flag, which is a field; the list, the marked flag and the
    // marked nonce are left out.
    EXPECT_EQ(CWebManager::GenerateHashData(request), "s3abc");
}

TEST_F(ConnectionTest, TheHttpClientsLogIsPassedOnFromItsLevelAndItsFailuresAskForARestart) {
    CNetworkErrorManager& manager = CNetworkErrorManager::Instance();
    ASSERT_TRUE(manager.IsInitialize());
    // The HTTP client reports straight to this manager, so the calls below take the same way as
    // its own messages.
    EXPECT_EQ(GetHttpLogger(), &manager);
    ASSERT_TRUE(CDebug::IsDebug());
    EXPECT_EQ(manager.Level, HttpLogLevel::Warning) << "development builds pass warnings on";

    manager.Verbose("HTTPRequest", "sent");
    manager.Information("HTTPRequest", "read");
    manager.Warning("HTTPRequest", "slow");
    EXPECT_EQ(CountWarnings("W [HTTPRequest]: slow"), 1);
    EXPECT_TRUE(Screen->Prompts.empty()) << "the milder levels show nothing";

    ExpectError("Err [HTTPRequest]: broken");
    manager.Error("HTTPRequest", "broken");
    ASSERT_EQ(Screen->Prompts.size(), 1);
    EXPECT_EQ(Screen->Prompts[0].Message, "Err [HTTPRequest]: broken");
    Screen->Restarts = 0;
    Screen->Press(true);
    EXPECT_EQ(Screen->Restarts, 1);

    // The transport's own connections only log.
    const std::runtime_error lost("lost");
    // The chain of exceptions is numbered from 1, so a single one is shown as entry 1.
    ExpectError("Ex [OverHTTP1]: reading - Message: 1: lost   StackTrace: null");
    manager.Exception("OverHTTP1", "reading", &lost);
    EXPECT_TRUE(Screen->Prompts.empty());

    // Any other division tells the player, with each exception from the top one inwards.
    const std::string line = "Ex [HTTPConnection]: opening - Message: 1: outer \n2: inner   StackTrace: null";
    ExpectError(line);
    try {
        try {
            throw std::runtime_error("inner");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& error) {
        // Called inside the handler, because the exception is passed by pointer and need not
        // outlive it. The nested one is reached through the outer one and becomes entry 2.
        manager.Exception("HTTPConnection", "opening", &error);
    }
    ASSERT_EQ(Screen->Prompts.size(), 1);
    EXPECT_EQ(Screen->Prompts[0].Title, GetML("SYS_ERROR_PROTOCOL"));
    EXPECT_EQ(Screen->Prompts[0].Message,
              GetML("SYS_DISCONNECTED_SERVER") + "\n클라이언트에서 발생한 에러입니다. 담당자에게 확인 부탁드립니다.");
    EXPECT_EQ(Screen->Prompts[0].Yes, "오류 보내기");
    EXPECT_EQ(Screen->Prompts[0].No, GetML("SYS_RESTART"));
    // Here yes sends the report and no restarts; the count of 2 includes the restart from the
    // error above.
    Screen->Press(false);
    EXPECT_EQ(Screen->Restarts, 2);

    // Outside development builds warnings are dropped and the box only restarts.
    manager.Level = HttpLogLevel::Error;
    manager.Warning("HTTPRequest", "slower");
    EXPECT_EQ(CountWarnings("slower"), 0);
    // The manager is a shared instance, so the level is put back for the tests that run after this
    // one.
    manager.Level = HttpLogLevel::Warning;
}
