/*
 * Checks the elemental tower's bonus week: the cells each day gets, the marks lit for today, and
 * the move to the next day at midnight. Each test sets the server's clock first and then builds
 * the window, since today is taken from that clock. The schedule's marks are read after SetData,
 * while the panel of today's bonus is read straight after the window is built.
 */
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "features/progression/unlock/content_manager.h"
#include "player/player.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"
#include "ui/worldmap/tower_elemental.h"

#include <map>

namespace {

/// The sample week: every element on Sunday; Monday earth and light, Tuesday water and dark, Wednesday fire and
/// light, Thursday earth and dark, Friday water, Saturday fire.
struct TowerElementalScheduleTest : UITest {
    ~TowerElementalScheduleTest() override { CPlayer::SetServerTime(m_Before); }

    static DateTime Sunday() { return DateTime(2030, 3, 3, 10, 0, 0); }
    // Two seconds before Wednesday, so playing three seconds crosses midnight by one.
    static DateTime Tuesday() { return DateTime(2030, 3, 5, 23, 59, 58); }

    // Keeps the whole window in m_Window for the panel's test and returns the schedule inside it,
    // which may be null.
    Handle<CUITowerElementalSchedule> Make() {
        m_Window = Instantiate("CUITowerElemental", CUIRoot::Instance()->GetNode());
        return m_Window->GetComponentInChildren<CUITowerElementalSchedule>(true);
    }

    /// Each day column's cells, by name, in order.
    static std::map<std::string, std::vector<std::string>> Columns(const Handle<CUITowerElementalSchedule>& schedule) {
        // The map sorts the columns by name, so the order of days isn't compared; inside a column
        // the order of Cells() counts, and Light before Earth would fail.
        std::map<std::string, std::vector<std::string>> columns;
        for (const auto& cell : schedule->Cells())
            columns[cell->GetNode()->Parent()->Name()].push_back(cell->GetNode()->Name());
        return columns;
    }

    DateTime m_Before = CPlayer::ServerTime_RealTime();
    Handle<Node> m_Window;
};

TEST_F(TowerElementalScheduleTest, EachDayGetsACellPerBonusElementAndAnAllElementDayOneCell) {
    CPlayer::SetServerTime(Tuesday());
    const auto schedule = Make();
    ASSERT_TRUE(schedule);
    // Eleven cells in all: Sunday's single All cell stands in place of one per element.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"DaySUN", {"All"}},           {"DayMON", {"Earth", "Light"}}, {"DayTUE", {"Water", "Dark"}},
        {"DayWED", {"Fire", "Light"}}, {"DayTHU", {"Earth", "Dark"}},  {"DayFRI", {"Water"}},
        {"DaySAT", {"Fire"}},
    };
    EXPECT_EQ(Columns(schedule), expected);

    // The cells were already there for the comparison above; this call is made before arrows and
    // colours are checked.
    schedule->SetData();
    for (const auto& cell : schedule->Cells()) {
        const bool today = cell->m_PosDayOfWeek == DAY_OF_WEEK::DOW_TUE;
        EXPECT_EQ(cell->ArrowShown(), today) << cell->GetNode()->Parent()->Name() << "/" << cell->GetNode()->Name();
        // Compares two truths, so it also fails when another day's mark has an alpha above 0.9.
        EXPECT_EQ(cell->Icon()->GetColor().a > 0.9f, today) << "only Tuesday's marks are lit";
    }

    // Past midnight the week is drawn again for Wednesday, the day the countdown ran to.
    Play({"seconds 3"});
    for (const auto& cell : schedule->Cells())
        EXPECT_EQ(cell->ArrowShown(), cell->m_PosDayOfWeek == DAY_OF_WEEK::DOW_WED) << cell->GetNode()->Name();
}

TEST_F(TowerElementalScheduleTest, OnAnAllElementDayItsCellShowsTheAllElementMarkLit) {
    CPlayer::SetServerTime(Sunday());
    const auto schedule = Make();
    ASSERT_TRUE(schedule);
    schedule->SetData();
    const auto& cells = schedule->Cells();
    ASSERT_FALSE(cells.empty());
    // The list runs from Sunday, so the first cell is today's.
    const auto& sunday = cells.front();
    EXPECT_EQ(sunday->m_PosDayOfWeek, DAY_OF_WEEK::DOW_SUN);
    EXPECT_FALSE(sunday->m_configTemplet);
    EXPECT_TRUE(sunday->ArrowShown());
    EXPECT_GT(sunday->Icon()->GetColor().a, 0.9f);
    // Thursday has an Earth cell too; the search finds Monday's because that comes earlier in the
    // list.
    const auto monday = std::ranges::find_if(cells, [](const auto& c) { return c->GetNode()->Name() == "Earth"; });
    ASSERT_NE(monday, cells.end());
    EXPECT_NE((*monday)->Icon()->GetSprite(), sunday->Icon()->GetSprite()) << "an element shows its own mark";
    EXPECT_FALSE((*monday)->ArrowShown());
}

// The panel of today's bonus marks the elements listed for the server's day and marks them again past midnight.
TEST_F(TowerElementalScheduleTest, TheTodayPanelMarksTheDaysElementsAndMovesOnAtMidnight) {
    // Switches the static content lock off for this test and keeps its old value for the last
    // line.
    const bool enabled = std::exchange(CUIContentManager::IsEnableLock, false);
    CPlayer::SetServerTime(Tuesday());
    ASSERT_TRUE(Make());
    // Walks the elements in a fixed order, so expected lists must follow it: Water before Dark. A
    // missing mark counts the same as a hidden one.
    const auto marked = [this] {
        std::vector<std::string> marks;
        for (const char* element : {"Neutral", "Earth", "Water", "Fire", "Light", "Dark"}) {
            const auto mark = m_Window->FindByName(std::string(element) + "Bonus", true);
            if (mark && mark->IsActiveInTree()) marks.emplace_back(element);
        }
        return marks;
    };
    EXPECT_EQ(marked(), (std::vector<std::string>{"Water", "Dark"}));
    Play({"seconds 3"});
    EXPECT_EQ(marked(), (std::vector<std::string>{"Fire", "Light"})) << "Wednesday's";
    CUIContentManager::IsEnableLock = enabled;
}

}  // namespace
