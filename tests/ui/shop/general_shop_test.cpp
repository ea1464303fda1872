#include "ui/shop/general_shop.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/missions/mission_records.h"
#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/language.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/top_property.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/shop/banner_pages.h"
#include "ui/shop/buy_count_reward.h"
#include "ui/shop/contents_shop.h"
#include "ui/shop/first_buy_popup.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneralShopTabs, AMainCategoryKeepsTheWantedTabAndOffersTheSpecialTabOnlyFromItsOwnStrip) {
    using enum SHOP_TAB_TYPE;
    struct Case {
        const char* what;
        SHOP_TAB_TYPE current;
        std::vector<SHOP_TAB_TYPE> strip;
        bool specialRule;
        SHOP_TAB_TYPE chosen;
    };
    const Case cases[] = {
        {"the wanted tab of the strip stays", SEASONAL, {EQUIP, SEASONAL}, false, SEASONAL},
        {"a tab of another main category: the strip's first", CRYSTAL, {EQUIP, SEASONAL}, false, EQUIP},
        {"the recommended packages give way to the special tab", PACKAGE, {PACKAGE, SPECIAL, POPUP}, true, SPECIAL},
        {"so does a tab that is not in the strip", CRYSTAL, {PACKAGE, SPECIAL}, true, SPECIAL},
        {"an offer tab that was wanted stays", POPUP, {PACKAGE, SPECIAL, POPUP}, true, POPUP},
        {"the special tab of another main category is never looked for", PACKAGE, {PACKAGE, POPUP}, true, PACKAGE},
        {"nor is it without the rule", PACKAGE, {PACKAGE, SPECIAL}, false, PACKAGE},
        {"an empty strip changes nothing", GOODS, {}, true, GOODS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUIGeneralShop::ChooseTab(c.current, c.strip, c.specialRule), c.chosen) << c.what;
}

}  // namespace

// The bonuses for one, three and five purchases, the first taken: at three purchases the second is claimable, the
// third not yet; a taken bonus is never claimable again, and no purchase makes none claimable.
TEST_F(LobbyUITest, ThePurchaseBonusesAreClaimableFromTheirCountUntilTaken) {
    const auto flags = [](const std::vector<int>& received, int64_t total) {
        std::vector<std::tuple<int, bool, bool>> shown;
        for (const auto& data : CUIShopBuyBonusRewardScrollView::CellDatas(SHOP_TAB_TYPE::PACKAGE, received, total))
            shown.emplace_back(data.TempletID, data.IsReceived, data.IsNoti);
        return shown;
    };
    using Flags = std::vector<std::tuple<int, bool, bool>>;
    EXPECT_EQ(flags({7898001}, 3), (Flags{{7898001, true, false}, {7898002, false, true}, {7898003, false, false}}));
    EXPECT_EQ(flags({}, 0), (Flags{{7898001, false, false}, {7898002, false, false}, {7898003, false, false}}));
    EXPECT_EQ(flags({7898003}, 9), (Flags{{7898001, false, true}, {7898002, false, true}, {7898003, true, false}}));
    EXPECT_TRUE(CUIShopBuyBonusRewardScrollView::CellDatas(SHOP_TAB_TYPE::CUSTOM, {}, 9).empty());
}

// Steps of 5, 10 and 20 purchases: the first taken, the second claimable, the third under way at 12. The total is
// that of the last step under way, else the last one reached.
TEST(ShopBuyCountStrip, MarksEachStepAndCountsFromTheLastOneUnderWay) {
    using enum MISSION_TASK_STATUS;
    CMissionTaskTemplet rows[3];
    const int64_t targets[] = {5, 10, 20};
    const auto tasks = [&](std::vector<MISSION_TASK_STATUS> statuses, int64_t current) {
        MissionTasks list;
        for (size_t index = 0; index < 3; ++index) {
            rows[index].ID = int(index) + 1;
            rows[index].Value = targets[index];
            auto task = MakeShared<CMissionTaskData>(Row<CMissionTaskTemplet>(&rows[index]));
            task->TaskStatus = statuses[index];
            task->CurrentValue = current;
            list.push_back(task);
        }
        return list;
    };
    const auto mixed = tasks({MST_DONE, MST_COMPLETED, MST_PROGRESS}, 12);
    std::vector<std::pair<bool, bool>> marks;
    for (const auto& data : CUIGeneralShopBuyCountReward::ItemDatas(mixed))
        marks.emplace_back(data.IsReceived, data.IsNoti);
    EXPECT_EQ(marks, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}));
    const struct {
        std::vector<MISSION_TASK_STATUS> statuses;
        int64_t current;
        int64_t total;
    } cases[] = {
        {{MST_DONE, MST_COMPLETED, MST_PROGRESS}, 12, 12},
        {{MST_DONE, MST_DONE, MST_DONE}, 23, 23},            // all taken: the last one's own count
        {{MST_DONE, MST_COMPLETED, MST_COMPLETED}, 21, 20},  // reached, not taken: its target
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUIGeneralShopBuyCountReward::TotalBuyCount(tasks(c.statuses, c.current)), c.total) << c.current;
    EXPECT_EQ(CUIGeneralShopBuyCountReward::TotalBuyCount({}), 0);
}

namespace {

struct CommonPageTopBarTest : LobbyUITest {
    ~CommonPageTopBarTest() override { CShopManager::Instance()->Release(); }
};

// The page's first category decides its counters: paid crystals stand in for all crystals, friendship adds its own
// counter, and the stamina stays on both.
TEST_F(CommonPageTopBarTest, ThePageShowsTheCurrencyOfItsCategoryBesideTheStamina) {
    using enum TOPMENU_MASKTYPE;
    EnterLobby();
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800011},{"ProductID":7800051}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    const auto bar = Ui().m_UITopMenu;
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::PAID_CRYSTAL, 0);
    Play({"wait CUIGeneralShop/7800011", "seconds 0.5"});
    EXPECT_TRUE(bar->IsEnableFlag(TT_PAY_CRISTAL));
    EXPECT_FALSE(bar->IsEnableFlag(TT_ALL_CRISTAL));
    EXPECT_TRUE(bar->IsEnableFlag(TT_STAMINA));

    Ui().GetUI<CUIGeneralShop>()->Close();
    Ui().GetUI<CUIContentsShop>()->Open(SHOP_TAB_TYPE::FRIENDSHIP, 0);
    Play({"wait CUIContentsShop/7800051", "seconds 0.5"});
    EXPECT_TRUE(bar->IsEnableFlag(TT_FRIENDSHIP));
    EXPECT_TRUE(bar->IsEnableFlag(TT_ALL_CRISTAL));
    EXPECT_TRUE(bar->IsEnableFlag(TT_STAMINA));
}

struct CostumePageTest : CommonPageTopBarTest {};

// A costume asked for by another screen is found on its tab and offered at once, whether or not it can still be bought:
// the purchase's own check says why not.
TEST_F(CostumePageTest, ACostumeAskedForIsOfferedAtOnce) {
    EnterLobby();
    for (const int bought : {0, 1}) {
        Service.Answer(
            "shop/info",
            Format(R"({{"ProductList":[{{"ProductID":7890001}},{{"ProductID":7890002,"BuyCount":{0}}}]}})", bought));
        CShopManager::Instance()->InitGeneralShopDic();
        Ui().GetUI<CUIGeneralShop>()->OpenProduct(SHOP_TAB_TYPE::COSTUME, 7890002);
        if (bought == 0) {
            Play({"wait CUIPackageBuyPopup/ProductName",
                  "expect CUIPackageBuyPopup/ProductName " + GetML("PRODUCT_7890002_NAME"),
                  "tap CUIPackageBuyPopup/Cancel", "gone CUIPackageBuyPopup"});
        } else {
            Play({"wait CUIMessageBox/Toast", "gone CUIPackageBuyPopup"});
        }
        Ui().GetUI<CUIGeneralShop>()->Close();
        Play({"gone CUIGeneralShop"});
    }
}

// A tab whose main category has nothing to sell gives way to the crystal category's normal tab; a main tab with nothing
// to sell says so and springs back to the one shown.
TEST_F(CommonPageTopBarTest, AnEmptyCategoryGivesWayToTheCrystalsNormalTab) {
    EnterLobby();
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800024}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    const auto shop = Ui().GetUI<CUIGeneralShop>();
    for (const SHOP_TAB_TYPE asked : {SHOP_TAB_TYPE::NORMAL, SHOP_TAB_TYPE::PACKAGE, SHOP_TAB_TYPE::SPECIAL}) {
        shop->Open(asked, 0);
        Play({"wait CUIGeneralShop/7800024", "seconds 0.5"});
        EXPECT_EQ(shop->MainCategory(), PRODUCT_MAIN_CATEGORY::PMC_CRYSTAL) << int(asked);
        EXPECT_EQ(shop->ShopTab(), SHOP_TAB_TYPE::NORMAL) << int(asked);
        // The strip offers only the tabs that have goods.
        EXPECT_TRUE(Node::FindAnywhere("CUIGeneralShop/SubTabList/NORMAL")) << int(asked);
        EXPECT_FALSE(Node::FindAnywhere("CUIGeneralShop/SubTabList/CRYSTAL")) << int(asked);
    }
    Play({"tap CUIGeneralShop/MainRecommend", "expect CUIMessageBox/Toast " + GetML("SYS_SHOP_NOT_PURCASE"),
          "seconds 0.5"});
    EXPECT_EQ(shop->MainCategory(), PRODUCT_MAIN_CATEGORY::PMC_CRYSTAL);
    EXPECT_TRUE(Node::FindAnywhere("CUIGeneralShop/MainCrystal")->GetComponent<Toggle>()->IsOn());
    EXPECT_FALSE(Node::FindAnywhere("CUIGeneralShop/MainRecommend")->GetComponent<Toggle>()->IsOn());
    shop->Close();
    Play({"gone CUIGeneralShop"});
}

// A cell's preview shows the last costume of its package, and the shop is found on its tab on the way back.
TEST_F(CostumePageTest, APackagesPreviewShowsItsLastCostume) {
    EnterLobby();
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7890001},{"ProductID":7890002}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::COSTUME, 0);
    Play({"wait CUIGeneralShop/7890002/PreviewButton", "seconds 0.5", "tap CUIGeneralShop/7890002/PreviewButton",
          "expect CUICostumePreviewMain/CostumeName \"" + GetML("COSTUME_7200106_NAME") + "\"", "seconds 0.5",
          "tap CUITopMenu/Back", "gone CUICostumePreviewMain", "wait CUIGeneralShop/7890002"});
    EXPECT_EQ(Ui().GetUI<CUIGeneralShop>()->ShopTab(), SHOP_TAB_TYPE::COSTUME);
}

// The exchange tab counts the item that its first product asks, with the icon of that item's kind where it has one.
TEST_F(CommonPageTopBarTest, TheExchangeCounterShowsTheIconOfItsPriceItemsKind) {
    EnterLobby();
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800071},{"ProductID":7800072}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::ITEM_EXCHANGE, 0);
    Play({"wait CUIGeneralShop/7800072", "seconds 0.5"});
    EXPECT_TRUE(Ui().m_UITopMenu->IsEnableFlag(TOPMENU_MASKTYPE::TT_ICON_TEXT));
    const auto counter = Node::FindAnywhere("CUITopMenu/IconText")->GetComponent<CUITopProperty>();
    ASSERT_TRUE(counter && counter->m_IconImg && counter->m_IconImg->GetSprite());
    EXPECT_EQ(counter->m_IconImg->GetSprite()->Name(), "CM_TopMenu_CoreMerged");
}

// The strip under the shop's pages follows the language at each reset, and gives way to an end date until the next.
TEST_F(LobbyUITest, ThePolicyStripFollowsTheLanguageAndGivesWayToAnEndDate) {
    const COption::LANGUAGE_TYPE language = COption::LanguageType();
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800024}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::NORMAL, 0);
    Play({"wait CUIGeneralShop/Policy/PolicyButtons", "seconds 0.5"});
    const auto strip = Node::FindAnywhere("CUIGeneralShop/Policy")->GetComponent<CUIPolicyCommon>();
    const auto shown = [&](const char* name) { return strip->GetNode()->FindByName(name)->IsActive(); };
    struct Case {
        COption::LANGUAGE_TYPE language;
        bool korean, japanese;
    };
    for (const Case c :
         {Case{COption::LANGUAGE_TYPE::KOREAN, true, false}, Case{COption::LANGUAGE_TYPE::JAPANESE, false, true},
          Case{COption::LANGUAGE_TYPE::FRENCH, false, false}}) {
        COption::SetLanguageType(c.language);
        strip->Init();
        EXPECT_TRUE(shown("OrderCancel")) << int(c.language);
        EXPECT_EQ(shown("Prob"), c.korean) << int(c.language);
        EXPECT_EQ(shown("Withdrawal"), c.korean) << int(c.language);
        EXPECT_EQ(shown("Japan1"), c.japanese) << int(c.language);
        EXPECT_EQ(shown("Japan2"), c.japanese) << int(c.language);
    }
    COption::SetLanguageType(language);

    strip->SetEndTime("until 2027.03.01");
    EXPECT_TRUE(shown("EndDate"));
    EXPECT_FALSE(shown("PolicyButtons"));
    strip->Init();
    EXPECT_FALSE(shown("EndDate"));
    EXPECT_TRUE(shown("PolicyButtons"));

    // The shop's strip has no panels of its own: each notice opens the popup with its text.
    const auto info = Ui().GetUI<CUIPolicyInfoPopup>();
    for (const auto& [click, key] : std::vector<std::pair<void (CUIPolicyCommon::*)(), const char*>>{
             {&CUIPolicyCommon::OnClickOrderCancellationBtn, "SYS_PURCHASE_MES_REFUND"},
             {&CUIPolicyCommon::OnClickJapanPolicyBtn1, "SYS_PAYMENT_POLICY_JPN_DESC"},
             {&CUIPolicyCommon::OnClickJapanPolicyBtn2, "SYS_COMMERCIAL_POLICY_JPN_DESC"}}) {
        ((*strip).*click)();
        Play({"wait CUIPolicyInfoPopup/Info", "seconds 0.5"});
        EXPECT_EQ(info->GetNode()->FindByName("Info")->GetComponent<Text>()->GetText(), GetML(key));
        Play({"back", "gone CUIPolicyInfoPopup"});
    }
}

}  // namespace

namespace {

// The back key is held off while the shop comes up, so that a key pressed on the way in does not close it again.
TEST_F(LobbyUITest, TheShopIgnoresTheBackKeyWhileItComesUp) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800024}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::NORMAL, 0);
    EXPECT_TRUE(Ui().IsBackBlocked());
    Play({"wait CUIGeneralShop/7800024", "seconds 0.3"});
    EXPECT_FALSE(Ui().IsBackBlocked());
}

// A new product is seen once its tab is chosen: its dot goes, it is remembered for the account, and the shop hears of
// it once; choosing the tab again changes nothing.
TEST_F(LobbyUITest, ChoosingTheTabOfANewProductMarksItSeenOnceAndTellsTheShopOnce) {
    struct RedDotRecounts : IEventHandler {
        int count = 0;
        void HandleEvent(IEventType type, const EventArgs&) override {
            count += type == IEventType::UI_CUISHOPBUY_CHECKREDDOT;
        }
    } recounts;
    constexpr int Rookie = 7896001, Veteran = 7896002;
    const std::string seenKey = Format("NewProduct{0}", CPlayer::UserUID());
    Preferences().DeleteKey(seenKey);
    Service.Answer("shop/info",
                   Format(R"({{"ProductList":[{{"ProductID":{0}}},{{"ProductID":{1}}}]}})", Rookie, Veteran));
    CShopManager::Instance()->RefreshProductList(true, {});
    Play({"seconds 0.3"});
    const Handle<Node> sheet =
        Instantiate("CUIGeneralShopPackageMissionBanner", CUIRoot::Instance()->RootRectTransform->GetNode());
    sheet->GetComponent<CUIGeneralShopPackageMissionBanner>()->Open(0, false);
    Play({"wait GrowBannerPage/GrowBannerTabs/7896002", "seconds 0.3"});
    const auto veteran = CShopManager::Instance()->GetProductData(Veteran);
    ASSERT_TRUE(veteran);
    veteran->IsNewProduct = true;
    const auto strip = Node::FindAnywhere("GrowBannerPage/GrowBannerTabs")->GetComponent<CUIShopTabScrollView>();
    ASSERT_TRUE(strip);
    strip->UpdateCells();
    Play({"wait GrowBannerPage/GrowBannerTabs/7896002/Dot", "gone GrowBannerPage/GrowBannerTabs/7896002/Selected"});

    Ui().AttachEvent(&recounts);
    Play({"tap GrowBannerPage/GrowBannerTabs/7896002", "wait GrowBannerPage/GrowBannerTabs/7896002/Selected",
          "gone GrowBannerPage/GrowBannerTabs/7896002/Dot", "gone GrowBannerPage/GrowBannerTabs/7896001/Selected"});
    EXPECT_FALSE(veteran->IsNewProduct);
    EXPECT_EQ(Preferences().GetString(seenKey), "[7896002]");
    EXPECT_EQ(recounts.count, 1);

    Play({"tap GrowBannerPage/GrowBannerTabs/7896001", "wait GrowBannerPage/GrowBannerTabs/7896001/Selected",
          "tap GrowBannerPage/GrowBannerTabs/7896002", "wait GrowBannerPage/GrowBannerTabs/7896002/Selected"});
    EXPECT_EQ(Preferences().GetString(seenKey), "[7896002]");
    EXPECT_EQ(recounts.count, 1) << "a product already seen is not told again";
    Ui().DetachEvent(&recounts);
    Preferences().DeleteKey(seenKey);
    sheet->DestroyNow();
}

TEST_F(LobbyUITest, TheBuyCheckSaysWhyAProductIsRefusedAndLeavesAHeldBackOneToTheServer) {
    // Two of these may be bought.
    const auto product = [](int16_t bought) {
        return MakeShared<CShopProductData>(WSProductSimpleData{.ProductID = 7800032, .BuyCount = bought});
    };
    EXPECT_FALSE(CShopManager::CheckBuy(nullptr));
    EXPECT_FALSE(CShopManager::CheckBuy(product(2)));
    Play({"expect CUIMessageBox \"" + GetML("SYS_PRODUCT_LIMITCOUNT") + "\"", "seconds 2.5"});

    // Past its end, and one that asks for a hero the account lacks.
    const auto expired = product(0);
    expired->ExpiryDate = DateTime(2020, 1, 1);
    CPlayer::SetServerTime(DateTime(2025, 1, 10));
    const std::string hero = CharacterTables::Instance().GetCharacterTemplet(2400039)->NameIDSymbol.GetText();
    while (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(2400039))
        CPlayer::CharacterInventory().RemoveCharacter(owned->UID);
    const auto needsHero = MakeShared<CShopProductData>(WSProductSimpleData{.ProductID = 7800029});
    for (const auto& [refused, message] : std::vector<std::pair<Shared<CShopProductData>, std::string>>{
             {expired, GetML("SYS_PRODUCT_DISABLE")}, {needsHero, GetML("SYS_PRODUCT_NEED_CHARACTER", hero)}}) {
        EXPECT_FALSE(CShopManager::CheckBuy(refused)) << refused->ProductID;
        Play({"expect CUIMessageBox \"" + message + "\"", "seconds 2.5"});
    }

    const auto heldBack = product(1);
    heldBack->ResetTime = CPlayer::ServerTime_RealTime() + TimeSpan::FromDays(1);
    EXPECT_TRUE(CShopManager::CheckBuy(heldBack));
}

// A page lists its categories' valid products, the step of a group that is on sale, the buyable ones first and then
// by their order; a tap sends crystals and packages to the package purchase and the rest to the buy popup.
TEST_F(LobbyUITest, TheCommonPageListsBuyableFirstAndSendsCrystalsToThePackagePurchase) {
    const auto product = [](int id, int16_t bought = 0) {
        return MakeShared<CShopProductData>(WSProductSimpleData{.ProductID = id, .BuyCount = bought});
    };
    const CUtils::ShopProductList all = {product(7800032, 2), product(7800025), product(7800021), product(7800041, 1),
                                         product(7800042),    product(7800043), product(7800011)};
    CUtils::CurrentProductCache cache;
    std::vector<int> listed;
    for (const auto& shown : CUIGeneralShopCommonPageItem::PageProducts(
             all, {PRODUCT_CATEGORY::PC_NORMAL, PRODUCT_CATEGORY::PC_GOODS}, cache))
        listed.push_back(shown->ProductID);
    EXPECT_EQ(listed, (std::vector{7800021, 7800042, 7800025, 7800032})) << "the sold-out one sinks";

    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800001},{"ProductID":7800021}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::NORMAL, 0);
    Play({"wait CUIGeneralShop/7800021", "seconds 0.5"});
    const auto page = Node::FindAnywhere("CUIGeneralShop")->GetComponentInChildren<CUIGeneralShopCommonPageItem>();
    ASSERT_TRUE(page);
    page->OnClickItemSlot(CShopManager::Instance()->GetProductData(7800001));
    Play({"seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen("CUIPackageBuyPopup"));
    EXPECT_FALSE(Ui().IsOpen("CUIShopProductBuyPopup"));
    Play({"back", "gone CUIPackageBuyPopup"});
    page->OnClickItemSlot(CShopManager::Instance()->GetProductData(7800021));
    Play({"seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen("CUIShopProductBuyPopup"));
    EXPECT_FALSE(Ui().IsOpen("CUIPackageBuyPopup"));
}

// A purchase the player cannot pay for is refused on the spot; the goods of one the server grants are shown, and the
// shop refreshes its products only once they are closed.
TEST_F(LobbyUITest, TheCommonPagesPurchaseShowsItsGoodsBeforeTheShopRefreshes) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800021}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::NORMAL, 0);
    Play({"wait CUIGeneralShop/7800021", "seconds 0.5"});
    const auto page = Node::FindAnywhere("CUIGeneralShop")->GetComponentInChildren<CUIGeneralShopCommonPageItem>();
    ASSERT_TRUE(page);
    const auto product = CShopManager::Instance()->GetProductData(7800021);
    ASSERT_TRUE(product);

    CPlayer::SetAssetList({{.AssetType = ASSET_TYPE::AT_CRYSTAL, .Quantity = 0},
                           {.AssetType = ASSET_TYPE::AT_CRYSTAL_FREE, .Quantity = 10},
                           {.AssetType = ASSET_TYPE::AT_CRYSTAL_PAID, .Quantity = 0}});
    page->BuyProductItem(product, 1);
    Play({"expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"", "seconds 2.5"});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());

    CPlayer::SetAssetList({{.AssetType = ASSET_TYPE::AT_CRYSTAL_FREE, .Quantity = 100}});
    Service.Answer("shop/buy", R"({"ProductID":7800021,"AssetList":[{"AssetType":0,"Quantity":10000000}]})");
    const size_t refreshes = Service.Requests("shop/info").size();
    page->BuyProductItem(product, 1);
    Play({"wait CUIRewardPopup/Title", "seconds 1"});
    ASSERT_EQ(Service.Requests("shop/buy").size(), 1u);
    EXPECT_EQ(Service.Requests("shop/info").size(), refreshes) << "the shop waits for the confirmation to close";
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.5"});
    EXPECT_GT(Service.Requests("shop/info").size(), refreshes);
}

// The tree's lookups fall back to no category and to the package tab; a tab counts a product in any of its categories.
TEST_F(LobbyUITest, TheShopTreeFindsTheFirstHolderOfATabOrCategory) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800024}]})");
    CShopManager& shop = *CShopManager::Instance();
    shop.InitGeneralShopDic();
    ASSERT_TRUE(shop.RefreshProductList(true));
    Play({"seconds 0.2"});
    const auto product = shop.GetProductData(7800024);
    ASSERT_TRUE(product && product->IsValidProduct());
    const PRODUCT_CATEGORY held = product->Templet->ProductCategory;
    const auto empty = held == PRODUCT_CATEGORY::PC_NORMAL ? PRODUCT_CATEGORY::PC_COSTUME : PRODUCT_CATEGORY::PC_NORMAL;

    shop.m_MainCategoryShopTabTypeListDic.clear();
    shop.m_ShopTabTypeProductCategoryListDic.clear();
    shop.m_MainCategoryShopTabTypeListDic.insert_or_assign(PRODUCT_MAIN_CATEGORY::PMC_CRYSTAL,
                                                           {SHOP_TAB_TYPE::RESEARCH});
    shop.m_MainCategoryShopTabTypeListDic.insert_or_assign(PRODUCT_MAIN_CATEGORY::PMC_CONTENTS,
                                                           {SHOP_TAB_TYPE::FRIENDSHIP, SHOP_TAB_TYPE::RESEARCH});
    shop.m_ShopTabTypeProductCategoryListDic.insert_or_assign(SHOP_TAB_TYPE::RESEARCH, {empty, held});
    shop.m_ShopTabTypeProductCategoryListDic.insert_or_assign(SHOP_TAB_TYPE::NORMAL, {held});
    shop.m_ShopTabTypeProductCategoryListDic.insert_or_assign(SHOP_TAB_TYPE::FRIENDSHIP, {empty});

    EXPECT_EQ(shop.GetMainCatergoryType(SHOP_TAB_TYPE::RESEARCH), PRODUCT_MAIN_CATEGORY::PMC_CRYSTAL);
    EXPECT_EQ(shop.GetMainCatergoryType(SHOP_TAB_TYPE::NORMAL), PRODUCT_MAIN_CATEGORY::PMC_NONE);
    EXPECT_EQ(shop.GetShopTabType(held), SHOP_TAB_TYPE::RESEARCH);
    EXPECT_EQ(shop.GetShopTabType(PRODUCT_CATEGORY::PC_BATTLEPASS), SHOP_TAB_TYPE::PACKAGE);
    EXPECT_TRUE(shop.IsHaveAnyProductShopTabType(SHOP_TAB_TYPE::RESEARCH)) << "its second category holds one";
    EXPECT_FALSE(shop.IsHaveAnyProductShopTabType(SHOP_TAB_TYPE::FRIENDSHIP));
    EXPECT_FALSE(shop.IsHaveAnyProductShopTabType(SHOP_TAB_TYPE::POPUP)) << "a tab with no categories";
    EXPECT_TRUE(shop.IsHaveAnyProductMainCategory(PRODUCT_MAIN_CATEGORY::PMC_CONTENTS));
    EXPECT_FALSE(shop.IsHaveAnyProductMainCategory(PRODUCT_MAIN_CATEGORY::PMC_NONE));
    shop.InitGeneralShopDic();
}

// A shop tab has one page, whichever main category shows it: the custom and grow tabs open the same pages under the
// recommended category as under the package category.
TEST_F(LobbyUITest, EachShopTabOpensItsOwnPageWhicheverMainCategoryShowsIt) {
    using enum PRODUCT_MAIN_CATEGORY;
    using enum SHOP_TAB_TYPE;
    Service.Answer("shop/info",
                   R"({"ProductList":[{"ProductID":7862001},{"ProductID":7862011},{"ProductID":7896001}]})");
    CShopManager& shop = *CShopManager::Instance();
    shop.InitGeneralShopDic();
    auto recommended = shop.m_MainCategoryShopTabTypeListDic.ValueOr(PMC_RECOMMEND);
    recommended.insert(recommended.end(), {CUSTOM, GROWPACKAGE});
    shop.m_MainCategoryShopTabTypeListDic.insert_or_assign(PMC_RECOMMEND, recommended);
    const auto window = Ui().GetUI<CUIGeneralShop>();
    window->Open(PACKAGE, 0);
    Play({"wait CUIGeneralShop", "seconds 0.5"});
    for (const auto main : {PMC_RECOMMEND, PMC_PACKAGE}) {
        window->OnClickMainCategory(int(main));
        for (const auto& [tab, page] : {std::pair{CUSTOM, "CustomPage"}, std::pair{GROWPACKAGE, "GrowPage"}}) {
            window->OnClickShopTab(int(tab), true);
            Play({"seconds 0.3"});
            EXPECT_EQ(window->MainCategory(), main);
            const Handle<Node> shown = Node::FindAnywhere(std::string("CUIGeneralShop/") + page);
            EXPECT_TRUE(shown && shown->IsActiveInTree()) << page << " under " << int(main);
        }
    }
    window->Close();
    shop.InitGeneralShopDic();
}

}  // namespace

namespace {

// The subscription, the one tab of its category, has no strip and stands outside the pages' container; the costume
// tab hides the policy strip; a second tap on the shown tab does nothing.
TEST_F(LobbyUITest, TheSubscriptionHasNoStripAndNoPageContainerAndTheCostumesNoPolicy) {
    using enum SHOP_TAB_TYPE;
    Service.Answer("shop/info",
                   R"({"ProductList":[{"ProductID":7800021},{"ProductID":900001},{"ProductID":7890001}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    const auto window = Ui().GetUI<CUIGeneralShop>();
    window->Open(NORMAL, 0);
    Play({"wait CUIGeneralShop/7800021", "seconds 0.5"});
    const auto shown = [](const char* name) {
        const Handle<Node> node = Node::FindAnywhere(std::string("CUIGeneralShop/") + name, true);
        return node && node->IsActiveInTree();
    };
    EXPECT_TRUE(shown("SubTabs"));
    EXPECT_TRUE(shown("Pages"));
    EXPECT_TRUE(shown("Policy"));

    window->OnClickMainCategory(int(PRODUCT_MAIN_CATEGORY::PMC_SUBSCRIBE));
    Play({"seconds 0.3"});
    EXPECT_EQ(window->ShopTab(), SUBSCRIBE);
    EXPECT_FALSE(shown("SubTabs")) << "a category of one tab";
    EXPECT_FALSE(shown("Pages"));
    EXPECT_TRUE(shown("SubscribePage"));

    window->OnClickMainCategory(int(PRODUCT_MAIN_CATEGORY::PMC_PACKAGE));
    window->OnClickShopTab(int(COSTUME), true);
    Play({"seconds 0.3"});
    EXPECT_TRUE(shown("Pages"));
    EXPECT_FALSE(shown("Policy"));
    EXPECT_FALSE(shown("SubscribePage"));

    // The shown tab's page is not opened again by a second tap: a page hidden by hand stays hidden.
    Node::FindAnywhere("CUIGeneralShop/Pages", true)->SetActive(false);
    window->OnClickShopTab(int(COSTUME));
    Play({"seconds 0.3"});
    EXPECT_FALSE(shown("Pages"));
    window->Close();
    CShopManager::Instance()->InitGeneralShopDic();
}

// A tab strip cell names its tab, shows its dot and selection as the window answers, and makes its new badge once.
TEST_F(LobbyUITest, AShopTabCellKeepsOneNewBadgeAndHidesItWhileTheTabIsNotNew) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800024}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::NORMAL, 0);
    Play({"wait CUIGeneralShop/7800024", "seconds 0.3"});
    const auto strip = Node::FindAnywhere("CUIGeneralShop/SubTabs");
    const auto cell = strip->GetComponentInChildren<CUIGeneralShopSubProductScrollCell>(true);
    ASSERT_TRUE(cell);

    bool isNew = false;
    int clicked = -1;
    const CUIGeneralShopSubProductScrollData data{
        .m_eShopTabType = SHOP_TAB_TYPE::RESEARCH,
        .m_OnClickAction = [&](int tab) { clicked = tab; },
        .m_IsNotiFunc = [](SHOP_TAB_TYPE) { return true; },
        .m_IsNewFunc = [&](SHOP_TAB_TYPE) { return isNew; },
    };
    const auto badges = [&] {
        int count = 0;
        for (const auto& child : cell->GetNode()->Children()) count += child->Name() == "New";
        return count;
    };
    cell->UpdateContent(data);
    EXPECT_EQ(cell->GetNode()->FindByName("TabName")->GetComponent<Text>()->GetText(), "Research");
    EXPECT_TRUE(cell->GetNode()->FindByName("Dot")->IsActive());
    EXPECT_FALSE(cell->GetNode()->FindByName("Selected")->IsActive()) << "no selection question counts as false";
    EXPECT_EQ(badges(), 0) << "no badge before the tab is first new";

    isNew = true;
    cell->UpdateContent(data);
    const auto badge = cell->GetNode()->FindByName("New");
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->IsActive());
    isNew = false;
    cell->UpdateContent(data);
    EXPECT_FALSE(badge->IsActive());
    isNew = true;
    cell->UpdateContent(data);
    EXPECT_EQ(badges(), 1);
    EXPECT_EQ(cell->GetNode()->FindByName("New"), badge);

    cell->OnClickCell();
    EXPECT_EQ(clicked, int(SHOP_TAB_TYPE::RESEARCH));
}

}  // namespace

namespace {

// Without a reward to take, the shop offers the first purchase as it opens unless a quiet week is still running, and
// only once until it closes.
TEST_F(LobbyUITest, TheShopOffersTheFirstPurchaseOnceAnOpeningOutsideAQuietWeek) {
    CMissionManager::Instance().Initialize();
    const auto task = CMissionManager::Instance().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_NONE,
                                                                     CUIFirstBuyPopup::MISSION_TASK_ID);
    ASSERT_TRUE(task);
    ASSERT_FALSE(task->CanGetReward());
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800024}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    const auto shop = Ui().GetUI<CUIGeneralShop>();
    const auto opening = [&](const std::string& quietUntil) {
        Preferences().SetString(CUIFirstBuyPopup::QuietUntilKey(), quietUntil);
        CPlayer::IsOpenFirstBuyPopup = true;
        shop->Open(SHOP_TAB_TYPE::NORMAL, 0);
        Play({"wait CUIGeneralShop/7800024", "seconds 0.5"});
        const bool offered = Ui().IsOpen("CUIFirstBuyPopup");
        if (offered) Play({"tap CUIFirstBuyPopup/CloseButton", "gone CUIFirstBuyPopup"});
        EXPECT_FALSE(CPlayer::IsOpenFirstBuyPopup) << "asked once each opening";
        shop->Close();
        Play({"gone CUIGeneralShop"});
        return offered;
    };
    const DateTime now = CPlayer::ServerTime_RealTime();
    EXPECT_TRUE(opening(""));
    EXPECT_FALSE(opening((now + TimeSpan::FromDays(2)).ToString("yyyy-MM-ddTHH:mm:ss.fffZ")));
    EXPECT_TRUE(opening((now - TimeSpan::FromDays(1)).ToString("yyyy-MM-ddTHH:mm:ss.fffZ")));
    Preferences().DeleteKey(CUIFirstBuyPopup::QuietUntilKey());
}

// A costume tried on from an item card over the shop closes the shop: back there, the shop opens again on its tab and,
// being a new opening, may raise the first-purchase offer once more; back closes the offer, then the shop.
TEST_F(LobbyUITest, TheShopComesBackFromACardsCostumePreviewAsANewOpening) {
    EnterLobby();
    CMissionManager::Instance().Initialize();
    Preferences().DeleteKey(CUIFirstBuyPopup::QuietUntilKey());
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800024}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    CPlayer::IsOpenFirstBuyPopup = true;
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::NORMAL, 0);
    Play({"wait CUIFirstBuyPopup/CloseButton", "tap CUIFirstBuyPopup/CloseButton", "gone CUIFirstBuyPopup",
          "wait CUIGeneralShop/7800024"});

    CUIManager::MoveWindow(MENU_STATE::COSTUME_PREVIEW, 7200101, false);
    Play({"wait CUICostumePreviewMain/CostumeName", "seconds 0.5", "tap CUITopMenu/Back", "gone CUICostumePreviewMain",
          "wait CUIGeneralShop/7800024", "wait CUIFirstBuyPopup/CloseButton", "seconds 0.5"});
    EXPECT_EQ(Ui().GetUI<CUIGeneralShop>()->ShopTab(), SHOP_TAB_TYPE::NORMAL);
    Play({"back", "gone CUIFirstBuyPopup", "seconds 0.5", "back", "gone CUIGeneralShop"});
}

}  // namespace
