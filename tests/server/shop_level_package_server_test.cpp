/*
 * Tests packages whose steps pay by account level, and only to the buyer. Two tests send purchases
 * and claims to the server and follow the crystals after each one; the other works out the gauge
 * and the touch claim of `LevelPackage` on tasks of its own. As the client reads a package's chain
 * from its missions, these are asked for whenever the account is put into another state.
 */
#include "data/missions/mission_tables.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "server/shop_server_test.h"
#include "ui/shop/level_package.h"

namespace {

// The product with three steps; the numbers below name its missions, from the lowest level to the
// highest.
constexpr int Climber = 350003;
constexpr int FirstStep = 3500031;   // Account level 1.
constexpr int SecondStep = 3500032;  // Account level 20.
constexpr int ThirdStep = 3500033;   // Account level 40.

class ShopLevelPackageServerTest : public ShopServerTest {
protected:
    ShopLevelPackageServerTest() {
        CContentTaskManager::Instance().Initialize();
        LoadAccount();
        // Pays for the packages bought in the tests, the dearest of which costs 450 crystals.
        Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 5000);
        EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
        EXPECT_TRUE(Send(CWebREQ_ShopInfo{}));
    }

    static CWebREQ_MissionTaskReward Claim(std::vector<int> tasks) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_PACKAGE;
        request.TaskIDList = std::move(tasks);
        return request;
    }
};

TEST_F(ShopLevelPackageServerTest, AReachedStepPaysOnlyTheBuyerAndAStepNotReachedNoOne) {
    // The chain runs from the lowest step to the highest, so its front is reached by a starter
    // account and its back is not.
    const auto chain = LevelPackage::Chain(Climber);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain.front()->TaskStatus, MISSION_TASK_STATUS::MST_COMPLETED);
    EXPECT_EQ(chain.back()->TaskStatus, MISSION_TASK_STATUS::MST_PROGRESS);

    const int64_t crystals = Crystals();
    ExpectRefused(Claim({FirstStep}));
    EXPECT_EQ(Crystals(), crystals);
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Climber, 1)));
    EXPECT_EQ(Crystals(), crystals - 300);
    // Bought, but the level is missing: the purchase alone does not pay a step.
    ExpectRefused(Claim({ThirdStep}));
    ASSERT_TRUE(Send(Claim({FirstStep})));
    EXPECT_EQ(Crystals(), crystals - 300 + 100);
    ExpectRefused(Claim({FirstStep}));
    // The third step is still out of reach, so the claim is refused and the balance stays 200
    // below the start.
    ExpectRefused(Claim({SecondStep, ThirdStep}));
    EXPECT_EQ(Crystals(), crystals - 300 + 100);
    ExpectAgreement();
}

TEST_F(ShopLevelPackageServerTest, TheGaugeGivesEachStepAShareAndATouchClaimsTheReachedStepsUpToIt) {
    MissionTasks chain;
    // Made from the tables and not taken from the account, so that the progress can be set freely
    // without a server.
    for (const int id : {FirstStep, SecondStep, ThirdStep})
        chain.push_back(MakeShared<CMissionTaskData>(MissionTables::Instance().GetMissionTaskTemplet(id)));
    struct Case {
        int64_t progress;
        float gauge;
    };
    // The targets are 1, 20 and 40.
    for (const auto c : {Case{0, 0}, Case{1, 1.f / 3}, Case{30, 2.5f / 3}, Case{40, 1}, Case{55, 1}}) {
        for (const auto& task : chain) task->SetValue(c.progress);
        EXPECT_FLOAT_EQ(LevelPackage::Gauge(chain), c.gauge) << c.progress;
    }
    // An empty chain gives zero, with no division by its size.
    EXPECT_EQ(LevelPackage::Gauge({}), 0);

    // At 20 the first two steps are reached. A touch on the first claims it alone, and a touch on
    // the unreached third claims the two before it.
    for (const auto& task : chain) task->SetValue(20);
    EXPECT_EQ(LevelPackage::ClaimUpTo(chain, *chain[1]), (std::vector{FirstStep, SecondStep}));
    EXPECT_EQ(LevelPackage::ClaimUpTo(chain, *chain[0]), (std::vector{FirstStep}));
    EXPECT_EQ(LevelPackage::ClaimUpTo(chain, *chain[2]), (std::vector{FirstStep, SecondStep}));
}

// The explorer's trio: three packs of one group, side by side on one banner, each with a step of its own that pays
// only that pack's buyers once the account reaches its level.
TEST_F(ShopLevelPackageServerTest, EachPackOfASpreadPaysItsOwnStepToItsOwnBuyers) {
    // Each number is used both for the product bought and for the mission claimed.
    constexpr int First = 7870101, Second = 7870102, Third = 7870103;  // Account levels 5, 10 and 60.
    Local.PutInState(CPlayer::UserUID(), "road");
    LoadAccount();
    // The constructor's answers were for the account's former state, so both are asked for again.
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo{}));
    for (const int pack : {First, Second, Third}) ASSERT_EQ(LevelPackage::Chain(pack).size(), 1u) << pack;

    const int64_t crystals = Crystals();
    ExpectRefused(Claim({First}));
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(First, 1)));
    EXPECT_EQ(Crystals(), crystals - 150);
    // Buying one pack opens only its own step.
    ExpectRefused(Claim({Second}));
    ASSERT_TRUE(Send(Claim({First})));
    EXPECT_EQ(Crystals(), crystals - 150 + 200);
    ExpectRefused(Claim({First}));
    ExpectRefused(CWebREQ_ShopPackageBuy(First, 1));
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Third, 1)));
    // The pack is sold although its level is not reached, but its step does not pay yet. The
    // balance is then 150 - 200 + 450 = 400 below the start.
    ExpectRefused(Claim({Third}));
    EXPECT_EQ(Crystals(), crystals - 150 + 200 - 450);
    ExpectAgreement();
}

}  // namespace
