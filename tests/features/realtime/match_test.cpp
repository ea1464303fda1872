#include "features/realtime/model/match.h"
#include "battle/rules/formula.h"
#include "data/pvp/pvp_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/room.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "net/network.h"
#include "net/recording_screen.h"

namespace {

constexpr int64_t DraftMe = 11;
constexpr int64_t DraftRival = 22;

struct RealtimeMatchTest : TableTest {
    RealtimeMatchTest() { CNetwork::Instance()->Screen = Screen; }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    CPvpRealtimeMatch& Match() { return Manager().PvpRealtimeMatch(); }

    /// The player is the second of the catch notice, so the rival picks first.
    void StartMatch() {
        Manager().MyMatchUserUID = DraftMe;
        Match().SetMatch(900);
        WSPvpUserBaseData first;
        first.MatchUserUID = DraftRival;
        WSPvpUserBaseData second;
        second.MatchUserUID = DraftMe;
        ASSERT_TRUE(Match().StartMatch({first, second}));
    }

    void FollowPickOrder(int pickIndex) {
        constexpr int order[] = {0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
        Match().ChangeOrder(Match().OrderUserUIDs.at(size_t(order[pickIndex])), pickIndex + 1);
    }
};

}  // namespace

TEST_F(RealtimeMatchTest, EverythingAnswersNeutrallyBeforeTheServerHasSpoken) {
    CPVPRealTimeManager& manager = Manager();
    EXPECT_EQ(manager.LeagueType(), PVP_REALTIME_LEAGUE_TYPE::NONE);
    EXPECT_EQ(manager.SeasonID(), 0);
    EXPECT_EQ(manager.MatchType(), MATCH_TYPE::NORMAL);
    EXPECT_EQ(manager.PLACEMENT_COUNT(), 0);
    EXPECT_EQ(manager.PvpServerTime(), DateTime::Min());
    EXPECT_TRUE(manager.SeasonBanCharacterList().empty());
    EXPECT_TRUE(manager.GetTotalBan().empty());
    EXPECT_FALSE(manager.GetMyUserData());
    EXPECT_FALSE(manager.CanAnyGetReward());
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(manager.Latency(), 300);

    const CPvpRealtimeMatch& match = Match();
    EXPECT_FALSE(match.IsMatched());
    EXPECT_FALSE(match.IsGameEnter());
    EXPECT_FALSE(match.IsGameReady());
    EXPECT_FALSE(match.GetMatchInfo(TEAM_TYPE::USER));
    EXPECT_EQ(match.GetMatchUserByCharacterUID(5), 0);
    EXPECT_EQ(match.CurrentFieldSkillID(), 0);
    int drawn = -1;
    EXPECT_FALSE(CPvpRealtimeMatch::GetRandomRange(0, 10, drawn));
    EXPECT_EQ(drawn, 0);

    EXPECT_FALSE(manager.PvpRealtimeRoom().CurrentRoomData);
    CPvPRealtimeTactics& tactics = manager.PvPRealtimeTactics();
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), -1);
    EXPECT_FALSE(tactics.GetCurrentDeck());
    EXPECT_EQ(tactics.GetDeckAce(0), 0);
    EXPECT_TRUE(tactics.GetCharacterDataList().empty());

    ExpectError("index must be 0 or 1.");
    EXPECT_EQ(match.GetMatchUserUID(2), 0);
}

TEST_F(RealtimeMatchTest, TheSharedGeneratorGivesTheServersSequenceAndEndsWithItsMatch) {
    StartMatch();
    CPvpWebResponse_NotiGameEnter enter;
    enter.Seed = 42;
    Match().SetGameEnter(enter);

    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) {
        int value = 0;
        ASSERT_TRUE(CPvpRealtimeMatch::GetRandomRange(0, 1000, value));
        draws.push_back(value);
    }
    EXPECT_EQ(draws, (std::vector{668, 140, 125, 522, 168}));
    EXPECT_EQ(CPvpRealtimeMatch::GetCurrentRandomIndex(), 5);

    int same = 0;
    ASSERT_TRUE(CPvpRealtimeMatch::GetRandomRange(5, 5, same));
    EXPECT_EQ(same, 5);
    CPvpRealtimeMatch::SyncRandomIndex(10);
    CPvpRealtimeMatch::SyncRandomIndex(3);
    EXPECT_EQ(CPvpRealtimeMatch::GetCurrentRandomIndex(), 10);

    // The next battle, of whatever kind, draws from its own random again.
    Match().SetGameEnd(DraftMe);
    EXPECT_FALSE(CFormula::BattleGenerator);
    int value = 0;
    EXPECT_FALSE(CPvpRealtimeMatch::GetRandomRange(0, 10, value));

    // One that some other owner put there is not the match's to take.
    CFormula::BattleGenerator.emplace(7);
    Match().Clear();
    EXPECT_TRUE(CFormula::BattleGenerator);
    CFormula::BattleGenerator.reset();

    Match().SetGameEnter(enter);
    Manager().Restart();
    EXPECT_FALSE(CFormula::BattleGenerator);
}

TEST_F(RealtimeMatchTest, TheDraftFollowsThePickOrderOfOneTwoTwoTwoTwoOne) {
    StartMatch();
    EXPECT_TRUE(Match().IsMyMatch());
    EXPECT_EQ(Match().GetMatchInfo(TEAM_TYPE::USER)->MatchUserUID(), DraftMe);
    EXPECT_EQ(Match().CurrentOrderUserUID, DraftRival);

    struct Step {
        int myStep;
        bool nextSame;
        int64_t next;
    };
    const Step steps[] = {{1, false, DraftMe}, {1, true, DraftMe}, {2, false, DraftRival}, {2, true, DraftRival},
                          {3, false, DraftMe}, {3, true, DraftMe}, {4, false, DraftRival}, {4, true, DraftRival},
                          {5, false, DraftMe}, {5, false, 0}};
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(index);
        FollowPickOrder(index);
        EXPECT_EQ(Match().PickPhaseCurrentMyStep(), steps[index].myStep);
        EXPECT_EQ(Match().IsNextTurnSame(), steps[index].nextSame);
        EXPECT_EQ(Match().NextOrderUID(), steps[index].next);
        Match().PickCharacter({2000001 + index});
    }
    EXPECT_EQ(Match().TotalCharacterList.size(), 10u);
    EXPECT_EQ(Match().GetMatchInfoByUID(DraftRival)->m_PickCharacterIDList,
              (std::vector{2000001, 2000004, 2000005, 2000008, 2000009}));

    Match().ChangeOrder(DraftMe, 11);
    Match().PickCharacter({2000100});
    EXPECT_EQ(Match().TotalCharacterList.size(), 10u) << "an eleventh pick is ignored";
    EXPECT_EQ(Match().PickPhaseCurrentMyStep(), 0);

    Match().ChangeOrder(DraftMe, 4);
    Match().ChangeOrder(DraftRival, 0);
    EXPECT_EQ(Match().PickPhaseCurrentMyStep(), 2) << "step 0 keeps pick index 3";

    Match().BanCharacter(DraftRival, {2000200});
    EXPECT_FALSE(Match().CanSelectCharacter(2000200));
    EXPECT_FALSE(Match().CanSelectCharacter(2000001));
    EXPECT_TRUE(Match().CanSelectCharacter(2000300));
    EXPECT_EQ(Match().ExceptCharacter({2000001, 2000300, 2000200}), (std::vector{2000300}));
}

TEST_F(RealtimeMatchTest, AMatchWithoutTwoUsersDoesNotStart) {
    WSPvpUserBaseData alone;
    alone.MatchUserUID = DraftMe;
    EXPECT_FALSE(Match().StartMatch({alone}));
    EXPECT_FALSE(Match().IsMatchStarted);
}

TEST_F(RealtimeMatchTest, TheFourthRunOutGivesTheMatchUpAfterAWarningAtTheThird) {
    StartMatch();
    EXPECT_FALSE(Match().AddPenaltyCount());
    EXPECT_FALSE(Match().AddPenaltyCount());
    EXPECT_FALSE(Match().AddPenaltyCount());
    EXPECT_EQ(Screen->Toasts.size(), 1u) << "the third warns";
    EXPECT_FALSE(Match().IsPenaltyGiveUp);
    EXPECT_TRUE(Match().AddPenaltyCount());
    EXPECT_TRUE(Match().IsPenaltyGiveUp);
}

TEST_F(RealtimeMatchTest, ATurnRefusedAfterTheServerTookTheGiveUpIsNotShown) {
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="MATCH_ERROR_MESSAGE_1003" English="Not now"/>)");
    const auto refuseTurn = [] {
        CPvpWebResponse_SkillTurn answer;
        answer.code = 1003;
        answer.OnError(CPvpWebRequest_SkillTurn());
    };
    StartMatch();
    refuseTurn();
    ASSERT_EQ(Screen->Prompts.size(), 1u) << "a refusal in a running match is shown";

    CPvpWebResponse_GiveUp().OnApply(CPvpWebRequest_GiveUp());
    refuseTurn();
    EXPECT_EQ(Screen->Prompts.size(), 1u) << "the result follows a give-up, not a refusal";

    StartMatch();
    refuseTurn();
    EXPECT_EQ(Screen->Prompts.size(), 2u) << "the next match shows its refusals again";
}

TEST_F(RealtimeMatchTest, AMatchThatEndedWhileAwayIsWonByWhomTheServerCountedAWin) {
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet,
             R"(<Row ID="1" SeasonID="1" LeagueType="MASTER_LEAGUE" StartDate="0" EndDate="0"/>)");
    struct Case {
        int wins;
        int losses;
        int64_t winner;
    };
    for (const Case test : {Case{1, 0, DraftMe}, Case{0, 1, DraftRival}, Case{0, 0, 0}}) {
        SCOPED_TRACE(test.winner);
        Manager().SetPvpRealtimeEnterData(
            {MATCH_TYPE::FRIENDLY, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});
        StartMatch();
        WSPvpUserBaseData fresh;
        fresh.MatchUserUID = DraftMe;
        fresh.RankDataMaster = {.Rank = 3, .Win = test.wins, .Lose = test.losses};
        Manager().AddUserData(fresh);

        Match().LastMatchUID = 900;
        Match().CheckMatchFinished();
        EXPECT_TRUE(Match().IsMatchStarted) << "the server still holds it";

        Match().LastMatchUID = 0;
        Match().CheckMatchFinished();
        EXPECT_FALSE(Match().IsMatchStarted);
        EXPECT_EQ(Match().WinnerUID, test.winner);
    }
}

TEST_F(RealtimeMatchTest, GlobalBansAreSortedByReasonAndOnlyRealCharactersAreBanned) {
    Manager().SetGlobalBanInfo({{2000003, 3}, {2000001, 1}, {0, 2}});
    std::vector<int> reasons;
    for (const auto& ban : Manager().GlobalBanInfoList) reasons.push_back(ban.ReasonID());
    EXPECT_EQ(reasons, (std::vector{1, 2, 3}));
    EXPECT_EQ(std::vector(Manager().GlobalBanCharacterList.begin(), Manager().GlobalBanCharacterList.end()),
              (std::vector{2000001, 2000003}));
    EXPECT_EQ(Manager().GlobalBanInfoList.front().GetReasonText(), GetML("SYS_PVP_REALTIME_BAN_REASON_1"));
}

TEST_F(RealtimeMatchTest, ARestartForgetsTheSessionTheEntryAndTheRewards) {
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet,
             R"(<Row ID="1" SeasonID="1" LeagueType="MASTER_LEAGUE" StartDate="0" EndDate="0"/>)");
    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});
    StartMatch();
    Manager().SetFavoriteCharacterIDList({2000001});
    Manager().SetGlobalBanInfo({{2000002, 1}});
    Manager().SetMatchReward({{.SeasonID = 1, .SeasonTier = 2, .SeasonReward = 5}});
    Manager().IsLogin = true;
    ASSERT_TRUE(Manager().CanAnyGetReward());
    ASSERT_EQ(Manager().LeagueType(), PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);

    ResetSingletons();
    EXPECT_FALSE(Manager().IsLogin);
    EXPECT_EQ(Manager().LeagueType(), PVP_REALTIME_LEAGUE_TYPE::NONE);
    EXPECT_TRUE(Manager().PvpRealTimeFavoriteCharacterIDList().empty());
    EXPECT_TRUE(Manager().GetTotalBan().empty());
    EXPECT_FALSE(Manager().CanAnyGetReward());
    EXPECT_FALSE(Match().IsMatchStarted);
    EXPECT_FALSE(Match().IsMatched());
    EXPECT_FALSE(Match().GetMatchInfo(TEAM_TYPE::USER));
}

TEST_F(RealtimeMatchTest, RecordsAreReadInTheEnteredLeagueAndPlacementEndsWithItsGames) {
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet, R"(
        <Row ID="1" SeasonID="1" LeagueType="MASTER_LEAGUE" StartDate="0" EndDate="0"/>
        <Row ID="2" SeasonID="1" LeagueType="TACTICS_LEAGUE" StartDate="0" EndDate="0"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PVP_REALTIME_PLACEMENT_COUNT_1" ValueString="5"/>)");

    WSPvpUserBaseData wire;
    wire.RankDataMaster = {.Rank = 5, .Tier = 3, .Win = 3, .Lose = 2};
    wire.RankDataTactics = {.Rank = 5, .Tier = 7, .Win = 3, .Lose = 1};
    EXPECT_EQ(wire.Tier(), 0) << "no league is entered";

    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});
    EXPECT_EQ(wire.Tier(), 3);
    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(2)});
    EXPECT_EQ(wire.Tier(), 3) << "the wire record keeps the league that it was first read in";

    const CPvpRealtimeUserData user(wire);
    EXPECT_EQ(user.Tier(), 7);
    EXPECT_EQ(Manager().PLACEMENT_COUNT(), 5);
    EXPECT_TRUE(user.IsPlacement()) << "four games of five";
    wire.RankDataTactics.Win = 4;
    EXPECT_FALSE(CPvpRealtimeUserData(wire).IsPlacement());
    wire.RankDataTactics.Rank = 0;
    EXPECT_TRUE(CPvpRealtimeUserData(wire).IsPlacement()) << "no rank yet";
}
