#include "data/shop/product_records.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/language.h"
#include "foundation/text.h"
#include "ui/controls/button.h"
#include "ui/display/number_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/time_texts.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/shop/contents_shop.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/package_cells.h"
#include "ui/shop/package_pages.h"

namespace {

constexpr int ChampionsCache = 7850502;  // Everyday arena goods on sale until a date; 7850501 has no end.

struct ShopCellTest : LobbyUITest {
    ~ShopCellTest() override { CShopManager::Instance()->Release(); }

    static bool Shown(std::string_view path) { return Node::FindAnywhere(path) != nullptr; }
};

// The arena's goods count down in their own line, which goes once their time is up; a package's line stays hidden.
TEST_F(ShopCellTest, ArenaGoodsOnSaleUntilADateCountDownInTheirOwnLineUntilTheTimeIsUp) {
    // The shop asks for its products as it opens.
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7850501},{"ProductID":7850502}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIContentsShop>()->Open(SHOP_TAB_TYPE::PVP, 0);
    Play({"wait CUIContentsShop/ArenaProductList/7850502", "seconds 0.5"});
    const auto cache = CShopManager::Instance()->GetProductData(ChampionsCache);
    ASSERT_TRUE(cache && cache->RemainTime() > TimeSpan::Zero());

    EXPECT_TRUE(Shown("CUIContentsShop/7850502/ArenaCountdown"));
    EXPECT_FALSE(Shown("CUIContentsShop/7850502/Countdown")) << "the packages' line is not the arena's";
    EXPECT_FALSE(Shown("CUIContentsShop/7850501/ArenaCountdown")) << "no end, no countdown";
    const auto text = Node::FindAnywhere("CUIContentsShop/7850502/ArenaCountdownText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetComponent<Text>()->GetText(),
              GetML("SYS_GUILD_RAID_TIME_INFO", CUtilUI::GetRemainTimeText(cache->RemainTime())));

    // The sale ends while the cell is shown: its countdown goes at the next tick.
    cache->ExpiryDate = DateTime();
    Play({"seconds 1.5"});
    EXPECT_FALSE(Shown("CUIContentsShop/7850502/ArenaCountdown"));
    EXPECT_TRUE(Shown("CUIContentsShop/7850502")) << "the cell stays";
    EXPECT_FALSE(Node::FindAnywhere("CUIContentsShop/7850502")->GetComponent<CUIButton>()->Interactable())
        << "but no longer sells";
    EXPECT_TRUE(Node::FindAnywhere("CUIContentsShop/7850501")->GetComponent<CUIButton>()->Interactable());
}

// Within its discount count a product shows its old and new price in its price line, in place of the plain figure.
TEST_F(ShopCellTest, ADiscountedProductShowsBothPricesInItsPriceLine) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800024},{"ProductID":7800025}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::NORMAL, 0);
    Play({"wait CUIGeneralShop/7800024/Price", "wait CUIGeneralShop/7800024/DiscountPrice",
          "gone CUIGeneralShop/7800024/Price/Cost", "expect CUIGeneralShop/7800024/Before 200",
          "expect CUIGeneralShop/7800024/After 100", "wait CUIGeneralShop/7800025/Price/Cost",
          "gone CUIGeneralShop/7800025/DiscountPrice"});
}

// A package described in words prices money in won, other currencies by their icon, and a gift as free.
TEST_F(ShopCellTest, APackageInWordsPricesMoneyInWonAndNamesGoodsOtherThanAPackageInOneLine) {
    const struct {
        PRODUCT_BUY_TYPE type;
        int price;
        std::string text;
        bool icon;
    } cases[] = {
        {PRODUCT_BUY_TYPE::PBT_CASH, 33000, "￦" + CUtilUI::GetNumberText(33000), false},
        {PRODUCT_BUY_TYPE::PBT_CASH, 0, GetML("SYS_SHOP_PRICE_FREE"), false},
        {PRODUCT_BUY_TYPE::PBT_GUILD_MEDAL, 1500, CUtilUI::GetNumberText(1500), true},
    };
    for (const auto& test : cases) {
        bool icon = !test.icon;
        EXPECT_EQ(CUIPackageScrollCell::PriceText({.ProductBuyType = test.type, .PriceValue = test.price}, icon),
                  test.text);
        EXPECT_EQ(icon, test.icon) << test.text;
    }
    EXPECT_EQ(CUIPackageScrollCell::ContentsText(
                  {.ProductGoodsType = PRODUCT_GOODS_TYPE::PGT_GOLD, .ProductGoodsValue = 5000}),
              CUtilUI::GetShopProductBuyMessageText(PRODUCT_GOODS_TYPE::PGT_GOLD) + " x5000");
}

}  // namespace

namespace {

// A package for crystals offers no store price and counts down its own limit; tagged as a first
// purchase it shows its ribbon, worded for Japan in Japanese.
TEST_F(ShopCellTest, APackageCellShowsItsLimitAndNoPriceForCrystalsAndWordsItsFirstPurchaseRibbonByLanguage) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7862001},{"ProductID":7862002}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    const auto shop = Ui().GetUI<CUIGeneralShop>();
    shop->Open(SHOP_TAB_TYPE::PACKAGE, 0);
    Play({"seconds 0.5"});
    ASSERT_EQ(shop->MainCategory(), PRODUCT_MAIN_CATEGORY::PMC_RECOMMEND);
    shop->OnClickShopTab(int(SHOP_TAB_TYPE::CUSTOM));
    Play({"wait CUIGeneralShop/PickUpList/7862001", "seconds 0.5"});
    const auto cell = Node::FindAnywhere("CUIGeneralShop/PickUpList/7862001")->GetComponent<CUIShopScrollPackageCell>();
    ASSERT_TRUE(cell);
    const Handle<Node> root = cell->GetNode();
    EXPECT_FALSE(root->FindByName("StorePrice", true)->IsActive());
    EXPECT_TRUE(root->FindByName("Limit", true)->IsActive());
    EXPECT_EQ(root->FindByName("LimitText", true)->GetComponent<Text>()->GetText(), GetML("SYS_PRT_NONE") + " 1/1");

    const auto product = cell->Product();
    product->TagImageList = {CUIEnums::UI_PACKAGE_TAG::FIRST};
    const auto language = COption::LanguageType();
    for (const auto& [tongue, key] : {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "SYS_PURCHASE_FIRST_PACKAGE"},
                                      std::pair{COption::LANGUAGE_TYPE::JAPANESE, "SYS_PERCENT_TAG_JPN_01"}}) {
        COption::SetLanguageType(tongue);
        cell->UpdateContent(product);
        EXPECT_TRUE(root->FindByName("Ribbon", true)->IsActive());
        EXPECT_EQ(root->FindByName("Text_Name", true)->GetComponent<Text>()->GetText(), GetML(key)) << key;
    }
    COption::SetLanguageType(language);
}

}  // namespace
