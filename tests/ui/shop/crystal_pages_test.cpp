#include "ui/shop/crystal_pages.h"
#include "engine/template/template.h"
#include "features/shop/model/shop_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/shop/costume_tabs.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/package_pages.h"
#include "ui/ui_test.h"

namespace {

struct CrystalPagesTest : UITest {
    /// The shop's products as the server sent them: id and bought count.
    static CUtils::ShopProductList Products(std::initializer_list<std::pair<int, int16_t>> bought) {
        std::vector<WSProductSimpleData> simple;
        for (const auto& [id, count] : bought) simple.push_back({.ProductID = id, .BuyCount = count});
        CShopManager::Instance()->SetProductList(simple);
        CUtils::ShopProductList products;
        for (const auto& [id, count] : bought) products.push_back(CShopManager::Instance()->GetProductData(id));
        return products;
    }
    static std::vector<int> Ids(const CUtils::ShopProductList& products) {
        std::vector<int> ids;
        for (const auto& product : products) ids.push_back(product->ProductID);
        return ids;
    }
};

TEST_F(CrystalPagesTest, TheCrystalTabListsItsCrystalsBuyableFirstAndFindsTheProductAskedFor) {
    // The second pack is sold out; the gold belongs to another tab.
    const auto all = Products({{7800001, 0}, {7800002, 1}, {7800003, 0}, {7800021, 0}});
    CUtils::CurrentProductCache cache;
    const auto listed = CUIGeneralShopEhter::PageProducts(all, cache);
    EXPECT_EQ(Ids(listed), (std::vector{7800001, 7800003, 7800002}));
    struct Case {
        int target;
        int position;
    };
    // No target and the first product give no jump; a product of another tab is not on the page.
    for (const auto c : {Case{0, 0}, Case{7800001, 0}, Case{7800003, 1}, Case{7800002, 2}, Case{7800021, -1}})
        EXPECT_EQ(CUIGeneralShopEhter::TargetPosition(listed, c.target), c.position) << c.target;
}

TEST_F(CrystalPagesTest, TheLimitedTabShowsItsFirstSubCategoryInOrderWithTheBoughtOutLast) {
    // The event goods name two sub-categories: the one of the lower order comes first, whatever the list's order.
    const auto events = Products({{7850041, 0}, {7850021, 0}});
    EXPECT_EQ(CUIGeneralShopLimit::FirstSubCategory(events), 7850201);

    // The limited goods name none: the page lists those on no sub-category, the bought-out stamina after the gold.
    const auto limited = Products({{7895101, 3}, {7895102, 0}});
    EXPECT_EQ(CUIGeneralShopLimit::FirstSubCategory(limited), 0);
    CUtils::CurrentProductCache cache;
    EXPECT_EQ(Ids(CUIGeneralShopLimit::SubCategoryProducts(limited, limited, 0, cache)),
              (std::vector{7895102, 7895101}));
    EXPECT_TRUE(CUIGeneralShopLimit::SubCategoryProducts(limited, limited, 7850201, cache).empty());
}

TEST_F(CrystalPagesTest, TheCostumeTabListsItsCostumesWithTheBoughtOutLastAndNamesTheirSubCategories) {
    // The first costume is bought out; the costume set belongs to the tab of the sets.
    const auto all = Products({{7890001, 1}, {7890002, 0}, {7890011, 0}});
    CUtils::CurrentProductCache cache;
    const auto page = CUIGeneralShopCostume::PageProducts(all, cache);
    EXPECT_EQ(Ids(page), (std::vector{7890002, 7890001}));
    // The costumes name no sub-category: they are listed together, and no tab is offered.
    EXPECT_TRUE(CUIGeneralShopCostume::SubCategories(page).empty());
    EXPECT_EQ(Ids(CUIGeneralShopCostume::TabProducts(page, all, 0, cache)), (std::vector{7890002, 7890001}));
    // The sub-categories come in the order of their records, whatever the order of the products.
    EXPECT_EQ(CUIGeneralShopCostume::SubCategories(Products({{7850041, 0}, {7850021, 0}, {7850022, 0}})),
              (std::vector{7850201, 7850202}));
}

TEST_F(CrystalPagesTest, ARecycledCostumeCellKeepsNeitherThePictureNorTheCostumeOfItsLastProduct) {
    const auto products = Products({{7890001, 0}, {7800021, 0}, {7890002, 0}});
    const Handle<Node> sheet = Instantiate("TrialCostumeCell", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto cell = sheet->FindByName("CostumeCell")->GetComponent<CUICostumeShopScrollCell>();
    const auto picture = sheet->FindByName("Picture");

    // A costume with its banner, then goods of another kind that have neither costume nor banner.
    cell->UpdateContent(products[0]);
    EXPECT_EQ(cell->CostumeID(), 7200101);
    EXPECT_TRUE(picture->IsActive());
    cell->UpdateContent(products[1]);
    EXPECT_EQ(cell->CostumeID(), 0) << "a preview would show the costume of the product before";
    EXPECT_FALSE(picture->IsActive()) << "the picture of the product before";
    EXPECT_EQ(cell->Product(), products[1]);
    // A package of two costumes previews the last of them.
    cell->UpdateContent(products[2]);
    EXPECT_EQ(cell->CostumeID(), 7200106);
    sheet->DestroyNow();
}

TEST_F(CrystalPagesTest, AProductCategoryBelongsToTheMainCategoryOfTheFirstTabThatSellsIt) {
    using enum PRODUCT_CATEGORY;
    using enum PRODUCT_MAIN_CATEGORY;
    auto& shop = *CShopManager::Instance();
    const auto tabs = shop.m_ShopTabTypeProductCategoryListDic;
    const auto mains = shop.m_MainCategoryShopTabTypeListDic;
    // Tabs in their own order decide, not main categories: the normal tab comes first and sits under the crystals.
    shop.m_ShopTabTypeProductCategoryListDic = {{SHOP_TAB_TYPE::GOODS, {PC_PIECE}},
                                                {SHOP_TAB_TYPE::NORMAL, {PC_NORMAL}},
                                                {SHOP_TAB_TYPE::SPECIAL, {PC_SPECIAL, PC_NORMAL, PC_PIECE}}};
    shop.m_MainCategoryShopTabTypeListDic = {{PMC_RECOMMEND, {SHOP_TAB_TYPE::SPECIAL}},
                                             {PMC_CRYSTAL, {SHOP_TAB_TYPE::CRYSTAL, SHOP_TAB_TYPE::NORMAL}}};
    EXPECT_EQ(CUIGeneralShop::FindProductMainCategory(PC_NORMAL), PMC_CRYSTAL);
    EXPECT_EQ(CUIGeneralShop::FindProductMainCategory(PC_SPECIAL), PMC_RECOMMEND);
    EXPECT_EQ(CUIGeneralShop::FindProductMainCategory(PC_PIECE), PMC_RECOMMEND) << "a tab under no main category";
    EXPECT_EQ(CUIGeneralShop::FindProductMainCategory(PC_COSTUME), PMC_NONE);
    shop.m_ShopTabTypeProductCategoryListDic = tabs;
    shop.m_MainCategoryShopTabTypeListDic = mains;
}

}  // namespace
