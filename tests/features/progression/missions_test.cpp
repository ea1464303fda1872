/*
 * Feeds task records and server answers into the mission system and checks the state they leave
 * behind. Tests load small tables as XML rows, then send a request with a prepared JSON answer or
 * pass a record to the content task manager, which hands it to its mission managers. Those
 * managers are singletons that keep tasks built from the tables, so tests that replace ordinary
 * mission rows call Release and Initialize on the feed before counting. Further tests cover the
 * checkers that judge a record, the battle pass, the guide quests and the locks on game contents;
 * the last one talks to the server fixture.
 */
#include "base/format.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "features/arena/pvp_manager.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/tasks/content_checker.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "net/service_test.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/contents/adventure_license.h"
#include "player/contents/world_boss.h"
#include "server/server_test.h"

namespace {

// Prepares one small world for the tests: a few content tasks, which say what is counted, mission
// tasks that refer to them by ContentTaskID, and a battle pass season. The constructor ends by
// building the managers' tasks from these rows.
struct MissionsTest : WithService<TableTest> {
    using enum MISSION_CATEGORY_TYPE;
    using enum MISSION_TASK_STATUS;
    using enum CONTENT_TASK_TYPE;

    MissionsTest() {
        // This day lies inside the pass season loaded below, 1 January to 1 February 2030.
        CPlayer::SetServerTime(DateTime(2030, 1, 10));
        LoadRows(TEMPLET_TYPE::ExpAccountTemplet, R"(<Row ID="1"/>)");
        LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_ITEM_SELL"/>
            <Row ID="2" ContentTaskType="CTT_DAYLY_MISSION_REWARD"/>
            <Row ID="3" ContentTaskType="CTT_STAMINA_USE_IRREGULAR_CHASE"/>
            <Row ID="4" ContentTaskType="CTT_RETURN_USER_MISSION_DAY_COMPLETE"/>
            <Row ID="5" ContentTaskType="CTT_RETURN_USER_MISSION_ALL_COMPLETE"/>)");
        // The first daily point reward needs 20 points, exactly what daily task 1 pays.
        LoadRows(TEMPLET_TYPE::MissionTemplet,
                 R"(<Row ID="1" MissionCategoryType="MCT_DAILY" Level="1" Point_0="20"/>)");
        // Defaults fill whatever a row leaves out, so most targets here are 10 sales. Rows 3 and 4
        // form a chain: both belong to group 3, with ranks 1 and 2 and targets 10 and 40.
        LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults ContentTaskID="1" TaskGroupRank="1" Value="10"/>
            <Row ID="1" TaskGroupID="1" MissionCategoryType="MCT_DAILY" Point="20"/>
            <Row ID="2" TaskGroupID="2" MissionCategoryType="MCT_WEEKLY"/>
            <Row ID="3" TaskGroupID="3" MissionCategoryType="MCT_ACHIEVE"/>
            <Row ID="4" TaskGroupID="3" MissionCategoryType="MCT_ACHIEVE" TaskGroupRank="2" Value="40"/>
            <Row ID="5" TaskGroupID="5" MissionCategoryType="MCT_RECRUIT_EQUIP"/>
            <Row ID="6" TaskGroupID="6" MissionCategoryType="MCT_WEEKLY" ContentTaskID="2"/>
            <Row ID="7" TaskGroupID="7" MissionCategoryType="MCT_WEEKLY" ContentTaskID="4"/>
            <Row ID="8" TaskGroupID="8" MissionCategoryType="MCT_WEEKLY" ContentTaskID="5"/>
            <Row ID="11" TaskGroupID="11" MissionCategoryType="MCT_RETURN_USER"/>
            <Row ID="12" TaskGroupID="12" MissionCategoryType="MCT_RETURN_USER"/>
            <Row ID="13" TaskGroupID="13" MissionCategoryType="MCT_RETURN_USER"/>
            <Row ID="14" TaskGroupID="14" MissionCategoryType="MCT_RETURN_USER"/>)");
        LoadRows(TEMPLET_TYPE::BattlePassTemplet,
                 R"(<Row ID="7" GradeGroupID="7" StartDate="2030-01-01 00:00:00" EndDate="2030-02-01 00:00:00"/>)");
        // Level 1 needs 100 points and level 2 another 200, so the track is full at 300. Beyond
        // that, each 50 points earn one repeat reward.
        LoadRows(TEMPLET_TYPE::BattlePassGradeTemplet, R"(<Defaults GradeGroupID="7" RewardType="Normal"/>
            <Row ID="1" Grade="1" NeedPoint="100"/><Row ID="2" Grade="2" NeedPoint="200"/>
            <Row ID="3" Grade="3" NeedPoint="50" RewardType="Repeat"/>)");
        LoadRows(TEMPLET_TYPE::BattlePassTaskTemplet,
                 R"(<Row ID="1" TaskGroupID="7" ContentTaskID="1" Value="5" MissionCategoryType="MCT_DAILY"/>)");
        // Has to come after the rows above, since the managers build their task lists from them
        // here.
        Feed.Initialize();
    }

    // Finds a task by its row ID, not by its group, so the chained rows 3 and 4 can be looked at
    // separately.
    Shared<CMissionTaskData> Task(MISSION_CATEGORY_TYPE category, int id) {
        return Missions.GetMissionTaskData(category, id);
    }

    // Sends one counter for item sales, 25 in total, 2 today and 7 this week. It also puts daily
    // group 1 at rank 1 and achievement group 3 at rank 2, which leaves achievement 3 behind and
    // makes 4 the current one.
    void LoadInformation() {
        EXPECT_TRUE(Send(CWebREQ_MissionInfo(),
                         R"({"ContentTaskInfo":[{"ContentTaskID":1,"Value":25,"DayValue":2,"WeekValue":7}],
            "TaskList":[{"Type":1,"TaskGroupID":1,"TaskRank":1},{"Type":3,"TaskGroupID":3,"TaskRank":2}]})"));
    }

    CContentTaskManager& Feed = CContentTaskManager::Instance();
    CMissionManager& Missions = CMissionManager::Instance();
    CBattlePassMissionManager& Pass = CBattlePassMissionManager::Instance();
};

using ContentLockTest = TableTest;
using MissionServerTest = ServerTest;

}  // namespace

// One counter serves several categories: daily tasks read the 2 of today, weekly tasks the 7 of
// this week, and achievements the total of 25.
TEST_F(MissionsTest, EachCategoryTakesItsPeriodsCounterAndGoesOnFromThere) {
    LoadInformation();
    EXPECT_FALSE(Missions.IsRefreshData);
    EXPECT_EQ(Task(MCT_DAILY, 1)->CurrentValue, 2);
    EXPECT_EQ(Task(MCT_WEEKLY, 2)->CurrentValue, 7);
    EXPECT_EQ(Task(MCT_ACHIEVE, 3)->TaskStatus, MST_DONE);
    EXPECT_TRUE(Task(MCT_ACHIEVE, 4)->IsPlaying());
    // Nothing has reached its target yet: the daily task stands at 2 of 10, the weekly at 7 of 10
    // and achievement 4 at 25 of 40.
    EXPECT_FALSE(Missions.IsGetRewardMission());

    Feed.CheckContentTask(CTT_ITEM_SELL, 8);
    // A task that is done stops counting and stays at 25, while its successor goes on from 25 to
    // 33.
    EXPECT_EQ(Task(MCT_ACHIEVE, 3)->CurrentValue, 25);
    EXPECT_EQ(Task(MCT_ACHIEVE, 4)->CurrentValue, 33);
    // The eight sales lift the daily task from 2 to its target of 10.
    EXPECT_TRUE(Missions.IsGetRewardMission(MCT_DAILY));

    // Release makes the data stale again: until new information arrives, no reward is offered.
    Feed.Release();
    EXPECT_TRUE(Missions.IsRefreshData);
    EXPECT_FALSE(Missions.IsGetRewardMission());
}

TEST_F(MissionsTest, ACompletedAreaTaskAsksForTheAreaPopupAgain) {
    // Release drops the tasks of the fixture's rows and Initialize builds new ones, so the new row
    // has to be loaded between the two or before them.
    Feed.Release();
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults ContentTaskID="1" TaskGroupRank="1" Value="10"/>
        <Row ID="1" TaskGroupID="1" MissionCategoryType="MCT_AREA_CLEAR"/>)");
    Feed.Initialize();
    const std::string key = Format("AreaClearPopup{0}", CPlayer::UserUID());
    // 1 stands for a popup already shown. Completing the task has to put it back to 0.
    Preferences().SetInt(key, 1);
    Feed.CheckContentTask(CTT_ITEM_SELL, 4);
    EXPECT_EQ(Preferences().GetInt(key, -1), 1) << "not complete yet";
    // 4 and 6 sales reach the target of 10 exactly, which already completes the task.
    Feed.CheckContentTask(CTT_ITEM_SELL, 6);
    EXPECT_EQ(Task(MCT_AREA_CLEAR, 1)->TaskStatus, MST_COMPLETED);
    EXPECT_EQ(Preferences().GetInt(key, -1), 0);
    Preferences().DeleteKey(key);
}

TEST_F(MissionsTest, ClaimsMoveRanksPointsAndFlagsAndAreCountedThemselves) {
    LoadInformation();
    // Brings the daily task from 2 to 10, so that there is something to claim.
    Feed.CheckContentTask(CTT_ITEM_SELL, 8);

    CWebREQ_MissionComplete complete;
    complete.Type = 1;
    // Group 99 has no task. It is passed over and does not spoil the claim of group 1.
    complete.TaskGroupIDList = {1, 99};
    EXPECT_TRUE(Send(complete, R"({"Point":20})"));
    EXPECT_EQ(Task(MCT_DAILY, 1)->TaskStatus, MST_DONE);
    // The 20 points of the answer reach the first point reward, which can now be taken.
    EXPECT_TRUE(Missions.GetMissionData(MCT_DAILY)->IsGetReward(0));

    CWebREQ_MissionReward reward;
    reward.Type = 1;
    // The numbers are positions in the list of point rewards. 77 lies beyond its end and is
    // ignored.
    reward.RewardNumList = {0, 77};
    EXPECT_TRUE(Send(reward, "{}"));
    EXPECT_FALSE(Missions.IsGetRewardMission(MCT_DAILY));
    // Weekly task 6 watches content task 2, the taking of daily rewards, so it moves by the claims
    // themselves.
    EXPECT_EQ(Task(MCT_WEEKLY, 6)->CurrentValue, 2);

    CWebREQ_MissionTaskRewardRepeat repeat;
    repeat.TaskID = 5;
    EXPECT_TRUE(Send(repeat, "{}"));
    EXPECT_EQ(Task(MCT_RECRUIT_EQUIP, 5)->CurrentRank, 3);
    // 25 sales from the answer and 8 from the feed make 33: three full targets of 10 and 3 left
    // over, which stay as the value.
    EXPECT_EQ(Task(MCT_RECRUIT_EQUIP, 5)->CurrentValue, 3);

    // Row 4 has rank 2, so claiming it raises the group to 3. Row 3 comes later in the list and
    // would give 2, but a rank does not go back.
    Missions.SetMissionRankUp(MCT_ACHIEVE, {4, 3});
    EXPECT_EQ(Task(MCT_ACHIEVE, 4)->CurrentRank, 3);
}

TEST_F(MissionsTest, PointRewardsAreAllTakenOnlyOnceTheirFlagsAreKnownEvenWhenThereAreNone) {
    // The weekly category has no row here: without flags, nothing is taken.
    EXPECT_FALSE(Missions.GetMissionData(MCT_WEEKLY)->IsCompleteAll());
    // This category does have a point reward, but no answer has said yet whether it was taken.
    EXPECT_FALSE(Missions.GetMissionData(MCT_DAILY)->IsCompleteAll());

    // An empty reward list still counts as known, so the weekly category with nothing to take is
    // complete. The only daily flag is true, so its 20 points open nothing further.
    EXPECT_TRUE(Send(CWebREQ_MissionInfo(), R"({"MissionList":[{"Type":2,"RewardList":[]},
        {"Type":1,"Point":20,"RewardList":[true]}]})"));
    EXPECT_TRUE(Missions.GetMissionData(MCT_WEEKLY)->IsCompleteAll());
    EXPECT_TRUE(Missions.GetMissionData(MCT_DAILY)->IsCompleteAll());
    EXPECT_FALSE(Missions.GetMissionData(MCT_DAILY)->IsAnyGetReward());
}

// Weekly tasks 7 and 8 watch content tasks 4 and 5, the completions of return-user missions. They
// start at 0, because the loaded information carries a counter for content task 1 alone.
TEST_F(MissionsTest, ATaskClaimIsCountedByTheTasksItTookOnlyWhenItPays) {
    LoadInformation();
    CWebREQ_MissionTaskReward claim;
    claim.Type = MCT_RETURN_USER;
    claim.TaskIDList = {11, 12, 13};
    EXPECT_TRUE(Send(claim, R"({"RewardList":[{"RewardType":0}]})"));
    EXPECT_EQ(Task(MCT_RETURN_USER, 11)->CurrentRank, 2);
    // One claim took three tasks, so both counters rise by three and not by one.
    EXPECT_EQ(Task(MCT_WEEKLY, 7)->CurrentValue, 3);
    EXPECT_EQ(Task(MCT_WEEKLY, 8)->CurrentValue, 3);

    // An answer without a reward list still takes the task but counts nothing.
    claim.TaskIDList = {14};
    EXPECT_TRUE(Send(claim, "{}"));
    EXPECT_EQ(Task(MCT_RETURN_USER, 14)->CurrentRank, 2);
    EXPECT_EQ(Task(MCT_WEEKLY, 7)->CurrentValue, 3);
    EXPECT_EQ(Task(MCT_WEEKLY, 8)->CurrentValue, 3);
}

TEST_F(MissionsTest, ABingoTaskLeftOutIsOfferedNotAndSingularityClearsCountOnceADay) {
    // Content tasks 1 and 5 share one type, so a sale feeds the daily task and the area task
    // alike.
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_ITEM_SELL"/>
        <Row ID="4" ContentTaskType="CTT_SINGULARITY_CLEAR"/><Row ID="5" ContentTaskType="CTT_ITEM_SELL"/>)");
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults ContentTaskID="1" TaskGroupRank="1" Value="10"/>
        <Row ID="1" TaskGroupID="1" MissionCategoryType="MCT_DAILY"/>
        <Row ID="7" TaskGroupID="7" MissionCategoryType="MCT_AREA_CLEAR" ContentTaskID="5"/>
        <Row ID="8" TaskGroupID="8" MissionCategoryType="MCT_BINGO"/>
        <Row ID="9" TaskGroupID="9" MissionCategoryType="MCT_ACHIEVE" ContentTaskID="4"/>)");
    // Without this rebuild the managers would still hold the tasks of the fixture's rows, and
    // tasks 7, 8 and 9 could not be found as loaded here.
    Feed.Release();
    Feed.Initialize();
    LoadInformation();
    // The information names no group 8. A bingo task missing from it cannot be played and is left
    // out of the available list.
    EXPECT_EQ(Task(MCT_BINGO, 8)->TaskStatus, MST_UNABLE);
    EXPECT_TRUE(Missions.GetMissionData(MCT_BINGO)->GetAvailablelMissionTaskList().empty());

    // An area clear task, once complete, has its popup shown again.
    const std::string areaPopup = Format("AreaClearPopup{0}", CPlayer::UserUID());
    Preferences().SetInt(areaPopup, 1);
    Feed.CheckContentTask(CTT_ITEM_SELL, 10);
    EXPECT_EQ(Task(MCT_AREA_CLEAR, 7)->TaskStatus, MST_COMPLETED);
    // The fallback of 1 makes a missing key fail as well, so this proves that 0 was written.
    EXPECT_EQ(Preferences().GetInt(areaPopup, 1), 0);

    // The second clear on day 10 leaves the value at 1; the clear on day 11 brings it to 2.
    for (const auto& [day, expected] : {std::pair{10, 1}, {10, 1}, {11, 2}}) {
        CPlayer::SetServerTime(DateTime(2030, 1, day, 12, 0, 0));
        Feed.CheckContentTask(CTT_SINGULARITY_CLEAR, 1);
        EXPECT_EQ(Task(MCT_ACHIEVE, 9)->CurrentValue, expected) << day;
    }
}

// A checker decides whether a record counts for a task and, if so, writes how much into
// ResultValue. The task is given as three numbers: its ID, its content task and its target.
TEST_F(MissionsTest, CheckersJudgeARecordByTheTasksConditions) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="50" DungeonMode="DM_NORMAL"/>)");
    CTaskContents sweep;
    sweep.CurrentDungeonID = 50;
    sweep.ClearCount = 3;
    // Fits no expected result, so a checker that counts without setting its own result would show
    // up.
    sweep.ResultValue = 999;
    // Quantities are changes here. The -70 counts as 70 used, while the +5 is a gain and does not
    // count as use.
    sweep.SetAsset(std::vector<WSAssetData>{{ASSET_TYPE(0), -70}, {ASSET_TYPE(1), 5}});
    sweep.CustomTask = {{CTT_BATTLE_CLEAR_TURN, 0}, {CTT_BUY_PRODUCT_PID, 8}};
    // The first number is matched with the condition and the second is the count: condition 4
    // gives 10 draws, condition 5 gives nothing.
    sweep.CustomTaskEx[CTT_RECRUIT_COUNT] = {4, 10};

    // A case is a type, its ConditionValue and the expected result, where an empty result means
    // that the record does not count. Condition 0 accepts dungeon 50, while 51 rejects it. The
    // first clear yields the task's whole target of 6 instead of the 3 clears.
    const std::tuple<CONTENT_TASK_TYPE, int, std::optional<int64_t>> cases[] = {
        {CTT_DUNGEON_CLEAR, 0, 3},  {CTT_DUNGEON_CLEAR, 51, {}}, {CTT_DUNGEON_FIRST_CLEAR, 50, 6},
        {CTT_DMNORMAL_CLEAR, 0, 3}, {CTT_DMRAID_CLEAR, 0, {}},   {CTT_DUNGEON_FAIL, 0, {}},
        {CTT_ASSET_USE, 0, 70},     {CTT_ASSET_USE, 1, {}},      {CTT_BATTLE_CLEAR_TURN, 50, 1},
        {CTT_RECRUIT_COUNT, 4, 10}, {CTT_RECRUIT_COUNT, 5, {}},  {CTT_BUY_PRODUCT_PID, 8, {}},
        {CTT_ITEM_SELL, 0, {}}};
    for (const auto& [type, condition, expected] : cases) {
        // The task keeps pointing at content row 1; the row itself is replaced for each case.
        LoadRows(TEMPLET_TYPE::ContentTaskTemplet,
                 Format(R"(<Row ID="1" ContentTaskType="{0}" ConditionValue="{1}"/>)", type, condition));
        // The check writes into the record, so a case works on its own copy and leaves the shared
        // one as it was.
        CTaskContents record = sweep;
        const bool counts = CContentTaskManager::CheckContents(type, {1, 1, 6}, record);
        EXPECT_EQ(counts ? std::optional(record.ResultValue) : std::nullopt, expected) << EnumName(type) << condition;
    }
    // Pins the number of registered checkers, so adding or removing one has to be reflected here.
    EXPECT_EQ(CContentChecker::AllCheckers().size(), 124u);

    // An equipment banner's draws count for the task that carries the banner's id, whatever its condition.
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet,
             R"(<Row ID="1" ContentTaskType="CTT_RECRUIT_EQUIP_COUNT" ConditionValue="9"/>)");
    CTaskContents draws;
    draws.ID = 7;
    draws.CustomTask[CTT_RECRUIT_EQUIP_COUNT] = 10;
    // Task ID 7 equals the record's ID, so the ten draws count although the condition says 9. Task
    // 8 differs and gets nothing.
    EXPECT_TRUE(CContentTaskManager::CheckContents(CTT_RECRUIT_EQUIP_COUNT, {7, 1, 6}, draws));
    EXPECT_EQ(draws.ResultValue, 10);
    EXPECT_FALSE(CContentTaskManager::CheckContents(CTT_RECRUIT_EQUIP_COUNT, {8, 1, 6}, draws));
}

// A craft counts for the tasks of its star and below; a level task counts the heroes that crossed its level only now.
TEST_F(MissionsTest, CraftAndLevelCheckersCountOnlyWhatCrossedTheirCondition) {
    // Recipe 70 makes a five-star item, so its three crafts count for conditions 5 and 4 but not
    // for 6.
    LoadRows(TEMPLET_TYPE::ItemCraftTemplet, R"(<Row ID="70" BasicStar="5"/>)");
    CTaskContents crafted;
    crafted.CustomTaskEx[CTT_ITEM_CRAFT] = {70, 3};
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001"/>)");
    // The hero stands at level 31 after the action, which is why a condition of 32 is not reached
    // whatever the level before.
    const auto hero = MakeShared<CCharacterData>(CharacterSetup{.UID = 9, .ID = 2000001, .Level = 31});
    CTaskContents levelled;
    levelled.CharacterList = {hero};

    const std::tuple<CONTENT_TASK_TYPE, int, int, const CTaskContents*, std::optional<int64_t>> cases[] = {
        {CTT_ITEM_CRAFT, 5, 0, &crafted, 3},
        {CTT_ITEM_CRAFT, 4, 0, &crafted, 3},
        {CTT_ITEM_CRAFT, 6, 0, &crafted, {}},
        // The level before the action is the second value: 29 crosses 30, 30 does not.
        {CTT_CHARACTER_LEVEL, 30, 29, &levelled, 1},
        {CTT_CHARACTER_LEVEL, 30, 30, &levelled, {}},
        {CTT_CHARACTER_LEVEL, 32, 29, &levelled, {}}};
    for (const auto& [type, condition, before, fixture, expected] : cases) {
        LoadRows(TEMPLET_TYPE::ContentTaskTemplet,
                 Format(R"(<Row ID="1" ContentTaskType="{0}" ConditionValue="{1}"/>)", type, condition));
        CTaskContents record = *fixture;
        // Earlier levels are kept by UID, so they belong to one owned hero and not to the
        // character ID.
        record.CharacterPrevLevlDic[hero->UID] = before;
        const bool counts = CContentTaskManager::CheckContents(type, {1, 1, 6}, record);
        EXPECT_EQ(counts ? std::optional(record.ResultValue) : std::nullopt, expected)
            << EnumName(type) << condition << "/" << before;
    }
}

TEST_F(MissionsTest, DungeonAndSpendingCheckersFollowTheirLevelElementAndTicketConditions) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="60" DungeonMode="DM_GOLD"/><Row ID="61" DungeonMode="DM_RAID_1"/>)");
    // These rows give a dungeon its level and element: 60 is the gold dungeon of level 3, and 61
    // is the water raid of level 4. The checkers need them, since the record carries only the
    // dungeon's ID.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
        <Row ID="601" DungeonMode="DM_GOLD" Level="3" DungeonID="60"/>
        <Row ID="611" DungeonMode="DM_RAID_1" DungeonSubMode="DSM_WATER" Level="4" DungeonID="61"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 60, .ClearCount = 1});
    CTaskContents gold;
    gold.CurrentDungeonID = 60;
    gold.ClearCount = 5;
    CTaskContents raid;
    raid.CurrentDungeonID = 61;
    raid.ClearCount = 1;
    raid.DungeonMode = DUNGEON_MODE::DM_RAID_1;
    CTaskContents spent;
    spent.TicketList = {{TICKET_TYPE::TICKET_STAMINA, 12}, {TICKET_TYPE(1), 2}};
    spent.CustomTask[CTT_CONTENTS_PLAY] = 4;

    // A case is a type, its two conditions, the record and the expected result. The gold dungeon's
    // level has to equal the first condition unless that is 0: level 3 passes for 3 and fails for
    // 4. The raid check takes the condition as a minimum and accepts any element when the second
    // condition is 0.
    const std::tuple<CONTENT_TASK_TYPE, int, int, const CTaskContents*, std::optional<int64_t>> cases[] = {
        {CTT_DMGOLD_CLEAR, 3, 0, &gold, 5},
        {CTT_DMGOLD_CLEAR, 4, 0, &gold, {}},
        {CTT_DMGOLD_CLEAR, 0, 0, &gold, 5},
        {CTT_DMEXP_CLEAR, 0, 0, &gold, {}},
        // The second condition names the element as a mission sub type: water is 302.
        {CTT_DMRAID1_CLEAR_LEVEL_OVER, 4, 302, &raid, 1},
        {CTT_DMRAID1_CLEAR_LEVEL_OVER, 4, 0, &raid, 1},
        {CTT_DMRAID1_CLEAR_LEVEL_OVER, 4, 301, &raid, {}},
        {CTT_DMRAID1_CLEAR_LEVEL_OVER, 5, 302, &raid, {}},
        {CTT_DMRAID2_CLEAR_LEVEL_OVER, 4, 302, &raid, {}},
        {CTT_STAMINA_USE, 0, 0, &spent, 12},
        {CTT_STAMINA_USE_IRREGULAR_CHASE, 0, 0, &spent, 12},
        {CTT_STAMINA_USE_LUCKY_BOX, 0, 0, &spent, 12},
        {CTT_TICKET_USE, 1, 0, &spent, 2},
        {CTT_TICKET_USE, 2, 0, &spent, {}},
        // A play of a listed mode counts its clears; anything else counts what the record says was played.
        {CTT_CONTENTS_PLAY, 0, 0, &gold, 5},
        {CTT_CONTENTS_PLAY, 0, 0, &spent, 4},
        {CTT_CONTENTS_PLAY, 0, 0, &raid, 1}};
    for (const auto& [type, condition, condition2, fixture, expected] : cases) {
        LoadRows(TEMPLET_TYPE::ContentTaskTemplet,
                 Format(R"(<Row ID="1" ContentTaskType="{0}" ConditionValue="{1}" ConditionValue2="{2}"/>)", type,
                        condition, condition2));
        // A copy again, because several cases share one record and the check changes what it is
        // given.
        CTaskContents record = *fixture;
        const bool counts = CContentTaskManager::CheckContents(type, {1, 1, 6}, record);
        EXPECT_EQ(counts ? std::optional(record.ResultValue) : std::nullopt, expected)
            << EnumName(type) << condition << "/" << condition2;
    }
}

// A state type sets its task to what the player has now, so a count of heroes can go down; the best arena tier is the
// lowest number.
TEST_F(MissionsTest, StateCheckersSetTheTaskToWhatThePlayerHasNow) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001"/><Row ID="2000002"/>)");
    auto& heroes = CPlayer::CharacterInventory();
    heroes.CreateCharacter(CharacterSetup{.UID = 1, .ID = 2000001, .Star = 5});
    heroes.CreateCharacter(CharacterSetup{.UID = 2, .ID = 2000002, .Star = 4});
    // The tier is set to 3, so conditions 3 and 4 are met and the better tier 2 is not.
    CPVPManager::Instance().SetRankingData({.MaxTier = 3});

    // Runs a single check with an empty record: the result can then come only from the player's
    // present state.
    const auto check = [&](CONTENT_TASK_TYPE type, int condition) -> std::optional<int64_t> {
        LoadRows(TEMPLET_TYPE::ContentTaskTemplet,
                 Format(R"(<Row ID="1" ContentTaskType="{0}" ConditionValue="{1}"/>)", type, condition));
        CTaskContents record;
        return CContentTaskManager::CheckContents(type, {1, 1, 6}, record) ? std::optional(record.ResultValue)
                                                                           : std::nullopt;
    };
    // The condition is a minimum: both heroes have at least four stars, and one of them has five.
    EXPECT_EQ(check(CTT_CHARACTER_STAR, 4), 2);
    EXPECT_EQ(check(CTT_CHARACTER_STAR, 5), 1);
    heroes.RemoveCharacter(1);
    // Without the five-star hero the count falls from 2 to 1, which a counter that only adds up
    // could not show.
    EXPECT_EQ(check(CTT_CHARACTER_STAR, 4), 1);
    EXPECT_EQ(check(CTT_PVP_TIER, 3), 1);
    EXPECT_EQ(check(CTT_PVP_TIER, 4), 1);
    EXPECT_EQ(check(CTT_PVP_TIER, 2), std::nullopt);

    // For these types the result replaces the task's value. For the types in the loop below it is
    // added to the value, so a type on the wrong side would count twice or forget its progress.
    for (const auto type : {CTT_USER_LEVEL, CTT_CHARACTER_STAR, CTT_BUY_PRODUCT_PID, CTT_ADVENTURE_LEVEL})
        EXPECT_FALSE(CContentChecker::IsAddValue(type)) << EnumName(type);
    for (const auto type : {CTT_CHARACTER_LEVEL, CTT_STORE_BUY, CTT_LOGIN})
        EXPECT_TRUE(CContentChecker::IsAddValue(type));
}

TEST_F(MissionsTest, StaminaCountsTowardsChaseTicketsOnlyWhileThereIsRoom) {
    // A ticket takes 10 stamina to restore and the stock holds at most three.
    LoadRows(TEMPLET_TYPE::TicketRestoreTemplet,
             R"(<Row ID="1" TicketType="TICKET_IRREGULAR_CHASE" MaxQuantity="3" RestoreTypeValue="10"/>)");
    CTaskContents spent;
    spent.TicketList = {{TICKET_TYPE::TICKET_STAMINA, 50}};
    Feed.ProcessMission(spent);
    // Three missing tickets at 10 stamina each leave room for 30, so the other 20 of the 50 spent
    // are not counted.
    EXPECT_EQ(CStandaloneTaskManager::Instance().GetTaskValue(CTT_STAMINA_USE_IRREGULAR_CHASE), 30);
}

namespace {

/// Notes the types that the feed asks about, in order.
struct RecordingManager : IContentManager {
    void Initialize() override { ++Initialized; }
    void Release() override { ++Released; }
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents&) override { Checked.push_back(int(type)); }
    void SetTaskInfo(const CWebRES_MissionInfo&) override {}
    std::string_view Name() const override { return "RecordingManager"; }

    // Keeps the plain numbers of the types, which is why the expected lists below are numbers too.
    std::vector<int> Checked;
    int Initialized = 0;
    int Released = 0;
};

}  // namespace

TEST_F(MissionsTest, TheFeedAsksAboutWhatARecordTouchesInItsOrder) {
    RecordingManager recorder;
    Feed.AddContentManager(recorder);
    // Adding the same manager again has no effect: it is initialized once and, as the lists below
    // show, asked once per type.
    Feed.AddContentManager(recorder);
    EXPECT_EQ(recorder.Initialized, 1);

    CTaskContents tickets;
    tickets.TicketList = {{TICKET_TYPE::TICKET_STAMINA, 5}};
    // A dungeon without a clear count is read as a lost battle.
    CTaskContents defeat;
    defeat.CurrentDungeonID = 50;
    // The same dungeon with three clears becomes a won one and asks about a long list of types
    // instead of the single one for a defeat.
    CTaskContents sweep = defeat;
    sweep.ClearCount = 3;
    sweep.AdventureLicenseLevelID = 2;
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="1"/>)");
    CTaskContents obtained;
    obtained.GetCharacterList = {MakeShared<CCharacterData>(CharacterSetup{.UID = 1, .ID = 1})};
    CTaskContents spentTwice;
    // The asset change and the custom entry name the same use of assets. They are not merged, so
    // type 6 is asked about twice.
    spentTwice.SetAsset(WSAssetData{ASSET_TYPE(0), -70});
    spentTwice.CustomTask[CTT_ASSET_USE] = 1;
    spentTwice.CustomTaskEx[CTT_RECRUIT_COUNT] = {4, 10};

    // Order matters in these lists, as vectors are compared element by element. An empty record
    // asks about nothing.
    const std::pair<CTaskContents, std::vector<int>> cases[] = {
        {CTaskContents(), {}},
        {tickets, {5, 10, 15, 249}},
        {defeat, {122}},
        {sweep, {70, 71,  72,  73, 74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  89, 90,
                 87, 121, 123, 98, 212, 213, 216, 217, 246, 130, 131, 132, 133, 134, 7,  207}},
        {obtained, {110, 31}},
        {spentTwice, {6, 6, 14}},
    };
    for (const auto& [record, expected] : cases) {
        recorder.Checked.clear();
        Feed.ProcessMission(record);
        EXPECT_EQ(recorder.Checked, expected);
    }
    recorder.Checked.clear();
    Feed.CheckContentTask(CTT_STORE_BUY, 1);
    EXPECT_EQ(recorder.Checked, std::vector{4});

    // A shortcut of a row that its manager does not have goes nowhere.
    EXPECT_FALSE(Feed.GoToShortcut(nullptr, 1));
    // The pass manager exists but has no row 999; the recorder in the next line offers no
    // shortcuts at all.
    EXPECT_FALSE(Feed.GoToShortcut(&Pass, 999));
    EXPECT_FALSE(Feed.GoToShortcut(&recorder, 1));

    // Release also forgets managers that were added from outside, so Initialize does not bring the
    // recorder back and it hears nothing afterwards.
    Feed.Release();
    EXPECT_EQ(recorder.Released, 1);
    Feed.Initialize();
    recorder.Checked.clear();
    Feed.CheckContentTask(CTT_STORE_BUY, 1);
    EXPECT_TRUE(recorder.Checked.empty());
}

// The levels before an answer are those of the first record of each character, and 0 for one not owned yet; after the
// answer each captured character that the player owns joins the changed ones once.
TEST_F(MissionsTest, LevelsAreCapturedBeforeAnAnswerAndTheirCharactersCountedAfterIt) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001"/><Row ID="2000002"/>)");
    auto& heroes = CPlayer::CharacterInventory();
    const auto owned = heroes.CreateCharacter(CharacterSetup{.UID = 1, .ID = 2000001, .Level = 12});
    CTaskContents record;
    // UID 1 is listed twice but captured once, and the captured order is that of first appearance.
    // This has to happen before the answer is applied, when the old levels are still there.
    record.CharacterPrevLevlDic = CContentTaskManager::CaptureCharacterLevels(
        {{.CharUID = 1, .CharID = 2000001}, {.CharUID = 7, .CharID = 2000002}, {.CharUID = 1, .CharID = 2000001}});
    EXPECT_EQ(record.CharacterPrevLevlDic.Keys(), (std::vector<int64_t>{1, 7}));
    EXPECT_EQ(record.CharacterPrevLevlDic.ValueOr(1), 12);
    // The fallback of -1 tells a character stored with level 0 from one that was not captured.
    EXPECT_EQ(record.CharacterPrevLevlDic.ValueOr(7, -1), 0);

    const auto granted = heroes.CreateCharacter(CharacterSetup{.UID = 7, .ID = 2000002, .Level = 40, .Star = 3});
    // The owned hero is already among the changed ones, so the call below must add the granted one
    // alone.
    record.CharacterList = {owned};
    CContentTaskManager::AddCharacterLevelMission(record);
    EXPECT_EQ(record.CharacterList, (std::vector{owned, granted}));

    // A task about one character starts from what that character has now, or 0 when the player lacks it.
    const std::tuple<CONTENT_TASK_TYPE, int, int64_t> starts[] = {{CTT_CHARACTER_LEVEL_SPECIFIC, 2000002, 40},
                                                                  {CTT_CHARACTER_STAR_SPECIFIC, 2000002, 3},
                                                                  {CTT_CHARACTER_STAR_SPECIFIC, 2000009, 0}};
    for (const auto& [type, character, expected] : starts) {
        LoadRows(TEMPLET_TYPE::ContentTaskTemplet,
                 Format(R"(<Row ID="1" ContentTaskType="{0}" ConditionValue="{1}"/>)", type, character));
        // The first two cases read the granted hero's level 40 and star 3.
        EXPECT_EQ(Feed.GetDefaultValue({1, 1, 6}), expected) << EnumName(type) << character;
    }

    // An island task starts one below the grade reached, and at 0 while the island's grade is not known yet.
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_EXPLORATION_LEVEL"/>)");
    // This is the shared island data, not a copy, so the grade set in the loop has to be put back
    // to 0 at the end.
    auto& island = *CDataManager::m_RuinIsland();
    for (const auto& [grade, expected] : {std::pair{0, 0}, {1, 0}, {4, 3}}) {
        island.m_MaxGrade = grade;
        EXPECT_EQ(Feed.GetDefaultValue({1, 1, 6}), expected) << grade;
    }
    island.m_MaxGrade = 0;
}

TEST_F(MissionsTest, ThePassLevelsByPointsAndOnlyAPremiumOneGoesOnPastItsEnd) {
    // Before its first information the pass counts as stale and offers no rewards.
    EXPECT_TRUE(Pass.IsRefreshData());
    EXPECT_FALSE(Pass.IsGetRewardAndCompleteMission());
    EXPECT_TRUE(Send(CWebREQ_BattlePassInfo(), R"({"BattlePassInfo":{"BattlePassID":7,"Point":299},
        "ContentTaskBattlePassInfo":[{"BattlePassID":7,"ContentTaskID":1,"Value":9,"DayValue":1}]})"));
    // 299 points are one short of level 2: level 1 took 100, and 199 of the next 200 are there.
    EXPECT_EQ(Pass.Level, 1);
    EXPECT_EQ(Pass.GetCurrentExp(), 199);
    // Fifty levels are asked for, but from level 1 just one remains up to level 2.
    EXPECT_EQ(Pass.CheckMaxBuyCount(50), 1);
    EXPECT_EQ(Pass.CheckMaxBuyCount(0), 0);

    // 449 points lie beyond the full track at 300. Without the premium service the task stays at
    // 1, and with it the four sales bring it to 5.
    for (const uint8_t premium : {0, 1}) {
        Pass.UpdateInfo({7, 449, premium, "", ""});
        Feed.CheckContentTask(CTT_ITEM_SELL, 4);
        EXPECT_EQ(Pass.MissionTaskList.at(0)->CurrentValue, premium ? 5 : 1);
    }
    EXPECT_EQ(Pass.CheckMaxBuyCount(50), 0) << "a track already full takes no purchase";
    // Marks the normal rewards of levels 1 and 2 as taken. The extra rewards stay closed until the
    // premium ones are taken too.
    Pass.UpdateReward({1, 2}, 1, 0);
    EXPECT_EQ(Pass.GetExtraRewardCount(), 0);
    Pass.UpdateReward({1, 2}, 0, 1);
    // 449 points are 149 beyond the end of the track, which makes two full steps of 50.
    EXPECT_EQ(Pass.GetExtraRewardCount(), 2);
}

TEST_F(MissionsTest, ThePassInformationSetsCountersBeforeRanksAndASeasonOfNoneKeepsTheRest) {
    // The reward entry for grade 9 fits no row of the table and adds none. The task entry carries
    // rank 1, which leaves the task of rank 1 behind as done.
    EXPECT_TRUE(Send(CWebREQ_BattlePassInfo(), R"({"BattlePassInfo":{"BattlePassID":7,"Point":150},
        "BattlePassRewardInfo":[{"BattlePassID":7,"Grade":1,"NormalReward":1,"PremiumReward":0},{"Grade":9}],
        "BattlePassTaskInfo":[{"TaskID":1,"TaskRank":1}],
        "ContentTaskBattlePassInfo":[{"BattlePassID":7,"ContentTaskID":1,"Value":1,"DayValue":2}]})"));
    const auto task = Pass.MissionTaskList.at(0);
    // The daily pass task reads the day's value of 2 and not the total of 1. The counter goes in
    // before the rank closes the task.
    EXPECT_EQ(task->CurrentValue, 2);
    EXPECT_EQ(task->TaskStatus, MST_DONE);
    // The repeat row is not a level of its own, so the highest level is 2 although the reward list
    // has three rows.
    EXPECT_EQ(Pass.MAXLV, 2);
    const BattlePassRewards rows = Pass.GetRewardList(7);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) EXPECT_EQ(row->BattlePassID, 7);
    EXPECT_EQ(rows[0]->NormalReward, 1);
    EXPECT_EQ(rows[0]->PremiumReward, 0);
    EXPECT_EQ(rows[1]->NormalReward, 0);

    // A pass ID of 0 means that no season runs. The ID is taken over, but the points, the premium
    // service and the reward flags of this answer are ignored.
    EXPECT_TRUE(Send(CWebREQ_BattlePassInfo(), R"({"BattlePassInfo":{"BattlePassID":0,"Point":999,"PremiumService":1},
        "BattlePassRewardInfo":[{"Grade":2,"NormalReward":1,"PremiumReward":1}]})"));
    EXPECT_EQ(Pass.CurrentBattlePassID, 0);
    EXPECT_EQ(Pass.CurrentPoint, 150);
    EXPECT_EQ(Pass.PremiumService, 0);
    // The list shares its rows with the manager, so a flag set by the second answer would be
    // visible here.
    EXPECT_EQ(rows[1]->NormalReward, 0);
}

// A claim sets the flags of the kinds it takes on the listed levels only; a flag already set stays set.
TEST_F(MissionsTest, APassRewardClaimMarksOnlyItsKindsOnItsLevels) {
    EXPECT_TRUE(Send(CWebREQ_BattlePassInfo(), R"({"BattlePassInfo":{"BattlePassID":7,"Point":450},
        "BattlePassRewardInfo":[{"BattlePassID":7,"Grade":1,"NormalReward":1,"PremiumReward":0}]})"));
    const BattlePassRewards rows = Pass.GetRewardList(7);
    // Reads the normal and premium flags of a level at the moment of the call, so it follows later
    // claims. A missing level gives -1 twice, which cannot pass for a flag.
    const auto flags = [&](int grade) {
        const auto row = std::ranges::find(rows, grade, &CBattlePassGradeRewardData::Grade);
        return row == rows.end() ? std::pair(-1, -1) : std::pair(int((*row)->NormalReward), int((*row)->PremiumReward));
    };
    ASSERT_EQ(flags(2), std::pair(0, 0));

    // The two numbers say which kinds of reward the claim takes; a 0 leaves that kind alone rather
    // than clearing it.
    const auto claim = [&](std::vector<int> grades, uint8_t normal, uint8_t premium) {
        CWebREQ_BattlePassReward request;
        request.BattlePassID = 7;
        request.GradeList = std::move(grades);
        request.Normal = normal;
        request.Premium = premium;
        EXPECT_TRUE(Send(request, "{}"));
    };
    claim({1, 2}, 0, 1);
    EXPECT_EQ(flags(1), std::pair(1, 1)) << "the normal flag already set stays set";
    EXPECT_EQ(flags(2), std::pair(0, 1));
    // Level 1 is not listed this time, so its flags stay as they were.
    claim({2}, 1, 0);
    EXPECT_EQ(flags(1), std::pair(1, 1));
    EXPECT_EQ(flags(2), std::pair(1, 1));
}

TEST_F(MissionsTest, APassTaskClaimTakesTheServersPointsAndARepeatClaimWithoutRewardsKeepsThem) {
    EXPECT_TRUE(Send(CWebREQ_BattlePassInfo(), R"({"BattlePassInfo":{"BattlePassID":7,"Point":50}})"));
    ASSERT_EQ(Pass.MissionTaskList.size(), 1u);
    const auto task = Pass.MissionTaskList.front();
    // Remembered before the claim, since the task moves up exactly one rank from wherever it
    // stood.
    const int rank = task->CurrentRank;
    CWebREQ_BattlePassTaskReward claim;
    claim.TaskIDList = {task->MissionTaskID()};
    // The answer's 300 is the new total and replaces the 50 instead of adding to them. It is just
    // enough for level 2, 100 and 200.
    EXPECT_TRUE(Send(claim, R"({"BattlePassInfo":{"BattlePassID":7,"Point":300,"PremiumService":1}})"));
    EXPECT_EQ(Pass.CurrentPoint, 300);
    EXPECT_EQ(Pass.Level, 2);
    EXPECT_EQ(Pass.PremiumService, 1);
    EXPECT_EQ(task->CurrentRank, rank + 1);

    // The points that stay after the extra rewards are taken only with rewards in the answer.
    Pass.m_PointAfterRepeatReward = 30;
    EXPECT_TRUE(Send(CWebREQ_BattlePassRepeatReward(), "{}"));
    EXPECT_EQ(Pass.CurrentPoint, 300);
    // An empty reward list is still a list. It is enough for the points to become the remaining
    // 30, unlike the answer above without one.
    EXPECT_TRUE(Send(CWebREQ_BattlePassRepeatReward(), R"({"RewardList":[]})"));
    EXPECT_EQ(Pass.CurrentPoint, 30);
}

TEST_F(MissionsTest, AGuideStageWithNothingLeftToTakeIsPassedOverOnlyWhenAStageIsAskedAbout) {
    constexpr auto Story = MISSION_CATEGORY_SUB_TYPE::STORY;
    // The guide quests of the story consist of two stages, told apart by GroupID, with one quest
    // and one completion row in each.
    LoadRows(TEMPLET_TYPE::GuideQuestGroupTemplet, R"(<Row ID="1" MissionCategorySubType="STORY"/>)");
    // The second Defaults line applies to the rows after it. The completion rows are listed with
    // stage 2 first, so the current stage cannot simply be the first row.
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(
        <Defaults MissionCategoryType="MCT_GUIDE_QUEST" MissionCategorySubType="STORY" ContentTaskID="1" Value="1"/>
        <Row ID="1" GroupID="1" TaskGroupID="1"/><Row ID="2" GroupID="2" TaskGroupID="2"/>
        <Defaults MissionCategoryType="MCT_GUIDE_QUEST_COMPLETE" MissionCategorySubType="STORY" ContentTaskID="2" Value="1"/>
        <Row ID="4" GroupID="2" TaskGroupID="4"/><Row ID="3" GroupID="1" TaskGroupID="3"/>)");
    Feed.Release();
    Feed.Initialize();
    // One sale completes the quests of both stages. The completion rows count content task 2 and
    // do not move.
    Feed.CheckContentTask(CTT_ITEM_SELL, 1);
    EXPECT_TRUE(Missions.IsGuideQuestRewardAvailable(Story));
    // Quest 2 is complete, but stage 1 still has a reward to take and therefore holds stage 2
    // back.
    EXPECT_FALSE(Missions.IsGuideQuestRewardAvailable(Story, 2));

    Missions.SetMissionRankUp(MCT_GUIDE_QUEST, {1});
    // Quest 1 is taken and the completion reward of stage 1 is not earned, so the current stage
    // offers nothing. Asking about stage 2 looks past it and finds quest 2.
    EXPECT_FALSE(Missions.IsGuideQuestRewardAvailable(Story));
    EXPECT_TRUE(Missions.IsGuideQuestRewardAvailable(Story, 2));
    EXPECT_EQ(Missions.GetCurrentGuideQuestTask()->MissionTaskID(), 2);
}

TEST_F(MissionsTest, TheGuideSeasonIsTheFirstByOrderWithSomethingLeftAndItsLevelIsItsFirstChapterNotTaken) {
    using enum MISSION_CATEGORY_SUB_TYPE;
    // The player-versus-environment season comes first by Sort although the story has the lower
    // row ID.
    LoadRows(TEMPLET_TYPE::GuideQuestGroupTemplet, R"(<Row ID="1" MissionCategorySubType="STORY" Sort="2"/>
        <Row ID="2" MissionCategorySubType="PVE" Sort="1" DungeonModeList="DM_GOLD"/>)");
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults ContentTaskID="1" TaskGroupRank="1" Value="1"/>
        <Row ID="1" GroupID="1" TaskGroupID="1" MissionCategoryType="MCT_GUIDE_QUEST" MissionCategorySubType="STORY" ShortcutMenu="MAIN_STORY"/>
        <Row ID="3" GroupID="1" TaskGroupID="3" MissionCategoryType="MCT_GUIDE_QUEST" MissionCategorySubType="PVE" ShortcutMenu="MAIN_STORY"/>
        <Defaults MissionCategoryType="MCT_GUIDE_QUEST_COMPLETE" ContentTaskID="1" TaskGroupRank="1" Value="1"/>
        <Row ID="21" GroupID="2" TaskGroupID="21" MissionCategorySubType="STORY"/>
        <Row ID="22" GroupID="1" TaskGroupID="22" MissionCategorySubType="STORY"/>
        <Row ID="23" GroupID="1" TaskGroupID="23" MissionCategorySubType="PVE"/>)");
    Feed.Release();
    Feed.Initialize();
    // Sets the rank of a task group as a server answer would. All rows here have rank 1, so rank 1
    // makes a task the current one and rank 2 leaves it behind as taken.
    const auto rank = [&](MISSION_CATEGORY_TYPE category, int taskGroupID, int16_t taskRank) {
        Missions.GetMissionData(category)->SetMissionTaskData({taskGroupID, taskRank, category});
    };

    // A story shortcut asks for the story's own quest unless another season is named.
    rank(MCT_GUIDE_QUEST, 3, 1);
    // The quest just made current belongs to the other season, so asking without a season, which
    // means the story, does not find it.
    EXPECT_FALSE(Missions.IsGuideQuestMenuState(MENU_STATE::MAIN_STORY, NONE));
    EXPECT_TRUE(Missions.IsGuideQuestMenuState(MENU_STATE::MAIN_STORY, PVE));
    rank(MCT_GUIDE_QUEST, 1, 1);
    EXPECT_TRUE(Missions.IsGuideQuestMenuState(MENU_STATE::MAIN_STORY, NONE));

    EXPECT_EQ(Missions.GetGuideQuestLevelText(STORY), "1" + GetML("SYS_PVE_LEVEL"));
    // Group 22 is the story's first chapter and group 21 its second, by GroupID and not by row
    // order. With the first taken, the level reads 2.
    rank(MCT_GUIDE_QUEST_COMPLETE, 22, 2);
    EXPECT_EQ(Missions.GetGuideQuestLevelText(STORY), "2" + GetML("SYS_PVE_LEVEL"));

    CTutorialManager& tutorial = CTutorialManager::Instance();
    EXPECT_EQ(Missions.GetCurrentGuideQuestSeason(), STORY) << "the story, until the first battle is behind";
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="1"/>)");
    // Marks tutorial 1 as finished, which lifts the rule that the story comes first and lets the
    // Sort order decide.
    tutorial.SetTutorialList({1});
    EXPECT_EQ(Missions.GetCurrentGuideQuestSeason(), PVE);
    rank(MCT_GUIDE_QUEST_COMPLETE, 23, 2);
    // The first season's single chapter is taken, while the story still has its second chapter
    // open.
    EXPECT_EQ(Missions.GetCurrentGuideQuestSeason(), STORY);
    rank(MCT_GUIDE_QUEST_COMPLETE, 21, 2);
    // With no chapter left the text falls back to a plain 1 without the level word.
    EXPECT_EQ(Missions.GetGuideQuestLevelText(STORY), "1");
    EXPECT_EQ(Missions.GetCurrentGuideQuestSeason(), PVE) << "all done: the first by order";
    // The tutorial manager outlives the test, so its list and step are put back.
    tutorial.SetTutorialList({});
    tutorial.CurrentTutorialStep = 0;

    LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="1" AreaGroupType="AGT_NEW_NORMAL"/>
        <Row ID="2" AreaGroupType="AGT_NEW_HARD"/><Row ID="3" AreaGroupType="AGT_HARD"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="11" AreaID="1"/><Row ID="12" AreaID="2"/><Row ID="15" AreaID="3"/>
        <Row ID="13" DungeonMode="DM_GOLD"/><Row ID="14" DungeonMode="DM_EXP"/>)");
    // Area dungeons get their season from the type of their area. The gold dungeon is found
    // through the mode list of its group row, and the experience dungeon is in no such list and
    // has no season.
    const std::pair<int, MISSION_CATEGORY_SUB_TYPE> dungeons[] = {
        {11, STORY}, {12, STORY_HARD}, {15, ORIGIN_HARD}, {13, PVE}, {14, NONE}};
    for (const auto& [dungeon, season] : dungeons)
        EXPECT_EQ(CMissionManager::GetGuideQuestCategoryByDungeon(StageTables::Instance().GetDungeonTemplet(dungeon)),
                  season)
            << dungeon;
}

TEST_F(MissionsTest, TheDemiurgeEventOpensByAnotherConditionOnlyOnceAMissionInformationHasSetItsEnd) {
    CDemiurgeMissionManager& demiurge = CDemiurgeMissionManager::Instance();
    // Clears what an earlier test may have left in this singleton, above all an end date.
    demiurge.Release();
    EXPECT_FALSE(demiurge.OpenCheckDemiMission());
    demiurge.OpenRecruitByAlternativeCondition();
    EXPECT_FALSE(demiurge.OpenCheckDemiMission()) << "its end is not known yet";

    LoadInformation();
    EXPECT_TRUE(demiurge.IsRefreshData) << "the first information after a release finds the event closed";
    EXPECT_TRUE(demiurge.OpenCheckDemiMission());
    // The same answer again, but now it finds the event open and clears the refresh mark.
    LoadInformation();
    EXPECT_FALSE(demiurge.IsRefreshData);
    demiurge.Release();
}

// The slots take the event's rows in table order; a claim or the bought all-clear marks them rewarded.
TEST_F(MissionsTest, DemiurgeSlotsFollowTheTableAndAClaimOrTheAllClearMarksThemRewarded) {
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults ContentTaskID="1" Value="10" TaskGroupRank="1"
        MissionCategoryType="MCT_DEMIURGE"/>
        <Row ID="21" TaskGroupID="21"/><Row ID="22" TaskGroupID="22"/><Row ID="23" TaskGroupID="23"/>)");
    CDemiurgeMissionManager& demiurge = CDemiurgeMissionManager::Instance();
    demiurge.Release();
    // Opens the event and gives it an end date before the slots are filled, since both are needed
    // for it to count as open.
    demiurge.OpenRecruitByAlternativeCondition();
    demiurge.InitEndDate();
    // The groups are given as 22 and 21 but fill the slots as 21 and 22. Row 23 is not given and
    // gets no slot yet.
    demiurge.InitDemiurge({{.TaskGroupID = 22}, {.TaskGroupID = 21}});
    // Looks the slot up anew on every call, because changing a mission replaces what stands in it.
    const auto slot = [&](int index) { return demiurge.GetMissionTaskData().ValueOr(index); };
    ASSERT_EQ(demiurge.GetMissionTaskData().size(), 2u);
    EXPECT_EQ(slot(0)->MissionTaskID(), 21);
    EXPECT_EQ(slot(1)->MissionTaskID(), 22);
    EXPECT_FALSE(demiurge.IsGetRewardMission());

    // Takes the slot, the task that leaves it and the group that follows. Slot 1 now holds task
    // 23, still without progress.
    demiurge.ChangeMission(1, 22, {.TaskGroupID = 23});
    EXPECT_EQ(slot(1)->MissionTaskID(), 23);
    slot(0)->SetValue(10);
    EXPECT_TRUE(demiurge.IsGetRewardMission());
    EXPECT_EQ(demiurge.GetTaskClearCount(), 1);
    // Addresses the task by its ID and not by its slot.
    demiurge.SetMissionRewardComplete(21);
    EXPECT_EQ(slot(0)->TaskStatus, MST_DONE);
    EXPECT_FALSE(demiurge.IsGetRewardMission());

    // Closes the remaining slot too, although task 23 never reached its target.
    demiurge.SetAllClear();
    EXPECT_EQ(slot(1)->TaskStatus, MST_DONE);
    EXPECT_TRUE(demiurge.IsAllClear());
    EXPECT_FALSE(demiurge.IsGetRewardMission()) << "the all-clear reward came with it";
    demiurge.Release();
}

TEST_F(MissionsTest, TheLicenceCountsItsCurrentRowsTasksAndTheWorldBossOnlyInItsBattleTime) {
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults ContentTaskID="1" TaskGroupRank="1" Value="10"/>
        <Row ID="31" TaskGroupID="31" GroupID="7" MissionCategoryType="MCT_ADVENTURE_ADVANCEMENT"/>
        <Row ID="32" TaskGroupID="32" GroupID="8" MissionCategoryType="MCT_ADVENTURE_ADVANCEMENT"/>
        <Row ID="33" TaskGroupID="33" MissionCategoryType="MCT_WORLD_BOSS"/>)");
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="7"/>)");
    // The fixture's day, 10 January 2030, falls between the start and the reward date.
    LoadRows(TEMPLET_TYPE::WorldBossTemplet,
             R"(<Row ID="1" StartDateTime="2030-01-01" RewardDateTime="2030-01-20" EndDateTime="2030-02-01"/>)");
    Feed.Release();
    Feed.Initialize();
    CAdventureLicenseMissionManager& licence = CAdventureLicenseMissionManager::Instance();
    CWorldBossMissionManager& boss = CWorldBossMissionManager::Instance();
    // Gives -1 for a task that is not in the list, so a missing task cannot pass for one that
    // stands at 0.
    const auto value = [](const MissionTasks& tasks, int id) {
        const auto task = std::ranges::find(tasks, id, &CMissionTaskData::MissionTaskID);
        return task == tasks.end() ? -1 : (*task)->CurrentValue;
    };

    // Without a licence row and outside the battle time, nothing counts.
    CPlayer::AdventureLicense().m_Templet = nullptr;
    CPlayer::WorldBoss().m_CurrentWorldBossTemplet = nullptr;
    Feed.CheckContentTask(CTT_ITEM_SELL, 4);
    EXPECT_EQ(value(licence.GetMissionTaskDatas(7), 31), 0);
    EXPECT_EQ(value(boss.GetMissionTaskDatas(0), 33), 0);

    // From here the licence row 7 and the boss row 1 are the player's current ones.
    CPlayer::AdventureLicense().m_Templet = ChallengeTables::Instance().GetAdventureTemplet(7);
    CPlayer::WorldBoss().m_CurrentWorldBossTemplet = WorldBossTables::Instance().GetWorldBossTemplet(1);
    Feed.CheckContentTask(CTT_ITEM_SELL, 12);
    // The value is 12 and not 16: the four sales from before were not saved up. It also passes the
    // target of 10 without being cut off.
    EXPECT_EQ(value(licence.GetMissionTaskDatas(-1), 31), 12);
    EXPECT_EQ(value(licence.GetMissionTaskDatas(8), 32), 0) << "another licence's task waits for its licence";
    EXPECT_EQ(value(boss.GetMissionTaskDatas(0), 33), 12);
    EXPECT_EQ(CPlayer::WorldBoss().m_CompletedMissionQ, std::vector{33}) << "its toast waits for its window";

    // Licence and boss data belong to the player and outlive the test, so the rows and the waiting
    // toast are cleared.
    CPlayer::AdventureLicense().m_Templet = nullptr;
    CPlayer::WorldBoss().m_CurrentWorldBossTemplet = nullptr;
    CPlayer::WorldBoss().m_CompletedMissionQ.clear();
}

TEST_F(MissionsTest, TheFestivalsHeritageTasksTakeTheFirstRankGivenAndTheirOwnCounters) {
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults ContentTaskID="1" Value="10"
        MissionCategoryType="MCT_ZIVODO_STAMINA_MISSION"/>
        <Row ID="1" TaskGroupID="1" TaskGroupRank="1"/><Row ID="2" TaskGroupID="2" TaskGroupRank="2"/>)");
    // Both task entries name the same group. The first rank, 2, is taken for all heritage tasks
    // and the later 5 is ignored. Of the two counters only the one with this category's number,
    // 34, is used.
    EXPECT_TRUE(Send(CWebREQ_MissionInfo(), R"({"TaskList":[{"Type":34,"TaskGroupID":9,"TaskRank":2},
        {"Type":34,"TaskGroupID":9,"TaskRank":5}],
        "ContentTaskDetailInfo":[{"MissionCategoryType":34,"GroupID":77,"ContentTaskID":1,"Value":12},
        {"MissionCategoryType":9,"ContentTaskID":1,"Value":3}]})"));
    const auto& heritage = CZivodoMissionManager::Instance().m_HeritageMissionData->MissionTaskList;
    ASSERT_EQ(heritage.size(), 2u);
    for (const auto& task : heritage) EXPECT_EQ(task->CurrentRank, 2) << task->MissionTaskID();
    // At rank 2 the task of rank 1 lies behind and is done, while the one of rank 2 is current and
    // complete with 12 of 10.
    EXPECT_EQ(heritage[0]->TaskStatus, MST_DONE);
    EXPECT_EQ(heritage[1]->TaskStatus, MST_COMPLETED);
    EXPECT_EQ(heritage[1]->CurrentValue, 12);
}

TEST_F(ContentLockTest, AContentNeedsItsConditionAndTheServersLeave) {
    using enum CONTENT_LOCK_TYPE;
    CPlayer::SetServerTime(DateTime(2030, 1, 10));
    // The first row asks for progress through the dungeons. Standing at dungeon 1 is not past it;
    // at 2 the content opens, although the 5 in the list is still ahead.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet, R"(<Row ID="1" ContentType="BATTLE_AUTO" UnLockConditionValue="1,5"/>
        <Row ID="2" ContentType="GUILD" UnLockConditionType="TUTORIAL_CLEAR"/>)");
    EXPECT_FALSE(CUIContentManager::IsUnLock(GUILD));

    CPlayer::CurrentDungeonID = 1;
    EXPECT_FALSE(CUIContentManager::IsUnLock(BATTLE_AUTO));
    CPlayer::CurrentDungeonID = 2;
    for (const bool first : {true, false}) {
        // Starts with the opposite of what is expected, so the call has to write the value itself.
        // It reports a change for the first opening and none for the second.
        bool changed = !first;
        EXPECT_TRUE(CUIContentManager::IsUnLock(BATTLE_AUTO, changed));
        EXPECT_EQ(changed, first);
    }

    // The server closes the arena from 9 to 11 January, and the test's day lies between. The check
    // that ignores the server's locks still finds it open.
    CNoticeManager::Instance()->SetContentLockDatas(
        std::vector<WSContentLockData>{{int(PVP), 0, "2030-01-09 00:00:00", "2030-01-11 00:00:00", 0}});
    EXPECT_FALSE(CUIContentManager::IsUnLock(PVP));
    EXPECT_TRUE(CUIContentManager::IsUnLockIgnoreAdmin(PVP));
    // The order of the days matters. On the 11th the lock has run out and is dropped, so going
    // back to the 10th does not bring it back.
    for (const int day : {11, 10}) {
        CPlayer::SetServerTime(DateTime(2030, 1, day));
        EXPECT_TRUE(CUIContentManager::IsUnLock(PVP));
    }
}

// With the developer switch every content but the arena counts as earned, and no opening is announced.
TEST_F(ContentLockTest, TheSwitchOpensAllButTheArenaAndAnnouncesNothing) {
    using enum CONTENT_LOCK_TYPE;
    LoadRows(TEMPLET_TYPE::ContentLockTemplet, R"(<Defaults UnLockConditionValue="9"/>
        <Row ID="1" ContentType="BATTLE_AUTO"/><Row ID="3" ContentType="MAIN_MENU_PVP"/>)");
    EXPECT_FALSE(CUIContentManager::IsUnLockIgnoreAdmin(BATTLE_AUTO));
    // The switch is set before Initialize, so that the contents are set up again with it in force.
    CUIContentManager::IsEnableLock = false;
    CUIContentManager::Instance().Initialize();
    EXPECT_TRUE(CUIContentManager::IsUnLockIgnoreAdmin(BATTLE_AUTO));
    EXPECT_FALSE(CUIContentManager::IsUnLockIgnoreAdmin(MAIN_MENU_PVP));
    LoadRows(
        TEMPLET_TYPE::ContentLockTemplet,
        R"(<Row ID="7" ContentType="GUILD" IsPopUp="True" OpenConditionType="DUNGEON_CLAER" OpenConditionValue="9"/>)");
    // Without the switch this clear would be a candidate for row 7, a popup row that names dungeon
    // 9.
    CUIContentManager::CheckStart(9);
    EXPECT_TRUE(CUIContentManager::IsOpenPopupTemplets(OPEN_CONTENT_CONDITION::DUNGEON_CLAER, 9).empty());
    // The switch is static and would otherwise stay off for the tests that follow.
    CUIContentManager::IsEnableLock = true;
}

// Only a first clear announces, and only the popup rows that name the cleared dungeon, in their order.
TEST_F(ContentLockTest, AFirstClearAnnouncesThePopupContentsThatNameTheDungeonInTheirOrder) {
    // Asked about dungeon 9, row 1 qualifies because its list contains 9, and row 2 because it
    // names it alone. Row 3 has no popup, row 4 names dungeon 8 and row 5 waits for a tutorial.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet, R"(<Defaults IsPopUp="True" OpenConditionType="DUNGEON_CLAER"/>
        <Row ID="1" Order="3" ContentType="BATTLE_AUTO" OpenConditionValue="7,9"/>
        <Row ID="2" Order="1" ContentType="GUILD" OpenConditionValue="9"/>
        <Row ID="3" Order="2" ContentType="PVP" OpenConditionValue="9" IsPopUp="False"/>
        <Row ID="4" Order="0" ContentType="BATTLE_SPEED" OpenConditionValue="8"/>
        <Row ID="5" Order="0" ContentType="BATTLE_REPEAT" OpenConditionType="TUTORIAL_CLEAR" OpenConditionValue="9"/>)");
    const auto announced = [](OPEN_CONTENT_CONDITION condition) {
        std::vector<int> ids;
        for (const auto& row : CUIContentManager::IsOpenPopupTemplets(condition, 9)) ids.push_back(row->ID);
        return ids;
    };
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_NORMAL"/>)");
    // The dungeon is known but has no mission cleared, so a win now is its first clear.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 9});
    CUIContentManager::CheckStart(9);
    // Row 2 has Order 1 and row 1 has Order 3, hence 2 before 1.
    EXPECT_EQ(announced(OPEN_CONTENT_CONDITION::DUNGEON_CLAER), (std::vector<int>{2, 1}));
    EXPECT_TRUE(announced(OPEN_CONTENT_CONDITION::TUTORIAL_CLEAR).empty());

    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 9, .MissionClear = {1}});
    // Has to run again after the data changed, so that the question below is answered for a
    // dungeon already cleared.
    CUIContentManager::CheckStart(9);
    EXPECT_TRUE(announced(OPEN_CONTENT_CONDITION::DUNGEON_CLAER).empty()) << "cleared before: nothing is new";
}

TEST_F(MissionServerTest, ANewAccountStandsAtTheStartOfEveryChain) {
    // The tasks have to exist before the information arrives, or its counters and ranks would have
    // nothing to go to.
    CContentTaskManager::Instance().Initialize();
    // No answer is passed here, unlike in the tests above: the server fixture makes the reply.
    EXPECT_TRUE(Send(CWebREQ_MissionInfo()));
    EXPECT_TRUE(Send(CWebREQ_BattlePassInfo()));

    const auto daily = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_DAILY);
    // The daily category has five point rewards, and a new account has taken none of them.
    EXPECT_EQ(daily->RewardStatus, std::vector<bool>(5, false));
    EXPECT_TRUE(daily->MissionTaskList.at(0)->IsPlaying());
    EXPECT_EQ(daily->MissionTaskList.at(0)->MissionName(), "Win battles: 3");
}
