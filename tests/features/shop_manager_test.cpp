/*
 * Checks how the shop manager turns a list of product states into what the shop offers: the
 * current step of a line, shared reset times, prices before discount, the tab tree and the choices
 * in custom packages. The manager is one shared instance, so the fixture replaces the tables and
 * releases the manager before each test and releases it again afterwards. Table rows alone offer
 * nothing in the product tests: a product exists for the manager once a state list has named it.
 */
#include "features/shop/model/shop_manager.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/shop/model/product_data.h"

namespace {

/// A step-up line of three, two period packages of one group, a discounted pack with its full-price level and a custom
/// package whose first line has one row and second three.
struct ShopManagerTest : EngineTest {
    ShopManagerTest() {
        // Clears first, so that the groups and lines hold just the rows written here and no others
        // can change which level is lowest or highest.
        ClearTables();
        LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults ProductGoodsType="PGT_CRYSTAL" MaxBuyCount="1"/>
            <Row ID="11" ProductCategory="PC_STEPUP_PACKAGE" ProductGroupID="10" ProductGroupLevel="1"/>
            <Row ID="12" ProductCategory="PC_STEPUP_PACKAGE" ProductGroupID="10" ProductGroupLevel="2"/>
            <Row ID="13" ProductCategory="PC_STEPUP_PACKAGE" ProductGroupID="10" ProductGroupLevel="3"/>
            <Row ID="21" ProductCategory="PC_PACKAGE" ProductResetType="PRT_PERIOD_END" ProductGroupID="20"/>
            <Row ID="22" ProductCategory="PC_PACKAGE" ProductResetType="PRT_PERIOD_END" ProductGroupID="20"/>
            <Row ID="31" ProductCategory="PC_PACKAGE" ProductGroupID="30" ProductGroupLevel="1" PriceValue="300"/>
            <Row ID="32" ProductCategory="PC_PACKAGE" ProductGroupID="30" ProductGroupLevel="2" PriceValue="1000"/>
            <Row ID="40" ProductCategory="PC_CUSTOM_PACKAGE" ProductGoodsType="PGT_PACKAGE" ProductGoodsID="400"/>)");
        LoadRows(TEMPLET_TYPE::ProductPackageGroupTemplet, R"(<Defaults GroupID="400" Type="RIT_ITEM" Count="1"/>
            <Row ID="401" LineID="0" TypeID="1"/>
            <Row ID="402" LineID="1" TypeID="2"/>
            <Row ID="403" LineID="1" TypeID="3"/>
            <Row ID="404" LineID="1" TypeID="4"/>)");
        // Drops products and choices that an earlier test may have left in the shared manager,
        // after the new tables are in place.
        Shop().Release();
    }
    ~ShopManagerTest() override { Shop().Release(); }

    static CShopManager& Shop() { return *CShopManager::Instance(); }

    // Gives the step-up products their bought counts in order, starting at ID 11: {1, 0, 0} means
    // 11 bought once, 12 and 13 not yet. As each row allows one purchase, a count of 1 is bought
    // out.
    static void Bought(std::initializer_list<int16_t> steps) {
        std::vector<WSProductSimpleData> states;
        int id = 11;
        for (const int16_t count : steps) states.push_back({.ProductID = id++, .BuyCount = count});
        Shop().SetProductList(states);
    }
};

TEST_F(ShopManagerTest, AStepUpLineOffersItsLowestStepNotBoughtOutAndItsTopOnceAllAre) {
    EXPECT_EQ(Shop().CheckCurrentProductIDByGroup(10), 0) << "no product of the line is listed yet";
    Bought({1, 0, 0});
    EXPECT_EQ(Shop().CheckCurrentProductIDByGroup(10), 12);
    // Keeps the product object itself across the next list. Windows hold such references, so an
    // update has to change the object in place and not put a new one under the same ID.
    const auto held = Shop().GetProductData(12);
    Bought({1, 1, 1});
    EXPECT_EQ(Shop().CheckCurrentProductIDByGroup(10), 13);
    EXPECT_EQ(Shop().GetProductData(12), held) << "a repeated id updates the product the windows hold";
    EXPECT_EQ(held->BuyCount, 1);
}

// Both rows are in group 20 and reset at the end of a period. Their times of 10:00 and 12:00 both
// become 12:00, so the earlier one does not open ahead of the other.
TEST_F(ShopManagerTest, ThePeriodPackagesOfAGroupHoldBackUntilTheLatestOfThem) {
    Shop().SetProductList(
        {{.ProductID = 21, .ResetTime = "2025-03-01 10:00:00"}, {.ProductID = 22, .ResetTime = "2025-03-01 12:00:00"}});
    EXPECT_EQ(Shop().GetProductData(21)->ResetTime, DateTime(2025, 3, 1, 12, 0, 0));
    EXPECT_EQ(Shop().GetProductData(22)->ResetTime, DateTime(2025, 3, 1, 12, 0, 0));
}

// Products 31 and 32 are levels 1 and 2 of one group, priced 300 and 1000. The lower level shows
// the top level's price as its original, formatted with a separator. For an unknown ID the text is
// emptied, so what an earlier call wrote does not remain.
TEST_F(ShopManagerTest, OnlyALowerLevelHasAPriceBeforeItsDiscount) {
    Shop().SetProductList({{.ProductID = 31}, {.ProductID = 32}});
    std::string price;
    EXPECT_TRUE(Shop().TryGetOriginalPrice(31, price));
    EXPECT_EQ(price, "1,000");
    EXPECT_FALSE(Shop().TryGetOriginalPrice(32, price));
    EXPECT_EQ(price, "1,000") << "the top level keeps its own price";
    EXPECT_FALSE(Shop().TryGetOriginalPrice(99, price));
    EXPECT_EQ(price, "");
}

// A tab stands where its first row puts it, and collects the categories of every row that names it, each once.
TEST_F(ShopManagerTest, TheShopTreeListsATabOnceWithTheCategoriesOfAllItsRows) {
    LoadRows(TEMPLET_TYPE::ProductShopTabGroupTemplet,
             R"(<Defaults ProductMainCategory="PMC_CONTENTS" ShopTabType="NORMAL"/>
            <Row ID="1" Order="2" ProductCategoryList="PC_NORMAL,PC_MILEAGE"/>
            <Row ID="2" Order="1" ProductCategoryList="PC_MILEAGE,PC_EVENT_1"/>
            <Row ID="3" Order="3" ShopTabType="PIECE" ProductCategoryList="PC_PIECE"/>)");
    // The tab rows were added after the fixture's setup, so the tree is built here by hand. Rows
    // are taken by Order and not by ID: row 2 comes first with mileage and event, then row 1 adds
    // only the normal category because mileage is already there.
    Shop().InitGeneralShopDic();
    using enum PRODUCT_CATEGORY;
    EXPECT_EQ(Shop().m_MainCategoryShopTabTypeListDic.ValueOr(PRODUCT_MAIN_CATEGORY::PMC_CONTENTS),
              (std::vector{SHOP_TAB_TYPE::NORMAL, SHOP_TAB_TYPE::PIECE}));
    EXPECT_EQ(Shop().m_ShopTabTypeProductCategoryListDic.ValueOr(SHOP_TAB_TYPE::NORMAL),
              (std::vector{PC_MILEAGE, PC_EVENT_1, PC_NORMAL}));
    EXPECT_EQ(CShopManager::GetSubScribeProductImgName(900008), "") << "no picture for an id outside the packs";
}

TEST_F(ShopManagerTest, ACustomPackageStartsOnItsSingleRowLinesAndAChoicePastItsLineFallsToTheFirstRow) {
    EXPECT_FALSE(Shop().GetCustomPacakgeIDList(40)) << "nothing is stored before the shop has listed it";
    Shop().SetProductList({{.ProductID = 40}});
    ASSERT_TRUE(Shop().GetCustomPacakge(40));
    EXPECT_EQ(*Shop().GetCustomPacakge(40), (std::vector<int>{1, 0}));
    EXPECT_EQ(Shop().GetCustomPacakgeIDList(40), (std::vector<int>{401, 0}));

    Shop().SetCustomPackage(WSShopCustomPackageData{.ProductID = 40, .RewardList = {1, 4}});
    EXPECT_EQ(*Shop().GetCustomPacakge(40), (std::vector<int>{1, 1}));
    EXPECT_EQ(Shop().GetCustomPacakgeIDList(40), (std::vector<int>{401, 402}));
}

}  // namespace
