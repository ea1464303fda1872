/*
 * Tests that a rename is paid for once, and not lost after its answer, when the connection, the
 * answer or the server fails. Faults are injected for the rename path, a request is sent through
 * the client or straight to the server, and the name and crystals left show what was kept. The
 * fixture spends the free first rename and notes the balance, from which the later checks count
 * the price. The last test covers only the text form of a fault.
 */
#include "base/json.h"
#include "engine/io/crypto.h"
#include "foundation/text.h"
#include "net/web_manager.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

#include <thread>

namespace {

constexpr int RenamePrice = 100;
const std::string RenamePath(CWebREQ_UserHeroName::Path);

CWebREQ_UserHeroName RenameTo(const std::string& name) {
    CWebREQ_UserHeroName request;
    request.HeroName = Crypto::ToBase64(name);
    return request;
}

/// The first name is free, so that every rename in a test costs crystals.
class ServerFaultTest : public ServerTest {
protected:
    ServerFaultTest() {
        EXPECT_TRUE(Send(RenameTo("Mira")));
        Crystals = CPlayer::GetCrystalAssetQuantity();
    }

    // Leaves out the fixture's own free rename, so a test starts at 0.
    int Attempts() { return Local.Count(RenamePath) - 1; }

    // Counts the price from the balance in Crystals: two paid renames must leave it 200 lower. A
    // test that grants crystals has to read Crystals again first.
    void ExpectName(const std::string& name, int timesPaid) {
        EXPECT_EQ(CPlayer::HeroName(), name);
        EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), Crystals - timesPaid * RenamePrice);
        ExpectAgreement();
    }

    int64_t Crystals = 0;
};

}  // namespace

TEST_F(ServerFaultTest, AnAnswerThatIsLostOrUnreadableIsAskedForAgainAndPaidForOnce) {
    int renames = 0;
    for (const FaultKind kind : {FaultKind::HangUp, FaultKind::Drop, FaultKind::Cut, FaultKind::Garbage}) {
        SCOPED_TRACE(EnumName(kind));
        const std::string name = "Élan" + EnumName(kind);
        // The fault strikes twice, so the third attempt gets through. Each kind adds 3 attempts,
        // 3, 6, 9 and 12 in all, but only one payment.
        Local.Inject({RenamePath, kind, 0, 2});
        EXPECT_TRUE(Send(RenameTo(name)));
        EXPECT_EQ(Attempts(), 3 * ++renames);
        EXPECT_TRUE(Screen->Prompts.empty());
        if (kind == FaultKind::Garbage) EXPECT_EQ(TakeError("Deserialize Error"), 2);
        ExpectName(name, renames);
    }
}

TEST_F(ServerFaultTest, AStalledAnswerTimesOutAndIsPaidForOnce) {
    Local.Inject({RenamePath, FaultKind::Delay, 3600});
    CWebManager::Instance()->RequestTimeout = 1;
    EXPECT_TRUE(Send(RenameTo("Oriel")));
    // Put back before the checks, as the manager is shared and a timeout of 1 would carry over
    // into later tests.
    CWebManager::Instance()->RequestTimeout = CWebManager::REQUEST_TIMEOUT;
    EXPECT_GE(Attempts(), 2);
    ExpectName("Oriel", 1);
}

TEST_F(ServerFaultTest, WhenTheServerIsGoneThePlayerIsAskedAndARetryFindsTheKeptAnswer) {
    Local.Inject({RenamePath, FaultKind::Drop});
    const auto sent = CNetwork::Request(RenameTo("Oriel"));
    // The server may be killed only once the first attempt has reached it; otherwise there would
    // be no kept answer for the retry to find.
    ASSERT_TRUE(RunUntil([&] { return Attempts() == 1; }));
    Local.Kill();

    ASSERT_TRUE(RunUntil([&] { return !Screen->Prompts.empty(); }));
    // The request stays open while the player is asked, so pressing true finishes this same
    // request instead of starting a new one.
    EXPECT_FALSE(sent.IsDone());
    Local.Restart();
    Screen->Press(true);
    ASSERT_TRUE(RunUntil([&] { return sent.IsDone(); }));
    EXPECT_TRUE(sent);
    EXPECT_EQ(Screen->Restarts, 0);
    ExpectName("Oriel", 1);
}

TEST_F(ServerFaultTest, AFailureThatCannotBeRetriedIsShownAndSigningInAgainFindsWhatTheServerKept) {
    struct Case {
        Fault fault;
        const char* textKey;
        bool committed;
    };
    // The committed case has to come last: it changes the kept name to Oriel, while the cases
    // before it expect Mira. Its count of faults outlasts the client's own retries.
    const Case cases[] = {
        {{RenamePath, FaultKind::Status, 500}, "SYS_GAME_DISCONNECT_TOOLTIP", false},
        {{RenamePath, FaultKind::ExpireSession}, "SYS_INVALID_SESSION", false},
        {{RenamePath, FaultKind::Garbage, 0, CWebManager::ERROR_RETRY_MAX_COUNT + 2}, "SYS_BADREQUEST_MSG", true}};

    int attempts = 0;
    for (const auto& [fault, textKey, committed] : cases) {
        SCOPED_TRACE(EnumName(fault.Kind));
        Local.Inject(fault);
        const auto sent = CNetwork::Request(RenameTo("Oriel"));
        ASSERT_TRUE(RunUntil([&] { return !Screen->Prompts.empty(); }));
        EXPECT_THAT(Screen->Prompts[0].Message, testing::StartsWith(GetML(textKey)));
        Screen->Press(false);
        ASSERT_TRUE(RunUntil([&] { return sent.IsDone(); }));
        EXPECT_FALSE(sent);
        // The attempts match the fault's count, so it is used up and cannot strike in the next
        // case.
        EXPECT_EQ(Attempts(), attempts += fault.Times);
        // Even where the server kept the rename, the client shows the old name until it signs in
        // again.
        EXPECT_EQ(CPlayer::HeroName(), "Mira");
        TakeError("");

        SignIn();
        // The flag doubles as the number of payments: false is 0 and true is 1.
        ExpectName(committed ? "Oriel" : "Mira", committed);
    }
    EXPECT_EQ(Screen->Restarts, 2);
}

TEST_F(ServerFaultTest, ANewDayReloadsTheAccountInPlaceOfTheRequest) {
    Local.SetTime(Local.Now().AddDays(1));
    // The client's clock is moved along with the server's. The rename then never reaches the
    // server, as the 0 attempts below show, and has to be sent again after the reload.
    CPlayer::SetServerTime(Local.Now());

    EXPECT_FALSE(Send(RenameTo("Oriel")));
    ASSERT_TRUE(RunUntil([&] { return Screen->ChangedDays == 1; }));
    EXPECT_EQ(Attempts(), 0);
    EXPECT_TRUE(Screen->Prompts.empty());
    EXPECT_EQ(CPlayer::m_ResetTimeDaily, Local.Now().Date());

    EXPECT_TRUE(Send(RenameTo("Oriel")));
    ExpectName("Oriel", 1);
}

TEST_F(ServerFaultTest, KilledAmidRequestsItLosesNoAnsweredOneAndKeepsNoHalfOfOne) {
    // Enough for a million renames, so the sender does not run out of crystals before the kill.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL), 100'000'000);
    Crystals = CPlayer::GetCrystalAssetQuantity();

    std::atomic<int> answered = 0;
    std::atomic<bool> ended = false;
    // The session is copied here, on the main thread, before the sender starts. The count rises
    // only after an answer with status 200, since any other status leaves the loop first.
    std::thread sender([&, session = CNetwork::Instance()->SessionID()] {
        for (;; ++answered) {
            // Numbered from 10, as a name has two characters at least.
            CWebREQ_UserHeroName request = RenameTo(std::to_string(answered + 10));
            request.SessionID = session;
            // Steps down by 3, so that each request has a nonce of its own.
            request.Nonce = 1'000'000 - 3 * answered;
            if (Local.Fetch("api/" + RenamePath, ToJson(request)).Status != 200) break;
        }
        // Lets the main thread stop waiting if the sender fails before 20 answers.
        ended = true;
    });
    while (answered < 20 && !ended) std::this_thread::yield();
    Local.Kill();
    // Joined before any assertion, since leaving the test with a running thread would end the
    // program. It also makes the count final.
    sender.join();
    ASSERT_GE(answered, 20);

    // The request under way may have been kept without its answer getting out.
    Local.Restart();
    LoadAccount();
    // The first name is 10, so name 29 means 20 renames kept. With 20 answered, the name is 29, or
    // 30 if the one under way was kept too, and the price paid must be 2,000 or 2,100 to match.
    const int kept = std::stoi(CPlayer::HeroName()) - 9;
    EXPECT_THAT(kept, testing::AnyOf(answered.load(), answered + 1));
    ExpectName(std::to_string(kept + 9), kept);
}

// The form is path=kind:value:times. The value defaults to 0 and the times to 1, and the kind may
// be in lower case. An empty path, an unknown kind, a value that is no number, 0 times or a fourth
// field gives no fault.
TEST(ServerFaultSetting, ReadsAPathAKindAndItsValueAndTimes) {
    struct Case {
        const char* text;
        std::optional<Fault> fault;
    };
    const Case cases[] = {
        {"dungeon/complete=Garbage", Fault{"dungeon/complete", FaultKind::Garbage, 0, 1}},
        {"user/info=status:500:3", Fault{"user/info", FaultKind::Status, 500, 3}},
        {"patch/=Delay:5", Fault{"patch/", FaultKind::Delay, 5, 1}},
        {"user/info", std::nullopt},
        {"=Drop", std::nullopt},
        {"user/info=Sometimes", std::nullopt},
        {"user/info=Status:lots", std::nullopt},
        {"user/info=Drop:0:0", std::nullopt},
        {"user/info=Drop:0:1:2", std::nullopt},
    };
    for (const auto& [text, fault] : cases) {
        const std::optional<Fault> read = ParseFault(text);
        ASSERT_EQ(read.has_value(), fault.has_value()) << text;
        if (read) EXPECT_EQ(ToJson(*read), ToJson(*fault)) << text;
    }
}
