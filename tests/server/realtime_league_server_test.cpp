/*
 * Checks the real-time league from the client's side: what it owes a player, what it pays, and
 * what it shows of favourites, rankings, matches and past seasons. Reward claims go out through
 * Send and need no league login, while the other requests go through Ask after LogIn. Both paths
 * are read back from the one shared manager, whose lists change with the server's answers. The
 * expected tiers, points and payments belong to the prepared player states, so a change to those
 * states or to the sample tables changes the numbers here.
 */
#include "data/pvp/pvp_tables.h"
#include "features/arena/arena_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "server/server_test.h"
#include "support/network_test.h"

#include <algorithm>

namespace {

/// A playable hero recruited at one star, and one that the sample game has no row for.
constexpr int OneStarFavorite = 2000006;
constexpr int NoSuchFavorite = 2999999;

/// A master-league player who played last week in the third tier and stands in the second now.
struct RealtimeLeagueServerTest : ServerTest {
    // The state has to be in place before LoadAccount, which brings the client in line with it.
    RealtimeLeagueServerTest() {
        Local.PutInState(CPlayer::UserUID(), "pvp-realtime-week");
        LoadAccount();
    }

    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }

    // Enter data comes first, as it tells the manager which league's week the login is for. A
    // failed ASSERT in here leaves only this helper, so the calling test still runs on.
    void LogIn() {
        Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(
                                                                   PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, false)});
        Manager().Run(Manager().StartPvpLogin());
        ASSERT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
    }

    // Waits until the request is done, which says nothing of whether it was accepted: callers look
    // at IsSucceeded before they use Answer. The wait is checked with EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    template <class R>
    Shared<PvpResult<typename R::Answer>> Ask(R request) {
        const auto sent = Manager().Request(std::move(request));
        EXPECT_TRUE(StepUntilReally([&] { return sent->IsDone; }));
        return sent;
    }

    // A week of 1 claims the week's reward and 0 claims the season's; both are the same kind of
    // request.
    CWebREQ_PVPMatchReward WeekReward(int week = 1) {
        CWebREQ_PVPMatchReward request;
        request.WeekReward = week;
        request.LeagueType = int(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
        return request;
    }

    // A season of 0 claims the tier's own first reward, and 1 claims the season's first reward for
    // that tier.
    CWebREQ_PVPMatchFirstReward FirstReward(int tier, int season = 0) {
        CWebREQ_PVPMatchFirstReward request;
        request.LeagueType = int(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
        request.Tier = tier;
        request.Season = season;
        return request;
    }
};

TEST_F(RealtimeLeagueServerTest, TheWeeksRewardAndEachTiersFirstRewardArePaidOnceAndOnlyWhenOwed) {
    ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
    // The master league is expected at index 0 and the tactics league at index 1. The second
    // argument of CanGetReward picks the reward: true for the week, false for the season.
    const auto& owed = Manager().MatchRewardDataList;
    ASSERT_EQ(owed.size(), 2u) << "one entry for each league";
    ASSERT_EQ(owed[0].LeagueType, int(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE));
    EXPECT_FALSE(CPVPRealTimeManager::CanGetReward(owed[1], true)) << "the tactics league owes nothing";
    EXPECT_EQ(owed[0].WeekTier, 3) << "the week is paid by the tier that it ended in";
    EXPECT_TRUE(CPVPRealTimeManager::CanGetReward(owed[0], true));
    EXPECT_FALSE(CPVPRealTimeManager::CanGetReward(owed[0], false)) << "the season runs on";
    // Tiers count downwards, 1 being the highest. A player now in tier 2 has passed through 4 and
    // 3, so three first rewards wait, and tier 1 is still to be reached.
    std::vector<int> reached;
    for (const auto& first : Manager().MatchFirstRewardInfoList)
        if (first.CanGetReward()) reached.push_back(first.FirstRewardTier);
    EXPECT_EQ(reached, (std::vector<int>{2, 3, 4})) << "the first tier is not reached yet";

    // Both balance checks count from here, so they also show that refusals pay nothing: 50 after
    // two refused claims and the week, then 250 after three more refusals and tier 2.
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    EXPECT_FALSE(Send(WeekReward(0))) << "no season's reward is owed";
    auto forged = WeekReward();
    forged.LeagueType = int(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE);
    EXPECT_FALSE(Send(forged)) << "nothing is owed in another league";
    ASSERT_TRUE(Send(WeekReward()));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 50) << "the third tier's week";
    EXPECT_FALSE(Send(WeekReward())) << "a week is paid once";

    EXPECT_FALSE(Send(FirstReward(1))) << "a tier not reached";
    EXPECT_FALSE(Send(FirstReward(2, 1))) << "the season's first rewards of the sample league are none";
    ASSERT_TRUE(Send(FirstReward(2)));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 50 + 200);
    EXPECT_FALSE(Send(FirstReward(2))) << "a tier's first reward is paid once";
    // Three refusals of each kind: the season, the other league and the repeated week; then tier
    // 1, the season's first reward and the repeated tier 2.
    EXPECT_EQ(TakeError("CWebRES_PVPMatchReward"), 3);
    EXPECT_EQ(TakeError("CWebRES_PVPMatchFirstReward"), 3);

    // Asks the server again, so that the checks below rest on what it has recorded and not on what
    // the client noted when it was paid.
    ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
    EXPECT_FALSE(CPVPRealTimeManager::CanGetReward(Manager().MatchRewardDataList.at(0), true));
    const auto second =
        std::ranges::find(Manager().MatchFirstRewardInfoList, 2, &WSMatchFirstRewardData::FirstRewardTier);
    ASSERT_NE(second, Manager().MatchFirstRewardInfoList.end());
    EXPECT_FALSE(second->CanGetReward());
    ExpectAgreement();
}

TEST_F(RealtimeLeagueServerTest, TheTacticsLeagueOwesAndPaysItsOwnWeekAndSeason) {
    // Replaces the state that the fixture's constructor put in, so the account must be loaded a
    // second time.
    Local.PutInState(CPlayer::UserUID(), "pvp-tactics-week");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
    const auto& owed = Manager().MatchRewardDataList;
    const auto tactics =
        std::ranges::find(owed, int(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE), &WSMatchRewardData::LeagueType);
    ASSERT_NE(tactics, owed.end());
    EXPECT_EQ(tactics->WeekTier, 4) << "the week is paid by the tier that it ended in, not the tier of today";
    EXPECT_TRUE(CPVPRealTimeManager::CanGetReward(*tactics, true));
    EXPECT_TRUE(CPVPRealTimeManager::CanGetReward(*tactics, false));
    std::vector<int> reached;
    // The list holds the first rewards of more than one league, hence the test of LeagueType. Tier
    // 3 is among those reached although the week is paid by tier 4.
    for (const auto& first : Manager().MatchFirstRewardInfoList)
        if (first.CanGetReward() && first.LeagueType == int(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE))
            reached.push_back(first.FirstRewardTier);
    EXPECT_EQ(reached, (std::vector<int>{3, 4}));

    // Starts from the master league's request and changes its league; as there, 1 stands for the
    // week and 0 for the season.
    const auto tacticsReward = [&](int week) {
        auto request = WeekReward(week);
        request.LeagueType = int(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE);
        return request;
    };
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    const int64_t credits = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    auto forged = tacticsReward(1);
    forged.LeagueType = 9;
    EXPECT_FALSE(Send(forged)) << "no such league";
    ASSERT_TRUE(Send(tacticsReward(1)));
    // Week and season pay in different currencies: the week adds 5000 gold and no crystals, the
    // season 100 crystals. Checking both balances after the week's claim shows that it did not pay
    // the season too.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), credits + 5000) << "the fourth tier's week";
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    ASSERT_TRUE(Send(tacticsReward(0)));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 100) << "the fourth tier's season";
    EXPECT_FALSE(Send(tacticsReward(1))) << "a week is paid once";
    EXPECT_FALSE(Send(tacticsReward(0))) << "a season is paid once";
    EXPECT_EQ(TakeError("CWebRES_PVPMatchReward"), 3);

    // Paying one league must leave the other's debt alone, so the master league's week is checked
    // along with the two paid rewards.
    ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
    EXPECT_TRUE(CPVPRealTimeManager::CanGetReward(Manager().MatchRewardDataList.at(0), true))
        << "the master league's week is still owed";
    const auto paid = std::ranges::find(Manager().MatchRewardDataList, int(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE),
                                        &WSMatchRewardData::LeagueType);
    ASSERT_NE(paid, Manager().MatchRewardDataList.end());
    EXPECT_FALSE(CPVPRealTimeManager::CanGetReward(*paid, true));
    EXPECT_FALSE(CPVPRealTimeManager::CanGetReward(*paid, false));
    ExpectAgreement();
}

TEST_F(RealtimeLeagueServerTest, FavouritesAreOwnedHeroesOfTwoStarsOrMoreOncePerSlot) {
    LogIn();
    // Two characters may share one hero ID, so each ID is taken once. Otherwise owned[0] and
    // owned[1] could be the same hero, and the row meant to be accepted would name it twice.
    const auto owned = [&] {
        std::vector<int> ids;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (character->BasicStar() >= 2 && std::ranges::count(ids, character->ID()) == 0)
                ids.push_back(character->ID());
        return ids;
    }();
    ASSERT_GE(owned.size(), 2u);
    const auto update = [](std::vector<int> ids) {
        CPvpWebRequest_Favorite_Character_Update request;
        request.FavoriteCharList = std::move(ids);
        return request;
    };
    // A row has five slots, with 0 for an empty one. Each row here breaks one rule, and they are
    // sent before any good row so that the list can be checked to be still empty.
    const std::vector<std::vector<int>> forged = {
        {NoSuchFavorite, 0, 0, 0, 0},      // not owned
        {OneStarFavorite, 0, 0, 0, 0},     // one star
        {owned[0], owned[0], 0, 0, 0},     // twice
        {owned[0], 0, 0, 0, 0, owned[1]},  // a sixth slot
    };
    for (const auto& ids : forged) EXPECT_FALSE(Ask(update(ids))->IsSucceeded) << ids.front();
    EXPECT_TRUE(Manager().PvpRealTimeFavoriteCharacterIDList().empty()) << "nothing was kept";

    // Gaps and an order unlike that of owned show that heroes stay in their slots: a server that
    // closed the gaps or sorted the row would fail here.
    const std::vector<int> kept = {0, owned[1], 0, owned[0], 0};
    ASSERT_TRUE(Ask(update(kept))->IsSucceeded);
    EXPECT_EQ(Manager().PvpRealTimeFavoriteCharacterIDList(), kept);
    // The user info is fetched anew, so the second comparison checks the row that the server
    // stored.
    ASSERT_TRUE(Ask(CPvpWebRequest_PvpUserInfo())->IsSucceeded);
    EXPECT_EQ(Manager().PvpRealTimeFavoriteCharacterIDList(), kept) << "the server gives the same row back";
    Screen->Prompts.clear();
}

TEST_F(RealtimeLeagueServerTest, TheServerRanksTheLeagueAndKeepsThePlayersMatches) {
    LogIn();
    CPvpWebRequest_RankingList ranking;
    ranking.LeagueType = int(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    const auto ranked = Ask(ranking);
    ASSERT_TRUE(ranked->IsSucceeded);
    ASSERT_TRUE(ranked->Answer->RankingInfo);
    const auto& rows = *ranked->Answer->RankingInfo;
    ASSERT_GT(rows.size(), 2u);
    // Ranks run from 1 without gaps or shared places, even between equal points, since points need
    // only not rise from one row to the next.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Rank, int(i) + 1);
        if (i > 0) EXPECT_GE(rows[i - 1].TierPoint, rows[i].TierPoint);
    }
    const auto me = std::ranges::find(rows, CPlayer::UserUID(), &WSPVPRealtimeRankingData::UserUID);
    ASSERT_NE(me, rows.end());
    EXPECT_EQ(me->TierPoint, 420);
    ranking.LeagueType = int(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE);
    // Held by value, as the answer it comes from is a temporary of this statement. A league
    // without players must still give a list, only an empty one.
    const auto tactics = Ask(ranking)->Answer->RankingInfo;
    EXPECT_TRUE(tactics && tactics->empty()) << "nobody has played the tactics league";

    const auto history = Ask(CPvpWebRequest_MatchHistoryMaster());
    ASSERT_TRUE(history->IsSucceeded);
    ASSERT_EQ(history->Answer->MatchHistoryInfo.size(), 3u);
    // The player is expected as side A of the first match listed.
    EXPECT_EQ(history->Answer->MatchHistoryInfo[0].MatchUserUID_A, Manager().MyMatchUserUID);
}

TEST_F(RealtimeLeagueServerTest, TheHallOfHonourHoldsOnlyEndedSeasonsWithTheirBestThreeInOrder) {
    LogIn();
    const auto honours = Ask(CPvpWebRequest_HonorList());
    ASSERT_TRUE(honours->IsSucceeded);
    const auto& seasons = honours->Answer->HonorInfo;
    ASSERT_EQ(seasons.size(), 1u) << "the seasons still running stand in no hall";
    EXPECT_EQ(seasons[0].SeasonID, 8200100);
    // Gathers the three separate rank fields so that one loop can compare neighbours. Each place
    // must be filled before its data is read, and place 0 must hold rank 1.
    const std::array rankers = {seasons[0].Rank1, seasons[0].Rank2, seasons[0].Rank3};
    for (size_t place = 0; place < rankers.size(); ++place) {
        ASSERT_TRUE(rankers[place]) << place;
        EXPECT_EQ(rankers[place]->RankDataMaster.Rank, int(place) + 1);
        if (place > 0)
            EXPECT_GE(rankers[place - 1]->RankDataMaster.TierPoint, rankers[place]->RankDataMaster.TierPoint);
    }
}

}  // namespace
