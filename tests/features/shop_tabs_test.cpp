#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "player/player.h"

namespace {

/// A shop whose normal tab sells one product line of two steps, with a grow package and two packages beside it.
struct ShopTabsTest : EngineTest {
    ShopTabsTest() {
        ClearTables();
        LoadRows(TEMPLET_TYPE::ProductShopTabGroupTemplet, R"(
            <Row ID="1" ProductMainCategory="PMC_CONTENTS" ShopTabType="NORMAL" Order="1" ProductCategoryList="PC_NORMAL"/>)");
        // The third package needs a hero nobody has, so it cannot be bought.
        LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults PriceValue="0" ProductGoodsType="PGT_CRYSTAL"/>
            <Row ID="11" ProductCategory="PC_NORMAL" ProductGroupID="10" ProductGroupLevel="1" MaxBuyCount="1"/>
            <Row ID="12" ProductCategory="PC_NORMAL" ProductGroupID="10" ProductGroupLevel="2" MaxBuyCount="1"/>
            <Row ID="13" ProductCategory="PC_NORMAL"/>
            <Row ID="20" ProductCategory="PC_GROWPACKAGE" ProductGroupID="20" ProductGroupLevel="0"/>
            <Row ID="21" ProductCategory="PC_GROWPACKAGE" ProductGroupID="20" ProductGroupLevel="1"/>
            <Row ID="30" ProductCategory="PC_PACKAGE" Order="1" NeedCharacterID="99999"/>
            <Row ID="31" ProductCategory="PC_PACKAGE" Order="2"/>
            <Row ID="32" ProductCategory="PC_PACKAGE" Order="3"/>)");
        Shop().Release();
        Shop().InitGeneralShopDic();
    }
    ~ShopTabsTest() override { Shop().Release(); }

    static CShopManager& Shop() { return *CShopManager::Instance(); }

    /// The ids on a tab after the first line of the group has been bought that many times.
    static std::vector<int> Tab(SHOP_TAB_TYPE tab, int16_t firstBought) {
        Shop().SetProductList({{.ProductID = 11, .BuyCount = firstBought},
                               {.ProductID = 12},
                               {.ProductID = 13},
                               {.ProductID = 20},
                               {.ProductID = 21, .BuyCount = 3},
                               {.ProductID = 30},
                               {.ProductID = 31},
                               {.ProductID = 32}});
        const auto tabs = Shop().SetProductListByType();
        std::vector<int> ids;
        if (const auto found = tabs.find(tab); found != tabs.end())
            for (const auto& product : found->second) ids.push_back(product->ProductID);
        return ids;
    }
};

TEST_F(ShopTabsTest, AProductLineShowsTheStepThatItsBuyingHasReachedAndAGrowPackageOnlyItsHead) {
    using enum SHOP_TAB_TYPE;
    const std::tuple<SHOP_TAB_TYPE, int16_t, std::vector<int>> cases[] = {
        {NORMAL, 0, {11, 13}},  // nothing bought: the first step
        {NORMAL, 1, {12, 13}},  // the first step sold out: the second
        {NORMAL, 2, {12, 13}},  // more than the line holds: its last step stays
        {GROWPACKAGE, 0, {20}},
        // A package that cannot be bought goes after those that can; the rest keep their order.
        {PACKAGE, 0, {31, 32, 30}},
    };
    for (const auto& [tab, bought, expected] : cases) EXPECT_EQ(Tab(tab, bought), expected) << EnumName(tab) << bought;
}

TEST_F(ShopTabsTest, EveryFixedTabHasAnEntryAndAnotherOnlyWhenTheTreeGivesItCategories) {
    Tab(SHOP_TAB_TYPE::NORMAL, 0);
    const auto tabs = Shop().SetProductListByType();
    for (const auto tab : {SHOP_TAB_TYPE::PACKAGE, SHOP_TAB_TYPE::SPECIAL, SHOP_TAB_TYPE::POPUP, SHOP_TAB_TYPE::EQUIP,
                           SHOP_TAB_TYPE::NORMAL})
        EXPECT_TRUE(tabs.contains(tab)) << EnumName(tab);
    EXPECT_TRUE(tabs.at(SHOP_TAB_TYPE::SPECIAL).empty());
    EXPECT_FALSE(tabs.contains(SHOP_TAB_TYPE::FRIENDSHIP));
}

// The package tab puts what can be bought first, new ones first within each part and then by the rows' order. A
// recommended product is listed there even when the service has closed it, a closed package is not.
TEST_F(ShopTabsTest, ThePackageTabListsTheBuyableFirstThenTheNewAndTakesRecommendationsUnchecked) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PRODUCT_NEW_TAG_PERIOD" ValueString="7"/>)");
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2030, 5, 10, 12, 0, 0));
    const std::string yesterday = "2030-05-09";
    const std::string rows = R"(<Defaults PriceValue="0" ProductGoodsType="PGT_CRYSTAL"/>
        <Row ID="30" ProductCategory="PC_PACKAGE" Order="1" NeedCharacterID="99999"/>
        <Row ID="31" ProductCategory="PC_PACKAGE" Order="2"/>
        <Row ID="32" ProductCategory="PC_PACKAGE" Order="3"/>
        <Row ID="33" ProductCategory="PC_PACKAGE" Order="5" RibbonImage="NEW" StartDate=")" +
                             yesterday + R"("/>
        <Row ID="34" ProductCategory="PC_PACKAGE" Order="6" RibbonImage="NEW" NeedCharacterID="99999" StartDate=")" +
                             yesterday + R"("/>
        <Row ID="35" ProductCategory="PC_PACKAGE" Order="0"/>
        <Row ID="40" ProductCategory="PC_RECOMMEND" Order="4"/>)";
    LoadRows(TEMPLET_TYPE::ProductTemplet, rows);
    CNoticeManager::Instance()->SetShopIgnore({{PRODUCT_CATEGORY::PC_PACKAGE, {35, 40}, 0}});
    Shop().SetProductList({{.ProductID = 30},
                           {.ProductID = 31},
                           {.ProductID = 32},
                           {.ProductID = 33},
                           {.ProductID = 34},
                           {.ProductID = 35},
                           {.ProductID = 40}});
    const auto tabs = Shop().SetProductListByType();
    std::vector<int> ids;
    for (const auto& product : tabs.at(SHOP_TAB_TYPE::PACKAGE)) ids.push_back(product->ProductID);
    CNoticeManager::Instance()->SetShopIgnore({});
    CPlayer::SetServerTime(before);
    EXPECT_EQ(ids, (std::vector<int>{33, 31, 32, 34, 30, 40})) << "the closed recommendation cannot be bought";
}

// Two runs of one event stand open together: the shop is that of the one begun last, whichever run is asked.
TEST_F(ShopTabsTest, AnEventShopIsThatOfTheLatestOpenRunOfItsGroup) {
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(
        <Row ID="1" GroupID="5" StartDate="2030-05-01" EndDate="2030-05-20"/>
        <Row ID="2" GroupID="5" StartDate="2030-05-08" EndDate="2030-05-20"/>
        <Row ID="3" GroupID="5" StartDate="2030-05-12" EndDate="2030-05-20"/>
        <Row ID="4" GroupID="6" StartDate="0" EndDate="0"/>)");
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2030, 5, 10, 12, 0, 0));
    for (const int asked : {1, 2, 3}) {
        const auto shown = CShopManager::GetEventShopDungeonTemplet(asked);
        ASSERT_TRUE(shown) << asked;
        EXPECT_EQ(shown->ID, 2) << "the run of the 12th has not begun; asked " << asked;
    }
    EXPECT_EQ(CShopManager::GetEventShopDungeonTemplet(4)->ID, 4) << "an always open event is its own";
    EXPECT_FALSE(CShopManager::GetEventShopDungeonTemplet(9));
    CPlayer::SetServerTime(before);
}

}  // namespace
