/*
 * Runs the event hub's lucky box page against a test server, through a refused opening and then a
 * successful one. The fixture prepares the account and opens the page; the helpers read the held
 * count from the event game manager and the captions from the screen, so the two can be compared.
 */
#include "ui/events/event_pages.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/events/event_game_data.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/controls/button.h"
#include "ui/events/total_event_popup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

/// A player of some days with a few lucky boxes on hand, on the lucky box page of the event hub.
struct LuckyBoxPageTest : OnlineUITest {
    // The order matters: the server gets its state before the account is loaded from it, and the
    // event lists are fetched before the hub opens one of the events.
    LuckyBoxPageTest() {
        Server.PutInState(CPlayer::UserUID(), "events");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_EventUIInfo{}));
        EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
        CContentTaskManager::Instance().Initialize();
        Ui().GetUI<CUITotalEventPopup>()->Open(8500011);
        Play({"wait LuckyBoxPage", "seconds 0.5"});
    }

    // Returns -1 when there is no lucky box data, which keeps that apart from holding none.
    static int Boxes() {
        const auto game = CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE::EGT_LUCKYBOX);
        return game ? game->CurrentPoint : -1;
    }

    static Handle<Node> Page() { return Ui().GetUI<CUITotalEventPopup>()->GetNode()->FindByName("LuckyBoxPage"); }

    static Handle<CUIButton> Button(const char* name) { return Page()->FindByName(name)->GetComponent<CUIButton>(); }

    // Joins the texts found under the button, so the caption is read whole.
    static std::string Caption(const char* name) {
        std::string shown;
        for (const Handle<Text>& text : Page()->FindByName(name)->GetComponentsInChildren<Text>())
            shown += text->GetText();
        return shown;
    }
};

}  // namespace

// An opening the server refuses lets the page go with nothing changed; the many-box button then opens all the boxes
// held, between three and nine, after which neither button works and the many-box button offers ten again.
TEST_F(LuckyBoxPageTest, ARefusedOpeningChangesNothingAndTheManyBoxButtonOpensAllHeld) {
    const int held = Boxes();
    // Within three to nine the button offers exactly what is held; outside it the caption would
    // say ten.
    ASSERT_GE(held, 3);
    ASSERT_LE(held, 9);
    EXPECT_EQ(Caption("LuckyOpenMany"), GetML("SYS_LUCKY_BOX_USE", held));
    EXPECT_TRUE(Button("LuckyOpenMany")->IsInteractable());
    const int sent = Server.Count("event/luckyBox/open");

    Server.Inject({"event/luckyBox/open", FaultKind::Code, 1});
    Page()->GetComponent<CUIEventLuckyBoxItem>()->OnClickMultiBoxOpen();
    bool refused = false;
    // The refusal is logged as an error, which surfaces as an exception from Step, so the frames
    // are run by hand until it comes.
    for (int frame = 0; frame < 600 && !refused; ++frame) {
        try {
            Step();
        } catch (const DriveFailure& failure) {
            EXPECT_THAT(failure.what(), testing::HasSubstr("CWebRES_EventLuckyBoxOpen"));
            refused = true;
        }
    }
    ASSERT_TRUE(refused) << "the refusal is logged";
    // Without this the second opening could be refused too.
    Server.ClearFaults();
    Play({"seconds 1"});
    EXPECT_EQ(Server.Count("event/luckyBox/open"), sent + 1);
    EXPECT_FALSE(Ui().IsBlocked()) << "the page lets go of the input";
    EXPECT_EQ(Boxes(), held);
    EXPECT_EQ(Caption("LuckyOpenMany"), GetML("SYS_LUCKY_BOX_USE", held));

    Play({"tap LuckyOpenMany", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "seconds 0.5"});
    EXPECT_EQ(Server.Count("event/luckyBox/open"), sent + 2);
    EXPECT_EQ(Boxes(), 0) << "all were opened at once";
    EXPECT_FALSE(Button("LuckyOpenOne")->IsInteractable());
    EXPECT_FALSE(Button("LuckyOpenMany")->IsInteractable());
    // With no boxes left the count falls back to ten, though the button is disabled.
    EXPECT_EQ(Caption("LuckyOpenMany"), GetML("SYS_LUCKY_BOX_USE", 10));
}
