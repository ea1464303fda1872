#include "engine/services/store.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_entry_popups.h"
#include "ui/shop/package_buy_popup.h"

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

}  // namespace
