#include "ui/shop/banner_pages.h"

#include "assets/resource_manager.h"
#include "data/shop/product_tables.h"
#include "engine/render/texture.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "server/server_test.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/framework/ui_root.h"
#include "ui/shop/package_banner.h"
#include "ui/shop/package_cells.h"
#include "ui/shop/pickup_page.h"

namespace {

constexpr int WeekendPage = 7862001, ChoicePage = 7862002;
constexpr int SupplyCrate = 7862001, HeroBundle = 7862002, Satchel = 7862011;

/// The pick-up, grow banner, offer and recommended banner pages over the sample shop.
class BannerPagesTest : public ServerTest {
protected:
    BannerPagesTest() { EXPECT_TRUE(Send(CWebREQ_ShopInfo())); }

    static std::vector<int> IDs(const CUtils::ShopProductList& products) {
        std::vector<int> ids;
        for (const auto& product : products) ids.push_back(product->ProductID);
        return ids;
    }
    static Shared<CShopProductData> Product(int id) { return CShopManager::Instance()->GetProductData(id); }
};

TEST_F(BannerPagesTest, ThePickUpsComeByPageInIdOrderAndTheTimeLeftFollowsTheFirstBuyableToEnd) {
    const auto candidates = CUIGeneralShopPickUp::Candidates();
    // The packages, then the custom packages; none of another sub-category group.
    EXPECT_EQ(IDs(candidates), (std::vector{SupplyCrate, HeroBundle, Satchel}));
    // The choice page has the lower order, but pages go by their ids.
    EXPECT_EQ(CUIGeneralShopPickUp::TabIDs(candidates), (std::vector{WeekendPage, ChoicePage}));
    EXPECT_EQ(IDs(CUIGeneralShopPickUp::TabProducts(candidates, WeekendPage)), (std::vector{SupplyCrate, HeroBundle}));

    const auto weekend = CUIGeneralShopPickUp::TabProducts(candidates, WeekendPage);
    ASSERT_TRUE(CUIGeneralShopPickUp::TimedProduct(weekend));
    EXPECT_EQ(CUIGeneralShopPickUp::TimedProduct(weekend)->ProductID, SupplyCrate) << "it ends on 25 January";
    EXPECT_FALSE(CUIGeneralShopPickUp::TimedProduct(CUIGeneralShopPickUp::TabProducts(candidates, ChoicePage)));

    // Bought out, the crate goes last and no longer drives the time left: the bundle, which ends later, does.
    Product(SupplyCrate)->AddBuyCount(1);
    const auto after = CUIGeneralShopPickUp::TabProducts(candidates, WeekendPage);
    EXPECT_EQ(IDs(after), (std::vector{HeroBundle, SupplyCrate}));
    EXPECT_EQ(CUIGeneralShopPickUp::TimedProduct(after)->ProductID, HeroBundle);
}

TEST_F(BannerPagesTest, TheGrowBannersListTheGrowPackagesInTheirOrderAndNameEachTabAfterItsBanner) {
    CUtils::CurrentProductCache cache;
    const auto page =
        CUIGeneralShopPackageMissionBanner::PageProducts(CShopManager::Instance()->GetProductList(), cache);
    EXPECT_EQ(IDs(page), (std::vector{7896001, 7896002}));
    EXPECT_EQ(CUIShopTabScrollCell::TabName(*page.front()), "Rookie Growth Pack");
    // Without a banner of its own a product's tab takes its sub text.
    ASSERT_TRUE(Product(360001));
    EXPECT_EQ(CUIShopTabScrollCell::TabName(*Product(360001)), Product(360001)->Templet->ProductSubText());
}

TEST_F(BannerPagesTest, TheOfferPageKeepsTheLobbysOffersOutAndListsWhatCanBeBoughtFirst) {
    CUtils::CurrentProductCache groups;
    const auto page = CUIGeneralShopPackagePopup::PageProducts(CShopManager::Instance()->GetProductList(), groups);
    for (const auto& product : page) {
        EXPECT_EQ(product->Templet->ProductCategory, PRODUCT_CATEGORY::PC_POPUP);
        EXPECT_NE(product->ProductID, 7860021) << "the lobby's own offer is shown there, not here";
    }
    if (page.size() < 2) return;
    // Bought out, the first offer goes last.
    const int first = CUIGeneralShopPackagePopup::Sorted(page).front()->ProductID;
    Product(first)->AddBuyCount(Product(first)->Templet->MaxBuyCount);
    EXPECT_EQ(CUIGeneralShopPackagePopup::Sorted(page).back()->ProductID, first);
}

TEST_F(BannerPagesTest, TheRecommendedBannersListOnlyRecommendedProductsAndCountTheirPurchases) {
    CUtils::CurrentProductCache cache;
    const auto page = CUIGeneralShopRecommend::PageProducts(CShopManager::Instance()->GetProductList(), cache);
    // The weekly package of the same main category is a package, not a recommended product; of the explorer's trio
    // only its first pack is listed, as its banner shows all three.
    EXPECT_EQ(IDs(page), (std::vector{7870001, 7870002, 7870101}));
    EXPECT_EQ(CUIShopTabScrollCell::TabName(*page.front()), "Hunter's Pick");
    EXPECT_EQ(CUIGeneralShopRecommend::TotalBuyCount(page), 0);

    // Bought out, the first goes last and its purchase counts.
    Product(7870001)->AddBuyCount(1);
    const auto after = CUIGeneralShopRecommend::PageProducts(CShopManager::Instance()->GetProductList(), cache = {});
    EXPECT_EQ(IDs(after), (std::vector{7870002, 7870101, 7870001}));
    EXPECT_EQ(CUIGeneralShopRecommend::TotalBuyCount(after), 1);
}

TEST_F(BannerPagesTest, ABannerTakesTheWebPictureKeptForItsBannerWithoutFetchingItAgain) {
    const auto banner = CResourceManager::Instance()->GetPrefabObject<CUIPackageBanner>(
        RESOURCE_TYPE::RT_UI_PACKAGE, CUIPackageBanner::TemplateName(7870002));
    ASSERT_TRUE(banner);
    // Taken out of the pool, as the windows that show a banner do.
    banner->GetNode()->SetParent(nullptr, false);
    banner->GetNode()->SetActive(true);
    const Handle<Node> picture = banner->GetNode()->FindByName("Picture");
    ASSERT_TRUE(picture);
    picture->SetActive(false);

    const auto kept = Texture::Placeholder("banner-991");
    CResourceManager::Instance()->AddBannerTexture(991, kept);
    // The address is never asked: the picture kept for the banner is shown at once.
    banner->SetTextureUrl("https://banners.invalid/991.png", 991);
    EXPECT_TRUE(picture->IsActive());
    EXPECT_EQ(picture->GetComponent<RawImage>()->GetTexture(), kept);
    CResourceManager::Instance()->ReturnObject(banner->GetNode(), RESOURCE_TYPE::RT_UI_PACKAGE);
}

// A transcendence pack that gives as many pieces of one hero as the game's threshold says so on its banner; another
// kind of pack, or one without pieces, does not.
TEST_F(BannerPagesTest, ATranscendencePackWithEnoughPiecesOfOneHeroSaysSoOnItsBanner) {
    constexpr int Pack = 7860041;
    const auto banner = CResourceManager::Instance()->GetPrefabObject<CUIPackagePopupBanner>(
        RESOURCE_TYPE::RT_UI_PACKAGE, CUIPackageBanner::TemplateName(Pack));
    ASSERT_TRUE(banner);
    banner->GetNode()->SetParent(nullptr, false);
    banner->GetNode()->SetActive(true);
    banner->SetData(MakeShared<CShopProductData>(WSProductSimpleData{.ProductID = Pack}));
    EXPECT_TRUE(banner->GetNode()->FindByName("PieceNotice")->IsActive());
    EXPECT_TRUE(banner->GetNode()->FindByName("Goods3")->IsActive()) << "the pieces are among the goods";
    CResourceManager::Instance()->ReturnObject(banner->GetNode(), RESOURCE_TYPE::RT_UI_PACKAGE);

    CProductTemplet offer = *ProductTables::Instance().GetProductTemplet(Pack);
    offer.ProductCategory = PRODUCT_CATEGORY::PC_POPUP;
    EXPECT_FALSE(CUIPackagePopupBanner::ShowsPieceNotice(offer));
    CProductTemplet withoutPieces = *ProductTables::Instance().GetProductTemplet(Pack);
    withoutPieces.ProductGoodsID = 7860002;
    EXPECT_FALSE(CUIPackagePopupBanner::ShowsPieceNotice(withoutPieces));
}

TEST_F(BannerPagesTest, APackageInWordsListsItsContentsLimitAndPrice) {
    const auto crate = Product(7870001);
    const std::string contents = CUIPackageScrollCell::ContentsText(*crate->Templet);
    EXPECT_NE(contents.find(" x50000"), std::string::npos) << contents;
    EXPECT_NE(contents.find("\n"), std::string::npos) << "a line for each thing inside: " << contents;
    // Goods that are not a package are one line of their kind and amount.
    const auto gold = Product(7850011);
    EXPECT_EQ(CUIPackageScrollCell::ContentsText(*gold->Templet).find('\n'), std::string::npos);
    EXPECT_NE(CUIPackageScrollCell::ContentsText(*gold->Templet).find(" x6000"), std::string::npos);

    // A weekly limit counts down; without a reset there is no limit line.
    EXPECT_EQ(CUIPackageScrollCell::LimitText(*gold), "Weekly limit 2/2");
    gold->AddBuyCount(1);
    EXPECT_EQ(CUIPackageScrollCell::LimitText(*gold), "Weekly limit 1/2");
    EXPECT_EQ(CUIPackageScrollCell::LimitText(*crate), "");
    // Bought past the limit leaves none, never a negative count; a limit of 0 is none and has no line.
    gold->AddBuyCount(2);
    EXPECT_EQ(CUIPackageScrollCell::LimitText(*gold), "Weekly limit 0/2");
    CProductTemplet unlimited = *gold->Templet;
    unlimited.MaxBuyCount = 0;
    CShopProductData endless;
    endless.Templet = &unlimited;
    endless.AddBuyCount(2);
    EXPECT_EQ(CUIPackageScrollCell::LimitText(endless), "");
    // A step of a chain counts against the chain's whole limit, the steps before it as bought out.
    CProductTemplet step = *ProductTables::Instance().GetProductTemplet(7850023);
    step.ProductResetType = PRODUCT_RESET_TYPE::PRT_WEEKLY;
    CShopProductData second;
    second.Templet = &step;
    EXPECT_EQ(CUIPackageScrollCell::LimitText(second), "Weekly limit 2/3");
    second.AddBuyCount(1);
    EXPECT_EQ(CUIPackageScrollCell::LimitText(second), "Weekly limit 1/3");

    bool icon = false;
    EXPECT_EQ(CUIPackageScrollCell::PriceText(*crate->Templet, icon), "500");
    EXPECT_TRUE(icon);
    CUIPackageScrollCell::PriceText(*Product(7870002)->Templet, icon);
    EXPECT_FALSE(icon) << "money has no currency mark";
}

}  // namespace

namespace {

struct SpreadBannerTest : OnlineUITest {
    SpreadBannerTest() {
        CContentTaskManager::Instance().Initialize();
        Server.PutInState(CPlayer::UserUID(), "road");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_MissionInfo()));
        EXPECT_TRUE(Send(CWebREQ_ShopInfo()));
    }
};

// The explorer's trio on the recommended banners: its three packs side by side, each with its own step. A touch on the
// first pack's step offers that pack, and the third pack's cart sells the third pack on its own, though the second is
// not bought.
TEST_F(SpreadBannerTest, EachPackOfTheSpreadIsOfferedAndBoughtOnItsOwn) {
    constexpr int First = 7870101, Third = 7870103;
    const Handle<Node> sheet =
        Instantiate("CUIGeneralShopRecommend", CUIRoot::Instance()->RootRectTransform->GetNode());
    sheet->GetComponent<CUIGeneralShopRecommend>()->Open(0, false);
    Play({"wait RecommendBannerPage/RecommendBannerTabs/7870101", "tap RecommendBannerPage/RecommendBannerTabs/7870101",
          "wait RecommendBanner/Title1", "expect RecommendBanner/Title1 \"Explorer's Trio\""});
    const auto buy = [&](std::string_view step) {
        Play({"tap " + std::string(step), "wait CUIPackageBuyPopup/BuyButton1", "tap CUIPackageBuyPopup/BuyButton1",
              "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "gone CUIPackageBuyPopup"});
    };
    buy("RecommendBanner/Pack1/Step");
    EXPECT_EQ(CShopManager::Instance()->GetProductData(First)->BuyCount, 1);
    buy("RecommendBanner/Pack3/Step/Cart");
    EXPECT_EQ(CShopManager::Instance()->GetProductData(Third)->BuyCount, 1);
    EXPECT_EQ(CShopManager::Instance()->GetProductData(7870102)->BuyCount, 0);
    sheet->DestroyNow();
}

}  // namespace

namespace {

// The recommended page opens on the product asked for, and on its first when the product asked for is not one of its
// own; a tab gives the banner before it back to the pool. The bonus step that the page's purchases reach lights its
// dot, the steps beyond it do not.
TEST_F(SpreadBannerTest, TheRecommendedPageOpensOnItsTargetAndLightsTheBonusStepsItsPurchasesReach) {
    constexpr int Hunter = 7870001, Cash = 7870002, Trio = 7870101, WeeklyPackage = 7870003;
    const Handle<Node> sheet =
        Instantiate("CUIGeneralShopRecommend", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto page = sheet->GetComponent<CUIGeneralShopRecommend>();
    const auto shows = [&](int productID) {
        const auto banner = page->ShownBanner();
        return banner && banner->CurrentProduct() && banner->CurrentProduct()->ProductID == productID;
    };

    page->Open(Cash, false);
    Play({"wait RecommendBannerPage/RecommendBannerTabs/7870002"});
    EXPECT_EQ(page->SelectedTab(), 1);
    EXPECT_TRUE(shows(Cash));
    const Handle<CUIPackageBanner> cashBanner = page->ShownBanner();
    EXPECT_FALSE(Node::FindAnywhere("RecommendBannerPage/RecommendBonusList/BuyBonus7898001/Dot"));

    Play({"tap RecommendBannerPage/RecommendBannerTabs/7870101", "wait RecommendBanner/Pack1"});
    EXPECT_EQ(page->SelectedTab(), 2);
    EXPECT_TRUE(shows(Trio));
    EXPECT_NE(cashBanner->GetNode()->Parent().Get(), Node::FindAnywhere("RecommendBanner").Get())
        << "the banner before stays under the page";

    // A package of another page is not here: the first product is shown, not the one chosen last.
    page->Open(WeeklyPackage, false);
    EXPECT_EQ(page->SelectedTab(), 0);
    EXPECT_TRUE(shows(Hunter));

    Play({"tap RecommendBanner/BuyButton", "wait CUIPackageBuyPopup/BuyButton1", "tap CUIPackageBuyPopup/BuyButton1",
          "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "gone CUIPackageBuyPopup"});
    page->Open(0, true);
    Play({"expect RecommendBannerPage/RecommendBuyCount \"" + GetML("SYS_SHOP_RECOMMEND_BONUS_COUNT", 1) + "\"",
          "wait RecommendBannerPage/RecommendBonusList/BuyBonus7898001/Dot"});
    EXPECT_FALSE(Node::FindAnywhere("RecommendBannerPage/RecommendBonusList/BuyBonus7898002/Dot"));
    sheet->DestroyNow();
}

}  // namespace
