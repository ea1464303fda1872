// The event boss as the server takes it: the world's total is the sample players' points and the player's own, and
// the personal rewards are paid once each, to a player who has scored, while the boss is open.

#include "features/event_dungeons/event_boss_messages.h"
#include "player/player.h"
#include "server/server_test.h"

namespace {

constexpr int64_t OtherPlayers = 3200000;

struct EventBossServerTest : ServerTest {
    EventBossServerTest() { Local.SetTime(DateTime{2025, 1, 10, 12}); }

    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    CWebRES_EventBossInfo Info() {
        CWebREQ_EventBossInfo request;
        request.IsGetRanking = true;
        const auto answer = Send(request);
        return answer ? *answer.Result() : CWebRES_EventBossInfo{};
    }

    bool Claim() {
        const auto answer = CNetwork::Request(CWebREQ_EventBossReward{});
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        if (answer.IsSucceeded()) return true;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        while (!Screen->Prompts.empty()) Screen->Press(true);
        TakeError("");
        return false;
    }
};

TEST_F(EventBossServerTest, APlayerWhoHasScoredClaimsTheReachedRewardsOnce) {
    StartAs("events-boss");
    const auto before = Info();
    ASSERT_TRUE(before.EventBossInfo);
    EXPECT_EQ(before.EventBossInfo->TotalPoint, 500000);
    EXPECT_EQ(before.TotalPoint, OtherPlayers + 500000);
    EXPECT_EQ(before.MyRanking, 4) << "below the three sample players";
    EXPECT_EQ(before.RankingList.size(), before.CharPlayDeckList.size());

    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ASSERT_TRUE(Claim());
    LoadAccount();
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 50 + 150)
        << "the rewards at 1,000,000 and 3,000,000, not the later ones";
    EXPECT_EQ(Info().EventBossRewardList, (std::vector<int>{9130301, 9130302}));

    EXPECT_FALSE(Claim()) << "nothing more is due";
    LoadAccount();
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 200);
}

TEST_F(EventBossServerTest, AClaimWithoutPointsOrOutsideThePeriodIsRefusedAndPaysNothing) {
    EXPECT_FALSE(Claim()) << "the player has not scored";
    StartAs("events-boss");
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    Local.SetTime(DateTime{2025, 4, 1, 0});
    EXPECT_FALSE(Claim()) << "the boss has left";
    EXPECT_FALSE(Info().EventBossInfo);
    LoadAccount();
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
}

}  // namespace
