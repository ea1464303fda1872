/*
 * Drives the small scroll lists, the tab menu item and the frame list through the UI fixture: a
 * test builds a widget under the UI root, gives it data, steps a frame and reads the outcome back
 * from the live nodes. Marks and Texts look at the cells on show, so their results are ordered by
 * cell and can be shorter than the data. Selecting in code and tapping through Play are checked
 * apart, because the callbacks are expected to answer to the tap. The selections also differ in
 * what an unknown key does: some lists keep their choice, others drop it.
 */
#include "ui/lists/simple_lists.h"
#include "data/items/item_records.h"
#include "engine/template/template.h"
#include "engine/ui/scroll_rect.h"
#include "player/player.h"
#include "player/profile_data.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/tab_scroll_view.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class SimpleLists : public UITest {
protected:
    template <class T>
    Handle<T> NewList(std::string_view name) {
        const Handle<Node> node = Instantiate(name, CUIRoot::Instance()->RootRectTransform->GetNode());
        Step();
        return node->GetComponent<T>();
    }

    /// Which of the shown cells of a list carry their mark.
    static std::vector<bool> Marks(Handle<ReuseList> list, std::string_view mark) {
        std::vector<bool> marks;
        // Passing false leaves out inactive cells, so the result has one entry for each cell on
        // show and not one for each record: thirty ids in a narrow row give three marks.
        for (const Handle<ReuseCell>& cell : list->GetNode()->GetComponentsInChildren<ReuseCell>(false))
            marks.push_back(cell->GetNode()->FindByName(mark, true)->IsActive());
        return marks;
    }

    /// What a text of each shown cell of a list reads.
    static std::vector<std::string> Texts(Handle<ReuseList> list, std::string_view name) {
        std::vector<std::string> texts;
        for (const Handle<ReuseCell>& cell : list->GetNode()->GetComponentsInChildren<ReuseCell>(false))
            texts.push_back(cell->GetNode()->FindByName(name, true)->GetComponent<Text>()->GetText());
        return texts;
    }
};

TEST_F(SimpleLists, SubTabsStartWithNoneOnAndKeepTheirChoiceForAnUnknownID) {
    const auto tabs = NewList<CUISimpleScrollView>("CUISimpleScrollView");
    std::vector<int> heard;
    tabs->InitToggleGroup([&](int id) { heard.push_back(id); });
    // The third title holds a backslash followed by the letter n, not a line break. Its label is
    // expected to read with a real break, so the conversion happens on the way to the text.
    tabs->SetData(std::vector<SSimpleTabData>{{4, "Fire"}, {7, "Water"}, {9, "Earth\\nStone"}});
    Step();
    const auto onTabs = [&] {
        std::vector<int> on;
        // A toggle's m_nIndex is the id of its tab here, while CurrentSelectedIndex is a place in
        // the list: for id 7 this lambda gives 7 and the list gives 1.
        for (const Handle<CUIToggle>& toggle : tabs->GetNode()->GetComponentsInChildren<CUIToggle>(false))
            if (toggle->IsOn()) on.push_back(toggle->m_nIndex);
        return on;
    };
    EXPECT_TRUE(onTabs().empty());
    EXPECT_EQ(tabs->CurrentSelectedIndex(), -1);
    const auto labels = tabs->GetNode()->GetComponentsInChildren<Text>(false);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[2]->GetText(), "Earth\nStone");

    tabs->SelectTab(7);
    EXPECT_EQ(tabs->CurrentSelectedIndex(), 1);
    EXPECT_THAT(onTabs(), ElementsAre(7));
    tabs->SelectTab(99);
    EXPECT_EQ(tabs->CurrentSelectedIndex(), 1);
    EXPECT_THAT(onTabs(), ElementsAre(7));
    // Neither SelectTab call reached the handler, so code can restore a choice without setting off
    // what a tap would.
    EXPECT_TRUE(heard.empty());

    // Label[2] counts from zero, so this taps the third tab, whose id is 9.
    Play({"shot simple_tabs.png", "tap CUISimpleScrollView/Label[2]"});
    EXPECT_THAT(heard, ElementsAre(9));
    EXPECT_THAT(onTabs(), ElementsAre(9));

    tabs->SetData(std::vector<SSimpleTabData>{{1, "Again"}});
    EXPECT_EQ(tabs->CurrentSelectedIndex(), -1);
    EXPECT_TRUE(onTabs().empty());
}

TEST_F(SimpleLists, AStringListKeepsItsChoiceForAStringItLacks) {
    const auto list = NewList<CUIStringScrollView>("CUIStringScrollView");
    std::vector<std::string> tapped;
    list->OnClickAction = [&](const std::string& text) { tapped.push_back(text); };
    // "2025" stands in the list twice on purpose: selecting it marks the first match, index 1, and
    // leaves the equal string at index 3 unmarked.
    list->SetData(std::vector<std::string>{"2024", "2025", "2026", "2025"});
    Step();
    EXPECT_EQ(list->CurrentSelected(), std::nullopt);

    list->SelectCell("2025");
    EXPECT_EQ(list->CurrentSelectIndex(), 1);
    list->SelectCell("1999");
    EXPECT_EQ(list->CurrentSelected(), "2025");
    EXPECT_THAT(Marks(list, "Selected"), ElementsAre(false, true, false, false));

    Play({"tap CUIStringScrollView/Label[2]"});
    EXPECT_THAT(tapped, ElementsAre("2026"));
}

TEST_F(SimpleLists, CraftingTabsSelectByRecordAndBringItIntoView) {
    const auto list = NewList<CUICommonTabScrollView>("CUICommonTabScrollView");
    std::vector<STabData> tabs;
    for (int i = 0; i < 30; ++i) tabs.push_back({ITEM_CRAFT_TYPE(i + 1), "Tab " + std::to_string(i)});
    list->SetData(tabs);
    Step();

    list->SelectTab(tabs[1]);
    EXPECT_EQ(list->CurrentSelectedIndex(), 1);
    // The whole record is compared, not just the craft type: the same type under another name
    // matches nothing, and a miss clears the selection to -1.
    list->SelectTab({tabs[1].CraftType, "Other name"});
    EXPECT_EQ(list->CurrentSelectedIndex(), -1);

    list->MoveAndSelectTab(tabs[25]);
    Step();
    EXPECT_EQ(list->CurrentSelectedIndex(), 25);
    // Which tabs are in view after the scroll depends on the layout, so this asks only that one of
    // the shown cells is marked. Without the scroll, tab 25 would have no cell to carry the mark.
    EXPECT_THAT(Marks(list, "On"), Contains(true));

    list->SetData(tabs);
    EXPECT_EQ(list->CurrentSelectedIndex(), -1);
}

// A tab list of ids: the selection is the id's place in the list, and only a tab that it has is scrolled to.
TEST_F(SimpleLists, IdTabsSelectTheirPlaceAndScrollOnlyToATabTheyHave) {
    // Cells 240 wide with a gap of 8 start at 0, 248 and 496, so three of them reach into the
    // width of 600, the last one cut off. That is why the marks below come in threes.
    const Handle<Node> root = Template("IdTabs.xml", R"(<Box size="600 60">
      <ReuseRow class="CUITabScrollView" name="Tabs" width="600" height="48" gap="8">
        <Pressable class="CUITabScrollCell" field="m_CellObject" style="pill" size="240 44" click="OnCellClick">
          <Box field="m_SelectObjects" name="Selected" anchor="fill" active="false"/>
          <Box field="m_NormalObjects" name="Normal" anchor="fill"/>
          <Text field="m_NameText" name="TabName" style="label" anchor="fill"/>
        </Pressable>
      </ReuseRow></Box>)")
                                  .Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    Step();
    const auto list = root->FindByName("Tabs")->GetComponent<CUITabScrollView>();
    std::vector<int> ids;
    for (int i = 0; i < 30; ++i) ids.push_back(100 + i);
    list->SetData(ids);
    Step();
    const auto position = [&] {
        return root->FindByName("Tabs")->GetComponent<ScrollRect>()->HorizontalNormalizedPosition();
    };

    list->SelectTab(101);
    EXPECT_THAT(Marks(list, "Selected"), ElementsAre(false, true, false));
    EXPECT_THAT(Marks(list, "Normal"), ElementsAre(true, false, true));
    list->SelectTab(999);
    EXPECT_THAT(Marks(list, "Selected"), Not(Contains(true))) << "an id that no tab has selects none";

    // Id 125 is place 25, which starts at 25 * 248 = 6200 in a content 7432 wide. Even the
    // shortest scroll that shows it whole, 5840 of a travel of 6832, is well past the middle.
    list->MoveAndSelectTab(125);
    Step();
    const float there = position();
    EXPECT_GT(there, 0.5f);
    EXPECT_THAT(Marks(list, "Selected"), Contains(true));
    list->MoveAndSelectTab(999);
    Step();
    EXPECT_FLOAT_EQ(position(), there) << "nothing to scroll to";
    EXPECT_THAT(Marks(list, "Selected"), Not(Contains(true)));
}

TEST_F(SimpleLists, ATabMenuItemJoinsItsGroupAndShowsItsMarks) {
    const Handle<Node> bar = Instantiate("Tabs", CUIRoot::Instance()->RootRectTransform->GetNode());
    const Handle<CUITabMenuItem> first = Instantiate("CUITabMenuItem", bar)->GetComponent<CUITabMenuItem>();
    const Handle<CUITabMenuItem> second = Instantiate("CUITabMenuItem", bar)->GetComponent<CUITabMenuItem>();
    first->Set(3, "Spring", bar->GetComponent<ToggleGroup>());
    second->Set(5, "Summer", bar->GetComponent<ToggleGroup>());
    second->SetRedDotActive(true);
    second->SetLock(true);
    Step();
    EXPECT_EQ(second->ID(), 5);
    // The first item is turned on and then put out by the second, as both were given the same
    // group. The lock is only a mark at this level: the locked item still takes the tap and goes
    // on.
    Play({"shot tab_menu_items.png", "expect Tabs Summer", "tap Tabs/CUITabMenuItem[0]", "tap Tabs/CUITabMenuItem[1]"});
    EXPECT_FALSE(first->GetNode()->GetComponent<Toggle>()->IsOn());
    EXPECT_TRUE(second->GetNode()->GetComponent<Toggle>()->IsOn());
    EXPECT_TRUE(second->GetNode()->FindByName("RedDot", true)->IsActive());
    EXPECT_TRUE(second->GetNode()->FindByName("Lock", true)->IsActive());
    EXPECT_FALSE(first->GetNode()->FindByName("Lock", true)->IsActive());
}

TEST_F(SimpleLists, OnlyAnOwnedFrameNotInUseIsPickedAndALockedOneTellsHowToGetIt) {
    // The frame data are built from the addresses of these records, and static storage keeps the
    // records alive for as long as any such data may be around.
    static const CFrameTemplet owned{.ID = 1, .ImageName = "panel", .RewardPath = "SYS_OK"};
    static const CFrameTemplet inUse{.ID = 2, .ImageName = "panel", .RewardPath = "SYS_OK"};
    static const CFrameTemplet expiring{.ID = 3, .ImageName = "panel", .RewardPath = "SYS_OK", .Period = 7};
    static const CFrameTemplet locked{.ID = 4, .ImageName = "panel", .RewardPath = "SYS_CANCEL", .Period = 7};
    // Fixing the server time makes the remaining times exact: from March 1, 12:00 to March 3,
    // 14:00 is 2d 2h, and February 26 is already past.
    CPlayer::SetServerTime(DateTime(2026, 3, 1, 12, 0, 0));

    const auto list = NewList<CUIUserFrameScrollView>("CUIUserFrameScrollView");
    // The frame in use is named by its ID, not its place, and is set before SetData so that the
    // first drawing of the cells already marks it.
    list->m_SelectedItem = 2;
    std::vector<int> picked;
    list->OnClickAction = [&](const Shared<CUserFrameData>& frame) { picked.push_back(frame->m_nID); };
    list->SetData(std::vector{MakeShared<CUserFrameData>(&owned, true, ""),
                              MakeShared<CUserFrameData>(&inUse, true, ""),
                              MakeShared<CUserFrameData>(&expiring, true, "2026-03-03 14:00:00"),
                              MakeShared<CUserFrameData>(&expiring, true, "2026-02-26 12:00:00"),
                              MakeShared<CUserFrameData>(&locked, false, "")});
    Step();
    EXPECT_THAT(Marks(list, "Selected"), ElementsAre(false, true, false, false, false));
    EXPECT_THAT(Marks(list, "Lock"), ElementsAre(false, false, false, false, true));

    // Only a frame of the player's that expires tells its time left, or that it is over; one the player lacks has none
    // to tell.
    EXPECT_THAT(Texts(list, "Remain"), ElementsAre("", "", "Ends in 2d 2h", "Expired", ""));

    // The locked frame opens a message box and is not picked, and the frame in use, ID 2, is
    // passed over as well. The last two taps give IDs 1 and 3, in that order.
    Play({"shot frame_list.png", "tap m_CellObject[4]", "wait CUIMessageBox", "expect CUIMessageBox Cancel",
          "gone CUIMessageBox", "tap m_CellObject[1]", "tap m_CellObject[0]", "tap m_CellObject[2]"});
    EXPECT_THAT(picked, ElementsAre(1, 3));
}

// A frame's time is over at its very instant, and one that came without an end has none left at all.
TEST_F(SimpleLists, AFrameIsOverFromItsEndOnAndWithoutOne) {
    static const CFrameTemplet limited{.ID = 3, .ImageName = "panel", .Period = 7};
    const DateTime now(2026, 3, 1, 12, 0, 0);
    const auto text = [&](std::string_view expiry) {
        // The present moment is passed in as an argument, so these checks need neither a cell on
        // screen nor the server clock.
        return CUIUserFrameScrollCell::RemainText(CUserFrameData(&limited, true, expiry), now);
    };
    EXPECT_EQ(text("2026-03-01 12:00:01"), "Ends in 1s");
    EXPECT_EQ(text("2026-03-01 12:00:00"), "Expired");
    EXPECT_EQ(text(""), "Expired");
    // This record sets no Period, and so the end passed to the data is dropped for
    // DateTime::Min(), although the text is a valid date.
    static const CFrameTemplet unlimited{.ID = 4, .ImageName = "panel"};
    EXPECT_EQ(CUserFrameData(&unlimited, true, "2026-03-01 12:00:00").m_ExpireDateTime, DateTime::Min())
        << "a frame for good keeps no end";
}

}  // namespace
