/*
 * Checks how a list of days decides whether something is open on a given weekday, and how a
 * DayOfWeek becomes a DAY_OF_WEEK.
 */
#include "data/enums/schedule_enums.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DayLists, AnEmptyListOrOneWithEveryDayIsOpenEachDayAndAnyOtherOnlyOnItsDays) {
    using enum DAY_OF_WEEK;
    struct Case {
        std::vector<DAY_OF_WEEK> Days;
        DayOfWeek Day;
        bool IsOpen;
    };
    const Case cases[] = {
        {{}, DayOfWeek::Sunday, true},
        {{DOW_ALL}, DayOfWeek::Wednesday, true},
        {{DOW_MON, DOW_ALL}, DayOfWeek::Friday, true},
        {{DOW_SUN}, DayOfWeek::Sunday, true},
        {{DOW_SAT}, DayOfWeek::Saturday, true},
        {{DOW_MON, DOW_TUE}, DayOfWeek::Sunday, false},
        {{DOW_SUN}, DayOfWeek::Saturday, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(IsOpenOn(test.Days, test.Day), test.IsOpen) << int(test.Day) << " in " << test.Days.size();

    EXPECT_EQ(ToDayOfWeek(DayOfWeek::Sunday), DOW_SUN);
    EXPECT_EQ(ToDayOfWeek(DayOfWeek::Saturday), DOW_SAT);
    // A value that names no weekday turns into DOW_ALL.
    EXPECT_EQ(ToDayOfWeek(DayOfWeek(7)), DOW_ALL);
}
