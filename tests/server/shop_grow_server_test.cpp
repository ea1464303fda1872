/*
 * Tests the grow packages, whose steps pay on a free line and on a paid line that opens with the
 * purchase. The first tests send claims and purchases directly and compare crystals and mission
 * states; the last two work the shop's page in the lobby. A mission can be completed and still not
 * be claimable, so state and claim are checked apart. The fixture must load the missions and the
 * shop's products first, since the helpers read them from the client's managers.
 */
#include "engine/ui/text.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/language.h"
#include "player/player.h"
#include "server/shop_server_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/grow_package.h"

namespace {

// The chain's first package, and the one that takes its place once both of its lines are paid.
constexpr int Rookie = 7896001;
constexpr int Veteran = 7896002;

/// A player who has won every stage of the first area: the first grow package's steps are all reached.
class ShopGrowServerTest : public ShopServerTest {
protected:
    // The base class has signed in by now, so there is a user to put into the state. The account
    // is loaded before the missions and products are asked for. A constructor cannot use
    // `ASSERT_TRUE`, so failures here are only recorded.
    ShopGrowServerTest() {
        CContentTaskManager::Instance().Initialize();
        Local.PutInState(CPlayer::UserUID(), "road");
        LoadAccount();
        // Enough for the package's price of 500 crystals.
        Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 5000);
        EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
        EXPECT_TRUE(Send(CWebREQ_ShopInfo{}));
    }

    static CWebREQ_MissionTaskReward Claim(MISSION_CATEGORY_TYPE category, std::vector<int> tasks) {
        CWebREQ_MissionTaskReward request;
        request.Type = category;
        request.TaskIDList = std::move(tasks);
        return request;
    }

    static MISSION_TASK_STATUS Status(MISSION_CATEGORY_TYPE category, int task) {
        const auto data = CMissionManager::Instance().GetMissionTaskData(category, task);
        // A task that the client does not know gives the enum's zero value instead of a null
        // access.
        return data ? data->TaskStatus : MISSION_TASK_STATUS{};
    }

    static int Current() {
        const auto current =
            CUIGeneralShopGrowPackageItem::GetCurrentProduct(CShopManager::Instance()->GetProductList());
        // Zero when no package is current.
        return current ? current->ProductID : 0;
    }
};

TEST_F(ShopGrowServerTest, ThePaidLinePaysOnlyOnceItsPackageIsBoughtAndTheFreeLineAlways) {
    using enum MISSION_CATEGORY_TYPE;
    // Both lines are reached by the stages won, the paid one only claimable after the purchase.
    EXPECT_EQ(Status(MCT_PACKAGE_FREE, 7896111), MISSION_TASK_STATUS::MST_COMPLETED);
    // Completed means reached, not paid: the claim below is refused all the same, because the
    // package is not bought.
    EXPECT_EQ(Status(MCT_PACKAGE, 7896211), MISSION_TASK_STATUS::MST_COMPLETED);
    const int64_t crystals = Crystals();
    ExpectRefused(Claim(MCT_PACKAGE, {7896211}));
    EXPECT_EQ(Crystals(), crystals);

    ASSERT_TRUE(Send(Claim(MCT_PACKAGE_FREE, {7896111, 7896112, 7896113})));
    // The three free steps bring 90 crystals together.
    EXPECT_EQ(Crystals(), crystals + 90);
    // The package itself grants nothing: it opens the paid line.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Rookie, 1)));
    EXPECT_EQ(Crystals(), crystals + 90 - 500);
    ExpectRefused(CWebREQ_ShopPackageBuy(Rookie, 1));
    ASSERT_TRUE(Send(Claim(MCT_PACKAGE, {7896211, 7896212, 7896213})));
    // The package cost 500 and its three paid steps bring 900, so the balance ends 490 above the
    // start.
    EXPECT_EQ(Crystals(), crystals + 90 - 500 + 900);
    ExpectRefused(Claim(MCT_PACKAGE, {7896211}));
    ExpectAgreement();
}

TEST_F(ShopGrowServerTest, AStepOfAStageNotWonIsNotPaidEvenToTheBuyer) {
    using enum MISSION_CATEGORY_TYPE;
    // The second package's steps lie in the second area, which the player has not reached.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Rookie, 1)));
    EXPECT_EQ(Status(MCT_PACKAGE_FREE, 7896121), MISSION_TASK_STATUS::MST_PROGRESS);
    ExpectRefused(Claim(MCT_PACKAGE_FREE, {7896121}));
    // One step of this claim is reached and the other is not. The claim is refused as a whole, and
    // the next check shows that the reached step has not been marked as taken.
    ExpectRefused(Claim(MCT_PACKAGE_FREE, {7896111, 7896121}));
    EXPECT_EQ(Status(MCT_PACKAGE_FREE, 7896111), MISSION_TASK_STATUS::MST_COMPLETED);
}

TEST_F(ShopGrowServerTest, TheChainMovesOnOnlyOnceBothLinesOfAPackageArePaid) {
    using enum MISSION_CATEGORY_TYPE;
    EXPECT_EQ(Current(), Rookie);
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Rookie, 1)));
    ASSERT_TRUE(Send(Claim(MCT_PACKAGE, {7896211, 7896212, 7896213})));
    // Buying the package and emptying its paid line is not enough to move the chain on.
    EXPECT_EQ(Current(), Rookie) << "its free line is still to take";
    ASSERT_TRUE(Send(Claim(MCT_PACKAGE_FREE, {7896111, 7896112, 7896113})));
    EXPECT_EQ(Current(), Veteran);
}

// The step label is the shop's own fixed text, the same in every language.
TEST_F(ShopGrowServerTest, TheStepsReadStepAndTheirNumberInEveryLanguage) {
    // The shop's windows are looked up through `CUIManager`, so the lobby has to be loaded before
    // they are used.
    ASSERT_TRUE(EnterLobbyScene());
    const auto language = [](COption::LANGUAGE_TYPE type) {
        COption::SetLanguageType(type);
        // Setting the option alone is followed by this call, which has the texts already on screen
        // follow the new language.
        CUIManager::Instance().ChangeLanguageText();
    };
    // The package category's grow tab, as the player reaches it.
    const auto shop = CUIManager::Instance().GetUI<CUIGeneralShop>();
    shop->Open(SHOP_TAB_TYPE::GROWPACKAGE, 0);
    ASSERT_TRUE(RunUntil([&] { return shop->IsOpen; }, 10));
    // Korean is set before the tab is opened, so the label is first shown in a language other than
    // the one it is expected to read in.
    language(COption::LANGUAGE_TYPE::KOREAN);
    shop->OnClickMainCategory(int(PRODUCT_MAIN_CATEGORY::PMC_PACKAGE));
    shop->OnClickShopTab(int(SHOP_TAB_TYPE::GROWPACKAGE), true);
    const auto step = [] {
        const auto node = Node::FindAnywhere("CUIGeneralShop/GrowPage/FreeStep1/Step");
        // Empty while the step is absent or hidden, which is what the wait below goes by.
        return node && node->IsActiveInTree() ? node->GetComponent<Text>()->GetText() : std::string();
    };
    const bool shown = RunUntil([&] { return !step().empty(); }, 10);
    // The text is read while Korean is still set, and English is put back before the assertions.
    // The language is shared by the whole process, so a failing assertion must not leave it
    // changed for later tests.
    const std::string text = step();
    language(COption::LANGUAGE_TYPE::ENGLISH);
    ASSERT_TRUE(shown);
    EXPECT_EQ(text, "Step 1");
}

// On the grow tab one claim takes every reached step of its line, and a paid step offers its claim only once the
// package is bought.
TEST_F(ShopGrowServerTest, OneClaimTakesTheWholeReachedLineAndAPaidStepWaitsForThePurchase) {
    using enum MISSION_CATEGORY_TYPE;
    ASSERT_TRUE(EnterLobbyScene());
    const auto shop = CUIManager::Instance().GetUI<CUIGeneralShop>();
    shop->Open(SHOP_TAB_TYPE::GROWPACKAGE, 0);
    ASSERT_TRUE(RunUntil([&] { return shop->IsOpen; }, 10));
    shop->OnClickMainCategory(int(PRODUCT_MAIN_CATEGORY::PMC_PACKAGE));
    shop->OnClickShopTab(int(SHOP_TAB_TYPE::GROWPACKAGE), true);
    const auto shown = [](const char* path) {
        const auto node = Node::FindAnywhere(path);
        return node && node->IsActiveInTree();
    };
    // Waits until the free step offers its claim, so the page is built when the paid step is
    // looked at. Otherwise the missing claim there could just mean that nothing is shown yet.
    ASSERT_TRUE(RunUntil([&] { return shown("CUIGeneralShop/GrowPage/FreeStep1/Claim"); }, 10));
    EXPECT_EQ(Status(MCT_PACKAGE, 7896211), MISSION_TASK_STATUS::MST_COMPLETED);
    EXPECT_TRUE(shown("CUIGeneralShop/GrowPage/PaidStep1"));
    EXPECT_FALSE(shown("CUIGeneralShop/GrowPage/PaidStep1/Claim")) << "reached, but the package is not bought";

    Node::FindAnywhere("CUIGeneralShop/GrowPage/FreeStep1")
        ->GetComponent<CUIGeneralShopGrowPackageFreeItem>()
        ->OnClickItem();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }, 10));
    // Only the first step was clicked, yet all three must be done.
    for (const int task : {7896111, 7896112, 7896113})
        EXPECT_EQ(Status(MCT_PACKAGE_FREE, task), MISSION_TASK_STATUS::MST_DONE) << task;

    // Bought, as the shop sees it once its products come again.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Rookie, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo{}));
    shop->OnClickShopTab(int(SHOP_TAB_TYPE::GROWPACKAGE), true);
    EXPECT_TRUE(RunUntil([&] { return shown("CUIGeneralShop/GrowPage/PaidStep1/Claim"); }, 10));
}

}  // namespace
