/*
 * Buys a limited product through the crystal page and checks the outcome from three sides: the
 * requests counted for the buy path, the player's crystals, and the purchase-ended events. The
 * fixture brings up the lobby, then the shop, then the page, and waits after each until the UI is
 * no longer blocked, so a test body starts with products already listed. The refused purchases
 * come first, so that the accepted one can be measured as exactly one request more.
 */
#include "ui/shop/crystal_pages.h"

#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/observer.h"
#include "foundation/text.h"
#include "player/player_queries.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window_part.h"
#include "ui/shop/general_shop.h"

namespace {

constexpr int Stamina = 7895101;  // 60 stamina for 30 crystals, three a day.

/// Counts the purchase-finished events that the shop's hosts listen to.
struct PurchaseEnds : IEventHandler {
    void HandleEvent(IEventType type, const EventArgs&) override {
        if (type == IEventType::UI_CUISHOPBUY_END_CALLBACK) ++Count;
    }
    int Count = 0;
};

/// The limited crystal page over the general shop, over the lobby, for a player with crystals to spend.
class LimitedPageServerTest : public ServerTest {
protected:
    LimitedPageServerTest() {
        Local.PutInState(CPlayer::UserUID(), "road");
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::LIMITCRYSTAL);
        const auto shop = CUIManager::Instance().GetUI<CUIGeneralShop>();
        EXPECT_TRUE(RunUntil([&] { return shop->IsOpen && !CUIManager::Instance().IsBlocked(); }));
        // The general shop lists its limited crystals on its common page; this page is placed over it here.
        if (!MakePart(Page, "CUIGeneralShopLimit", shop->GetNode())) {
            // A fatal assertion cannot be used in a constructor, so the failure is recorded and
            // Page stays empty; the test's own ASSERT_TRUE(Page) then stops it.
            ADD_FAILURE() << "no limited crystal page";
            return;
        }
        Page->Open(false);
        EXPECT_TRUE(RunUntil([&] { return !Page->Listed().empty() && !CUIManager::Instance().IsBlocked(); }));
    }

    static int64_t Crystals() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE); }

    Handle<CUIGeneralShopLimit> Page;
};

TEST_F(LimitedPageServerTest,
       APurchaseShowsWhatItGaveAndTellsTheHostsAtOnceAndACountOfNoneOrPastTheCrystalsSendsNothing) {
    ASSERT_TRUE(Page);
    const auto stamina = CShopManager::Instance()->GetProductData(Stamina);
    ASSERT_TRUE(stamina);
    const std::string buy(CWebREQ_ShopBuy::Path);
    const int sent = Local.Count(buy);
    const int64_t crystals = Crystals();

    Page->BuyProductItem(stamina, 0);
    // Integer division gives the number of packs the crystals can pay for, so one more is too
    // many: 100 crystals give 100 / 30 + 1 = 4 packs, which cost 120.
    Page->BuyProductItem(stamina, int(crystals / 30) + 1);
    Step(5);
    EXPECT_EQ(Local.Count(buy), sent);
    EXPECT_EQ(CountWarnings("SimpleMessage : " + GetML("SYS_NOT_ENOUGH_ASSET")), 1) << "too few crystals is said";

    PurchaseEnds ends;
    CUIManager::Instance().AttachEvent(&ends);
    Page->BuyProductItem(stamina, 1);
    // Both conditions must hold in the same step, so an event sent only after the reward popup is
    // gone would not pass.
    const bool shown = RunUntil([&] { return CUIManager::Instance().IsOpen("CUIRewardPopup") && ends.Count > 0; });
    // The handler lives on the stack, so it is detached before the assertion below, which may
    // leave the function.
    CUIManager::Instance().DetachEvent(&ends);
    ASSERT_TRUE(shown) << "the hosts hear of it while the reward still shows";
    EXPECT_EQ(ends.Count, 1);
    EXPECT_EQ(Local.Count(buy), sent + 1);
    EXPECT_EQ(Crystals(), crystals - 30);
    ExpectAgreement();
}

}  // namespace
