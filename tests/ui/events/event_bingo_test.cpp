/*
 * Exercises the bingo at three levels: its plain arithmetic, the popup that rolls the drawn
 * numbers, and the board window. The arithmetic tests call static functions with literal values
 * and need no scene. The popup tests open the machine, advance it frame by frame and read what its
 * nodes show. The board tests load their own table rows, then hand the event manager an event
 * answer built here, then open the window, in that order, because the window fills itself from
 * both.
 */
#include "ui/events/event_bingo.h"

#include "data/table_test.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

#include <numeric>

// The result has a fixed order that the indexes below rely on: rows at 0 to 4, columns at 5 to 9,
// and the diagonal from the top left at 10. The other diagonal, 5, 9, 13, 17, 21, is not a line,
// which is why 11 are expected and not 12.
TEST(BingoRules, AFiveByFiveBoardHasItsRowsColumnsAndOneDiagonal) {
    std::vector<int> numbers(25);
    std::iota(numbers.begin(), numbers.end(), 1);
    const auto lines = BingoRules::FindBingoLines(numbers, 5);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(lines[4], (std::vector<int>{21, 22, 23, 24, 25}));
    EXPECT_EQ(lines[5], (std::vector<int>{1, 6, 11, 16, 21}));
    EXPECT_EQ(lines[9], (std::vector<int>{5, 10, 15, 20, 25}));
    EXPECT_EQ(lines[10], (std::vector<int>{1, 7, 13, 19, 25}));
    // An empty board has no rows or columns but still yields its diagonal, so the result is one
    // empty line, not an empty list.
    EXPECT_EQ(BingoRules::FindBingoLines({}, 0), (std::vector<std::vector<int>>{{}}));
}

// The answer is the smallest of three limits: coins divided by price and rounded down, the undrawn
// cells, and the range less the numbers drawn.
TEST(BingoRules, ADrawAsksForNoMoreThanTheCoinsTheCellsAndTheRangeAllow) {
    struct Case {
        int64_t coins;
        int price, undrawn, range, drawn, most;
    };
    // For example, 7 coins at 2 pay for 3 draws, below the 20 cells and 20 numbers left. With 50
    // coins at 2, 10 cells and 15 of 20 drawn, the range leaves 5. In the last case 12 of 10 are
    // drawn, and the negative remainder must come out as 0.
    for (const Case& c :
         {Case{7, 1, 3, 25, 22, 3}, Case{2, 1, 10, 25, 15, 2}, Case{7, 2, 20, 25, 5, 3}, Case{50, 2, 25, 20, 0, 20},
          Case{50, 2, 10, 20, 15, 5}, Case{1, 2, 10, 25, 0, 0}, Case{9, 1, 5, 10, 12, 0}})
        EXPECT_EQ(BingoRules::LargestDrawCount(c.coins, c.price, c.undrawn, c.range, c.drawn), c.most)
            << c.coins << " coins at " << c.price << ", " << c.undrawn << " undrawn, " << c.drawn << " of " << c.range;
}

TEST(BingoRules, TheGaugeGivesEachTargetAnEqualShare) {
    EXPECT_FLOAT_EQ(BingoRules::PointGauge(200, {100, 300, 600}), 0.5f);
    EXPECT_FLOAT_EQ(BingoRules::PointGauge(600, {100, 300, 600}), 1.0f);
    EXPECT_FLOAT_EQ(BingoRules::PointGauge(50, {100, 300, 600}), 0.5f / 3);
    EXPECT_FLOAT_EQ(BingoRules::PointGauge(50, {}), 0);
}

// The limit caps the need before the purchases made are taken off: with a need of 3, a limit of 2
// and 1 made, 1 is left, not 2. More made than needed, as 5 against 3, gives 0 and not a negative
// count.
TEST(BingoRules, PurchasesLeftAreTheNeededOnesWithinTheLimitLessThoseMade) {
    // 250 more points at 100 a purchase need 3.
    struct Case {
        int64_t current;
        int limit, made, left;
    } const cases[] = {
        {350, 5, 0, 3}, {350, 5, 1, 2}, {350, 2, 1, 1},
        {350, 5, 3, 0}, {350, 5, 5, 0}, {350, 0, 0, 0},  // a limit of none allows none
        {600, 5, 0, 0},                                  // the top target reached
    };
    for (const Case& c : cases)
        EXPECT_EQ(BingoRules::PurchasesLeft(c.current, 600, 100, c.limit, c.made), c.left)
            << c.current << " " << c.limit << " " << c.made;
}

// Rounding comes before the clamp to the given bounds: 0.2 rounds to 0 and is raised to 1, and 12
// is lowered to 10. Ordinary half-up rounding would turn 2.5 into 3 and fail here.
TEST(BingoRules, TheCountPanelRoundsHalvesToTheEvenCount) {
    EXPECT_EQ(CUIEventBingoSelectDrawCountPopup::CountOf(2.5f, 1, 10), 2);
    EXPECT_EQ(CUIEventBingoSelectDrawCountPopup::CountOf(3.5f, 1, 10), 4);
    EXPECT_EQ(CUIEventBingoSelectDrawCountPopup::CountOf(0.2f, 1, 10), 1);
    EXPECT_EQ(CUIEventBingoSelectDrawCountPopup::CountOf(12.f, 1, 10), 10);
}

namespace {

/// The bingo machine over the lobby, and the numbers that its ball showed frame by frame.
struct BingoMachine : UITest {
    /// Steps through the rolls until the machine is done, at most 30 s of frames.
    std::vector<std::string> NumbersShown() {
        // A number is recorded when the visible text changes, not once a frame, so two equal
        // numbers in a row would count as one. The list is also returned when the frame limit runs
        // out, so callers check IsDirecting afterwards.
        std::vector<std::string> shown;
        const Handle<Node> number = Popup->GetNode()->FindByName("BallNumber");
        for (int frame = 0; frame < 30 * 60 && Popup->IsDirecting(); ++frame) {
            Step();
            const std::string text = number->GetComponent<Text>()->GetText();
            if (number->IsActiveInTree() && (shown.empty() || shown.back() != text)) shown.push_back(text);
        }
        return shown;
    }

    Handle<CUIEventBingoDirectingPopup> Popup = Ui().GetUI<CUIEventBingoDirectingPopup>();
};

}  // namespace

TEST_F(BingoMachine, RollsOnceForEachNumberAndClosesOnlyOnceTheLastRollHasEnded) {
    // The returned handle is done when the popup has closed, not when the rolls end, so a caller
    // waiting on it also waits for the player's confirmation.
    const auto closed = Popup->Open({7, 19});
    Step(2);
    ASSERT_TRUE(Popup->IsDirecting());
    Popup->OnClickClose();
    Ui().Back();
    Step(30);
    EXPECT_TRUE(Popup->IsOpen) << "neither the confirm button nor the back key does anything while a ball rolls";
    const Handle<CUIWindow> window = Popup;
    EXPECT_TRUE(window->OnTopSubMenuBackStep()) << "the back key is used up, not passed on to the screen behind";
    EXPECT_EQ(NumbersShown(), (std::vector<std::string>{"7", "19"}));
    ASSERT_FALSE(Popup->IsDirecting());
    EXPECT_FALSE(closed->IsDone);
    // The same click that was ignored during the roll now closes the popup; the 60 frames leave
    // time for the closing to finish.
    Popup->OnClickClose();
    Step(60);
    EXPECT_FALSE(Popup->IsOpen);
    EXPECT_TRUE(closed->IsDone);
}

// The hidden roll still keeps the machine busy but never activates the number's node, so nothing
// is recorded. An empty list differs from it: there is no roll at all, and the popup can be
// confirmed after two frames.
TEST_F(BingoMachine, HiddenItRollsOnceWithoutANumberAndWithNoNumbersItConfirmsAtOnce) {
    Popup->OpenNumberHidden();
    Step(2);
    EXPECT_TRUE(Popup->IsDirecting());
    EXPECT_EQ(NumbersShown(), std::vector<std::string>{});
    EXPECT_FALSE(Popup->IsDirecting());
    Popup->OnClickClose();
    Step(60);
    ASSERT_FALSE(Popup->IsOpen);

    Popup->Open({});
    Step(2);
    EXPECT_FALSE(Popup->IsDirecting());
    Popup->OnClickClose();
    Step(60);
    EXPECT_FALSE(Popup->IsOpen);
}

TEST_F(BingoMachine, ItsPlateFadesInWithTheMachineAndNeverLetsTheBoardShowThroughAlone) {
    Popup->Open({7});
    const Handle<Node> stage = Popup->GetNode()->FindByName("Stage");
    const auto plate = Popup->GetNode()->FindByName("Plate")->GetComponent<Graphic>();
    const auto group = stage->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group) << "the stage fades as one group";
    // Three frames land inside the fade. The plate's own alpha must already be 1 there, because
    // the group's alpha applies on top of it; a second fade on the plate would make it fainter
    // than the rest of the stage.
    Step(3);
    EXPECT_LT(group->Alpha(), 1.f) << "the stage is still fading in";
    EXPECT_FLOAT_EQ(plate->GetColor().a, 1.f) << "the plate fades with its machine, not before it";
    Step(30);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
    EXPECT_FLOAT_EQ(plate->GetColor().a, 1.f);
}

namespace {

/// Boards of the sample bingo with rows written here: two good 2 x 2 boards, one with a line reward too many, and one
/// whose numbers make no square.
struct BingoBoardData : UITest {
    BingoBoardData() {
        CPlayer::SetServerTime(DateTime(2026, 5, 3, 12));
        // Four numbers make a 2 x 2 board with five lines: 1,2 and 3,4 across, 1,3 and 2,4 down,
        // and 1,4 on the diagonal. Page 3 has a sixth reward for 2,3, the diagonal that is not a
        // line. The 24 numbers of page 4 have no whole square root.
        LoadRows(TEMPLET_TYPE::BingoPageTemplet, R"(<Defaults EventGameID="9080001" MaxRange="25" UseDice="1"/>
            <Row ID="91" Page="1" Number="1,2,3,4"/>
            <Row ID="92" Page="2" Number="1,2,3,4"/>
            <Row ID="93" Page="3" Number="1,2,3,4"/>
            <Row ID="94" Page="4" Number="1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24"/>)");
        // In table order, not line order, and each line's numbers in an order of their own.
        LoadRows(TEMPLET_TYPE::BingoLineRewardTemplet, R"(<Defaults EventGameID="9080001"/>
            <Row ID="915" BingoPageID="91" NeedNumber="4,1"/>
            <Row ID="913" BingoPageID="91" NeedNumber="3,1"/>
            <Row ID="911" BingoPageID="91" NeedNumber="2,1"/>
            <Row ID="914" BingoPageID="91" NeedNumber="4,2"/>
            <Row ID="912" BingoPageID="91" NeedNumber="4,3"/>
            <Row ID="921" BingoPageID="92" NeedNumber="1,2"/><Row ID="922" BingoPageID="92" NeedNumber="3,4"/>
            <Row ID="923" BingoPageID="92" NeedNumber="1,3"/><Row ID="924" BingoPageID="92" NeedNumber="2,4"/>
            <Row ID="925" BingoPageID="92" NeedNumber="1,4"/>
            <Row ID="931" BingoPageID="93" NeedNumber="1,2"/><Row ID="932" BingoPageID="93" NeedNumber="3,4"/>
            <Row ID="933" BingoPageID="93" NeedNumber="1,3"/><Row ID="934" BingoPageID="93" NeedNumber="2,4"/>
            <Row ID="935" BingoPageID="93" NeedNumber="1,4"/><Row ID="936" BingoPageID="93" NeedNumber="2,3"/>)");
    }

    /// The bingo opened on the board of that page number.
    Handle<CUIEventBingo> OpenOn(int page, std::vector<std::string>* logged = nullptr) {
        // Step makes that page the current board: pages before it count as completed and pages
        // after it as not open yet. It must be set before the window opens.
        CWebRES_EventInfo info;
        info.EventMiniGameList = {WSEventGame{.Type = EVENT_GAME_TYPE::EGT_BINGO, .Step = page}};
        CEventGameManager::Instance().SetEventGame(info);
        const auto window = Ui().GetUI<CUIEventBingo>();
        window->Open();
        // A board that does not fit logs why, which the first frame reports.
        (void)StepUntil([&] { return window->IsOpen && (!logged || !logged->empty()); }, logged);
        Step();
        return window;
    }
};

}  // namespace

// A board's line positions are its rows, its columns and its diagonal, each matched to the line reward with the same
// numbers whatever their order; a board whose counts do not fit stops its fill with the reason.
TEST_F(BingoBoardData, TheLinesOfABoardFindTheirRewardsAndABoardThatDoesNotFitSaysWhy) {
    const auto window = OpenOn(1);
    ASSERT_TRUE(window->IsOpen);
    // The ids come out in line order although the table starts with 915: the first row 1,2 finds
    // 911 through its "2,1", and the diagonal 1,4 finds 915 through "4,1".
    EXPECT_EQ(window->BingoLineIDList(), (std::vector{911, 912, 913, 914, 915}));
    window->CloseUI();
    Step(2);

    const struct {
        int page;
        const char* error;
    } broken[] = {{3, "Not matched bingo count. lines : 5, rewards : 6"}, {4, "Bingo size error! bingo count : 24"}};
    for (const auto& board : broken) {
        std::vector<std::string> logged;
        const auto shown = OpenOn(board.page, &logged);
        // One message for each board shows that the fill stops at the first mismatch and is not
        // tried again on later frames.
        ASSERT_EQ(logged.size(), 1u) << board.page;
        EXPECT_NE(logged.front().find(board.error), std::string::npos) << logged.front();
        EXPECT_TRUE(shown->BingoLineIDList().empty()) << board.page;
        shown->CloseUI();
        Step(2);
    }
}

// A draw is refused with its reason on a board already completed, on one not open yet, and without the coins for it.
TEST_F(BingoBoardData, ADrawIsRefusedOnACompletedOrLockedBoardAndWithoutCoins) {
    CPlayer::SetAsset(ASSET_TYPE::AT_EVENT_MINI_GAME, 0);
    const auto window = OpenOn(2);
    ASSERT_TRUE(window->IsOpen);
    window->OnClickBingoStart();
    Play({"expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\""});
    // The coins are still 0 here, yet the completed board is the reason given, so the board's
    // state is checked before the price.
    window->OnClickPrevPage();
    window->OnClickBingoStart();
    Play({"expect CUIMessageBox \"" + GetML("SYS_BINGO_COMPLETE_ACTION") + "\""});
    window->CloseUI();
    Step(2);

    // With coins in hand, the refusal on the next board can come only from the board itself.
    CPlayer::SetAsset(ASSET_TYPE::AT_EVENT_MINI_GAME, 5);
    const auto first = OpenOn(1);
    EXPECT_TRUE(first->CanDrawBingo(false));
    first->OnClickNextPage();
    EXPECT_FALSE(first->CanDrawBingo(false)) << "the next board is not open yet";
    first->OnClickBingoStart();
    Play({"expect CUIMessageBox \"" + GetML("SYS_BINGO_NOT_ACTIVATING_BOARD", 1) + "\""});
    first->CloseUI();
    Step(2);
}
