#include "features/home_base/aether_changer.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "server/server_test.h"

namespace {

// The state's aether has run 20 hours against a 12-hour cap at 3 an hour, its facility points 3 h 20 min at 1.5 an
// hour; its item slots are not built.
constexpr int64_t FullAether = 36;
constexpr int64_t PointsSoFar = 4;

class AetherServerTest : public ServerTest {
protected:
    explicit AetherServerTest(const char* state = "home-base-aether") {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    static int64_t Crystals() {
        return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) +
               CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    }
    static int64_t Points() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FACILITY); }

    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        const auto answer = Send(request);
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

TEST_F(AetherServerTest, ACollectionPaysTheServersHoursUpToTheCapOnceAndKeepsTheHourBegun) {
    const int64_t crystals = Crystals();
    const int64_t points = Points();
    ASSERT_TRUE(Send(CWebREQ_AetherReward()));
    EXPECT_EQ(Crystals(), crystals + FullAether);
    EXPECT_EQ(Points(), points + PointsSoFar);
    // Nothing is left until another whole hour: the 20 minutes begun are still running.
    ExpectRefused(CWebREQ_AetherReward(), "nothing has piled up yet");
    EXPECT_EQ(Crystals(), crystals + FullAether);
    EXPECT_EQ(CFacilityManager::AetherChanger()
                  .GetAetherRewardData(CFacilityManager::AETHER_REWARD_TYPE::POINT)
                  ->ProgressTime()
                  .TotalMinutes(),
              20);

    Local.SetTime(CPlayer::ServerTime_RealTime() + TimeSpan::FromMinutes(45));
    LoadAccount();  // the stamina has refilled meanwhile
    ASSERT_TRUE(Send(CWebREQ_AetherReward()));
    EXPECT_EQ(Points(), points + PointsSoFar + 1);  // 1.5 for the hour that the 20 minutes completed
    ExpectAgreement();
}

TEST_F(AetherServerTest, TheDaysSpecialRewardsGoFreeThenAtTheirPricesAndNoFurther) {
    const int64_t crystals = Crystals();
    const int64_t points = Points();
    ASSERT_TRUE(Send(CWebREQ_AetherRewardSpecial()));  // four hours of each open slot, for nothing
    EXPECT_EQ(Crystals(), crystals + 12);
    EXPECT_EQ(Points(), points + 6);
    ASSERT_TRUE(Send(CWebREQ_AetherRewardSpecial()));  // for 20
    ASSERT_TRUE(Send(CWebREQ_AetherRewardSpecial()));  // for 40
    EXPECT_EQ(Crystals(), crystals + 3 * 12 - 20 - 40);
    EXPECT_EQ(CFacilityManager::AetherChanger().RemainBuyCount(), 0);

    ExpectRefused(CWebREQ_AetherRewardSpecial(), "today's special rewards are all taken");
    EXPECT_EQ(Crystals(), crystals + 3 * 12 - 20 - 40);
    EXPECT_EQ(Points(), points + 3 * 6);
    // The takes leave what was piling up where it was.
    ASSERT_TRUE(Send(CWebREQ_AetherReward()));
    EXPECT_EQ(Crystals(), crystals + 3 * 12 - 20 - 40 + FullAether);
    ExpectAgreement();
}

struct AetherNotBuiltServerTest : AetherServerTest {
    AetherNotBuiltServerTest() : AetherServerTest("road") {}
};

TEST_F(AetherNotBuiltServerTest, WithoutTheChangerNothingIsCollectedOrTakenAndEverySlotIsClosed) {
    const int64_t crystals = Crystals();
    ExpectRefused(CWebREQ_AetherReward(), "the aether changer is not built");
    ExpectRefused(CWebREQ_AetherRewardSpecial(), "the aether changer is not built");
    EXPECT_EQ(Crystals(), crystals);
    ASSERT_TRUE(Send(CWebREQ_AetherInfo()));
    for (const auto& slot : CFacilityManager::AetherChanger().GetAetherRewardDatas()) EXPECT_FALSE(slot->IsOpen());
    ExpectAgreement();
}

}  // namespace
