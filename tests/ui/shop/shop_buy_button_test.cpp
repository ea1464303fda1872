#include "ui/shop/shop_cells.h"

#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

constexpr int DailyFreeGoods = 7800023;     // free, once a day
constexpr int TranscendencePack = 7860041;  // three for crystals
constexpr int LobbyOffer = 7860021;         // an offer of the lobby, for money

struct ShopBuyButtonTest : UITest {
    ShopBuyButtonTest()
        : Sheet(Instantiate("TrialBuyButton", CUIRoot::Instance()->RootRectTransform->GetNode())),
          Button(Sheet->FindByName("BuyButton")->GetComponent<CUIShopBuyButton>()) {}
    ~ShopBuyButtonTest() override {
        Sheet->DestroyNow();
        CShopManager::Instance()->Release();
    }

    void Show(int productID, int16_t bought, std::string expiry = "") {
        CShopManager::Instance()->SetProductList({{.ProductID = productID, .BuyCount = bought, .ExpiryDate = expiry}});
        Button->Setup(CShopManager::Instance()->GetProductData(productID));
    }
    std::string Text(std::string_view name) const { return Sheet->FindByName(name)->GetComponent<::Text>()->GetText(); }
    bool Shown(std::string_view name) const { return Sheet->FindByName(name)->IsActive(); }
    bool Pressable() const { return Sheet->FindByName("Buy")->GetComponent<CUIButton>()->IsInteractable(); }

    Handle<Node> Sheet;
    Handle<CUIShopBuyButton> Button;
};

TEST_F(ShopBuyButtonTest, AFreeProductSaysSoAndIsPressableUntilItsLimitIsReached) {
    Show(DailyFreeGoods, 0);
    EXPECT_EQ(Text("Price"), GetML("SYS_SHOP_PRICE_FREE"));
    EXPECT_TRUE(Pressable());
    EXPECT_FALSE(Shown("Limit")) << "no end of sale, so no countdown";

    // Bought out: the price stays, the button does not take taps, and no countdown starts.
    Show(DailyFreeGoods, 1, "2030-12-31 00:00:00");
    EXPECT_EQ(Text("Price"), GetML("SYS_SHOP_PRICE_FREE"));
    EXPECT_FALSE(Pressable());
    EXPECT_FALSE(Shown("Limit"));

    // On sale until a date: the time left shows under the price.
    Show(DailyFreeGoods, 0, "2030-12-31 00:00:00");
    EXPECT_TRUE(Shown("Limit"));
    const auto product = CShopManager::Instance()->GetProductData(DailyFreeGoods);
    EXPECT_EQ(Text("LimitText"), GetML("SYS_GUILD_RAID_TIME_INFO", CUtilUI::GetRemainTimeText(product->RemainTime())));
}

TEST_F(ShopBuyButtonTest, ATranscendencePackCountsWhatIsLeftOfItsLimit) {
    Show(TranscendencePack, 1);
    EXPECT_EQ(Text("Price"), "1,500");
    EXPECT_TRUE(Shown("Limit"));
    EXPECT_EQ(Text("LimitText"), CUtilUI::GetShopProductResetCountText(PRODUCT_RESET_TYPE::PRT_NONE, 2, 3));
    EXPECT_FALSE(Shown("SubText")) << "only a period package names its period";
}

// A product that an offer sells is bought only while the offer runs for the player: one not opened takes no taps
// although it could be paid, and one whose time runs out while shown drops its countdown and takes no more.
TEST_F(ShopBuyButtonTest, AnOffersProductIsBoughtOnlyWhileTheOfferRuns) {
    CPopupPackageManager::Instance().Initialize();
    CShopManager::Instance()->SetProductList({{.ProductID = LobbyOffer}});
    const auto product = CShopManager::Instance()->GetProductData(LobbyOffer);
    ASSERT_TRUE(product);
    Button->Setup(product);
    EXPECT_FALSE(Pressable()) << "the offer has not been opened";
    EXPECT_FALSE(Shown("Limit"));

    const DateTime now = CPlayer::ServerTime_RealTime();
    CPopupPackageManager::Instance().AddPopupPackageData(
        {LobbyOffer, now.AddHours(-1).ToString("o"), now.AddSeconds(3).ToString("o")});
    Button->Setup(product);
    EXPECT_TRUE(Pressable());
    EXPECT_TRUE(Shown("Limit"));
    Step(5 * 60);
    EXPECT_FALSE(Shown("Limit"));
    EXPECT_FALSE(Pressable()) << "the offer's time is over";
    CPopupPackageManager::Instance().Release();
}

}  // namespace
