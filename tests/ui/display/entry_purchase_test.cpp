/*
 * Tests the popup that sells extra dungeon entries, from the shop's stubbed answer through the box
 * the player taps to the request sent. The fixture loads the spending limits and three products of
 * one category, and AnswerShop sets how often the first of them has been bought. Each test puts
 * its answers in place before it opens the popup, then checks both what the box shows and which
 * requests went out.
 */
#include "base/format.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "net/service_test.h"
#include "player/player_enums.h"
#include "ui/display/shop_helpers.h"
#include "ui/ui_test.h"

namespace {

struct EntryPurchase : WithService<UITest> {
    EntryPurchase() {
        // The shop's answer also carries the monthly spending limits, which are read by age.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PURCHASE_LIMIT_AGE_1" ValueString="16"/>
            <Row ID="PURCHASE_LIMIT_AGE_2" ValueString="20"/> <Row ID="PURCHASE_LIMIT_PRICE_1" ValueString="5000"/>
            <Row ID="PURCHASE_LIMIT_PRICE_2" ValueString="20000"/>)");
        // The rows stand out of level order, 3, 1, 2, so taking the first row of the table would
        // offer 9103 at 3000. With MaxBuyCount 1, a single purchase sells a level out.
        LoadRows(TEMPLET_TYPE::ProductTemplet, R"(
            <Defaults ProductCategory="PC_ADD_ENTRY_COUNT" ProductGoodsType="PGT_TICKET" ProductGoodsID="1"
                      ProductBuyType="PBT_CRYSTAL" MaxBuyCount="1"/>
            <Row ID="9103" ProductGroupLevel="3" PriceValue="3000"/> <Row ID="9101" ProductGroupLevel="1" PriceValue="1000"/>
            <Row ID="9102" ProductGroupLevel="2" PriceValue="2000"/>)");
    }

    // Doubled braces are literal ones to Format, and {0} is the one value filled in. With
    // firstBought 1 product 9101 is sold out, which leaves 9102 at 2,000 as the lowest level.
    void AnswerShop(int firstBought) {
        Service.Answer("shop/info", Format(R"({{"ProductList":[{{"ProductID":9101,"BuyCount":{0}}},
            {{"ProductID":9102,"BuyCount":0}},{{"ProductID":9103,"BuyCount":0}}]}})",
                                           firstBought));
    }

    // Gives null for an id the shop does not list. The tests dereference the result at once, so
    // they may ask just for ids loaded above.
    static Shared<CShopProductData> Product(int id) {
        for (const auto& product : CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_ADD_ENTRY_COUNT))
            if (product->ProductID == id) return product;
        return nullptr;
    }
};

// The cheapest level still on sale is offered at its full price; a yes buys one of it, and the count is raised.
TEST_F(EntryPurchase, TheLowestLevelOnSaleIsBoughtOnceOnYes) {
    AnswerShop(1);
    Service.Answer("shop/buy", "{}");
    CUtilUI::ShowEntryAddCountPopup(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE);
    Play({"wait CUIMessageBox/Yes", "expect CUIMessageBox/Price/m_PriceText 2,000", "tap CUIMessageBox/Yes",
          "expect CUIMessageBox/Message \"" + GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_RESULT") + "\""});
    const auto sent = Service.Requests("shop/buy");
    // Must be an ASSERT: front() below may not be called on an empty list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front()["ProductID"].AsInt64(), 9102);
    EXPECT_EQ(sent.front()["BuyCount"].AsInt64(), 1);
    EXPECT_EQ(sent.front()["SelectIndex"].AsInt64(), 0);
    // The purchase was answered with an empty object, so this count cannot have been read from the
    // answer.
    EXPECT_EQ(Product(9102)->BuyCount, 1);
}

// A no sends nothing; with every level sold out the player is told so and nothing is asked.
TEST_F(EntryPurchase, NoAndSoldOutBuyNothing) {
    AnswerShop(0);
    CUtilUI::ShowEntryAddCountPopup(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE);
    Play({"wait CUIMessageBox/No", "expect CUIMessageBox/Price/m_PriceText 1,000", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());

    // Product hands out a shared pointer, so these writes reach the manager's own products and the
    // next popup finds all three sold out.
    for (const int id : {9101, 9102, 9103}) Product(id)->BuyCount = 1;
    CUtilUI::ShowEntryAddCountPopup(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE);
    Play({"expect CUIMessageBox/Message \"" + GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_COMPLETE") + "\"",
          "gone CUIMessageBox/No"});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());
}

}  // namespace
