#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "server/server_test.h"

namespace {

using enum MISSION_CATEGORY_TYPE;

class MissionRewardServerTest : public ServerTest {
protected:
    MissionRewardServerTest() { CContentTaskManager::Instance().Initialize(); }

    static CWebREQ_MissionTaskReward Claim(MISSION_CATEGORY_TYPE category, std::vector<int> tasks) {
        CWebREQ_MissionTaskReward claim;
        claim.Type = category;
        claim.TaskIDList = std::move(tasks);
        return claim;
    }

    /// The rank of a chain as the server reports it; 0 when it is not reported.
    int ServerRank(int chain) {
        const auto info = Send(CWebREQ_MissionInfo{});
        EXPECT_TRUE(info);
        if (!info) return 0;
        for (const auto& entry : info->TaskList)
            if (entry.TaskGroupID == chain) return entry.TaskRank;
        return 0;
    }

    void ExpectRefused(CWebREQ_MissionTaskReward claim) {
        const auto answer = CNetwork::Request(claim);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        EXPECT_EQ(answer.resData().ReturnErrCode, int(LocalCode::Invalid));
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        while (!Screen->Prompts.empty()) Screen->Press(true);
        TakeError("");
    }
};

TEST_F(MissionRewardServerTest, ATaskRewardIsPaidOnceAndMovesItsChainToTheNextTask) {
    EXPECT_EQ(ServerRank(311), 1);
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();

    const auto answer = Send(Claim(MCT_ACHIEVE, {311}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 30);
    ExpectAgreement();
    const auto& missions = CMissionManager::Instance();
    EXPECT_TRUE(missions.GetMissionTaskData(MCT_ACHIEVE, 311)->IsGetReward());
    EXPECT_TRUE(missions.GetMissionTaskData(MCT_ACHIEVE, 312)->IsPlaying());
    EXPECT_EQ(ServerRank(311), 2);

    // Taken already, not reached yet, short of the account level, of another category, unknown, none at all.
    for (auto claim : {Claim(MCT_ACHIEVE, {311}), Claim(MCT_ACHIEVE, {302}), Claim(MCT_ACHIEVE, {301}),
                       Claim(MCT_DAILY, {312}), Claim(MCT_ACHIEVE, {999999}), Claim(MCT_ACHIEVE, {})})
        ExpectRefused(std::move(claim));
    // A refused list takes nothing, not even the tasks of it that could be taken.
    ExpectRefused(Claim(MCT_ACHIEVE, {312, 301}));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 30);
    EXPECT_EQ(ServerRank(311), 2);
    ExpectAgreement();
}

TEST_F(MissionRewardServerTest, DailyChainsStartAgainTheNextDayAndAchievementsStay) {
    ASSERT_TRUE(Send(Claim(MCT_DAILY, {101})));
    ASSERT_TRUE(Send(Claim(MCT_ACHIEVE, {311})));
    EXPECT_EQ(ServerRank(101), 2);

    Local.SetTime(Local.Now().AddDays(1));
    CPlayer::SetServerTime(Local.Now());
    EXPECT_FALSE(Send(CWebREQ_MissionInfo{}));  // the new day reloads the account first
    ASSERT_TRUE(RunUntil([&] { return Screen->ChangedDays == 1; }));
    EXPECT_EQ(ServerRank(101), 1);
    EXPECT_EQ(ServerRank(311), 2);
}

}  // namespace
