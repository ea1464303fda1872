// The event boss's red dot and the bonus of its heroes, as the lobby and the team screens read them.

#include "assets/content_test.h"
#include "features/event_dungeons/event_boss.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "player/player.h"

#include <gtest/gtest.h>

namespace {

struct EventBossStateTest : ContentTest {
    ~EventBossStateTest() override { CPlayer::EventBoss() = CEventBoss(); }

    /// Whether an info answer with that world total and those rewards received leaves a personal reward to claim.
    static bool Claimable(int64_t worldTotal, std::vector<int> received = {}) {
        CWebRES_EventBossInfoForLobby answer;
        answer.TotalPoint = worldTotal;
        answer.EventBossRewardList = std::move(received);
        CPlayer::EventBoss().hasReward = true;
        answer.OnApply(CWebREQ_EventBossInfo());
        return CPlayer::EventBoss().hasReward;
    }
};

TEST_F(EventBossStateTest, APersonalRewardWaitsOnceTheWorldTotalReachesItUntilItIsReceived) {
    // The personal rows stand at one, three, six and ten million; the buffs beyond them never count.
    EXPECT_FALSE(Claimable(999999));
    EXPECT_TRUE(Claimable(1000000)) << "a threshold met exactly is reached";
    EXPECT_FALSE(Claimable(1000000, {9130301}));
    EXPECT_TRUE(Claimable(3000000, {9130301}));
    EXPECT_FALSE(Claimable(20000000, {9130301, 9130302, 9130303, 9130304}))
        << "the world rows above every personal one set nothing";
}

TEST_F(EventBossStateTest, TheRedDotShowsForARewardThenForEntriesLeft) {
    CEventBoss& boss = CPlayer::EventBoss();
    const int limit = boss.DailyPlayLimitCount();
    EXPECT_EQ(limit, 3);
    auto cached = MakeShared<CWebRES_EventBossInfo>();
    cached->EventBossInfo = WSEventBossData{.DailyPlayCount = uint8_t(limit - 1)};
    boss.m_EventBossInfoCached = cached;
    EXPECT_TRUE(boss.IsNoti()) << "an entry is left";
    cached->EventBossInfo->DailyPlayCount = uint8_t(limit);
    boss.hasReward = true;
    EXPECT_TRUE(boss.IsNoti()) << "a reward wins over the used entries";
    EXPECT_EQ(boss.DailyPlayCount, limit) << "the count comes from the last answer";
}

TEST_F(EventBossStateTest, OnlyABonusHeroGetsTheBonusOfItsStars) {
    CEventBoss& boss = CPlayer::EventBoss();
    boss.m_listBonusChar = {2000001};
    EXPECT_EQ(boss.GetBonus(2000001, 5), 30);
    EXPECT_EQ(boss.GetBonus(2000001, 2), 0) << "no row for two stars";
    EXPECT_EQ(boss.GetBonus(2000002, 5), 0) << "not a bonus hero";
}

}  // namespace
