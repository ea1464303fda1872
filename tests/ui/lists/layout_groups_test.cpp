/*
 * Checks where children end up on screen under a column group, a grid group and a component that
 * keeps a box inside the screen. The fixture builds a column against the top edge of a 720-high
 * screen, and a reader steps the UI before turning screen rectangles into distances from the top.
 * The tests change a setting and read again, so expected pairs give the distance first and the
 * height second.
 */
#include "ui/lists/layout_groups.h"

#include "engine/ui/canvas_fixture.h"
#include "engine/ui/layout.h"
#include "ui/controls/screen_fitting.h"

namespace {

class HouseLayouts : public CanvasFixture {
protected:
    /// A column 200 wide and `height` tall whose top is the screen's, with `count` children 50 tall.
    Handle<CUIVerticalLayoutGroup> AddColumn(float height, int count, float flexible = 0) {
        // The y axis points up, so a column 600 tall starts at 120 and its top edge lies at 720.
        const Handle<Node> column = AddBox("Column", {0, 720 - height, 200, height});
        for (int i = 0; i < count; ++i) {
            const Handle<LayoutElement> wish = AddBox("Cell", {}, column)->AddComponent<LayoutElement>();
            wish->SetPreferredHeight(50);
            wish->SetFlexibleHeight(flexible);
        }
        return column->AddComponent<CUIVerticalLayoutGroup>();
    }

    /// Each child's distance from the screen's top and its height.
    std::vector<Vec2> Cells(Handle<Component> group) {
        // The step lets the layout run, so a setting changed just before the call shows in the
        // rectangles.
        Step();
        std::vector<Vec2> cells;
        for (const Handle<Node>& child : group->GetNode()->Children()) {
            const Rect area = child->GetRect()->ScreenRect();
            cells.push_back({720 - area.YMax(), area.height});
        }
        return cells;
    }
};

TEST_F(HouseLayouts, TheOffsetMovesAColumnOnlyWhereNothingIsFlexible) {
    const Handle<CUIVerticalLayoutGroup> column = AddColumn(600, 2);
    column->SetOffset({0, 300});
    EXPECT_EQ(Cells(column), (std::vector<Vec2>{{300, 50}, {350, 50}}));

    column->SetForceExpandHeight(true);
    // 600 less twice 50 leaves 500 spare, 250 to each child. The offset is still set but no longer
    // moves them.
    EXPECT_EQ(Cells(column), (std::vector<Vec2>{{0, 300}, {300, 300}})) << "the spare room goes to the children";
}

TEST_F(HouseLayouts, ExpandToFitSharesTheSpareRoomAsIfOneChildWereNotFlexible) {
    const Handle<CUIVerticalLayoutGroup> column = AddColumn(270, 3, 1);
    EXPECT_EQ(Cells(column)[0].y, 90) << "without it each takes a third of the 120 spare";
    column->SetExpandFitHeight(true);
    // The three shares count as two: 120 / 2 = 60 goes to each child, so together they take 330
    // and run past the column's 270.
    EXPECT_EQ(Cells(column), (std::vector<Vec2>{{0, 110}, {110, 110}, {220, 110}}));
}

TEST_F(HouseLayouts, AColumnFlexibleByLessThanOneShareSharesNoMoreThanTheSpareRoom) {
    const Handle<CUIVerticalLayoutGroup> house = AddColumn(150, 1, 0.5f);
    EXPECT_EQ(Cells(house)[0].y, 100) << "half of the 100 spare, the divisor being at least one";

    const Handle<Node> plain = AddBox("Plain", {300, 570, 200, 150});
    const Handle<LayoutElement> wish = AddBox("Cell", {}, plain)->AddComponent<LayoutElement>();
    wish->SetPreferredHeight(50);
    wish->SetFlexibleHeight(0.5f);
    // 0.5 / 0.5 gives the lone child the whole 100 spare, where the house column divides by one.
    EXPECT_EQ(Cells(plain->AddComponent<ColumnLayoutGroup>())[0].y, 150) << "the engine's column fills its length";
}

TEST_F(HouseLayouts, TheOffsetMovesEveryCellOfAGrid) {
    const Handle<Node> sheet = AddBox("Grid", {0, 0, 400, 400});
    for (int i = 0; i < 3; ++i) AddBox("Cell", {}, sheet);
    const Handle<CUIGridLayoutGroup> grid = sheet->AddComponent<CUIGridLayoutGroup>();
    grid->SetCellSize({50, 50});
    const std::vector<Vec2> before = Cells(grid);
    const auto left = [&] {
        std::vector<float> xs;
        for (const Handle<Node>& child : sheet->Children()) xs.push_back(child->GetRect()->ScreenRect().x);
        return xs;
    };
    const std::vector<float> was = left();
    grid->SetOffset({20, 0});
    EXPECT_EQ(Cells(grid), before) << "the rows stay";
    const std::vector<float> now = left();
    for (size_t i = 0; i < was.size(); ++i) EXPECT_EQ(now[i], was[i] + 20);
}

TEST_F(HouseLayouts, OnlyTheBuffTooltipIsKeptBelowTheTopTenthOfTheScreen) {
    const Handle<Node> tip = AddBox("SkillToolTip", {100, 620, 200, 100});
    tip->AddComponent<CUIContentInside>();
    Step(2);
    EXPECT_EQ(tip->GetRect()->ScreenRect().YMax(), 720);

    tip->SetName("BuffToolTip");
    Step(2);
    // A tenth of 720 is 72, so the top comes down to 648. The name still counts after the
    // component was added, as the rename alone changes the result.
    EXPECT_NEAR(tip->GetRect()->ScreenRect().YMax(), 648, 0.01f);
}

}  // namespace
