/*
 * Checks how the arena manager reads the league schedule against the server time: which league is
 * current, which one still owes a reward, what the countdown says and who gets the buff. A test
 * sets the time with At, hands over league entries or asks for a text, and compares state and
 * wording. Some state is refreshed by the query itself, so the order of moving the clock, calling
 * and checking matters. No server takes part; tables and setters supply everything.
 */
#include "data/pvp/pvp_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/arena/pvp_manager.h"
#include "player/player.h"

namespace {

// A league that plays through March, is settled for an hour, and then has a week of exchange.
struct LeagueTest : TableTest {
    LeagueTest() {
        // Tier 0 is listed among the buffed tiers on purpose, as it must not be buffed even so.
        // League 4 has neither buffs nor tiers and starts after a gap, which gives a time without
        // a league.
        LoadRows(TEMPLET_TYPE::PVPLeagueScheduleTemplet, R"(
            <Row ID="3" StartDateTime="2026-03-01 00:00:00" EndDateTime="2026-03-31 00:00:00"
                 ExchangeDateTime="2026-04-07 00:00:00" BuffIDList="B1,B2" BuffArenaRankID="0,5"/>
            <Row ID="4" StartDateTime="2026-05-01 00:00:00" EndDateTime="2026-05-31 00:00:00"
                 ExchangeDateTime="2026-06-07 00:00:00"/>)");
        // Each text is short and different, so an expected string shows which row was used and
        // which units were put in.
        LoadRows(TEMPLET_TYPE::TextItem, R"(
            <Row ID="SYS_TIME_DAY" English="{0}d"/><Row ID="SYS_HOUR" English="{0}h"/>
            <Row ID="SYS_MINUTE" English="{0}m"/><Row ID="SYS_SECOND" English="{0}s"/>
            <Row ID="SYS_PVP_LEAGUE_DATE" English="ends in {0}"/>
            <Row ID="SYS_PVP_LEAGUE_EXCHANGE_DATE" English="exchange for {0}"/>
            <Row ID="SYS_PVP_LEAGUE_CALCULATE" English="settling"/>
            <Row ID="SYS_PVP_FREE_LEAGUE" English="no league"/>
            <Row ID="SYS_PVP_DATE" English="season: "/>
            <Row ID="SYS_PVP_RANK" English="rank {0}"/>)");
        // The weekly reset falls on day 2, Monday, 90 minutes after midnight, that is at 01:30.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="WEEKLY_RESET_TIME" ValueString="2"/>
                                                     <Row ID="PVP_RESET_TIME" ValueString="90"/>)");
    }

    void At(std::string_view time) { CPlayer::SetServerTime(*DateTime::Parse(time)); }

    // Reward 0 means not yet claimed, 1 claimed. Points are the same throughout because a single
    // test reads them.
    static WSPVPLeagueData League(int id, int rank, uint8_t reward = 0) {
        return {.LeagueID = id, .Point = 40, .Rank = rank, .Reward = reward};
    }

    // Has to come before Arena, so that the reference binds to the renewed instance.
    const bool Fresh = (CPVPManager::ResetInstance(), true);  // what earlier tests left goes
    CPVPManager& Arena = CPVPManager::Instance();
};

}  // namespace

TEST_F(LeagueTest, AnEndedLeagueLeavesItsRewardToClaimAndNoCurrentLeague) {
    // One day after the exchange closed, so league 3 is over in every respect except its reward.
    At("2026-04-08 00:00:00");
    Arena.SetLeagueData({League(3, 5)});
    EXPECT_EQ(Arena.CurrentLeagueState, PVP_LEAGUE_STATE::PLS_BREAK_TIME);
    EXPECT_EQ(Arena.PrevLeagueID, 3);
    EXPECT_EQ(Arena.EnableRewardLeagueID, 3);
    EXPECT_EQ(Arena.LeagueRank, 5);
    EXPECT_EQ(Arena.LeagueID, 0);
    EXPECT_FALSE(Arena.IsEnableLeagueBattle());
    EXPECT_EQ(Arena.GetLeagueMyRankText(), "rank -") << "the break shows no rank";

    // With the reward marked as claimed, the same entry leaves nothing to collect.
    Arena.SetLeagueData({League(3, 5, 1)});
    EXPECT_EQ(Arena.EnableRewardLeagueID, 0);
}

TEST_F(LeagueTest, ALeagueInPlayIsCurrentAndWithoutEntriesTheScheduleDecides) {
    At("2026-03-10 00:00:00");
    // The entry with ID 0 comes last and must not overwrite league 3.
    Arena.SetLeagueData({League(3, 2), League(0, 1)});
    EXPECT_EQ(Arena.LeagueID, 3);
    EXPECT_EQ(Arena.LeaguePoint, 40);
    EXPECT_TRUE(Arena.IsEnableLeagueBattle());
    EXPECT_EQ(Arena.GetLeagueMyRankText(), "rank 2");

    // Without entries the ID comes from the schedule, while the rank is cleared to 0 and shown as
    // a dash; the old rank 2 must not linger.
    Arena.SetLeagueData({});
    EXPECT_EQ(Arena.LeagueID, 3);
    EXPECT_EQ(Arena.LeagueRank, 0);
    EXPECT_EQ(Arena.GetLeagueMyRankText(), "rank -");

    // 20 April lies after the exchange of league 3 and before the start of league 4.
    At("2026-04-20 00:00:00");
    Arena.SetLeagueData({});
    EXPECT_EQ(Arena.LeagueID, 0);
}

TEST_F(LeagueTest, AnHourAfterItsEndTheLeagueTurnsFromSettlingToExchange) {
    // One hour before the end at midnight on 31 March.
    At("2026-03-30 23:00:00");
    Arena.SetLeagueData({League(3, 1)});
    TimeSpan span;
    EXPECT_EQ(Arena.GetLeagueResetTime(span), "ends in 1h");

    At("2026-03-31 00:30:00");
    EXPECT_EQ(Arena.GetLeagueResetTime(span), "settling");
    // Nothing was set since the clock moved; asking for the countdown is what brought the state up
    // to date.
    EXPECT_EQ(Arena.CurrentLeagueState, PVP_LEAGUE_STATE::PLS_WAITING_REWARD);

    // Settling lasts until exactly one hour after the end. From 01:00 on 31 March to midnight on 7
    // April there are 6 days and 23 hours.
    At("2026-03-31 01:00:00");
    EXPECT_EQ(Arena.GetLeagueResetTime(span), "exchange for 6d 23h");
    // The same span from the static text, which writes its units without a space. A league without
    // a row, such as 9, gives an empty text.
    EXPECT_EQ(CPVPManager::GetTextLeagueExchangeDate(3), "exchange for 6d23h");
    EXPECT_EQ(CPVPManager::GetTextLeagueExchangeDate(9), "");

    // The closing moment itself already belongs to the break.
    At("2026-04-07 00:00:00");
    EXPECT_EQ(Arena.GetLeagueResetTime(span), "no league");
    EXPECT_EQ(Arena.CurrentLeagueState, PVP_LEAGUE_STATE::PLS_BREAK_TIME);
}

TEST_F(LeagueTest, OnlyAListedTierAboveZeroGetsTheLeagueBuff) {
    const auto league = PvpTables::Instance().GetPVPLeagueScheduleTemplet(3);
    // Tier 0 is listed but is no real tier, 6 is not listed, and 5 is both listed and above zero.
    // It comes last so that the buff is still in force for the check after the loop.
    for (const auto& [tier, buffed] : {std::pair(0, false), std::pair(6, false), std::pair(5, true)}) {
        WSPVPRankingData record;
        record.Tier = tier;
        Arena.SetRankingData(record);
        Arena.CreateLeagueBuff(*league);
        EXPECT_EQ(Arena.IsEnableLeagueBuff(), buffed) << tier;
    }
    EXPECT_EQ(Arena.GetPvpLeagueBattleBuffData(), (std::vector<std::string>{"B1", "B2"}));

    // A league whose row lists neither buffs nor tiers buffs nobody.
    Arena.CreateLeagueBuff(*PvpTables::Instance().GetPVPLeagueScheduleTemplet(4));
    EXPECT_FALSE(Arena.IsEnableLeagueBuff());
}

// The first row has Min 10 and Max 1, the other two the usual order, and both forms must hold
// their ranks.
TEST_F(LeagueTest, ALeagueTierHoldsItsRanksWhicheverWayItsBoundsAreWritten) {
    LoadRows(TEMPLET_TYPE::PVPLeagueRankTemplet, R"(
        <Row ID="1" LeagueID="3" RankMethodType="RMT_LEAGUE_RNAK" Min="10" Max="1"/>
        <Row ID="2" LeagueID="3" RankMethodType="RMT_POINT" Min="11" Max="20"/>
        <Row ID="3" LeagueID="3" RankMethodType="RMT_POINT" Min="30" Max="40"/>)");
    // Ranks 1 and 10 are the two bounds of the reversed row. Rank 25 lies in the gap between 20
    // and 30 and goes to the tier after it, row 3.
    const std::pair<int, int> cases[] = {{1, 1}, {10, 1}, {15, 2}, {25, 3}};
    for (const auto& [rank, row] : cases) EXPECT_EQ(CPVPManager::GetLeagueTierFromRank(3, rank)->ID, row) << rank;
    EXPECT_FALSE(CPVPManager::GetLeagueTierFromRank(4, 1));
}

TEST_F(LeagueTest, TheSeasonIsCalculatedOnlyInTheFirstMinutesOfTheResetDay) {
    // 2026-03-02 is a Monday, the second day of the week.
    const std::pair<std::string_view, bool> cases[] = {
        {"2026-03-02 01:29:00", true}, {"2026-03-02 01:30:00", false}, {"2026-03-03 00:10:00", false}};
    // The window runs from midnight to 01:30, with the end excluded: 01:29 is inside and 01:30 is
    // not. Tuesday at 00:10 is early enough but on the wrong day.
    for (const auto& [time, calculating] : cases) {
        At(time);
        EXPECT_EQ(CPVPManager::IsSeasonCalcTime(false), calculating) << time;
    }
}

TEST_F(LeagueTest, TheSeasonCountdownRunsToTheNextWeeklyReset) {
    // The base is a Monday weeks in the past, so the manager has to step forward in whole weeks: 2
    // February plus 35 days is 9 March at 01:30.
    CPlayer::m_ResetTimeWeekly = *DateTime::Parse("2026-02-02 01:30:00");
    At("2026-03-04 00:00:00");
    // Once initialised, the arena only takes its base from the player's weekly reset, without asking the server.
    Arena.IsInitialized = true;
    bool called = false;
    Arena.Initialize(false, [&] { called = true; });
    // The callback comes within the call itself, so there is nothing to wait for.
    EXPECT_TRUE(called);

    TimeSpan span;
    // The text stops at two units and drops the half hour, while the span keeps it.
    EXPECT_EQ(Arena.GetSeasonResetTime(span), "season: 5d 1h");
    EXPECT_EQ(span, TimeSpan::FromHours(5 * 24 + 1.5));
}
