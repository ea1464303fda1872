#include "assets/content_test.h"
#include "data/battle/world_boss_tables.h"
#include "player/contents/world_boss.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "ui/raids/world_boss_main.h"

namespace {

using WorldBossRulesTest = ContentTest;

TEST_F(WorldBossRulesTest, EachPhaseBeginsAtItsOwnDateAndTheSeasonEndsAtItsLast) {
    const auto season = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    ASSERT_TRUE(season);
    const std::pair<DateTime, WorldBossState> cases[] = {
        {season->StartDateTime.AddSeconds(-1), WorldBossState::NONE},
        {season->StartDateTime, WorldBossState::Batte},
        {season->RewardDateTime, WorldBossState::Calculate},
        {season->AdjustEndTime, WorldBossState::Reward},
        {season->EndDateTime, WorldBossState::NONE},
    };
    for (const auto& [at, phase] : cases) EXPECT_EQ(WorldBossRules::PhaseOf(*season, at), phase) << at.ToString();
    EXPECT_EQ(WorldBossRules::PhaseEnd(*season, WorldBossState::Calculate), season->AdjustEndTime);
}

TEST_F(WorldBossRulesTest, TheHallOfFameOpensOnLastSeasonsLeagueOfTheSameName) {
    const auto second = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    ASSERT_TRUE(second);
    EXPECT_EQ(WorldBossRules::FameLeague(8100001, *second)->ID, 8100002);
    // A season of which no league bears the name opens on its first league.
    CWorldBossLeagueTemplet unnamed = *second;
    unnamed.LeagueName = "SYS_NO_SUCH_LEAGUE";
    EXPECT_EQ(WorldBossRules::FameLeague(8100001, unnamed)->ID, 8100001);
    EXPECT_FALSE(WorldBossRules::FameLeague(8100999, unnamed));
}

TEST_F(WorldBossRulesTest, BrowsingAnOldLeagueOfThisSeasonKeepsLastSeasonsRanks) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentWorldBossTemplet = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    boss.m_nServerPreviousRanking = 7;

    // The league climbed out of this season: its list is kept, last season's rank is not touched.
    CWebREQ_WorldBossRankingList request;
    request.LeagueID = 8100011;
    CWebRES_WorldBossRankingList answer;
    answer.MyRanking = 3;
    answer.MyTotalDamage = 450000;
    answer.OnApply(request);
    EXPECT_EQ(boss.m_nServerPreviousRanking, 7);
    EXPECT_EQ(boss.m_MyTotalDamage.ValueOr(8100011), 450000);

    // Last season's league of the same name sets it.
    request.LeagueID = 8100002;
    answer.OnApply(request);
    EXPECT_EQ(boss.m_nServerPreviousRanking, 3);
    boss.Clear();
    boss.m_CurrentLeagueTemplet = nullptr;
}

}  // namespace
