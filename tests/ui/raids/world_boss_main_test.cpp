#include "ui/raids/world_boss_main.h"

#include "data/battle/world_boss_tables.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "player/rewards.h"
#include "ui/framework/reward_popup.h"
#include "ui/ui_test.h"

namespace {

struct WorldBossMainTest : UITest {
    WorldBossMainTest() : m_Before(CPlayer::ServerTime_RealTime()) {}
    ~WorldBossMainTest() override {
        CPlayer::WorldBoss().Clear();
        CPlayer::WorldBoss().m_CurrentWorldBossTemplet = nullptr;
        CPlayer::WorldBoss().m_CurrentLeagueTemplet = nullptr;
        CPlayer::SetServerTime(m_Before);
    }

    DateTime m_Before;
};

// The battle phase ends while the opening still shows the grade reward: the window opens afresh on the next phase,
// and the opening that was waiting goes rather than running on beside the new one.
TEST_F(WorldBossMainTest, APhaseThatEndsDuringTheOpeningLeavesOneOpeningRunning) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto season = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    ASSERT_TRUE(season);
    boss.m_CurrentWorldBossTemplet = season;
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    CPlayer::SetServerTime(season->RewardDateTime.AddSeconds(-1.5));
    boss.m_nCheckDay = CPlayer::ServerTime_RealTime().Day();
    boss.SetRefreshTime(season->EndDateTime);
    const auto line = MakeShared<CUIRewardInfo>();
    line->m_eType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
    line->m_nItemID = 21001;
    line->m_nValue = 2;
    boss.m_RankRewardDataList = {line};

    const auto window = Ui().GetUI<CUIWorldBossMain>();
    window->Open();
    Play({"wait CUIRewardPopup/Title"});
    boss.m_nCheckDay = season->RewardDateTime.Day();  // the phase ends at midnight: the next day is loaded already
    boss.m_RankRewardDataList = {line};               // and the new opening has a reward to show as well
    Play({"seconds 3"});
    EXPECT_EQ(window->m_BattleState, WorldBossState::Calculate);
    EXPECT_LE(window->RunningOpenings(), 1);
}

}  // namespace
