#include "ui/shop/product_buy_popup.h"

#include "data/shop/product_tables.h"
#include "engine/ui/text.h"
#include "features/home_base/personal_shop_product.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/common_define.h"
#include "foundation/text.h"
#include "player/player.h"
#include "server/server_test.h"
#include "ui/display/number_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

namespace {

constexpr int GoldBundle = 7800030;         // 5,000 gold, one a player.
constexpr int HalfPriceMaterial = 7800024;  // Half price for its first purchase.
constexpr int BingoPoints = 9085901;        // Ten bingo points for 20 crystals, five a day.

/// The buy popup of the sample shop, opened by a shop that grants a discount of its own or by one that does not.
class ProductBuyPopupTest : public ServerTest {
protected:
    ProductBuyPopupTest() { EXPECT_TRUE(Send(CWebREQ_ShopInfo())); }

    Handle<CUIShopProductBuyPopup> OpenPopup(int productID, int grantedRate) {
        const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
        const auto product = CShopManager::Instance()->GetProductData(productID);
        if (grantedRate < 0)
            popup->Open(product, [](Shared<CShopProductData>, int) {});
        else
            popup->Open(CUIShopProductBuyPopupDataBuilder()
                            .SetProductData(product)
                            .SetDiscountRate(uint8_t(grantedRate))
                            .SetEndBuyCallBack([this](Shared<CShopProductData>, int count) { m_Bought = count; })
                            .Build());
        EXPECT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
        return popup;
    }
    static Handle<Node> Find(const Handle<CUIShopProductBuyPopup>& popup, const char* name) {
        return popup->GetNode()->FindByName(name);
    }
    static std::string TextOf(const Handle<CUIShopProductBuyPopup>& popup, const char* name) {
        return Find(popup, name)->GetComponent<Text>()->GetText();
    }

    int m_Bought = 0;
};

TEST_F(ProductBuyPopupTest, AShopsOwnDiscountShowsTheFullPriceBesideItsRateUnlessTheProductsOwnDiscountApplies) {
    struct Case {
        int product, grantedRate;
        bool mark, fullPrice, discountButton;
        const char* rate;
    };
    for (const Case c :
         {Case{GoldBundle, -1, false, false, false, ""}, Case{GoldBundle, 0, false, false, false, ""},
          Case{GoldBundle, 20, true, true, false, "-20%"}, Case{HalfPriceMaterial, 20, true, false, true, "50%"}}) {
        const auto popup = OpenPopup(c.product, c.grantedRate);
        const std::string label = std::to_string(c.product) + " at " + std::to_string(c.grantedRate);
        EXPECT_EQ(Find(popup, "DiscountMark")->IsActive(), c.mark) << label;
        EXPECT_EQ(Find(popup, "FullPrice")->IsActive(), c.fullPrice) << label;
        EXPECT_EQ(Find(popup, "BuyDiscounted")->IsActive(), c.discountButton) << label;
        if (c.mark) EXPECT_EQ(TextOf(popup, "Rate"), c.rate) << label;
        if (c.fullPrice) EXPECT_EQ(TextOf(popup, "FullPrice"), CUtilUI::GetNumberText(5000)) << label;
        popup->Close();
        ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));
    }
    // The shops' road confirms through the callback that its data carries.
    OpenPopup(GoldBundle, 20)->OnClickBuy();
    EXPECT_EQ(m_Bought, 1);
}

// The product's own discount holds for its first purchases: the button shows the full and the halved price and how
// many of those purchases remain; once they are used the plain button and the full price come back.
TEST_F(ProductBuyPopupTest, TheProductsOwnDiscountButtonCountsItsDiscountedPurchasesDown) {
    const auto product = CShopManager::Instance()->GetProductData(HalfPriceMaterial);
    ASSERT_EQ(product->BuyCount, 0);
    auto popup = OpenPopup(HalfPriceMaterial, -1);
    EXPECT_TRUE(Find(popup, "BuyDiscounted")->IsActive());
    EXPECT_FALSE(Find(popup, "Buy")->IsActive());
    EXPECT_EQ(TextOf(popup, "Before"), CUtilUI::GetNumberText(200));
    EXPECT_EQ(TextOf(popup, "After"), CUtilUI::GetNumberText(100));
    EXPECT_EQ(TextOf(popup, "Remain"), GetML("SYS_DISCOUNT_PURCHASE_COUNT", 1, 1));
    popup->Close();
    ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));

    product->BuyCount = 1;
    popup = OpenPopup(HalfPriceMaterial, -1);
    EXPECT_FALSE(Find(popup, "BuyDiscounted")->IsActive());
    EXPECT_TRUE(Find(popup, "Buy")->IsActive());
    EXPECT_EQ(TextOf(popup, "Cost"), CUtilUI::GetNumberText(200));
}

// The personal shop's road shows the drawn price, which is already discounted, with the drawn rate and the full price
// beside it; a slot drawn without a discount shows its price alone.
TEST_F(ProductBuyPopupTest, APersonalShopSlotShowsItsDrawnPriceAndRate) {
    const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    for (const int rate : {25, 0}) {
        WSProductPersonalSimpleData drawn;
        drawn.ProductID = 8320104;  // 8,000 gold
        drawn.DiscountRate = uint8_t(rate);
        const int goods = ProductTables::Instance().GetProductTemplet(drawn.ProductID)->ProductGoodsID;
        const auto slot =
            MakeShared<CPersonalShopProductData>(drawn, WSPersoanlShopItemData{.Num = 2, .ItemID = goods}, 2);
        int bought = 0;
        popup->Open(slot, [&bought](Shared<CShopProductData>, int count) { bought = count; });
        ASSERT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
        const std::string label = "at " + std::to_string(rate);
        EXPECT_TRUE(Find(popup, "Normal")->IsActive()) << label;
        EXPECT_EQ(TextOf(popup, "Cost"), CUtilUI::GetNumberText(rate ? 6000 : 8000)) << label;
        EXPECT_EQ(Find(popup, "DiscountMark")->IsActive(), rate != 0) << label;
        EXPECT_EQ(Find(popup, "FullPrice")->IsActive(), rate != 0) << label;
        if (rate) EXPECT_EQ(TextOf(popup, "Rate"), "-25%");
        if (rate) EXPECT_EQ(TextOf(popup, "FullPrice"), CUtilUI::GetNumberText(8000));
        popup->OnClickBuy();
        EXPECT_EQ(bought, 1) << label;
        ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));
    }
}

// What the goods thumbnails show hangs on the goods type and, for some types, on the road that opened the popup: the
// shops' road draws affection but no event points, the plain road the reverse; a type the popup does not draw hides
// its slot, and a second ticket is not marked as a reward.
TEST_F(ProductBuyPopupTest, TheGoodsThumbnailsFollowTheGoodsTypeAndTheRoad) {
    using enum PRODUCT_GOODS_TYPE;
    using enum UI_REWARD_ITEM_TYPE;
    const auto sample = CShopManager::Instance()->GetProductData(GoldBundle);
    ASSERT_TRUE(sample);
    struct Case {
        PRODUCT_GOODS_TYPE goods;
        bool builder, shown;
        UI_REWARD_ITEM_TYPE type;
        bool reward, productID;
    };
    for (const Case c : {Case{PGT_EFFECTION, true, true, UIT_EFFECTION, false, false},
                         Case{PGT_EFFECTION, false, false, {}, false, false},
                         Case{PGT_EVENT_GAME_POINT, false, true, UIT_EVENT_GAME_POINT, true, false},
                         Case{PGT_EVENT_GAME_POINT, true, false, {}, false, false},
                         Case{PGT_IRREGULAR_INFILTRATE_ITEM, false, true, UIT_AT_IRREGULAR_ITEM, false, true},
                         Case{PGT_IRREGULAR_INFILTRATE_ITEM, true, true, UIT_AT_IRREGULAR_ITEM, false, false},
                         Case{PGT_COSTUME, true, true, UIT_COSTUME, false, false},
                         Case{PGT_CHARACTER, false, false, {}, false, false}}) {
        SCOPED_TRACE(EnumName(c.goods) + (c.builder ? " by the shops' road" : " by the plain road"));
        CProductTemplet row = *sample->Templet;
        row.ProductGoodsType = c.goods;
        // The event game's type stands for its id where the game has no record: 1 is the bingo's points.
        row.ProductGoodsID = c.goods == PGT_EVENT_GAME_POINT ? 1 : 7;
        row.QuantityType = 0;
        row.ProductGoodsType2 = PGT_TICKET;
        row.ProductGoodsID2 = 1;
        row.ProductGoodsValue2 = 3;
        const auto product = MakeShared<CShopProductData>();
        product->Templet = &row;
        product->ProductID = row.ID;
        const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
        if (c.builder)
            popup->Open(CUIShopProductBuyPopupDataBuilder().SetProductData(product).Build());
        else
            popup->Open(product, [](Shared<CShopProductData>, int) {});
        ASSERT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
        const auto& slot = popup->ItemSlot();
        EXPECT_EQ(slot->GetNode()->IsActive(), c.shown);
        if (c.shown) {
            EXPECT_EQ(slot->ItemType, c.type);
            EXPECT_EQ(slot->IsRewardItem(), c.reward);
            EXPECT_EQ(slot->ProductTempletID, c.productID ? row.ID : 0);
        }
        const auto second = Find(popup, "Goods2")->GetComponent<CUIItemThumbnailSlot>();
        EXPECT_TRUE(second->GetNode()->IsActive());
        EXPECT_EQ(second->ItemCount, 3);
        EXPECT_FALSE(second->IsRewardItem());
        popup->Close();
        ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));
    }
}

// The count layout offers what the limit leaves and the gold pays for, at least one; the step buttons stop at its ends.
TEST_F(ProductBuyPopupTest, TheCountIsHeldToTheLimitAndTheGoldAndTheStepsStopAtItsEnds) {
    const auto sample = CShopManager::Instance()->GetProductData(GoldBundle);
    ASSERT_TRUE(sample);
    struct Case {
        int64_t gold;
        int price, limit, bought, most;
    };
    for (const Case c : {Case{250, 100, 10, 0, 2}, Case{50, 100, 10, 0, 1}, Case{100000, 100, 10, 4, 6},
                         Case{100000, 100, 0, 0, CCommonDefine::BASIC_MAX_BUY_COUNT()}, Case{0, 0, 10, 3, 7}}) {
        SCOPED_TRACE(std::to_string(c.gold) + " gold, " + std::to_string(c.price) + " a unit, " +
                     std::to_string(c.bought) + " of " + std::to_string(c.limit) + " bought");
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, c.gold);
        CProductTemplet row = *sample->Templet;
        row.QuantityType = 1;
        row.ProductBuyType = PRODUCT_BUY_TYPE::PBT_GOLD;
        row.PriceValue = c.price;
        row.MaxBuyCount = c.limit;
        row.DiscountRate = 0;
        const auto product = MakeShared<CShopProductData>();
        product->Templet = &row;
        product->ProductID = row.ID;
        product->BuyCount = int16_t(c.bought);
        const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
        popup->Open(product, [](Shared<CShopProductData>, int) {});
        ASSERT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
        EXPECT_EQ(popup->MaxCount(), c.most);
        popup->OnClickLeftCount();
        EXPECT_EQ(popup->CurrentCount(), 1);
        popup->OnClickMaxCount();
        popup->OnClickRightCount();
        EXPECT_EQ(popup->CurrentCount(), c.most);
        EXPECT_EQ(TextOf(popup, "Total"),
                  c.price == 0 ? GetML("SYS_SHOP_PRICE_FREE") : CUtilUI::GetNumberText(int64_t(c.price) * c.most));
        popup->Close();
        ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));
    }
}

// A bingo's points are offered no further than the last point target needs, rounded up to whole purchases, and the
// daily limit then takes off what was bought already today.
TEST_F(ProductBuyPopupTest, ABingoPointCountReachesTheLastTargetAndTheLimitTakesOffTheDaysPurchases) {
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 100000);
    CMissionManager::Instance().Initialize();
    const auto missions = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT);
    ASSERT_TRUE(missions && !missions->MissionTaskList.empty());
    const auto last =
        std::ranges::max(missions->MissionTaskList, {}, [](const auto& task) { return task->Templet->Value; });
    ASSERT_EQ(last->Templet->Value, 100);
    const auto row = ProductTables::Instance().GetProductTemplet(BingoPoints);
    ASSERT_TRUE(row);
    struct Case {
        int64_t points;
        int bought, most;
    };
    // Ten points a purchase, five purchases a day.
    for (const Case c : {Case{79, 0, 3}, Case{79, 1, 2}, Case{40, 3, 2}, Case{0, 0, 5}, Case{100, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.bought) + " bought today");
        last->CurrentValue = c.points;
        const auto product = MakeShared<CShopProductData>();
        product->Templet = row;
        product->ProductID = row->ID;
        product->BuyCount = int16_t(c.bought);
        const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
        popup->Open(product, [](Shared<CShopProductData>, int) {});
        ASSERT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
        EXPECT_EQ(popup->MaxCount(), c.most);
        popup->Close();
        ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));
    }
    last->CurrentValue = 0;
}

}  // namespace
