#include "data/shop/product_tables.h"
#include "engine/services/store.h"
#include "features/home_base/personal_shop_product.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/shop_manager.h"
#include "player/characters/character_costume.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "server/shop_server_test.h"
#include "ui/shop/first_buy_popup.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/step_up_package.h"

namespace {

class ShopPackagesServerTest : public ShopServerTest {};

TEST_F(ShopPackagesServerTest, APackageForTheGamesCurrenciesTakesItsPriceOnceAndTheClientKnowsIt) {
    const int64_t crystals = Crystals();
    const int64_t gold = Gold();
    // The answer carries the price taken, so the client agrees without reloading the account.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860001, 2)));
    EXPECT_EQ(Crystals(), crystals - 600);
    EXPECT_EQ(Gold(), gold + 60000);
    ExpectAgreement();

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860002, 1)));
    EXPECT_EQ(Gold(), gold + 60000 - 20000);
    ExpectAgreement();
}

TEST_F(ShopPackagesServerTest, APackagesPaidCrystalLineFillsThePaidPurse) {
    const int64_t paid = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
    const int64_t free = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    // The hero's chest holds a line of a thousand crystals of asset 1.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860004, 1, StoreReceipt(7860004))));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), paid + 1000);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), free);
    ExpectAgreement();
}

TEST_F(ShopPackagesServerTest, ForgedPackagePurchasesAreRefusedWithNothingCharged) {
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860005, 1)));  // the free gift of the week, taken
    const int64_t crystals = Crystals();
    const int64_t gold = Gold();

    const struct {
        int product;
        int count;
    } forged[] = {
        {7860005, 1},  // sold out this week
        {7860003, 1},  // the chain's second step before its first
        {7860012, 1},  // its season has not begun
        {7860001, 4},  // more than its weekly limit of three
        {7860001, 0},  // no count at all
        {7860004, 1},  // sold for money, with no receipt
        {7800021, 1},  // no package: sold through the goods purchase
    };
    for (const auto& c : forged) ExpectRefused(CWebREQ_ShopPackageBuy(c.product, c.count));

    // The season's bundle, after its season.
    Local.SetTime(DateTime(2025, 1, 20, 12));
    ExpectRefused(CWebREQ_ShopPackageBuy(7860011, 1));

    EXPECT_EQ(Crystals(), crystals);
    EXPECT_EQ(Gold(), gold);
    ExpectAgreement();
}

CWebREQ_ShopPrePurchaseCheck AskBeforePaying(int productID, int count) {
    CWebREQ_ShopPrePurchaseCheck request;
    request.ProductID = productID;
    request.BuyCount = count;
    return request;
}

TEST_F(ShopPackagesServerTest, TheCheckBeforeTheStorePaysRefusesWhatThePurchaseWouldRefuseAndChangesNothing) {
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860005, 1)));  // the free gift of the week, taken
    ASSERT_TRUE(Send(AskBeforePaying(7860004, 1)));         // the hero's chest, sold for money, may be paid
    const int64_t crystals = Crystals();
    const int64_t gold = Gold();

    const struct {
        int product;
        int count;
    } forged[] = {
        {7860004, 2},  // a receipt pays for one
        {7860005, 1},  // sold out this week
        {7860003, 1},  // the chain's second step before its first
        {7880013, 1},  // the step-up's third step before its first
        {7860012, 1},  // its season has not begun
        {7860001, 4},  // more than its weekly limit of three
        {7860001, 0},  // no count at all
        {7800021, 1},  // no package
        {8830302, 1},  // a supporters' step, of a side not chosen
        {8840201, 1},  // a welcome package, to a player who has not been away
        {999999, 1},   // no product
    };
    for (const auto& c : forged) ExpectRefused(AskBeforePaying(c.product, c.count));
    // Asking sells nothing: after the chain's first step passed the check, its second is still not for sale.
    ASSERT_TRUE(Send(AskBeforePaying(7860002, 1)));
    ExpectRefused(AskBeforePaying(7860003, 1));
    Local.SetTime(DateTime(2025, 1, 20, 12));
    ExpectRefused(AskBeforePaying(7860011, 1));  // the season's bundle, after its season

    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(Crystals(), crystals);
    EXPECT_EQ(Gold(), gold);
    ExpectAgreement();
}

TEST_F(ShopPackagesServerTest, ThePageListsEachChainsCurrentStepAndWhatCanBeBoughtFirst) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto ids = [] {
        std::vector<int> listed;
        CUtils::CurrentProductCache groups;
        for (const auto& product : CUIGeneralShopPackagePageItem::PageProducts(
                 CShopManager::Instance()->GetProductList(), {PRODUCT_CATEGORY::PC_SPECIAL}, groups))
            listed.push_back(product->ProductID);
        return listed;
    };
    // The new gift first; then by the table's order; the chain by its first step.
    EXPECT_EQ(ids(), (std::vector{7860005, 7860001, 7860002, 7860004}));

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860002, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860005, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    // The second step stands in for the first, and what is sold out goes last.
    EXPECT_EQ(ids(), (std::vector{7860001, 7860003, 7860004, 7860005}));
}

TEST_F(ShopPackagesServerTest, StepUpStepsAreSoldOnlyInTheirTurnAndOnlyInTheirPeriod) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(CUIStepUpPackageMain::GroupsOnSale(), (std::vector{7880001}));
    const int64_t crystals = Crystals();
    // The third step before the first, and the second twice over its turn.
    ExpectRefused(CWebREQ_ShopPackageBuy(7880013, 1));
    ExpectRefused(CWebREQ_ShopPackageBuy(7880012, 1));
    EXPECT_EQ(Crystals(), crystals);

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7880011, 1)));
    ExpectRefused(CWebREQ_ShopPackageBuy(7880011, 1));
    ExpectRefused(CWebREQ_ShopPackageBuy(7880013, 1));
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7880012, 1)));
    EXPECT_EQ(Crystals(), crystals - 400);
    ExpectAgreement();

    // Once the group's period is over its last step is not sold.
    Local.SetTime(DateTime(2025, 3, 2, 12));
    ExpectRefused(CWebREQ_ShopPackageBuy(7880013, 1));
    EXPECT_EQ(Crystals(), crystals - 400);
}

TEST_F(ShopPackagesServerTest, ARecommendedTabsBonusIsReceivedOnceAndOnlyOnceItsPurchasesAreMade) {
    constexpr int OnePurchase = 7898001, ThreePurchases = 7898002;
    const auto received = [this] {
        const auto answer = Send(CWebREQ_ShopInfo());
        return answer ? answer->ReceivedBonusRewardIDList : std::vector<int>{-1};
    };
    const auto claim = [](int bonus) {
        CWebREQ_ShopRecommendBuyReward request;
        request.BonusID = bonus;
        return request;
    };
    const int64_t before = Crystals();
    ExpectRefused(claim(OnePurchase));  // nothing bought yet
    ExpectRefused(claim(7898999));      // no such bonus
    EXPECT_EQ(Crystals(), before);
    EXPECT_EQ(received(), std::vector<int>{});

    // A package of the tab and a recommended product make two purchases: enough for the first bonus only.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7870003, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7870001, 1)));
    const int64_t paid = Crystals();
    ASSERT_TRUE(Send(claim(OnePurchase)));
    EXPECT_EQ(Crystals(), paid + 100);
    ExpectRefused(claim(OnePurchase));  // received already
    ExpectRefused(claim(ThreePurchases));
    EXPECT_EQ(Crystals(), paid + 100);
    EXPECT_EQ(received(), std::vector<int>{OnePurchase});

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7870003, 1)));
    ASSERT_TRUE(Send(claim(ThreePurchases)));
    EXPECT_EQ(received(), (std::vector<int>{OnePurchase, ThreePurchases}));
    ExpectAgreement();
}

TEST_F(ShopPackagesServerTest, TheRecommendPageListsWhatCanBeBoughtFirstAndSoldOutLast) {
    const auto ids = [] {
        std::vector<int> listed;
        CUtils::CurrentProductCache groups;
        for (const auto& product :
             CUIGeneralShopRecommendPageItem::PageProducts(CShopManager::Instance()->GetProductList(), groups))
            listed.push_back(product->ProductID);
        return listed;
    };
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    // The pick-up packages are packages too, listed beside the recommended ones; a recommended product is listed
    // whatever its group, so each of the explorer's trio has a banner of its own.
    EXPECT_EQ(ids(),
              (std::vector<int>{7862001, 7870001, 7861004, 7862002, 7870002, 7870003, 7870101, 7870102, 7870103}));

    // The new one, once bought, goes after everything that can still be bought.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7870001, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(ids(),
              (std::vector<int>{7862001, 7861004, 7862002, 7870002, 7870003, 7870101, 7870102, 7870103, 7870001}));
    ExpectRefused(CWebREQ_ShopPackageBuy(7870001, 1));
    ExpectAgreement();
}

// A recommended product closed by the service leaves the page; a closed package stays, for its buy to say why.
TEST_F(ShopPackagesServerTest, TheRecommendPageDropsAClosedRecommendedProductButKeepsAClosedPackage) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    CNoticeManager::Instance()->SetShopIgnore({{PRODUCT_CATEGORY::PC_RECOMMEND, {7870002, 7862001}, 0}});
    std::vector<int> listed;
    CUtils::CurrentProductCache groups;
    for (const auto& product :
         CUIGeneralShopRecommendPageItem::PageProducts(CShopManager::Instance()->GetProductList(), groups))
        listed.push_back(product->ProductID);
    CNoticeManager::Instance()->SetShopIgnore({});
    EXPECT_EQ(std::ranges::count(listed, 7870002), 0);
    EXPECT_EQ(std::ranges::count(listed, 7862001), 1);
    EXPECT_EQ(std::ranges::count(listed, 7870001), 1);
}

TEST_F(ShopPackagesServerTest, TheTranscendencePackIsCheaperOnlyWithItsVoucherWhichItUsesUp) {
    // The pack is offered after a hero's evolution.
    Local.PutInState(CPlayer::UserUID(), "shop-evolved");
    LoadAccount();
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 5000);
    CPopupPackageManager::Instance().Initialize();
    CWebREQ_ShopPopupRegister offer;
    offer.ProductID = 7860041;
    ASSERT_TRUE(Send(offer));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto page = [] {
        CUtils::CurrentProductCache groups;
        return CUIGeneralShopPopupPackagePageItem::PageProducts(CShopManager::Instance()->GetProductList(),
                                                                PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK, groups);
    };
    // The pack is listed once, at its own price, and a tap on it offers no lower price without the voucher.
    ASSERT_EQ(page().size(), 1u);
    EXPECT_EQ(page().front()->ProductID, 7860041);
    EXPECT_EQ(page().front()->GetDiscountItemProductData(), nullptr);

    const int64_t crystals = Crystals();
    ExpectRefused(CWebREQ_ShopPackageBuy(7860042, 1));
    EXPECT_EQ(Crystals(), crystals);

    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 7860040, 1);
    const auto discounted = page().front()->GetDiscountItemProductData();
    ASSERT_TRUE(discounted);
    EXPECT_EQ(discounted->ProductID, 7860042);
    ExpectRefused(CWebREQ_ShopPackageBuy(7860042, 2));  // one voucher lowers one price
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860042, 1)));
    EXPECT_EQ(Crystals(), crystals - 600);
    const auto voucher = CPlayer::ItemInventory().GetItemFromTempleteID(7860040);
    EXPECT_TRUE(!voucher || voucher->Quantity == 0);
    ExpectAgreement();

    // Used up: the lower price is refused again, and the pack is still sold at its own.
    ExpectRefused(CWebREQ_ShopPackageBuy(7860042, 1));
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860041, 1)));
    EXPECT_EQ(Crystals(), crystals - 600 - 1500);
    ExpectAgreement();
}

TEST_F(ShopPackagesServerTest, ACostumePackageGrantsItsCostumesOnceAndTheCostumeTabDimsIt) {
    const auto listed = [] {
        std::vector<int> ids;
        for (const auto& product : CUIGeneralShopCostumePageItem::ListOrder(CUIGeneralShopCostumePageItem::PageProducts(
                 CShopManager::Instance()->GetProductList(), PRODUCT_CATEGORY::PC_COSTUME))) {
            // The general shop's tab holds its packages; the contents shops sell costumes of their own.
            const auto templet = ProductTables::Instance().GetProductTemplet(product->ProductID);
            if (templet && templet->ProductMainCategory == PRODUCT_MAIN_CATEGORY::PMC_PACKAGE)
                ids.push_back(product->ProductID);
        }
        return ids;
    };
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(listed(), (std::vector{7890001, 7890002}));

    const int64_t crystals = Crystals();
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7890001, 1)));
    EXPECT_EQ(Crystals(), crystals - 1200);
    EXPECT_TRUE(CPlayer::CharacterCostume().IsHaveCostume(7200101));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    // What is owned is dimmed and goes after what can be bought, new or not.
    EXPECT_EQ(listed(), (std::vector{7890002, 7890001}));

    // Every costume line of a package is granted.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7890002, 1)));
    EXPECT_TRUE(CPlayer::CharacterCostume().IsHaveCostume(7200105));
    EXPECT_TRUE(CPlayer::CharacterCostume().IsHaveCostume(7200106));
    EXPECT_EQ(Crystals(), crystals - 3200);
    ExpectAgreement();
}

TEST_F(ShopPackagesServerTest, APackageOfACostumeAlreadyOwnedIsNotSoldAgain) {
    // The costume came another way; its package still has a purchase left, but the server keeps the crystals.
    Grant(REWARD_ITEM_TYPE::RIT_COSTUME, 7200101);
    const int64_t crystals = Crystals();
    ExpectRefused(CWebREQ_ShopPackageBuy(7890001, 1));
    EXPECT_EQ(Crystals(), crystals);
    ExpectAgreement();
}

CWebREQ_ShopCustomPackageUpdate Choose(int productID, std::vector<int> choice) {
    CWebREQ_ShopCustomPackageUpdate request;
    request.ProductID = productID;
    request.RewardList = std::move(choice);
    return request;
}

std::vector<int> SavedChoice(int productID) {
    const std::vector<int>* saved = CShopManager::Instance()->GetCustomPacakge(productID);
    return saved ? *saved : std::vector<int>{};
}

int Held(int itemID) {
    const auto item = CPlayer::ItemInventory().FindItemByTempletID(itemID);
    return item ? item->Quantity : 0;
}

TEST_F(ShopPackagesServerTest, ACustomPackageSellsExactlyItsSavedChoice) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    // Nothing saved yet: the package is not sold.
    ExpectRefused(CWebREQ_ShopPackageBuy(7890021, 1));

    ASSERT_TRUE(Send(Choose(7890021, {1, 2, 1})));
    EXPECT_EQ(SavedChoice(7890021), (std::vector{1, 2, 1}));
    const int64_t crystals = Crystals();
    const int64_t gold = Gold();
    const int first = Held(21001);
    const int second = Held(21002);
    const int stones = Held(21101);
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7890021, 1)));
    EXPECT_EQ(Crystals(), crystals - 900);
    EXPECT_EQ(Gold(), gold + 30000);
    // The second row of the middle line, and not the others.
    EXPECT_EQ(Held(21001), first);
    EXPECT_EQ(Held(21002), second + 5);
    EXPECT_EQ(Held(21101), stones + 10);
    ExpectAgreement();

    // The choice comes back with the shop's information.
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(SavedChoice(7890021), (std::vector{1, 2, 1}));
}

TEST_F(ShopPackagesServerTest, ACustomPackageWithNothingToChooseIsSoldAsItStandsWithoutASavedChoice) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    // The client takes the single rows as chosen, so the package looks ready to buy.
    EXPECT_EQ(SavedChoice(7890031), (std::vector{1, 1}));
    const int64_t gold = Gold();
    const int stones = Held(21101);
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7890031, 1)));
    EXPECT_EQ(Gold(), gold + 10000);
    EXPECT_EQ(Held(21101), stones + 5);
    ExpectAgreement();
}

// The popup saves a choice with lines still open, as a player may before choosing them all: it is kept as it is, and
// the package is not sold until every line is chosen and saved.
TEST_F(ShopPackagesServerTest, ACustomChoiceWithALineLeftOpenIsSavedButNotSold) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    ASSERT_TRUE(Send(Choose(7890021, {1, 0, 1})));
    EXPECT_EQ(SavedChoice(7890021), (std::vector{1, 0, 1}));
    const int64_t crystals = Crystals();
    ExpectRefused(CWebREQ_ShopPackageBuy(7890021, 1));
    EXPECT_EQ(Crystals(), crystals);
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(SavedChoice(7890021), (std::vector{1, 0, 1}));

    ASSERT_TRUE(Send(Choose(7890021, {1, 2, 1})));
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7890021, 1)));
    EXPECT_EQ(Crystals(), crystals - 900);
    ExpectAgreement();
}

TEST_F(ShopPackagesServerTest, AForgedCustomChoiceIsNotSavedAndAStaleOneIsNotSold) {
    ASSERT_TRUE(Send(Choose(7890021, {1, 3, 2})));
    const std::vector<int> forged[] = {
        {1, 4, 1},     // past the middle line's three rows
        {1, 2},        // a line missing
        {1, 2, 1, 1},  // a line too many
        {-1, 2, 1},
    };
    for (const auto& choice : forged) ExpectRefused(Choose(7890021, choice));
    ExpectRefused(Choose(7890001, {1}));  // no custom package
    ExpectRefused(Choose(999999, {1}));   // no product
    // The refusals left the saved choice as it was, on the server as well.
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(SavedChoice(7890021), (std::vector{1, 3, 2}));

    // The saved choice holds a costume that the player has come to own since: it is sold no more.
    Grant(REWARD_ITEM_TYPE::RIT_COSTUME, 7200102);
    const int64_t crystals = Crystals();
    ExpectRefused(CWebREQ_ShopPackageBuy(7890021, 1));
    ExpectRefused(Choose(7890021, {1, 3, 2}));
    EXPECT_EQ(Crystals(), crystals);
    ExpectAgreement();
}

}  // namespace

namespace {

CWebREQ_MissionTaskReward BuyCountClaim(
    int taskID, MISSION_CATEGORY_TYPE type = MISSION_CATEGORY_TYPE::MCT_PRODUCT_CATEGORY_BUY_COUNT) {
    CWebREQ_MissionTaskReward request;
    request.Type = type;
    request.TaskIDList = {taskID};
    return request;
}

}  // namespace

TEST_F(ShopPackagesServerTest, TheBuyCountRewardsPayOnlyForThePackagesBoughtAndOnlyOnce) {
    // Nothing bought yet: the first step is not reached, whatever the client says.
    ExpectRefused(BuyCountClaim(1100011));

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7870003, 1)));
    const int64_t crystals = Crystals();
    ASSERT_TRUE(Send(BuyCountClaim(1100011)));
    EXPECT_EQ(Crystals(), crystals + 100);
    ExpectAgreement();

    ExpectRefused(BuyCountClaim(1100011));  // taken already
    ExpectRefused(BuyCountClaim(1100012));  // two packages are needed
    EXPECT_EQ(Crystals(), crystals + 100);
}

TEST_F(ShopPackagesServerTest, AStepUpGroupsRewardsPayForItsStepsBoughtAndNothingElse) {
    const auto claim = [](int task) { return BuyCountClaim(task, MISSION_CATEGORY_TYPE::MCT_STEP_UP_PACKAGE); };
    // A package of another category counts no step.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7870003, 1)));
    ExpectRefused(claim(7880021));

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7880011, 1)));
    const int64_t crystals = Crystals();
    ExpectRefused(claim(7880022));  // two steps are needed
    ASSERT_TRUE(Send(claim(7880021)));
    EXPECT_EQ(Crystals(), crystals + 50);
    ExpectRefused(claim(7880021));  // taken already

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7880012, 1)));
    const int64_t gold = Gold();
    ASSERT_TRUE(Send(claim(7880022)));
    EXPECT_EQ(Gold(), gold + 30000);
    ExpectRefused(claim(7880023));
    ExpectAgreement();
}

TEST_F(ShopPackagesServerTest, TheFirstPurchaseRewardPaysOnceAfterAPackageAndNeverBeforeOne) {
    CWebREQ_MissionTaskReward claim;
    claim.Type = MISSION_CATEGORY_TYPE::MCT_NONE;
    claim.TaskIDList = {1100001};
    ExpectRefused(claim);  // nothing bought yet

    // Gold for crystals from the shop's lists is no first purchase.
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800030, 1)));
    ExpectRefused(claim);

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7860005, 1)));  // the free gift of the week
    const int64_t crystals = Crystals();
    const int64_t gold = Gold();
    ASSERT_TRUE(Send(claim));
    EXPECT_EQ(Gold(), gold + 50000);
    EXPECT_EQ(Crystals(), crystals + 500);
    ExpectAgreement();

    ExpectRefused(claim);  // taken already
    EXPECT_EQ(Gold(), gold + 50000);
}

// A purchase for game currency is no purchase for money, whichever shop sold it: the guild master's shop and the home
// base's stall earn the first-purchase reward on neither side, so the game offers no claim that the server refuses.
TEST_F(ShopPackagesServerTest, APurchaseForGameCurrencyInAnyShopEarnsNoFirstPurchaseRewardOnEitherSide) {
    const struct {
        std::string_view state;
        int product;  // none for the stall's third slot, which the server draws
    } cases[] = {{"guild-master", 8400212}, {"home-base-shop", 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.state);
        Guest = std::string(each.state);
        SignIn();
        Local.PutInState(CPlayer::UserUID(), std::string(each.state));
        LoadAccount();
        // As the lobby sets the missions up.
        CContentTaskManager::Instance().Release();
        CContentTaskManager::Instance().Initialize();
        ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
        EXPECT_FALSE(CUIFirstBuyPopup::CanFristBuyReward());

        CWebREQ_ShopBuy purchase(each.product, 1);
        if (each.product == 0) {
            ASSERT_TRUE(Send(CWebREQ_PersonalShopInfo()));
            const auto slot = CFacilityManager::PersonalShop().ProductList.at(2);
            purchase = CWebREQ_ShopBuy(slot->ProductID, 1, slot->Num);
        }
        ASSERT_TRUE(Send(purchase));
        // The game offers no claim, and the server pays none to a forged one.
        EXPECT_FALSE(CUIFirstBuyPopup::CanFristBuyReward());
        CWebREQ_MissionTaskReward claim;
        claim.Type = MISSION_CATEGORY_TYPE::MCT_NONE;
        claim.TaskIDList = {CUIFirstBuyPopup::MISSION_TASK_ID};
        const int64_t gold = Gold();
        ExpectRefused(claim);
        LoadAccount();
        EXPECT_EQ(Gold(), gold);
        ExpectAgreement();
    }
}
