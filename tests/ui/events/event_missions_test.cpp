#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "ui/events/event_mission_pages.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

TEST(EventMissionRules, TheDailyGaugeGivesTheFirstThreeStepsThirteenPercentAndTheRestTheRemainder) {
    struct Case {
        int progress, lastGoal;
        float gauge;
    };
    for (const Case c : {Case{-1, 5, 1.0f}, Case{0, 5, 0.0f}, Case{1, 5, 0.0433333f}, Case{2, 5, 0.0866667f},
                         Case{3, 5, 0.13f}, Case{4, 5, 0.565f}, Case{5, 5, 1.0f}, Case{3, 3, 1.0f}}) {
        EXPECT_NEAR(EventMissionRules::DailyGauge(c.progress, c.lastGoal), c.gauge, 1e-5f)
            << c.progress << " of " << c.lastGoal;
    }
}

/// The sample event's clear-count rewards, ranks 1 to 3, each reached.
struct ClearCountGroup : UITest {
    ClearCountGroup() {
        for (const auto row :
             MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_EVENT_COMPLETE)) {
            auto task = MakeShared<CMissionTaskData>(row);
            task->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
            tasks.push_back(task);
        }
    }
    MissionTasks tasks;
};

TEST_F(ClearCountGroup, OneTapClaimsEveryClaimableStepUpToTheOneTapped) {
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(EventMissionRules::ClearCountClaim(tasks, *tasks[2]), (std::vector<int>{9000011, 9000012, 9000013}));
    EXPECT_EQ(EventMissionRules::ClearCountClaim(tasks, *tasks[1]), (std::vector<int>{9000011, 9000012}));
    tasks[0]->TaskStatus = MISSION_TASK_STATUS::MST_DONE;
    tasks[2]->TaskStatus = MISSION_TASK_STATUS::MST_PROGRESS;
    EXPECT_EQ(EventMissionRules::ClearCountClaim(tasks, *tasks[2]), (std::vector<int>{9000012}));
}

TEST_F(ClearCountGroup, TheDailyProgressIsThatOfTheLastTaskStillRunning) {
    tasks[1]->TaskStatus = MISSION_TASK_STATUS::MST_PROGRESS;
    tasks[1]->CurrentValue = 7;
    EXPECT_EQ(EventMissionRules::DailyProgress(tasks), 7);
    tasks[1]->TaskStatus = MISSION_TASK_STATUS::MST_DONE;
    EXPECT_EQ(EventMissionRules::DailyProgress(tasks), -1);
}

}  // namespace
