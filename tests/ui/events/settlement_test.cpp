#include "ui/events/settlement.h"

#include "data/missions/mission_tables.h"
#include "features/progression/missions/mission_data.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using SettlementPage = CUIRureziSettlementMain::MAIN_MENU;

TEST(Settlement, TodaysNewPlayerCheckInComesFirstThenTheDemiurgeUntilItsDayIsStamped) {
    struct Case {
        int value;
        bool newAttendance, chosen, attendDue;
        SettlementPage page;
    };
    for (const Case& c :
         {Case{3, true, true, false, SettlementPage::ATTEND}, Case{3, false, false, false, SettlementPage::DEMIURGE},
          Case{3, false, true, true, SettlementPage::DEMIURGE}, Case{3, false, true, false, SettlementPage::MISSION},
          Case{1, false, true, false, SettlementPage::EQUIP}, Case{9, false, true, false, SettlementPage::DEMIURGE}})
        EXPECT_EQ(CUIRureziSettlementMain::PageOf(c.value, c.newAttendance, c.chosen, c.attendDue), c.page)
            << c.value << c.newAttendance << c.chosen << c.attendDue;
}

TEST(Settlement, TheDemiurgesStripShowsTheWeekOfTheLastDayStampedAndTheLastWeekOnceComplete) {
    struct Case {
        int day;
        bool complete;
        int first, received;
        float x;
    };
    for (const Case& c : {Case{0, false, -6, 7, -320.0f}, Case{1, false, 1, 1, 0.0f}, Case{3, false, 1, 3, 0.0f},
                          Case{4, false, 1, 4, -320.0f}, Case{7, false, 1, 7, -320.0f}, Case{8, false, 8, 1, 0.0f},
                          Case{28, true, 22, 7, -320.0f}}) {
        const auto strip = RureziSettlementRules::AttendanceStrip(c.day, 28, c.complete);
        ASSERT_EQ(strip.size(), 7u);
        EXPECT_EQ(strip.front().Day, c.first) << c.day;
        EXPECT_EQ(strip.back().Day, c.first + 6) << c.day;
        EXPECT_EQ(std::ranges::count(strip, true, &RureziSettlementRules::StripDay::Received), c.received) << c.day;
        EXPECT_EQ(RureziSettlementRules::AttendanceStripX(c.day), c.x) << c.day;
    }
}

TEST(Settlement, TheFirstFiveDayTabsHaveTheirOwnMissions) {
    EXPECT_EQ(RureziSettlementRules::DaySubType(0), MISSION_CATEGORY_SUB_TYPE::DAY1);
    EXPECT_EQ(RureziSettlementRules::DaySubType(4), MISSION_CATEGORY_SUB_TYPE::DAY5);
    EXPECT_EQ(RureziSettlementRules::DaySubType(5), MISSION_CATEGORY_SUB_TYPE::NONE);
    EXPECT_EQ(RureziSettlementRules::DaySubType(-1), MISSION_CATEGORY_SUB_TYPE::NONE);
}

/// The sample tables loaded.
struct SettlementMissionRows : UITest {};

TEST_F(SettlementMissionRows, TheFinalMissionIsTheOneTaskOfItsTypeOrNone) {
    const auto task = [](int id) {
        return MakeShared<CMissionTaskData>(MissionTables::Instance().GetMissionTaskTemplet(id));
    };
    using enum CONTENT_TASK_TYPE;
    const auto level = task(9700401), final = task(9700421), another = task(9700421);
    ASSERT_EQ(final->MissionTaskType(), CTT_RETURN_USER_MISSION_ALL_COMPLETE);
    EXPECT_EQ(RureziSettlementRules::SingleTaskOfType({level, final}, CTT_RETURN_USER_MISSION_ALL_COMPLETE), final);
    EXPECT_FALSE(RureziSettlementRules::SingleTaskOfType({final, level, another}, CTT_RETURN_USER_MISSION_ALL_COMPLETE))
        << "two final tasks: none is the final one";
    EXPECT_FALSE(RureziSettlementRules::SingleTaskOfType({level}, CTT_RETURN_USER_MISSION_ALL_COMPLETE));
}

}  // namespace
