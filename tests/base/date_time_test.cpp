/*
 * Checks date arithmetic, parsing and zone conversion at the places where they are easiest to get
 * wrong: month ends, the limits of the range, mixed text forms and changes to summer time.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>

TEST(DateTime, FollowsTheCalendarAndStopsAtItsEnds) {
    // Ticks count from the first day of year 1: 730119 days of 864000000000 ticks each.
    EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630822816000000000);
    EXPECT_EQ(DateTime(2024, 2, 29).DayOfWeek(), DayOfWeek::Thursday);
    // February has no 31st, so the day is held to the month's last.
    EXPECT_EQ(DateTime(2024, 1, 31, 5).AddMonths(1), DateTime(2024, 2, 29, 5));
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToString("o"), "1969-12-31T23:59:59.9990000Z");
    EXPECT_EQ(DateTime::Max().AddDays(1e300).ToString("o"), "9999-12-31T23:59:59.9999999Z");
    EXPECT_EQ(DateTime::Min().AddYears(-1).ToString(), "0001-01-01 00:00:00");
    EXPECT_EQ(-TimeSpan::Min(), TimeSpan::Max());
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

TEST(DateTime, ReadsTheFormsOfTablesAndServers) {
    const DateTime time(2024, 3, 5, 7, 8, 9);
    // All five name one moment. In the last, 23:38:09 on 4 March plus 7:30 gives 07:08:09 on 5
    // March.
    for (const char* text : {"2024-03-05T07:08:09.000Z", " 2024/3/5 7:08:09 ", "03/05/2024 07:08:09",
                             "2024-03-05T16:08:09+09:00", "2024.03.04 23:38:09.000000000-0730"}) {
        EXPECT_EQ(DateTime::Parse(text), time) << text;
    }
    for (const char* pattern : {"yyyy-MM-ddTHH:mm:ss.fffZ", "yyMMddHHmmssffffff", "yyyy\\/MM\\/dd'T'HH':'mm':'ssK"}) {
        EXPECT_EQ(DateTime::ParseExact(time.ToString(pattern), pattern), time) << pattern;
    }
    EXPECT_EQ(TimeSpan::Parse("-1.02:03:04.5").value().ToString(), "-1.02:03:04.5000000");
    EXPECT_FALSE(TimeSpan::Parse("10:60"));
}

TEST(DateTime, BadTextSaysWhere) {
    // Columns count from 1 and point at the start of the part that failed, so the hour after a
    // ten-character date and a space is at 12.
    const std::pair<const char*, const char*> cases[] = {{"", "a year at column 1"},
                                                         {"2023-13-01", "a month at column 6"},
                                                         {"2023-02-29", "a day of that month at column 9"},
                                                         {"2023-02-01 24:00", "an hour at column 12"},
                                                         {"2023-02-01x", "the end at column 11"}};
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(DateTime::Parse(text, &error));
        EXPECT_EQ(error, std::string("expected ") + expected);
    }
}

TEST(DateTime, LocalTimeFollowsSummerTime) {
    // In this notation a negative offset lies east of Greenwich, so winter time is UTC+1. The
    // change takes effect through tzset.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    EXPECT_EQ(DateTime(2024, 7, 1, 12).ToLocalTime(), DateTime(2024, 7, 1, 14));
    // Summer time begins later that night, at 02:00, so 01:30 is still one hour ahead.
    EXPECT_EQ(DateTime(2024, 3, 31, 1, 30).ToUniversalTime(), DateTime(2024, 3, 31, 0, 30));
    EXPECT_EQ(DateTime::Max().ToUniversalTime(), DateTime::Max());
    // The base offset leaves summer time out, in either half of the world.
    EXPECT_EQ(DateTime(2024, 7, 1, 12).BaseZoneOffset(), TimeSpan::FromHours(1));
    setenv("TZ", "AEST-10AEDT,M10.1.0,M4.1.0/3", 1);
    tzset();
    EXPECT_EQ(DateTime(2024, 1, 15).BaseZoneOffset(), TimeSpan::FromHours(10));
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
}
