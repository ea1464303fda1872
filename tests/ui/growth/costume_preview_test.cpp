#include "ui/growth/costume_preview.h"

#include "engine/scene/node.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int FestivalCoat = 7200101;

struct CostumePreviewTest : LobbyUITest {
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
    Play({"tap CUITopMenu/Back", "gone CUICostumePreviewMain", "wait CUILobby"});
}

TEST_F(CostumePreviewTest, ARealtimeReturnIsKeptForTheSettingsAndTheBattleAndDroppedOtherwise) {
    EnterLobby();
    const auto preview = Ui().GetUI<CUICostumePreviewMain>();
    CUICostumePreviewMain::SetPvpRealtimeReturnReservation(true);
    EXPECT_TRUE(preview->OnBeforeMove(MENU_STATE::SETTINGS));
    EXPECT_TRUE(CUICostumePreviewMain::IsPvpRealtimeReturnReserved());
    EXPECT_TRUE(preview->OnBeforeMove(MENU_STATE::PVP_REALTIME));
    EXPECT_FALSE(CUICostumePreviewMain::IsPvpRealtimeReturnReserved());
}

}  // namespace
