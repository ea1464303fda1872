#include "data/missions/mission_tables.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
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

    /// Wins the first stage once, for its six stamina.
    void WinABattle() {
        const int64_t hero = CPlayer::CharacterInventory().Datas.begin()->first;
        CWebREQ_DungeonStart start;
        start.DungeonID = 100101;
        start.Deck.CharList = {std::to_string(hero), "0", "0", "0"};
        ASSERT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete;
        complete.DungeonID = 100101;
        complete.IsClear = 1;
        complete.PlayTime = WonPlayTime;
        ASSERT_TRUE(Send(complete));
    }

    void ExpectRefused(CWebREQ_MissionTaskReward claim) {
        const auto answer = CNetwork::Request(claim);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        EXPECT_EQ(answer.resData().ReturnErrCode, int(LocalCode::Invalid));
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

// A new account has done nothing: none of its daily, weekly or achievement tasks pays, whatever the client claims,
// until the server has counted the work that the task asks for.
TEST_F(MissionRewardServerTest, ANewAccountsTasksPayNothingUntilTheServerHasCountedTheirWork) {
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    for (const MISSION_CATEGORY_TYPE category : {MCT_DAILY, MCT_WEEKLY, MCT_ACHIEVE})
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            if (task->TaskGroupRank == 1) ExpectRefused(Claim(category, {task->ID}));
    LoadAccount();
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(ServerRank(101), 1);
    ExpectAgreement();

    // Five battles won for six stamina each: the day's three wins and thirty stamina are done, the week's are not.
    for (int battle = 0; battle < 5; ++battle) WinABattle();
    ASSERT_TRUE(Send(Claim(MCT_DAILY, {101, 102})));
    ExpectRefused(Claim(MCT_WEEKLY, {201}));
    ExpectRefused(Claim(MCT_WEEKLY, {202}));
    EXPECT_EQ(ServerRank(101), 2);
    ExpectAgreement();
}

TEST_F(MissionRewardServerTest, ATaskRewardIsPaidOnceAndMovesItsChainToTheNextTask) {
    EXPECT_EQ(ServerRank(311), 1);
    WinABattle();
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
    for (int battle = 0; battle < 3; ++battle) WinABattle();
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

/// An account past the road, at level 20: the first story chapter's quests (levels 3, 5 and 10) are done, and so are
/// two of the second chapter's three.
class GuideQuestServerTest : public MissionRewardServerTest {
protected:
    GuideQuestServerTest() {
        Local.PutInState(CPlayer::UserUID(), "road");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
    }

    static int64_t ChapterValue(int completion) {
        const auto task = CMissionManager::Instance().GetMissionTaskData(MCT_GUIDE_QUEST_COMPLETE, completion);
        return task ? task->CurrentValue : -1;
    }
};

TEST_F(GuideQuestServerTest, AChapterPaysOnceAllItsQuestsHaveAndOnlyThenOpensTheNext) {
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    // Forged: the chapter before its quests, a quest of the chapter that is not open yet.
    ExpectRefused(Claim(MCT_GUIDE_QUEST_COMPLETE, {7700961}));
    ExpectRefused(Claim(MCT_GUIDE_QUEST, {7700904}));

    ASSERT_TRUE(Send(Claim(MCT_GUIDE_QUEST, {7700901, 7700902})));
    ExpectRefused(Claim(MCT_GUIDE_QUEST_COMPLETE, {7700961}));  // one quest short
    ExpectRefused(Claim(MCT_GUIDE_QUEST, {7700901}));           // paid already
    ASSERT_TRUE(Send(Claim(MCT_GUIDE_QUEST, {7700903})));
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    EXPECT_EQ(ChapterValue(7700961), 3);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 20);

    ASSERT_TRUE(Send(Claim(MCT_GUIDE_QUEST_COMPLETE, {7700961})));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 70);
    ExpectRefused(Claim(MCT_GUIDE_QUEST_COMPLETE, {7700961}));  // paid already
    EXPECT_EQ(ServerRank(7700961), 2);

    // The second chapter is open now, but its third quest asks for level 30.
    ASSERT_TRUE(Send(Claim(MCT_GUIDE_QUEST, {7700904})));
    ExpectRefused(Claim(MCT_GUIDE_QUEST, {7700906}));
    ExpectRefused(Claim(MCT_GUIDE_QUEST_COMPLETE, {7700962}));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 90);
    EXPECT_EQ(CMissionManager::Instance().GetGuideQuestDoneCount(MISSION_CATEGORY_SUB_TYPE::STORY), 1);
    ExpectAgreement();
}

TEST_F(GuideQuestServerTest, ALockedGuideCategoryPaysNothingUntilItsDungeonIsCleared) {
    // Level 30 does the hard origin guide's first quest, but its first hard dungeon has not been cleared.
    Local.GrantUserExp(CPlayer::UserUID(), 27260);
    ExpectRefused(Claim(MCT_GUIDE_QUEST, {7700951}));
    EXPECT_EQ(ServerRank(7700951), 1);

    Local.PutInState(CPlayer::UserUID(), "missions-guide-hard");
    LoadAccount();
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ASSERT_TRUE(Send(Claim(MCT_GUIDE_QUEST, {7700951})));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 20);
    EXPECT_EQ(ServerRank(7700951), 2);
    ExpectAgreement();
}

class MissionPointServerTest : public ServerTest {
protected:
    MissionPointServerTest() {
        CContentTaskManager::Instance().Initialize();
        Local.PutInState(CPlayer::UserUID(), "missions-ready");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
    }

    static CWebREQ_MissionComplete Settle(std::vector<int> chains) {
        CWebREQ_MissionComplete request;
        request.Type = uint8_t(MCT_DAILY);
        request.TaskGroupIDList = std::move(chains);
        return request;
    }

    static CWebREQ_MissionReward Steps(std::vector<int> steps, MISSION_CATEGORY_TYPE category = MCT_DAILY) {
        CWebREQ_MissionReward request;
        request.Type = uint8_t(category);
        request.RewardNumList = std::move(steps);
        return request;
    }

    template <class R>
    void ExpectRefused(R request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    /// The daily points and the steps taken, as the server reports them.
    std::pair<int, std::vector<bool>> ServerPoints() {
        const auto info = Send(CWebREQ_MissionInfo{});
        EXPECT_TRUE(info);
        if (info)
            for (const auto& entry : info->MissionList)
                if (entry.Type == MCT_DAILY) return {entry.Point, {entry.RewardList.begin(), entry.RewardList.end()}};
        return {};
    }
};

TEST_F(MissionPointServerTest, DoneTasksTurnIntoPointsAndPointsPayTheirStepsOnce) {
    const auto daily = CMissionManager::Instance().GetMissionData(MCT_DAILY);
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->GetMissionTaskData(105)->TaskStatus, MISSION_TASK_STATUS::MST_PROGRESS);

    // Forged before any point: a task not done, an unknown chain, a step that the points do not reach, no chain.
    ExpectRefused(Settle({105}));
    ExpectRefused(Settle({101, 105}));
    ExpectRefused(Settle({999999}));
    ExpectRefused(Settle({}));
    ExpectRefused(Steps({0}));
    EXPECT_EQ(ServerPoints().first, 0);

    const auto settled = Send(Settle({101, 102, 103, 104}));
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->Point, 80);
    EXPECT_EQ(daily->CurrentPoint, 80);
    EXPECT_EQ(daily->GetMissionTaskData(101)->TaskStatus, MISSION_TASK_STATUS::MST_DONE);

    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const auto paid = Send(Steps({0, 1}));
    ASSERT_TRUE(paid);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 3000);
    EXPECT_FALSE(paid->ResultInfoList.empty());
    EXPECT_EQ(daily->RewardStatus, (std::vector<bool>{true, true, false, false, false}));
    ExpectAgreement();

    // Settled twice, taken twice, beyond the points, out of the track, of a category without a track.
    ExpectRefused(Settle({101}));
    ExpectRefused(Steps({1}));
    ExpectRefused(Steps({2, 4}));
    ExpectRefused(Steps({5}));
    ExpectRefused(Steps({0}, MCT_ACHIEVE));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 3000);
    EXPECT_EQ(ServerPoints(), (std::pair<int, std::vector<bool>>{80, {true, true, false, false, false}}));
    ExpectAgreement();
}

}  // namespace
