/*
 * Loads small tables from XML text and checks what the mission, guide, battle pass, loading and
 * content lock lookups make of them. A test hands rows to LoadRows, where a Defaults element
 * supplies the columns a row leaves out, and then asks the table singletons. Where rows refer to
 * another table by id, both tables are loaded before the question is put. The server time set on
 * CPlayer decides which battle pass is open. Several inputs repeat a key or list ids out of order,
 * to pin down which row wins.
 */
#include "data/missions/mission_tables.h"
#include "data/enums/menu_enums.h"
#include "data/enums/mission_enums.h"
#include "data/missions/battle_pass_tables.h"
#include "data/missions/content_lock_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/player.h"

#include <stdexcept>

using MissionTablesTest = TableTest;

TEST_F(MissionTablesTest, ATaskReadsThroughItsContentTask) {
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="5" ContentTaskType="CTT_LOGIN" ConditionValue2="8"/>)");
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Row ID="1" ContentTaskID="5"/><Row ID="2" ContentTaskID="6"/>)");
    EXPECT_EQ(MissionTables::Instance().GetMissionTaskTemplet(1)->ContentTaskType(), CONTENT_TASK_TYPE::CTT_LOGIN);
    EXPECT_EQ(MissionTables::Instance().GetMissionTaskTemplet(1)->ConditionValue2(), 8);

    // Task 2 names content task 6, which has no row. Its two reads fall back to CTT_NONE and -1
    // and log one error apiece, hence the 2 below.
    EXPECT_EQ(MissionTables::Instance().GetMissionTaskTemplet(2)->ContentTaskType(), CONTENT_TASK_TYPE::CTT_NONE);
    EXPECT_EQ(MissionTables::Instance().GetMissionTaskTemplet(2)->ConditionValue(), -1);
    EXPECT_EQ(TakeError("Not found templet. ID : 6"), 2);
}

TEST_F(MissionTablesTest, PointRewardsAreThoseOfTheHighestLevelReached) {
    LoadRows(TEMPLET_TYPE::MissionTemplet, R"(<Defaults MissionCategoryType="MCT_DAILY"/>
        <Row ID="1" Level="10"/><Row ID="2" Level="1"/><Row ID="3" Level="10"/><Row ID="4" Level="0"/>
        <Row ID="5" Level="5" MissionCategoryType="MCT_WEEKLY"/>)");
    // Row 4 is a daily row of Level 0, yet level 0 finds nothing, so a caller must allow for an
    // empty answer.
    EXPECT_FALSE(MissionTables::Instance().GetMissionTemplet(MISSION_CATEGORY_TYPE::MCT_DAILY, 0));
    // Level 9 reaches the daily rows of levels 1 and 0, and the higher one wins; the weekly row of
    // level 5 stays out. At level 10 rows 1 and 3 tie, and the earlier one in the table is taken.
    EXPECT_EQ(MissionTables::Instance().GetMissionTemplet(MISSION_CATEGORY_TYPE::MCT_DAILY, 9)->ID, 2);
    EXPECT_EQ(MissionTables::Instance().GetMissionTemplet(MISSION_CATEGORY_TYPE::MCT_DAILY, 10)->ID, 1);
}

TEST_F(MissionTablesTest, GuideCategoriesAreFoundByTheirModesAndPagesKeepEveryKey) {
    LoadRows(TEMPLET_TYPE::GuideQuestGroupTemplet, R"(<Row ID="3" DungeonMode="DM_GOLD,DM_EXP"/>
        <Row ID="1" DungeonMode="DM_EXP" DungeonPlayMode="DPM_PVP"/><Row ID="2" DungeonPlayMode="3"/>)");
    const auto& tables = MissionTables::Instance();
    // Rows 3 and 1 both hold DM_EXP. Table order decides, not the lower id.
    EXPECT_EQ(tables.GetGuideQuestUITempletByDungeonMode(DUNGEON_MODE::DM_EXP)->ID, 3);
    EXPECT_FALSE(tables.GetGuideQuestUITempletByDungeonMode(DUNGEON_MODE::DM_TOWER));
    // The cell holds the bare number 3, which is accepted as an enum value just like a name.
    EXPECT_EQ(tables.GetGuideQuestUITempletByDungeonPlayMode(DUNGEON_PLAY_MODE::DPM_TUTORIAL)->ID, 2);

    LoadRows(TEMPLET_TYPE::GuideTemplet, R"(<Row ID="1" Type="1"/><Row ID="2" Type="2"/>
        <Row ID="3" Type="2" DescriptionNameID="GUIDE_A,GUIDE_B,GUIDE_C" ImageName="a,b,c"/>)");
    EXPECT_EQ(tables.GetTopMenuGuideTemplet()->ID, 2);
    const auto page = tables.GetGuideTemplet(3);
    EXPECT_EQ(page->DescriptionNameIDList, (std::vector<std::string>{"GUIDE_A", "GUIDE_B", "GUIDE_C"}));
    EXPECT_EQ(page->DescriptionNameIDSymbolList.at(2), Symbol("GUIDE_C"));
    EXPECT_EQ(page->ImageNameList.size(), 3u);
}

TEST_F(MissionTablesTest, APassIsOpenToItsLastMomentAndCountsOnlyNormalGrades) {
    // At this moment pass 1 is still one second from its start, while pass 2 reaches its end date
    // exactly and counts as open.
    CPlayer::SetServerTime(DateTime(2030, 2, 1));
    LoadRows(TEMPLET_TYPE::BattlePassTemplet, R"(
        <Row ID="1" StartDate="2030-02-01 00:00:01" EndDate="2030-03-01 00:00:00" GradeGroupID="8"/>
        <Row ID="2" StartDate="2030-01-01 00:00:00" EndDate="2030-02-01 00:00:00" GradeGroupID="7"/>)");
    LoadRows(TEMPLET_TYPE::BattlePassGradeTemplet, R"(<Defaults GradeGroupID="7"/>
        <Row ID="1" RewardType="Normal" Grade="1" NeedPoint="10"/><Row ID="2" RewardType="Repeat" Grade="2" NeedPoint="50"/>)");

    EXPECT_EQ(BattlePassTables::Instance().GetOpenBattlePassTemplet()->ID, 2);
    EXPECT_EQ(BattlePassTables::Instance().GetOpenBattlePassTemplet()->StartDate(), "01/01/2030 00:00:00");
    EXPECT_EQ(BattlePassTables::Instance().GetOpenBattlePassTemplet()->PremiumRewardID(), "undefined");
    EXPECT_EQ(BattlePassTables::Instance().GetBattlePassGradeGroupTempletNeedPoints(7), (std::vector{10}));
    EXPECT_EQ(BattlePassTables::Instance().GetBattlePassGradeGroupTemplets(7), (std::vector{1, 2}));
    // Grade 2 is a Repeat grade, so it answers 0 here and not the 50 in its row.
    EXPECT_EQ(BattlePassTables::Instance().GetBattlePassGradeGroupTempletNeedPoint(7, 2), 0);
    EXPECT_EQ(BattlePassTables::Instance()
                  .GetBattlePassRepeatGradeTemplet(BattlePassTables::Instance().GetBattlePassTemplet(2))
                  ->ID,
              2);
    // Pass 1 points to grade group 8, which has no grades, so there is no repeat grade to return.
    EXPECT_THROW(BattlePassTables::Instance().GetBattlePassRepeatGradeTemplet(
                     BattlePassTables::Instance().GetBattlePassTemplet(1)),
                 std::runtime_error);
    EXPECT_THROW(BattlePassTables::Instance().GetBattlePassRepeatGradeTemplet(nullptr), std::runtime_error);
}

TEST_F(MissionTablesTest, LoadingPicturesComeFromTheLastLoad) {
    for (const int id : {1, 2}) {
        LoadRows(TEMPLET_TYPE::LoadingTemplet, "<Row LoadingType='LT_PVP' ID='" + std::to_string(id) + "'/>");
        // The second round fails if the lookup by type still holds row 1 from the first load.
        EXPECT_EQ(ContentLockTables::Instance().GetLoadingData(LOADING_TYPE::LT_PVP)->ID, id);
    }
    EXPECT_FALSE(ContentLockTables::Instance().GetLoadingData(LOADING_TYPE::LT_INTRO));
}

TEST_F(MissionTablesTest, AContentIsFoundByItsTypeAndNamedByItsKey) {
    LoadRows(TEMPLET_TYPE::ContentLockTemplet, R"(<Row ID="4" ContentType="GUILD" TextID="SYS_GUILD"/>
        <Row ID="2" ContentType="GUILD"/><Row ID="3" ContentType="PVP"/>)");
    // Two rows are of type GUILD, and the first in the table wins although its id is higher.
    EXPECT_EQ(ContentLockTables::Instance().GetContentLock(CONTENT_LOCK_TYPE::GUILD)->TextID(), "SYS_GUILD");
    EXPECT_EQ(ContentLockTables::Instance().GetContentLock(3)->TextID(), "undefined");
    EXPECT_FALSE(ContentLockTables::Instance().GetContentLock(CONTENT_LOCK_TYPE::MONADGATE));
}
