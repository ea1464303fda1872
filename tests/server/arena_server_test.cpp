#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "player/profile_data.h"
#include "server/server_test.h"

namespace {

class ArenaDayServerTest : public ServerTest {
protected:
    ArenaDayServerTest() {
        CPVPManager::ResetInstance();
        Local.PutInState(CPlayer::UserUID(), "pvp-arena");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_PVPInfo()));
    }

    static CPVPManager& Arena() { return CPVPManager::Instance(); }

    CWebREQ_PVPStart StartOn(size_t place) {
        const auto& opponents = Arena().GetPlayerMatchList();
        CWebREQ_PVPStart start;
        start.DefenderUserUID = opponents.at(place)->UserUID;
        start.MatchNum = std::to_string(opponents.at(place)->DataIndex);
        start.Deck = CPlayer::Deck().GetDeck()->GetDeckData();
        return start;
    }

    template <class R>
    void ExpectRefused(R request, SYSTEM_LOG code) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        EXPECT_EQ(answer.resData().ReturnErrCode, int(code)) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    int Tickets() { return CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP); }
    int Played() { return Arena().Win() + Arena().Lose() + Arena().Draw(); }
};

TEST_F(ArenaDayServerTest, ForgedStartsAreRefusedAndCostNothing) {
    const int tickets = Tickets();
    ASSERT_GT(tickets, 0);

    CWebREQ_PVPStart stranger = StartOn(0);
    stranger.DefenderUserUID = "8200099";
    CWebREQ_PVPStart elsewhere = StartOn(0);
    elsewhere.MatchNum = "1";  // the first opponent, claimed at the second place
    CWebREQ_PVPStart outside = StartOn(0);
    outside.MatchNum = "9";
    CWebREQ_PVPStart unowed = StartOn(0);
    unowed.Revenge = 1;  // this opponent never beat the player's defence
    if (unowed.DefenderUserUID == "8200003") unowed = StartOn(1), unowed.Revenge = 1;
    CWebREQ_PVPStart borrowed = StartOn(0);
    borrowed.Deck.CharList = {"987654321"};  // a hero of somebody else

    for (const auto& forged : {stranger, elsewhere, outside, unowed})
        ExpectRefused(forged, SYSTEM_LOG::SL_PVP_START_11);
    ExpectRefused(borrowed, SYSTEM_LOG::SL_PVP_START_3);
    ExpectRefused(CWebREQ_PVPFinish(), SYSTEM_LOG::SL_PVP_FINISH_1);  // nothing was started

    EXPECT_EQ(Tickets(), tickets);
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, EachStartIsFinishedOnceWithTheServersOwnOutcome) {
    const int played = Played();
    const int tickets = Tickets();
    ASSERT_TRUE(Send(StartOn(0)));
    EXPECT_EQ(Tickets(), tickets - 1);

    // The client claims a win whatever happened; the server's record is what counts.
    CWebREQ_PVPFinish finish;
    finish.BattleResultType = PVP_BATTLE_RESULT_TYPE::WIN;
    const auto first = Send(finish);
    ASSERT_TRUE(first);
    EXPECT_EQ(Played(), played + 1);
    ExpectRefused(finish, SYSTEM_LOG::SL_PVP_FINISH_1);
    EXPECT_EQ(Played(), played + 1);

    ASSERT_TRUE(Send(CWebREQ_PVPLogInfo()));
    EXPECT_EQ(Arena().PVPLogDataDic.size(), 4u);  // the three of the day before, and this attack
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, ARevengeIsOwedOnceAndTicketsRunOut) {
    // A revenge names the battle log: the third is a defence lost to 8200003; the first was the player's own attack,
    // the second a defence avenged already, and there is no ninth.
    const auto revengeOn = [this](std::string log) {
        CWebREQ_PVPStart revenge = StartOn(0);
        revenge.DefenderUserUID = std::move(log);
        revenge.Revenge = 1;
        revenge.MatchNum.clear();
        return revenge;
    };
    const int tickets = Tickets();
    for (const char* forged : {"1", "2", "9", "8200003"}) ExpectRefused(revengeOn(forged), SYSTEM_LOG::SL_PVP_START_11);
    EXPECT_EQ(Tickets(), tickets);

    const CWebREQ_PVPStart revenge = revengeOn("3");
    ASSERT_TRUE(Send(revenge));
    ASSERT_TRUE(Send(CWebREQ_PVPFinish()));
    ExpectRefused(revenge, SYSTEM_LOG::SL_PVP_START_11);

    while (Tickets() > 0) {
        ASSERT_TRUE(Send(StartOn(0)));
        ASSERT_TRUE(Send(CWebREQ_PVPFinish()));
    }
    const int played = Played();
    const auto noTicket = CNetwork::Request(StartOn(0));
    ASSERT_TRUE(RunUntil([&] { return noTicket.IsDone(); }));
    EXPECT_FALSE(noTicket.IsSucceeded());
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
    ExpectRefused(CWebREQ_PVPFinish(), SYSTEM_LOG::SL_PVP_FINISH_1);
    EXPECT_EQ(Played(), played);
    ExpectAgreement();
}

// The week's play-count rewards count battles against other players: the third of the week pays the first reward,
// once, and the next one stays owed until its count is reached.
TEST_F(ArenaDayServerTest, WeeklyPlayRewardsPayOnceTheirBattlesAreFought) {
    const auto claim = [](std::vector<int> tasks) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_PVP_WEEKLY_PLAY;
        request.TaskIDList = std::move(tasks);
        return request;
    };
    constexpr int ThreePlays = 2710001, FivePlays = 2710002;
    ExpectRefused(claim({ThreePlays}), LocalCode::Invalid);  // two battles so far

    ASSERT_TRUE(Send(StartOn(0)));
    ASSERT_TRUE(Send(CWebREQ_PVPFinish()));
    // The second is not reached, so neither is paid.
    ExpectRefused(claim({ThreePlays, FivePlays}), LocalCode::Invalid);
    const auto paid = Send(claim({ThreePlays}));
    ASSERT_TRUE(paid);
    EXPECT_FALSE(paid->ResultInfoList.empty());
    ExpectRefused(claim({ThreePlays}), LocalCode::Invalid);
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, RefreshesAreFreeUpToTheirCountAndThenCostCrystals) {
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    while (Arena().IsFreeMatchRefresh()) ASSERT_TRUE(Send(CWebREQ_PVPRefreshMatchInfo()));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    ASSERT_TRUE(Send(CWebREQ_PVPRefreshMatchInfo()));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 10);
    EXPECT_EQ(Arena().GetPlayerMatchList().size(), 5u);
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, TheRivalsListRenewsItselfOnlyOnceItsIntervalIsOver) {
    // The arena reads itself again when the list's countdown ends: the list it gets then is drawn anew, with a new
    // countdown, where the same list would end its countdown again at once.
    const auto drawnAt = [&] {
        const auto answer = CNetwork::Request(CWebREQ_PVPInfo());
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        return answer.IsSucceeded() && answer->PVPMatchInfo ? answer->PVPMatchInfo->RefreshTime : std::string();
    };
    const std::string first = drawnAt();
    ASSERT_FALSE(first.empty());
    Local.SetTime(Local.Now().AddMinutes(9));
    EXPECT_EQ(drawnAt(), first) << "the list was drawn again before its time";
    Local.SetTime(Local.Now().AddMinutes(2));
    const std::string second = drawnAt();
    EXPECT_NE(second, first);
    EXPECT_EQ(DateTime::Parse(second), Local.Now());
    EXPECT_EQ(Arena().GetPlayerMatchList().size(), 5u);
}

TEST_F(ArenaDayServerTest, SweepsPayOnlyArenasBeatenOpenAndNotPlayedToday) {
    // The first two arenas were beaten before; the third is open but never beaten, the fourth is not open yet.
    const auto sweep = [](std::vector<int> ids) {
        CWebREQ_PVPSkipArena request;
        request.ArenaIDList = std::move(ids);
        return request;
    };
    const int tickets = Tickets();
    ExpectRefused(sweep({8200203}), SYSTEM_LOG::SL_PVP_START_ARENA_1);
    ExpectRefused(sweep({8200201, 8200204}), SYSTEM_LOG::SL_PVP_START_ARENA_1);
    ExpectRefused(sweep({8200201, 8200201}), SYSTEM_LOG::SL_PVP_START_ARENA_2);
    ExpectRefused(sweep({}), SYSTEM_LOG::SL_PVP_START_ARENA_1);
    EXPECT_EQ(Tickets(), tickets);
    EXPECT_FALSE(Arena().GetCompleteNpcPvp(8200201));

    ASSERT_TRUE(Send(sweep({8200201, 8200202})));
    EXPECT_EQ(Tickets(), tickets - 2);
    ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
    EXPECT_TRUE(Arena().GetCompleteNpcPvp(8200201));
    EXPECT_TRUE(Arena().GetCompleteNpcPvp(8200202));
    ExpectRefused(sweep({8200202}), SYSTEM_LOG::SL_PVP_START_ARENA_2);
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, AnArenaThatIsNotOpenCannotBeFoughtAndCostsNothing) {
    // The fourth arena opens with a stage this player has not cleared; the first is open.
    const auto start = [](int id) {
        CWebREQ_PVPStartArena request;
        request.ArenaID = id;
        request.Deck = CPlayer::Deck().GetDeck()->GetDeckData();
        return request;
    };
    const int tickets = Tickets();
    ExpectRefused(start(8200204), SYSTEM_LOG::SL_PVP_START_ARENA_1);
    ExpectRefused(start(8299999), SYSTEM_LOG::SL_PVP_START_ARENA_1);
    ExpectRefused(CWebREQ_PVPFinishArena(), SYSTEM_LOG::SL_PVP_FINISH_1);  // nothing was started
    EXPECT_EQ(Tickets(), tickets);

    ASSERT_TRUE(Send(start(8200201)));
    EXPECT_EQ(Tickets(), tickets - 1);
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, ASeasonRewardIsPaidOnceAndOnlyWhenOwed) {
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ExpectRefused(CWebREQ_PVPSeasonReward(), SYSTEM_LOG::SL_PVP_FINISH_1);  // this season has not ended
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);

    Local.PutInState(CPlayer::UserUID(), "pvp-arena-season");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
    const int64_t before = CPlayer::GetCrystalAssetQuantity();
    ASSERT_TRUE(Send(CWebREQ_PVPSeasonReward()));
    EXPECT_GT(CPlayer::GetCrystalAssetQuantity(), before);
    const int64_t paid = CPlayer::GetCrystalAssetQuantity();
    ExpectRefused(CWebREQ_PVPSeasonReward(), SYSTEM_LOG::SL_PVP_FINISH_1);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), paid);
    ExpectAgreement();
}

// A tier's first reward is paid the first time the tier is reached, once; a tier above the best reached pays nothing.
TEST_F(ArenaDayServerTest, ATiersFirstRewardIsPaidOnceAndOnlyForATierReached) {
    const auto achieve = [&](std::vector<int> tiers, int64_t crystals, const char* what) {
        const int64_t before = CPlayer::GetCrystalAssetQuantity();
        const auto answer = Send(CWebREQ_PVPAchieve());
        ASSERT_TRUE(answer) << what;
        std::vector<int> paid;
        int64_t shown = 0;  // the arena reads each tier's free crystals from the third asset entry
        for (const WSTierReward& reward : answer->FirstRewardList) {
            paid.push_back(reward.Tier);
            ASSERT_TRUE(reward.RewardList && reward.RewardList->AssetList.size() > 2) << what;
            EXPECT_EQ(reward.RewardList->AssetList[2].AssetType, ASSET_TYPE::AT_CRYSTAL_FREE) << what;
            shown += reward.RewardList->AssetList[2].Quantity;
        }
        std::ranges::sort(paid);
        EXPECT_EQ(paid, tiers) << what;
        EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), before + crystals) << what;
        EXPECT_EQ(shown, crystals) << what;
    };
    achieve({}, 0, "bronze has no first reward");

    Local.PutInState(CPlayer::UserUID(), "pvp-arena-climb");
    LoadAccount();
    achieve({3}, 100, "silver reached");
    achieve({}, 0, "silver again");

    // Back down to bronze and up again into silver pays nothing more.
    Local.PutInState(CPlayer::UserUID(), "pvp-arena-climb");
    LoadAccount();
    achieve({}, 0, "silver reached a second time");

    // Gold reached: its reward alone, silver's having been paid, and never the top's.
    Local.PutInState(CPlayer::UserUID(), "pvp-arena-gold");
    LoadAccount();
    achieve({2}, 200, "gold reached");
    achieve({}, 0, "gold again");
    ExpectAgreement();
}

// Tiers passed on the way between two openings are owed too, each once.
TEST_F(ArenaDayServerTest, TiersPassedOnTheWayToTheBestArePaidTogether) {
    Local.PutInState(CPlayer::UserUID(), "pvp-arena-gold");
    LoadAccount();
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    const auto answer = Send(CWebREQ_PVPAchieve());
    ASSERT_TRUE(answer);
    std::vector<int> paid;
    for (const WSTierReward& reward : answer->FirstRewardList) paid.push_back(reward.Tier);
    std::ranges::sort(paid);
    EXPECT_EQ(paid, (std::vector<int>{2, 3}));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 300);
    ASSERT_TRUE(Send(CWebREQ_PVPAchieve()));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 300);
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, ALeagueRewardIsPaidByTheServersRankOnceForAnEndedLeague) {
    CWebREQ_PVPLeagueReward ended;
    ended.LeagueID = 8200302;
    ExpectRefused(ended, SYSTEM_LOG::SL_PVP_FINISH_1);  // the player has no place in it

    Local.PutInState(CPlayer::UserUID(), "pvp-arena-league");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
    EXPECT_EQ(Arena().EnableRewardLeagueID, 8200302);
    EXPECT_EQ(Arena().LeagueRank, 1);

    CWebREQ_PVPLeagueReward unknown;
    unknown.LeagueID = 8200399;
    CWebREQ_PVPLeagueReward paidBefore;
    paidBefore.LeagueID = 8200301;
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ExpectRefused(unknown, SYSTEM_LOG::SL_PVP_FINISH_1);
    ExpectRefused(paidBefore, SYSTEM_LOG::SL_PVP_FINISH_1);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);

    // First place is the champion's tier: its frame.
    ASSERT_TRUE(Send(ended));
    EXPECT_TRUE(std::ranges::any_of(CPlayer::HaveFrameList,
                                    [](const auto& frame) { return frame->m_nID == 8300006 && !frame->m_bLock; }));
    ExpectRefused(ended, SYSTEM_LOG::SL_PVP_FINISH_1);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, OnlyHeroesOfARivalsDefenceTeamCanBeLookedAt) {
    const auto& rival = *Arena().GetPlayerMatchList().at(0);
    const auto hero = std::ranges::find_if(rival.CharList, [](const std::string& uid) { return uid != "0"; });
    ASSERT_NE(hero, rival.CharList.end());
    CWebREQ_CharacterInfo look;
    look.UserUID = rival.UserUID;
    look.CharUID = *hero;
    const auto answer = CNetwork::Request(look);
    ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
    ASSERT_TRUE(answer.IsSucceeded());
    ASSERT_TRUE(answer.Result()->Character);
    EXPECT_EQ(std::to_string(answer.Result()->Character->CharUID), *hero);
    EXPECT_GT(answer.Result()->Character->CharID, 0);

    CWebREQ_CharacterInfo stranger = look;
    stranger.CharUID = "987654321";  // no hero of that team
    CWebREQ_CharacterInfo mismatched = look;
    mismatched.UserUID = rival.UserUID == "8200001" ? "8200002" : "8200001";  // a hero of another rival's team
    for (const CWebREQ_CharacterInfo& forged : {stranger, mismatched}) {
        const auto refused = CNetwork::Request(forged);
        ASSERT_TRUE(RunUntil([&] { return refused.IsDone(); }));
        EXPECT_FALSE(refused.IsSucceeded()) << forged.UserUID << " " << forged.CharUID;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, ArenaTicketsSellOnlyUpToTheDaysLimit) {
    constexpr int ArenaTickets = 81003;  // five tickets, three times a day
    for (int bought = 0; bought < 3; ++bought) ASSERT_TRUE(Send(CWebREQ_ShopBuy(ArenaTickets, 1))) << bought;
    const int tickets = Tickets();
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    const auto over = CNetwork::Request(CWebREQ_ShopBuy(ArenaTickets, 1));
    ASSERT_TRUE(RunUntil([&] { return over.IsDone(); }));
    EXPECT_FALSE(over.IsSucceeded());
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
    EXPECT_EQ(Tickets(), tickets);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    ExpectAgreement();
}

TEST_F(ArenaDayServerTest, ArenaTicketsAreNotSoldForTooFewCrystals) {
    Local.PutInState(CPlayer::UserUID(), "pvp-arena-broke");
    LoadAccount();
    ASSERT_EQ(CPlayer::GetCrystalAssetQuantity(), 10);
    const int tickets = Tickets();
    ExpectRefused(CWebREQ_ShopBuy(81003, 1), LocalCode::NotEnough);  // five passes for 50 crystals
    ExpectRefused(CWebREQ_ShopBuy(81004, 1), LocalCode::NotEnough);  // one for 12
    EXPECT_EQ(Tickets(), tickets);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), 10);
    ExpectAgreement();
}

}  // namespace
