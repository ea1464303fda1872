/*
 * Pins down how values turn into text. One test prints single values through FormatValue, another
 * fills placeholders from an argument list, and the last feeds broken formats to FormatList and
 * reads the error it hands back through a pointer. Expected strings are compared whole, so
 * padding, signs and separators count too.
 */
#include "base/format.h"

#include <gtest/gtest.h>
#include <cmath>

TEST(Format, NumbersFollowTheirSpecifier) {
    const struct {
        // The argument keeps the type it was made from: -1 under X prints as a 32-bit int,
        // FFFFFFFF, and 0.1f prints as 0.1 rather than with the digits of the nearest double.
        FormatArg value;
        const char* specifier;
        // Halves go away from zero by their decimal digits: 1.005 under F2 gives 1.01, although
        // the nearest double lies just below 1.005. A result that rounds to zero loses its minus
        // sign, as -0.04 does.
        const char* expected;
    } cases[] = {
        {0, "", "0"},
        {1200, "", "1200"},
        {-1234567, "N0", "-1,234,567"},
        {999, "n", "999.00"},
        {INT64_MIN, "N0", "-9,223,372,036,854,775,808"},
        {UINT64_MAX, "", "18446744073709551615"},
        {-5, "D2", "-05"},
        {5, "00", "05"},
        {123, "00", "123"},
        {0, "#,##0", "0"},
        {12345, "#,0", "12,345"},
        {-1, "X", "FFFFFFFF"},
        {uint8_t(10), "x2", "0a"},
        {0, "X", "0"},
        {0.1f, "", "0.1"},
        {1.0f / 3, "", "0.3333333"},
        {1e7f, "", "1E+07"},
        {0.00001, "", "1E-05"},
        {0.0001f, "", "0.0001"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.15f, "f1", "0.2"},
        {1.005, "F2", "1.01"},
        {999.96, "N1", "1,000.0"},
        {-0.04, "F1", "0.0"},
        {0.0004, "F1", "0.0"},
        {0.05, "F1", "0.1"},
        {12.5f, "0.##", "12.5"},
        {12.999f, "0.##", "13"},
        {0.7f, "0.00", "0.70"},
        {0.256f, "0%", "26%"},
        {0, "0%", "0%"},
        {0.5, "P0", "50 %"},
        {NAN, "F1", "NaN"},
        {true, "", "True"},
    };
    for (const auto& [value, specifier, expected] : cases)
        EXPECT_EQ(FormatValue(value, specifier), expected) << specifier;
}

TEST(Format, FillsPlaceholdersInAnyOrder) {
    // Doubled braces print one brace, and text put in for a placeholder is not scanned again, so
    // {0} leaves its "{1}" as it is. Widths count characters, not bytes: é takes two bytes in
    // UTF-8 but still gets two spaces to fill a width of 3.
    EXPECT_EQ(Format("{1}{{{0}}}{1,3}|{1,-3}|", "{1}", "é"), "é{{1}}  é|é  |");
    EXPECT_EQ(Format("{0:yyyy.MM.dd} {1:h\\:mm\\:ss}", DateTime(2024, 2, 9), TimeSpan(1, 2, 3)), "2024.02.09 1:02:03");
}

TEST(Format, MalformedFormatShowsAsItIsAndSaysWhere) {
    const FormatArg args[] = {7};
    // The fault begins at the third character of each of these, counted from 1. "ab{1}" is well
    // formed but asks for a second argument where args holds one.
    for (const char* format :
         {"ab{", "ab}", "ab{0", "ab{1}", "ab{}", "ab{-1}", "ab{x}", "ab{0,}", "ab{0,2000000000}"}) {
        std::string error;
        EXPECT_EQ(FormatList(format, args, &error), format);
        EXPECT_TRUE(error.ends_with("column 3")) << format;
    }
}
