#include "features/shop/messages/shop_messages.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/shop_manager.h"
#include "net/service_test.h"

namespace {

struct ShopMessagesTest : WithService<TableTest> {
    ShopMessagesTest() {
        LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Row ID="1" ProductCategory="PC_NORMAL" PriceValue="100"/>)");
        // Every shop answer sets the monthly limit of minors from these.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PURCHASE_LIMIT_AGE_1" ValueString="16"/>
            <Row ID="PURCHASE_LIMIT_PRICE_1" ValueString="5000"/><Row ID="PURCHASE_LIMIT_AGE_2" ValueString="20"/>
            <Row ID="PURCHASE_LIMIT_PRICE_2" ValueString="10000"/>)");
        CShopManager::Instance()->Release();
        CNoticeManager::Instance()->SetShopIgnore({});
    }
    ~ShopMessagesTest() override {
        CNoticeManager::Instance()->SetShopIgnore({});
        CShopManager::Instance()->Release();
    }
};

// An answer that leaves a list out changes nothing of what the list would hold, while an ignore list that comes back
// empty opens again everything that the one before closed.
TEST_F(ShopMessagesTest, AnAnswerWithoutItsListsKeepsTheProductsAndAnEmptyIgnoreListReopensEverything) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo(), R"({"ProductList":[{"ProductID":1,"BuyCount":2}]})"));
    const auto product = CShopManager::Instance()->GetProductData(1);
    ASSERT_TRUE(product);
    ASSERT_TRUE(Send(CWebREQ_ShopInfo(), "{}"));
    EXPECT_EQ(CShopManager::Instance()->GetProductData(1), product);
    EXPECT_EQ(product->BuyCount, 2);

    ASSERT_TRUE(Send(CWebREQ_ShopIgnore(), R"({"ShopIgnoreList":[{"ProductCategory":0,"PIDList":[1],"State":1}]})"));
    EXPECT_TRUE(CNoticeManager::Instance()->IsShopLocked(1));
    EXPECT_TRUE(CNoticeManager::Instance()->IsShopLocked(PRODUCT_CATEGORY::PC_NORMAL));
    ASSERT_TRUE(Send(CWebREQ_ShopIgnore(), "{}"));
    EXPECT_FALSE(CNoticeManager::Instance()->IsShopLocked(1));
    EXPECT_FALSE(CNoticeManager::Instance()->IsShopLocked(PRODUCT_CATEGORY::PC_NORMAL));
}

// The codes that say an offer cannot be opened again are the offer manager's to know: the player is told nothing.
TEST_F(ShopMessagesTest, AnOfferThatCannotBeOpenedTellsThePlayerNothing) {
    for (const int code : {7202, 7203, 7204}) {
        CWebREQ_ShopPopupRegister request;
        request.ProductID = 1;
        EXPECT_FALSE(Send(request, ServiceReply::Code(code))) << code;
        EXPECT_TRUE(Screen->Prompts.empty()) << code;
    }
}

}  // namespace
