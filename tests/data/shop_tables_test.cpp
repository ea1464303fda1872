/*
 * Checks the shop and recruit tables: how recipe weights turn into percentages, which banners and
 * products are on offer, and how shop windows, adverts and tabs are found. Rows are loaded from
 * XML text and the table singletons are then asked; the tab test goes on through CShopManager,
 * which builds its own dictionaries from the loaded rows. Banner openings and the limited shop's
 * hours depend on the server time set on CPlayer. Rates come back as ordered pairs of recipe and
 * percent, so the expected lists fix the order as well as the numbers.
 */
#include "data/shop/shop_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/recruit_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/shop/model/shop_manager.h"
#include "player/player.h"

namespace {

/// Each recipe's id, with its rate to the nearest percent.
using RoundedRates = std::vector<std::pair<int, int>>;

// Swaps the recipe pointers for ids and rounds the rates, so that expected lists can be written as
// whole numbers. The order is kept, because the tests check it too.
template <class Recipe>
RoundedRates RoundRates(const RecruitRates<Recipe>& rates) {
    RoundedRates list;
    // Adding 0.5 before the cast rounds to the nearest whole number; the cast alone would cut
    // 39.99 down to 39.
    for (const auto& [recipe, rate] : rates) list.emplace_back(recipe->ID, int(rate + 0.5f));
    return list;
}

}  // namespace

using ShopTablesTest = TableTest;

// In selection group 1, recipe 13 has no NormalRate and takes its ConfirmRate of 5 as it stands,
// listed first. The weights 6 and 4 then share a full 100 as 60 and 40, so the list adds up to
// 105.
TEST_F(ShopTablesTest, GradeRatesShareTheWeightsAfterASelectionsFixedRates) {
    LoadRows(TEMPLET_TYPE::RecruitGroupTemplet, R"(<Row ID="1" RecruitType="SELECTION"/><Row ID="2"/><Row ID="3"/>)");
    LoadRows(TEMPLET_TYPE::RecruitGradeRecipeTemplet, R"(<Defaults ConfirmRate="5"/>
        <Row ID="12" GroupID="1" NormalRate="4"/><Row ID="11" GroupID="1" NormalRate="6"/><Row ID="13" GroupID="1"/>
        <Row ID="21" GroupID="2" NormalRate="1"/><Row ID="22" GroupID="2" NormalRate="3"/><Row ID="23" GroupID="2"/>
        <Row ID="31" GroupID="3"/>)");

    EXPECT_EQ(RoundRates(RecruitTables::Instance().GetRecruitGradeRateDic(1)),
              (RoundedRates{{13, 5}, {11, 60}, {12, 40}}));
    // Group 2 is no selection, so ConfirmRate plays no part: the weights 1 and 3 give 25 and 75,
    // and recipe 23 without a weight stays in the list with 0.
    EXPECT_EQ(RoundRates(RecruitTables::Instance().GetRecruitGradeRateDic(2)),
              (RoundedRates{{21, 25}, {22, 75}, {23, 0}}));
    // Group 3 has no weight to divide by and group 4 has no recipes; both give an empty list.
    EXPECT_TRUE(RecruitTables::Instance().GetRecruitGradeRateDic(3).empty());
    EXPECT_TRUE(RecruitTables::Instance().GetRecruitGradeRateDic(4).empty());
}

TEST_F(ShopTablesTest, RecipeRatesFollowTargetsAndLocks) {
    const CRecruitGradeRecipeTemplet grade{.ID = 1, .Title = ""}, weightless{.ID = 2, .Title = ""};
    // This condition locks recipes of ConditionLevel 2. Level 9 has no condition row, so recipe 2
    // counts as open.
    LoadRows(TEMPLET_TYPE::RecruitConditionTemplet, R"(<Row ID="1" ConditionLevel="2" DungeonID="101"/>)");
    LoadRows(TEMPLET_TYPE::RecruitRecipeTemplet, R"(<Defaults GradeGroupID="1" BasicStar="3" Rate="1"/>
        <Row ID="2" CharacterID="20" ConditionLevel="9"/><Row ID="1" CharacterID="10" BasicStar="2" Rate="3"/>
        <Row ID="3" CharacterID="30" ConditionLevel="2"/><Row ID="4" CharacterID="30" ConditionLevel="2" GradeGroupID="2"/>)");

    // The open recipes 1 and 2 weigh 3 and 1, so the grade's 40 percent splits into 30 and 10. The
    // locked recipe 3 is shown with its own quarter of 40, but its weight is not in the total,
    // which is why the list adds up to 50.
    EXPECT_EQ(RoundRates(RecruitTables::Instance().GetRecruitCharacterRateDic(&grade, 40)),
              (RoundedRates{{1, 30}, {2, 10}, {3, 10}}));
    // With a target list the locked recipe 3 disappears, while recipe 1 stays although its
    // character is not a target.
    EXPECT_EQ(RoundRates(RecruitTables::Instance().GetRecruitCharacterRateDic(&grade, 40, {20})),
              (RoundedRates{{1, 30}, {2, 10}}));
    // Grade 2 has just recipe 4, and its character is locked, so no open weight is left to share.
    EXPECT_TRUE(RecruitTables::Instance().GetRecruitCharacterRateDic(&weightless, 40).empty());
    // Character 30 is locked in recipes 3 and 4 but is listed once. One such character is enough
    // to make the relation check below false.
    EXPECT_EQ(RecruitTables::Instance().GetRecruitImpossibleCharList(), (std::vector{30}));
    EXPECT_TRUE(RecruitTables::Instance().IsViewArchiveRelation({10, 20}));
    EXPECT_FALSE(RecruitTables::Instance().IsViewArchiveRelation({10, 30}));

    LoadRows(TEMPLET_TYPE::RecruitItemRecipeTemplet, R"(<Defaults GradeGroupID="1"/>
        <Row ID="1" Rate="1" RecipeOpen="true"/><Row ID="2" Rate="3"/><Row ID="3"/>)");
    // Without targets just the recipe marked RecipeOpen counts and takes all 40. Naming recipes 2
    // and 1 brings both in, whatever their mark: weights 1 and 3 give 10 and 30, in recipe order
    // and not in the order asked. Recipe 3 has no weight, so asking for it alone gives an empty
    // list.
    EXPECT_EQ(RoundRates(RecruitTables::Instance().GetRecruitItemRateDic(&grade, 40)), (RoundedRates{{1, 40}}));
    EXPECT_EQ(RoundRates(RecruitTables::Instance().GetRecruitItemRateDic(&grade, 40, {2, 1})),
              (RoundedRates{{1, 10}, {2, 30}}));
    EXPECT_TRUE(RecruitTables::Instance().GetRecruitItemRateDic(&grade, 40, {3}).empty());
}

TEST_F(ShopTablesTest, ABannerWithoutDatesIsAlwaysOpen) {
    CPlayer::SetServerTime(DateTime(2030, 2, 1));
    LoadRows(TEMPLET_TYPE::RecruitGroupTemplet, R"(<Defaults RecruitType="PICKUP" StartDate="0" EndDate="0"/>
        <Row ID="1" EndDate="2030-01-31 23:59:59"/><Row ID="2" PickupID="7,8"/><Row ID="3" StartDate="2030-02-01 00:00:00"/>)");
    // Banner 1 ended one second ago. Banner 2 keeps the default date "0" at both ends, which sets
    // no limit, and banner 3 starts at this very moment and is already open.
    EXPECT_EQ(RowIDs(RecruitTables::Instance().GetValidRecruitGroupList()), (std::vector{2, 3}));
    // One entry per open banner: the first id of "7,8", and 0 for banner 3, which has no pickup.
    EXPECT_EQ(RecruitTables::Instance().GetPickupCharacterIds(RECRUIT_TYPE::PICKUP), (std::vector{7, 0}));
    EXPECT_FALSE(RecruitTables::Instance().OpenRecruit(RECRUIT_TYPE::DEMIURGE));

    // The cells read back as they were written, the dates in the invariant form.
    const auto banner = RecruitTables::Instance().GetRecruitGroupTemplet(3);
    EXPECT_EQ(banner->StartDate(), "02/01/2030 00:00:00");
    EXPECT_EQ(RecruitTables::Instance().GetRecruitGroupTemplet(2)->PickupID(), "7,8");
    EXPECT_EQ(banner->PickupID(), "");
}

TEST_F(ShopTablesTest, AGroupSellsItsProductsOneAfterTheOther) {
    const auto goods = PRODUCT_GOODS_TYPE::PGT_TICKET;
    LoadRows(TEMPLET_TYPE::ProductTemplet,
             R"(<Defaults ProductGroupID="9" ProductGoodsType="PGT_TICKET" MaxBuyCount="1"/>
        <Row ID="2" ProductGroupLevel="2" RibbonImage="NEW,HOT"/><Row ID="1" ProductGroupLevel="1"/><Row ID="4" ProductGoodsType="PGT_GOLD"/>
        <Row ID="3" ProductGroupLevel="3" MaxBuyCount="3"/>)");

    // The products follow one another by ProductGroupLevel, not by table order. With buy limits of
    // 1, 1 and 3 they run out after 1, 2 and 5 purchases, so 2 bought leads to product 3, and a
    // count past the end stays on it.
    for (const auto& [bought, current] : {std::pair{0, 1}, {1, 2}, {2, 3}, {9, 3}})
        EXPECT_EQ(ProductTables::Instance().GetProducTempletsBySameGroupbyCurrentProductID(goods, 9, bought), current);
    EXPECT_EQ(ProductTables::Instance().GetProducTempletsBySameGroupbyCurrentProductID(goods, 8, 0), 0);
    // 1 + 1 + 3. Product 4 is in the same group but of another goods type, so its limit is left
    // out.
    EXPECT_EQ(ProductTables::Instance().GetProducTempletsBySameGroupMaxCount(goods, 9), 5);
    EXPECT_EQ(ProductTables::Instance().GetProducTempletsBySameGroupbyCount(3, goods, 9, 1), 3);
    EXPECT_EQ(ProductTables::Instance().GetProductTemplet(2)->RibbonImage(), "NEW,HOT");
}

TEST_F(ShopTablesTest, EfficiencyIsPutIntoWordsOnlyForTheJapaneseDisplay) {
    const auto efficiency = [](const char* tag, bool japanese) {
        CProductTemplet product;
        product.Tag = tag;
        return product.GetEfficiency(japanese);
    };
    // The wording changes above 900, and 900 itself still has the first one. A tag whose number
    // cannot be read is passed through, and one without a percent sign gives empty text.
    EXPECT_EQ(efficiency("901%", true), "SYS_PRODUCT_EFFICIENCY_NOTATION_002");
    EXPECT_EQ(efficiency("900%", true), "SYS_PRODUCT_EFFICIENCY_NOTATION_001");
    EXPECT_EQ(efficiency("900%", false), "900%");
    EXPECT_EQ(efficiency("x%", true), "x%");
    EXPECT_EQ(efficiency("900", false), "");
}

TEST_F(ShopTablesTest, TheLimitedShopKeepsTodaysHoursAndItsLevelsInOrderUntilTheNextLoad) {
    CPlayer::SetServerTime(DateTime(2030, 2, 1, 10, 30, 0));
    LoadRows(TEMPLET_TYPE::LimitedProductTemplet, R"(<Row ID="1" LimitedShopOpenTime="30" LimitedShopRunningTime="90"
        LimitedShopPrepareTime="15"/>)");
    const auto shop = ProductTables::Instance().GetLimitedProductTemplet(1);
    EXPECT_EQ(shop->LimitedShopOpenDateTime(), DateTime(2030, 2, 1, 23, 0, 0));
    // End and preparation are counted from the opening at 23:00: 90 minutes later is past midnight
    // and falls on the next day, and 15 minutes earlier is 22:45.
    EXPECT_EQ(shop->LimitedShopEndDateTime(), DateTime(2030, 2, 2, 0, 30, 0));
    EXPECT_EQ(shop->LimitedShopPrepareDateTime(), DateTime(2030, 2, 1, 22, 45, 0));

    LoadRows(TEMPLET_TYPE::LimitedProductLevelTemplet,
             R"(<Row ID="1" LimitedProductLevel="3"/><Row ID="2" LimitedProductLevel="1"/>)");
    EXPECT_EQ(RowIDs(ProductTables::Instance().GetLimitedProductLevelOrderByLevel()), (std::vector{2, 1}));
    LoadRows(TEMPLET_TYPE::LimitedProductLevelTemplet, R"(<Row ID="5" LimitedProductLevel="2"/>)");
    // The order by level was already asked for above, so a sorted list kept from then must be
    // dropped when the table is loaded again.
    EXPECT_EQ(RowIDs(ProductTables::Instance().GetLimitedProductLevelOrderByLevel()), (std::vector{5}));
}

TEST_F(ShopTablesTest, ShopWindowsAreFoundByPartOfTheirNameAndAdvertsCountTheirViews) {
    LoadRows(TEMPLET_TYPE::ProductCategoryGroupTemplet, R"(<Row ID="1" CategoryNameID="SHOP_NONE"/>
        <Row ID="2" PopupName="CUIGeneralShopPopup" CategoryNameID="SHOP_GENERAL"/>
        <Row ID="3" PopupName="CUIContentsShopPopup" CategoryNameID="SHOP_CONTENTS" ProductMainCategory="PMC_CONTENTS"/>)");
    const auto& tables = ShopTables::Instance();
    EXPECT_EQ(tables.GetShopPopupName("ContentsShop"), "SHOP_CONTENTS");
    // "ShopPopup" is part of two window names, and the first row wins. A name found in no row
    // gives empty text.
    EXPECT_EQ(tables.GetShopPopupName("ShopPopup"), "SHOP_GENERAL");
    EXPECT_EQ(tables.GetShopPopupName("CUIRecruitPopup"), "");
    EXPECT_EQ(tables.GetProductCategoryGroupTemplet(PRODUCT_MAIN_CATEGORY::PMC_CONTENTS)->ID, 3);

    LoadRows(TEMPLET_TYPE::AdMobTemplet, R"(<Defaults AdmobID="1"/><Row ID="1" Count="1"/><Row ID="2" Count="2"/>
        <Row ID="3" Count="5"/><Row ID="4" AdmobID="2" Count="9"/>)");
    // Row 4 has the higher count of 9 but belongs to advert 2.
    EXPECT_EQ(tables.GetAdMobTempletMaxCount(1), 5);
    EXPECT_EQ(tables.GetAdMobTempletMaxCount(3), 0);
    EXPECT_EQ(tables.GetAdMobTemplet(1, 2)->ID, 2);
    // A count beyond the last row finds nothing; it does not fall back to the row of count 5.
    EXPECT_FALSE(tables.GetAdMobTemplet(1, 6));
}

TEST_F(ShopTablesTest, ATabListsTheCategoriesOfAllItsRowsOnceInTheirOrder) {
    using enum PRODUCT_CATEGORY;
    LoadRows(TEMPLET_TYPE::ProductShopTabGroupTemplet, R"(<Defaults ProductMainCategory="PMC_PACKAGE"/>
        <Row ID="1" ShopTabType="PACKAGE" Order="2" ProductCategory="PC_POPUP,PC_SPECIAL"/>
        <Row ID="2" ShopTabType="SPECIAL" Order="3" ProductCategory="PC_GOODS"/>
        <Row ID="3" ShopTabType="PACKAGE" Order="1" ProductCategory="PC_PACKAGE,PC_POPUP"/>)");
    CShopManager& shop = *CShopManager::Instance();
    // The dictionaries are filled by this call, so it has to come after the rows are loaded.
    shop.InitGeneralShopDic();
    // Row 3 has the lower Order and goes first with PC_PACKAGE and PC_POPUP. Row 1 then adds just
    // PC_SPECIAL, because PC_POPUP is already there.
    EXPECT_EQ(shop.m_ShopTabTypeProductCategoryListDic.ValueOr(SHOP_TAB_TYPE::PACKAGE),
              (std::vector{PC_PACKAGE, PC_POPUP, PC_SPECIAL}));
    EXPECT_EQ(shop.m_MainCategoryShopTabTypeListDic.ValueOr(PRODUCT_MAIN_CATEGORY::PMC_PACKAGE),
              (std::vector{SHOP_TAB_TYPE::PACKAGE, SHOP_TAB_TYPE::SPECIAL}));
}
