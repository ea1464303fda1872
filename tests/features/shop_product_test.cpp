/*
 * Checks the rules a single shop product applies to itself, from whether it can be bought and at
 * what cost to its new mark and red dot, and then how the current package of a grow chain is
 * found. Products are built directly from a table row and a server state, so the clock, the user's
 * UID, the stored list of seen products and the ignore list must be set before a product is made
 * or asked. These are shared between tests, which is why the first fixture resets them on both
 * sides. The grow chain goes through the shop and mission managers instead.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/time_helpers.h"
#include "player/player.h"

namespace {

// The fixed server time of these tests; the start, end and reset dates in the tables and cases are
// chosen around it.
const DateTime Now(2025, 1, 10, 12);

/// A limited product, a return-user pack, a discounted one, a new one, one that the table ends and one held in the
/// ignore list.
struct ShopProductTest : EngineTest {
    ShopProductTest() {
        ClearTables();
        LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults ProductGoodsType="PGT_CRYSTAL" ProductBuyType="PBT_GOLD"/>
            <Row ID="1" ProductCategory="PC_NORMAL" MaxBuyCount="1" PriceValue="100"/>
            <Row ID="2" ProductCategory="PC_NORMAL" MaxBuyCount="0" PriceValue="100"/>
            <Row ID="3" ProductCategory="PC_RETURN_USER" PriceValue="100"/>
            <Row ID="4" ProductCategory="PC_NORMAL" PriceValue="300" DiscountRate="15" DiscountLimitCount="1"/>
            <Row ID="5" ProductCategory="PC_NORMAL" PriceValue="100" RibbonImage="NEW"
                 StartDateTime="2025-01-08 00:00:00"/>
            <Row ID="6" ProductCategory="PC_NORMAL" PriceValue="100" RibbonImage="NEW,HOT"
                 StartDateTime="2024-12-01 00:00:00"/>
            <Row ID="7" ProductCategory="PC_NORMAL" PriceValue="100" EndDateTime="2025-02-01 00:00:00"/>
            <Row ID="8" ProductCategory="PC_NORMAL" PriceValue="999"/>
            <Row ID="9" ProductCategory="PC_NORMAL" PriceValue="0" MaxBuyCount="1" ProductResetType="PRT_DAILY"/>
            <Row ID="10" ProductCategory="PC_NORMAL" PriceValue="0" MaxBuyCount="1" ProductResetType="PRT_NONE"/>
            <Row ID="11" ProductCategory="PC_NORMAL" MaxBuyCount="-1" PriceValue="100"/>
            <Row ID="12" ProductCategory="PC_NORMAL" PriceValue="30000000" DiscountRate="15" DiscountLimitCount="1"/>)");
        // A product counts as new for seven days from its start, which places product 5, two days
        // old, inside the period and product 6, well over a month old, outside it.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PRODUCT_NEW_TAG_PERIOD" ValueString="7"/>)");
        CPlayer::SetServerTime(Now);
        // The UID is part of the preference key below, so the key for user 31 is cleared to forget
        // products marked as seen by an earlier run.
        CPlayer::SetUserUID(31);
        Preferences().DeleteKey("NewProduct31");
        CShopManager::Instance()->Release();
        CNoticeManager::Instance()->SetShopIgnore({});
    }
    ~ShopProductTest() override {
        CNoticeManager::Instance()->SetShopIgnore({});
        CShopManager::Instance()->Release();
        CPlayer::SetUserUID(0);
    }

    // Pairs a table row with the state a server would send. The dates stay text here because the
    // product parses them itself, including the form "0".
    static CShopProductData Product(int id, int16_t bought = 0, std::string expiry = "", std::string reset = "") {
        return CShopProductData({.ProductID = id, .BuyCount = bought, .ExpiryDate = expiry, .ResetTime = reset});
    }
};

// The order these cases fix is ignore list, bought count, reset time, expiry. Each case that
// breaks two rules shows which one is reported: product 1 bought once and expired gives the count,
// and product 2 with its reset still ahead gives the time. A maximum of 0 means no limit, so 5
// bought do not matter there.
TEST_F(ShopProductTest, TheFirstRuleThatHitsDecidesWhyAProductCannotBeBought) {
    using enum CShopProductData::SHOP_BUY_CHECK;
    const std::string past = "2025-01-01T00:00:00Z", later = "2025-01-20T00:00:00Z";
    struct Case {
        CShopProductData product;
        CShopProductData::SHOP_BUY_CHECK result;
        const char* what;
    };
    const Case cases[] = {
        {Product(1), ENABLE, "on sale"},
        {Product(1, 1, past), LIMIT_COUNT, "bought out before expired"},
        {Product(2, 5, later, later), LIMIT_TIME, "no limit, and held back before expired"},
        {Product(2, 5, past), EXPIRED, "no limit, expired"},
        {Product(2, 0, "0", later), LIMIT_TIME, "a reset with expiry 0"},
        {Product(2, 0, later, "0"), ENABLE, "an expiry still to come with reset 0"},
    };
    for (const auto& [product, result, what] : cases) EXPECT_EQ(product.IsBuy(), result) << what;
    // The two checks read a negative limit differently: here 0 bought is already not below -1,
    // while the purchase test ignores limits under 1 altogether.
    EXPECT_EQ(Product(11).IsBuy(), LIMIT_COUNT) << "a limit below 0 is reached at once";
    EXPECT_TRUE(Product(11).IsPurchasable()) << "the purchase test counts only limits of 1 or more";
    EXPECT_TRUE(Product(2, 9).IsPurchasable()) << "no limit";
    EXPECT_FALSE(Product(1, 1).IsPurchasable());

    // The same product with the same count gave LIMIT_COUNT in the cases above, so DISABLE here
    // can only come from the ignore list.
    CNoticeManager::Instance()->SetShopIgnore({{.ProductCategory = PRODUCT_CATEGORY::PC_NORMAL, .PIDList = {1}}});
    EXPECT_EQ(Product(1, 1).IsBuy(), DISABLE) << "the ignore list comes before the count";
    EXPECT_FALSE(Product(1).IsValidProduct());
}

TEST_F(ShopProductTest, AReturnUserPackIsSoldOnTheFirstSevenDaysOfTheReturn) {
    const std::pair<int, bool> days[] = {{0, false}, {1, true}, {7, true}, {8, false}};
    for (const auto& [day, open] : days) {
        // The day of the return counts as day 1, so day 7 means a return six days ago and day 0
        // one that lies a day ahead. The assertion below confirms this conversion before the sale
        // is judged.
        CPlayer::SetReturnTime(Now - TimeSpan::FromDays(day - 1));
        ASSERT_EQ(CPlayer::ReturnDayCount(), day);
        EXPECT_EQ(Product(3).IsBuy() == CShopProductData::SHOP_BUY_CHECK::ENABLE, open) << day;
    }
    // The return time belongs to the player and is not reset by the fixture, so it is put back
    // here to keep later tests from seeing a returned user.
    CPlayer::SetReturnTime(DateTime::Min());
}

TEST_F(ShopProductTest, ADiscountCoversTheWholeCountUntilItsLimitAndASlotsOwnRateCutsItsPrice) {
    // Three at 300 cost 900, and 15 percent off leaves 765. The discount limit of 1 does not split
    // the count: with none bought yet the whole 3 are cheaper, and with one bought the whole 3 are
    // at full price.
    EXPECT_EQ(Product(4).Cost(3), 765);
    EXPECT_EQ(Product(4, 1).Cost(3), 900);
    // 30,000,000 x 85 is past what 32 bits hold: wrapped, the discounted price would come out below nothing.
    EXPECT_NEAR(double(Product(12).Cost(1)), 25'500'000, 8);
    // The discounted price is 25,500,000, so the two holdings lie on either side of it. Both are
    // below the full 30,000,000, which shows that the purchase test compares gold with the
    // discounted cost.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 25'000'000);
    EXPECT_FALSE(Product(12).IsPurchasable(1));
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 26'000'000);
    EXPECT_TRUE(Product(12).IsPurchasable(1));
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);

    CLimitedPersonalShopProductDataBuilder builder;
    // The slot's rate applies although the row has no discount of its own: 999 x 67 / 100 =
    // 669.33, cut to 669. Building a second time returns the product already built, not a copy.
    const auto slot = builder.SetBase({.ProductID = 8}).SetSlot(2).SetDiscountRate(33).Build();
    EXPECT_EQ(slot->Price(), 669);
    EXPECT_EQ(slot->m_Slot, 2);
    EXPECT_EQ(builder.Build(), slot);
}

TEST_F(ShopProductTest, TheTablesEndOfSaleWinsAndARedDotMarksWhatIsNewOrFreeAgain) {
    // The state's expiry of 5 January has already passed, but the row's own end on 1 February
    // replaces it, so the product remains on sale.
    EXPECT_EQ(Product(7, 0, "2025-01-05T00:00:00Z").ExpiryDate, DateTime(2025, 2, 1));
    EXPECT_FALSE(CExtension::IsValidDateTime(Product(2, 0, "0").ExpiryDate));

    const auto fresh = Product(5);
    EXPECT_TRUE(fresh.IsNewProduct);
    EXPECT_TRUE(fresh.CheckRedDot());

    const auto old = Product(6);
    // Once the period is over the NEW tag is taken out of the ribbon list, while HOT, which does
    // not depend on time, stays.
    EXPECT_FALSE(old.IsNewProduct);
    EXPECT_EQ(old.TagImageList, std::vector{CUIEnums::UI_PACKAGE_TAG::HOT});

    // Products 9 and 10 are both free with one purchase allowed; only the daily reset sets them
    // apart. The dot goes out once 9 is taken, and 10 never lights it because it neither returns
    // nor is new.
    EXPECT_TRUE(Product(9).CheckRedDot()) << "a free gift that comes back";
    EXPECT_FALSE(Product(9, 1).CheckRedDot()) << "taken for today";
    EXPECT_FALSE(Product(10).CheckRedDot()) << "a free gift once, not new";

    // Stores product 5 as seen. The product is built again afterwards because the new mark is a
    // field filled from this list. Being seen takes away that mark but not the NEW tag, which
    // follows the start date alone.
    Preferences().SetString("NewProduct31", "[5]");
    const auto seen = Product(5);
    EXPECT_FALSE(seen.IsNewProduct);
    EXPECT_EQ(seen.TagImageList, std::vector{CUIEnums::UI_PACKAGE_TAG::NEW});
}

}  // namespace

namespace {

/// A grow package with both lines, then one with a free line only, every step of the first taken.
struct GrowChainTest : EngineTest {
    GrowChainTest() {
        ClearTables();
        // ProductGoodsID names the mission group of the free line and ProductGoodsID2 that of the
        // paid line. Package 2 has 0 there, so it has no paid line.
        LoadRows(TEMPLET_TYPE::ProductTemplet,
                 R"(<Defaults ProductCategory="PC_GROWPACKAGE" ProductGoodsType="PGT_MISSION"
                     ProductBuyType="PBT_CRYSTAL" PriceValue="500" MaxBuyCount="1"/>
            <Row ID="1" Order="1" ProductGoodsID="201" ProductGoodsID2="101"/>
            <Row ID="2" Order="2" ProductGoodsID="202" ProductGoodsID2="0"/>)");
        LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_ITEM_SELL"/>)");
        LoadRows(TEMPLET_TYPE::MissionTaskTemplet,
                 R"(<Defaults TaskGroupRank="1" Value="1" RewardID="0" ContentTaskID="1"/>
            <Row ID="1011" MissionCategoryType="MCT_PACKAGE" GroupID="101" TaskGroupID="1011"/>
            <Row ID="2011" MissionCategoryType="MCT_PACKAGE_FREE" GroupID="201" TaskGroupID="2011"/>
            <Row ID="2021" MissionCategoryType="MCT_PACKAGE_FREE" GroupID="202" TaskGroupID="2021"/>)");
        // The missions are made from the tables, so this has to follow the rows above and come
        // before the loop that marks tasks as done.
        CMissionManager::Instance().Initialize();
        CShopManager::Instance()->Release();
        CShopManager::Instance()->SetProductList({{.ProductID = 1, .BuyCount = 1}, {.ProductID = 2}});
        // Tries both groups in both categories; group 101 exists only as paid and 201 only as
        // free, so the other pairings find no task. Group 202 is left out, which keeps the second
        // package's step open.
        for (const auto category : {MISSION_CATEGORY_TYPE::MCT_PACKAGE, MISSION_CATEGORY_TYPE::MCT_PACKAGE_FREE})
            for (const int group : {101, 201})
                for (const auto& task : CMissionManager::Instance().GetMissionTaskDatas(category, std::vector{group}))
                    task->TaskStatus = MISSION_TASK_STATUS::MST_DONE;
    }
    ~GrowChainTest() override { CShopManager::Instance()->Release(); }
};

TEST_F(GrowChainTest, TheGrowPageKeepsTheLastPaidPackageWhileTheRedDotLooksForTheLastOfAll) {
    const auto products = CShopManager::Instance()->GetProductList();
    // Makes sure that the paid task really exists. The loop in the fixture would pass over a
    // missing one in silence, and the chain would then be tested without its paid step.
    ASSERT_EQ(
        CMissionManager::Instance().GetMissionTaskDatas(MISSION_CATEGORY_TYPE::MCT_PACKAGE, std::vector{101}).size(),
        1u);
    // Package 1 is bought and finished, so the search would move on to package 2. This mode stops
    // at the last package with a paid line and so stays on 1, whereas the other mode goes on to 2
    // and comes back with nothing.
    const auto page = CurrentGrowPackage(products, GrowChainEnd::LastWithPaidLine);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->ProductID, 1);
    EXPECT_FALSE(CurrentGrowPackage(products, GrowChainEnd::LastOfAll)) << "the package after it has no paid line";
}

}  // namespace
