/*
 * Checks the CUtilUI helpers that turn numbers into what a player reads: colour tags, grouped
 * numbers, numerals, clock and remaining times, bar fillings and signal bars. Most tests walk a
 * table of inputs chosen on both sides of a limit, so moving a limit by one shows up as a failed
 * case. The time tests feed spans straight in, or first set the server time on CPlayer, which the
 * helpers then read. The last test steps the engine to let a tween run and checks the values it
 * reports.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/clock.h"
#include "engine/ui/text.h"
#include "player/player.h"
#include "ui/display/number_texts.h"
#include "ui/display/text_colors.h"
#include "ui/display/time_texts.h"

#include <vector>

namespace {

class NumberTextsTest : public TableTest {
protected:
    // The texts are kept short and carry {0} and {1}, so an expected string shows both which key
    // was chosen and which numbers were put in.
    NumberTextsTest() {
        LoadRows(TEMPLET_TYPE::TextCharacter, R"(
            <Row ID="SYS_DUNGEON_DIFFICULTY_EASY" English="Easy"/>
            <Row ID="SYS_DUNGEON_DIFFICULTY_NORMAL" English="Normal"/>
            <Row ID="SYS_DUNGEON_DIFFICULTY_HARD" English="Hard"/>
            <Row ID="SYS_UNLIMITED" English="Unlimited"/>
            <Row ID="SYS_TIME_DAY" English="{0}d"/> <Row ID="SYS_HOUR" English="{0}h"/>
            <Row ID="SYS_MINUTE" English="{0}m"/> <Row ID="SYS_SECOND" English="{0}s"/>
            <Row ID="SYS_GUILD_RAID_TIME_INFO" English="Ends in {0}"/>
            <Row ID="SYS_ACCOUNT_LOGIN_TIME_OVER_YEAR" English="long ago"/>
            <Row ID="SYS_ACCOUNT_LOGIN_TIME_OVER_MONTH" English="{0} days ago"/>
            <Row ID="SYS_ACCOUNT_LOGIN_TIME_OVER_DAY" English="{0}d {1}h ago"/>
            <Row ID="SYS_ACCOUNT_LOGIN_TIME_OVER_HOUR" English="{0}h {1}m ago"/>
            <Row ID="SYS_ACCOUNT_LOGIN_TIME_OVER_MINUTE" English="{0}m ago"/>
            <Row ID="SYS_ACCOUNT_LOGIN_TIME_NOW" English="online"/>
            <Row ID="SYS_MONDAY" English="Mon"/> <Row ID="SYS_WEDNESDAY" English="Wed"/>
            <Row ID="SYS_PERIOD" English=", "/>)");
    }
};

TEST_F(NumberTextsTest, ColoursKeepTheirDigitsAndTagsLeaveOutAlpha) {
    // The digits are read as red, green, blue, alpha: the third byte F3 is 243 and becomes blue.
    const Color cream = CUtilUI::HexToColor(0xFFFFF3FF);
    EXPECT_EQ(cream, Color(1, 1, 243 * 0.003921569f, 1));
    // Colours are compared exactly here. Multiplying by the rounded step differs from dividing by
    // 255 in the last bits, so swapping one for the other would break equality with colours made
    // the same way.
    EXPECT_NE(cream.b, 243 / 255.0f) << "the step, not a division";
    EXPECT_EQ(CUtilUI::BATTLE_POWER_HARD.b, 52 / 255.0f);
    EXPECT_EQ(CUtilUI::ColorToHex(cream), "FFFFF3FF");
    // 0xE11401FF is above the largest int32_t, so the cast makes it negative. The sign bit belongs
    // to the red byte 0xE1 and must not disturb it.
    EXPECT_EQ(CUtilUI::IntToColor(int32_t(0xE11401FF)), CUtilUI::BATTLE_POWER_VERY_HARD);
    EXPECT_EQ(CUtilUI::WrapTextWithColorTag("A", CUtilUI::TEXT_UP_COLOR), "<color=#53DC48>A</color>");
    // A colour given as text goes into the tag unchanged, with its lower case kept.
    EXPECT_EQ(CUtilUI::WrapTextWithColorTag("A", "28d9ed"), "<color=#28d9ed>A</color>");
    EXPECT_EQ(CUtilUI::WrapTextWithSize("A", 24), "<size=24>A</size>");
}

TEST_F(NumberTextsTest, BattlePowerIsRatedAgainstTheRecommendedOne) {
    using namespace CUtilUI;
    // Colour and text change at different limits. With 100 recommended, the colour changes at 130,
    // 100 and 70, while the text changes at 150 and 80. At 149 the colour is therefore already the
    // easy one while the text still says Normal, and at 79 the colour stays while the text turns
    // to Hard. A recommendation of 0 must not be divided by and counts as easy.
    const struct {
        int recommended, current;
        Color color;
        const char* text;
    } cases[] = {
        {100, 150, BATTLE_POWER_EASY, "Easy"},
        {100, 149, BATTLE_POWER_EASY, "Normal"},
        {100, 130, BATTLE_POWER_EASY, "Normal"},
        {100, 129, BATTLE_POWER_NORMAL_BLACK_BG, "Normal"},
        {100, 100, BATTLE_POWER_NORMAL_BLACK_BG, "Normal"},
        {100, 80, BATTLE_POWER_HARD, "Normal"},
        {100, 79, BATTLE_POWER_HARD, "Hard"},
        {100, 70, BATTLE_POWER_HARD, "Hard"},
        {100, 69, BATTLE_POWER_VERY_HARD, "Hard"},
        {0, 0, BATTLE_POWER_EASY, "Easy"},
    };
    for (const auto& [recommended, current, color, text] : cases) {
        EXPECT_EQ(GetRecommendBattlePowerColor(recommended, current), color) << current;
        EXPECT_EQ(GetRecommendBattlePowerText(recommended, current), text) << current;
    }
    // The third argument picks the shade for a white background; without it, the same powers give
    // the one for black.
    EXPECT_EQ(GetRecommendBattlePowerColor(100, 100, true), BATTLE_POWER_NORMAL_WHITE_BG);
}

TEST_F(NumberTextsTest, NumbersAreGroupedAndNumeralsStopAtForty) {
    // 10,000,000,000 does not fit in 32 bits, so the value must stay 64 bits wide throughout. The
    // minus sign is not counted as a digit when grouping.
    const std::pair<int64_t, const char*> numbers[] = {
        {0, "0"}, {1'234'567, "1,234,567"}, {10'000'000'000, "10,000,000,000"}, {-1500, "-1,500"}};
    for (const auto& [value, text] : numbers) EXPECT_EQ(CUtilUI::GetNumberText(value), text);
    EXPECT_EQ(CUtilUI::GetPersentText(0), "0.0%");
    EXPECT_EQ(CUtilUI::GetPersentText(12.5f), "12.5%");

    // Zero and negative numbers have no numeral and give empty text. Anything above 40 in these
    // cases is held at XL, so 100 reads the same as 40.
    const std::pair<int, const char*> numerals[] = {{-5, ""},      {0, ""},    {1, "I"},   {4, "IV"},
                                                    {8, "VIII"},   {9, "IX"},  {10, "X"},  {14, "XIV"},
                                                    {39, "XXXIX"}, {40, "XL"}, {100, "XL"}};
    for (const auto& [value, text] : numerals) EXPECT_EQ(CUtilUI::IntToRoman(value), text) << value;
}

TEST_F(NumberTextsTest, ClockTextsGrowAnHourFieldAndDoNotWrapAtADay) {
    // The hour field appears at 3600 seconds. The last case is 90,061 seconds, which is 25 hours,
    // 1 minute and 1 second; the hours run on past 24 instead of turning into a day.
    const std::pair<int, const char*> cases[] = {{5, "00 : 05"},         {59, "00 : 59"},
                                                 {60, "01 : 00"},        {3599, "59 : 59"},
                                                 {3600, "01 : 00 : 00"}, {25 * 3600 + 61, "25 : 01 : 01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(CUtilUI::GetTimeTextFromSecond(seconds), text);
}

TEST_F(NumberTextsTest, RemainingTimesShowTheirTwoLargestUnits) {
    // Smaller units are dropped, not rounded: 5 hours, 7 minutes and 9 seconds read "5h 7m". A
    // negative span keeps its sign. Very long spans have no end to show, yet 10,000 days are still
    // counted here.
    const std::pair<TimeSpan, const char*> cases[] = {{TimeSpan(2, 3, 10, 0), "2d 3h"},
                                                      {TimeSpan(0, 5, 7, 9), "5h 7m"},
                                                      {TimeSpan(0, 0, 30), "30s"},
                                                      // A whole unit is told in that unit, not as zero of the next.
                                                      {TimeSpan::FromDays(1), "1d 0h"},
                                                      {TimeSpan::FromHours(1), "1h 0m"},
                                                      {TimeSpan(0, 1, 0), "1m 0s"},
                                                      {TimeSpan(0, 0, -30), "-30s"},
                                                      {TimeSpan::FromDays(20'000), "Unlimited"},
                                                      {TimeSpan::FromDays(10'000), "10000d 0h"}};
    for (const auto& [span, text] : cases) EXPECT_EQ(CUtilUI::GetRemainTimeText(span), text);

    // This variant gives up counting sooner: 10,000 days are already unlimited. Shorter times are
    // put into the sentence of SYS_GUILD_RAID_TIME_INFO.
    EXPECT_EQ(CUtilUI::GetRemainTimeText2(TimeSpan::FromDays(10'000)), "Unlimited");
    EXPECT_EQ(CUtilUI::GetRemainTimeText2(TimeSpan(0, 0, 30)), "Ends in 30s");

    // A target given as a date is measured from the server time, so that has to be set first.
    CPlayer::SetServerTime(DateTime(2030, 5, 6, 12, 0, 0));
    EXPECT_EQ(CUtilUI::GetRemainTimeText(DateTime(2030, 5, 6, 14, 30, 0)), "2h 30m");
    // The reset at 04:00 lies 8 hours before noon, so the next one counts: 24 - 8 = 16 hours.
    CPlayer::m_ResetTimeDaily = DateTime(2030, 5, 6, 4, 0, 0);
    EXPECT_EQ(CUtilUI::GetResetDailyRemainTimeText(), "16h 0m");
}

TEST_F(NumberTextsTest, TheLastLoginIsToldInItsLargestUnit) {
    // The wording gets coarser with age: hours are still told at 3 days, dropped at 10 days, and
    // at 400 days no number is left. Less than a minute counts as online.
    const std::pair<TimeSpan, const char*> cases[] = {
        {TimeSpan::FromDays(400), "long ago"}, {TimeSpan::FromDays(10), "10 days ago"},
        {TimeSpan(3, 4, 0, 0), "3d 4h ago"},   {TimeSpan(0, 2, 5, 0), "2h 5m ago"},
        {TimeSpan(0, 0, 5, 0), "5m ago"},      {TimeSpan(0, 0, 30), "online"}};
    for (const auto& [span, text] : cases) EXPECT_EQ(CUtilUI::GetLastConnectTimeText(span), text);
}

TEST_F(NumberTextsTest, DaysAreNamedInOrderWithTheSeparatorBetween) {
    using enum DAY_OF_WEEK;
    // The separator is itself a table text, SYS_PERIOD, and goes between two days only; one day or
    // none must not leave it dangling.
    EXPECT_EQ(CUtilUI::GetWeekList(std::vector{DOW_MON, DOW_WED}), "Mon, Wed");
    EXPECT_EQ(CUtilUI::GetWeekList(std::vector{DOW_MON}), "Mon");
    EXPECT_EQ(CUtilUI::GetWeekList(std::vector<DAY_OF_WEEK>{}), "");
    EXPECT_EQ(CUtilUI::GetDayOfWeek(DayOfWeek::Saturday), DOW_SAT);
}

TEST_F(NumberTextsTest, BarsFillEvenlyBetweenUnevenMarks) {
    // Two marks cut the bar into three parts of equal width, however far apart the values are. 5
    // is halfway through the first part, so 1/6. 55 is halfway from 10 to 100, so 1/3 + 1/6 = 1/2.
    // Values outside the range are held at 0 and 1.
    const std::vector<int> marks{10, 100};
    const std::pair<int, float> cases[] = {{-5, 0}, {0, 0}, {5, 1.0f / 6}, {55, 0.5f}, {100, 2.0f / 3}, {1000, 1}};
    for (const auto& [value, ratio] : cases) {
        EXPECT_FLOAT_EQ(CUtilUI::CalculateRatioByMidValues(value, 0, marks, 1000), ratio) << value;
    }
    // A first mark at the minimum makes a part without width; standing on it fills that part, not a division by 0.
    EXPECT_FLOAT_EQ(CUtilUI::CalculateRatioByMidValues(0, 0, std::vector{0, 50}, 100), 1.0f / 3);
    // Without marks there is a single part and the plain ratio is left: 40 / 80.
    EXPECT_FLOAT_EQ(CUtilUI::CalculateRatioByMidValues(40, 0, std::vector<int>{}, 80), 0.5f);

    // Each threshold ends one block. 15 fills the first block and half of the second, 1.5 of 3
    // blocks, or 0.5. Beyond the last threshold the bar stays full.
    const std::vector<int> thresholds{10, 20, 30};
    const std::pair<int, float> blocks[] = {{5, 1.0f / 6}, {15, 0.5f}, {30, 1}, {99, 1}};
    for (const auto& [value, ratio] : blocks) EXPECT_FLOAT_EQ(CUtilUI::GetSliderValue(value, thresholds, 3), ratio);
    // No blocks gives an empty bar, not a division by 0.
    EXPECT_EQ(CUtilUI::GetSliderValue(15, thresholds, 0), 0);
}

TEST_F(NumberTextsTest, SlowerAnswersLightFewerSignalBars) {
    // A limit belongs to the faster side: 50 still lights four bars and 51 lights three. A
    // negative latency lights none, while a very slow answer keeps one.
    const std::pair<int, int> cases[] = {{-5, 0},  {0, 4},   {45, 4},  {50, 4}, {51, 3},
                                         {100, 3}, {150, 2}, {175, 1}, {200, 1}};
    for (const auto& [latency, bars] : cases) EXPECT_EQ(CUtilUI::CalculateLetencySpaces(latency), bars) << latency;
}

TEST_F(NumberTextsTest, CountingTweensCallBackUntilTheyReachTheirEnd) {
    const Handle<Text> label = Spawn<Text>();
    std::vector<int64_t> seen;
    CUtilUI::TweenInt(label, 0, 100, 1, [&](int64_t value) { seen.push_back(value); });
    // The tween lasts 1 second; half a second more makes sure that it has ended.
    StepSeconds(1.5);
    // Reading the last value of an empty list would be undefined, so the test stops here if
    // nothing was reported.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::ranges::is_sorted(seen));
    // The last call must bring exactly the end value, even if a frame overshoots it.
    EXPECT_EQ(seen.back(), 100);

    // The empty handle in the middle must be skipped without cutting off the label after it.
    const std::vector labels{label, Handle<Text>(), Spawn<Text>()};
    CUtilUI::SetTexts(labels, "same");
    EXPECT_EQ(labels[0]->GetText(), "same");
    EXPECT_EQ(labels[2]->GetText(), "same");
}

}  // namespace
