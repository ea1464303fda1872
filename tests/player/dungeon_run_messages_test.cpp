/*
 * Sends finished dungeon runs through the service fixture and checks what their answers change.
 * FedClears joins the task manager as one more content manager and records the clear count that an
 * answer feeds to the tasks, while the result data, the gold and the level-up requests are read
 * once the answer is in. The request carries the same cleared flag in both tests; the reward list
 * in the reply is what separates an unpaid run from a paid one.
 */
#include "player/messages/dungeon_run_messages.h"
#include "data/characters/growth_tables.h"
#include "data/table_test.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "net/service_test.h"

#include <algorithm>

namespace {

/// The clear counts of the records that reach the task feed, one for each record.
struct FedClears : IContentManager {
    void Initialize() override {}
    void Release() override {}
    void CheckMission(CONTENT_TASK_TYPE, CTaskContents& contents) override {
        // The feed hands the same record to every type that it touches.
        if (&contents != m_Last) Counts.push_back(contents.ClearCount);
        m_Last = &contents;
    }
    void SetTaskInfo(const CWebRES_MissionInfo&) override {}
    std::string_view Name() const override { return "FedClears"; }

    std::vector<int> Counts;

private:
    // Compared by address only and never read through, so it may point at a record that is gone
    // once the feed returns.
    const CTaskContents* m_Last = nullptr;
};

struct DungeonRunTest : ServiceTest {
    DungeonRunTest() {
        LoadSampleTables();
        CContentTaskManager::Instance().AddContentManager(Fed);
        Service.Answer("user/levelup", "{}");
    }
    // The task manager was handed this fixture's own member, so it is taken off here, before the
    // member is destroyed.
    ~DungeonRunTest() override { CContentTaskManager::Instance().RemoveContentManager(Fed); }

    static CWebREQ_DungeonComplete Ended(FINISH_TYPE finish) {
        CWebREQ_DungeonComplete request;
        request.DungeonID = 100101;
        // Stays 0 for the paid run too, which still feeds a clear of 1.
        request.IsClear = 0;
        request.FinishType = uint8_t(finish);
        return request;
    }

    FedClears Fed;
};

}  // namespace

TEST_F(DungeonRunTest, AnUnpaidRunChangesNothingAndOnlyALossCountsAgainstTheClears) {
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const std::pair<FINISH_TYPE, std::vector<int>> cases[] = {
        {FINISH_TYPE::FAIL, {-1}}, {FINISH_TYPE::GIVE_UP, {}}, {FINISH_TYPE::DRAW, {}}};
    for (const auto& [finish, fed] : cases) {
        Fed.Counts.clear();
        const auto answer = Send(Ended(finish), R"({"DungeonID":100101,"RewardList":[]})");
        ASSERT_TRUE(answer) << EnumName(finish);
        EXPECT_EQ(Fed.Counts, fed) << EnumName(finish);
        ASSERT_TRUE(answer->CUIDungenResultData);
        EXPECT_EQ(answer->CUIDungenResultData->m_nPlayerAddExp, 0);
        EXPECT_TRUE(answer->CUIDungenResultData->m_CharacterAddExps.empty());
    }
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_TRUE(Service.Requests("user/levelup").empty());
}

TEST_F(DungeonRunTest, APaidRunCountsAsAClearAndReportsSeveralLevelsAtOnce) {
    ASSERT_EQ(CPlayer::UserLevel(), 1);
    const auto third = GrowthTables::Instance().GetExpAccountTemplet(3);
    ASSERT_TRUE(third);
    // Paid exactly the total of level 3, a player at level 1 gains 3 - 1 = 2 levels from one
    // answer.
    const std::string reply =
        R"({"DungeonID":100101,"RewardList":[{"RewardType":0,"UserExp":)" + std::to_string(third->TotalExp) + "}]}";

    const auto answer = Send(Ended(FINISH_TYPE::GIVE_UP), reply);
    ASSERT_TRUE(answer);
    EXPECT_EQ(Fed.Counts, std::vector<int>{1});
    EXPECT_EQ(answer->CUIDungenResultData->m_nAddPlayerLevel, 2);
    EXPECT_EQ(answer->CUIDungenResultData->m_nPlayerAddExp, third->TotalExp);
    // The report is a request of its own, so the test runs on until it has gone out; both levels
    // share it, from 1 to 3.
    ASSERT_TRUE(RunUntil([&] { return !Service.Requests("user/levelup").empty(); }));
    const auto reports = Service.Requests("user/levelup");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["Level"].AsInt64(), 3);
    EXPECT_EQ(reports[0]["PrevLevel"].AsInt64(), 1);
}
