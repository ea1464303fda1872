// The seasonal banner's tasks: the task on show and the gauge that carries all of them.

#include "ui/recruit/recruit_seasonal.h"
#include "data/missions/mission_tables.h"
#include "engine/scene/routine.h"
#include "ui/lobby/lobby_ui_test.h"

#include <deque>

namespace {

using enum MISSION_TASK_STATUS;

class SeasonalMissionTest : public LobbyUITest {
protected:
    /// A task of the given target, value and status.
    Shared<CMissionTaskData> Task(int64_t target, int64_t value, MISSION_TASK_STATUS status) {
        CMissionTaskTemplet& templet = m_Templets.emplace_back();
        // Counted after the insertion, so the first task gets 9900001 and no two tasks of a test
        // share an ID.
        templet.ID = 9900000 + int(m_Templets.size());
        templet.Value = target;
        templet.ContentTaskID = 7600102;  // the seasonal banner's draws
        auto task = MakeShared<CMissionTaskData>(Row<CMissionTaskTemplet>(&templet));
        task->CurrentValue = value;
        task->TaskStatus = status;
        return task;
    }

private:
    // A deque, since emplace_back leaves its existing elements in place: the rows of earlier tasks
    // were made from their addresses, which a growing vector would invalidate.
    std::deque<CMissionTaskTemplet> m_Templets;
};

TEST_F(SeasonalMissionTest, TheGaugePutsTheFirstTargetAtAHalfAndTheLastAtTheEnd) {
    struct Case {
        const char* what;
        std::vector<std::tuple<int64_t, int64_t, MISSION_TASK_STATUS>> tasks;
        float expected;
    };
    // With n tasks the gauge runs from 0 to n. The first target stands at 0.5 and the others split
    // the remaining n - 0.5 evenly: for three tasks a step is 2.5 / 2 = 1.25, so the targets stand
    // at 0.5, 1.75 and 3. A value of 15 between 10 and 20 gives 0.5 + 0.5 x 1.25 = 1.125. A
    // repeated target adds nothing, and a single task jumps from below 0.5 to 1 once passed.
    const std::vector<Case> cases = {
        {"none passed, the first half done",
         {{10, 5, MST_PROGRESS}, {20, 5, MST_PROGRESS}, {30, 5, MST_PROGRESS}},
         0.25f},
        {"the first passed, the second half done",
         {{10, 10, MST_DONE}, {20, 15, MST_PROGRESS}, {30, 15, MST_NONE}},
         1.125f},
        {"the second target exactly",
         {{10, 20, MST_DONE}, {20, 20, MST_COMPLETED}, {30, 20, MST_PROGRESS}},
         2.0f - 0.5f + 0.25f},
        {"all passed, one claimable", {{10, 40, MST_DONE}, {20, 40, MST_DONE}, {30, 40, MST_COMPLETED}}, 3.0f},
        {"a target shared with the task before", {{10, 10, MST_DONE}, {10, 9, MST_PROGRESS}, {30, 9, MST_NONE}}, 0.5f},
        {"a single task", {{10, 4, MST_PROGRESS}}, 0.2f},
        {"a single task passed", {{10, 12, MST_COMPLETED}}, 1.0f},
    };
    for (const Case& c : cases) {
        MissionTasks tasks;
        for (const auto& [target, value, status] : c.tasks) tasks.push_back(Task(target, value, status));
        EXPECT_NEAR(SeasonalMissions::GaugeValue(tasks), c.expected, 1e-5f) << c.what;
    }
}

TEST_F(SeasonalMissionTest, TheTaskOnShowIsTheFirstNotRewardedOrTheLastOnceAllAre) {
    // The values reach all three targets, so only the status can decide: MST_DONE is already
    // rewarded, MST_COMPLETED still waits for its claim.
    const MissionTasks open = {Task(10, 30, MST_DONE), Task(20, 30, MST_COMPLETED), Task(30, 30, MST_COMPLETED)};
    EXPECT_EQ(SeasonalMissions::Current(open), open[1]);
    const MissionTasks done = {Task(10, 30, MST_DONE), Task(20, 30, MST_DONE)};
    EXPECT_EQ(SeasonalMissions::Current(done), done[1]);
    EXPECT_EQ(SeasonalMissions::Current({}), nullptr);
}

TEST_F(SeasonalMissionTest, AClaimRefreshesAfterTheRewardItPaidIsShownAndAtOnceWhenNothingShows) {
    int refreshed = 0;
    bool done = false;
    const auto claim = [&](const char* answer) {
        Service.AnswerNext("mission/taskReward", answer);
        // Cleared first, or the wait for a second claim would end at once on the first one's flag.
        done = false;
        // The coroutine takes its state as parameters, which are copied into its frame; captures
        // would live in the temporary lambda, gone after this statement. The pointers lead to the
        // test's locals, so the test waits for done before it returns.
        RunDetached([](Shared<CMissionTaskData> task, int* refreshed, bool* done) -> Routine {
            co_await SeasonalMissions::Claim(task, MISSION_CATEGORY_TYPE::MCT_SEASONAL_PICKUP,
                                             [refreshed] { ++*refreshed; });
            *done = true;
        }(Task(10, 12, MST_COMPLETED), &refreshed, &done));
    };

    // Nothing to show: the task is claimed all the same, so the page is drawn again at once and its button goes.
    claim("{}");
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(refreshed, 1);
    const Json sent = Service.Last("mission/taskReward");
    EXPECT_EQ(sent["Type"], Json(int(MISSION_CATEGORY_TYPE::MCT_SEASONAL_PICKUP)));
    ASSERT_EQ(sent["TaskIDList"].AsArray().size(), 1u);

    claim(R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
    Play({"wait CUIRewardPopup", "seconds 1"});
    // Still the first claim's count after a second with the popup open: the refresh waits until
    // the popup is closed.
    EXPECT_EQ(refreshed, 1);
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(refreshed, 2);
}

}  // namespace
