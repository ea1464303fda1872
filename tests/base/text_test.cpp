/*
 * Covers the low-level text helpers: numbers, colors, splitting, and Unicode. The parsers are
 * strict and answer with an empty result instead of reading part of the text. The Unicode tests
 * mix characters of one, three and four UTF-8 bytes, so that byte offsets, UTF-16 units and
 * characters give different numbers and cannot be confused.
 */
#include "base/color.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "base/unicode.h"

#include <gmock/gmock.h>
#include <cmath>

TEST(Numeric, ParsingIsStrict) {
    EXPECT_EQ(ParseInt(" +42 "), 42);
    // 2147483648 is one past the largest int and is refused rather than wrapped.
    for (const char* text : {"", "+", "+-1", "1,000", "4.5", "2147483648", "1 2"}) EXPECT_FALSE(ParseInt(text)) << text;
    EXPECT_EQ(ParseFloat("-1.5e2"), -150);
    for (const char* text : {"nan", "inf", "1e99", "1f"}) EXPECT_FALSE(ParseFloat(text)) << text;
}

TEST(Numeric, ConversionsAreDefinedEverywhere) {
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    // A plain cast of NaN or of an out-of-range value is undefined in C++; here NaN gives 0 and
    // 1e30 stops at the largest int64_t.
    EXPECT_EQ(TruncateToInt(NAN), 0);
    EXPECT_EQ(TruncateToInt64(1e30), INT64_MAX);
    EXPECT_EQ(WrappingAdd(INT32_MAX, 1), INT32_MIN);
}

TEST(Color, ReadsAndWritesHex) {
    // Each digit of the short form is doubled, so f80 reads as FF8800, and a missing alpha becomes
    // FF.
    EXPECT_EQ(Color::Parse("#f80").value().ToHexRgba(), "FF8800FF");
    EXPECT_EQ(Color::Parse("#12345678").value().ToHexRgba(), "12345678");
    // Channels are held to 0..1 before scaling, and 0.5 * 255 = 127.5 rounds up to 128, hex 80.
    EXPECT_EQ((Color{2, 0.5f, -1}).ToHexRgb(), "FF8000");
    for (const char* text : {"", "#", "#12345", "#ggg", "# 12345", "123456"}) EXPECT_FALSE(Color::Parse(text)) << text;
}

TEST(Strings, SplittingKeepsEmptyPartsUnlessAsked) {
    EXPECT_THAT(Split("1,,2,", ','), testing::ElementsAre("1", "", "2", ""));
    EXPECT_THAT(SplitAny(";1,;2", ",;", EmptyParts::Skip), testing::ElementsAre("1", "2"));
    // \r\n is one break and the lone \r another, which leaves an empty line between them. The
    // final \n ends the last line without opening a new one.
    EXPECT_THAT(SplitLines("a\r\n\rb\n"), testing::ElementsAre("a", "", "b"));
    // Replaced text is not searched again: the first two letters become one, the third is left
    // over, and the result keeps two.
    EXPECT_EQ(Replace("aaa", "aa", "a"), "aa");
    EXPECT_EQ(Replace("a", "", "b"), "a");
}

TEST(Unicode, CountsUtf16UnitsAndNeverCutsACharacter) {
    const std::string text = "a한😀b";
    // The characters take 1, 1, 2 and 1 units.
    EXPECT_EQ(Utf16Length(text), 5u);
    EXPECT_EQ(ToUtf8(ToUtf16(text)), text);
    // Two units from position 1 would end in the middle of the emoji, so it is left out whole.
    EXPECT_EQ(Utf16Substring(text, 1, 2), "한");
    // The b starts at byte 1 + 3 + 4 = 8, and the emoji before it at byte 4.
    EXPECT_EQ(PreviousCodePointOffset(text, 8), 4u);
}

TEST(Unicode, BadBytesAreFoundAndReplaced) {
    // In order: a stray continuation byte, an overlong form, an encoded surrogate, a character cut
    // short, and a value above U+10FFFF. The fault starts at byte 1 in each.
    for (const char* text : {"a\x80", "a\xC0\xAF", "a\xED\xA0\x80", "a\xE2\x82", "a\xF4\x90\x80\x80"}) {
        EXPECT_EQ(FindInvalidUtf8(text), 1u);
        EXPECT_EQ(ToUtf32(text).at(1), ReplacementCharacter);
    }
    // Long runs of ASCII are passed over in blocks: a bad byte is found at any place in or after them.
    for (size_t plain = 0; plain < 40; ++plain) {
        const std::string ascii(plain, 'a');
        EXPECT_EQ(FindInvalidUtf8(ascii + "\xE2\x82" + ascii), plain);
        // Both runs of ASCII and the three bytes of the Korean letter come before the bad byte,
        // hence 2 * plain + 3.
        EXPECT_EQ(FindInvalidUtf8(ascii + "한" + ascii + "\x80"), 2 * plain + 3);
        EXPECT_EQ(FindInvalidUtf8(ascii + "😀" + ascii), std::nullopt);
    }
    EXPECT_EQ(ToUtf8(std::u16string(1, 0xD800)), "\uFFFD");
}

TEST(Unicode, KnowsMoreThanAscii) {
    EXPECT_EQ(CategoryOf(U'ー'), UnicodeCategory::ModifierLetter);
    EXPECT_EQ(ToUpper(TrimWhiteSpace("\u3000é x\n")), "É X");
    // Compared byte by byte, é would come after Z; the language's order puts it before.
    EXPECT_LT(CompareText("élan", "Zoe"), 0);
    // Offsets are in bytes. There is no break at 9, because the full stop there may not begin a
    // line; 12 is the end of the text.
    EXPECT_THAT(LineBreakOffsets("go 日本。"), testing::ElementsAre(3, 6, 12));
}
