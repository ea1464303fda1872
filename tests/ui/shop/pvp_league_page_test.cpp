#include "ui/shop/pvp_league_page.h"

#include "data/shop/shop_records.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/observer.h"
#include "player/player_queries.h"
#include "server/server_test.h"
#include "ui/display/reward_info.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/contents_shop.h"

#include <algorithm>

namespace {

constexpr int EverydayGoods = 7850301;
constexpr int LeagueTab = 7850310;
constexpr int Bronze = 7850311, Silver = 7850312, Gold = 7850313;
constexpr int SilverCrystals = 7850521;  // 60 medals, once a week.
constexpr int GoldCrystals = 7850531;    // Bought out this week by the sample player.

/// The sample player with arena medals, who has bought this week's gold league chest, and the shop as delivered.
class PVPLeaguePageTest : public ServerTest {
protected:
    PVPLeaguePageTest() {
        Local.PutInState(CPlayer::UserUID(), "shop-contents");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_ShopInfo()));
    }

    static CUtils::ShopProductList ArenaProducts() {
        CUtils::ShopProductList products;
        for (const auto& product : CShopManager::Instance()->GetProductList()) {
            if (product->IsValidProduct() && product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_PVP)
                products.push_back(product);
        }
        return products;
    }
};

TEST_F(PVPLeaguePageTest, TheLeaguesShareOneTabWhoseBundlesPutTheBuyableAndTheHigherLeaguesFirst) {
    const auto products = ArenaProducts();
    std::vector<int> tabs;
    for (const auto& row : CUIGeneralShopPVPLeaugePageItem::TabRows(products)) tabs.push_back(row->ID);
    EXPECT_EQ(tabs, (std::vector{EverydayGoods, LeagueTab}));

    CUtils::ShopProductList leagues;
    std::ranges::copy_if(products, std::back_inserter(leagues),
                         [](const auto& product) { return product->Templet->ProductSubCategory != EverydayGoods; });
    const auto bundles = CUIGeneralShopPVPLeaugePageItem::Bundles(leagues);
    std::vector<int> order;
    for (const auto& bundle : bundles) order.push_back(bundle.m_CategoryData->ID);
    // The gold league is the highest, but nothing of it is left this week.
    EXPECT_EQ(order, (std::vector{Silver, Bronze, Gold}));
    ASSERT_EQ(bundles.size(), 3u);
    EXPECT_EQ(bundles[0].m_ProductDataList.size(), 5u) << "every product of the league stays in its bundle";
    EXPECT_EQ(bundles[0].m_ProductDataList.front()->ProductID, SilverCrystals);
}

TEST_F(PVPLeaguePageTest, ABundleProductIsPaidInMedalsOnceAndTheServerRefusesWhatIsBoughtOut) {
    const int64_t medals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_PVP);
    const auto bought = Send(CWebREQ_ShopBuy(SilverCrystals, 1));
    ASSERT_TRUE(bought.Result());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_PVP), medals - 60);
    const RewardInfoList& lines = bought->ResultInfoList;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_nValue, 50);
    ExpectAgreement();

    // Forged requests: the week's one is taken, and the gold league chest was bought before.
    EXPECT_FALSE(Send(CWebREQ_ShopBuy(SilverCrystals, 1)));
    EXPECT_FALSE(Send(CWebREQ_ShopBuy(GoldCrystals, 1)));
    EXPECT_EQ(TakeError("CWebRES_ShopBuy"), 2);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_PVP), medals - 60);

    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_FALSE(CShopManager::Instance()->GetProductData(SilverCrystals)->IsBuyable());
}

/// The arena goods of the contents shop over the lobby.
class PVPLeagueShopTest : public PVPLeaguePageTest {
protected:
    PVPLeagueShopTest() {
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
    }

    /// The page as the shop shows it once asked for a product, or for the tab alone with none, from a closed shop.
    Handle<CUIGeneralShopPVPLeaugePageItem> OpenOn(int productID) {
        const auto shop = CUIManager::Instance().GetUI<CUIContentsShop>();
        if (shop->IsOpen) shop->Close();
        EXPECT_TRUE(RunUntil([&] { return !shop->IsOpen && !CUIManager::Instance().IsBlocked(); }));
        CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::PVP, 0, productID);
        EXPECT_TRUE(RunUntil([&] { return shop->IsOpen && !CUIManager::Instance().IsBlocked(); }));
        Step(30);
        return shop->GetNode()->GetComponentInChildren<CUIGeneralShopPVPLeaugePageItem>();
    }

    static bool Shown(std::string_view path) {
        const Handle<Node> node = Node::FindAnywhere(path);
        return node && node->IsActiveInTree();
    }
};

// A product asked for chooses its tab: an arena product its goods tab with the ordinary list, a league product only
// its own league's bundle, which has no tab to mark. Back on the tab alone, a league no longer a tab gives way to the
// first tab.
TEST_F(PVPLeagueShopTest, AProductAskedForChoosesItsTabAndALeagueShowsOnlyItsOwnBundle) {
    constexpr int ArenaGoods = 7850501;
    struct Case {
        int asked;
        int tab;
        bool bundles;
    };
    for (const auto& [asked, tab, bundles] :
         {Case{ArenaGoods, EverydayGoods, false}, Case{SilverCrystals, Silver, true}, Case{0, EverydayGoods, false}}) {
        const auto page = OpenOn(asked);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->SelectedTab(), tab) << asked;
        EXPECT_EQ(Shown("CUIContentsShop/LeagueBundles"), bundles) << asked;
        EXPECT_EQ(Shown("CUIContentsShop/ArenaProductList"), !bundles) << asked;
        if (bundles) {
            EXPECT_TRUE(Shown("CUIContentsShop/LeagueBundles/Bundle7850312"));
            EXPECT_FALSE(Shown("CUIContentsShop/LeagueBundles/Bundle7850311")) << "another league's bundle";
        } else {
            EXPECT_TRUE(Shown("CUIContentsShop/ArenaProductList/7850501"));
        }
    }
}

// The shop hears that a purchase is over only once the player has closed what it gave.
TEST_F(PVPLeagueShopTest, APurchaseEndsOnlyOnceItsRewardIsClosed) {
    struct PurchaseEnds : IEventHandler {
        void HandleEvent(IEventType type, const EventArgs&) override {
            if (type == IEventType::UI_CUISHOPBUY_END_CALLBACK) ++Count;
        }
        int Count = 0;
    } ends;
    const auto page = OpenOn(SilverCrystals);
    ASSERT_TRUE(page);
    CUIManager::Instance().AttachEvent(&ends);
    page->BuyProductItem(CShopManager::Instance()->GetProductData(SilverCrystals), 1);
    const auto reward = CUIManager::Instance().GetUI<CUIRewardPopup>();
    EXPECT_TRUE(RunUntil([&] { return reward->IsOpen; }));
    Step(60);
    EXPECT_EQ(ends.Count, 0) << "the reward still shows";
    EXPECT_TRUE(RunUntil([&] {
        if (reward->IsOpen) reward->Close();
        return !reward->IsOpen && ends.Count > 0;
    }));
    CUIManager::Instance().DetachEvent(&ends);
    EXPECT_EQ(ends.Count, 1);
}

}  // namespace
