/*
 * Sends personal shop requests to the test server and checks both its answers and the player state
 * the client holds afterwards. Each test starts from the same prepared account, asks for the shop
 * first so that its product list is filled, then buys or redraws and compares the crystals with
 * the amount noted before. Slots are read by index from zero, while a purchase names its slot by
 * the product's own number.
 */
#include "features/home_base/personal_shop_product.h"
#include "features/home_base/personal_shops.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "server/server_test.h"

namespace {

constexpr int Pieces = 8320105;  // slot 3's only product, 60 crystals at a drawn 25 per cent off

class PersonalShopsServerTest : public ServerTest {
protected:
    PersonalShopsServerTest() {
        // The state must be in place before LoadAccount, or the tests would begin from some other
        // account.
        Local.PutInState(CPlayer::UserUID(), "home-base-shop");
        LoadAccount();
    }

    static CFacilityManager::CPersonalShop& Shop() { return CFacilityManager::PersonalShop(); }
    static int64_t Crystals() { return CPlayer::GetCrystalAssetQuantity(); }

    // A refusal also raises a prompt, so this presses it away and takes the error before
    // returning; several refusals can then follow one another in a test.
    void ExpectRefused(const CWebREQ_ShopBuy& request, std::string_view why) {
        const auto answer = Send(request);
        EXPECT_FALSE(answer.IsSucceeded()) << why;
        EXPECT_EQ(answer.resData().ErrMessage, why);
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

TEST_F(PersonalShopsServerTest, TheServerDrawsTheOpenSlotsAndSellsASlotOnceAtItsOwnDiscount) {
    ASSERT_TRUE(Send(CWebREQ_PersonalShopInfo()));
    ASSERT_EQ(Shop().ProductList.size(), 5u);
    EXPECT_EQ(Shop().ShopSlotCount(), 3);
    for (size_t slot = 0; slot < 3; ++slot) EXPECT_GT(Shop().ProductList[slot]->ProductID, 0) << slot;
    EXPECT_EQ(Shop().ProductList[3]->ProductID, 0);  // opens with the stall's first expansion
    const auto pieces = Shop().ProductList[2];
    ASSERT_EQ(pieces->ProductID, Pieces);
    EXPECT_EQ(pieces->DiscountRate, 25);
    // 60 less 25 per cent is 60 - 15 = 45, the amount the purchase below must take.
    EXPECT_EQ(pieces->Price(), 45);

    const int64_t crystals = Crystals();
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(Pieces, 1, pieces->Num)));
    EXPECT_EQ(Crystals(), crystals - 45);
    ExpectRefused(CWebREQ_ShopBuy(Pieces, 1, pieces->Num), "that is more than may be bought");
    EXPECT_EQ(Crystals(), crystals - 45);
    // Asking again checks that the purchase was counted in the shop's own data, not only paid for.
    ASSERT_TRUE(Send(CWebREQ_PersonalShopInfo()));
    EXPECT_EQ(Shop().ProductList[2]->BuyCount, 1);
    ExpectAgreement();
}

TEST_F(PersonalShopsServerTest, AForgedPurchaseChangesNothing) {
    ASSERT_TRUE(Send(CWebREQ_PersonalShopInfo()));
    const auto first = Shop().ProductList[0];
    const int64_t crystals = Crystals();
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    // With three slots open, 3 is a real slot with other goods, while 4 and 0 fall just outside
    // the range on either side.
    ExpectRefused(CWebREQ_ShopBuy(first->ProductID, 1, 3), "that slot holds another product");
    ExpectRefused(CWebREQ_ShopBuy(first->ProductID, 1, 4), "there is no such open slot");
    // Product and slot match here, so the count of 2 alone causes the refusal.
    ExpectRefused(CWebREQ_ShopBuy(first->ProductID, 2, first->Num), "that is more than may be bought");
    ExpectRefused(CWebREQ_ShopBuy(Pieces, 1, 0), "there is no such open slot");
    EXPECT_EQ(Crystals(), crystals);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    ExpectAgreement();
}

TEST_F(PersonalShopsServerTest, PaidRedrawsCostMoreEachTimeAndEndWithTheDaysCount) {
    ASSERT_TRUE(Send(CWebREQ_PersonalShopInfo()));
    ASSERT_EQ(Shop().MaxRefreshCount(), 3);
    const int64_t crystals = Crystals();
    for (const int price : {10, 20, 30}) {
        // The price is read before each redraw: 10, 20, then 30, which makes the 60 checked below.
        EXPECT_EQ(Shop().GetRefreshCost(), price);
        ASSERT_TRUE(Send(CWebREQ_PersonalShopRefresh()));
    }
    EXPECT_EQ(Crystals(), crystals - 60);
    EXPECT_EQ(Shop().RefreshCount, 3);
    const auto answer = Send(CWebREQ_PersonalShopRefresh());
    EXPECT_FALSE(answer.IsSucceeded());
    EXPECT_EQ(answer.resData().ErrMessage, "no redraw is left today");
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
    EXPECT_EQ(Crystals(), crystals - 60);
    ExpectAgreement();

    // A new day gives the redraws back and draws anew.
    Local.SetTime(Local.Now().AddDays(1));
    ASSERT_TRUE(Send(CWebREQ_PersonalShopInfo()));
    EXPECT_EQ(Shop().RefreshCount, 0);
}

TEST_F(PersonalShopsServerTest, TheLimitedShopDrawsTheSlotsOfItsGrade) {
    ASSERT_TRUE(Send(CWebREQ_FacilityInfo()));
    ASSERT_TRUE(Send(CWebREQ_PersonalLimitShopInfo()));
    const auto& shop = CFacilityManager::LimitedPersonalShop();
    ASSERT_EQ(shop.ProductList.size(), 6u);
    // Stops the test here if there is no templet, since the next line dereferences it.
    ASSERT_TRUE(shop.CurLevelTemplet());
    EXPECT_EQ(shop.CurLevelTemplet()->AddProductSlot, 4);
    for (size_t slot = 0; slot < 4; ++slot) EXPECT_GT(shop.ProductList[slot]->ProductID, 0) << slot;
    EXPECT_EQ(shop.ProductList[4]->ProductID, 0);
    const auto third = shop.ProductList[2];
    const int64_t crystals = Crystals();
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(third->ProductID, 1, third->Num)));
    // The expected price comes from the drawn product, so the check holds whatever the slot
    // offers.
    EXPECT_EQ(Crystals(), crystals - third->Price());
    ExpectAgreement();
}

}  // namespace
