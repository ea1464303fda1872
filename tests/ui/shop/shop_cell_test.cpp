#include "data/shop/product_records.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/language.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/asset_names.h"
#include "ui/display/number_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/shop/contents_shop.h"
#include "ui/shop/custom_package.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/package_cells.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/pickup_page.h"
#include "ui/shop/shop_cells.h"
#include "ui/ui_test.h"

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
    CShopManager::Instance()->RefreshProductList(true, {});
    Play({"seconds 0.5"});
    const Handle<Node> sheet = Instantiate("CUIGeneralShopPickUp", CUIRoot::Instance()->RootRectTransform->GetNode());
    sheet->GetComponent<CUIGeneralShopPickUp>()->Open(0, false);
    Play({"wait PickUpPage/PickUpList/7862001", "seconds 0.5"});
    const auto cell = Node::FindAnywhere("PickUpPage/PickUpList/7862001")->GetComponent<CUIShopScrollPackageCell>();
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
    sheet->DestroyNow();
}

}  // namespace

namespace {

// The page lists a tab of custom packages in its second list, whose tap composes one that can be bought and does
// nothing for one that cannot; a tap on the chosen tab lists nothing again.
TEST_F(ShopCellTest, ThePickUpPageComposesOnlyABuyableCustomPackageAndKeepsItsListOnATapOfTheChosenTab) {
    Service.Answer("shop/info",
                   R"({"ProductList":[{"ProductID":7862001},{"ProductID":7862002},{"ProductID":7862011}]})");
    CShopManager::Instance()->RefreshProductList(true, {});
    Play({"seconds 0.5"});
    const Handle<Node> sheet = Instantiate("CUIGeneralShopPickUp", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto page = sheet->GetComponent<CUIGeneralShopPickUp>();
    page->Open(0, false);
    Play({"wait PickUpPage/PickUpList/7862001", "seconds 0.5"});
    constexpr int WeekendPage = 7862001, ChoicePage = 7862002;
    const auto ids = [&] {
        std::vector<int> listed;
        for (const auto& product : page->Listed()) listed.push_back(product->ProductID);
        return listed;
    };
    EXPECT_EQ(page->SelectedTab(), WeekendPage);
    EXPECT_FALSE(page->ShowsCustomList());
    EXPECT_EQ(ids(), (std::vector{7862001, 7862002}));

    // Bought out, the crate would go last were the tab listed again.
    CShopManager::Instance()->GetProductData(7862001)->AddBuyCount(1);
    page->OnClickShopSubTab(WeekendPage);
    EXPECT_EQ(ids(), (std::vector{7862001, 7862002}));

    page->OnClickShopSubTab(ChoicePage);
    Play({"wait PickUpPage/PickUpCustomList/7862011"});
    EXPECT_TRUE(page->ShowsCustomList());
    const auto satchel = CShopManager::Instance()->GetProductData(7862011);
    satchel->AddBuyCount(1);
    Play({"tap PickUpPage/PickUpCustomList/7862011", "seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen<CUICustomPackagePopup>()) << "bought out, it is composed no more";
    satchel->BuyCount = 0;
    Play({"tap PickUpPage/PickUpCustomList/7862011", "seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen<CUICustomPackagePopup>());
    Ui().GetUI<CUICustomPackagePopup>()->Close();
    Play({"seconds 0.5"});
    page->OnClickShopSubTab(WeekendPage);
    EXPECT_EQ(ids(), (std::vector{7862002, 7862001})) << "another tab's tap lists it again";
    sheet->DestroyNow();
}

struct ShopProductSlotTest : UITest {
    ShopProductSlotTest()
        : Sheet(Instantiate("TrialProductSlot", CUIRoot::Instance()->RootRectTransform->GetNode())),
          Slot(Sheet->FindByName("ProductSlot")->GetComponent<CUIShopProductSlot>()) {}
    ~ShopProductSlotTest() override {
        Sheet->DestroyNow();
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().RemoveCharacterPiece();
    }

    void Show(int productID, int16_t bought = 0) {
        Slot->SetData(MakeShared<CShopProductData>(WSProductSimpleData{.ProductID = productID, .BuyCount = bought}));
    }
    std::string Text(std::string_view name) const { return Sheet->FindByName(name)->GetComponent<::Text>()->GetText(); }
    bool Shown(std::string_view name) const { return Sheet->FindByName(name)->IsActive(); }
    /// The one box shown, -1 for none or several.
    int Box() const {
        int shown = -1;
        for (int index = 0; index < 5; ++index) {
            if (!Shown("Box" + std::to_string(index))) continue;
            if (shown != -1) return -1;
            shown = index;
        }
        return shown;
    }

    Handle<Node> Sheet;
    Handle<CUIShopProductSlot> Slot;
};

// A daily free item sits in its grade's box with its day's limit and its red dot, dimmed once taken; gold is boxed as
// goods that are no item, without a limit line; a hero's pieces show what is held instead of a picture, under the
// pieces' name.
TEST_F(ShopProductSlotTest, EachKindOfGoodsHasItsBoxPictureAndCounts) {
    Show(7800023);  // an item of the lowest grade, free once a day, for crystals
    EXPECT_EQ(Box(), 1);
    EXPECT_TRUE(Shown("Picture"));
    EXPECT_TRUE(Shown("Limit"));
    EXPECT_EQ(Text("Limit"), CUtilUI::GetShopProductResetCountText(PRODUCT_RESET_TYPE::PRT_DAILY, 1, 1));
    EXPECT_FALSE(Shown("Held"));
    EXPECT_EQ(Text("Price"), GetML("SYS_SHOP_PRICE_FREE"));
    EXPECT_TRUE(Shown("CrystalMark"));
    EXPECT_FALSE(Shown("GoldMark"));
    EXPECT_TRUE(Shown("Dot"));
    EXPECT_FALSE(Shown("Dim"));
    Show(7800023, 1);
    EXPECT_TRUE(Shown("Dim"));
    EXPECT_FALSE(Shown("Dot"));

    Show(7800021);  // gold for 20 crystals, without a limit
    EXPECT_EQ(Box(), 0);
    EXPECT_TRUE(Shown("Picture"));
    EXPECT_FALSE(Shown("Limit"));
    EXPECT_EQ(Text("Price"), "20");

    constexpr int Hero = 2000001;
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = Hero, .Quantity = 25});
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = Hero, .Star = 5});
    Show(7800061);  // ten pieces a week, for gold
    EXPECT_EQ(Box(), 0);
    EXPECT_FALSE(Shown("Picture"));
    EXPECT_TRUE(Shown("Piece"));
    EXPECT_EQ(Text("Name"), CUtilUI::GetPieceName(Hero));
    EXPECT_EQ(Text("Held"), GetML("SYS_CHARACTER_PIECE_COUNT") + " 25/10");  // what its limit lets the shop sell
    EXPECT_TRUE(Shown("GoldMark"));

    Show(7800021);
    EXPECT_FALSE(Shown("Piece")) << "only pieces have their marker";
    EXPECT_FALSE(Shown("Held"));
}

}  // namespace
