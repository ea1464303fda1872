// The welcome as the server takes it: a player back from an absence claims each day's missions from that day on, within
// the first week back, and a day's completion only once that day's missions have been claimed; the welcome's packages
// are sold to that player only, in that week.

#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/player.h"
#include "server/server_test.h"

namespace {

constexpr int DayOneLevel = 8840101;    // day 1: reach level 5
constexpr int DayThreeLevel = 8840103;  // day 3: reach level 20
constexpr int DayOneComplete = 8840111;
constexpr int AllComplete = 8840121;

struct ReturnUserMissionsServerTest : ServerTest {
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    bool Claim(int task) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_RETURN_USER;
        request.TaskIDList = {task};
        return Succeeds(request);
    }

    bool Buy(int product) { return Succeeds(CWebREQ_ShopPackageBuy(product, 1)); }

    template <class Request>
    bool Succeeds(const Request& request) {
        const auto answer = CNetwork::Request(request);
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        if (answer.IsSucceeded()) return true;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        return false;
    }
};

TEST_F(ReturnUserMissionsServerTest, ADaysMissionsPayFromThatDayOnAndItsCompletionAfterThem) {
    StartAs("events-returner");  // the second day back
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    EXPECT_FALSE(Claim(DayThreeLevel)) << "the third day has not come, though the level is reached";
    EXPECT_FALSE(Claim(DayOneComplete)) << "the first day's mission has not been claimed";
    EXPECT_FALSE(Claim(AllComplete));
    LoadAccount();
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);

    EXPECT_TRUE(Claim(DayOneLevel));
    EXPECT_TRUE(Claim(DayOneComplete));
    EXPECT_FALSE(Claim(DayOneComplete)) << "once";
    LoadAccount();
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 30);

    Local.SetTime(Local.Now().AddDays(1));
    EXPECT_TRUE(Claim(DayThreeLevel)) << "the third day back";
}

TEST_F(ReturnUserMissionsServerTest, APlayerWhoNeverLeftOrWhoseWeekIsOverGetsNothing) {
    EXPECT_FALSE(Claim(DayOneLevel)) << "the starter account never left";
    StartAs("events-returner");
    Local.SetTime(Local.Now().AddDays(7));
    EXPECT_FALSE(Claim(DayOneLevel)) << "the eighth day back";
}

TEST_F(ReturnUserMissionsServerTest, TheWelcomePackagesAreSoldOnlyInTheWelcomeWeek) {
    constexpr int DailyGift = 8840201;
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    EXPECT_FALSE(Buy(DailyGift)) << "the starter account never left";
    LoadAccount();
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);

    StartAs("events-returner");
    const int64_t before = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    EXPECT_TRUE(Buy(DailyGift));
    EXPECT_FALSE(Buy(DailyGift)) << "once a day";
    LoadAccount();
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), before + 10000);
    Local.SetTime(Local.Now().AddDays(7));
    EXPECT_FALSE(Buy(DailyGift)) << "the eighth day back";
}

}  // namespace
