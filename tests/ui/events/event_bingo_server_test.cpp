#include "ui/events/event_bingo.h"

#include "battle/rules/time_scale_manager.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/events/bingo.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/controls/button.h"
#include "ui/events/event_festival.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int FirstBoard = 9080101;
constexpr int TopRow = 9080201;

/// The bingo over the lobby for a player with thirty coins who has drawn all but one number of the first board, so
/// that the next draw completes lines.
class BingoWindowServerTest : public ServerTest {
protected:
    BingoWindowServerTest() {
        Local.PutInState(CPlayer::UserUID(), "events-bingo");
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
    }

    static Shared<CEventGameData_Bingo> Bingo() {
        return CEventGameManager::Instance().GetEventGameData<CEventGameData_Bingo>(EVENT_GAME_TYPE::EGT_BINGO);
    }

    void DrawOnServer(int count) {
        CWebREQ_EventBingoStart draw;
        draw.PageID = FirstBoard;
        draw.Count = count;
        ASSERT_TRUE(Send(draw));
    }

    /// Whether the reward button of that line's slot shows.
    static bool Takes(const Handle<CUIEventBingo>& window, int lineRewardID) {
        const auto slot = window->GetNode()->FindByName(std::to_string(lineRewardID));
        const auto take = slot ? slot->FindByName("Take") : nullptr;
        return take && take->IsActiveInTree();
    }

    /// Steps until `done`, closing each reward popup that opens and answering the prompts of a refusal.
    bool Settles(const std::function<bool()>& done) {
        const bool settled = RunUntil([&] {
            Screen->PressAll(true);
            if (const auto popup = CUIManager::Instance().GetUI<CUIRewardPopup>(); popup && popup->IsOpen) {
                popup->Close();
                ++CloseTaps;
            }
            return done() && !CUIManager::Instance().IsBlocked();
        });
        Step(5);
        TakeError("");
        return settled;
    }

    int CloseTaps = 0;  /// A tap on a popup still playing skips its show and closes nothing.
};

}  // namespace

TEST_F(BingoWindowServerTest, ALineRewardRefusedAfterTheDrawLeavesTheBoardUnlockedWithItsLinesStillToTake) {
    DrawOnServer(24);
    const auto window = CUIManager::Instance().GetUI<CUIEventBingo>();
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return window->IsOpen; }));
    window->OnToggleDirectSkip(true);
    ASSERT_TRUE(window->CanDrawBingo(false));

    Local.Inject({"event/bingo/reward", FaultKind::Code, 1});
    window->OnClickBingoStart();
    const auto panels = window->GetNode()->GetComponentsInChildren<CUIEventBingoSelectDrawCountPopup>(true);
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_TRUE(panels.front()->IsShown());
    EXPECT_EQ(panels.front()->CurrentCount(), 1) << "one number is left on the board";
    panels.front()->OnClickConfirm();

    // The draw holds every window locked from its answer to the end of its presentation.
    bool locked = false;
    ASSERT_TRUE(Settles([&] {
        locked = locked || window->IsLocked();
        return locked && !window->IsLocked();
    }));
    EXPECT_EQ(Bingo()->BingoNumberList.size(), 25u);
    window->OnToggleDirectSkip(false);
    EXPECT_TRUE(Bingo()->BingoRewardList.empty()) << "the refused claim took nothing";
    // The window is redrawn from the model: the lines the draw completed wait to be taken, the board to be drawn no
    // more.
    int waiting = 0;
    for (const int line : window->BingoLineIDList()) {
        EXPECT_EQ(Takes(window, line), Bingo()->CanGetLineReward(line)) << line;
        waiting += Bingo()->CanGetLineReward(line);
    }
    EXPECT_EQ(waiting, 11) << "every line of a full board";
    EXPECT_FALSE(window->CanDrawBingo(false));
    ExpectAgreement();
    window->CloseUI();
}

TEST_F(BingoWindowServerTest, ALineTakenOnTheFestivalsBingoTabIsRedrawnAsTaken) {
    DrawOnServer(25);
    ASSERT_TRUE(Bingo()->CanGetLineReward(TopRow));
    const auto festival = CUIManager::Instance().GetUI<CUIAnniversaryFestivalMain>();
    festival->Open(int(CUIAnniversaryFestivalMain::MAIN_MENU::BINGO));
    const auto pages = festival->GetNode()->GetComponentsInChildren<CUIAnniversaryFestivalBingo>(true);
    ASSERT_EQ(pages.size(), 1u);
    const Handle<CUIEventBingo> page = pages.front();
    ASSERT_TRUE(RunUntil([&] { return festival->IsOpen && page->GetNode()->IsActiveInTree(); }));
    EXPECT_FALSE(page->IsOpen) << "the tab is a page of the festival, which alone is opened";
    ASSERT_TRUE(Takes(page, TopRow));

    page->OnClickBingoReward(TopRow);
    // Once its reward has been shown, the line taken offers it no more.
    EXPECT_TRUE(Settles([&] { return CloseTaps > 0 && !Takes(page, TopRow); }));
    EXPECT_TRUE(Bingo()->IsGetLineReward(TopRow));
    EXPECT_TRUE(Bingo()->CanGetLineReward(TopRow + 1));
    EXPECT_TRUE(Takes(page, TopRow + 1));
    ExpectAgreement();
    festival->CloseUI();
}

// The back key over the draw-count panel hides the panel and keeps the bingo; with the skip on, a draw opens its
// numbers on the board without the machine.
TEST_F(BingoWindowServerTest, TheBackKeyClosesOnlyTheCountPanelAndTheSkipLeavesTheMachineOut) {
    DrawOnServer(20);
    auto& ui = CUIManager::Instance();
    const auto window = ui.GetUI<CUIEventBingo>();
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return window->IsOpen; }));
    const auto panel = window->GetNode()->GetComponentsInChildren<CUIEventBingoSelectDrawCountPopup>(true).front();
    window->OnClickBingoStart();
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->CurrentCount(), 5) << "five numbers are left on the board";
    // The lobby's own popups, which open on entering it, go first: the back key is for the window in front.
    for (int i = 0; i < 20; ++i) {
        if (const auto popup = ui.GetCurrentNotiWindow()) popup->CloseUI();
        Step();
    }
    ASSERT_FALSE(ui.GetCurrentNotiWindow());
    ASSERT_TRUE(panel->IsShown());
    ui.Back();
    Step(2);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(window->IsOpen);

    window->OnToggleDirectSkip(true);
    window->OnClickBingoStart();
    panel->OnClickMin();
    panel->OnClickConfirm();
    const auto machine = ui.GetUI<CUIEventBingoDirectingPopup>();
    bool machineOpened = false;
    bool locked = false;
    ASSERT_TRUE(Settles([&] {
        machineOpened = machineOpened || machine->IsOpen;
        locked = locked || window->IsLocked();
        return locked && !window->IsLocked();
    }));
    window->OnToggleDirectSkip(false);
    EXPECT_FALSE(machineOpened);
    EXPECT_EQ(Bingo()->BingoNumberList.size(), 21u);
    window->CloseUI();
}

// The tiles of a draw open at double speed, one number after another, and the game's own speed comes back after the
// last.
TEST_F(BingoWindowServerTest, TheDrawnTilesOpenAtDoubleSpeedAndTheSpeedComesBackAfterTheLast) {
    DrawOnServer(20);
    const auto window = CUIManager::Instance().GetUI<CUIEventBingo>();
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return window->IsOpen; }));
    const auto panel = window->GetNode()->GetComponentsInChildren<CUIEventBingoSelectDrawCountPopup>(true).front();
    window->OnToggleDirectSkip(true);
    window->OnClickBingoStart();
    ASSERT_TRUE(panel->IsShown());
    panel->OnClickMin();
    panel->OnClickPlus();
    panel->OnClickPlus();
    ASSERT_EQ(panel->CurrentCount(), 3);
    panel->OnClickConfirm();

    float fastest = -1;
    bool locked = false;
    ASSERT_TRUE(Settles([&] {
        fastest = std::max(fastest, CTimeScaleManager::Instance()->m_fCustomBasicTimeScale);
        locked = locked || window->IsLocked();
        return locked && !window->IsLocked();
    }));
    window->OnToggleDirectSkip(false);
    EXPECT_EQ(fastest, 2.0f);
    EXPECT_EQ(CTimeScaleManager::Instance()->m_fCustomBasicTimeScale, -1.0f);
    EXPECT_EQ(Bingo()->BingoNumberList.size(), 23u);
    window->CloseUI();
}

// The cells of a line pulse one after another, 0.1 s apart in the line's order, and the line returns after 0.5 s; the
// board turns as a diagonal wave from the top left corner, the bottom right cell 0.8 s after the first.
TEST_F(BingoWindowServerTest, TheGridPulsesALineInItsOrderAndTurnsTheBoardAsADiagonalWave) {
    const auto window = CUIManager::Instance().GetUI<CUIEventBingo>();
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return window->IsOpen; }));
    Step(60);
    const auto grid = window->GetNode()->GetComponentsInChildren<CUIEventBingoScrollView>(true).front();
    std::vector<Handle<CUIEventBingoScrollCell>> cells;
    for (const auto& cell : grid->GetNode()->GetComponentsInChildren<CUIEventBingoScrollCell>())
        if (cell->GetNode()->IsActiveInTree() && cell->DataIndex >= 0) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 25u);
    const auto plate = [&](int index) {
        const auto cell = std::ranges::find_if(cells, [&](const auto& each) { return each->DataIndex == index; });
        return (*cell)->GetNode()->FindByName("Plate");
    };

    // Runs the routine, noting when each watched cell's plate first leaves its rest scale and when the routine ends.
    const auto watch = [&](Routine routine, const std::vector<int>& indexes) {
        const double start = Time::Now();
        double ended = -1;
        window->Run([](Routine inner, double* at) -> Routine {
            co_await std::move(inner);
            *at = Time::Now();
        }(std::move(routine), &ended));
        std::vector<double> moved(indexes.size(), -1);
        for (int frame = 0; frame < 120 && (ended < 0 || std::ranges::count(moved, -1.0) > 0); ++frame) {
            Step();
            for (size_t k = 0; k < indexes.size(); ++k)
                if (moved[k] < 0 && std::abs(plate(indexes[k])->LocalScale().x - 1) > 0.001f)
                    moved[k] = Time::Now() - start;
        }
        return std::pair(moved, ended - start);
    };

    const auto [pulses, lineEnd] = watch(grid->OpenBingoLine({12, 2, 7, 17, 22}), {12, 2, 7, 17, 22});
    for (size_t k = 0; k < pulses.size(); ++k) EXPECT_NEAR(pulses[k], 0.1 * double(k), 0.05) << k;
    EXPECT_NEAR(lineEnd, 0.5, 0.05);
    Step(60);

    const auto [turns, panelEnd] = watch(grid->OpenBingoPanel(), {0, 6, 24});
    EXPECT_NEAR(turns[0], 0.0, 0.05);
    EXPECT_NEAR(turns[1], 0.2, 0.05);
    EXPECT_NEAR(turns[2], 0.8, 0.05);
    EXPECT_NEAR(panelEnd, 0.3, 0.05);
    window->CloseUI();
}

// With 31 points over the targets 10, 30, 60 and 100 the gauge stands at two shares and a thirtieth, and 69 points to
// the top need seven purchases of ten, of which the day allows five. Any point cell's button takes every point reward
// that can be taken, in one request.
TEST_F(BingoWindowServerTest, ThePointSideShowsTheGaugeAndPurchasesLeftAndOneCellTakesEveryPointReward) {
    Local.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_EVENT_MINI_GAME), 10);
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    DrawOnServer(25);
    CWebREQ_EventBingoReward lines;
    for (int line = TopRow; line < TopRow + 11; ++line) lines.LineRewardIDList.push_back(line);
    ASSERT_TRUE(Send(lines));
    CWebREQ_EventBingoComplete complete;
    complete.PageID = FirstBoard;
    ASSERT_TRUE(Send(complete));
    CWebREQ_EventBingoStart draw;
    draw.PageID = FirstBoard + 1;
    draw.Count = 3;
    ASSERT_TRUE(Send(draw));
    ASSERT_EQ(Bingo()->CurrentPoint, 31);

    const auto window = CUIManager::Instance().GetUI<CUIEventBingo>();
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return window->IsOpen; }));
    const auto node = window->GetNode();
    EXPECT_NEAR(node->FindByName("PointGauge")->GetComponent<Slider>()->Value(), (2 + 1 / 30.0) / 4, 1e-4);
    EXPECT_TRUE(node->FindByName("BuyCount")->GetComponent<Text>()->GetText().ends_with(" 5/5"));
    EXPECT_TRUE(node->FindByName("BuyPoint")->GetComponent<CUIButton>()->IsInteractable());

    const auto points = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT);
    ASSERT_TRUE(points);
    const auto task = [&](int id) {
        return *std::ranges::find_if(points->MissionTaskList,
                                     [&](const auto& each) { return each->MissionTaskID() == id; });
    };
    ASSERT_TRUE(task(9085201)->CanGetRewardNow());
    ASSERT_TRUE(task(9085202)->CanGetRewardNow());
    const int asked = Local.Count("mission/taskReward");
    window->OnClickPointReward(task(9085202));
    EXPECT_TRUE(Settles([&] { return task(9085201)->IsGetReward() && task(9085202)->IsGetReward(); }));
    EXPECT_EQ(Local.Count("mission/taskReward"), asked + 1);
    EXPECT_FALSE(task(9085203)->IsGetReward());
    ExpectAgreement();
    window->CloseUI();
}
