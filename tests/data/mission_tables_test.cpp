#include "data/table_test.h"
#include "player/player.h"

#include <stdexcept>

using MissionTablesTest = TableTest;

TEST_F(MissionTablesTest, ATaskReadsThroughItsContentTask) {
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="5" ContentTaskType="CTT_LOGIN" ConditionValue2="8"/>)");
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Row ID="1" ContentTaskID="5"/><Row ID="2" ContentTaskID="6"/>)");
    EXPECT_EQ(Tables.GetMissionTaskTemplet(1)->ContentTaskType(), CONTENT_TASK_TYPE::CTT_LOGIN);
    EXPECT_EQ(Tables.GetMissionTaskTemplet(1)->ConditionValue2(), 8);

    EXPECT_EQ(Tables.GetMissionTaskTemplet(2)->ContentTaskType(), CONTENT_TASK_TYPE::CTT_NONE);
    EXPECT_EQ(Tables.GetMissionTaskTemplet(2)->ConditionValue(), -1);
    EXPECT_EQ(TakeError("Not found templet. ID : 6"), 2);
}

TEST_F(MissionTablesTest, PointRewardsAreThoseOfTheHighestLevelReached) {
    LoadRows(TEMPLET_TYPE::MissionTemplet, R"(<Defaults MissionCategoryType="MCT_DAILY"/>
        <Row ID="1" Level="10"/><Row ID="2" Level="1"/><Row ID="3" Level="10"/><Row ID="4" Level="0"/>
        <Row ID="5" Level="5" MissionCategoryType="MCT_WEEKLY"/>)");
    EXPECT_FALSE(Tables.GetMissionTemplet(MISSION_CATEGORY_TYPE::MCT_DAILY, 0));
    EXPECT_EQ(Tables.GetMissionTemplet(MISSION_CATEGORY_TYPE::MCT_DAILY, 9)->ID, 2);
    EXPECT_EQ(Tables.GetMissionTemplet(MISSION_CATEGORY_TYPE::MCT_DAILY, 10)->ID, 1);
}

TEST_F(MissionTablesTest, APassIsOpenToItsLastMomentAndCountsOnlyNormalGrades) {
    CPlayer::SetServerTime(DateTime(2030, 2, 1));
    LoadRows(TEMPLET_TYPE::BattlePassTemplet, R"(
        <Row ID="1" StartDate="2030-02-01 00:00:01" EndDate="2030-03-01 00:00:00" GradeGroupID="8"/>
        <Row ID="2" StartDate="2030-01-01 00:00:00" EndDate="2030-02-01 00:00:00" GradeGroupID="7"/>)");
    LoadRows(TEMPLET_TYPE::BattlePassGradeTemplet, R"(<Defaults GradeGroupID="7"/>
        <Row ID="1" RewardType="Normal" Grade="1" NeedPoint="10"/><Row ID="2" RewardType="Repeat" Grade="2" NeedPoint="50"/>)");

    EXPECT_EQ(Tables.GetOpenBattlePassTemplet()->ID, 2);
    EXPECT_EQ(Tables.GetBattlePassGradeGroupTempletNeedPoints(7), (std::vector{10}));
    EXPECT_EQ(Tables.GetBattlePassGradeGroupTempletNeedPoint(7, 2), 0);
    EXPECT_EQ(Tables.GetBattlePassRepeatGradeTemplet(Tables.GetBattlePassTemplet(2))->ID, 2);
    EXPECT_THROW(Tables.GetBattlePassRepeatGradeTemplet(Tables.GetBattlePassTemplet(1)), std::runtime_error);
}

TEST_F(MissionTablesTest, LoadingPicturesComeFromTheLastLoad) {
    for (const int id : {1, 2}) {
        LoadRows(TEMPLET_TYPE::LoadingTemplet, "<Row LoadingType='LT_PVP' ID='" + std::to_string(id) + "'/>");
        EXPECT_EQ(Tables.GetLoadingData(LOADING_TYPE::LT_PVP)->ID, id);
    }
    EXPECT_FALSE(Tables.GetLoadingData(LOADING_TYPE::LT_INTRO));
}
