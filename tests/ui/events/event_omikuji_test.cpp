#include "ui/events/event_omikuji.h"

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/events/draw_lots.h"
#include "features/events/event_game_messages.h"
#include "foundation/text.h"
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

    // The opening line types in; a tap shows the whole of it at once, and it waits there for the next tap.
    const auto dialog = [] { return Node::FindAnywhere("CUIEventOmikuji/Dialog")->GetComponent<Text>()->GetText(); };
    const std::string line = GetML(lots->GetOpenDesc());
    ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/Speech") && Shown("CUIEventOmikuji/Touch"); }));
    StepSeconds(0.2);
    EXPECT_NE(dialog(), line) << "the line is still typing";
    window->OnClickTouch();
    ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/Touch"); }));
    EXPECT_EQ(dialog(), line);
    StepSeconds(1);
    EXPECT_TRUE(Shown("CUIEventOmikuji/Speech") && Shown("CUIEventOmikuji/Touch")) << "the speech waits for a tap";
    EXPECT_EQ(dialog(), line);
    window->OnClickTouch();

    ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/DrawBox/Draw") && !Shown("CUIEventOmikuji/Fade"); }));
    EXPECT_FALSE(window->IsEnd()) << "nothing leaves the scene before it ends";
    window->OnClickOmikuji();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
    EXPECT_FALSE(Shown("CUIEventOmikuji/Result/Mask/Card"));
    const Handle<CUIRewardPopup> popup = CUIManager::Instance().GetUI<CUIRewardPopup>();
    ASSERT_TRUE(RunUntil([&] {
        popup->Close();
        return !CUIManager::Instance().IsOpen("CUIRewardPopup");
    }));

    Listen(window);
    ASSERT_TRUE(RunUntil([&] { return ended->IsDone; }));
    EXPECT_TRUE(window->IsEnd());
}

// The card shows as far as the bar has swept it. A tap before the skip time jumps the reveal there: the card shows
// whole at once. A tap after it lets the reveal end and plays it once more from the skip time before the card waits
// for the next tap.
TEST_F(DrawLotsSceneTest, ATapBeforeTheSkipTimeJumpsTheRevealAndOneAfterItReplaysFromThere) {
    constexpr int DrawLotsGame = 9050001;
    constexpr int SmallPrize = 9050012;
    const Handle<CUIEventOmikuji> window = CUIManager::Instance().GetUI<CUIEventOmikuji>();
    const auto mask = [] { return Node::FindAnywhere("CUIEventOmikuji/Result/Mask"); };
    const auto covered = [&] { return mask() && mask()->GetComponent<RectClip>()->IsEnabled(); };
    const auto shownWidth = [&] { return mask()->GetComponent<RectTransform>()->SizeDelta().x; };
    const auto waiting = [] { return Shown("CUIEventOmikuji/Touch"); };
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "before the skip time" : "after the skip time");
        const auto lots = MakeShared<CEventGameData_DrawLot>(DrawLotsGame, nullptr);
        CWebRES_EventDrawLotsReward drawn;
        drawn.EventDrawLotsRewardDataID = SmallPrize;
        lots->InitReponseData(drawn);
        ASSERT_EQ(lots->GetRewardTempleteList().size(), 1u);
        const auto ended = window->Open(lots);
        Listen(window);
        ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/DrawBox/Draw") && !Shown("CUIEventOmikuji/Fade"); }));
        window->OnClickOmikuji();
        ASSERT_TRUE(RunUntil([&] { return Shown("CUIEventOmikuji/Result/Mask/Card") && waiting(); }));
        // The reveal's length is the animator's, and the skip time a share of it.
        const double skipAt =
            CUIEventOmikuji::m_AnimSkipTime *
            Node::FindAnywhere("CUIEventOmikuji/Result")->GetComponent<Animator>()->CurrentState().Length;
        if (early) {
            StepSeconds(0.3);
            ASSERT_TRUE(covered()) << "the card is still being uncovered";
            const float partly = shownWidth();
            EXPECT_GT(partly, 0) << "the bar has begun to sweep";
            StepSeconds(0.1);
            EXPECT_GT(shownWidth(), partly) << "the card shows as far as the bar has gone";
            window->OnClickTouch();
            Step(2);
            EXPECT_FALSE(covered()) << "the reveal jumped to the skip time";
            ASSERT_TRUE(RunUntil(waiting, 0.6));
        } else {
            StepSeconds(skipAt + 0.1);
            window->OnClickTouch();
            // The rest of the reveal and the replay from the skip time both run before the card waits again.
            StepSeconds(0.4);
            EXPECT_FALSE(waiting());
            ASSERT_TRUE(RunUntil(waiting, 0.6));
        }
        window->OnClickTouch();
        ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
        const Handle<CUIRewardPopup> popup = CUIManager::Instance().GetUI<CUIRewardPopup>();
        ASSERT_TRUE(RunUntil([&] {
            popup->Close();
            return !CUIManager::Instance().IsOpen("CUIRewardPopup");
        }));
        Listen(window);
        ASSERT_TRUE(RunUntil([&] { return ended->IsDone; }));
    }
}

// A rerolled draw shows the reroll card first, its bad-luck glow set off by the reveal's clip, and moves on to the
// drawn card without a tap; that one starts late in its reveal, says it was drawn again and waits for the tap.
TEST_F(DrawLotsSceneTest, ARerolledDrawShowsTheRerollCardThenTheDrawnOneWithoutATapBetween) {
    constexpr int DrawLotsGame = 9050001;
    constexpr int SmallPrize = 9050012;
    const Handle<CUIEventOmikuji> window = CUIManager::Instance().GetUI<CUIEventOmikuji>();
    const auto lots = MakeShared<CEventGameData_DrawLot>(DrawLotsGame, nullptr);
    CWebRES_EventDrawLotsReward drawn;
    drawn.EventDrawLotsRewardDataID = SmallPrize;
    drawn.IsReroll = true;
    lots->InitReponseData(drawn);
    ASSERT_EQ(lots->GetRewardTempleteList().size(), 2u);
    const auto text = [](std::string_view path) {
        return Node::FindAnywhere(path, true)->GetComponent<Text>()->GetText();
    };
    const auto ended = window->Open(lots);
    Listen(window);
    ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/DrawBox/Draw") && !Shown("CUIEventOmikuji/Fade"); }));
    window->OnClickOmikuji();

    ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/Result/BadEffect"); }));
    EXPECT_EQ(text("CUIEventOmikuji/Result/Mask/Card/RewardName"), "Bad luck");
    EXPECT_FALSE(Shown("CUIEventOmikuji/Result/Mask/Card/Notice"));
    ASSERT_TRUE(RunUntil([&] { return text("CUIEventOmikuji/Result/Mask/Card/RewardName") == "Small luck"; }, 3));
    EXPECT_TRUE(text("CUIEventOmikuji/Result/Mask/Card/RewardDesc").starts_with("The lot was drawn again.\n"));
    EXPECT_TRUE(Shown("CUIEventOmikuji/Result/Mask/Card/Notice"));
    ASSERT_TRUE(RunUntil([] { return Shown("CUIEventOmikuji/Result/GoodEffect"); }, 2));
    StepSeconds(2);
    EXPECT_FALSE(CUIManager::Instance().IsOpen("CUIRewardPopup")) << "the drawn card waits for its tap";

    window->OnClickTouch();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUIRewardPopup"); }));
    const Handle<CUIRewardPopup> popup = CUIManager::Instance().GetUI<CUIRewardPopup>();
    ASSERT_TRUE(RunUntil([&] {
        popup->Close();
        return !CUIManager::Instance().IsOpen("CUIRewardPopup");
    }));
    Listen(window);
    ASSERT_TRUE(RunUntil([&] { return ended->IsDone; }));
}

}  // namespace
