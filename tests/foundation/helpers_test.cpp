/*
 * Runs the helpers for numbers, texts, dates, geometry, labels, table constants and dungeon rules
 * on small inputs and compares the results, including what they log. Tests that need table rows
 * load them first from short XML strings, then call the helper that looks them up. Server time,
 * hero name, language, lock manager and dungeon records are state of the whole process. A test
 * that loads lock rows therefore releases the content manager before asking about them, and
 * several tests put back or reset what they changed. Messages and errors are checked by counting
 * log lines with CountWarnings and TakeError.
 */
#include "base/format.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/event_dungeons/event_boss.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/collections.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "foundation/dungeon_modes.h"
#include "foundation/geometry_helpers.h"
#include "foundation/singleton.h"
#include "foundation/system_names.h"
#include "foundation/text_codecs.h"
#include "foundation/text_setters.h"
#include "foundation/time_helpers.h"
#include "net/wire/dungeon_records.h"
#include "player/characters/deck.h"
#include "player/player.h"

#include <gmock/gmock.h>

namespace {

using HelpersTest = TableTest;

TEST_F(HelpersTest, ShortNumbersAreCutNotRounded) {
    // Numbers below 100,000 keep all their digits, and so does the negative one here. From 100,000
    // on, at most two decimals remain and trailing zeros go: 999,999 becomes 999.99K, where
    // rounding would give 1000K.
    const std::pair<int64_t, const char*> cases[] = {
        {99'999, "99,999"},     {100'000, "100K"},        {999'999, "999.99K"},
        {1'000'000, "1M"},      {1'234'567'890, "1.23G"}, {2'500'000'000'000, "2.5T"},
        {-500'000, "-500,000"}, {123'456, "123.45K"},     {1'000'000'000'000, "1T"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(CExtension::ToShortString(value), text);
    EXPECT_EQ(CExtension::ToCurrency(-1234), "-1,234");
    EXPECT_EQ(CExtension::ToString(3.14159f, 4), "3.14");
    EXPECT_EQ(CExtension::ToString(2.5f, 9), "2.5");
}

TEST_F(HelpersTest, VectorsColoursAndBase64AreRead) {
    // Brackets and blanks around the numbers are ignored and an empty component counts as 0, but a
    // missing component is refused: three numbers do not make a Vec4.
    EXPECT_EQ(CExtension::ToVector3("(1, , 3)"), Vec3(1, 0, 3));
    EXPECT_THROW(CExtension::ToVector4("1,2,3"), std::invalid_argument);
    // Eight digits are read as red, green, blue and alpha, so ff800080 is 255, 128, 0, 128. The
    // short three-digit form is refused. Writing gives six digits without the # and without alpha;
    // 0.5 of 255 is 127.5, which comes out as 80.
    EXPECT_EQ(CExtension::HexToColor("#ff800080"), Color::FromBytes(255, 128, 0, 128));
    EXPECT_THROW(CExtension::HexToColor("#FFF"), std::invalid_argument);
    EXPECT_EQ(CExtension::ColorToHex({1, 0.5f, 0, 1}), "FF8000");
    // The byte ff on its own is not valid UTF-8, so it comes back as the replacement character
    // while the two real characters around it survive the round trip.
    EXPECT_EQ(CExtension::DecodeBase64(CExtension::EncodeBase64("é한\xff")), "é한\uFFFD");
    EXPECT_EQ(CExtension::DecodeBase64("%%%"), "");
    EXPECT_EQ(TakeError("decode error"), 1);
}

TEST_F(HelpersTest, TableNumbersReadAsZeroWhenTheyAreNotWhole) {
    // Blanks around the number and a leading plus are accepted. A thousands separator, a fraction,
    // or a value beyond the int range such as 99999999999 gives 0 and no partial number.
    const std::pair<const char*, int> ints[] = {{" 42 ", 42}, {"+7", 7},          {"1,000", 0},
                                                {"4.5", 0},   {"99999999999", 0}, {"", 0}};
    for (const auto& [text, value] : ints) EXPECT_EQ(CExtension::ParseInt(text), value) << text;
    // Unlike ParseInt, ParseFloat accepts commas, provided they come after a digit and before the
    // decimal point. The size of the groups is not checked, so "1,,2" is 12, while ",5" and
    // "1.2,5" give 0.
    const std::pair<const char*, float> floats[] = {
        {"1,234.5", 1234.5f}, {"1e3", 1000}, {" -2.5 ", -2.5f}, {"abc", 0}, {",5", 0}, {"1.2,5", 0}, {"1,,2", 12}};
    for (const auto& [text, value] : floats) EXPECT_EQ(CExtension::ParseFloat(text), value) << text;
}

TEST_F(HelpersTest, ADateOfNothingNeverComesAndOnlyAnUnreadableOneIsLogged) {
    // "0" and the empty text both stand for no date. They give the latest possible DateTime, so a
    // comparison with the present finds them still ahead, and they log nothing.
    EXPECT_EQ(CExtension::ParseDateTime("0"), DateTime::Max());
    EXPECT_EQ(CExtension::ParseDateTime(""), DateTime::Max());
    EXPECT_EQ(TakeError("Error ParseDateTime Value"), 0);
    EXPECT_EQ(CExtension::ParseDateTime("abc"), DateTime::Max());
    EXPECT_EQ(TakeError("Error ParseDateTime Value : abc"), 1);

    // The value is copied into a string before setenv runs, because the pointer from getenv may
    // not stay valid once the environment changes.
    const std::string zone = getenv("TZ") ? getenv("TZ") : "";
    // A fixed zone one hour ahead of UTC in January makes the expected hours independent of the
    // machine. The C library takes up the new value with tzset.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    // A text without an offset is local time. So 09:00Z becomes 10 local, 09:00 local becomes 8 in
    // UTC, and 10:00+02:00 is 8 in UTC whatever the local zone is.
    const std::tuple<const char*, bool, int> dates[] = {{"2030-01-01 10:00:00", false, 10},
                                                        {"2030-01-01T09:00:00Z", false, 10},
                                                        {"2030-01-01 09:00:00", true, 8},
                                                        {"2030-01-01T10:00:00+02:00", true, 8}};
    for (const auto& [text, toUtc, hour] : dates)
        EXPECT_EQ(CExtension::ParseDateTime(text, toUtc), DateTime(2030, 1, 1, hour)) << text;
    // The environment belongs to the whole process, so tests that run later would otherwise read
    // local times in this zone.
    zone.empty() ? unsetenv("TZ") : setenv("TZ", zone.c_str(), 1);
    tzset();

    // The limit lies exactly at the start of the year 2000.
    EXPECT_FALSE(CExtension::IsValidDateTime(DateTime(1999, 12, 31)));
    EXPECT_TRUE(CExtension::IsValidDateTime(DateTime(2000, 1, 1)));
}

TEST_F(HelpersTest, AFriendIsOnlineForFiveMinutesAfterSigningIn) {
    // The span runs from zero, which counts, up to five minutes, which does not. A negative span,
    // as from a sign-in that seems to lie in the future, is offline.
    EXPECT_TRUE(CExtension::IsConnected(TimeSpan::Zero()));
    EXPECT_TRUE(CExtension::IsConnected(TimeSpan(0, 4, 59)));
    EXPECT_FALSE(CExtension::IsConnected(TimeSpan(0, 5, 0)));
    EXPECT_FALSE(CExtension::IsConnected(TimeSpan(0, 0, -1)));
}

TEST_F(HelpersTest, TheClosestPointOfASegmentStaysOnIt) {
    Vec3 closest;
    // The result is the distance to the segment, and the point found is written to the last
    // argument. The foot of (13, 4) on the endless line would be x = 13; it is held at the end x =
    // 10, which leaves (3, 4) and a distance of 5.
    EXPECT_FLOAT_EQ(CExtension::GetProjectionPositionInLine({13, 4, 0}, {0, 0, 0}, {10, 0, 0}, closest), 5);
    EXPECT_EQ(closest, Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(CExtension::GetProjectionPositionInLine({4, 3, 0}, {0, 0, 0}, {10, 0, 0}, closest), 3);
    EXPECT_EQ(closest, Vec3(4, 0, 0));
    // Both ends are the same, so there is no direction to project on and a division by the squared
    // length would be by zero. The point itself is the answer: the difference is (2, 3, -1), whose
    // length is the root of 4 + 9 + 1.
    EXPECT_FLOAT_EQ(CExtension::GetProjectionPositionInLine({3, 4, 0}, {1, 1, 1}, {1, 1, 1}, closest), std::sqrt(14.f));
    EXPECT_EQ(closest, Vec3(1, 1, 1));
}

TEST_F(HelpersTest, AMatrixPlacesANodeUnlessItHasNoForwardColumn) {
    const Handle<Node> node = Node::Create("Placed");
    node->SetPosition({1, 2, 3});
    // Columns 0 to 2 hold the axes and column 3 the position. The position is set here while the
    // forward column, number 2, stays zero, and that makes FromMatrix leave the node as it was.
    Mat4 matrix(0);
    matrix[3] = Vec4(7, 8, 9, 1);
    CExtension::FromMatrix(node, matrix);
    EXPECT_EQ(node->Position(), Vec3(1, 2, 3)) << "the whole forward column is zero";

    // The scale is the length of each axis column, so these three columns give 2, 3 and 4 without
    // any rotation.
    matrix[0] = Vec4(2, 0, 0, 0);
    matrix[1] = Vec4(0, 3, 0, 0);
    matrix[2] = Vec4(0, 0, 4, 0);
    CExtension::FromMatrix(node, matrix);
    EXPECT_EQ(node->Position(), Vec3(7, 8, 9));
    EXPECT_EQ(node->LocalScale(), Vec3(2, 3, 4));

    matrix[2] = Vec4(0, 0, 0, 5);
    EXPECT_EQ(CExtension::ExtractScale(matrix).z, 5) << "the length of a column takes all four rows";
    // The node is moved away again first. It already stands at (7, 8, 9) from the call above, so
    // the last check would pass even if FromMatrix did nothing.
    node->SetPosition({1, 2, 3});
    CExtension::FromMatrix(node, matrix);
    EXPECT_EQ(node->Position(), Vec3(7, 8, 9)) << "a forward column with only its fourth row set is not empty";
}

// Lengths are counted in UTF-16 units, and the last piece takes what is left. A piece may run over
// the length by one unit to keep a pair whole: with a length of 2, the letter a and a two-unit
// character make a piece of three.
TEST_F(HelpersTest, TextsSplitIntoPiecesOfUnitsAndKeepPairsWhole) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(EnumerableEx::SplitBy("abcdefg", 3), (Pieces{"abc", "def", "g"}));
    EXPECT_EQ(EnumerableEx::SplitBy("ab", 5), (Pieces{"ab"}));
    // Each of these syllables is three bytes in UTF-8 but one unit, so a length of 2 gives two
    // syllables and not a broken sequence of bytes.
    EXPECT_EQ(EnumerableEx::SplitBy("안녕하세요", 2), (Pieces{"안녕", "하세", "요"}));
    // A character outside the basic plane takes two units and stays whole.
    EXPECT_EQ(EnumerableEx::SplitBy("a\U0001F600b", 2), (Pieces{"a\U0001F600", "b"}));
    // An empty text and a bad length are both the caller's mistake.
    EXPECT_THROW(EnumerableEx::SplitBy("", 3), std::invalid_argument);
    EXPECT_THROW(EnumerableEx::SplitBy("abc", 0), std::invalid_argument);
}

TEST_F(HelpersTest, StoredListsForgiveBadNumbersAndMapsRefuseThem) {
    // An empty or unreadable item becomes 0 and keeps its place, so the positions of the items
    // after it do not shift.
    EXPECT_EQ(CUtils::StringToListInt("5,,x,-3"), (std::vector{5, 0, 0, -3}));
    // The same text read as a set holds 0 once, and the items are written in the order in which
    // they first came.
    EXPECT_EQ(CUtils::HashSetIntToString(CUtils::StringToHashSetInt("5,,x,-3")), "5,0,-3");
    EXPECT_TRUE(CUtils::StringToListInt("").empty());
    // A slash parts the entries and a comma parts key from value. The middle entry has three
    // fields instead of two and is dropped without an error.
    EXPECT_EQ(CUtils::DictionaryIntToString(CUtils::StringToDictionaryInt("1,2/3,4,5/6,7")), "1,2/6,7");
    // Here an entry is a key and two numbers. Both entries have the key 1, and the later one
    // replaces the earlier.
    EXPECT_EQ(CUtils::DictionaryToString(CUtils::StringToDictionary("1,0.5,2/1,1.5,-2")), "1,1.5,-2");
    // The number of fields is right here but the value is not a number. That throws, where the
    // lists above would have stored 0.
    EXPECT_THROW(CUtils::StringToDictionaryInt("1,x"), std::invalid_argument);
}

TEST_F(HelpersTest, DailyTimesFollowTheServersClock) {
    // The expectations below count from 23:30 on 6 May 2030, late enough for the daily range to
    // cross midnight.
    CPlayer::SetServerTime(DateTime(2030, 5, 6, 23, 30));
    // Both times are placed on the server's current day, so the end, 02:00, lies before the start,
    // 22:00. IsTimeOfDayInRange takes that as a range over midnight: 23:30 is inside and 12:00 is
    // not.
    const DateTime start = CUtils::TimeFormatToDateTime("22"), end = CUtils::IntHourToDateTime(2);
    EXPECT_TRUE(CUtils::IsTimeOfDayInRange(CPlayer::ServerTime_RealTime(), start, end));
    EXPECT_FALSE(CUtils::IsTimeOfDayInRange(CUtils::IntHourToDateTime(12), start, end));
    // 02:00 has already passed today, so it is moved to tomorrow: half an hour to midnight and two
    // more make 2:30.
    EXPECT_EQ(CUtils::RemainTimeIn24HourFormat(end), TimeSpan(2, 30, 0));
    EXPECT_ANY_THROW(CUtils::TimeFormatToDateTime("24:00"));
    EXPECT_ANY_THROW(CUtils::TimeFormatToDateTime("10:x"));

    // Hours outside the day are held at its ends, 30 at 23:00 and -4 at 0:00, where
    // TimeFormatToDateTime refuses the hour 24.
    EXPECT_EQ(CUtils::IntHourToDateTime(30), DateTime(2030, 5, 6, 23, 0));
    EXPECT_EQ(CUtils::IntHourToDateTime(-4), DateTime(2030, 5, 6));
    // One day is added when the time has passed: 22:30 tomorrow is 23 hours away. A time two days
    // back is still in the past after that one day, so the result can be negative and callers
    // cannot count on a positive span.
    EXPECT_EQ(CUtils::RemainTimeIn24HourFormat(DateTime(2030, 5, 6, 22, 30)), TimeSpan(23, 0, 0));
    EXPECT_LT(CUtils::RemainTimeIn24HourFormat(DateTime(2030, 5, 4, 22, 30)), TimeSpan::Zero()) << "moved a day once";
    const DateTime ten = CUtils::IntHourToDateTime(10);
    // Start and end both belong to the range. When they are equal the range is that single moment,
    // not the whole day, so one tick later is already outside.
    EXPECT_TRUE(CUtils::IsTimeOfDayInRange(ten, ten, ten));
    EXPECT_FALSE(CUtils::IsTimeOfDayInRange(ten + TimeSpan::FromTicks(1), ten, ten));
    // The angle is in degrees from the positive x axis, seen from the first point to the second.
    EXPECT_FLOAT_EQ(CUtils::CalculateAngle({0, 0}, {0, 1}), 90);
    EXPECT_FLOAT_EQ(CUtils::CalculateAngle({0, 0}, {-1, 0}), 180);
}

TEST_F(HelpersTest, LabelsTakeKeysWordsAndArguments) {
    LoadSampleTables();
    const Handle<Text> label = Spawn<Text>();
    CExtension::SetText(label, CSystemString::SYS_COMMON_LEVELTXT, 12);
    // An empty hash leaves the label alone, so the 13 is never shown and the text of the call
    // before remains.
    CExtension::SetText(label, TextHash(), 13);
    EXPECT_EQ(label->GetText(), "Lv. 12");
    // The first argument may be a format instead of a key. Its backslash and n are two characters,
    // as a table would store them, and they turn into a real line break; N0 groups the digits.
    CExtension::SetText(label, "{0:N0}\\n{1}", 1234, "gold");
    EXPECT_EQ(label->GetText(), "1,234\ngold");
    CExtension::SetUnitText(label, 1'234'567);
    EXPECT_EQ(label->GetText(), "1,234,567");
    CExtension::SetPersentTex(label, 12.5f);
    EXPECT_EQ(label->GetText(), "12.50%");
    // The colour is written as a tag around the text that the label already has, so the text has
    // to be set first.
    CExtension::SetTextColor(label, "#E65666");
    EXPECT_EQ(label->GetText(), "<color=#E65666>12.50%</color>");

    // A stat whose key has no text in the sample tables would show as a blank label.
    for (const auto& [stat, key] : CSystemString::STAT_TYPE_NAMES) EXPECT_NE(GetML(key), "") << EnumName(stat);
    EXPECT_EQ(CExtension::GetEventString(std::map<int, std::string>{{0, "한"}, {1, " "}}), "한");

    // The server's texts by language: the current one, else the English one, whatever the language is.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::FRENCH);
    // The entry under 6 is the current language's, but it holds just blanks and is passed over for
    // the English one under 1. The Korean one under 0 is not considered then. With true as the
    // second argument the chosen text is decoded from Base64.
    const std::map<int, std::string> english{{0, "한"}, {1, CExtension::EncodeBase64("Fête")}, {6, "\t "}};
    EXPECT_EQ(CExtension::GetEventString(english, true), "Fête");
    EXPECT_EQ(CExtension::GetEventString(std::map<int, std::string>{{6, "fr"}, {1, "en"}}), "fr");
    // No texts at all give an empty text and not an exception.
    EXPECT_EQ(CExtension::GetEventString(std::map<int, std::string>{}, true), "");
}

TEST_F(HelpersTest, SystemKeysHashTheirOwnNameOrTheirListedTextAndNameMapsReuseThem) {
    using namespace CSystemString;
    EXPECT_EQ(SYS_OK, Symbol::GetCustomHashCode("SYS_OK"));
    // The hash need not come from the constant's own name. This one is made from the key of the
    // daily reward, so renaming or hashing by the constant's name would find another text.
    EXPECT_EQ(SYS_MISSION_DAILY_COMPLETE, Symbol::GetCustomHashCode("SYS_MISSION_DAILY_REWARD"));
    EXPECT_EQ(ASSET_NAMES[ASSET_TYPE::AT_PVP], SYS_ASSET_GOLD);
    // The two maps mark a missing name differently: the asset type has no entry at all, while the
    // class NONE has an entry with an empty hash. at() would throw for the former.
    EXPECT_FALSE(ASSET_NAMES.contains(ASSET_TYPE::AT_MEMORY_STAR));
    EXPECT_FALSE(CHARACTER_CLASS_NAMES.at(CHARACTER_CLASS_TYPE::CCT_NONE));

    LoadSampleTables();
    EXPECT_EQ(GetProductCategoryName(PRODUCT_CATEGORY::PC_TOWER), GetML("SYS_PVE_TOWER"));
    // Without this check the line above would also pass if both sides were empty.
    EXPECT_NE(GetProductCategoryName(PRODUCT_CATEGORY::PC_TOWER), "");
    for (const PRODUCT_CATEGORY nameless : {PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE, PRODUCT_CATEGORY::PC_WEB,
                                            PRODUCT_CATEGORY(22), PRODUCT_CATEGORY::PC_SPECIAL})
        EXPECT_EQ(GetProductCategoryName(nameless), "") << EnumName(nameless);
    // Unlike the nameless categories, which give an empty text, these three throw.
    for (const PRODUCT_CATEGORY tabless :
         {PRODUCT_CATEGORY::PC_CRYSTAL, PRODUCT_CATEGORY::PC_RETURN_USER, PRODUCT_CATEGORY::PC_SYSTEM})
        EXPECT_THROW(GetProductCategoryName(tabless), std::logic_error) << EnumName(tabless);
}

TEST_F(HelpersTest, AKeyWithoutATextShowsAsItselfAndAHashWithoutOneShowsNothing) {
    LoadSampleTables();
    // The name is kept and put back because it is static state that later tests would see.
    const std::string hero = CPlayer::HeroName();
    CPlayer::SetHeroName("Mira");
    EXPECT_EQ(GetML(""), "");
    // This key is answered with the player's own hero name.
    EXPECT_EQ(GetML("SYS_HERO_NAME"), "Mira");
    CPlayer::SetHeroName(hero);
    // A key without a text is returned as it is, with its written line break made real. A hash has
    // no readable form to fall back on, so further down it gives an empty text.
    EXPECT_EQ(GetML("NO_SUCH_KEY_ABC\\nDEF"), "NO_SUCH_KEY_ABC\nDEF");
    EXPECT_EQ(GetNetML("NO_SUCH_NET_KEY\\nX"), "NO_SUCH_NET_KEY\nX");
    EXPECT_EQ(GetML(TextHash()), "");
    EXPECT_EQ(GetML(Symbol::GetCustomHashCode("NO_SUCH_KEY")), "");

    const Handle<Text> label = Spawn<Text>();
    CExtension::SetText(label, "kept");
    // An empty hash means nothing to set and keeps the label's text, while an empty string is a
    // text of its own and clears the label.
    CExtension::SetText(label, TextHash());
    EXPECT_EQ(label->GetText(), "kept");
    CExtension::SetText(label, std::string_view());
    EXPECT_EQ(label->GetText(), "");
    // An empty handle has to be tolerated, since there is no label to write to.
    CExtension::SetText(Handle<Text>(), "nowhere");
    // A list of symbols becomes one text with a line for each. Neither key has a text here, so the
    // keys themselves are shown.
    CExtension::SetText(label, std::vector<Symbol>{Symbol("LINE_ONE"), Symbol("LINE_TWO")});
    EXPECT_EQ(label->GetText(), "LINE_ONE\nLINE_TWO");
}

TEST_F(HelpersTest, FilterNamesAreCutByTheAdvancesOfTheirCharacters) {
    const Handle<Text> label = Spawn<Text>();
    // Without a known width there would be nothing to measure the names against.
    label->GetRect()->SetSize({100, 30});
    EXPECT_EQ(CExtension::SubDotStr(label, "ab"), "ab");
    // Line breaks add no width, so this text fits whole although it has far more lines than a
    // height of 30 can show.
    EXPECT_EQ(CExtension::SubDotStr(label, "a\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nb"),
              "a\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nb");
    // Blanks take room too, even where a line would end.
    const std::string spaced = "a" + std::string(60, ' ');
    const std::string cut = CExtension::SubDotStr(label, spaced);
    ASSERT_TRUE(cut.ends_with("...")) << cut;
    EXPECT_LT(cut.size(), spaced.size());
    const std::string longName = CExtension::SubDotStr(label, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The beginning must survive the cut; a result of nothing but dots would be of no use as a
    // name.
    EXPECT_TRUE(longName.starts_with("ABC") && longName.ends_with("...")) << longName;
    EXPECT_EQ(CExtension::SubDotStr(label, ""), "");
}

TEST_F(HelpersTest, CountsOfOneTakeTheSingularText) {
    LoadSampleTables();
    // For a count of 1 a text of its own is looked for, which lets the noun change from "turns" to
    // "turn". Other counts are filled into the key's general text.
    EXPECT_EQ(GetCountML("SYS_SKILL_START_COOLTIME", 1), "Ready after 1 turn");
    EXPECT_EQ(GetCountML("SYS_SKILL_START_COOLTIME", 2), "Ready after 2 turns");
    EXPECT_EQ(GetCountML("SYS_SKILL_TURN", 1), "1 turn");
    // A key without a text for one keeps its own for every count.
    EXPECT_EQ(GetCountML("SYS_SKILL_GAIN_AP", 1), "AP +1");
}

TEST_F(HelpersTest, AMissingConstantIsLoggedAndReadsAsZero) {
    EXPECT_EQ(CCommonDefine::MAX_USER_LEVEL(), 0);
    EXPECT_EQ(CCommonDefine::MAX_AP(), 0);
    EXPECT_EQ(TakeError("MAX_AP"), 1);
    // These are checked while compiling. The product 3,000,000 x 1000 is 3,000,000,000, beyond a
    // 32-bit int, so it must be formed in a wider type before the division.
    static_assert(CCommonDefine::MulPermille(3'000'000, 1000) == 3'000'000 && CCommonDefine::ApplyRate(-7, 100) == -7);
    // A rate of -1000 takes the whole value away. When the limits of Clamp are crossed, a value
    // below the lower one still gives the lower one, here 10.
    static_assert(CCommonDefine::ApplyRate(1000, -1000) == 0 && Mathl::Clamp(5, 10, 1) == 10);
}

// The battle reads these on every action, so they are kept; a zero is taken for not read yet.
TEST_F(HelpersTest, AConstantIsKeptOnceReadUnlessItIsZeroUntilTheGameRestarts) {
    // Each call loads a new row before it reads, so a result that differs from the argument shows
    // that a kept value was returned.
    const auto maxAp = [](int value) {
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, Format(R"(<Row ID="MAX_AP" ValueString="{0}"/>)", value));
        return CCommonDefine::MAX_AP();
    };
    EXPECT_EQ(maxAp(0), 0);
    EXPECT_EQ(maxAp(5), 5) << "a zero is asked for again";
    EXPECT_EQ(maxAp(9), 5) << "kept for the rest of the run";
    ResetSingletons();
    EXPECT_EQ(CCommonDefine::MAX_AP(), 9) << "a restart that reads the tables again reads the constant again";
}

TEST_F(HelpersTest, DailyBonusRunsAndSmeltingCountsComeFromTheirRows) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_DAILY_BONUS_COUNT_GOLD_DUNGEON" ValueString="3"/>
        <Row ID="MAX_DAILY_BONUS_COUNT_RAID_1" ValueString="4"/> <Row ID="MISSED_DAMAGE_RATE" ValueString="250"/>)");
    // Each mode has a row of its own, and a mode without one has no bonus runs, which reads as 0.
    EXPECT_EQ(CCommonDefine::GetMaxDailyBonus(DUNGEON_MODE::DM_GOLD), 3);
    EXPECT_EQ(CCommonDefine::GetMaxDailyBonus(DUNGEON_MODE::DM_RAID_1), 4);
    EXPECT_EQ(CCommonDefine::GetMaxDailyBonus(DUNGEON_MODE::DM_NORMAL), 0);
    // The same row is read in two forms: 250 as stored, in thousandths, and 0.25 as a fraction.
    EXPECT_EQ(CCommonDefine::MISSED_DAMAGE_RATE_PERMILLE(), 250);
    EXPECT_FLOAT_EQ(CCommonDefine::MISSED_DAMAGE_RATE(), 0.25f);
    // Without a singularity step the count needs no enchant row.
    EXPECT_EQ(CCommonDefine::GetMaxSmeltingCount(0), 6);
}

TEST_F(HelpersTest, LevelledDungeonsContinueWithinTheirKind) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="1" DungeonMode="DM_FARMING"/><Row ID="2" DungeonMode="DM_FARMING"/>
        <Row ID="3" DungeonMode="DM_FARMING"/><Row ID="4" DungeonMode="DM_NORMAL" NextOpenDungeonID="1"/>)");
    // Dungeons 1 and 3 are levels 1 and 2 of the gems. Dungeon 2 is also a level 2, but of the
    // gifts, so it must not be taken as the one after dungeon 1.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
        <Row ID="1" DungeonMode="DM_FARMING" DungeonFarmingMode="DFT_GEM" Level="1" DungeonID="1"/>
        <Row ID="2" DungeonMode="DM_FARMING" DungeonFarmingMode="DFT_GIFT" Level="2" DungeonID="2"/>
        <Row ID="3" DungeonMode="DM_FARMING" DungeonFarmingMode="DFT_GEM" Level="2" DungeonID="3"/>)");

    EXPECT_EQ(CExtension::GetAutoContinueNextDungeonTemplet(StageTables::Instance().GetDungeonTemplet(1))->ID, 3);
    // The count takes in the dungeon itself: gem levels 1 and 2 make 2.
    EXPECT_EQ(CExtension::GetLevelAutoContinueBattleCount(StageTables::Instance().GetDungeonTemplet(1)), 2);
    // A stage of the normal mode has no group row. It goes on to its NextOpenDungeonID and has a
    // level count of 0.
    EXPECT_EQ(CExtension::GetAutoContinueNextDungeonTemplet(StageTables::Instance().GetDungeonTemplet(4))->ID, 1);
    EXPECT_EQ(CExtension::GetLevelAutoContinueBattleCount(StageTables::Instance().GetDungeonTemplet(4)), 0);
}

TEST_F(HelpersTest, ASubTypeReadsBackInEveryModeAndDestinationsMapToTheirLocks) {
    for (const DUNGEON_MODE mode : {DUNGEON_MODE::DM_FARMING, DUNGEON_MODE::DM_DAYOFWEEK, DUNGEON_MODE::DM_NORMAL}) {
        for (const int subType : {0, 3}) {
            // Both fields start with a value, so the test notices if setting the sub type 0 leaves
            // an old one behind.
            WSPveInfo info{.DungeonMode = int(mode), .DungeonSubMode = 5, .FarmingMode = 2};
            CExtension::SetPveInfoSubType(info, subType);
            EXPECT_EQ(CExtension::GetPveInfoSubType(info), subType) << EnumName(mode);
            // Both fields are zero exactly when the sub type is 0; with 3 at least one of them
            // must hold a value.
            EXPECT_EQ(info.FarmingMode == 0 && info.DungeonSubMode == 0, subType == 0) << EnumName(mode);
        }
    }
    EXPECT_EQ(CExtension::GetChallengeSubTypeValues(DUNGEON_MODE::DM_FARMING).size(), 4u);
    EXPECT_EQ(CExtension::GetChallengeSubTypeValues(DUNGEON_MODE::DM_DAYOFWEEK).size(), 5u);
    EXPECT_TRUE(CExtension::GetChallengeSubTypeValues(DUNGEON_MODE::DM_GOLD).empty());
    // IsTowerMode excludes the elemental tower and IsTowerModes includes it, so the two cannot be
    // exchanged for each other.
    EXPECT_FALSE(CExtension::IsTowerMode(DUNGEON_MODE::DM_TOWER_ELEMENT));
    EXPECT_TRUE(CExtension::IsTowerModes(DUNGEON_MODE::DM_TOWER_ELEMENT));
    EXPECT_FALSE(CExtension::IsTowerModes(DUNGEON_MODE(20)));

    // Destinations without a lock, and numbers such as 300, give NONE. FACILITY is among them here
    // because no row locks the home base yet; the rows loaded below change its answer.
    const std::pair<MENU_STATE, CONTENT_LOCK_TYPE> locks[] = {
        {MENU_STATE::PVP, CONTENT_LOCK_TYPE::PVP},
        {MENU_STATE::DMGOLD, CONTENT_LOCK_TYPE::MAIN_MENU_PVE},
        {MENU_STATE::DMDAYOFWEEK, CONTENT_LOCK_TYPE::PVE_FARMING_DUNGEON},
        {MENU_STATE::GUILD_JOINED, CONTENT_LOCK_TYPE::GUILD},
        {MENU_STATE::PVP_FRIENDLYLIST, CONTENT_LOCK_TYPE::PVP_REAL_TIME_FRIENDLY},
        {MENU_STATE::MONADGATE_SINGULARITY_LOBBY, CONTENT_LOCK_TYPE::SINGULARITY},
        {MENU_STATE::FACILITY, CONTENT_LOCK_TYPE::NONE},
        {MENU_STATE(0), CONTENT_LOCK_TYPE::NONE},
        {MENU_STATE(2), CONTENT_LOCK_TYPE::NONE},
        {MENU_STATE(300), CONTENT_LOCK_TYPE::NONE},
    };
    for (const auto& [menu, lock] : locks) EXPECT_EQ(CExtension::ConvertContentLockType(menu), lock) << int(menu);

    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="AGIT_MAIN" UnLockConditionType="DUNGEON_CLAER"
        UnLockConditionValue="99"/>)");
    // The manager is released so that it takes up the rows just loaded, and again at the end so
    // that this lock does not reach later tests.
    CUIContentManager::Instance().Release();
    for (const MENU_STATE facility : {MENU_STATE::FACILITY, MENU_STATE::CRAFTING})
        EXPECT_EQ(CExtension::ConvertContentLockType(facility), CONTENT_LOCK_TYPE::AGIT_MAIN)
            << "the home base is shut";
    CUIContentManager::Instance().Release();
}

// Until the tutorial of continuous battles is done, a tower names the stage that teaches them.
TEST_F(HelpersTest, ATowerWaitsForTheTutorialOfContinuousBattles) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="1" DungeonMode="DM_TOWER"/><Row ID="2" DungeonMode="DM_NORMAL" NameID="FIRST_STEPS"/>)");
    // The message is put together from two texts: the name of stage 2 replaces {0}, which gives
    // "Clear First Steps first".
    LoadRows(TEMPLET_TYPE::TextItem, R"(<Row ID="SYS_CONTENT_LOCK_MSG" English="Clear {0} first"/>
        <Row ID="FIRST_STEPS" English="First Steps"/>)");
    LoadRows(TEMPLET_TYPE::ContentLockTemplet, R"(<Row ID="1" ContentType="BATTLE_CONTINUOUS"
        UnLockConditionType="TUTORIAL_CLEAR" UnLockConditionValue="5"/>)");
    CUIContentManager::Instance().Release();
    const auto tower = MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 1});

    // The second argument asks for a message. The lock refuses the battle in either case, but no
    // message appears while the stage to name cannot be found.
    EXPECT_FALSE(CExtension::GetIsEnableRepeatBattle(tower, true));
    EXPECT_EQ(CountWarnings("SimpleMessage : "), 0) << "without the tutorial's row there is no stage to name";

    // The lock's condition value 5 leads to this tutorial row, whose trigger value 2 leads to the
    // stage and its name.
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="5" TriggerValue="2"/>)");
    EXPECT_FALSE(CExtension::GetIsEnableRepeatBattle(tower, false));
    EXPECT_EQ(CountWarnings("SimpleMessage : "), 0);
    EXPECT_FALSE(CExtension::GetIsEnableRepeatBattle(tower, true));
    EXPECT_EQ(CountWarnings("SimpleMessage : Clear First Steps first"), 1);
    EXPECT_EQ(TakeError("[CUIMessageBox]"), 1) << "these tables come without the message box";
    CUIContentManager::Instance().Release();
}

// The continuous-battle lock stays open (it has no row); the repeat lock opens with the clear of its stage.
TEST_F(HelpersTest, RepeatBattlesFollowTheModeOfTheStage) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_TOWER"/><Row ID="2" DungeonMode="DM_NORMAL"/>
        <Row ID="3" DungeonMode="DM_GUILD_DUNGEON"/><Row ID="4" DungeonMode="DM_REMAINS"/>
        <Row ID="5" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_PVP"/><Row ID="6" DungeonMode="DM_TOWER_ELEMENT"/>
        <Row ID="7" DungeonMode="DM_NORMAL"/>)");
    // Puts the repeat lock on the clear of the given stage and releases the manager, which would
    // otherwise go on with the lock set before.
    const auto repeatLock = [](int stage) {
        LoadRows(TEMPLET_TYPE::ContentLockTemplet,
                 Format(R"(<Row ID="1" ContentType="BATTLE_REPEAT" UnLockConditionType="DUNGEON_CLAER"
                     UnLockConditionValue="{0}"/>)",
                        stage));
        CUIContentManager::Instance().Release();
    };
    // The data passed in holds just the stage's ID and no clears, so the expectations below depend
    // on the records kept by CDungeonDataManager.
    const auto allowed = [](int stage) {
        return CExtension::GetIsEnableRepeatBattle(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = stage}), false);
    };

    // Stage 99 is never cleared in this test, so the repeat lock stays shut for the next checks.
    repeatLock(99);
    EXPECT_TRUE(allowed(1)) << "a tower asks only for continuous battles";
    EXPECT_FALSE(allowed(6)) << "the elemental tower asks for repeat battles";
    EXPECT_FALSE(allowed(3));
    EXPECT_FALSE(CExtension::GetIsEnableRepeatBattle(nullptr, false));

    // From here on the repeat lock is open, and what is still refused is refused for a reason of
    // the stage itself.
    CDungeonDataManager::Instance().SetDungeonData(WSDungeonData{.DungeonID = 7, .ClearCount = 1});
    repeatLock(7);
    CDungeonDataManager::Instance().SetDungeonData(WSDungeonData{.DungeonID = 2});
    EXPECT_FALSE(allowed(2)) << "the stage is open but not cleared";
    EXPECT_TRUE(allowed(3)) << "a guild dungeon needs no clear";
    EXPECT_TRUE(allowed(6));
    EXPECT_FALSE(allowed(4));
    // The mode is the normal one, which may repeat, but the PVP play mode of the row rules it out.
    EXPECT_FALSE(allowed(5));
    CDungeonDataManager::Instance().SetDungeonData(WSDungeonData{.DungeonID = 2, .ClearCount = 1});
    EXPECT_TRUE(allowed(2));

    // A borrowed supporter cannot be taken along on every run.
    CPlayer::Deck().CreateDeckList();
    // The deck is used through this handle on the next line, so the test has to stop here if there
    // is none.
    ASSERT_TRUE(CPlayer::Deck().CurrentCharacterDeck());
    CPlayer::Deck().CurrentCharacterDeck()->SupporterUserUID = 42;
    EXPECT_FALSE(allowed(2));
    EXPECT_EQ(CountWarnings("SimpleMessage : "), 0) << "nothing is shown unless asked";
    EXPECT_FALSE(CExtension::GetIsEnableRepeatBattle(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 2}), true));
    EXPECT_EQ(CountWarnings("SimpleMessage : " + GetML("SYS_REAPEAT_TOOLTIP_SUPPORTER")), 1);
    // The supporter is sent home first; otherwise the refusal below could come from it and not
    // from the PVP play mode.
    CPlayer::Deck().CurrentCharacterDeck()->SupporterUserUID = 0;
    EXPECT_FALSE(CExtension::GetIsEnableRepeatBattle(MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 5}), true));
    EXPECT_EQ(CountWarnings("SimpleMessage : " + GetML("SYS_BATTLE_REPEAT_CONDITION_04")), 1);
    EXPECT_EQ(TakeError("[CUIMessageBox]"), 2) << "these tables come without the message box";

    // The flag refuses both towers but not the cleared normal stage. It is static and is set back
    // right after.
    CPlayer::IsExerciseDungeon = true;
    EXPECT_FALSE(allowed(1));
    EXPECT_FALSE(allowed(6));
    EXPECT_TRUE(allowed(2));
    CPlayer::IsExerciseDungeon = false;
    CUIContentManager::Instance().Release();
    // The recorded clears would otherwise open stages with the same IDs in later tests.
    CDungeonDataManager::ResetInstance();
}

TEST_F(HelpersTest, AnEventBossRepeatsOnlyOnceALevelHasBeenChosen) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_EVENT_BOSS"/>)");
    LoadRows(TEMPLET_TYPE::TextItem, R"(<Row ID="SYS_BATTLE_REPEAT_CONDITION_03" English="Clear it first"/>)");
    // The boss counts as cleared, so the level not yet chosen is the one condition left open.
    CDungeonDataManager::Instance().SetDungeonData(WSDungeonData{.DungeonID = 1, .ClearCount = 1});
    const auto boss = MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 1});

    // 0 stands for no level chosen. The refusal shows the same text as for a stage that was not
    // cleared.
    CPlayer::EventBoss().m_nSelectedLevelPoint = 0;
    EXPECT_FALSE(CExtension::GetIsEnableRepeatBattle(boss, true));
    EXPECT_EQ(CountWarnings("SimpleMessage : Clear it first"), 1);
    EXPECT_EQ(TakeError("[CUIMessageBox]"), 1) << "these tables come without the message box";
    CPlayer::EventBoss().m_nSelectedLevelPoint = 3;
    EXPECT_TRUE(CExtension::GetIsEnableRepeatBattle(boss, true));
    CDungeonDataManager::ResetInstance();
}

TEST_F(HelpersTest, ABattleModelIsTheFusionOrTheCharacterDressedInItsCostume) {
    // One costume serves two characters: 2000001 wears the model 7200102 and the sharing 2000004
    // wears 7200202.
    LoadRows(TEMPLET_TYPE::CostumeTemplet, R"(
        <Row ID="7200102" CharacterID="2000001" ShareCharacterID="2000004" ModelNameID="7200102" ShareModelNameID="7200202"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="78500111" SceneID="10001"/>)");
    struct Case {
        int character, costume, fusion, model;
    };
    // The fusion, if there is one, replaces the character before the costume is looked up. So
    // 2000001 fused to 2000004 wears the shared model 7200202, and the unknown costume 999 leaves
    // the fusion's own model.
    const Case cases[] = {
        {2000001, 0, 0, 2000001},       {2000001, 0, 2000099, 2000099}, {2000001, 999, 2000099, 2000099},
        {2000001, 7200102, 0, 7200102}, {2000004, 7200102, 0, 7200202}, {2000001, 7200102, 2000004, 7200202},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CUtils::GetBattleModelID(c.character, c.costume, c.fusion), c.model)
            << c.character << " " << c.costume << " " << c.fusion;
    }
    // Both names are built from the row's SceneID, not from the dungeon's ID, and are expected in
    // this order. A dungeon without a row gives an empty list.
    EXPECT_THAT(CUtils::GetDungeonBundleNames(78500111), testing::ElementsAre("scenes/10001", "scenemap/10001"));
    EXPECT_THAT(CUtils::GetDungeonBundleNames(1), testing::IsEmpty());
}

}  // namespace
