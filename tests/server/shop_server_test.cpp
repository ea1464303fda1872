#include "server/shop_server_test.h"
#include "engine/services/store.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/common_define.h"
#include "foundation/text.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/shop/shop_cells.h"

namespace {

class ShopPurchaseServerTest : public ShopServerTest {};

TEST_F(ShopPurchaseServerTest, ForgedPurchasesAreRefusedWithNothingCharged) {
    // The gold chest sells once; buying it takes the one purchase that it allows.
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800030, 1)));
    const int64_t crystals = Crystals();
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);

    const struct {
        int product;
        int count;
    } forged[] = {
        {7800030, 1},  // sold out
        {7800042, 1},  // the second step of a chain before the first
        {7800027, 1},  // its sale has ended
        {7800028, 1},  // its sale has not begun
        {7800022, 4},  // more than its daily limit of three
        {7800022, 0},  // no count at all
        {7800029, 1},  // needs a hero who is not owned
        {7800001, 1},  // sold for money, which this request does not carry
    };
    for (const auto& c : forged) ExpectRefused(CWebREQ_ShopBuy(c.product, c.count));

    EXPECT_EQ(Crystals(), crystals);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    ExpectAgreement();
}

TEST_F(ShopPurchaseServerTest, TheDiscountCoversAWholePurchaseBeforeItsCountIsSpentAndAChainSellsItsStepsInOrder) {
    const int64_t crystals = Crystals();
    // 200 crystals, half off while fewer than one purchase was made: the first purchase of two is wholly discounted,
    // as the game shows its price, and the next pays in full.
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800024, 2)));
    EXPECT_EQ(Crystals(), crystals - 200);
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800024, 1)));
    EXPECT_EQ(Crystals(), crystals - 200 - 200);

    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800041, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800042, 1)));
    ExpectRefused(CWebREQ_ShopBuy(7800041, 1));
    ExpectAgreement();
}

TEST_F(ShopPurchaseServerTest, AReceiptIsGrantedOnceAndAForgedOneNever) {
    const int64_t paid = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
    const std::string receipt = StoreReceipt(7800001);

    ExpectRefused(CWebREQ_ShopPackageBuy(7800001, 1, "7800001|first-payment|forged"));
    ExpectRefused(CWebREQ_ShopPackageBuy(7800003, 1, receipt));  // a receipt for another product
    ExpectRefused(CWebREQ_ShopPackageBuy(7800001, 1));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), paid);

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7800001, 1, receipt)));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), paid + 60);
    // Sent again, as after a lost answer: it is answered, and nothing more is granted.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7800001, 1, receipt)));
    ExpectAgreement();
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), paid + 60);
}

TEST_F(ShopPurchaseServerTest, APaymentLeftUnfinishedIsGrantedWithTheNextShopInformation) {
    CShopManager::ConnectStorePayments();
    auto& store = GetSystem<LocalStoreService>();
    bool paid = false;
    store.Purchase("7800003", "1,100 Crystals", "$9.99",
                   [&](const ServiceResult& result) { paid = result.Succeeded(); });
    ASSERT_TRUE(RunUntil([&] { return paid; }));
    ASSERT_EQ(store.UnfinishedReceipts().size(), 1u);
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);

    // The game closed before the grant was asked for; the next shop information finishes it.
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    ASSERT_TRUE(RunUntil([&] { return store.UnfinishedReceipts().empty(); }));
    LoadAccount();
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), crystals + 1100);

    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));  // nothing is left to send again
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), crystals + 1100);
}

TEST_F(ShopPurchaseServerTest, ACancelledOrRefusedPaymentLeavesNoReceipt) {
    auto& store = GetSystem<LocalStoreService>();
    store.AnswerNext("Purchase", ServiceResult::Canceled());
    store.FailNext("Purchase", 3, "Payment declined.");
    int answers = 0;
    for (int i = 0; i < 2; ++i)
        store.Purchase("7800001", "60 Crystals", "$0.99", [&](const ServiceResult& result) {
            EXPECT_FALSE(result.Succeeded());
            ++answers;
        });
    ASSERT_TRUE(RunUntil([&] { return answers == 2; }));
    EXPECT_TRUE(store.UnfinishedReceipts().empty());
}

}  // namespace

namespace {

TEST_F(ShopPurchaseServerTest, TheCountAndTheLimitLineFollowWhatIsLeft) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const CShopManager& shop = *CShopManager::Instance();
    // Without a limit the count goes up to the game's usual most, never to 0 or below.
    const auto gold = shop.GetProductData(7800021);
    ASSERT_TRUE(gold);
    EXPECT_TRUE(CUIShopProductBuyPopup::IsSoldInQuantities(*gold));
    EXPECT_EQ(CUIShopProductBuyPopup::MaxCount(*gold), CCommonDefine::BASIC_MAX_BUY_COUNT());

    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800022, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto draught = shop.GetProductData(7800022);
    EXPECT_EQ(CUIShopProductBuyPopup::MaxCount(*draught), 2);
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800022, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_FALSE(CUIShopProductBuyPopup::IsSoldInQuantities(*draught));  // one left: no count to choose

    // A discount without a limit that is used up leaves no line, where a count of "-2/0" would be wrong.
    const auto notes = shop.GetProductData(7800031);
    bool frame = false;
    EXPECT_EQ(CUIShopScrollCell::LimitLabel(*notes, frame), GetML("SYS_DISCOUNT_PURCHASE_COUNT", 2, 2));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800031, 3)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(CUIShopScrollCell::LimitLabel(*notes, frame), "");
    EXPECT_TRUE(frame) << "the frame of a discount count stays";
}

}  // namespace

namespace {

TEST_F(ShopPurchaseServerTest, AMinorsMonthlyCapAndTheBirthDateAreTheServersToKeep) {
    CWebREQ_ShopDateOfBirth birth;
    birth.BirthDay = "2011-06-01";  // thirteen: the younger band, which may spend 5,000 a month
    ASSERT_TRUE(Send(birth));
    birth.BirthDay = "1990-06-01";
    ExpectRefused(birth);  // given once, it stays

    const int64_t paid = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
    ExpectRefused(CWebREQ_ShopPackageBuy(7800003, 1, StoreReceipt(7800003)));
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7800001, 1, StoreReceipt(7800001))));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), paid + 60);

    const auto info = Send(CWebREQ_ShopInfo());
    ASSERT_TRUE(info);
    ASSERT_TRUE(info.Result()->PurchaseMonthlyPrice);
    EXPECT_EQ(info.Result()->PurchaseMonthlyPrice->Price, 1200);
    EXPECT_EQ(info.Result()->PurchaseMonthlyPrice->BirthDay, "2011-06-01");
}

}  // namespace

namespace {

TEST_F(ShopPurchaseServerTest, AReceiptWhoseAnswerWasLostBringsItsGoodsWithoutARestart) {
    const int64_t paid = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
    // The server grants, the answer is lost, and the request sent again finds the receipt granted already.
    Local.Inject({"shop/packageBuy", FaultKind::Drop, 0, 1});
    const auto sent = CNetwork::Request(CWebREQ_ShopPackageBuy(7800001, 1, StoreReceipt(7800001)));
    ASSERT_TRUE(RunUntil([&] {
        Screen->PressAll(true);
        return sent.IsDone() && CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) == paid + 60;
    }));
    Local.ClearFaults();
    TakeError("");
    ExpectAgreement();
}

TEST_F(ShopPurchaseServerTest, AFullBagAndAClosedProductAreRefusedWithNothingCharged) {
    Local.PutInState(CPlayer::UserUID(), "inventory-full");
    Local.PutInState(CPlayer::UserUID(), "shop-closed");
    LoadAccount();
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int64_t crystals = Crystals();
    ExpectRefused(CWebREQ_ShopBuy(7800032, 1));      // a piece of equipment, with no slot left
    ExpectRefused(CWebREQ_ShopBuy(7800025, 1));      // closed by the operator
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800024, 1)));  // what stacks needs no slot
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(Crystals(), crystals - 100);
    ExpectAgreement();

    const auto closed = Send(CWebREQ_ShopIgnore());
    ASSERT_TRUE(closed);
    ASSERT_EQ(closed.Result()->ShopIgnoreList.size(), 2u);
    EXPECT_EQ(closed.Result()->ShopIgnoreList[0].PIDList, std::vector<int>{7800025});
}

TEST_F(ShopPurchaseServerTest, EquipmentSellsWhileThereIsRoomAndASoldOutProductSaysWhenItSellsAgain) {
    ExpectRefused(CWebREQ_ShopBuy(7800032, 2));  // the answer would carry only one of them
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800032, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800032, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800022, 3)));
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const auto whetstones = [] { return CPlayer::ItemInventory().GetItemFromTempleteID(21101)->Quantity; };
    const int before = whetstones();
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7800033, 2)));  // gold, and whetstones beside it
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 10000);
    EXPECT_EQ(whetstones(), before + 4);
    const auto info = Send(CWebREQ_ShopInfo());
    ASSERT_TRUE(info);
    const auto& list = *info.Result()->ProductList;
    const auto state = [&](int id) { return *std::ranges::find(list, id, &WSProductSimpleData::ProductID); };
    EXPECT_EQ(state(7800022).BuyCount, 3);
    EXPECT_EQ(DateTime::Parse(state(7800022).ResetTime), CPlayer::m_ResetTimeDaily + TimeSpan::FromDays(1));
    EXPECT_EQ(state(7800032).ResetTime, "");  // sold out for good: nothing resets
    EXPECT_EQ(state(7800024).ResetTime, "");  // still on sale this week
    ExpectAgreement();
}

}  // namespace

namespace {

TEST_F(ShopPurchaseServerTest, TheStoreIsNotAskedToTakeMoneyForWhatTheServerWouldRefuse) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    // Closed after the shop was shown, which the client does not know of.
    Local.PutInState(CPlayer::UserUID(), "shop-closed");
    LoadAccount();
    auto& store = GetSystem<LocalStoreService>();
    const size_t calls = store.Calls().size();

    // The server refuses before the store is asked.
    const auto refused = CShopManager::Instance()->PurchaseProduct(7800003);
    ASSERT_TRUE(RunUntil([&] {
        Screen->PressAll(true);
        return refused->IsDone;
    }));
    TakeError("");
    EXPECT_FALSE(refused->Result());
    EXPECT_EQ(store.Calls().size(), calls);
    EXPECT_TRUE(store.UnfinishedReceipts().empty());

    ExpectAgreement();
}

}  // namespace

TEST_F(ShopPurchaseServerTest, AnEventShopSellsOnlyWhileItsEventRunsAndItsChainInOrder) {
    Local.PutInState(CPlayer::UserUID(), "shop-contents");
    LoadAccount();
    const auto coins = [] { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EVENT_COIN_1); };
    ExpectRefused(CWebREQ_ShopBuy(7850021, 1));  // the spring events have not begun

    Local.SetTime(DateTime(2025, 3, 2, 12, 0, 0));
    LoadAccount();
    const int64_t before = coins();
    const struct {
        int product;
        int count;
    } forged[] = {
        {7850023, 1},   // the second step of the chain before the first
        {7850022, 2},   // more of a step than it sells
        {7850021, 31},  // more than the coins held pay for
        {7850031, 4},   // more than the second event's daily limit
    };
    for (const auto& c : forged) ExpectRefused(CWebREQ_ShopBuy(c.product, c.count));
    EXPECT_EQ(coins(), before);

    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7850022, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(7850023, 1)));
    ExpectRefused(CWebREQ_ShopBuy(7850022, 1));  // a step bought out does not sell again
    EXPECT_EQ(coins(), before - 100 - 150);

    Local.SetTime(DateTime(2025, 4, 2, 12, 0, 0));
    LoadAccount();
    ExpectRefused(CWebREQ_ShopBuy(7850024, 1));  // the events are over
    EXPECT_EQ(coins(), before - 250);
    ExpectAgreement();
}
