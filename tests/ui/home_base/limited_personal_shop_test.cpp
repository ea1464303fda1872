/*
 * Drives the limited shop's popup through scripted taps against canned server answers, and counts
 * the recorded request paths to show when the shop fetches, buys or redraws. The products are held
 * by the shop object in CFacilityManager, not by the popup, so they outlast a closing. Tests that
 * need a different answer must set it before the tap or opening that sends the request.
 */
#include "ui/home_base/limited_personal_shop.h"

#include "engine/ui/text.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/display/number_texts.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

/// The stall is built and holds one 8,000-gold product until six in the evening.
struct LimitedShopPopupTest : LobbyUITest {
    LimitedShopPopupTest() {
        CFacilityManager::Instance().SetFacilityData({300});
        // Noon lies six hours before the RefreshTime below, so the products fetched stay current
        // throughout a test.
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
        Service.Answer("shop/personal/limit/info",
                       R"({"PersonalLimitShopInfo":{"RefreshTime":"2030-05-03T18:00:00Z",
                           "ProductList":[{"ProductID":8320104}]}})");
        Service.Answer("shop/buy", "{}");
    }
    // The shop outlives the fixture: products left in it would let the next test's first opening
    // skip its request, and the expected count of one would fail.
    ~LimitedShopPopupTest() override {
        CFacilityManager::LimitedPersonalShop().Release();
        CFacilityManager::Instance().SetFacilityData({});
    }

    // Counts since the fixture was built, so a second fetch shows as 2.
    int Asked() const { return int(std::ranges::count(Service.Paths(), "shop/personal/limit/info")); }
    static Handle<CUILimitedPersonalShopPopup> Popup() { return Ui().GetUI<CUILimitedPersonalShopPopup>(); }
};

}  // namespace

TEST_F(LimitedShopPopupTest, AReopeningBeforeTheRedrawAsksNothingAndABuyWithoutLinesFetchesNothing) {
    Popup()->Open();
    Play({"wait CUILimitedPersonalShopPopup/8320104"});
    EXPECT_EQ(Asked(), 1);
    Popup()->Close();
    Play({"gone CUILimitedPersonalShopPopup"});
    Popup()->Open();
    // The extra half second gives an unwanted request time to be recorded before the count is
    // checked.
    Play({"wait CUILimitedPersonalShopPopup/8320104", "seconds 0.5"});
    EXPECT_EQ(Asked(), 1) << "the products held are still this period's";

    Play({"tap CUILimitedPersonalShopPopup/8320104", "wait CUIShopProductBuyPopup/Buy",
          "tap CUIShopProductBuyPopup/Buy", "gone CUIShopProductBuyPopup", "seconds 0.5"});
    EXPECT_EQ(std::ranges::count(Service.Paths(), "shop/buy"), 1);
    EXPECT_EQ(Asked(), 1) << "an answer without result lines leaves the products as they are";
}

// A purchase that brings result lines shows them under the shop's own title, and the products are fetched again once
// the reward popup is closed.
TEST_F(LimitedShopPopupTest, ABuyWithResultLinesShowsThemAndFetchesTheProductsAfterThePopup) {
    Service.Answer("shop/buy", R"({"GetItem":{"ItemUID":900010,"ItemID":21106,"Quantity":5}})");
    Popup()->Open();
    Play({"wait CUILimitedPersonalShopPopup/8320104", "tap CUILimitedPersonalShopPopup/8320104",
          "wait CUIShopProductBuyPopup/Buy", "tap CUIShopProductBuyPopup/Buy", "gone CUIShopProductBuyPopup",
          "wait CUIRewardPopup/Title", "expect CUIRewardPopup/Title \"" + GetML("SYS_PURCHASE_COMPLETE") + "\""});
    // Checked while the reward popup is still up, which fixes the order: the second fetch may come
    // only after the tap on Dim below.
    EXPECT_EQ(Asked(), 1) << "fetched before the popup was closed";
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.5"});
    EXPECT_EQ(Asked(), 2);
}

// With no redraw left the shop says so and asks nothing.
TEST_F(LimitedShopPopupTest, ARedrawWithNoneLeftSaysSoAndAsksNothing) {
    // Replaces the fixture's answer before the popup opens; a RefreshCount of 99 leaves no redraw.
    Service.Answer("shop/personal/limit/info",
                   R"({"PersonalLimitShopInfo":{"RefreshTime":"2030-05-03T18:00:00Z","RefreshCount":99,
                       "ProductList":[{"ProductID":8320104}]}})");
    Popup()->Open();
    // The message goes away by itself, without a button being tapped.
    Play({"wait CUILimitedPersonalShopPopup/8320104", "tap CUILimitedPersonalShopPopup/Refresh",
          "expect CUIMessageBox \"" + GetML("SYS_PERSONALSHOP_REFRESH_MAX") + "\"", "seconds 3", "gone CUIMessageBox"});
    EXPECT_EQ(std::ranges::count(Service.Paths(), "shop/personal/limit/refresh"), 0);
}

// A redraw asks first, with the redraws left of all and the price in crystals; a no or too few crystals send nothing,
// and a yes draws the new products.
TEST_F(LimitedShopPopupTest, ARedrawAsksWithTheCountLeftAndDrawsTheNewProducts) {
    const auto& shop = CFacilityManager::LimitedPersonalShop();
    Popup()->Open();
    Play({"wait CUILimitedPersonalShopPopup/8320104"});
    // Price and counts are read after the products have arrived and before a redraw, so they match
    // what the question shows.
    const int price = shop.RefreshPrice();
    // At a price of zero, having no crystals would be enough and the refusal below would prove
    // nothing.
    ASSERT_GT(price, 0);
    const std::string countLine =
        GetML("SYS_PERSONALSHOP_REFRESH_TOOLTIP_02", shop.RemainRefreshCount(), shop.MaxRefreshCount());
    const auto sent = [&] { return std::ranges::count(Service.Paths(), "shop/personal/limit/refresh"); };

    // Both kinds of crystals are emptied, so neither can cover the price.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
    Play({"tap CUILimitedPersonalShopPopup/Refresh", "wait CUIMessageBox/No",
          "expect CUIMessageBox/Title \"" + GetML("SYS_PERSONALSHOP_REFRESH_COUNT") + "\"",
          "expect CUIMessageBox/Price/m_PriceText " + CUtilUI::GetNumberText(price)});
    const Handle<Node> message = Node::FindAnywhere("CUIMessageBox/Message");
    ASSERT_TRUE(message);
    // Searches for the count line within the message, which may hold other text too.
    EXPECT_NE(message->GetComponent<Text>()->GetText().find(countLine), std::string::npos)
        << message->GetComponent<Text>()->GetText();
    // Two attempts run before the one check: the first is declined, the second accepted without
    // the crystals, and the count of 0 covers both. The three seconds let the refusal go before
    // the button is tapped again.
    Play({"tap CUIMessageBox/No", "gone CUIMessageBox", "tap CUILimitedPersonalShopPopup/Refresh",
          "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"", "seconds 3"});
    EXPECT_EQ(sent(), 0);

    // Exactly the price, in free crystals alone, must be enough.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, price);
    // The answer carries 8320105 in place of 8320104, so the swap in the list shows that the popup
    // redrew from this answer.
    Service.Answer("shop/personal/limit/refresh",
                   R"({"PersonalLimitShopInfo":{"RefreshTime":"2030-05-03T18:00:00Z","RefreshCount":1,
                       "ProductList":[{"ProductID":8320105}]}})");
    Play({"tap CUILimitedPersonalShopPopup/Refresh", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "wait CUILimitedPersonalShopPopup/8320105", "gone CUILimitedPersonalShopPopup/8320104"});
    EXPECT_EQ(sent(), 1);
}
