#include "ui/home_base/limited_personal_shop.h"

#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "foundation/text.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

/// The stall is built and holds one 8,000-gold product until six in the evening.
struct LimitedShopPopupTest : LobbyUITest {
    LimitedShopPopupTest() {
        CFacilityManager::Instance().SetFacilityData({300});
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
        Service.Answer("shop/personal/limit/info",
                       R"({"PersonalLimitShopInfo":{"RefreshTime":"2030-05-03T18:00:00Z",
                           "ProductList":[{"ProductID":8320104}]}})");
        Service.Answer("shop/buy", "{}");
    }
    ~LimitedShopPopupTest() override {
        CFacilityManager::LimitedPersonalShop().Release();
        CFacilityManager::Instance().SetFacilityData({});
    }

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
    EXPECT_EQ(Asked(), 1) << "fetched before the popup was closed";
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.5"});
    EXPECT_EQ(Asked(), 2);
}

// With no redraw left the shop says so and asks nothing.
TEST_F(LimitedShopPopupTest, ARedrawWithNoneLeftSaysSoAndAsksNothing) {
    Service.Answer("shop/personal/limit/info",
                   R"({"PersonalLimitShopInfo":{"RefreshTime":"2030-05-03T18:00:00Z","RefreshCount":99,
                       "ProductList":[{"ProductID":8320104}]}})");
    Popup()->Open();
    Play({"wait CUILimitedPersonalShopPopup/8320104", "tap CUILimitedPersonalShopPopup/Refresh",
          "expect CUIMessageBox \"" + GetML("SYS_PERSONALSHOP_REFRESH_MAX") + "\"", "seconds 3", "gone CUIMessageBox"});
    EXPECT_EQ(std::ranges::count(Service.Paths(), "shop/personal/limit/refresh"), 0);
}
