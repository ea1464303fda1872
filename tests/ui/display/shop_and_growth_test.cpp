/*
 * Exercises the CUtilUI helpers that turn a player's holdings, tables and progress into answers
 * for the shop, crafting, recruiting and raid screens. Most tests follow one path: load templet
 * rows, put holdings or progress into the shared player and manager objects, then ask a helper and
 * compare. Because that state is static or held by singletons, the fixture's constructor clears
 * the assets before a test sets its own. The currency culture test needs no fixture, while the
 * last test gets its product records from a scripted shop answer and waits for the offers to
 * arrive.
 */
#include "data/shop/product_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/shop/model/product_data.h"
#include "net/service_test.h"
#include "net/wire/dungeon_records.h"
#include "net/wire/item_records.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/growth_checks.h"
#include "ui/display/shop_helpers.h"

namespace {

class ShopAndGrowthTest : public TableTest {
protected:
    ShopAndGrowthTest() {
        // Assets are static, so an amount set by an earlier test in the same process would
        // otherwise count here; the cases expecting 0 gold rely on this.
        CPlayer::Assets.clear();
        LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="501" ItemType="IT_MATERIAL" CanStack="true"/>
                                              <Row ID="502" ItemType="IT_MATERIAL" CanStack="true"/>)");
    }

    // Every call overwrites and returns the same static product, so a result must be used before
    // the next call. Leaving out itemID sets the ID back to 0 rather than keeping the previous
    // one.
    static Row<CProductTemplet> PricedIn(PRODUCT_BUY_TYPE currency, int64_t itemID = 0) {
        static CProductTemplet product;
        product.ProductBuyType = currency;
        product.ProductBuyID = itemID;
        return &product;
    }

    static void Hold(int itemID, int quantity) {
        // The UID is derived from the item ID (501 gives 5010), so a second Hold of the same item
        // in one test would repeat its UID.
        CPlayer::ItemInventory().CreateItems(
            {WSItemData{.ItemUID = itemID * 10, .ItemID = itemID, .Quantity = quantity}});
    }
};

TEST_F(ShopAndGrowthTest, EachCurrencyIsPaidFromItsOwnHoldings) {
    using enum PRODUCT_BUY_TYPE;
    // The two crystal assets are counted together for PBT_CRYSTAL, 40 + 60 = 100, but
    // PBT_CRYSTAL_PAID sees only the 60.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 40);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 60);
    CPlayer::SetAsset(ASSET_TYPE::AT_MILEAGE, 500);
    Hold(501, 7);

    // Held and enough are separate expectations because one does not follow from the other:
    // mileage reports 500 yet cannot pay 1, cash reports 0 yet passes at 999, and gold with 0 held
    // fails even at a cost of 0.
    const struct {
        PRODUCT_BUY_TYPE currency;
        int64_t cost, held;
        bool enough;
    } cases[] = {
        {PBT_CRYSTAL, 100, 100, true},    {PBT_CRYSTAL, 101, 100, false}, {PBT_CRYSTAL_PAID, 60, 60, true},
        {PBT_MILEAGE, 1, 500, false},     {PBT_CASH, 999, 0, true},       {PBT_GOLD, 0, 0, false},
        {PBT_DEMIURGE_FREE, 0, 0, false}, {PBT_RAID_COIN, 0, 0, false},
    };
    for (const auto& [currency, cost, held, enough] : cases) {
        EXPECT_EQ(CUtilUI::GetQuantityWithProductBuyType(PricedIn(currency)), held) << EnumName(currency);
        EXPECT_EQ(CUtilUI::IsEnoughWithProductBuyType(cost, PricedIn(currency)), enough) << EnumName(currency);
    }
    // For PBT_ITEM the product's ProductBuyID selects the stack to count. Item 502 has a table row
    // but no stack, so even a cost of 1 is refused.
    EXPECT_EQ(CUtilUI::GetQuantityWithProductBuyType(PricedIn(PBT_ITEM, 501)), 7);
    EXPECT_TRUE(CUtilUI::IsEnoughWithProductBuyType(7, PricedIn(PBT_ITEM, 501)));
    EXPECT_FALSE(CUtilUI::IsEnoughWithProductBuyType(1, PricedIn(PBT_ITEM, 502)));
}

TEST_F(ShopAndGrowthTest, ALargeBatchDoesNotWrapToAnAffordablePrice) {
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1'000'000'000);
    // 2,000,000,000 × 3 wraps to a negative number in 32 bits.
    EXPECT_FALSE(CUtilUI::IsEnoughWithProductBuyType(int64_t(2'000'000'000) * 3, PricedIn(PRODUCT_BUY_TYPE::PBT_GOLD)));
    EXPECT_FALSE(CUtilUI::IsCraftable({.m_nCraftPrice = 2'000'000'000, .m_nCraftCount = 3}));

    Hold(501, 100);
    // The gold needed is only 1 × 3, well within the amount held, so the material alone decides:
    // 1,500,000,000 × 3 = 4,500,000,000 needed, beyond the 32-bit range, against 100 held.
    const CraftAbleInfo materials{.m_nCraftPrice = 1, .m_nCraftCount = 3, .m_Materials = {{501, 1'500'000'000}}};
    EXPECT_FALSE(CUtilUI::IsCraftable(materials));
}

TEST_F(ShopAndGrowthTest, ACraftNeedsItsGoldMaterialsAndAbrasiveForEveryCount) {
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 300);
    Hold(501, 6);
    // Three crafts need 3 × 100 = 300 gold and 3 × 2 = 6 of item 501, exactly what is held. The
    // first check therefore fails only for the absent abrasive 502.
    CraftAbleInfo craft{.m_nCraftPrice = 100, .m_nCraftCount = 3, .m_Materials = {{501, 2}}, .m_AbrasiveID = 502};
    EXPECT_FALSE(CUtilUI::IsCraftable(craft));
    Hold(502, 3);
    EXPECT_TRUE(CUtilUI::IsCraftable(craft));
    // A fourth craft raises the need to 400 gold and 8 of item 501, more than is held.
    craft.m_nCraftCount = 4;
    EXPECT_FALSE(CUtilUI::IsCraftable(craft));
    // Assigning a whole new value also resets m_AbrasiveID, so this craft asks for gold and
    // materials only.
    craft = {.m_nCraftPrice = 100, .m_nCraftCount = 3, .m_Materials = {{501, 2}}};
    EXPECT_TRUE(CUtilUI::IsCraftable(craft));
}

TEST_F(ShopAndGrowthTest, CurrenciesMapToTheirAssetsAndTopBarSlots) {
    using enum PRODUCT_BUY_TYPE;
    // AT_MAX is the answer when no single asset stands for the currency, as with items, paid
    // crystals or the unnamed value 2. PBT_CRYSTAL maps to the free asset although its quantity
    // also includes paid crystals.
    const std::pair<PRODUCT_BUY_TYPE, ASSET_TYPE> assets[] = {
        {PBT_GOLD, ASSET_TYPE::AT_GOLD},          {PBT_CRYSTAL, ASSET_TYPE::AT_CRYSTAL_FREE},
        {PBT_CRYSTAL_PAID, ASSET_TYPE::AT_MAX},   {PBT_TOWER_COIN, ASSET_TYPE::AT_MAX},
        {PBT_MILEAGE, ASSET_TYPE::AT_MILEAGE},    {PBT_ITEM, ASSET_TYPE::AT_MAX},
        {PRODUCT_BUY_TYPE(2), ASSET_TYPE::AT_MAX}};
    for (const auto& [currency, asset] : assets) EXPECT_EQ(CUtilUI::GetAssetTypeByProductBuyType(currency), asset);

    EXPECT_EQ(CUtilUI::GetTopMenuTypeByAssetType(ASSET_TYPE::AT_EVENT_COIN_3), TOPMENU_MASKTYPE::TT_EVENT_COIN_03);
    EXPECT_EQ(CUtilUI::GetTopMenuTypeByAssetType(ASSET_TYPE::AT_GOLD), TOPMENU_MASKTYPE::TT_NONE);
    EXPECT_TRUE(CUtilUI::IsAlwaysEventCoin(ASSET_TYPE::AT_ALWAYS_EVENT_COIN_4));
    EXPECT_FALSE(CUtilUI::IsAlwaysEventCoin(ASSET_TYPE::AT_EVENT_COIN_1));
    // A reset type outside the known values yields the bare pattern, placeholders unfilled.
    EXPECT_EQ(CUtilUI::GetShopProductResetTypeName(PRODUCT_RESET_TYPE(99)), "{0}/{1}");
}

TEST_F(ShopAndGrowthTest, RecruitsOpenUpToTheFirstUnclearedDungeon) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="11"/> <Row ID="12"/> <Row ID="13"/>)");
    LoadRows(TEMPLET_TYPE::RecruitConditionTemplet, R"(<Row ID="1" ConditionLevel="1" DungeonID="11"/>
        <Row ID="2" ConditionLevel="2" DungeonID="12"/> <Row ID="3" ConditionLevel="3" DungeonID="13"/>)");
    EXPECT_FALSE(CUtilUI::GetRecruitCondition());
    EXPECT_EQ(CUtilUI::GetRecruitConditionLevel(), 0);

    // Dungeon 12 stays uncleared between 11 and 13. The level stops at 1 because the clear of 13
    // does not count past that gap.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 11, .ClearCount = 1});
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 13, .ClearCount = 1});
    EXPECT_EQ(CUtilUI::GetRecruitConditionLevel(), 1);
}

TEST_F(ShopAndGrowthTest, TheWorkshopIsLockedUntilItsRecipesAreAllLearnt) {
    LoadRows(TEMPLET_TYPE::FacilityTemplet, R"(
        <Row ID="1" Category="FCT_CRAFT" EnchantLevel="1" FacilityEnchantType="FET_CRAFT_OPEN" FacilityEnchantValue="1"/>
        <Row ID="2" Category="FCT_CRAFT" EnchantLevel="2" FacilityEnchantType="FET_CRAFT_RECIPE" FacilityEnchantValue="1"/>
        <Row ID="3" Category="FCT_CRAFT" EnchantLevel="3" FacilityEnchantType="FET_CRAFT_RECIPE" FacilityEnchantValue="3"/>)");
    CFacilityManager& facilities = CFacilityManager::Instance();
    EXPECT_TRUE(CUtilUI::IsCrafttingLock());
    // Each call passes the whole list of facilities held. Row 1 alone leaves crafting open, adding
    // row 2 with recipe value 1 locks it, and row 3, which brings the highest recipe value of 3,
    // opens it again.
    facilities.SetFacilityData({1});
    EXPECT_FALSE(CUtilUI::IsCrafttingLock());
    facilities.SetFacilityData({1, 2});
    EXPECT_TRUE(CUtilUI::IsCrafttingLock());
    facilities.SetFacilityData({1, 2, 3});
    EXPECT_FALSE(CUtilUI::IsCrafttingLock());
    // The manager is a singleton, so its facilities are dropped here to keep them from later
    // tests.
    facilities.Release();
}

TEST_F(ShopAndGrowthTest, RaidDungeonsCraftTheirElementsGear) {
    using enum DUNGEON_MODE;
    using enum ITEM_CRAFT_TYPE;
    // In the first raid, indexes 1 to 5 run through armor from earth to dark and 6 starts on
    // weapons; the second raid starts on weapons at 1. A mode that is neither raid gives the earth
    // weapon, even at index 3.
    const struct {
        DUNGEON_MODE mode;
        int index;
        ITEM_CRAFT_TYPE craft;
    } cases[] = {{DM_RAID_1, 1, ICT_ARMOR_EARTH},  {DM_RAID_1, 5, ICT_ARMOR_DARK},   {DM_RAID_1, 6, ICT_WEAPON_EARTH},
                 {DM_RAID_2, 1, ICT_WEAPON_EARTH}, {DM_RAID_2, 2, ICT_WEAPON_WATER}, {DM_RAID_2, 5, ICT_WEAPON_DARK},
                 {DM_TOWER, 3, ICT_WEAPON_EARTH}};
    for (const auto& [mode, index, craft] : cases) EXPECT_EQ(CUtilUI::RaidDungeonToCraftType(mode, index), craft);

    // The counts are not linear: level 3 gives 4, and levels 0 and 4, on either side of the range,
    // give 0.
    const std::pair<int, int> slots[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 0}};
    for (const auto& [level, count] : slots) EXPECT_EQ(CUtilUI::DetachmentLevelMaxCount(level), count);
}

}  // namespace

namespace {

TEST(CurrencyCultures, ACurrencyIsPaidInACountryThatUsesIt) {
    const std::optional<std::string> yen = CUtilUI::GetCultureInfosByCurrencySymbol("JPY");
    // Stops the test on an empty optional, which the next line would otherwise dereference.
    ASSERT_TRUE(yen);
    // Only the country suffix is checked, so the language part of the culture name may vary.
    EXPECT_TRUE(yen->ends_with("-JP")) << *yen;
    EXPECT_FALSE(CUtilUI::GetCultureInfosByCurrencySymbol("XYZ"));
    EXPECT_FALSE(CUtilUI::GetCultureInfosByCurrencySymbol(""));
}

}  // namespace

namespace {

struct EffectionOffersTest : WithService<TableTest> {};

// Only what the charge popup sells and can still be bought is offered, in record order, one of each product group.
TEST_F(EffectionOffersTest, OneOfEachGroupThatCanStillBeBoughtIsOffered) {
    // The shop's answer also carries the monthly spending limits, which are read by age.
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PURCHASE_LIMIT_AGE_1" ValueString="16"/>
        <Row ID="PURCHASE_LIMIT_AGE_2" ValueString="20"/> <Row ID="PURCHASE_LIMIT_PRICE_1" ValueString="5000"/>
        <Row ID="PURCHASE_LIMIT_PRICE_2" ValueString="20000"/>)");
    // Rows 9003, 9005 and 9006 each miss one condition: already bought once of the 1 allowed, not
    // sold in the charge popup, or another goods type. Rows 9004 and 9002 share group 5, and 9002
    // is the one offered although 9004 is written first. Row 9001 names no group and is still
    // offered.
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(
        <Defaults ProductCategory="PC_TICKET" ProductGoodsType="PGT_EFFECTION" ChargePopupShop="1" MaxBuyCount="1"/>
        <Row ID="9004" ProductGroupID="5"/> <Row ID="9002" ProductGroupID="5"/> <Row ID="9001"/>
        <Row ID="9003"/> <Row ID="9005" ChargePopupShop="0"/> <Row ID="9006" ProductGoodsType="PGT_TICKET"/>)");
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":9001,"BuyCount":0},{"ProductID":9002,"BuyCount":0},
        {"ProductID":9003,"BuyCount":1},{"ProductID":9004,"BuyCount":0},{"ProductID":9005,"BuyCount":0},
        {"ProductID":9006,"BuyCount":0}]})");

    // The list is handed back before the shop has answered and is filled later through the same
    // pointer, so the test keeps it and runs until it is no longer empty.
    const auto offers = CUtilUI::GetEffectionBuyList();
    ASSERT_TRUE(RunUntil([&] { return !offers->empty(); }));
    std::vector<int> ids;
    for (const Shared<CShopProductData>& product : *offers) ids.push_back(product->ProductID);
    EXPECT_EQ(ids, (std::vector{9001, 9002}));
}

}  // namespace
