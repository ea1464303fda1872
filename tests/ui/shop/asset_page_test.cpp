#include "ui/shop/asset_page.h"

#include "data/shop/shop_records.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "player/player_queries.h"
#include "server/server_test.h"

#include <algorithm>

namespace {

constexpr int Bronze = 7850311, Silver = 7850312;
constexpr int BronzePurse = 7895501;     // 20 medals, once a week.
constexpr int SilverCrystals = 7895502;  // 40 medals, once a week.
constexpr int SilverNotes = 7895503;
constexpr int BronzeRation = 7895504;  // Sixty stamina, 15 medals.
constexpr int ExplorersPay = 7895401;  // Adventure licences, ten a week.

/// The sample player with arena medals, and the shop as delivered.
class AssetPageTest : public ServerTest {
protected:
    AssetPageTest() {
        Local.PutInState(CPlayer::UserUID(), "shop-contents");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_ShopInfo()));
    }

    static std::vector<int> BundleOrder() {
        std::vector<int> order;
        for (const auto& bundle : CUIGeneralShopAssetPVPLeague::Bundles(CShopManager::Instance()->GetProductList()))
            order.push_back(bundle.m_CategoryData->ID);
        return order;
    }
};

TEST_F(AssetPageTest, TheLeagueBundlesPutWhatCanBeBoughtAndTheHigherLeagueFirst) {
    // The arena tab's own league goods are not of the league category and make no bundle here.
    EXPECT_EQ(BundleOrder(), (std::vector{Silver, Bronze}));
    const auto bundles = CUIGeneralShopAssetPVPLeague::Bundles(CShopManager::Instance()->GetProductList());
    ASSERT_EQ(bundles.size(), 2u);
    std::vector<int> silver;
    for (const auto& product : bundles[0].m_ProductDataList) silver.push_back(product->ProductID);
    EXPECT_EQ(silver, (std::vector{SilverCrystals, SilverNotes}));

    // Once the silver bundle is bought out, the bronze one, lower but still for sale, comes before it.
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(SilverCrystals, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(SilverNotes, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(BundleOrder(), (std::vector{Bronze, Silver}));
}

TEST_F(AssetPageTest, ACategoryListsItsOwnGoodsBuyableFirstAndTheLeaguesByProduct) {
    const auto all = CShopManager::Instance()->GetProductList();
    CUtils::CurrentProductCache groups;
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(BronzePurse, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto league = CUIGeneralShopAsset::CategoryProducts(all, all, PRODUCT_CATEGORY::PC_PVP_LEAGUE, groups);
    std::vector<int> ids;
    for (const auto& product : league) ids.push_back(product->ProductID);
    EXPECT_EQ(ids, (std::vector{BronzePurse, SilverCrystals, SilverNotes, BronzeRation}))
        << "by id, whether bought out or not";

    const auto pvp = CUIGeneralShopAsset::CategoryProducts(all, all, PRODUCT_CATEGORY::PC_PVP, groups);
    ASSERT_FALSE(pvp.empty());
    EXPECT_TRUE(std::ranges::all_of(
        pvp, [](const auto& product) { return product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_PVP; }));
    const auto firstSoldOut = std::ranges::find_if(pvp, [](const auto& product) { return !product->IsBuyable(); });
    EXPECT_TRUE(std::all_of(firstSoldOut, pvp.end(), [](const auto& product) { return !product->IsBuyable(); }))
        << "a sold-out product sinks below every buyable one";
}

TEST_F(AssetPageTest, EachCategoryShowsItsCurrencyOnTheTopBar) {
    using enum TOPMENU_MASKTYPE;
    using enum PRODUCT_CATEGORY;
    const std::vector<std::tuple<PRODUCT_CATEGORY, bool, std::vector<TOPMENU_MASKTYPE>>> cases = {
        {PC_FRIENDSHIP, false, {TT_FRIENDSHIP}},
        {PC_PVP_LEAGUE, false, {TT_PVP, TT_PVP_LEGUE}},
        {PC_ADVENTURE_LICENSE, false, {TT_ADVENTURE_LICENSE}},
        {PC_REMAINS, true, {}},
        // Their coins have no counter of their own: the bar stays the basic one.
        {PC_WORLD_BOSS, true, {TT_NONE}},
        {PC_TOWER, true, {TT_NONE}},
        {PC_NORMAL, false, {}},
        {PC_NORMAL, true, {TT_DEMIURGE}},
    };
    for (const auto& [category, demiurge, counters] : cases)
        EXPECT_EQ(CUIGeneralShopAsset::TopCounters(category, demiurge), counters) << EnumName(category);

    // The event goods count the coins of the event's weeks that are open: the lantern festival's first week runs in
    // the winter, and the whole festival is over the next year.
    const DateTime now = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    EXPECT_EQ(CUIGeneralShopAsset::TopCounters(PC_EVENT_1, false), std::vector{TT_EVENT_COIN_01});
    CPlayer::SetServerTime(DateTime(2026, 6, 1, 12));
    EXPECT_TRUE(CUIGeneralShopAsset::TopCounters(PC_EVENT_1, false).empty());
    CPlayer::SetServerTime(now);
}

TEST_F(AssetPageTest, TheServerSellsTheLicenceGoodsOnlyForLicencesAndWithinTheWeek) {
    // The player holds no licence yet: the purchase is refused and nothing is charged or granted.
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    EXPECT_FALSE(Send(CWebREQ_ShopBuy(ExplorersPay, 1)));
    EXPECT_EQ(TakeError("CWebRES_ShopBuy"), 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);

    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_ADVENTURE_LICENSE), 100);
    EXPECT_FALSE(Send(CWebREQ_ShopBuy(ExplorersPay, 11))) << "past the week's ten";
    EXPECT_EQ(TakeError("CWebRES_ShopBuy"), 1);
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(ExplorersPay, 10)));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ADVENTURE_LICENSE), 50);
    EXPECT_FALSE(Send(CWebREQ_ShopBuy(ExplorersPay, 1)));
    EXPECT_EQ(TakeError("CWebRES_ShopBuy"), 1);
    ExpectAgreement();
}

}  // namespace
