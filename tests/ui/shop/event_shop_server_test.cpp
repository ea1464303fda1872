#include "ui/shop/event_shop.h"

#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "player/player_queries.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/controls/toggle.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/simple_lists.h"
#include "ui/shop/product_buy_popup.h"

#include <set>

namespace {

constexpr int LanternGold = 7850021;  // 10 coins of the first event each.
constexpr int BlossomGold = 7850031;  // 40 coins of the second event each, three a day.

/// The event shop over the lobby in the spring, when two events run, for a player with their coins.
class EventShopServerTest : public ServerTest {
protected:
    EventShopServerTest() {
        Local.PutInState(CPlayer::UserUID(), "shop-contents");
        Local.SetTime(DateTime(2025, 3, 2, 12, 0, 0));
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        Shop = CUIManager::Instance().GetUI<CUIEventShop>();
        Shop->Open(0);
        EXPECT_TRUE(Shop->GetCanvasGroup()) << "the window has no way to ignore taps";
        EXPECT_TRUE(RunUntil(
            [&] { return Shop->IsOpen && TakesTaps() && CShopManager::Instance()->GetProductData(LanternGold); }, 5));
    }

    /// Whether taps reach the window.
    bool TakesTaps() {
        const Handle<CanvasGroup> group = Shop->GetCanvasGroup();
        return !group || group->BlocksRaycasts();
    }

    static int64_t Coins() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EVENT_COIN_1); }

    /// Steps until the window takes taps again, answering no to whatever the player is asked on the way.
    bool SettlesRefusing() {
        const bool settled = RunUntil([&] {
            Screen->PressAll(false);
            return TakesTaps() && !CUIManager::Instance().IsBlocked();
        });
        Step(5);
        TakeError("");
        return settled;
    }

    Handle<CUIEventShop> Shop;
};

TEST_F(EventShopServerTest, APurchaseRefusedOrLeftWithoutItsRefreshLeavesTheShopUsable) {
    const auto gold = CShopManager::Instance()->GetProductData(LanternGold);
    ASSERT_TRUE(gold);
    const int64_t before = Coins();

    // The server refuses the purchase: nothing is paid, no reward shows and the shop takes taps.
    Local.Inject({std::string(CWebREQ_ShopBuy::Path), FaultKind::Code, 1});
    Shop->BuyProductItem(gold, 2);
    EXPECT_TRUE(SettlesRefusing());
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(CUIManager::Instance().IsOpen("CUIRewardPopup"));

    // The purchase goes through but the list's refresh after it fails: the coins are the server's, and the window
    // does not stay deaf to taps.
    Local.Inject({std::string(CWebREQ_ShopInfo::Path), FaultKind::Code, 1});
    Shop->BuyProductItem(gold, 2);
    EXPECT_TRUE(SettlesRefusing());
    EXPECT_EQ(Coins(), before - 20);
    EXPECT_TRUE(Shop->IsOpen);
}

TEST_F(EventShopServerTest, AProductAtItsLimitOrBeyondTheCoinsIsNotSent) {
    const std::string buy(CWebREQ_ShopBuy::Path);
    const auto gold = CShopManager::Instance()->GetProductData(LanternGold);
    ASSERT_TRUE(gold);
    const int sent = Local.Count(buy);
    Shop->BuyProductItem(gold, int(Coins() / 10) + 1);
    Shop->BuyProductItem(gold, 0);
    Step(5);
    EXPECT_EQ(Local.Count(buy), sent);
    EXPECT_EQ(Coins(), 300);

    // The second event's gold sells three a day: once they are bought its cell only says so.
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(BlossomGold, 3)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto blossoms = CShopManager::Instance()->GetProductData(BlossomGold);
    ASSERT_TRUE(blossoms);
    Shop->OnClickItemSlot(blossoms);
    Step(5);
    EXPECT_FALSE(CUIManager::Instance().IsOpen("CUIShopProductBuyPopup"));
    Shop->OnClickItemSlot(gold);
    EXPECT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIShopProductBuyPopup"); }, 5))
        << "a product still on sale opens the buy popup";

    // Back closes the popup and leaves the shop open.
    CUIManager::Instance().Back();
    EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsOpen("CUIShopProductBuyPopup"); }, 5));
    Step(5);
    EXPECT_TRUE(Shop->IsOpen);
}

// Three events run in the spring, while the window has two tabs of its own; every tab from the second on is the shop
// of the event with the second-smallest id. The tabs stand in the order of the ids, so that the first two bear the
// names of the events whose goods they sell, whatever the table's order.
TEST_F(EventShopServerTest, EachRunningEventHasATabAndTheThirdOpensTheSecondShop) {
    const auto tab = [](std::string_view name) {
        const Handle<Node> node = Node::FindAnywhere(std::string("CUIEventShop/") + std::string(name));
        return node && node->IsActiveInTree() ? node->GetComponent<CUIToggle>() : Handle<CUIToggle>();
    };
    ASSERT_TRUE(tab("Event1") && tab("Event2") && tab("Event3"));
    EXPECT_FALSE(Node::FindAnywhere("CUIEventShop/Event4"));
    const auto choose = [&](std::string_view name) {
        tab(name)->SetIsOn(true);
        return RunUntil([&] { return TakesTaps(); });
    };
    const auto event = [&](std::string_view name) { return tab(name)->GetComponent<CUITabMenuItem>()->ID(); };
    EXPECT_NE(EventDungeonTables::Instance().GetOpenEventDungeonTemplets().front()->ID, 7850101)
        << "the table's order is not that of the ids";
    ASSERT_TRUE(choose("Event3"));
    ASSERT_TRUE(Shop->CurrentEvent());
    EXPECT_EQ(Shop->CurrentEvent()->ID, 7850102);
    EXPECT_GT(event("Event3"), 7850102);
    ASSERT_TRUE(choose("Event2"));
    EXPECT_EQ(Shop->CurrentEvent()->ID, 7850102);
    EXPECT_EQ(event("Event2"), 7850102);
    ASSERT_TRUE(choose("Event1"));
    EXPECT_EQ(Shop->CurrentEvent()->ID, 7850101);
    EXPECT_EQ(event("Event1"), 7850101);

    // Opened again, the window keeps the tab it made and makes no other.
    Shop->Close();
    ASSERT_TRUE(RunUntil([&] { return !Shop->IsOpen; }));
    Shop->Open(0);
    ASSERT_TRUE(RunUntil([&] { return Shop->IsOpen && TakesTaps(); }));
    EXPECT_TRUE(tab("Event3"));
    EXPECT_FALSE(Node::FindAnywhere("CUIEventShop/Event4"));
}

// After a purchase the coins count down to what is left, through the list's redraw that follows.
TEST_F(EventShopServerTest, APurchasesCoinsCountDownToWhatIsLeft) {
    const auto gold = CShopManager::Instance()->GetProductData(LanternGold);
    ASSERT_TRUE(gold);
    const Handle<Node> count = Node::FindAnywhere("CUIEventShop/Coin1/Count");
    ASSERT_TRUE(count && count->IsActiveInTree());
    const auto shown = [&] { return count->GetComponent<Text>()->GetText(); };
    EXPECT_EQ(shown(), "300");
    Shop->BuyProductItem(gold, 2);
    std::set<std::string> passed;
    ASSERT_TRUE(RunUntil([&] {
        passed.insert(shown());
        return Coins() == 280 && shown() == "280";
    }));
    passed.erase("300");
    passed.erase("280");
    // The count takes 0.4 s, some twenty frames: the redraw of the list does not cut it short.
    EXPECT_GE(passed.size(), 10u) << "the count was cut short";
}

// Opened from the menu, without an event asked for, the shop shows the tab that it chose last.
TEST_F(EventShopServerTest, TheMenuOpensTheShopOnTheTabOfTheEventLastAskedFor) {
    const auto open = EventDungeonTables::Instance().GetOpenEventDungeonTemplets();
    ASSERT_GE(open.size(), 3u);
    const auto reopen = [&](const std::function<void()>& opening) {
        Shop->Close();
        EXPECT_TRUE(RunUntil([&] { return !Shop->IsOpen; }));
        opening();
        EXPECT_TRUE(RunUntil([&] { return Shop->IsOpen && TakesTaps(); }));
    };
    const auto chosen = [](std::string_view name) {
        const Handle<Node> node = Node::FindAnywhere(std::string("CUIEventShop/") + std::string(name));
        return node && node->GetComponent<CUIToggle>()->IsOn();
    };
    const int last = std::ranges::max(open, {}, [](const auto& record) { return record->ID; })->ID;
    reopen([&] { Shop->Open(last); });
    EXPECT_TRUE(chosen("Event3"));
    reopen([] { CUIManager::MoveWindow(MENU_STATE::EVENT_SHOP); });
    EXPECT_TRUE(chosen("Event3"));
    EXPECT_FALSE(chosen("Event1"));
}

// A chain of steps offers one step at a time: the first whose summed limits pass the chain's bought count. The window
// works that out again with each answer of the shop's products.
TEST_F(EventShopServerTest, AChainOffersTheStepItsBoughtCountHasReached) {
    const auto chain = [&] {
        std::vector<int> offered;
        const auto products = CShopManager::Instance()->GetProductList();
        for (const auto& product : Shop->TabProducts(CUIEventShop::EVENTSHOP_TAB_TYPE::EVENT_1, products))
            if (product->Templet->ProductGroupID == 7850022) offered.push_back(product->ProductID);
        return offered;
    };
    EXPECT_EQ(chain(), std::vector{7850022});
    for (const int step : {7850022, 7850023}) {
        ASSERT_TRUE(Send(CWebREQ_ShopBuy(step, 1)));
        ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    }
    Shop->OnClickTab(0);
    ASSERT_TRUE(RunUntil([&] { return TakesTaps(); }));
    EXPECT_EQ(chain(), std::vector{7850024});
}

}  // namespace
