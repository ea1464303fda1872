#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "foundation/text.h"
#include "ui/controls/button.h"
#include "ui/monad_gate/monad_gate_lobby.h"
#include "ui/monad_gate/monad_gate_routes.h"
#include "ui/ui_test.h"

namespace {

constexpr int OpenRoute = 936101, FinishedRoute = 936102;

/// The first theme at its first grade with two routes, the second finished, and the week's resets partly used.
struct MonadGateRouteSelectTest : UITest {
    ~MonadGateRouteSelectTest() override { Gate->Release(); }

    Handle<CUIMonadGateRouteSelectPopup> Open(int resetsUsed, int weeklyPlays, uint8_t grade = 1) {
        Gate->SetTheme(1);
        CWebRES_MonadGateInfo info;
        info.MonadGateList = std::vector<WSMonadGateData>{
            {.ThemeID = 1, .MaxGrade = grade, .Grade = grade, .WeeklyPlay = uint8_t(weeklyPlays), .DepthPlay = 1}};
        info.MonadGateRouteList = std::vector<WSMonadGateRouteData>{
            {.RouteID = OpenRoute}, {.RouteID = FinishedRoute, .Status = MONAD_GATE_ROUTE_STATUS_TYPE::FINISH}};
        info.ResetTemplateList = {{.ResetType = RESET_TYPE::RET_MONAD_GATE_WEEKLY_RESET, .GroupID = resetsUsed}};
        Gate->SetMonadGateInfo(info);
        const auto window = Ui().GetUI<CUIMonadGateRouteSelectPopup>();
        window->OpenUI();
        Play({"wait CUIMonadGateRouteSelectPopup/ResetCount", "seconds 0.5"});
        return window;
    }
    static bool Enabled(const Handle<CUIMonadGateRouteSelectPopup>& window, const char* path) {
        return window->GetNode()->FindByName(path)->GetComponent<CUIButton>()->Interactable();
    }
    static std::string Said(const Handle<CUIMonadGateRouteSelectPopup>& window, const char* name) {
        return window->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
};

// The resets left are the week's allowance less those used; none left, and the button takes no press.
TEST_F(MonadGateRouteSelectTest, TheResetOffersWhatTheWeekLeavesAndAFinishedRouteCannotBeEntered) {
    for (const auto [used, left] : {std::pair{1, 2}, {3, 0}}) {
        SCOPED_TRACE(used);
        const auto window = Open(used, 0);
        EXPECT_EQ(Said(window, "ResetCount"),
                  GetML("SYS_MONAD_GATE_ROUTE_RESET_COUNT", std::to_string(left), std::to_string(3)));
        EXPECT_EQ(Enabled(window, "ResetButton"), left > 0);
        EXPECT_TRUE(
            window->GetNode()->FindByName("Route1")->FindByName("Enter")->GetComponent<CUIButton>()->Interactable());
        EXPECT_FALSE(
            window->GetNode()->FindByName("Route2")->FindByName("Enter")->GetComponent<CUIButton>()->Interactable());
        EXPECT_TRUE(window->GetNode()->FindByName("Route2")->FindByName("Complete")->IsActive());
        window->CloseUI();
        Play({"gone CUIMonadGateRouteSelectPopup/ResetCount"});
    }
}

// With the week's plays used up no route can be entered, and a tap says why.
TEST_F(MonadGateRouteSelectTest, WithoutAPlayLeftARouteTapExplains) {
    const auto window = Open(0, 5);
    EXPECT_FALSE(
        window->GetNode()->FindByName("Route1")->FindByName("Enter")->GetComponent<CUIButton>()->Interactable());
    // The button passes the press on while it takes none; the driver taps only what takes presses.
    window->GetNode()->FindByName("Route1")->GetComponent<CUIMonadGateRouteUI>()->OnClickSelectRoute();
    Play({"expect CUIMessageBox " + GetML("SYS_MONAD_GATE_ENTER_FAIL")});
}

// The plays that open the next grade show while there is a next grade that asks for any; the deepest has none.
TEST_F(MonadGateRouteSelectTest, TheNextGradesPlaysShowOnlyWhileAGradeLiesBelow) {
    for (const uint8_t grade : {1, 3}) {
        SCOPED_TRACE(grade);
        const auto window = Open(0, 0, grade);
        const Handle<Node> line = window->GetNode()->FindByName("NextGrade");
        const auto next = Gate->GetNextDepthTemplete();
        ASSERT_EQ(bool(next), grade == 1);
        EXPECT_EQ(line->IsActive(), grade == 1);
        if (next)
            EXPECT_EQ(Said(window, "NextGrade"),
                      GetML("SYS_MONADGATE_NEXT_STAGE_REQUIRE_COUNT", "1", std::to_string(next->DepthOpenPlayCount)));
        EXPECT_EQ(Said(window, "Grade"), GetML("SYS_MONAD_GATE_LOBBY_OBJECT_DESC_01", std::to_string(grade)));
        window->CloseUI();
        Play({"gone CUIMonadGateRouteSelectPopup/ResetCount"});
    }
}

// A back press over the details only closes them, though the lobby lies under the routes; the next one leaves.
TEST_F(MonadGateRouteSelectTest, BackClosesTheDetailsFirstAndThenLeavesTheRoutes) {
    const auto window = Open(0, 0);
    window->GetNode()->FindByName("Route1")->GetComponent<CUIMonadGateRouteUI>()->OnClickShowRouteinfo();
    Play({"wait CUIMonadGateRouteSelectPopup/RouteDetails"});
    Ui().Back();
    Play({"gone CUIMonadGateRouteSelectPopup/RouteDetails", "seconds 0.5"});
    EXPECT_TRUE(window->IsOpen);
    Ui().Back();
    EXPECT_TRUE(StepUntil([&] { return !window || !window->IsOpen; }));
}

// Every route of the theme done opens the next grade: the notice says so at once and is not shown again, and its
// close ends the theme and goes back to the hall.
TEST_F(MonadGateRouteSelectTest, TheGradeLevelUpNoticeEndsTheThemeOnItsClose) {
    Gate->SetTheme(1);
    CWebRES_MonadGateRouteComplete complete;
    complete.MonadGateList = std::vector<WSMonadGateData>{{.ThemeID = 1, .MaxGrade = 99, .Grade = 1}};
    Gate->SetMonadGateRouteCompleteData(complete);
    ASSERT_TRUE(Gate->IsCompleteAllRoute());
    const std::string desc = Gate->GetGradeLevelUpDesc();

    const auto window = Ui().GetUI<CUIMonadGateRouteSelectPopup>();
    window->OpenUI();
    Play({"wait CUIRewardTextPopup/Content", "expect CUIRewardTextPopup/Content " + desc});
    EXPECT_FALSE(Gate->IsCompleteAllRoute());
    EXPECT_TRUE(window->IsOpen) << "the routes wait under the notice";
    EXPECT_TRUE(Gate->IsThemeActive());

    Play({"tap CUIRewardTextPopup/Background", "gone CUIRewardTextPopup"});
    EXPECT_TRUE(StepUntil([] { return Ui().IsOpen<CUIMonadGate>(); }));
    EXPECT_FALSE(Ui().IsOpen<CUIMonadGateRouteSelectPopup>());
    EXPECT_FALSE(Gate->IsThemeActive());
}

}  // namespace
