/*
 * Drives the costume preview window from the lobby with scripted taps, and calls its methods
 * directly for states that the taps don't reach. Play names nodes by window and node name, while
 * SaleNode fetches the same nodes for checks on their components. Coins and bought costumes go in
 * through CPlayer before the sale strip gets its data. The realtime return reservation belongs to
 * the window class and not to one window, so the fixture clears it after each test.
 */
#include "ui/growth/costume_preview.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "player/characters/character_costume.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/raids/world_boss_costume_item.h"

namespace {

constexpr int FestivalCoat = 7200101;
constexpr int BossSeasonCoat = 7200104;
constexpr int BossSeasonCoatProduct = 7850401;  // 300 world boss coins

// The search also finds hidden nodes, which the checks for inactive parts rely on. Callers use the
// result at once, so the name must exist in the window.
Handle<Node> SaleNode(const char* name) {
    return CUIManager::Instance().GetUI<CUICostumePreviewMain>()->GetNode()->FindByName(name);
}

struct CostumePreviewTest : LobbyUITest {
    // Clearing here rather than at the end of a test body also covers a test that stops early.
    ~CostumePreviewTest() override { CUICostumePreviewMain::SetPvpRealtimeReturnReservation(false); }
};

TEST_F(CostumePreviewTest, TheMenuDestinationShowsTheCostumeAndOnlyTheBackKeyEndsTheHiddenView) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::COSTUME_PREVIEW, FestivalCoat, false);
    Play({"wait CUICostumePreviewMain/CostumeName", "seconds 1", "shot costume_preview.png",
          "tap CUICostumePreviewMain/HideUI", "gone CUICostumePreviewMain/Main", "wait CUICostumePreviewMain/ShowUI",
          "gone CUITopMenu/Back"});
    const auto preview = Ui().GetUI<CUICostumePreviewMain>();
    EXPECT_EQ(preview->CostumeID(), FestivalCoat);
    // A touch turns the model and leaves the interface hidden.
    Play({"tap CUICostumePreviewMain/ShowUI", "wait CUICostumePreviewMain/Main", "wait CUITopMenu/Back",
          "tap CUICostumePreviewMain/QuarterTurn", "wait CUICostumePreviewMain/QuarterShowUI",
          "gone CUICostumePreviewMain/Main", "back", "wait CUICostumePreviewMain/Main",
          "gone CUICostumePreviewMain/QuarterShowUI"});
    EXPECT_FALSE(preview->IsInterfaceHidden());
    // With the interface showing again, Back leaves the window for the lobby; the back key above,
    // pressed while it was hidden, only brought the interface back.
    Play({"tap CUITopMenu/Back", "gone CUICostumePreviewMain", "wait CUILobby"});
}

TEST_F(CostumePreviewTest, TheWorldBossSaleWeighsTheCoinsAgainstThePriceAndIsAbsentWithoutAProduct) {
    EnterLobby();
    // Without a world boss product the strip stays hidden.
    CUIManager::MoveWindow(MENU_STATE::COSTUME_PREVIEW, BossSeasonCoat, false);
    Play({"wait CUICostumePreviewMain/CostumeName", "gone CUICostumePreviewMain/WorldBossSale"});
    // The component is taken while its strip is hidden, so the SetData calls below can show it
    // without opening the window again.
    const auto strip = SaleNode("WorldBossSale")->GetComponent<CUIWorldBossCostumePreviewItem>();
    ASSERT_TRUE(strip);
    struct Case {
        int64_t coins;
        const char* cost;
        bool canBuy;
    };
    // The price is 300: 120 coins fall short and turn red, exactly 300 is already enough, and 450
    // shows the full amount held, not one capped at the price.
    for (const Case& c :
         {Case{120, "<color=red>120</color>/300", false}, Case{300, "300/300", true}, Case{450, "450/300", true}}) {
        SCOPED_TRACE(c.coins);
        CPlayer::SetAsset(ASSET_TYPE::AT_WORLD_BOSS_COIN, c.coins);
        // The nodes are checked right after this call with no frame between, so SetData itself
        // must bring the strip up to date with the coins set above.
        strip->SetData(BossSeasonCoat, BossSeasonCoatProduct);
        EXPECT_TRUE(SaleNode("WorldBossSale")->IsActiveInTree());
        EXPECT_EQ(SaleNode("SaleCost")->GetComponent<Text>()->GetText(), c.cost);
        // This part stays on even when the coins are short; the shortage just swaps SaleBuy for
        // SaleBuyDisabled.
        EXPECT_TRUE(SaleNode("SaleCanBuy")->IsActiveInTree());
        EXPECT_FALSE(SaleNode("SaleBought")->IsActiveInTree());
        EXPECT_EQ(SaleNode("SaleBuy")->IsActiveInTree(), c.canBuy);
        EXPECT_EQ(SaleNode("SaleBuyDisabled")->IsActiveInTree(), !c.canBuy);
        EXPECT_FALSE(SaleNode("SaleHeroName")->GetComponent<Text>()->GetText().empty());
    }
    // A bought costume shows only that it is bought, whatever the coins.
    CPlayer::CharacterCostume().AddCostume(BossSeasonCoat);
    CPlayer::SetAsset(ASSET_TYPE::AT_WORLD_BOSS_COIN, 0);
    strip->SetData(BossSeasonCoat, BossSeasonCoatProduct);
    EXPECT_TRUE(SaleNode("SaleBought")->IsActiveInTree());
    EXPECT_FALSE(SaleNode("SaleCanBuy")->IsActiveInTree());
    // A product of 0 hides the whole strip, even for a costume that is already bought.
    strip->SetData(BossSeasonCoat, 0);
    EXPECT_FALSE(SaleNode("WorldBossSale")->IsActiveInTree());
}

TEST_F(CostumePreviewTest, ARealtimeReturnIsKeptForTheSettingsAndTheBattleAndDroppedOtherwise) {
    EnterLobby();
    const auto preview = Ui().GetUI<CUICostumePreviewMain>();
    CUICostumePreviewMain::SetPvpRealtimeReturnReservation(true);
    // The order matters: the move to the settings leaves the reservation set, so the move to the
    // realtime battle starts with it and is the one that clears it.
    EXPECT_TRUE(preview->OnBeforeMove(MENU_STATE::SETTINGS));
    EXPECT_TRUE(CUICostumePreviewMain::IsPvpRealtimeReturnReserved());
    EXPECT_TRUE(preview->OnBeforeMove(MENU_STATE::PVP_REALTIME));
    EXPECT_FALSE(CUICostumePreviewMain::IsPvpRealtimeReturnReserved());
}

}  // namespace
