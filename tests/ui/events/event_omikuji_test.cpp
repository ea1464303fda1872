#include "ui/events/event_omikuji.h"

#include "engine/scene/node.h"
#include "features/events/draw_lots.h"
#include "server/server_test.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"

#include <gtest/gtest.h>

namespace {

/// The draw of lots over the lobby scene as a player enters it.
class DrawLotsSceneTest : public ServerTest {
protected:
    DrawLotsSceneTest() {
        EXPECT_TRUE(EnterLobbyScene());
        // The lobby's opening shows its own popups first; each is closed as it comes.
        const Handle<CUILobby> lobby = CUIManager::Instance().GetUI<CUILobby>();
        EXPECT_TRUE(RunUntil(
            [&] {
                for (const auto& popup : CUIManager::Instance().GetAllNotiWindows())
                    if (popup && popup->IsOpen) popup->Close();
                return !lobby->IsUpdatingContent() && !CUIManager::Instance().IsBlocked();
            },
            120));
    }

    static bool Shown(std::string_view path) { return Node::FindAnywhere(path) != nullptr; }

    /// One line of speech: the first tap shows it whole, the second ends it.
    void Listen(const Handle<CUIEventOmikuji>& window) {
        ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/Speech") && Shown("CUIEventOmikuji/Touch"); }));
        window->OnClickTouch();
        ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/Touch"); }));
        window->OnClickTouch();
    }
};

// Opened from the event hub before any draw has been applied, the box reveals no card, and the reward popup still
// opens, with nothing in it, before the goodbye.
TEST_F(DrawLotsSceneTest, BeforeAnyDrawTheBoxRevealsNoCardAndTheRewardPopupOpensEmpty) {
    constexpr int DrawLotsGame = 9050001;
    const auto lots = MakeShared<CEventGameData_DrawLot>(DrawLotsGame, nullptr);
    ASSERT_TRUE(lots->DrawLot());
    const Handle<CUIEventOmikuji> window = CUIManager::Instance().GetUI<CUIEventOmikuji>();
    const auto ended = window->Open(lots);
    Listen(window);

    ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/DrawBox/Draw") && !Shown("CUIEventOmikuji/Fade"); }));
    EXPECT_FALSE(window->IsEnd()) << "nothing leaves the scene before it ends";
    window->OnClickOmikuji();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
    EXPECT_FALSE(Shown("CUIEventOmikuji/Result/Card"));
    const Handle<CUIRewardPopup> popup = CUIManager::Instance().GetUI<CUIRewardPopup>();
    ASSERT_TRUE(RunUntil([&] {
        popup->Close();
        return !CUIManager::Instance().IsOpen("CUIRewardPopup");
    }));

    Listen(window);
    ASSERT_TRUE(RunUntil([&] { return ended->IsDone; }));
    EXPECT_TRUE(window->IsEnd());
}

}  // namespace
