/*
 * Checks the island's small interface rules, mostly by calling static functions with plain numbers
 * and a few table rows. The first tests cover the countdown text, the gauge's fill, the clamping
 * of a card's corner and the walk along an event chain to the step that carries the price. The
 * later ones build real nodes and open real popups, step the frames so that layout can settle,
 * then measure rectangles on the screen. Those placement checks compare against the canvas's own
 * screen rectangle, so they do not depend on one resolution.
 */
#include "data/modes/exploration_tables.h"
#include "data/modes/irregular_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "ui/framework/ui_root.h"
#include "ui/ruin_island/ruin_island_common.h"
#include "ui/ruin_island/ruin_island_event_story_popup.h"
#include "ui/ruin_island/ruin_island_main.h"
#include "ui/ruin_island/ruin_island_tool_tips.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

// Hours wrap at 24: 25 hours are one day and one hour, so only "01:00:00" is left, and with the
// four-argument form the leading 2 days drop out in the same way. A negative span gives zeros
// rather than a minus sign.
TEST(RuinIslandCountdown, WholeDaysAreNotShownAndATimePassedReadsZero) {
    EXPECT_EQ(RuinIslandCountdown(TimeSpan(25, 0, 0)), "01:00:00");
    EXPECT_EQ(RuinIslandCountdown(TimeSpan(0, 59, 59)), "00:59:59");
    EXPECT_EQ(RuinIslandCountdown(TimeSpan(2, 3, 4, 5)), "03:04:05");
    EXPECT_EQ(RuinIslandCountdown(TimeSpan(0, 0, -5)), "00:00:00");
}

// The fill is linear within a step, not over the whole range. With three steps each is worth a
// third: 300 lies halfway from 200 to 400, so it gives 2/3 + 1/6 = 5/6, not 300/400. An empty list
// of steps gives 0 instead of dividing by its size.
TEST(RuinIslandGauge, EachStepFillsAnEqualPartAndThePointsAreClamped) {
    const std::vector<int> steps{100, 200, 400};
    EXPECT_FLOAT_EQ(CUIRuinIsland::GaugeRatio(0, steps), 0);
    EXPECT_NEAR(CUIRuinIsland::GaugeRatio(50, steps), 1 / 6.0f, 1e-5f);
    EXPECT_NEAR(CUIRuinIsland::GaugeRatio(100, steps), 1 / 3.0f, 1e-5f);
    EXPECT_NEAR(CUIRuinIsland::GaugeRatio(300, steps), 5 / 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(CUIRuinIsland::GaugeRatio(900, steps), 1);
    EXPECT_FLOAT_EQ(CUIRuinIsland::GaugeRatio(-10, steps), 0);
    EXPECT_FLOAT_EQ(CUIRuinIsland::GaugeRatio(10, {}), 0);
}

// Coordinates start at the screen's centre with y upwards, and the point is the card's top left
// corner. For a 300 by 200 card x may run from -640 to 640 - 300 = 340, and y from -360 + 200 =
// -160 to 360.
TEST(RuinIslandToolTip, ACardNearAnEdgeIsPushedBackOnScreen) {
    const Vec2 half(640, 360), card(300, 200);
    EXPECT_EQ(CUIToolTipTextsPopup::ClampedCorner({0, 0}, half, card), Vec2(0, 0));
    EXPECT_EQ(CUIToolTipTextsPopup::ClampedCorner({600, -300}, half, card), Vec2(340, -160));
    EXPECT_EQ(CUIToolTipTextsPopup::ClampedCorner({-900, 500}, half, card), Vec2(-640, 360));
}

struct RuinIslandStoryTest : TableTest {
    static Row<CExplorationEventTemplet> Event(int id) {
        return ExplorationTables::Instance().m_dicExplorationEventTemplet.Find(id);
    }
};

// The walk follows MoveEventIDList from row to row, so 1 leads through 2 to 3.
TEST_F(RuinIslandStoryTest, ThePriceIsThatOfTheChainsLastStepAndALoopEndsTheWalk) {
    LoadRows(TEMPLET_TYPE::ExplorationEventTemplet, R"(
        <Row ID="1" MoveEventIDList="2"/>
        <Row ID="2" MoveEventIDList="3"/>
        <Row ID="3" AssetType="AT_GOLD" EventPriceValue="500"/>
        <Row ID="10" MoveEventIDList="11"/>
        <Row ID="11" MoveEventIDList="10" EventPriceValue="7"/>
        <Row ID="20" MoveEventIDList="0"/>
        <Row ID="30" MoveEventIDList="99"/>)");
    EXPECT_EQ(CUIRuinIslandEventStoryPopup::PricedStep(Event(1))->ID, 3);
    EXPECT_EQ(CUIRuinIslandEventStoryPopup::PricedStep(Event(3))->EventPriceValue, 500);
    // A chain that comes back on itself is walked once, not for ever.
    EXPECT_EQ(CUIRuinIslandEventStoryPopup::PricedStep(Event(10))->ID, 10);
    // A next ID of 0 or one without a row ends the chain, and the last row found is the answer. An
    // unknown start gives an empty row.
    EXPECT_EQ(CUIRuinIslandEventStoryPopup::PricedStep(Event(20))->ID, 20);
    EXPECT_EQ(CUIRuinIslandEventStoryPopup::PricedStep(Event(30))->ID, 30);
    EXPECT_FALSE(CUIRuinIslandEventStoryPopup::PricedStep(Event(42)));

    // A talk of the board that the island does not know is priced by itself, and its chain goes on among the
    // island's events.
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateEventTemplet, R"(
        <Row ID="700" EventPriceValue="9"/><Row ID="701" MoveEventIDList="3"/>)");
    // The rows come from another table but have the same row type, so PricedStep takes them
    // unchanged. Event 3 from the first load must still be there for 701 to reach it.
    const auto talk = [](int id) -> Row<CExplorationEventTemplet> {
        return IrregularTables::Instance().m_dicInfiltrateEventTemplet.Find(id);
    };
    EXPECT_EQ(CUIRuinIslandEventStoryPopup::PricedStep(talk(700))->EventPriceValue, 9);
    EXPECT_EQ(CUIRuinIslandEventStoryPopup::PricedStep(talk(701))->ID, 3);
}

}  // namespace

namespace {

// A shorter list after a longer one shows its own lines and hides the rest, which stay for the next; a missing line
// is hidden and a missing title empties the title.
using RuinIslandToolTipLines = UITest;

TEST_F(RuinIslandToolTipLines, TheLinesArePooledAndOnlyTheListsOwnAreShown) {
    const Handle<Node> card = Node::Create("Card", CUIRoot::Instance()->RootRectTransform->GetNode());
    const Handle<Text> title = Node::Create("Title", card)->AddComponent<Text>();
    const Handle<Node> parent = Node::Create("Lines", card);
    const Handle<Text> prefab = Node::Create("Line", parent)->AddComponent<Text>();
    std::vector<Handle<Text>> pool;
    // Reads the pool in order and skips inactive lines, so it checks both which lines show and
    // their sequence.
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (const auto& line : pool)
            if (line->GetNode()->IsActive()) texts.push_back(line->GetText());
        return texts;
    };
    FillToolTipLines(title, "Weather", parent, prefab, pool, {"a", "b", "c", "d", "e"});
    EXPECT_EQ(title->GetText(), "Weather");
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // The gap is in the middle on purpose: "z" must still appear after a hidden line.
    FillToolTipLines(title, std::nullopt, parent, prefab, pool, {"x", std::nullopt, "z"});
    EXPECT_EQ(pool.size(), 5u) << "the pool only grows";
    EXPECT_EQ(shown(), (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(title->GetText(), "");
    EXPECT_FALSE(title->GetNode()->IsActive()) << "no empty line stands for it";
}

}  // namespace

namespace {

using RuinIslandToolTipCard = UITest;

// The card is held inside the screen by the size of what it shows now: a long card opened at the screen's bottom
// right after a short one at its top left still fits, whole.
TEST_F(RuinIslandToolTipCard, ACardOpenedNearTheBottomRightIsPushedBackWholeByItsOwnLines) {
    const Handle<Camera> camera = CUIRoot::UICamera;
    ASSERT_TRUE(camera);
    const Rect screen = CUIRoot::CanvasRect->ScreenRect();
    // Takes a point in screen pixels and turns it into the world position the builder is given.
    // The two steps let the card be laid out before it is measured.
    const auto open = [&](Vec2 at, std::vector<std::optional<std::string>> lines) {
        const Vec3 world = camera->ScreenToWorldPoint(Vec3(at, 0));
        Ui().GetUI<CUIToolTipTextsPopup>()->Open(
            CUIToolTipTextsDataBuilder().SetInfoStrs(std::move(lines)).SetUIPos(world.x, world.y).Build());
        Step(2);
        return RectTransform::Of(Node::FindAnywhere("CUIToolTipTextsPopup/Card", true))->ScreenRect();
    };
    // Screen y grows upwards, so YMax is the top edge. This card has room and must not be moved.
    const Rect small = open({screen.x + 10, screen.YMax() - 10}, {"One line."});
    EXPECT_NEAR(small.x, screen.x + 10, 1) << "it hangs to the right of the point";
    EXPECT_NEAR(small.YMax(), screen.YMax() - 10, 1) << "and below it";
    // The same popup is used again, so a size kept from the short card would put the long one
    // partly off the screen.
    Ui().GetUI<CUIToolTipTextsPopup>()->Close();
    Step(30);

    const std::string line = "A line long enough to wrap over the width of the card, and then wrap again once more.";
    const Rect big = open({screen.XMax() - 10, screen.y + 10}, {line, line, line, line, line, line});
    // Proves that the second card really is much taller, without which the edge checks below would
    // say little.
    EXPECT_GT(big.height, small.height * 3);
    EXPECT_NEAR(big.XMax(), screen.XMax(), 1);
    EXPECT_NEAR(big.y, screen.y, 1);
}

}  // namespace

namespace {

using RuinIslandSubBossCardPlace = UITest;

// A spot far off the screen still shows its card, whole, at the screen's edge.
TEST_F(RuinIslandSubBossCardPlace, ACardOfASpotOffScreenStandsWholeAtTheEdge) {
    const Rect screen = CUIRoot::CanvasRect->ScreenRect();
    const Handle<Camera> island = Node::Create("IslandCamera")->AddComponent<Camera>();
    island->IsMain = true;
    // The camera stands back from the plane of the spots, with the origin straight ahead.
    island->GetNode()->SetPosition({0, 0, -10});
    const auto card = Ui().GetUI<CUIRuinIslandToolTipSubBossPopup>(true);
    card->Open(CRuinIslandToolTipSubBossDataBuilder().SetSpotWorldPos(Vec2(1000, -1000)).Build());
    Step();
    const Rect shown = RectTransform::Of(card->GetNode()->FindByName("Card"))->ScreenRect();
    // A collapsed card would pass the bounds below, so its height is checked first.
    EXPECT_GT(shown.height, 40);
    EXPECT_GE(shown.x, screen.x - 1);
    EXPECT_LE(shown.XMax(), screen.XMax() + 1);
    EXPECT_GE(shown.y, screen.y - 1);
    EXPECT_LE(shown.YMax(), screen.YMax() + 1);
    // Lying inside the screen is not enough: the card must also touch the left or right edge,
    // within a pixel.
    EXPECT_TRUE(std::abs(shown.x - screen.x) < 1 || std::abs(shown.XMax() - screen.XMax()) < 1) << "at an edge";
}

}  // namespace
