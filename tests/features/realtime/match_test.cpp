/*
 * Checks the real-time battle model without a server by building the server's answers and notices
 * by hand and applying them. The manager is shared and holds the entry data, the match, the room
 * and the tactics teams; the entry's season and league decide how records, bans and field skills
 * are read. Most checks therefore set the entry first, then start a match, then apply a notice. A
 * recording screen collects toasts and prompts, and random draws and event listeners are followed
 * through the manager as well.
 */
#include "features/realtime/model/match.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "data/pvp/pvp_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/room.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "player/player.h"
#include "ui/display/time_texts.h"

namespace {

// The uids of the local user and of the opponent; just the difference between them matters.
constexpr int64_t DraftMe = 11;
constexpr int64_t DraftRival = 22;

// Puts a recording screen in place of the real one so that messages can be counted. Screen is
// built by its initialiser before the constructor's body hands it to the network.
struct RealtimeMatchTest : TableTest {
    RealtimeMatchTest() { CNetwork::Instance()->Screen = Screen; }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    CPvpRealtimeMatch& Match() { return Manager().PvpRealtimeMatch(); }

    /// The player is the second of the catch notice, so the rival picks first.
    void StartMatch() {
        // Set before the match starts, so that it can tell which of the two users is the local
        // one.
        Manager().MyMatchUserUID = DraftMe;
        Match().SetMatch(900);
        WSPvpUserBaseData first;
        first.MatchUserUID = DraftRival;
        WSPvpUserBaseData second;
        second.MatchUserUID = DraftMe;
        ASSERT_TRUE(Match().StartMatch({first, second}));
    }

    // Gives the turn to whoever owns a pick. The table holds places in OrderUserUIDs, 0 for the
    // rival and 1 for the player, while ChangeOrder counts from one: pick index 3 belongs to the
    // rival and is sent as step 4.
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
    // Starts at -1 so that the 0 below shows that a refused draw still writes its output.
    int drawn = -1;
    EXPECT_FALSE(CPvpRealtimeMatch::GetRandomRange(0, 10, drawn));
    EXPECT_EQ(drawn, 0);

    EXPECT_FALSE(manager.PvpRealtimeRoom().CurrentRoomData);
    CPvPRealtimeTactics& tactics = manager.PvPRealtimeTactics();
    EXPECT_EQ(tactics.GetCurrentDefaultDeckNum(), -1);
    EXPECT_FALSE(tactics.GetCurrentDeck());
    EXPECT_EQ(tactics.GetDeckAce(0), 0);
    EXPECT_TRUE(tactics.GetCharacterDataList().empty());

    // Announces the logged error beforehand, since an index of 2 is logged as well as answered
    // with 0.
    ExpectError("index must be 0 or 1.");
    EXPECT_EQ(match.GetMatchUserUID(2), 0);
}

TEST_F(RealtimeMatchTest, TheSharedGeneratorGivesTheServersSequenceAndOutlivesItsMatch) {
    StartMatch();
    CPvpWebResponse_NotiGameEnter enter;
    // The seed fixes the whole sequence, so the draws below can be compared with exact numbers.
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

    // A range whose two ends are equal gives that end and is not refused.
    int same = 0;
    ASSERT_TRUE(CPvpRealtimeMatch::GetRandomRange(5, 5, same));
    EXPECT_EQ(same, 5);
    // Syncing moves the index forward only: 10 is taken, and 3, being behind it, changes nothing.
    CPvpRealtimeMatch::SyncRandomIndex(10);
    CPvpRealtimeMatch::SyncRandomIndex(3);
    EXPECT_EQ(CPvpRealtimeMatch::GetCurrentRandomIndex(), 10);

    // The match's end, its clearing and the session's end leave it: every later battle of the process draws from it.
    Match().SetGameEnd(DraftMe);
    Match().Clear();
    Manager().Restart();
    int value = 0;
    EXPECT_TRUE(CPvpRealtimeMatch::GetRandomRange(0, 10, value));
    // The index stood at 10 and one draw was made, so none of the three calls above reset it.
    EXPECT_EQ(CPvpRealtimeMatch::GetCurrentRandomIndex(), 11);

    // The next game's entry starts the server's new sequence from its first draw.
    Match().SetGameEnter(enter);
    EXPECT_EQ(CPvpRealtimeMatch::GetCurrentRandomIndex(), 0);
    ASSERT_TRUE(CPvpRealtimeMatch::GetRandomRange(0, 1000, value));
    EXPECT_EQ(value, 668);
    // The battle's own draws take the next value of the same sequence and count on the same index.
    EXPECT_EQ(CFormula::GetBattleRandomRange(0, 1000), 140);
    // One draw made directly, 668, and one made through the battle's formula, 140.
    EXPECT_EQ(CPvpRealtimeMatch::GetCurrentRandomIndex(), 2);
}

TEST_F(RealtimeMatchTest, TheDraftFollowsThePickOrderOfOneTwoTwoTwoTwoOne) {
    StartMatch();
    EXPECT_TRUE(Match().IsMyMatch());
    EXPECT_EQ(Match().GetMatchInfo(TEAM_TYPE::USER)->MatchUserUID(), DraftMe);
    EXPECT_EQ(Match().CurrentOrderUserUID, DraftRival);

    // What is expected during a pick: which of their own five picks the user in turn is making,
    // whether the same user picks next, and who that is, with 0 after the last pick.
    struct Step {
        int myStep;
        bool nextSame;
        int64_t next;
    };
    // Index 3 is the rival's second pick and index 4 the third, so the row for 3 says 2 and that
    // the next turn is the same user's.
    const Step steps[] = {{1, false, DraftMe}, {1, true, DraftMe}, {2, false, DraftRival}, {2, true, DraftRival},
                          {3, false, DraftMe}, {3, true, DraftMe}, {4, false, DraftRival}, {4, true, DraftRival},
                          {5, false, DraftMe}, {5, false, 0}};
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(index);
        FollowPickOrder(index);
        EXPECT_EQ(Match().PickPhaseCurrentMyStep(), steps[index].myStep);
        EXPECT_EQ(Match().IsNextTurnSame(), steps[index].nextSame);
        EXPECT_EQ(Match().NextOrderUID(), steps[index].next);
        // The pick goes to the user in turn. The rival has the indexes 0, 3, 4, 7 and 8, which
        // gives the ids ending in 1, 4, 5, 8 and 9 below.
        Match().PickCharacter({2000001 + index});
    }
    EXPECT_EQ(Match().TotalCharacterList.size(), 10u);
    EXPECT_EQ(Match().GetMatchInfoByUID(DraftRival)->m_PickCharacterIDList,
              (std::vector{2000001, 2000004, 2000005, 2000008, 2000009}));

    // Step 11 lies beyond the ten picks: the character is not added and the own step falls to 0.
    Match().ChangeOrder(DraftMe, 11);
    Match().PickCharacter({2000100});
    EXPECT_EQ(Match().TotalCharacterList.size(), 10u) << "an eleventh pick is ignored";
    EXPECT_EQ(Match().PickPhaseCurrentMyStep(), 0);

    // Step 4 is pick index 3, the second pick of the side that owns it. Step 0 carries no pick, so
    // the index and the answer 2 remain.
    Match().ChangeOrder(DraftMe, 4);
    Match().ChangeOrder(DraftRival, 0);
    EXPECT_EQ(Match().PickPhaseCurrentMyStep(), 2) << "step 0 keeps pick index 3";

    // One id is now banned and 2000001 was picked earlier; both are refused for that, and
    // ExceptCharacter leaves just the third.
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
    // A single toast after three calls also shows that the first two were silent.
    EXPECT_EQ(Screen->Toasts.size(), 1u) << "the third warns";
    EXPECT_FALSE(Match().IsPenaltyGiveUp);
    EXPECT_TRUE(Match().AddPenaltyCount());
    EXPECT_TRUE(Match().IsPenaltyGiveUp);
}

TEST_F(RealtimeMatchTest, ATurnRefusedAfterTheServerTookTheGiveUpIsNotShown) {
    // The code needs a text to be shown at all; without this row the checks for silence would pass
    // for the wrong reason.
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="MATCH_ERROR_MESSAGE_1003" English="Not now"/>)");
    // Hands the refusal straight to the answer's error path, as if the server had turned down a
    // skill turn.
    const auto refuseTurn = [] {
        CPvpWebResponse_SkillTurn answer;
        answer.code = 1003;
        answer.OnError(CPvpWebRequest_SkillTurn());
    };
    StartMatch();
    refuseTurn();
    ASSERT_EQ(Screen->Prompts.size(), 1u) << "a refusal in a running match is shown";

    // The match has not been ended here, so it is the accepted give-up that silences the refusal.
    CPvpWebResponse_GiveUp().OnApply(CPvpWebRequest_GiveUp());
    refuseTurn();
    EXPECT_EQ(Screen->Prompts.size(), 1u) << "the result follows a give-up, not a refusal";

    // Starting a match takes back the silence that the give-up set.
    StartMatch();
    refuseTurn();
    EXPECT_EQ(Screen->Prompts.size(), 2u) << "the next match shows its refusals again";
}

TEST_F(RealtimeMatchTest, ACatchInAFriendlyRoomKeepsTheRoomsMatchAndStillStartsIt) {
    CPvpWebResponse_NotiMatchCatch catched;
    catched.MatchUID = 900;
    catched.UserList.resize(2);
    catched.UserList[0].MatchUserUID = DraftRival;
    catched.UserList[1].MatchUserUID = DraftMe;
    Manager().MyMatchUserUID = DraftMe;
    Manager().PvpRealtimeRoom().CurrentRoomData = MakeShared<CPvpRoomData>();
    // The room's match has a uid of its own, different from the 900 in the notice, so it shows
    // which of the two is kept.
    Match().SetMatch(777);
    catched.OnNotify();
    EXPECT_EQ(Match().MatchUID, 777);
    EXPECT_TRUE(Match().IsMatchStarted);

    // Without a room the same notice decides the match's uid.
    Manager().PvpRealtimeRoom().CurrentRoomData = nullptr;
    catched.OnNotify();
    EXPECT_EQ(Match().MatchUID, 900);
}

TEST_F(RealtimeMatchTest, TheGameEnterAndTheDraftsChoicesGoOnlyWhileTheMatchRuns) {
    // Asks the five requests afresh at each call, so one lambda serves before, during and after
    // the match.
    const auto sendable = [] {
        return std::vector<bool>{CPvpWebRequest_GameEnter().CanSend(), CPvpWebRequest_BanCharacter(7).CanSend(),
                                 CPvpWebRequest_PickCharacter(7).CanSend(),
                                 CPvpWebRequest_LastBanCharacter(7).CanSend(), CPvpWebRequest_DeckPosition().CanSend()};
    };
    EXPECT_EQ(sendable(), std::vector<bool>(5, false));
    StartMatch();
    EXPECT_EQ(sendable(), std::vector<bool>(5, true));
    Match().MatchFinished();
    EXPECT_EQ(sendable(), std::vector<bool>(5, false)) << "a ban after the match has stopped is not sent";
}

TEST_F(RealtimeMatchTest, AResultMovesOnlyTheLocalUsersPointsAndIsRecordedEitherWay) {
    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::FRIENDLY, nullptr});
    // The rival wins in both calls. What changes is whose reward the notice carries, and that
    // alone decides whether the player's points move.
    const auto result = [](int64_t uid, int64_t points) {
        CPvpWebResponse_NotiResult notice;
        notice.WinnerUID = DraftRival;
        notice.Reward = {{.MatchUserUID = uid, .RewardPoint = points}};
        notice.OnNotify();
    };
    CPlayer::SetAsset(ASSET_TYPE::AT_PVP_REAL, 100);
    StartMatch();
    // The reward belongs to the rival, so the player keeps 100, but the winner is recorded and the
    // match ends.
    result(DraftRival, 30);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_PVP_REAL), 100);
    EXPECT_EQ(Match().ChangePvpRealPoint, 0);
    EXPECT_EQ(Match().WinnerUID, DraftRival);
    EXPECT_FALSE(Match().IsMatchStarted);

    StartMatch();
    // The points are a change and may be negative: 100 - 25 leaves 75.
    result(DraftMe, -25);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_PVP_REAL), 75);
    EXPECT_EQ(Match().ChangePvpRealPoint, -25);

    // A turn refused once the match is over is not shown.
    CPvpWebResponse_UseSkill refused;
    refused.code = 1003;
    refused.OnError(CPvpWebRequest_UseSkill());
    EXPECT_TRUE(Screen->Prompts.empty());
}

TEST_F(RealtimeMatchTest, TheArenaOpensFromItsLevelAndCharacterCountWhichTheTacticsLeagueDoesNotAsk) {
    using enum PVP_REALTIME_LEAGUE_TYPE;
    // A character count of 0 is met by anyone, which leaves the level of 20 to decide.
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="REALTIME_ARENA_UNLOCK_ACCOUNT_LEVEL" ValueString="20"/>
        <Row ID="REALTIME_ARENA_UNLOCK_CHARACTER_COUNT" ValueString="0"/>)");
    // Kept to be put back at the end, because the level belongs to the player and not to the
    // fixture.
    const int level = CPlayer::UserLevel();
    // One level short of the limit.
    CPlayer::SetUserLevel(19);
    EXPECT_FALSE(Manager().IsOpenPvpRealtime(MATCH_TYPE::NORMAL, MASTER_LEAGUE, false));
    EXPECT_TRUE(Screen->Toasts.empty()) << "no message unless asked for";
    EXPECT_FALSE(Manager().IsOpenPvpRealtime(MATCH_TYPE::FRIENDLY, NONE, true));
    EXPECT_EQ(Screen->Toasts, std::vector{GetML("SYS_REALTIME_ARENA_UNLOCK_MES", 20, 0)});
    // Still at level 19: the tactics league passes where the master league was refused.
    EXPECT_TRUE(Manager().IsOpenPvpRealtime(MATCH_TYPE::NORMAL, TACTICS_LEAGUE, true));
    CPlayer::SetUserLevel(20);
    EXPECT_TRUE(Manager().IsOpenPvpRealtime(MATCH_TYPE::NORMAL, MASTER_LEAGUE, true));
    // The count is still the one from the refusal, so neither successful call added a message.
    EXPECT_EQ(Screen->Toasts.size(), 1u);
    CPlayer::SetUserLevel(level);
}

// After a season's last week and before its end the server settles it; after its exchange no season holds the league.
// Either way a ranked entry tells the player and connects to nothing.
TEST_F(RealtimeMatchTest, ARankedEntryWhileItsSeasonIsSettledOrOverGoesNoFurther) {
    // The last week ends on 28 February, the season on 31 March and the exchange on 7 April. The
    // two dates tried below fall into the gap after the last week and past the exchange.
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet, R"(
        <Row ID="7" SeasonID="7" SeasonWeekNum="1" LeagueType="MASTER_LEAGUE" StartDate="2026-01-01 00:00:00"
             EndDate="2026-03-31 00:00:00" ExchangeDate="2026-04-07 00:00:00" WeekStartDate="2026-01-01 00:00:00"
             WeekEndDate="2026-02-28 00:00:00" DayOfWeek="DOW_ALL"/>)");
    const auto season = PvpTables::Instance().GetPvpRealtimeScheduleTemplet(7);
    ASSERT_TRUE(season);
    // Back to the value it has before a match server has told its time, so that the player's
    // server clock, set in the lambda, decides.
    Manager().SetPvpServerTime(DateTime::Min());
    // Entering is asked about right after the call: a refused entry must not leave the manager
    // waiting for a connection.
    const auto enter = [&](std::string_view now) {
        CPlayer::SetServerTime(*DateTime::Parse(now));
        Manager().EnterPvpRealtime({MATCH_TYPE::NORMAL, season}, std::nullopt, false, false);
        EXPECT_FALSE(Manager().IsEntering()) << now;
    };

    // Between the last week and the season's end: a passing toast, and no prompt.
    enter("2026-03-10 00:00:00");
    EXPECT_EQ(Screen->Toasts, std::vector{GetML("SYS_PVP_CALCULATE")});
    EXPECT_TRUE(Screen->Prompts.empty());

    // A day after the exchange: a prompt this time, while the toast count stays at the one from
    // before.
    enter("2026-04-08 00:00:00");
    ASSERT_EQ(Screen->Prompts.size(), 1u);
    EXPECT_EQ(Screen->Prompts[0].Message, GetML("SYS_REALTIME_ARENA_REFRESH_MSG_02"));
    EXPECT_TRUE(Screen->Prompts[0].Ordinary) << "a notice among the windows, not the connection's own";
    EXPECT_EQ(Screen->Toasts.size(), 1u);
}

TEST_F(RealtimeMatchTest, AFieldSkillIsAnnouncedOnceWhileItHoldsAndAgainWhenItComesBack) {
    LoadRows(
        TEMPLET_TYPE::PVPRealTimeScheduleTemplet,
        R"(<Row ID="1" SeasonID="1" LeagueType="MASTER_LEAGUE" StartDate="0" EndDate="0" FieldSkillGroupID="7"/>)");
    // The season names group 7, and a row holds from its turn until the next row's turn: turn 2
    // has no row and stays with 71.
    LoadRows(TEMPLET_TYPE::PVPRealTimeFieldSkillTemplet, R"(
        <Row ID="71" FieldSkillGroupID="7" Turn="1" DMG="150"/>
        <Row ID="72" FieldSkillGroupID="7" Turn="3" ReduceReceiveHeal="200" BuffChance="30"/>)");
    // The field skill group is found through the entered season, so the entry has to come before
    // SetFieldSkill.
    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});

    Match().SetFieldSkill(0);
    EXPECT_EQ(Match().CurrentFieldSkillID(), 0) << "none before the first turn of the group";
    // The announcements are counted in total, not for the step alone.
    struct Step {
        int turn, skill;
        size_t announced;
    };
    // Turn 2 keeps skill 71 and adds no toast. Going back to turn 1 brings 71 in again after 72,
    // which counts as a change and makes the third toast.
    for (const Step step : {Step{1, 71, 1}, Step{2, 71, 1}, Step{3, 72, 2}, Step{1, 71, 3}}) {
        Match().SetFieldSkill(step.turn);
        EXPECT_EQ(Match().CurrentFieldSkillID(), step.skill) << "turn " << step.turn;
        EXPECT_EQ(Screen->PositiveToasts.size(), step.announced) << "turn " << step.turn;
    }
    EXPECT_EQ(Match().FieldSkillDmg(), 150);
    EXPECT_TRUE(Screen->Toasts.empty());
    // The text joins the effects that the row sets. The heal value is shown as a tenth, 200 as
    // 20.0, while the chance of 30 is shown as it is.
    EXPECT_EQ(CPvpRealtimeMatch::GetFieldSkillText(72), GetML("SYS_PVP_REALTIME_FIELD_SKILL_REDUCERECEIVEHEAL", 20.0) +
                                                            GetML("SYS_PERIOD") +
                                                            GetML("SYS_PVP_REALTIME_FIELD_SKILL_BUFFCHANCE", 30));
    // An id without a row gives an empty text.
    EXPECT_EQ(CPvpRealtimeMatch::GetFieldSkillText(99), "");
}

TEST_F(RealtimeMatchTest, AMatchThatEndedWhileAwayIsWonByWhomTheServerCountedAWin) {
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet,
             R"(<Row ID="1" SeasonID="1" LeagueType="MASTER_LEAGUE" StartDate="0" EndDate="0"/>)");
    // The wins and losses that the server reports afterwards, and who must have won by them, with
    // 0 for nobody.
    struct Case {
        int wins;
        int losses;
        int64_t winner;
    };
    for (const Case test : {Case{1, 0, DraftMe}, Case{0, 1, DraftRival}, Case{0, 0, 0}}) {
        SCOPED_TRACE(test.winner);
        // The master league has to be entered for the master record below to be the one that is
        // read.
        Manager().SetPvpRealtimeEnterData(
            {MATCH_TYPE::FRIENDLY, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});
        StartMatch();
        // The users of StartMatch carry no wins or losses, so a Win of 1 here is one more than at
        // the start and makes the player the winner. With both still 0 nothing was counted, and
        // the match has no winner.
        WSPvpUserBaseData fresh;
        fresh.MatchUserUID = DraftMe;
        fresh.RankDataMaster = {.Rank = 3, .Win = test.wins, .Lose = test.losses};
        Manager().AddUserData(fresh);

        // The same uid that StartMatch gave the match, so the match is still running and the check
        // must leave it alone.
        Match().LastMatchUID = 900;
        Match().CheckMatchFinished();
        EXPECT_TRUE(Match().IsMatchStarted) << "the server still holds it";

        // No match is held any longer, so the check ends it and works out the winner from the
        // fresh record.
        Match().LastMatchUID = 0;
        Match().CheckMatchFinished();
        EXPECT_FALSE(Match().IsMatchStarted);
        EXPECT_EQ(Match().WinnerUID, test.winner);
        EXPECT_EQ(TakeError("ended in a draw"), test.winner == 0 ? 1 : 0) << "a draw is logged as an error";
    }
}

TEST_F(RealtimeMatchTest, GlobalBansAreSortedByReasonAndOnlyRealCharactersAreBanned) {
    // Each pair is a character and a reason. The pair with character 0 stays in the list that is
    // shown, hence three reasons, but adds nobody to the banned characters.
    Manager().SetGlobalBanInfo({{2000003, 3}, {2000001, 1}, {0, 2}});
    std::vector<int> reasons;
    for (const auto& ban : Manager().GlobalBanInfoList) reasons.push_back(ban.ReasonID());
    EXPECT_EQ(reasons, (std::vector{1, 2, 3}));
    EXPECT_EQ(std::vector(Manager().GlobalBanCharacterList.begin(), Manager().GlobalBanCharacterList.end()),
              (std::vector{2000001, 2000003}));
    EXPECT_EQ(Manager().GlobalBanInfoList.front().GetReasonText(), GetML("SYS_PVP_REALTIME_BAN_REASON_1"));
}

TEST_F(RealtimeMatchTest, TheSeasonBansAnElementOrAClassAndAddsItsCharactersToTheGlobalOnes) {
    // The season bans 7 and 8 by id, and also the fire element and the mage class.
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet,
             R"(<Row ID="1" SeasonID="1" LeagueType="MASTER_LEAGUE" StartDate="0" EndDate="0"
                     GlobalBanCharacterList="7,8" GlobalBanElement="CET_FIRE" GlobalBanClass="CCT_MAGE"/>)");
    // Character 7 is caught by its element, 8 by its class, and 9 by neither.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7" Element="CET_FIRE" Class="CCT_DEFENDER"/>
                                                <Row ID="8" Element="CET_WATER" Class="CCT_MAGE"/>
                                                <Row ID="9" Element="CET_WATER" Class="CCT_DEFENDER"/>)");
    // Character 7 is in the season's list as well, so the total of three below shows that the two
    // lists are merged without doubles.
    Manager().SetGlobalBanInfo({{9, 1}, {7, 2}});
    EXPECT_EQ(Manager().GetTotalBan().size(), 2u) << "no season is entered";
    EXPECT_FALSE(Manager().IsElementOrClassBanned(7));

    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});
    const OrderedSet<int> total = Manager().GetTotalBan();
    std::vector<int> banned(total.begin(), total.end());
    // Sorted because the check is about which characters are banned, not about their order.
    std::ranges::sort(banned);
    EXPECT_EQ(banned, (std::vector{7, 8, 9})) << "each character once";
    const struct {
        int character;
        bool banned;
    } cases[] = {{7, true}, {8, true}, {9, false}, {99, false}};
    for (const auto& test : cases)
        EXPECT_EQ(Manager().IsElementOrClassBanned(test.character), test.banned) << test.character;
}

TEST_F(RealtimeMatchTest, ALoginKeepsTheClockWithoutATimeAndBanInformationFollowsTheEntrysLeague) {
    CPvpWebResponse_PvpLogin login;
    login.MatchSessionID = "session-2";
    login.MatchUID = 77;
    login.ServerTime = "2026-12-28T12:00:00Z";
    login.OnApply(CPvpWebRequest_PvpLogin());
    EXPECT_EQ(Manager().LastMatchSessionID, "session-2");
    EXPECT_EQ(Match().LastMatchUID, 77);
    // The missing time is skipped but the uid of 0 is not: it replaces 77 and says that no match
    // is waiting.
    login.ServerTime.clear();
    login.MatchUID = 0;
    login.OnApply(CPvpWebRequest_PvpLogin());
    EXPECT_EQ(Manager().PvpServerTime(), DateTime::Parse("2026-12-28T12:00:00Z")) << "a login without a time";
    EXPECT_EQ(Match().LastMatchUID, 0);

    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet,
             R"(<Row ID="1" SeasonID="1" LeagueType="MASTER_LEAGUE" StartDate="0" EndDate="0"/>
                <Row ID="2" SeasonID="1" LeagueType="TACTICS_LEAGUE" StartDate="0" EndDate="0"/>)");
    // The answer carries a list for each league, with a different character in each, so the result
    // tells which list was taken.
    CPvpWebResponse_GlobalBanInfo bans;
    bans.GlobalBanInfoMaster = {{2000001, 1}};
    bans.GlobalBanTacticsInfo = {{2000003, 1}};
    // Resets first, so that no ban from the call before is left, and enters before applying,
    // because the answer is sorted by the league entered at that moment.
    const auto bannedIn = [&](MATCH_TYPE type, int schedule) {
        ResetSingletons();
        Manager().SetPvpRealtimeEnterData({type, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(schedule)});
        bans.OnApply(CPvpWebRequest_GlobalBanInfo());
        return std::vector(Manager().GlobalBanCharacterList.begin(), Manager().GlobalBanCharacterList.end());
    };
    EXPECT_EQ(bannedIn(MATCH_TYPE::NORMAL, 1), std::vector{2000001});
    EXPECT_EQ(bannedIn(MATCH_TYPE::NORMAL, 2), std::vector{2000003});
    EXPECT_TRUE(bannedIn(MATCH_TYPE::FRIENDLY, 1).empty()) << "a friendly entry bans nobody";
}

TEST_F(RealtimeMatchTest, AWeekRewardCanBeClaimedForSevenDaysAndASeasonRewardUntilItIsClaimed) {
    const DateTime now = *DateTime::Parse("2026-12-28T12:00:00Z");
    CPlayer::SetServerTime(now);
    // Builds a week reward that was given the stated time ago. It carries no season reward.
    const auto week = [&](TimeSpan age) {
        return WSMatchRewardData{
            .WeekSeasonID = 1, .WeekTier = 2, .WeekReward = 5, .WeekRewardTime = (now - age).ToString()};
    };
    // The limit is strict: one minute short of seven days can be claimed, exactly seven days
    // cannot.
    EXPECT_TRUE(CPVPRealTimeManager::CanGetReward(week(TimeSpan::FromDays(7) - TimeSpan::FromMinutes(1)), true));
    EXPECT_FALSE(CPVPRealTimeManager::CanGetReward(week(TimeSpan::FromDays(7)), true)) << "seven days is too late";

    // The first entry is too old and the third is no week reward, so the search for a week reward
    // must pass over the first and stop at the second.
    Manager().SetMatchReward({week(TimeSpan::FromDays(8)),
                              week(TimeSpan::FromDays(1)),
                              {.SeasonID = 1, .SeasonTier = 2, .SeasonReward = 5}});
    // The result points into the manager's own list, so claiming through that list changes what
    // later questions find.
    ASSERT_EQ(Manager().GetMatchRewardData(true), &Manager().MatchRewardDataList[1]);
    CPVPRealTimeManager::ReceiveMatchReward(Manager().MatchRewardDataList[1], true);
    EXPECT_FALSE(Manager().CanGetReward(true)) << "a claimed reward is 1";
    EXPECT_TRUE(Manager().CanAnyGetReward()) << "the season reward still waits";
    // The flag chooses the kind of reward, false for the season's. With this one claimed and the
    // first entry expired, nothing is left.
    CPVPRealTimeManager::ReceiveMatchReward(Manager().MatchRewardDataList[2], false);
    EXPECT_FALSE(Manager().CanAnyGetReward());
}

TEST_F(RealtimeMatchTest, AFirstRewardWaitsWhileItsTakingTimeIsNoTimeOfThisEra) {
    // A reward waits when there is one and its taking time is too early to be real. The second
    // case shows that a time at the end of 1999 still counts as not taken, and the fourth that a
    // reward of 0 does not wait however early the time is.
    const struct {
        int reward;
        std::string taken;
        bool waits;
    } cases[] = {
        {2, "0001-01-01 00:00:00", true},
        {1, "1999-12-31 23:59:59", true},
        {2, "2026-12-28 12:00:00", false},
        {0, "0001-01-01 00:00:00", false},
        {2, "", false},  // read as the largest date, which is a valid one
    };
    for (const auto& test : cases)
        EXPECT_EQ((WSMatchFirstRewardData{.FirstReward = test.reward, .FirstRewardGetTime = test.taken}.CanGetReward()),
                  test.waits)
            << test.reward << " " << test.taken;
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
    // These two checks show that the values were really set; otherwise the empty answers after the
    // reset would prove nothing.
    ASSERT_TRUE(Manager().CanAnyGetReward());
    ASSERT_EQ(Manager().LeagueType(), PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);

    // Resets while a match is running and a login is held, with nothing ended beforehand.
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
    // The tiers differ by league, 3 and 7, so a tier shows which record was read. The tactics
    // record has 3 + 1 = 4 games.
    wire.RankDataMaster = {.Rank = 5, .Tier = 3, .Win = 3, .Lose = 2};
    wire.RankDataTactics = {.Rank = 5, .Tier = 7, .Win = 3, .Lose = 1};
    // Reading without an entry does not tie the record to a league, as the tier of 3 below shows.
    EXPECT_EQ(wire.Tier(), 0) << "no league is entered";

    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});
    EXPECT_EQ(wire.Tier(), 3);
    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(2)});
    EXPECT_EQ(wire.Tier(), 3) << "the wire record keeps the league that it was first read in";

    // A user made from the wire record reads it in the league entered now, so it gets the tactics
    // tier of 7 although the wire record itself still answers 3.
    const CPvpRealtimeUserData user(wire);
    EXPECT_EQ(user.Tier(), 7);
    EXPECT_EQ(Manager().PLACEMENT_COUNT(), 5);
    EXPECT_TRUE(user.IsPlacement()) << "four games of five";
    // 4 + 1 = 5 games reach the placement count, so placement is over as long as there is a rank.
    wire.RankDataTactics.Win = 4;
    EXPECT_FALSE(CPvpRealtimeUserData(wire).IsPlacement());
    wire.RankDataTactics.Rank = 0;
    EXPECT_TRUE(CPvpRealtimeUserData(wire).IsPlacement()) << "no rank yet";
}

namespace {

// Adds the sample tables, so that characters and items built from bare ids have the data they
// need.
struct RealtimeParticipantTest : RealtimeMatchTest {
    RealtimeParticipantTest() { LoadSampleTables(); }

    // The skill levels all start at 1, so a raise by a synchro facility can be told from the start
    // value.
    static WSCharacterData Hero(int64_t uid, int id) {
        return {.CharUID = uid, .CharID = id, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1};
    }

    // A wornBy of 0 is an item that nobody wears.
    static WSItemData Item(int64_t uid, int id, int64_t wornBy) {
        return {.ItemUID = uid, .CharUID = wornBy, .ItemID = id};
    }

    // The uids of a character's items, without the zeros of empty places and sorted so that the
    // place does not matter. The character has to be on the side, since the result is used without
    // a check.
    static std::vector<int64_t> Worn(const CPvpUserMatchInfo& side, int id) {
        auto uids = side.GetCharacterData(id)->GetEquipUIDs();
        std::erase(uids, 0);
        std::ranges::sort(uids);
        return uids;
    }
};

}  // namespace

// A preset named by a character id takes the place of what that character wears, even when none of its items is
// there; the others keep what they wear, found by their uid.
TEST_F(RealtimeParticipantTest, AnEquipmentPresetOverridesWhatTheCharacterWears) {
    WSPvpMatchUserData data;
    data.CharList = {Hero(101, 2000001), Hero(102, 2000002), Hero(103, 2000005)};
    // 501 is worn by the first character, 502 by nobody, 503 by the second and 504 by the third.
    data.ItemList = {Item(501, 7300101, 101), Item(502, 7300102, 0), Item(503, 7300101, 102), Item(504, 7300102, 103)};
    // In the first preset 0 is an empty place and 999 an item that is not in the list, so 502
    // remains. The second has no known item at all. The third has a name that is no id, so 503
    // stays with its wearer.
    data.ItemPresetList = {{.Name = "2000001", .ItemUIDList = {0, 502, 999}},
                           {.Name = "2000005", .ItemUIDList = {999}},
                           {.Name = "not a number", .ItemUIDList = {503}}};
    CPvpUserMatchInfo side{WSPvpUserBaseData()};
    side.SetMatchData(data);

    EXPECT_TRUE(side.IsGameEnter);
    EXPECT_EQ(Worn(side, 2000001), std::vector<int64_t>{502}) << "the preset's item, not the worn shoes";
    EXPECT_EQ(Worn(side, 2000002), std::vector<int64_t>{503}) << "no preset: what it wears";
    EXPECT_TRUE(Worn(side, 2000005).empty()) << "a preset of no known item leaves it bare";
}

TEST_F(RealtimeParticipantTest, SynchroFacilitiesAddUpAndOpenAloneGivesTwenty) {
    // Row 720 has a level effect but another category, so it must not count.
    LoadRows(TEMPLET_TYPE::FacilityTemplet, R"(
        <Row ID="700" Category="FCT_SYNCHRO" FacilityEnchantType="FET_SYNCHRO_OPEN"/>
        <Row ID="710" Category="FCT_SYNCHRO" FacilityEnchantType="FET_SYNCHRO_LEVEL" FacilityEnchantValue="12"/>
        <Row ID="711" Category="FCT_SYNCHRO" FacilityEnchantType="FET_SYNCHRO_LEVEL" FacilityEnchantValue="18"/>
        <Row ID="720" Category="FCT_GIFT" FacilityEnchantType="FET_SYNCHRO_LEVEL" FacilityEnchantValue="40"/>)");
    // Open alone gives 20. With level facilities the sum 12 + 18 = 30 takes the place of that 20
    // and is not added to it. In the third case 720 is left out, which leaves 12, and by itself it
    // leaves the level at 1.
    const struct {
        std::vector<int> facilities;
        int level;
    } cases[] = {{{700}, 20}, {{700, 710, 711}, 30}, {{710, 720}, 12}, {{720}, 1}};
    for (const auto& [facilities, level] : cases) {
        CPvpUserMatchInfo side{WSPvpUserBaseData()};
        // The characters come first, because the synchro data is laid over those that the side
        // already has.
        side.SetCharData(
            {MakeShared<CCharacterData>(Hero(101, 2000001)), MakeShared<CCharacterData>(Hero(102, 2000002))});
        // The slot names the first character by its own uid, not by its character id.
        side.SetSynchroData(facilities, {{.CharUID = 101}});
        EXPECT_EQ(side.GetCharacterData(2000001)->Level(), level) << testing::PrintToString(facilities);
        EXPECT_EQ(side.GetCharacterData(2000002)->Level(), 1) << "not in a synchro slot";
    }

    // The evolution and the skill level add up as the level does, and only the seated character takes them.
    LoadRows(TEMPLET_TYPE::FacilityTemplet, R"(
        <Row ID="730" Category="FCT_SYNCHRO" FacilityEnchantType="FET_SYNCHRO_EVOLUTION" FacilityEnchantValue="2"/>
        <Row ID="731" Category="FCT_SYNCHRO" FacilityEnchantType="FET_SYNCHRO_EVOLUTION" FacilityEnchantValue="1"/>
        <Row ID="740" Category="FCT_SYNCHRO" FacilityEnchantType="FET_SYNCHRO_SKILL_LEVEL" FacilityEnchantValue="3"/>
        <Row ID="741" Category="FCT_SYNCHRO" FacilityEnchantType="FET_SYNCHRO_SKILL_LEVEL" FacilityEnchantValue="2"/>)");
    CPvpUserMatchInfo side{WSPvpUserBaseData()};
    side.SetCharData({MakeShared<CCharacterData>(Hero(101, 2000001)), MakeShared<CCharacterData>(Hero(102, 2000002))});
    // The evolution values make 2 + 1 = 3 and the skill values 3 + 2 = 5.
    side.SetSynchroData({730, 731, 740, 741}, {{.CharUID = 101}});
    const auto seated = side.GetCharacterData(2000001);
    EXPECT_EQ(seated->EvolutionLevel(), 3);
    const auto skills = seated->SkillManager().GetSkillLevelList();
    // Guards the reading of the first four entries below.
    ASSERT_GE(skills.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(skills.begin(), skills.begin() + 4), std::vector<uint8_t>(4, 5));
    EXPECT_EQ(side.GetCharacterData(2000002)->SkillManager().GetSkillLevelList().at(0), 1);
}

TEST_F(RealtimeParticipantTest, TheBattleTeamTakesEachCharacterOnceInTheOrderGiven) {
    const auto a = MakeShared<CCharacterData>(Hero(101, 2000001));
    const auto b = MakeShared<CCharacterData>(Hero(102, 2000002));
    // Same character id as the first one but a different uid, so it can be taken separately.
    const auto secondA = MakeShared<CCharacterData>(Hero(103, 2000001));
    CPvpUserMatchInfo side{WSPvpUserBaseData()};
    side.SetCharData({a, b});
    // The second 2000001 finds no further character with that id, and 2000009 is not on the side;
    // both are passed over without leaving a gap.
    side.SetBattleCharacterList({2000001, 2000002, 2000001, 2000009});
    EXPECT_EQ(side.GetBattleCharacters(), (CharacterList{a, b}));
    side.SetCharData({a, b, secondA});
    // Now two characters share the id, so naming it twice takes both, in the order in which the
    // side holds them.
    side.SetBattleCharacterList({2000002, 2000001, 2000001});
    EXPECT_EQ(side.GetBattleCharacters(), (CharacterList{b, a, secondA}));
}

// A command's countdown runs in real time; a second after it runs out it counts a run-out against the player, outside a
// friendly match, unless the player has sent its skill, and otherwise hands the unit to automatic play.
TEST_F(RealtimeParticipantTest, ACommandsRunOutCountsOnlyOnThePlayersTurnOutsideAFriendlyMatch) {
    // The countdown is 2 seconds, so with the second of grace the run-out counts at 3.
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="REALTIME_ARENA_BATTLE_TURN_COOL" ValueString="2"/>)");
    using enum ROOM_STATUS_SUB;
    // Unit 101 is the player's and 201 the rival's. The step is the one set halfway through the
    // countdown; SUB_SKILLRESULT stands for a skill already sent.
    const struct {
        int64_t unit;
        MATCH_TYPE type;
        ROOM_STATUS_SUB step;
        bool autoCommand;
        int runOuts;
    } cases[] = {
        {101, MATCH_TYPE::NORMAL, SUB_USESKILL, true, 1},
        {101, MATCH_TYPE::FRIENDLY, SUB_USESKILL, true, 0},
        {101, MATCH_TYPE::NORMAL, SUB_SKILLRESULT, false, 0},
        {201, MATCH_TYPE::NORMAL, SUB_USESKILL, true, 0},
    };
    for (const auto& c : cases) {
        const std::string label = Format("unit {0}, {1}, {2}", c.unit, EnumName(c.type), EnumName(c.step));
        StartMatch();
        // Set by hand so that a run-out from the case before is not counted again.
        Match().AutoCommandCount = 0;
        // Both units share a character id and differ by uid, and a command is tied to its side by
        // the uid.
        for (const auto& [uid, user] : {std::pair{int64_t(101), DraftMe}, std::pair{int64_t(201), DraftRival}}) {
            const auto side = Match().GetMatchInfoByUID(user);
            side->SetCharData({MakeShared<CCharacterData>(Hero(uid, 2000001))});
            side->SetBattleCharacterList({2000001});
        }
        Manager().SetPvpRealtimeEnterData({.m_MatchType = c.type});
        // The command starts in the skill step in every case, and the case's own step comes in
        // later.
        Match().RoomStatusSub = SUB_USESKILL;
        Match().ActivateCommand(c.unit);
        EXPECT_EQ(Match().IsMyTurn(), c.unit == 101) << label;
        // One second of two has passed; the loose bounds allow for the length of a frame.
        StepSeconds(1);
        EXPECT_GT(Match().CommandCountdown, 0.9f) << label;
        EXPECT_LT(Match().CommandCountdown, 1.1f) << label;
        Match().RoomStatusSub = c.step;
        // 2.5 seconds in: the countdown ran out at 2, but the grace lasts until 3.
        StepSeconds(1.5);
        EXPECT_FALSE(Match().AutoCommand) << label << ": the second after the run-out is waited";
        // 3.5 seconds in and past the grace. The rival's unit also goes over to automatic play
        // here, but its run-out is not the player's and is not counted.
        StepSeconds(1);
        EXPECT_EQ(Match().AutoCommand, c.autoCommand) << label;
        EXPECT_EQ(Match().AutoCommandCount, c.runOuts) << label;
    }

    // The server's echo of a skill stops it where it stood.
    Match().ActivateCommand(101);
    StepSeconds(1);
    // About one second is left, and it must still be the same after the skill.
    const float left = Match().CommandCountdown;
    Match().SetUseSkill(101, 201, SKILL_TYPE::SKT_FIRST);
    // Longer than the rest of the countdown and the grace together, so a clock that went on would
    // have switched to automatic play.
    StepSeconds(3);
    EXPECT_EQ(Match().CommandCountdown, left);
    EXPECT_FALSE(Match().AutoCommand);
    EXPECT_EQ(Match().AutoCommandCount, 0);
}

// Each side of the last-ban and deck notices reads the entries of its own order index; a list that lacks a side's entry
// leaves that side's part of it as it was rather than unset.
TEST_F(RealtimeParticipantTest, TheLastBanAndDeckNoticesSetEachSideFromItsOwnEntries) {
    StartMatch();
    for (const int64_t uid : {DraftRival, DraftMe})
        Match().GetMatchInfoByUID(uid)->SetCharData({MakeShared<CCharacterData>(Hero(uid * 10 + 1, 2000001)),
                                                     MakeShared<CCharacterData>(Hero(uid * 10 + 2, 2000002))});
    const auto ids = [](const CPvpUserMatchInfo& side) {
        std::vector<int> found;
        for (const auto& character : side.GetBattleCharacters()) found.push_back(character->ID());
        return found;
    };
    // The order index follows the list given to StartMatch: the rival was first and has 0, the
    // player has 1.
    const auto rival = Match().GetMatchInfoByOrder(0);
    const auto mine = Match().GetMatchInfoByOrder(1);

    // Kept to compare with, as the player's team must come through both notices unchanged.
    const std::vector<int> myHeroes = ids(*mine);
    CPvpWebResponse_NotiLastBanCharacter lastBan;
    // The picks have an entry for both sides but the bans just one, so the player's side is
    // skipped as a whole, its picks included.
    lastBan.PickCharList = {{2000001, 2000002}, {2000002, 2000001}};
    lastBan.BanCharList = {{2000005}};
    lastBan.Apply(Match());
    EXPECT_EQ(ids(*rival), (std::vector{2000001, 2000002}));
    EXPECT_EQ(ids(*mine), myHeroes) << "a side without a ban entry is not told its team";
    EXPECT_EQ(rival->m_BanCharacterList, std::vector{2000005});
    EXPECT_TRUE(mine->m_BanCharacterList.empty());
    EXPECT_EQ(Match().CurrentDraftState, DRAFT_STATE::DECKPOSITION);

    CPvpWebResponse_NotiDeckPosition deck;
    // Here the picks lack the player's side while the aces have both, so the player's ace of
    // 2000001 is not taken either.
    deck.PickCharList = {{2000002, 2000001}};
    deck.AceCharList = {2000002, 2000001};
    deck.Apply(Match());
    EXPECT_EQ(ids(*rival), (std::vector{2000002, 2000001}));
    EXPECT_EQ(ids(*mine), myHeroes) << "no entry: the side keeps its order";
    EXPECT_EQ(rival->m_nLeaderCharacterID, 2000002);
    EXPECT_EQ(mine->m_nLeaderCharacterID, 0) << "nor does it take a leader";
    EXPECT_EQ(Match().CurrentDraftState, DRAFT_STATE::COMPLETE);
}

namespace {

/// Hears the manager's events; at the first it detaches another listener, if it is given one.
struct EventLog : IEventHandler {
    EventLog(std::vector<std::string>& heard, std::string name) : Heard(heard), Name(std::move(name)) {}

    void HandleEvent(IEventType, const EventArgs&) override {
        // Noted before the detaching, so the order of the names is the order in which the
        // listeners were called.
        Heard.push_back(Name);
        // The exchange empties Detach before it is used, so later events detach nothing more.
        if (IEventHandler* other = std::exchange(Detach, nullptr))
            CPVPRealTimeManager::PRMInstance().DetachEvent(other);
    }

    std::vector<std::string>& Heard;
    std::string Name;
    IEventHandler* Detach = nullptr;
};

}  // namespace

// The latest listener hears first; one detached meanwhile still hears the event under way, and no later one.
TEST_F(RealtimeMatchTest, AListenerDetachedDuringAnEventHearsItAndNothingAfter) {
    std::vector<std::string> heard;
    EventLog first(heard, "first");
    EventLog second(heard, "second");
    second.Detach = &first;
    Manager().AttachEvent(&first);
    // Attached last and so called first, which lets it detach the other one before that one's turn
    // has come.
    Manager().AttachEvent(&second);

    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_ROOM_EDIT);
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"}));
    heard.clear();
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_ROOM_EDIT);
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    // The listener is a local of the test, so it is taken off before it goes out of scope.
    Manager().DetachEvent(&second);
}

// A listener attached twice hears each event twice; one destroyed without detaching is dropped at the next event.
TEST_F(RealtimeMatchTest, ATwiceAttachedListenerHearsTwiceAndAGoneOneIsDropped) {
    std::vector<std::string> heard;
    EventLog twice(heard, "twice");
    Manager().AttachEvent(&twice);
    Manager().AttachEvent(&twice);
    {
        // Lives only to the end of this block and is destroyed while still attached.
        EventLog gone(heard, "gone");
        Manager().AttachEvent(&gone);
    }
    // The destroyed listener is still counted: its place is cleared by the next event, not by its
    // destruction.
    ASSERT_EQ(Manager().ListenerCount(), 3u);
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_ROOM_EDIT);
    EXPECT_EQ(heard, (std::vector<std::string>{"twice", "twice"}));
    EXPECT_EQ(Manager().ListenerCount(), 2u);
    // Removes both attachments of the same listener at once.
    Manager().ClearEvents();
}

// A code above 1000 that has a text is told and the session goes on; one without a text and 0 say nothing; a code up
// to 1000 ends the session; a login that carries an entry penalty ends it with the level and the time left.
TEST_F(RealtimeMatchTest, AnErrorCodeIsToldOrEndsTheSessionByItsRange) {
    LoadSampleTables();
    // The text of the penalty contains the time left, so the clock has to be known before that
    // text is built.
    CPlayer::SetServerTime(DateTime(2026, 12, 28, 12, 0, 0));
    // Makes a login answer with a ban level and an end time, which is what turns an ended session
    // into a penalty message.
    const auto penalty = [](std::string endTime) {
        auto login = MakeShared<CPvpWebResponse_PvpLogin>();
        login->BanLevel = 2;
        login->BanEndTime = std::move(endTime);
        return login;
    };
    const DateTime now = CPlayer::ServerTime_RealTime();
    const TimeSpan ahead = TimeSpan::FromDays(2) + TimeSpan::FromHours(3) + TimeSpan::FromMinutes(30);
    const std::string penaltyText =
        GetML("SYS_PVP_REALTIME_ENTER_PENALTY_DESC_1", 2, CUtilUI::GetRemainTimeText(ahead));
    // An end time that has passed is shown as no time left, not as a negative one.
    const std::string penaltyOverText =
        GetML("SYS_PVP_REALTIME_ENTER_PENALTY_DESC_1", 2, CUtilUI::GetRemainTimeText(TimeSpan::Zero()));
    struct Case {
        int Code;
        Shared<CPvpWebResponseBase> Answer;
        std::string Title;  ///< Empty for no popup.
        std::string Text;
        bool SessionGoesOn;
    };
    // 1003 has a text and 1500 has none, though both leave the session going. The last three cases
    // share code 5 and differ in the answer alone: none, a penalty still running, and one already
    // over.
    const std::vector<Case> cases = {
        {1003, nullptr, GetML("SYS_DEFAULT_NOTIFY"), GetML("MATCH_ERROR_MESSAGE_1003"), true},
        {1500, nullptr, "", "", true},
        {0, nullptr, "", "", true},
        {5, nullptr, GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_DISCONNECTED_SERVER"), false},
        {5, penalty((now + ahead).ToString("yyyy-MM-dd HH:mm:ss")), GetML("SYS_PVP_REALTIME_ENTER_PENALTY_TITLE"),
         penaltyText, false},
        {5, penalty("2001-01-01 00:00:00"), GetML("SYS_PVP_REALTIME_ENTER_PENALTY_TITLE"), penaltyOverText, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Code);
        // A session id that is emptied is the sign that the session has ended, so it is filled
        // anew for each case.
        Manager().LastMatchSessionID = "session";
        Screen->Prompts.clear();
        // The answer is null for the cases that are about the code alone.
        Manager().ShowErrorPopup(MATCH_ERROR_LOG(test.Code), test.Answer.Get());
        EXPECT_EQ(Manager().LastMatchSessionID.empty(), !test.SessionGoesOn);
        if (test.Title.empty()) {
            EXPECT_TRUE(Screen->Prompts.empty());
            continue;
        }
        ASSERT_EQ(Screen->Prompts.size(), 1u);
        EXPECT_EQ(Screen->Prompts.front().Title, test.Title);
        // Compares the beginning only, so text that follows the expected part does not matter.
        EXPECT_TRUE(Screen->Prompts.front().Message.starts_with(test.Text)) << Screen->Prompts.front().Message;
        if (test.Code > 1000) EXPECT_EQ(Screen->Prompts.front().Yes, GetML("SYS_OK"));
    }
    Screen->Prompts.clear();
}

namespace {

/// Counts the manager's word that the opponent is not awaited (any longer): the wait starts afresh.
struct WaitRestarts : IEventHandler {
    void HandleEvent(IEventType type, const EventArgs& args) override {
        // The type is checked first, so the argument is read as a bool only from the event that
        // carries one.
        if (type == IEventType::PVP_REAL_TIME_WAIT_OPPONENT && !EventArg<bool>(args, 0)) ++Count;
    }
    int Count = 0;
};

}  // namespace

// A packet's number starts the wait for the opponent afresh only when it is new; a lower one is taken as it is, and
// none at all, or one outside a match, is not heard.
TEST_F(RealtimeMatchTest, OnlyANewPacketNumberStartsTheOpponentsWaitAfresh) {
    StartMatch();
    WaitRestarts restarts;
    Manager().AttachEvent(&restarts);
    struct Case {
        int64_t matchUID;
        int num;
        int matchNum;
        int restarts;
    };
    // The cases run on one match and the restarts add up. 3 is new and its repeat is not; 2 is
    // stored without a restart; 0 leaves the 2; 4 is higher again and makes the second restart; 9
    // comes with no match and changes nothing.
    const Case cases[] = {{900, 3, 3, 1}, {900, 3, 3, 1}, {900, 2, 2, 1}, {900, 0, 2, 1}, {900, 4, 4, 2}, {0, 9, 4, 2}};
    for (const Case& c : cases) {
        Match().MatchUID = c.matchUID;
        Match().SetMatchNum(c.num);
        EXPECT_EQ(Match().MatchNum, c.matchNum) << "packet " << c.num << " of match " << c.matchUID;
        EXPECT_EQ(restarts.Count, c.restarts) << "packet " << c.num << " of match " << c.matchUID;
    }
    Manager().DetachEvent(&restarts);
    CPVPRealTimeManager::Notify(IEventType::NONE);
}
