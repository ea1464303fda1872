#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/remains/remains_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "server/server_test.h"

namespace {

struct RuinIslandTest : ServerTest {
    RuinIslandTest() {
        LoadRows(TEMPLET_TYPE::ExplorationTemplet, R"(<Row ID="1" ExplorationSpotPositionRange="2"
            ExplorationAchievementExpList="100,200" BossDungeonIDList="71"/>)");
        LoadRows(TEMPLET_TYPE::ExplorationStageTemplet, R"(
            <Row ID="1" SpotType="ST_BATTLE" SpotValue="81" SpotRewardID="10"/>
            <Row ID="2" SpotType="ST_BATTLE" SpotValue="82" SpotRewardID="20"/>)");
        LoadRows(TEMPLET_TYPE::ExplorationBossTemplet, R"(<Row ID="3" BossLimitCount="2"/>)");
        EXPECT_TRUE(RunToEnd(CDataManager::Instance()->CoCheckDatas()));
    }

    Handle<CRuinIslandData> Island = CDataManager::m_RuinIsland();
};

using ContentDataServerTest = RuinIslandTest;

}  // namespace

TEST_F(ContentDataServerTest, ANewAccountGetsEachContentsState) {
    EXPECT_EQ(Island->m_CurGrade, 1);
    EXPECT_EQ(Island->m_RemainExplorationCount, 3);
    EXPECT_EQ(Island->m_SpotDataDic.size(), 5u);
    EXPECT_TRUE(CDataManager::MonadGateData()->GetResetTemplateData(RESET_TYPE::RET_MONAD_GATE_WEEKLY_RESET));

    auto& remains = CPveRemainsDataManager::Instance();
    remains.Initialize(true);
    ASSERT_TRUE(RunUntil([&] { return remains.IsInitialized; }));
    EXPECT_TRUE(remains.PlayInfo);
}

TEST_F(RuinIslandTest, PointsWaitAtTheStepThatIsNotClaimed) {
    Island->SetProgress({{1, 250, 0}});
    EXPECT_EQ(Island->m_CurPoint, 100);
    EXPECT_TRUE(Island->IsMainBossNoti());
    EXPECT_FALSE(Island->IsReceivableLastReward());
    Island->SetProgress({{1, 250, 1}});
    EXPECT_FALSE(Island->IsMainBossNoti());
    EXPECT_TRUE(Island->IsReceivableLastReward());
    Island->SetProgress({{1, 250, 2}});
    EXPECT_EQ(Island->m_CurPoint, 250);
    EXPECT_FALSE(Island->IsReceivableLastReward());
}

TEST_F(RuinIslandTest, SpotsKeepTheirPlacesAndBringTheirBattles) {
    using enum EXPLORATION_SPOT_STATE;
    const auto spot = [&](int id) { return Island->m_SpotDataDic.at(id).Build(); };
    const Vec2 place = spot(0)->m_Pos;
    Island->m_ExplorationEndDateTime = DateTime(2001, 1, 1);
    Island->SettingSpots({{0, 1, 1, 0, 0}, {1, 2, 1, 0, 1}, {2, 3, 1, 0, 1}, {3, 0, 1, 0, 0}, {4, 4, 404, 0, 0}},
                         {{1, 2, 91, 3, 0, "", "2999-01-01T00:00:00Z"}, {2, 0, 91, 3, 5, "", "2001-01-01T00:00:00Z"}});
    EXPECT_EQ(Island->m_SpotDataDic.Keys(), (std::vector{0, 1, 2}));
    EXPECT_EQ(spot(0)->m_Pos, place);
    EXPECT_EQ(spot(0)->m_SpotState, CONFIRM_EXPLORATION);
    EXPECT_EQ(spot(1)->m_SpotState, BOSS_APPEARED);
    EXPECT_EQ(spot(2)->m_SpotState, FINISH);
    EXPECT_TRUE(Island->GetRuinIslandBattleData(300001)->IsClear);
    EXPECT_FALSE(Island->GetRuinIslandBattleData(300001)->IsSubBossCheckPlay(false));

    Island->SettingSpots({{0, 1, 2, 0, 0}}, {});
    EXPECT_EQ(Island->GetRuinIslandBattleData(0)->DungeonID, 82);
    EXPECT_EQ(Island->GetRuinIslandBattleData(0)->RewardID, 10) << "a known battle keeps its reward";
}
