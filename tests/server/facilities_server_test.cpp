/*
 * Tests building and upgrading home base facilities through requests to the local test server. The
 * fixture puts the account into a prepared state and loads it, so each test body starts with the
 * changer built and the stall not. The tests then compare the client's gold, points and facilities
 * before and after a request. A refusal has to carry its exact reason and leave the balances as
 * they were.
 */
#include "features/home_base/facility_manager.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "server/server_test.h"

namespace {

constexpr int AetherChanger = 100;      // built in the state
constexpr int Stall = 300;              // 2,000 gold and 5 facility points
constexpr int RecipeUpgrade = 8100401;  // needs the workshop, 400, first
constexpr int LongerStorage = 101;      // the first of the changer's second step
constexpr int RichAether = 103;         // after 101, once both of the second step are built
constexpr int GenerousSlots = 104;      // after the item slots, 102

class FacilitiesServerTest : public ServerTest {
protected:
    FacilitiesServerTest() {
        Local.PutInState(CPlayer::UserUID(), "home-base");
        LoadAccount();
    }

    static int64_t Gold() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD); }
    static int64_t Points() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FACILITY); }
    static bool Holds(int id) { return bool(CFacilityManager::Instance().GetFacilityData(id)); }

    // Sends a build that must fail with exactly this reason, then clears up so that the test can
    // go on. The prompt may come later than the answer, so it is waited for before being pressed
    // away. The result of that wait is dropped, so a refusal without a prompt does not fail here.
    void ExpectRefused(int facilityID, std::string_view why) {
        CWebREQ_FacilityEnchant request;
        request.FacilityID = facilityID;
        const auto answer = Send(request);
        EXPECT_FALSE(answer.IsSucceeded()) << facilityID;
        EXPECT_EQ(answer.resData().ErrMessage, why) << facilityID;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

TEST_F(FacilitiesServerTest, BuildingPaysItsPriceOnceAndTheBaseKeepsIt) {
    const int64_t gold = Gold();
    const int64_t points = Points();
    CWebREQ_FacilityEnchant request;
    request.FacilityID = Stall;
    ASSERT_TRUE(Send(request));
    EXPECT_TRUE(Holds(Stall));
    EXPECT_EQ(Gold(), gold - 2000);
    EXPECT_EQ(Points(), points - 5);
    // The second build must fail without charging again: gold stays 2,000 below the start, not
    // 4,000.
    ExpectRefused(Stall, "it is built already");
    EXPECT_EQ(Gold(), gold - 2000);
    ExpectAgreement();
}

TEST_F(FacilitiesServerTest, AForgedBuildChangesNothing) {
    const int64_t gold = Gold();
    const int64_t points = Points();
    ExpectRefused(AetherChanger, "it is built already");
    ExpectRefused(RecipeUpgrade, "the facility itself is not built");
    ExpectRefused(123456, "there is no such facility upgrade");
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Points(), points);
    EXPECT_FALSE(Holds(RecipeUpgrade));
    ExpectAgreement();
}

TEST_F(FacilitiesServerTest, AnUpgradeOutOfTheTreesOrderChangesNothing) {
    ExpectRefused(GenerousSlots, "the upgrade before is missing");
    CWebREQ_FacilityEnchant request;
    request.FacilityID = LongerStorage;
    ASSERT_TRUE(Send(request));
    // Read after 101 is paid for, so that only the refused build of 103 could move the balances.
    const int64_t gold = Gold();
    const int64_t points = Points();
    // Its prerequisite is built, but the step before has one of the two upgrades that open its row.
    ExpectRefused(RichAether, "the row before has too few upgrades");
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Points(), points);
    EXPECT_FALSE(Holds(RichAether));
    EXPECT_FALSE(Holds(GenerousSlots));
    ExpectAgreement();
}

}  // namespace
