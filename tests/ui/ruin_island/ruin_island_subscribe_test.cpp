#include "engine/services/store.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/controls/button.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_entry_popups.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/package_buy_popup.h"
#include "ui/shop/subscribe.h"

namespace {

constexpr int IslandPack = 900004;

/// The island's subscription offered over the lobby, with the store answering as `Pay` says.
class RuinIslandSubscribeTest : public ServerTest {
protected:
    RuinIslandSubscribeTest() {
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        EXPECT_TRUE(Send(CWebREQ_ShopInfo()));
        GetSystem<LocalStoreService>().Confirm = [this](const std::string&, const std::string&,
                                                        std::function<void(bool)> answer) { answer(Pay); };
        Product = CShopManager::Instance()->GetProductData(IslandPack);
        EXPECT_TRUE(Product);
        Popup = CUIManager::Instance().GetUI<CUIRuinIslandSubScribeBuyPopup>();
    }

    void Offer() {
        Popup->Open(
            CUIRuinIslandSubScribeBuyPopupDataBuilder().SetProductData(Product).SetProductListData({Product}).Build());
        ASSERT_TRUE(RunUntil([&] { return Popup->IsOpen; }));
    }

    /// Buys the pack from the popup and steps until the purchase is over, closing what it shows on the way.
    void Buy() {
        Offer();
        const auto choice = CUIManager::Instance().GetUI<CUIPackageBuyPopup>();
        Popup->OnClickBuy(IslandPack);
        ASSERT_TRUE(RunUntil([&] { return choice->IsOpen; }));
        choice->OnClickBuy(IslandPack);
        ASSERT_TRUE(RunUntil([&] {
            Screen->PressAll(true);
            if (const auto reward = CUIManager::Instance().GetUI<CUIRewardPopup>(); reward && reward->IsOpen)
                reward->Close();
            return !choice->IsOpen && !CUIManager::Instance().IsBlocked();
        }));
        Step(5);
    }

    static CRuinIslandData& Island() { return *CDataManager::m_RuinIsland(); }

    bool Pay = true;
    Shared<CShopProductData> Product;
    Handle<CUIRuinIslandSubScribeBuyPopup> Popup;
};

TEST_F(RuinIslandSubscribeTest, OnlyAPaidSubscriptionIsAnnouncedAndTheOfferClosesEitherWay) {
    // The island recounts its tries when it hears of the purchase; a count it would never reach shows it did not.
    constexpr int Unheard = -7;
    Island().m_RemainExplorationCount = Unheard;
    const int bought = Product->BuyCount;

    // The player turns the payment down at the store.
    Pay = false;
    Buy();
    EXPECT_FALSE(Popup->IsOpen) << "a cancelled payment closes the offer too";
    EXPECT_EQ(Island().m_RemainExplorationCount, Unheard);

    // Paid, and refused by the server all the same.
    Pay = true;
    Local.Inject({std::string(CWebREQ_ShopPackageBuy::Path), FaultKind::Code, 1});
    Buy();
    TakeError("");
    EXPECT_FALSE(Popup->IsOpen) << "a refused purchase closes the offer too";
    EXPECT_EQ(Island().m_RemainExplorationCount, Unheard);
    EXPECT_EQ(Product->BuyCount, bought);

    // Paid and granted: the island hears of it and the offer closes.
    Buy();
    EXPECT_FALSE(Popup->IsOpen);
    EXPECT_NE(Island().m_RemainExplorationCount, Unheard);
    EXPECT_EQ(Product->BuyCount, bought + 1);
}

// The island's pack is sold by its own offer, from the subscription popup's card and from the shop's page alike; the
// premium pack goes through the package purchase.
TEST_F(RuinIslandSubscribeTest, TheIslandsPackIsSoldByItsOwnOfferFromThePopupAndFromThePage) {
    auto& ui = CUIManager::Instance();
    const auto packs = ui.GetUI<CUISubscribePopup>();
    packs->Open();
    ASSERT_TRUE(RunUntil([&] { return packs->IsOpen; }));
    const auto press = [](const std::string& card) {
        const Handle<Node> button = Node::FindAnywhere("CUISubscribePopup/PackList/" + card + "/BuyButton");
        ASSERT_TRUE(button) << card;
        button->GetComponent<CUIButton>()->OnClick.Invoke();
    };
    // The cards stand in the shop's order: the premium pack, then the island's.
    press("m_CellObject[1]");
    ASSERT_TRUE(RunUntil([&] { return Popup->IsOpen; }));
    EXPECT_FALSE(ui.IsOpen<CUIPackageBuyPopup>());
    Popup->Close();
    ASSERT_TRUE(RunUntil([&] { return !Popup->IsOpen; }));

    press("m_CellObject[0]");
    ASSERT_TRUE(RunUntil([&] { return ui.IsOpen<CUIPackageBuyPopup>(); }));
    EXPECT_FALSE(Popup->IsOpen);
    ui.GetUI<CUIPackageBuyPopup>()->Close();
    packs->Close();
    ASSERT_TRUE(RunUntil([&] { return !packs->IsOpen && !ui.IsOpen<CUIPackageBuyPopup>(); }));

    const auto shop = ui.GetUI<CUIGeneralShop>();
    shop->Open(SHOP_TAB_TYPE::SUBSCRIBE, 0);
    ASSERT_TRUE(RunUntil(
        [] {
            // A slot takes the name of the product it shows.
            const Handle<Node> slot = Node::FindAnywhere("CUIGeneralShop/900004");
            return slot && slot->IsActiveInTree() && slot->GetComponent<CUISubscribePageSlot>();
        },
        10));
    Node::FindAnywhere("CUIGeneralShop/900004")->GetComponent<CUISubscribePageSlot>()->OnClickBuy();
    ASSERT_TRUE(RunUntil([&] { return Popup->IsOpen; }));
    EXPECT_FALSE(ui.IsOpen<CUIPackageBuyPopup>());
}

}  // namespace
