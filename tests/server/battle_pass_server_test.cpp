#include "engine/services/store.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/server_test.h"

#include <algorithm>

namespace {

constexpr int Season = 7700001;

class BattlePassServerTest : public ServerTest {
protected:
    BattlePassServerTest() { CContentTaskManager::Instance().Initialize(); }

    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_BattlePassInfo{}));
    }

    static CBattlePassMissionManager& Pass() { return CBattlePassMissionManager::Instance(); }

    static CWebREQ_BattlePassReward Claim(std::vector<int> grades, uint8_t normal, uint8_t premium,
                                          int season = Season) {
        CWebREQ_BattlePassReward claim;
        claim.BattlePassID = season;
        claim.GradeList = std::move(grades);
        claim.Normal = normal;
        claim.Premium = premium;
        return claim;
    }

    static CWebREQ_BattlePassTaskReward Tasks(std::vector<int> ids) {
        CWebREQ_BattlePassTaskReward claim;
        claim.TaskIDList = std::move(ids);
        return claim;
    }

    template <class R>
    void ExpectRefused(R request) {
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        while (!Screen->Prompts.empty()) Screen->Press(true);
        TakeError("");
    }

    /// What the server holds, read again into a fresh model.
    WSBattlePassData ServerState() {
        const auto info = Send(CWebREQ_BattlePassInfo{});
        EXPECT_TRUE(info && info->BattlePassInfo);
        return info && info->BattlePassInfo ? *info->BattlePassInfo : WSBattlePassData{};
    }

    static int64_t Credits() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD); }
};

TEST_F(BattlePassServerTest, ForgedRewardClaimsAreRefusedWithNothingPaid) {
    StartAs("pass-ready");
    ASSERT_EQ(Pass().GetCurrentLevel(), 11);
    const int64_t credits = Credits();
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();

    // A level not reached, premium not owned, a closed season, a grade that the track lacks, no kind, no grade.
    ExpectRefused(Claim({12}, 1, 0));
    ExpectRefused(Claim({1}, 0, 1));
    ExpectRefused(Claim({1}, 1, 0, Season + 1));
    ExpectRefused(Claim({31}, 1, 0));
    ExpectRefused(Claim({1}, 0, 0));
    ExpectRefused(Claim({}, 1, 0));
    // One unreachable grade spoils the whole list.
    ExpectRefused(Claim({1, 2, 12}, 1, 0));
    EXPECT_EQ(Credits(), credits);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);

    ASSERT_TRUE(Send(Claim({1}, 1, 0)));
    EXPECT_EQ(Credits(), credits + 5000);
    ExpectRefused(Claim({1}, 1, 0));  // a second claim
    EXPECT_EQ(Credits(), credits + 5000);
    ExpectAgreement();

    const auto info = Send(CWebREQ_BattlePassInfo{});
    ASSERT_TRUE(info);
    ASSERT_EQ(info->BattlePassRewardInfo.size(), 1u);
    EXPECT_EQ(info->BattlePassRewardInfo[0].Grade, 1);
    EXPECT_EQ(info->BattlePassRewardInfo[0].NormalReward, 1);
    EXPECT_EQ(info->BattlePassRewardInfo[0].PremiumReward, 0);
}

TEST_F(BattlePassServerTest, MissionsPayTheirPointsOnceAndOnlyWhenDone) {
    StartAs("pass-ready");
    const int before = ServerState().Point;

    ExpectRefused(Tasks({7700206}));           // the season's recruits are still short
    ExpectRefused(Tasks({7700201, 7700206}));  // and spoil a list with a done one
    ExpectRefused(Tasks({999}));
    EXPECT_EQ(ServerState().Point, before);

    ASSERT_TRUE(Send(Tasks({7700201, 7700203})));
    EXPECT_EQ(Pass().CurrentPoint, before + 400);
    EXPECT_EQ(ServerState().Point, before + 400);
    ExpectRefused(Tasks({7700201}));
    EXPECT_EQ(ServerState().Point, before + 400);
    ExpectAgreement();
}

TEST_F(BattlePassServerTest, PointsAreBoughtForCrystalsAndPremiumOnceOnItsReceipt) {
    StartAs("pass-ready");
    const int before = ServerState().Point;
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();

    const auto bought = Send(CWebREQ_ShopBuy(1402, 3));
    ASSERT_TRUE(bought);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 300);
    EXPECT_EQ(Pass().CurrentPoint, before + 300);
    EXPECT_EQ(ServerState().Point, before + 300);

    ExpectRefused(Claim({1}, 0, 1));
    ExpectRefused(CWebREQ_ShopPackageBuy(7700501, 1));  // no receipt, no premium
    EXPECT_EQ(ServerState().PremiumService, 0);
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7700501, 1, StoreReceipts::Make("7700501", "pass-payment"))));
    ASSERT_TRUE(Send(CWebREQ_BattlePassInfo{}));
    EXPECT_TRUE(Pass().HasPremium());
    // The bundle holds the premium pass again, which is owned: refused, and nothing of it is granted.
    ExpectRefused(CWebREQ_ShopPackageBuy(7700502, 1, StoreReceipts::Make("7700502", "bundle-payment")));
    EXPECT_EQ(ServerState().Point, before + 300);

    ASSERT_TRUE(Send(Claim({1, 2}, 0, 1)));
    ExpectRefused(Claim({2}, 0, 1));
    ExpectAgreement();
}

TEST_F(BattlePassServerTest, TheRepeatRewardCountsAndSpendsTheServersPoints) {
    StartAs("pass-maxed");
    ASSERT_TRUE(Pass().HasPremium());
    const int before = ServerState().Point;
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();

    const auto answer = Send(CWebREQ_BattlePassRepeatReward{});
    ASSERT_TRUE(answer);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 2 * 30);
    EXPECT_EQ(ServerState().Point, before - 1000);
    EXPECT_EQ(Pass().CurrentPoint, before - 1000);
    ExpectRefused(CWebREQ_BattlePassRepeatReward{});  // 50 points left over pay nothing
    EXPECT_EQ(ServerState().Point, before - 1000);
    ExpectAgreement();
}

TEST_F(BattlePassServerTest, TheRepeatRewardWaitsForTheWholeTrack) {
    StartAs("pass-ready");
    ExpectRefused(CWebREQ_BattlePassRepeatReward{});
    EXPECT_EQ(ServerState().Point, 1150);
}

// The player's wins and the stamina they spend count on the server as the client counts them: each mission that the
// client shows done is paid, and the counters read again are the client's.
TEST_F(BattlePassServerTest, MissionsDoneInPlayArePaid) {
    StartAs("road");
    const int before = ServerState().Point;
    for (int run = 0; run < 5; ++run) {  // six stamina a run
        CWebREQ_DungeonStart start;
        start.DungeonID = 100101;
        ASSERT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete;
        complete.DungeonID = 100101;
        complete.IsClear = 1;
        complete.CompleteMissionList = {1, 1, 1};
        ASSERT_TRUE(Send(complete));
    }
    const auto status = [](int id) {
        const auto& tasks = Pass().MissionTaskList;
        const auto task = std::ranges::find_if(tasks, [&](const auto& each) { return each->MissionTaskID() == id; });
        return task == tasks.end() ? MISSION_TASK_STATUS::MST_NONE : (*task)->TaskStatus;
    };
    ASSERT_EQ(status(7700201), MISSION_TASK_STATUS::MST_COMPLETED);  // three wins today
    ASSERT_EQ(status(7700202), MISSION_TASK_STATUS::MST_COMPLETED);  // thirty stamina today
    ASSERT_EQ(status(7700203), MISSION_TASK_STATUS::MST_PROGRESS);   // twenty wins this week

    ASSERT_TRUE(Send(Tasks({7700201, 7700202})));
    EXPECT_EQ(ServerState().Point, before + 200);
    EXPECT_EQ(status(7700201), MISSION_TASK_STATUS::MST_DONE);
    EXPECT_EQ(status(7700203), MISSION_TASK_STATUS::MST_PROGRESS);
    ExpectRefused(Tasks({7700203}));
    ExpectAgreement();
}

}  // namespace
