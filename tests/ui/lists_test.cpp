/*
 * Checks the list widgets and their neighbours: recycling columns and grids, chat lines, the
 * looping scroller, the older item view, drag slots and character pictures. The small classes at
 * the top are the cells, delegates and slots that the widgets drive, and several record what they
 * were handed so that a test can read it. The Lists fixture lays out a fresh trial sheet for each
 * test, which then finds its widgets by name. Many expectations are plain geometry worked out from
 * cell sizes, gaps and view heights, so changing the sheet's measures means changing these numbers
 * too. A Step usually stands between a change and its check, since layout and recycling may only
 * catch up with the frame.
 */
#include <gmock/gmock.h>

#include <fmt/core.h>

#include <numeric>

#include "data/characters/character_tables.h"
#include "engine/template/clone.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "ui/controls/character_pictures.h"
#include "ui/controls/drag_handles.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/enhanced_scroller.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/lists/reuse_scroll_view2.h"
#include "ui/lists/scroll_view.h"
#include "ui/ui_test.h"

using testing::ElementsAre;

class TrialCell : public CUIReuseCell<int>, public IReuseCellPress {
public:
    bool Once = false;

private:
    /// A negative entry stands for none, and its cell hides itself.
    void UpdateContent(const int& entry) override {
        // The name is set again on every drawing, so "Entry5" always means the cell that now shows
        // entry 5, whichever cell that is. The scripted taps and GetIndexByName rely on it.
        GetNode()->SetName("Entry" + std::to_string(entry));
        if (entry < 0) GetNode()->SetActive(false);
    }
    // The first argument is the hold time in seconds before the first firing; Once decides whether
    // the hold goes on firing after that.
    void OnPointerDown(const PointerEvent&) override { LongPressStart(0.5f, Once); }
    void OnPointerUp(const PointerEvent&) override { LongPressEnd(); }

    REFLECT(TrialCell)
};

class TrialList : public CUIReuseScrollView<int> {
public:
    // Gives the data indices in the order of the active cells, so comparing the result checks the
    // order as well as which entries are shown.
    std::vector<int> Shown() const {
        std::vector<int> indices;
        for (const auto& cell : m_ActiveCellList) indices.push_back(cell->DataIndex);
        return indices;
    }

    using ReuseList::FillLimitCount, ReuseList::FindCell, ReuseList::m_IsFillAll, ReuseList::m_ScrollRect,
        ReuseList::m_TotalCellList;
    REFLECT(TrialList)
};

class TrialChatLine : public CUIReuseCell2<std::string> {
    void UpdateContent(const std::string& line) override { GetComponent<Text>()->SetText(line); }
    // Emptying the text makes a missed redraw visible: after a release a cell reads as its line
    // again only if UpdateContent has run since.
    void Release() override { GetComponent<Text>()->SetText(""); }

    REFLECT(TrialChatLine)
};

class TrialChat : public CUIReuseScrollView2<std::string> {
    REFLECT(TrialChat)
};

class TrialBanners : public Component, public IUIEnhancedScrollerDelegate {
public:
    CUIEnhancedScroller::CellView m_Cell;

private:
    int GetNumberOfCells(CUIEnhancedScroller&) override { return 10; }
    // Even banners are 50 high and odd ones 150, so ten make 1000, and banners 0 to 5 start at 0,
    // 50, 200, 250, 400 and 450. The scroller tests take their positions from these sums.
    float GetCellViewSize(CUIEnhancedScroller&, int index) override { return index % 2 ? 150 : 50; }
    CUIEnhancedScroller::CellView GetCellView(CUIEnhancedScroller& scroller, int, int) override {
        // The view is asked from the scroller instead of being cloned here, which lets the
        // scroller hand out a recycled one.
        return scroller.GetCellView(m_Cell);
    }

    REFLECT(TrialBanners, m_Cell)
};

/// Three short banners, far shorter together than the view.
class TrialShortBanners : public Component, public IUIEnhancedScrollerDelegate {
public:
    CUIEnhancedScroller::CellView m_Cell;

private:
    int GetNumberOfCells(CUIEnhancedScroller&) override { return 3; }
    float GetCellViewSize(CUIEnhancedScroller&, int) override { return 50; }
    CUIEnhancedScroller::CellView GetCellView(CUIEnhancedScroller& scroller, int, int) override {
        return scroller.GetCellView(m_Cell);
    }

    // Unlike in TrialBanners, m_Cell is not listed here, so a test that adds this component has to
    // copy the cell over before it sets the delegate.
    REFLECT(TrialShortBanners)
};

/// Keeps the record it last drew and the item it was copied from.
class TrialScrollItem : public CUIScrollViewItem {
public:
    Handle<CUIScrollViewItem> CopiedFrom;
    // Stays -1 until the first drawing, a value that none of the records in these tests has as its
    // index.
    int Drawn = -1;

private:
    void UpdateSlot(Shared<IScrollViewData> record) override { Drawn = record->Index; }
    void CreateSlot(Handle<CUIScrollViewItem> from) override { CopiedFrom = from; }

    REFLECT(TrialScrollItem)
};

class TrialSlot : public CUIDragSlot {
public:
    TrialSlot() { IsDragEnable = true; }
    std::vector<int> Received;
    /// As a deck slot that empties the one dragged onto it.
    bool TurnsDraggedOff = false;

private:
    void ChangeSlot(Handle<CUIDragSlot> dragged, Handle<CUIDragSlot>) override {
        Received.push_back(dragged->m_nIndex);
        // Runs in the middle of the drop, while the dragged slot's content has yet to go home,
        // which is the moment the matching test is about.
        if (TurnsDraggedOff) dragged->IsDragEnable = false;
    }

    REFLECT(TrialSlot)
};

class Lists : public UITest {
protected:
    template <class T = TrialList>
    Handle<T> Find(std::string_view name) {
        return m_Sheet->FindByName(name)->GetComponent<T>();
    }

    static std::vector<int> Numbers(int count) {
        std::vector<int> numbers(count);
        std::iota(numbers.begin(), numbers.end(), 0);
        return numbers;
    }

    /// How far below the top of `view` the top of `cell` lies.
    static float DepthOf(const CanvasBehaviour& cell, const CanvasBehaviour& view) {
        // Heights grow upwards, so the difference of the two tops is positive for a cell below the
        // view's top and negative for one scrolled above it. BoundsIn first brings the cell into
        // the view's own space, as the two sit under different parents.
        return view.GetRect()->LocalRect().YMax() - cell.GetRect()->BoundsIn(*view.GetNode()).YMax();
    }

    // As a member initialiser this runs once the UITest base is constructed and before the test
    // body, so the UI root must exist by the end of the base's constructor.
    Handle<Node> m_Sheet = Instantiate("TrialLists", CUIRoot::Instance()->RootRectTransform->GetNode());
};

TEST_F(Lists, AColumnHasCellsOnlyForWhatIsInViewAndAtTheirTruePlace) {
    const auto list = Find("Column");
    list->SetData(Numbers(100));
    EXPECT_THAT(list->Shown(), ElementsAre(0, 1, 2, 3, 4));
    // Cells are 100 high with a gap of 10, so a hundred take 100 * 110 - 10 = 10990. The content
    // has its full height although only five cells exist.
    EXPECT_EQ(list->m_ScrollRect->Content->Height(), 10990);

    // Scrolled by 250, the view covers 250 to 750. Cell 1 ends at 210 and is let go, cell 2 starts
    // at 220 and so stands 30 above the top, and cell 7 would start at 770.
    list->m_ScrollRect->Content->SetAnchoredPosition({0, 250});
    Step();
    EXPECT_THAT(list->Shown(), ElementsAre(2, 3, 4, 5, 6));
    EXPECT_EQ(DepthOf(*list->FindCell(2), *list), -30);

    // In a view of 500 a cell of 100 lies at depth 0 when first, 200 when centred and 400 when
    // last. Entry 0 cannot be centred, because the list does not scroll past its start, and stays
    // at 0.
    for (const auto [index, offset, depth] : {std::tuple(50, JumpOffset::First, 0),
                                              {48, JumpOffset::Center, 200},
                                              {7, JumpOffset::Last, 400},
                                              {0, JumpOffset::Center, 0}}) {
        list->GotoCell(index, offset);
        Step();
        // The tolerance takes in the nudge that a jump adds: 0.00001 of a travel of 10490 is about
        // 0.1.
        EXPECT_NEAR(DepthOf(*list->FindCell(index), *list), depth, 0.2) << index;
    }
    // No more than six such cells can touch the view at one time, so jumps across a hundred
    // entries must not have made more than that.
    EXPECT_LE(list->m_TotalCellList.size(), 6u);
}

// The pull comes at the end of a load whose lines all fit, with the last line, and never for a single line.
TEST_F(Lists, APullPastTheLastLineNamesItOnlyWhenThereIsMoreThanOne) {
    const auto list = Find("Column");
    for (const auto& [count, expected] :
         {std::pair(3, std::vector{2}), {1, std::vector<int>{}}, {0, std::vector<int>{}}}) {
        std::vector<int> pulls;
        // The handler is set before the data, since the pull is raised within SetData itself; set
        // afterwards it would hear nothing.
        list->OnPullLastCellAction = [&](int line) { pulls.push_back(line); };
        list->SetData(Numbers(count));
        EXPECT_EQ(pulls, expected) << count;
    }
}

// A jump to where the list stands must still move it, so the nudge changes its sign each time; the names count the
// cells now shown, not the entries.
TEST_F(Lists, JumpsToOneCellMissByTurnsAndNamesCountTheShownCells) {
    const auto list = Find("Column");
    list->SetData(Numbers(100));
    list->GotoCell(50, JumpOffset::First);
    const float first = list->m_ScrollRect->NormalizedPosition().y;
    list->GotoCell(50, JumpOffset::First);
    // Entry 50 starts at 50 * 110 = 5500 and the travel is 10990 - 500 = 10490. The first jump
    // lands 0.00001 below that share and the second as much above it, which makes the difference
    // of 0.00002.
    EXPECT_NEAR(list->m_ScrollRect->NormalizedPosition().y - first, 0.00002f, 0.000005f);
    EXPECT_NEAR(first, 1 - 5500.0f / 10490 - 0.00001f, 0.000005f);

    list->GotoCell(0, JumpOffset::Center);
    Step();
    EXPECT_EQ(list->GetIndexByName("Entry2"), 2);
    // With entry 2 moved to the top, the same name gives 0 instead of 2. Entry 99 is in the data
    // but has no cell, so its name gives -1.
    list->GotoCell(2, JumpOffset::First);
    Step();
    EXPECT_EQ(list->GetIndexByName("Entry2"), 0);
    EXPECT_EQ(list->GetIndexByName("Entry99"), -1);
}

TEST_F(Lists, AListBoundedInHeightIsAsTallAsItsCellsUpToTheBound) {
    // Two cells of 100 and a gap of 10 make 210, and one makes 100. Thirty would need 3290 and are
    // held at the bound of 320.
    const auto list = Find("Short");
    const Handle<RectTransform> frame = m_Sheet->FindByName("Fitted")->GetRect();
    // Empty, it keeps the least height of every scroll view.
    for (const auto [count, height] : {std::pair(2, 210.0f), {30, 320.0f}, {1, 100.0f}, {0, 56.0f}}) {
        list->SetData(Numbers(count));
        Step();
        EXPECT_EQ(frame->Height(), height) << count;
    }
}

// A fixed height, the view's own or its template's, would hold a bounded view at that height: the template says so.
TEST_F(Lists, ABoundedViewOfAFixedHeightIsAMistake) {
    // The mounted template brings a fixed height of its own, so an element based on it is at fault
    // without naming a height; height='auto' lifts the inherited one and makes the bound valid
    // again.
    Assets::Mount(AssetSource::FromMemory("bases", {{"FixedView.xml", "<ScrollView size='200 320'/>"}}));
    const std::pair<const char*, bool> cases[] = {
        {"<ScrollView height='320' maxHeight='400'/>", true},
        {"<FixedView maxHeight='400'/>", true},
        {"<FixedView height='auto' maxHeight='400'/>", false},
        {"<ScrollView width='200' maxHeight='400'/>", false},
    };
    for (const auto& [element, mistaken] : cases) {
        const std::vector<std::string> errors =
            Template::Check("T.xml", fmt::format("<Box>\n{}</Box>", element)).Errors;
        if (mistaken)
            EXPECT_THAT(errors, ElementsAre(testing::HasSubstr("maxHeight fits"))) << element;
        else
            EXPECT_THAT(errors, testing::IsEmpty()) << element;
    }
    // The mount is made through a static call and outlasts the fixture's nodes, so it is taken
    // back here to keep FixedView out of later tests.
    Assets::Unmount("bases");
}

TEST_F(Lists, ReversedAndSidewaysListsRecycleToo) {
    const auto column = Find("Column"), row = Find("Row");
    const auto group = column->m_ScrollRect->Content->GetComponent<LineLayoutGroup>();
    group->SetReverseArrangement(true);
    group->SetChildAlignment(Alignment::LowerCenter);
    // The copy is made after the group was changed, so it starts out with the reversed arrangement
    // and the lower alignment.
    const auto reversed = Clone(column, m_Sheet);

    for (const auto& list : {reversed, row}) {
        list->SetData(Numbers(100));
        EXPECT_THAT(list->Shown(), ElementsAre(0, 1, 2, 3, 4));
        list->GotoCell(2, JumpOffset::First, true);
        Step(5);
        EXPECT_THAT(list->Shown(), ElementsAre(2, 3, 4, 5, 6));
    }
    // Running from the bottom up, the first place is at the foot of the view: a cell of 100 there
    // has its top at depth 400 of 500.
    EXPECT_NEAR(DepthOf(*reversed->FindCell(2), *reversed), 400, 0.1);
}

TEST_F(Lists, AGridFollowsItsDataAndItsWidth) {
    const auto grid = Find("Grid");
    std::vector<int> pulls;
    grid->OnPullLastCellAction = [&](int line) { pulls.push_back(line); };
    grid->SetData(Numbers(6));
    EXPECT_THAT(pulls, ElementsAre(1));

    // The list is shortened in place and the same data handed over again, so the grid cannot tell
    // from a new pointer that something changed and has to look at the count.
    grid->CellData()->resize(3);
    grid->SetData(grid->CellData(), false, false);
    EXPECT_THAT(grid->Shown(), ElementsAre(0, 1, 2));

    grid->SetData(Numbers(100));
    EXPECT_EQ(grid->Shown(), Numbers(12));
    // No new data is given. At this width three cells fit on a line instead of four, so the three
    // lines in view go from twelve entries to nine.
    grid->GetRect()->SetSize({320, 300});
    Step();
    EXPECT_EQ(grid->Shown(), Numbers(9));

    grid->SetData(std::vector<int>());
    EXPECT_THAT(grid->Shown(), ElementsAre());
}

// Drawn again, the hidden cells at the end go, but the entries that share their line stay in view.
TEST_F(Lists, AGridDrawnAgainDropsOnlyItsHiddenCells) {
    const auto grid = Find("Grid");
    // The two negative entries hide their own cells. They share the second line with 4 and 5, so
    // letting go of the whole line would lose two entries that should stay.
    grid->SetData(std::vector{0, 1, 2, 3, 4, 5, -1, -1});
    ASSERT_EQ(grid->CountPerLine(), 4);
    grid->SetData(grid->CellData(), false, false);
    EXPECT_THAT(grid->Shown(), ElementsAre(0, 1, 2, 3, 4, 5));
}

// A list that holds every line keeps them all, scrolled and loaded again: it would never bring back a line it let go.
TEST_F(Lists, AListThatHoldsEveryLineKeepsThemWhenLoadedAgainScrolled) {
    const auto list = Find("Column");
    list->m_IsFillAll = true;
    list->SetData(Numbers(20));
    list->m_ScrollRect->Content->SetAnchoredPosition({0, 700});
    Step();
    list->SetData(list->CellData(), false, false);
    EXPECT_EQ(list->Shown(), Numbers(20));
}

TEST_F(Lists, EmptyEntriesFillTheViewAndTheLastLine) {
    const auto grid = Find("Grid");
    for (const auto [entries, limit, filled] :
         {std::tuple(2, 0, 12u), {13, 0, 16u}, {16, 0, 20u}, {13, 14, 14u}, {13, 8, 13u}}) {
        // A limit of 0 means none. Two entries are filled up to the twelve in view, 13 to a full
        // fourth line of 16, and 16, already full lines, get one more line. A limit of 14 stops
        // the filling there, while one of 8 adds nothing and cuts none of the 13 entries.
        grid->FillLimitCount = limit;
        grid->SetData(Numbers(entries), true);
        // The padding goes into the data itself, so the size of CellData grows and not just the
        // number of cells.
        EXPECT_EQ(grid->CellData()->size(), filled) << entries << " entries, at most " << limit;
    }
}

TEST_F(Lists, ATapGivesTheEntryADragNothingAndAHoldRepeatsEverFaster) {
    const auto list = Find("Column");
    std::vector<int> clicks;
    list->OnClickAction = [&](int entry) { clicks.push_back(entry); };
    list->SetData(Numbers(100));
    // The drag begins on a cell but scrolls the list, and so must not count as a click. The wait
    // lets the scrolling come to rest before the tap.
    Play({"drag Entry3 0 300", "seconds 1", "tap Entry5"});
    EXPECT_THAT(clicks, ElementsAre(5));

    int firings = 0;
    list->FindCell(5).As<TrialCell>()->OnLongPressAction = [&](int) { ++firings; };
    // The hold starts firing at 0.5 seconds, so all three firings fall within the last 0.38. The
    // second that passes afterwards shows that the release stops them.
    Play({"press Entry5 0.88", "seconds 1"});
    EXPECT_EQ(firings, 3);
    // The release that ends a hold is no tap; the next tap is one again.
    EXPECT_THAT(clicks, ElementsAre(5));
    Play({"tap Entry5"});
    EXPECT_THAT(clicks, ElementsAre(5, 5));

    // A hold that fires once fires once however long it is held, and the cell takes the next hold afresh.
    firings = 0;
    list->FindCell(5).As<TrialCell>()->Once = true;
    Play({"press Entry5 2", "seconds 1"});
    EXPECT_EQ(firings, 1);
    Play({"press Entry5 0.6", "seconds 1"});
    EXPECT_EQ(firings, 2);
}

TEST_F(Lists, ChatLinesAreAsTallAsTheirText) {
    const auto chat = Find<TrialChat>("Chat");
    // This is a reference to the view's own list, so it follows each load and jump without being
    // fetched again.
    const auto& shown = Find<LoopListView>("Chat")->ShownItems();
    const auto lines = MakeShared<std::vector<std::string>>(500, "one");
    lines->at(0) = lines->at(499) = "one\ntwo\nthree";
    chat->SetData(lines);
    EXPECT_NEAR(DepthOf(*shown.at(1), *chat), 3 * shown.at(1)->GetRect()->Height() + 10, 1);

    chat->GotoCell(499);
    Step();
    EXPECT_EQ(shown.back()->ItemIndex, 499);
    EXPECT_NEAR(DepthOf(*shown.back(), *chat) + shown.back()->GetRect()->Height(), 190, 1);
    // Five hundred lines must not make five hundred nodes: the children stay few even after a jump
    // from one end to the other.
    EXPECT_LT(chat->GetNode()->FindByName("Lines")->ChildCount(), 16);
}

// A line drawn again in another's cell keeps the place of its own index, though the content arranges its children.
TEST_F(Lists, ChatLinesKeepTheirOrderWhicheverCellsDrawThem) {
    const Handle<Node> sheet = Instantiate("TrialChatColumn", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto chat = sheet->FindByName("ColumnChat")->GetComponent<TrialChat>();
    const auto& shown = sheet->FindByName("ColumnChat")->GetComponent<LoopListView>()->ShownItems();
    // The three loads grow, include a line of two rows and then shrink, so cells change hands and
    // heights between them. Comparing the depths of neighbours catches a cell left at the place of
    // its former line.
    for (const auto& lines : {std::vector<std::string>{"a", "b", "c"}, {"d", "e\nf", "g", "h"}, {"i", "j"}}) {
        chat->SetData(MakeShared<std::vector<std::string>>(lines));
        Step();
        ASSERT_EQ(shown.size(), lines.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->GetComponent<Text>()->GetText(), lines[i]);
            if (i > 0)
                EXPECT_LT(DepthOf(*shown[i - 1], *chat), DepthOf(*shown[i], *chat)) << lines[i - 1] << " " << lines[i];
        }
    }

    // A long log shown at its end has its last line at the foot of the view.
    chat->SetData(MakeShared<std::vector<std::string>>(60, "line"));
    chat->GotoCell(59);
    Step();
    ASSERT_EQ(shown.back()->ItemIndex, 59);
    EXPECT_NEAR(DepthOf(*shown.back(), *chat) + shown.back()->GetRect()->Height(), 290, 1);
}

// The caller's own list, grown and handed over again, shows its new lines from the start; a list that never showed a
// line has nothing to release, and one that did keeps its lines.
TEST_F(Lists, AChatListGivenItsOwnGrownListShowsTheNewCountFromTheStart) {
    const auto chat = Find<TrialChat>("Chat");
    const auto& shown = Find<LoopListView>("Chat")->ShownItems();
    chat->Release();
    EXPECT_TRUE(shown.empty());

    const auto lines = MakeShared<std::vector<std::string>>(60, "old");
    chat->SetData(lines);
    chat->GotoCell(40);
    Step();
    ASSERT_GT(shown.front()->ItemIndex, 0);
    // The vector grows behind the same shared pointer, from 60 lines to 90, so the last index
    // becomes 89 and the old count would stop at 59.
    lines->insert(lines->end(), 30, "new");
    chat->SetData(lines);
    Step();
    EXPECT_EQ(shown.front()->ItemIndex, 0);
    chat->GotoCell(89);
    Step();
    EXPECT_EQ(shown.back()->ItemIndex, 89);
    EXPECT_EQ(shown.back()->GetComponent<Text>()->GetText(), "new");
    EXPECT_EQ(chat->GetIndexByName("NoSuchLine"), -1);

    // Releasing keeps the lines and takes the view back to the first, with every cell in view drawn afresh.
    chat->Release();
    Step();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front()->ItemIndex, 0);
    // A second release in a row must not leave blank cells. TrialChatLine empties its text when
    // released, so reading "old" shows that the line was drawn again.
    chat->Release();
    Step();
    EXPECT_EQ(shown.front()->GetComponent<Text>()->GetText(), "old");
}

TEST_F(Lists, AReloadedChatDrawsItsChangedLinesAfreshFromTheStart) {
    const auto chat = Find<TrialChat>("Chat");
    const auto& shown = Find<LoopListView>("Chat")->ShownItems();
    const auto lines = MakeShared<std::vector<std::string>>(60, "old");
    chat->SetData(lines);
    chat->GotoCell(40);
    Step();
    ASSERT_GT(shown.front()->ItemIndex, 0);

    // The lines are changed in place and SetData is not called again, so Reload alone has to pick
    // up both the new text at 0 and the new count of 61.
    lines->front() = "changed";
    lines->push_back("new");
    chat->Reload();
    Step();
    EXPECT_EQ(shown.front()->ItemIndex, 0);
    EXPECT_EQ(shown.front()->GetComponent<Text>()->GetText(), "changed");
    chat->GotoCell(60);
    Step();
    EXPECT_EQ(shown.back()->ItemIndex, 60);
    EXPECT_EQ(shown.back()->GetComponent<Text>()->GetText(), "new");
}

TEST_F(Lists, TheScrollerJumpsSnapsAndLoops) {
    const auto scroller = Find<CUIEnhancedScroller>("Banners");
    scroller->SetDelegate(Find<TrialBanners>("Banners"));
    Step();
    // Banners 0, 1 and 2 take 50 + 150 + 50 = 250, exactly the height of the view, so banner 3,
    // which starts at its foot, does not count as shown.
    EXPECT_EQ(scroller->EndDataIndex(), 2);

    scroller->JumpToDataIndex(5, {.Curve = CUIEnhancedScroller::TweenType::easeOutCubic, .Seconds = 0.2f});
    EXPECT_TRUE(scroller->IsTweening());
    Step(20);
    EXPECT_NEAR(DepthOf(*scroller->GetCellViewAtDataIndex(5), *scroller), 0, 0.1);

    int snappedTo = -1;
    scroller->m_CUIScrollerSnapped.Add([&](int, int dataIndex, auto) { snappedTo = dataIndex; });
    // Position 320 lies within banner 3, which runs from 250 to 400; snapping goes back to its
    // start.
    scroller->ScrollTo(320);
    scroller->Snap();
    EXPECT_EQ(snappedTo, 3);
    EXPECT_EQ(scroller->ScrollPosition(), 250);

    scroller->SetLoop(true);
    // Thirty steps of 100 cover 3000, three full rounds of 1000, so banner 3 must be at the top
    // again whatever wrapping took place on the way.
    for (int step = 0; step < 30; ++step, Step()) scroller->ScrollTo(scroller->ScrollPosition() + 100);
    EXPECT_NEAR(DepthOf(*scroller->GetCellViewAtDataIndex(3), *scroller), 0, 0.1);
    EXPECT_LT(scroller->GetActiveCellViews().m_nCount + scroller->GetRecycledCellViews().m_nCount, 8);
}

TEST_F(Lists, ALoopJumpGoesTheWayItIsAskedAndAnInstantJumpOnlyEnds) {
    const auto scroller = Find<CUIEnhancedScroller>("Banners");
    scroller->SetDelegate(Find<TrialBanners>("Banners"));
    Step();
    scroller->SetLoop(true);
    std::vector<bool> tweening;
    scroller->m_CUIScrollerTweeningChanged.Add([&](bool on) { tweening.push_back(on); });

    // Ten cells of 1000 in all; the home copy starts at 1000, and positions below 750 wrap a copy on.
    using enum CUIEnhancedScroller::LOOP_JUMP_DIRECTION;
    struct Case {
        CUIEnhancedScroller::LOOP_JUMP_DIRECTION direction;
        int dataIndex;
        float landing;
    };
    for (const auto [direction, dataIndex, landing] : {
             Case{DOWN, 0, 2000},  // the watched cell itself: on to the next copy
             Case{UP, 0, 1000},    // back a copy to 0, which wraps home
             Case{DOWN, 3, 1250},  // ahead in the same copy
             Case{CLOSEST, 3, 1250},
         }) {
        scroller->ScrollTo(1000);
        // Cleared after the scroll to the starting position, so that only what the jump itself
        // raises is counted.
        tweening.clear();
        int completions = 0;
        scroller->JumpToDataIndex(dataIndex,
                                  {.UseSpacing = false, .OnComplete = [&] { ++completions; }, .Direction = direction});
        EXPECT_EQ(scroller->ScrollPosition(), landing) << int(direction) << " " << dataIndex;
        EXPECT_EQ(completions, 1);
        // No duration is given, so the jump is done at once: listeners hear that tweening is off
        // and never that it was on.
        EXPECT_THAT(tweening, ElementsAre(false));
    }

    // Where it already stands, only the completion runs.
    scroller->ScrollTo(1000);
    tweening.clear();
    int completions = 0;
    scroller->JumpToDataIndex(0, {.UseSpacing = false, .OnComplete = [&] { ++completions; }});
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tweening.empty());
}

// Ten cells of 1000 in all: the home copy runs from 1000 to 2000, so a scroll to 2100 is past the last trigger.
TEST_F(Lists, AFlingPastTheLoopsEndComesBackAroundAtItsSpeedAndSaysHowFarItJumped) {
    const auto scroller = Find<CUIEnhancedScroller>("Banners");
    scroller->SetDelegate(Find<TrialBanners>("Banners"));
    Step();
    scroller->SetLoop(true);
    ASSERT_EQ(scroller->ScrollPosition(), 1000);
    std::vector<float> jumps;
    scroller->m_CUIScrollerNormalizePositionChanged.Add([&](float change) { jumps.push_back(change); });

    // The scroll area tells where it stands at the end of the frame, a fling's step on.
    scroller->GetComponent<ScrollRect>()->SetVerticalNormalizedPosition(1 - 2100 / scroller->ScrollSize());
    scroller->Velocity() = {0, 300};
    Step();
    // 2100 is brought back by one round of 1000. The tolerance of 10 leaves room for the way the
    // fling covers within the frame.
    EXPECT_NEAR(scroller->ScrollPosition(), 1100, 10);
    ASSERT_EQ(jumps.size(), 1u);
    // The event carries the jump in units of scroll position, whatever its name suggests: one
    // round back is -1000.
    EXPECT_NEAR(jumps.front(), -1000, 1);
    EXPECT_GT(std::abs(scroller->LinearVelocity()), 250) << "the fling goes on";
    // In the home copy banner 1 runs from 1050 to 1200, so it is the first one in view at about
    // 1100.
    EXPECT_EQ(scroller->StartDataIndex(), 1);
}

// Three banners of 50 in a view of 250: a loop lays out two more copies on each side than the one before and the one
// after the home copy, five in all, and starts at the home copy's first banner, cell 6 at 300.
TEST_F(Lists, ALoopShorterThanItsViewIsLaidOutInEnoughCopiesToFillIt) {
    const auto scroller = Find<CUIEnhancedScroller>("Banners");
    const auto banners = scroller->GetNode()->AddComponent<TrialShortBanners>();
    banners->m_Cell = Find<TrialBanners>("Banners")->m_Cell;
    scroller->SetDelegate(banners);
    Step();
    // A position far past the end gives the last cell, which makes this a way to count the cells
    // laid out: 2 stands for three, and 14 below for fifteen.
    EXPECT_EQ(scroller->GetCellViewIndexAtPosition(1e6f), 2);

    scroller->SetLoop(true);
    EXPECT_EQ(scroller->GetCellViewIndexAtPosition(1e6f), 14);
    EXPECT_EQ(scroller->ScrollPosition(), 300);
    EXPECT_EQ(scroller->GetScrollPositionForDataIndex(0, CUIEnhancedScroller::CELLVIEW_POSITION::BEFORE), 150)
        << "a data index counts from the copy after the first";
}

TEST_F(Lists, AListThatFitsItsViewKeepsAPlaceWhenItsGapChangesAfterAJump) {
    const auto scroller = Find<CUIEnhancedScroller>("Banners");
    const auto banners = scroller->GetNode()->AddComponent<TrialShortBanners>();
    banners->m_Cell = Find<TrialBanners>("Banners")->m_Cell;
    scroller->SetDelegate(banners);
    Step();
    scroller->JumpToDataIndex(2, {});
    ASSERT_GT(scroller->ScrollPosition(), 0);
    ASSERT_EQ(scroller->ScrollSize(), 0);
    // With nothing to scroll, the share would be a division by zero; it is reported as 0 even
    // though the position itself is not.
    EXPECT_EQ(scroller->NormalizedScrollPosition(), 0);

    // The gap is a plain field, so the change is only noticed in the next step, which lays the
    // list out again. Three banners and two gaps make 170, still short of the view's 250.
    scroller->m_fSpacing = 10;
    Step();
    EXPECT_EQ(scroller->ScrollPosition(), 0) << "a list with nothing to scroll reloads at its top";
    EXPECT_EQ(scroller->StartCellViewIndex(), 0);
    EXPECT_EQ(scroller->EndCellViewIndex(), 2);
}

TEST(ScrollerCurves, EachCurveFollowsItsOwnEquation) {
    using enum CUIEnhancedScroller::TweenType;
    struct Case {
        CUIEnhancedScroller::TweenType type;
        float t, expected;
    };
    // From 100 to 300: the share of the way times 200, plus 100.
    for (const auto [type, t, expected] : {
             // Past the end the share is held at 1, hence 300 for 1.5. Halfway, easeOutQuad has
             // covered 1 - 0.5 * 0.5 = 0.75 of the way, which gives 250, and the quartic at 0.75
             // has covered 1 - 8 * 0.25^4 = 0.96875, which gives 293.75.
             Case{linear, 1.5f, 300}, Case{easeOutQuad, 0.5f, 250}, Case{easeInOutQuart, 0.75f, 293.75f},
             Case{easeInExpo, 0, 100 + 200 / 1024.0f},  // no special case at the start
             Case{easeInOutElastic, 0.25f, 100 - 200 * 0.0078125f}, Case{easeOutBounce, 0.5f, 100 + 200 * 0.765625f},
             Case{easeInOutBack, 0.25f, 100 + 100 * 0.25f * (3.5949094f * 0.5f - 2.5949094f)},
             Case{easeInElastic, 1, 300},
             Case{CUIEnhancedScroller::TweenType(99), 0.5f, 0},  // no curve of its own: the top
         })
        EXPECT_NEAR(CUIEnhancedScroller::EaseValue(type, 100, 300, t), expected, 0.01) << EnumName(type) << " " << t;
}

TEST_F(Lists, TheOlderViewSlidesItsItemsOverRowsOfSlots) {
    const auto view = Find<CUIScrollView>("Rows");
    Find<CUIScrollViewController>("Rows")->SetData(Numbers(58));
    // The 58 numbers go three to a row, which makes 20 rows with only number 57 in the last. Rows
    // are 50 high with a gap of 10, hence 20 * 60 - 10.
    EXPECT_EQ(view->Content->Height(), 20 * 60 - 10);
    EXPECT_EQ(view->GetTopSize(), 0);
    EXPECT_EQ(view->GetBottomSize(), 50 * 14 + 10 * 13) << "the bottom spacer stands for the 14 rows past the items";
    const auto last = view->GetData(19).As<CUICommonScollViewData<int>>();
    EXPECT_THAT(last->Datas, ElementsAre(57));
    EXPECT_EQ(last->GetData(0), 57);
    EXPECT_EQ(last->GetData(1), 0) << "a slot past the short last row is empty";
    EXPECT_EQ(last->GetData(-1), 0);

    // The rows are visited from the end back to 0, so the top spacer first has to grow and then
    // shrink to nothing again.
    for (const int row : {10, 3, 0}) {
        view->SetScrollFromItemIndex(row);
        Step(2);
        const auto item =
            std::ranges::find(view->GetScrollItems(), row, [](const auto& item) { return item->Index(); });
        // Items are found by the row they show, since recycling lets any item show any row. The
        // check must be fatal because the iterator is dereferenced next.
        ASSERT_NE(item, view->GetScrollItems().end()) << row;
        EXPECT_NEAR(DepthOf(**item, *view), 0, 0.1) << row;
        EXPECT_TRUE(view->IsVisibleItem(row));
    }
    EXPECT_EQ(view->GetTopSize(), 0) << "back at the start nothing is left above";
    EXPECT_EQ(view->GetScrollItems().front()->Index(), 0);

    Find<CUIScrollViewController>("Rows")->SetData(std::vector<int>{});
    EXPECT_TRUE(view->GetDatas().empty());
    EXPECT_EQ(view->Content->Height(), 0);
}

TEST_F(Lists, WithoutRecyclingTheOlderViewCopiesItsFirstItemForEachRecord) {
    const auto view = Find<CUIScrollView>("Copies");
    // This is the view's own list of records. Changing it draws nothing by itself, so
    // UpdateAllSlotItem has to follow each change.
    std::vector<Shared<IScrollViewData>>& records = view->GetDatas();
    for (int index = 0; index < 10; ++index) {
        records.push_back(MakeShared<IScrollViewData>());
        // Record indices start at 100 and item indices at 0, so a mix-up of the two would show in
        // the checks below.
        records.back()->Index = 100 + index;
    }
    view->UpdateAllSlotItem();
    const auto& items = view->GetScrollItems();
    ASSERT_EQ(items.size(), 10u);
    for (size_t index = 0; index < items.size(); ++index) {
        const auto item = items[index].As<TrialScrollItem>();
        EXPECT_EQ(item->Index(), int(index));
        EXPECT_EQ(item->Drawn, 100 + int(index));
        EXPECT_EQ(item->CopiedFrom, index == 0 ? nullptr : items.front()) << index;
    }
    EXPECT_EQ(view->GetTopSize(), 0);
    EXPECT_EQ(view->GetBottomSize(), 0);

    // Fewer records than items: the rest hide and keep what they drew.
    records.resize(4);
    view->UpdateAllSlotItem();
    EXPECT_EQ(std::ranges::count_if(items, [](const auto& item) { return item->GetNode()->IsActive(); }), 4);
    // Item 7 is hidden, not drawn with an empty record, so it still holds 107 from the first
    // round.
    EXPECT_EQ(items[7].As<TrialScrollItem>()->Drawn, 107);
    EXPECT_EQ(view->GetData(4), nullptr);
    EXPECT_EQ(view->GetData(-1), nullptr);
    try {
        // The error logged for the index of -1 comes out of the next Step as a DriveFailure.
        // Reaching the line after it means that nothing was logged.
        Step();
        ADD_FAILURE() << "a negative index is logged";
    } catch (const DriveFailure& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("Index Error"));
    }
}

TEST_F(Lists, ASlotsContentIsDroppedOnAnotherAndComesBack) {
    // Only the first drag ends on another slot. The other two move Slot2's content by an offset
    // and must add nothing to either list.
    Play({"drag Slot1 Slot2", "drag Slot2 0 20", "drag Slot2 0 -150"});
    EXPECT_THAT(Find<TrialSlot>("Slot1")->Received, ElementsAre());
    EXPECT_THAT(Find<TrialSlot>("Slot2")->Received, ElementsAre(1));
    const Handle<Node> token = m_Sheet->FindByName("Token1");
    // The drop only reports the slot that was dragged; the content itself goes back under its own
    // slot, to the centre.
    EXPECT_EQ(token->Parent()->Name(), "Slot1");
    EXPECT_NEAR(glm::length(token->LocalPosition()), 0, 0.01);
}

TEST_F(Lists, ContentComesBackToItsSlotAlsoWhenTheDropTurnedThatSlotsDragOff) {
    Find<TrialSlot>("Slot2")->TurnsDraggedOff = true;
    Play({"drag Slot1 Slot2"});
    EXPECT_THAT(Find<TrialSlot>("Slot2")->Received, ElementsAre(1));
    EXPECT_FALSE(Find<TrialSlot>("Slot1")->IsDragEnable);
    // Turning dragging off during the drop must not cut the drag short: it still has to be closed
    // and the content brought home, or the token would be left where it was dropped.
    EXPECT_FALSE(Find<TrialSlot>("Slot1")->IsDrag);
    const Handle<Node> token = m_Sheet->FindByName("Token1");
    EXPECT_EQ(token->Parent()->Name(), "Slot1");
    EXPECT_NEAR(glm::length(token->LocalPosition()), 0, 0.01);
}

TEST_F(Lists, ASlotWhoseDragIsOffNeitherLiftsNorTakesContent) {
    for (const auto& [off, dragged, target] : {std::tuple("Slot1", "Slot1", "Slot2"), {"Slot2", "Slot1", "Slot2"}}) {
        const auto slots = {Find<TrialSlot>("Slot1"), Find<TrialSlot>("Slot2")};
        // In each round exactly one slot is off, first the one dragged from and then the one
        // dropped on. The same drag has to come to nothing both times.
        for (const auto& slot : slots) slot->IsDragEnable = slot->GetNode()->Name() != off;
        Play({fmt::format("drag {} {}", dragged, target)});
        for (const auto& slot : slots) EXPECT_THAT(slot->Received, ElementsAre()) << off << " is off";
        EXPECT_EQ(m_Sheet->FindByName("Token1")->Parent()->Name(), "Slot1");
    }
}

TEST_F(Lists, APanelDraggedByItsHandleStopsAtTheEdgeOfTheScreen) {
    const Handle<RectTransform> panel = m_Sheet->FindByName("Panel")->GetRect();
    const Handle<Camera> camera = CUIManager::UICamera();
    // The distance is far more than the screen is wide, so without the stop the panel would end up
    // out of sight.
    Play({"drag Mover -3000 0"});
    const float screenLeft = camera->ScreenToWorldPoint({0, 0, 0}).x;
    EXPECT_NEAR(panel->WorldCorners()[0].x, screenLeft, 0.01);
    EXPECT_NE(panel->GetNode()->Parent()->Name(), "Mover");  // it stays where it was left, on the drag canvas
}

TEST_F(Lists, AFaceDecodesOnlyThePictureItsKindShowsAndItsCopiesShareIt) {
    const Handle<RectTransform> holder = m_Sheet->FindByName("Token1")->GetRect();
    // Passing true takes in inactive pictures too, so both can be inspected whichever one the
    // current kind shows.
    const auto pictures = [](const Handle<CUIFaceIcon>& icon) { return icon->GetComponentsInChildren<Image>(true); };
    const auto face = CUIFaceIcon::GetFaceIcon(nullptr, 2000003, FACE_TYPE::THUMBNAIL, holder);
    ASSERT_TRUE(face);
    ASSERT_EQ(pictures(face).size(), 2u);
    EXPECT_TRUE(pictures(face)[0]->GetSprite());
    EXPECT_FALSE(pictures(face)[1]->GetSprite());

    // A second one while the first is shown is a copy, with the same picture and not a new decoding of it.
    const auto copy = CUIManager::GetFaceIcon("FI_2000003", FACE_TYPE::THUMBNAIL, holder->GetNode(), {0, 0});
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, face);
    // Equal sprites show that the picture is shared, while the copy is still an icon of its own
    // that can be placed apart.
    EXPECT_EQ(pictures(copy)[0]->GetSprite(), pictures(face)[0]->GetSprite());
    EXPECT_TRUE(copy->GetNode()->IsActiveInTree());

    // The second picture had no sprite until now; changing the kind is what loads it.
    face->SetType(FACE_TYPE::CUTIN);
    EXPECT_FALSE(pictures(face)[0]->GetNode()->IsActive());
    EXPECT_TRUE(pictures(face)[1]->GetNode()->IsActive());
    EXPECT_TRUE(pictures(face)[1]->GetSprite());
    EXPECT_NE(pictures(face)[1]->GetSprite(), pictures(face)[0]->GetSprite());
}

TEST_F(Lists, FacesArePooledAndIllustrationsAreNot) {
    const Handle<RectTransform> holder = m_Sheet->FindByName("Token1")->GetRect();
    const auto first = CUIFaceIcon::GetFaceIcon(nullptr, 2000001, FACE_TYPE::PIECE, holder);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetComponentsInChildren<Graphic>().size(), 1u);
    // For the same hero the icon passed in is kept and only changes its kind, so nothing goes
    // through the pool.
    EXPECT_EQ(CUIFaceIcon::GetFaceIcon(first, 2000001, FACE_TYPE::LOBBY, holder), first);

    // Dimmed by this holder, it comes back to the next one in full colour.
    first->SetColor(0.5f);
    // Passing the current icon with another hero gives the current one back: it goes inactive and
    // waits, and the next request for its hero receives the same object.
    const auto second = CUIFaceIcon::GetFaceIcon(first, 2000002, FACE_TYPE::CUTIN, holder);
    EXPECT_FALSE(first->GetNode()->IsActiveInTree());
    EXPECT_EQ(CUIFaceIcon::GetFaceIcon(second, 2000001, FACE_TYPE::PIECE, holder), first);
    EXPECT_EQ(first->GetComponentsInChildren<Graphic>().front()->GetColor(), Color::White);

    // The slow lookup gives back a face that is not the one asked for and reports none; asked again, it loads.
    const auto ask = [&](Handle<CUIFaceIcon> current, int id) {
        // The optional tells "not answered yet" from "answered with an empty handle", which the
        // slow lookup does when it drops the icon passed in.
        std::optional<Handle<CUIFaceIcon>> answer;
        CUIFaceIcon::GetAsyncFaceIcon(current, id, FACE_TYPE::THUMBNAIL, holder,
                                      [&answer](Handle<CUIFaceIcon> icon) { answer = icon; });
        for (int frame = 0; frame < 60 && !answer; ++frame) Step();
        return answer;
    };
    const auto shown = CUIFaceIcon::GetFaceIcon(nullptr, 2000001, FACE_TYPE::PIECE, holder);
    const auto dropped = ask(shown, 2000002);
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(*dropped);
    EXPECT_FALSE(shown->GetNode()->IsActiveInTree());
    auto loaded = ask(nullptr, 2000002);
    ASSERT_TRUE(loaded && *loaded);
    EXPECT_TRUE((*loaded)->m_strLoadedIcon.starts_with("FI_"));
    EXPECT_NE((*loaded)->m_strLoadedIcon, shown->m_strLoadedIcon);
    CUIFaceIcon::Return(*loaded);

    const auto picture = CUIIllust::GetIllist(nullptr, 2000001, ILLUST_TYPE::VIEW_VERTICAL, holder);
    EXPECT_TRUE(CUIIllust::GetIllist(picture, 2000002, ILLUST_TYPE::VIEW_VERTICAL, holder));
    // Pictures are destroyed instead of pooled, which takes effect with the frame; after it the
    // old handle tests as empty.
    Step();
    EXPECT_FALSE(picture);
}

TEST_F(Lists, AnIllustrationStaysForTheSameHeroAndTakesItsMatchPlaceFromTheRecord) {
    const Handle<RectTransform> holder = m_Sheet->FindByName("Token1")->GetRect();
    const auto picture = CUIIllust::GetIllist(nullptr, 2000001, ILLUST_TYPE::VIEW_VERTICAL, holder);
    ASSERT_TRUE(picture);
    // The picture takes the holder's room, however large it stood before it was attached.
    Step();
    EXPECT_EQ(picture->GetNode()->GetRect()->ScreenRect(), holder->ScreenRect());
    EXPECT_GT(holder->ScreenRect().width, 0);
    const auto views = picture->GetComponentsInChildren<Image>(true);
    // Upright, lying across, and the bust of the recruit results.
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(CUIIllust::GetIllist(picture, 2000001, ILLUST_TYPE::VIEW_RECURIT_RESULT_LIST, holder), picture);
    EXPECT_FALSE(views[0]->GetNode()->IsActive());
    EXPECT_FALSE(views[1]->GetNode()->IsActive());
    EXPECT_TRUE(views[2]->GetNode()->IsActive());

    // The record is copied so that the offsets, scales and mirroring set here stay out of the
    // shared character tables.
    CCharacterTemplet record = *CharacterTables::Instance().GetCharacterTemplet(2000001);
    record.PVPIllustPostionOffset = {10, 20, 0};
    record.PVPDraftIllustPostionOffset = {-5, 0, 0};
    record.PVPIllustMirrorLeft = true;
    struct Case {
        int scale;
        bool left, draft;
        Vec3 expected;
    };
    // A scale of 0 keeps the present one; the match screens mirror by side, the draft popup never.
    for (const auto& [scale, left, draft, expected] :
         {Case{0, true, false, {-1, 1, 1}}, Case{1500, true, true, {1.5f, 1.5f, 1.5f}},
          Case{1500, true, false, {-1.5f, 1.5f, 1.5f}}, Case{0, false, false, {1.5f, 1.5f, 1.5f}}}) {
        // Scales are in thousandths, so 1500 is 1.5. The cases build on one another: the last
        // passes 0 and keeps the 1.5 of the one before, but stands unmirrored because it is on the
        // right.
        record.PVPIllustScale = record.PVPDraftIllustScale = scale;
        picture->SetRealPVPCharacter(&record, left, draft);
        EXPECT_EQ(picture->GetNode()->LocalScale(), expected) << scale << left << draft;
    }
    // Three match placements add (10, 20) each and the one draft placement adds (-5, 0), which
    // makes (30 - 5, 60) = (25, 60).
    EXPECT_EQ(picture->GetNode()->GetRect()->AnchoredPosition(), Vec2(25, 60)) << "each placement adds the offset";
}
