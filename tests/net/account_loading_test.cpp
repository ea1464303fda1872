/*
 * Tests how the network layer waits out a maintenance, loads the account and changes the day, and
 * what some request builders send. A typical test scripts answers by path, sets the server time
 * where it matters, sends through CNetwork and steps the engine, then reads what the service
 * received and how the screen was left. Answers have to be in place before the engine is stepped.
 * Network and tutorial state lives in shared instances, so a test sets what it relies on.
 */
#include "data/table_test.h"
#include "engine/io/crypto.h"
#include "features/arena/arena_messages.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/account/login_messages.h"
#include "net/service_test.h"
#include "net/system_log.h"
#include "player/characters/character_deck.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/user/user_messages.h"

#include <gmock/gmock.h>

namespace {

struct AccountLoadingTest : ServiceTest {
    /// Signed in on the 5th, and now at that second of the day's last minute.
    void NearMidnight(int second) {
        // The day check draws its line inside this minute: at second 58 a ping is still sent, at
        // 59 it already counts as the next day's.
        CPlayer::SetServerTime(DateTime(2026, 3, 5, 23, 59, second));
        CNetwork::Instance()->LoginDay = 5;
    }

    // ServerLocalTime is fixed, so the arguments alone decide the state: a start at 00:00:00 on
    // the 6th is under way, one at 00:00:02 has not begun. The title travels as Base64 and is
    // shown decoded.
    static std::string MaintenanceAnswer(const std::string& start, const std::string& end) {
        CWebRES_Maintenance answer;
        answer.ServerLocalTime = "2026-03-06 00:00:01";
        answer.Maintenance.emplace();
        answer.Maintenance->StartDate = start;
        answer.Maintenance->EndDate = end;
        answer.Maintenance->Title = {{"ENGLISH", Crypto::ToBase64("Repairs")}};
        return ToJson(answer);
    }

    const std::string Maintenance{CWebREQ_Maintenance::Path};
};

}  // namespace

TEST_F(AccountLoadingTest, AMaintenanceIsWaitedOutAndThenAskedAboutAgain) {
    // From the answer's 00:00:01 to this end are 5 seconds, so the wait still holds after 4 and is
    // over after 4 + 3 = 7.
    Service.AnswerNext(Maintenance, MaintenanceAnswer("2026-03-06 00:00:00", "2026-03-06 00:00:06"));
    // Answers the question asked after the wait; this maintenance starts a day later, so it does
    // not hold the login up.
    Service.AnswerNext(Maintenance, MaintenanceAnswer("2026-03-07 00:00:00", "2026-03-07 01:00:00"));
    bool over = false;
    CNetwork::Instance()->RequestMaintenance([&] { over = true; });

    StepSeconds(4);
    EXPECT_FALSE(over);
    EXPECT_TRUE(Screen->Maintenance.value_or("").starts_with("Repairs: "));
    StepSeconds(3);
    EXPECT_TRUE(over);
    EXPECT_FALSE(Screen->Maintenance);
    EXPECT_EQ(Service.Paths().size(), 2);
}

TEST_F(AccountLoadingTest, AMaintenanceNotYetBegunLetsTheLoginGoOnAndOneUnderWayCountsDownInHours) {
    // The answers' server time is one second past midnight.
    Service.AnswerNext(Maintenance, MaintenanceAnswer("2026-03-06 00:00:02", "2026-03-06 01:00:00"));
    bool over = false;
    CNetwork::Instance()->RequestMaintenance([&] { over = true; });
    ASSERT_TRUE(RunUntil([&] { return over; }, 0.5));
    EXPECT_FALSE(Screen->Maintenance);

    over = false;
    // The language an earlier test left behind would read no text from this row.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_PVP_LIST_RESET_MES" English="back in {0}"/>)");
    // From 00:00:01 on the 6th to 02:05:10 on the 7th is 24:00:00 + 02:05:09, shown as 26:05:09:
    // the hours run past 24 and no days are split off.
    Service.AnswerNext(Maintenance, MaintenanceAnswer("2026-03-06 00:00:00", "2026-03-07 02:05:10"));
    CNetwork::Instance()->RequestMaintenance([&] { over = true; });
    StepSeconds(0.5);
    EXPECT_FALSE(over);
    EXPECT_THAT(Screen->Maintenance.value_or(""), testing::EndsWith("\n\nback in 26:05:09"));
}

// The sends succeed for different reasons: the clock, the kind of request, the intro or the
// tutorial. Each flag is cleared before the next send so that no exemption covers for another.
TEST_F(AccountLoadingTest, TheDayCheckSparesTheDayItselfTheIntroAndMarkedAnswers) {
    NearMidnight(58);
    EXPECT_TRUE(Send(CWebREQ_Ping(), "{}"));
    NearMidnight(59);
    EXPECT_TRUE(Send(CWebREQ_Maintenance(), "{}"));
    EXPECT_TRUE(Send(CWebREQ_DungeonComplete(), "{}"));
    Screen->InIntro = true;
    EXPECT_TRUE(Send(CWebREQ_Ping(), "{}"));
    Screen->InIntro = false;
    CTutorialManager::Instance().IsTutorial = true;
    EXPECT_TRUE(Send(CWebREQ_Ping(), "{}"));
    CTutorialManager::Instance().IsTutorial = false;
    EXPECT_FALSE(CNetwork::Instance()->IsChangingDay);
}

// The same request passes at second 59 in the test above; being in a remains battle takes that
// exemption away. The dropped request is done at once, without an answer.
TEST_F(AccountLoadingTest, ARemainsBattleCannotBeCompletedOnTheNextDay) {
    NearMidnight(59);
    Screen->InRemainsBattle = true;
    const auto dropped = CNetwork::Request(CWebREQ_DungeonComplete());
    EXPECT_TRUE(dropped.IsDone());
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(Service.Paths().empty());
    EXPECT_TRUE(CNetwork::Instance()->IsChangingDay);
    EXPECT_TRUE(Screen->WindowsLocked);
    EXPECT_EQ(Screen->IndicatorDelay, 0);
}

TEST_F(AccountLoadingTest, AFailedAccountRequestEndsTheLoadingWithoutItsContinuation) {
    for (const char* path : {"account/maintenance", "user/info", "user/asset", "user/character", "user/etc"})
        Service.Answer(path, "{}");
    Service.AnswerNext("user/item", ServiceReply::Code(151));
    bool loaded = false;
    CNetwork::Instance()->RequestUserInfo([&] { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return std::ranges::count(Service.Paths(), "user/item") == 1; }));
    // The wait above ends when the request is received, not when its answer is handled. The second
    // stepped after this gives a wrong continuation time to show.
    Screen->PressAll(false);
    StepSeconds(1);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(std::ranges::count(Service.Paths(), "user/etc"), 0) << "nothing after the failed request is sent";
    TakeError("");
}

TEST_F(AccountLoadingTest, AFailedReloadBlocksNothingAndTheNextRequestStartsOver) {
    NearMidnight(59);
    // Answer stays in force, unlike AnswerNext, so both rounds meet the same refusal.
    Service.Answer(Maintenance, ServiceReply::Code(151));
    for (const size_t round : {1, 2}) {
        EXPECT_TRUE(CNetwork::Request(CWebREQ_Ping()).IsDone());
        CNetwork::Request(CWebREQ_Ping(), [](auto) { ADD_FAILURE(); });
        EXPECT_TRUE(Screen->WindowsLocked);

        ASSERT_TRUE(RunUntil([] { return !CNetwork::Instance()->IsChangingDay; }));
        // Holds one maintenance request after round 1 and two after round 2: each reload stops at
        // its first request, and none of the pings is sent.
        EXPECT_EQ(Service.Paths(), std::vector(round, Maintenance));
        EXPECT_FALSE(Screen->WindowsLocked);
        EXPECT_FALSE(Screen->IndicatorDelay);
    }
}

TEST_F(AccountLoadingTest, TheBuildersSendTheOutcomeAsItWasAndDropOnlyALoneZeroSelection) {
    Service.Answer("pvp/finishArena", "{}");
    CNetwork::ReqPvpFinishArena(PVP_BATTLE_RESULT_TYPE::DRAW, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !Service.Last("pvp/finishArena").IsNull(); }));
    EXPECT_EQ(Service.Last("pvp/finishArena")["BattleResultType"].AsInt64(), int(PVP_BATTLE_RESULT_TYPE::DRAW));

    Service.Answer("dungeon/complete", "{}");
    // A list of exactly one 0 goes out empty, while two zeros go out as they are, so zeros are not
    // filtered one by one.
    for (const auto& [selection, sent] : {std::pair{std::vector{0}, "[]"}, std::pair{std::vector{0, 0}, "[0,0]"}}) {
        CWebREQ_DungeonComplete result;
        result.MainPieceRewardSelectList = selection;
        const auto sending = CNetwork::DungeonComplete(result);
        ASSERT_TRUE(RunUntil([&] { return sending.IsDone(); }));
        EXPECT_EQ(Service.Last("dungeon/complete")["MainPieceRewardSelectList"].ToString(), sent);
    }

    // Before signing in, a tutorial step is not sent at all.
    CNetwork::Instance()->HttpGame().Disconnect();
    // The callback fails the test if it runs: the caller gets no answer, not even a null one.
    CNetwork::ReqTutorialStep(3, [](auto) { ADD_FAILURE(); });
    StepSeconds(1);
    EXPECT_TRUE(Service.Requests("user/tutorialComplete").empty());
}

TEST_F(AccountLoadingTest, ATutorialStepTellsARefusalByTheAnswersCodeAndSaysItWasNotSaved) {
    std::vector<int> codes;
    // A missing answer is recorded as -1, which keeps it apart from a refusal, whose answer
    // arrives with a code. The wait ends on the first entry, so codes has to be empty before each
    // call.
    const auto step = [&] {
        CNetwork::ReqTutorialStep(
            7, [&](const Shared<CWebRES_UserTutorialStep>& answer) { codes.push_back(answer ? answer->code : -1); });
        ASSERT_TRUE(RunUntil([&] { return !codes.empty(); }));
    };
    Service.AnswerNext("user/tutorialComplete", "{}");
    step();
    EXPECT_EQ(codes, std::vector{0});
    EXPECT_TRUE(Screen->Toasts.empty());

    codes.clear();
    Service.AnswerNext("user/tutorialComplete", ServiceReply::Code(int(SYSTEM_LOG::SL_USER_TUTORIAL_2)));
    step();
    EXPECT_EQ(codes, std::vector{1});
    EXPECT_EQ(Screen->Toasts, std::vector<std::string>{GetML("SYS_CANNOT_SAVED_TUTORIAL")});
    EXPECT_EQ(Service.Requests("user/tutorialComplete").back()["TutorialID"].AsInt64(), 7);
}

// Having nothing to save is reported at once as a null answer: the callback runs before the engine
// is stepped, and the awaitable is done without a value. The second stepped at the end would
// reveal an update sent late.
TEST_F(AccountLoadingTest, UnchangedTeamsAreNotSentAndTheCallerHearsNothingAtOnce) {
    const RequestBuilders::Decks baseline{MakeShared<CCharacterDeck>()};
    int called = 0;
    CNetwork::ReqCharacterDeckSave(baseline, [&](const Shared<CWebRES_UserDeckUpdate>& answer) {
        EXPECT_EQ(answer, nullptr);
        ++called;
    });
    EXPECT_EQ(called, 1);
    const auto saving = CNetwork::ReqCharacterDeckSave(baseline);
    EXPECT_TRUE(saving.IsDone());
    EXPECT_FALSE(saving);
    StepSeconds(1);
    EXPECT_TRUE(Service.Requests("user/deckUpdate").empty());
}

TEST_F(AccountLoadingTest, ADefenceTeamUpdateSaysWhetherItIsWholeAndNeverHoldsTheScreen) {
    CCharacterDeck deck;
    deck.BlindDeck = {1, 0, 1, 0};
    for (const bool all : {true, false}) {
        // The two flags are passed as opposites, so a builder that mixed them up would fail in
        // both rounds.
        const CWebREQ_PVPDeckUpdate request = CWebREQ_PVPDeckUpdate::From(all, !all, deck);
        EXPECT_EQ(request.UpDateType, all ? CWebREQ_PVPDeckUpdate::PVP_DECK_UPDATE_TYPE::ALL
                                          : CWebREQ_PVPDeckUpdate::PVP_DECK_UPDATE_TYPE::BATTLE_POWER);
        EXPECT_EQ(int(request.UpDateType), all ? 0 : 1);
        EXPECT_EQ(request.IsNeedUpdateDeck, !all);
        EXPECT_FALSE(request.UseRequestLock);
        EXPECT_EQ(request.Deck.BlindDeck, deck.BlindDeck);
    }
}

// A new day reloads the account and then the day's contents, each after the one before, and the player is told.
TEST_F(AccountLoadingTest, ANewDayReloadsTheAccountAndThenTheDaysContentsInTurn) {
    NearMidnight(59);
    // Compared whole with what the service received, so a request that is missing, added or moved
    // fails the test.
    const std::vector<std::string> expected = {"account/maintenance",
                                               "user/info",
                                               "user/asset",
                                               "user/character",
                                               "user/item",
                                               "user/etc",
                                               "user/lobby",
                                               "user/tutorialInfo",
                                               "dungeon/pveInfo",
                                               "dungeon/info",
                                               "dungeon/sideStoryInfo",
                                               "remains/info",
                                               "event/info",
                                               "attendance/info",
                                               "mission/demiurgeInfo",
                                               "mission/info",
                                               "battlePass/info",
                                               "facility/info",
                                               "exploration/info",
                                               "gift/info",
                                               "synchro/info",
                                               "adventure/info",
                                               "monadGate/info",
                                               "singularity/info"};
    for (const std::string& path : expected) Service.Answer(path, "{}");
    Service.Answer("user/info", R"({"UserInfo":{},"ResetInfo":{}})");

    // The ping that finds the new day is dropped, not put off: it is done at once and does not
    // appear among the expected paths.
    EXPECT_TRUE(CNetwork::Request(CWebREQ_Ping()).IsDone());
    ASSERT_TRUE(RunUntil([&] { return Screen->ChangedDays == 1; }, 30));
    EXPECT_EQ(Service.Paths(), expected);
    EXPECT_FALSE(CNetwork::Instance()->IsChangingDay);
    EXPECT_FALSE(Screen->WindowsLocked);
    EXPECT_FALSE(Screen->IndicatorDelay);
    TakeError("");  // the answers leave the contents empty, and some of them say so
}
