/*
 * Checks the decision functions behind the guild raid windows by calling them directly and
 * comparing their results with tables of cases; no window is opened here. Tests on the ContentTest
 * fixture work with loaded content, such as the point and grade rows of one season and the
 * localised texts, while the plain tests pass in every value themselves. The expected row IDs and
 * grade counts therefore depend on that content and must change with it. Times, points and lists
 * of taken rewards are arguments too, so a case needs neither a server nor a clock.
 */
#include "assets/content_test.h"
#include "data/guild/guild_tables.h"
#include "foundation/language.h"
#include "ui/guild/guild_geis_tooltip.h"
#include "ui/guild/guild_raid.h"
#include "ui/guild/guild_raid_geis_select.h"
#include "ui/guild/guild_raid_history.h"
#include "ui/guild/guild_raid_levels.h"
#include "ui/guild/guild_raid_point_reward.h"
#include "ui/guild/guild_raid_season_popup.h"
#include "ui/guild/guild_top_ranker.h"

namespace {

using GuildRaidRulesTest = ContentTest;

// In the order of those points the rows have the IDs 8400561 to 8400564, which the case tables
// below name directly.
constexpr int Season = 8400501;  // point rows at 5,000, 20,000, 60,000 and 150,000

// Turns a missing row into 0, so a case can write "no row" as a plain number and a null row is
// never dereferenced.
int IdOf(const Row<CGuildRaidPointRewardTemplet>& row) { return row ? row->ID : 0; }

// The window is closed at both ends: the start and the reward time themselves still show the
// popup, one hour before the first or one minute after the second does not. What was shown is
// compared by raid ID, so 8400500 does not silence 8400501.
TEST(GuildRaidSeasonTest, TheSeasonsStartShowsOnceARaidFromItsStartToItsRewardTime) {
    const DateTime start(2024, 12, 31), reward(2025, 1, 11);
    struct Case {
        int shown;
        DateTime now;
        bool shows;
    };
    const Case cases[] = {
        {0, start, true},                        // at the very start
        {0, reward, true},                       // and at the reward time itself
        {8400500, DateTime(2025, 1, 5), true},   // a past season's popup does not count
        {8400501, DateTime(2025, 1, 5), false},  // already shown for this raid
        {0, DateTime(2024, 12, 30, 23), false},
        {0, DateTime(2025, 1, 11, 0, 1), false},  // the rewards are being counted
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuildRaidSeasonRules::ShowsStart(8400501, c.shown, start, reward, c.now), c.shows)
            << c.now.ToString() << " shown " << c.shown;
    // The time is inside the window and the shown ID differs from the raid's, so the raid ID of 0
    // is the one thing left that can refuse.
    EXPECT_FALSE(GuildRaidSeasonRules::ShowsStart(0, 5, start, reward, start)) << "no raid, no popup";
}

TEST_F(GuildRaidRulesTest, ThePointPanelOffersTheFirstRowReachedAndNotTakenAndTheFirstAbove) {
    const auto rows = GuildTables::Instance().GetGuildRaidPointRewardTempletList(Season);
    struct Case {
        int64_t points;
        std::vector<int> taken;
        int claimable;
        int next;
    };
    // With 25,000 points the rows at 5,000 and 20,000 are reached. If just the second is taken,
    // the first is still claimable, while the next row is the one at 60,000: it depends on the
    // points and not on what was taken. At 150,000 nothing lies above, so next is 0.
    const Case cases[] = {
        {0, {}, 0, 8400561},
        {4999, {}, 0, 8400561},
        {5000, {}, 8400561, 8400562},  // equal points reach the row
        {25000, {8400561}, 8400562, 8400563},
        {25000, {8400562}, 8400561, 8400563},  // an earlier row left untaken comes first
        {150000, {8400561, 8400562, 8400563, 8400564}, 0, 0},
        {999999, {8400561, 8400563}, 8400562, 0},
    };
    for (const auto& c : cases) {
        const auto offer = ::GuildRaidRules::PointOffer(rows, c.points, c.taken);
        EXPECT_EQ(IdOf(offer.Claimable), c.claimable) << c.points;
        EXPECT_EQ(IdOf(offer.Next), c.next) << c.points;
    }
}

TEST_F(GuildRaidRulesTest, ADailyRewardOpensWithItsAttackAndOnlyOnce) {
    // The arguments are the reward's number, today's attacks and the rewards already taken. One
    // attack opens reward 1 but not reward 2, and a reward found in the taken list stays closed
    // however many attacks were made.
    EXPECT_FALSE(::GuildRaidRules::IsDailyRewardOpen(1, 0, {}));
    EXPECT_TRUE(::GuildRaidRules::IsDailyRewardOpen(1, 1, {}));
    EXPECT_FALSE(::GuildRaidRules::IsDailyRewardOpen(2, 1, {}));
    EXPECT_TRUE(::GuildRaidRules::IsDailyRewardOpen(2, 3, {1}));
    EXPECT_FALSE(::GuildRaidRules::IsDailyRewardOpen(1, 3, {1}));
}

TEST_F(GuildRaidRulesTest, ASkippedPhasePopupStaysHiddenOnThatDayOfAnyMonth) {
    // The first argument is the day of the month on which the popup was skipped; 0 matches no day,
    // so the notice is due.
    EXPECT_TRUE(::GuildRaidRules::IsPhaseNoticeDue(0, DateTime(2025, 1, 5, 9)));
    EXPECT_FALSE(::GuildRaidRules::IsPhaseNoticeDue(5, DateTime(2025, 1, 5, 9)));
    EXPECT_TRUE(::GuildRaidRules::IsPhaseNoticeDue(5, DateTime(2025, 1, 6, 0)));
    // Only the day is kept, so the 5th of a later month counts as skipped too.
    EXPECT_FALSE(::GuildRaidRules::IsPhaseNoticeDue(5, DateTime(2025, 2, 5, 12)));
}

TEST_F(GuildRaidRulesTest, ASubBossShowsTheGradesBelowItClearedAndItsOwnOnlyWhenDown) {
    const auto grades = ::GuildRaidRules::GradesOf(Season, GuildRaidBossType::SubBoss1);  // grades 1 and 2
    // Stops the test on a wrong count, because the next line indexes both rows.
    ASSERT_EQ(grades.size(), 2u);
    EXPECT_LT(grades[0]->Grade, grades[1]->Grade);
    struct Case {
        int grade;
        bool down;
        std::vector<bool> cleared;
        int step;
    };
    // A standing boss of grade 2 has grade 1 cleared and its own not, giving step 1; once down,
    // both are cleared and the step is 2. At grade 1 and standing nothing is cleared, yet the step
    // is still 1.
    const Case cases[] = {
        {1, false, {false, false}, 1},  // the bar never stands below 1
        {2, false, {true, false}, 1},
        {2, true, {true, true}, 2},
    };
    for (const auto& c : cases) {
        const auto steps = ::GuildRaidRules::LevelSteps(grades, c.grade, c.down);
        EXPECT_EQ(steps.Cleared, c.cleared) << c.grade << c.down;
        EXPECT_EQ(steps.Step, c.step) << c.grade << c.down;
    }
    // The main boss's grades are a list of their own, lowest first.
    const auto main = ::GuildRaidRules::GradesOf(Season, GuildRaidBossType::MainBoss);
    // An empty list must end the test here, since front and back on it would be undefined.
    ASSERT_EQ(main.size(), 3u);
    EXPECT_EQ(main.front()->Grade, 1);
    EXPECT_EQ(main.back()->Grade, 3);
}

TEST(GuildRaidGeisRules, ANewGeisGoesFirstAndOnlyOneChangesTheBoss) {
    using enum GUILD_RAID_GEIS_TYPE;
    const CGuildRaidGeisTemplet seal{.ID = 1, .GeisType = SEALED_ELEMENT};
    const CGuildRaidGeisTemplet buff{.ID = 2, .GeisType = BUFF};
    const CGuildRaidGeisTemplet change{.ID = 3, .GeisType = BOSS_CHANGE};
    const CGuildRaidGeisTemplet otherChange{.ID = 4, .GeisType = BOSS_CHANGE};
    // Keeps the list's order, so the comparisons below check positions as well as contents.
    const auto ids = [](const RowList<CGuildRaidGeisTemplet>& list) {
        std::vector<int> out;
        for (const auto& row : list) out.push_back(row->ID);
        return out;
    };
    // The list is filled from the addresses of the templets above, which therefore have to live as
    // long as it does. Each addition goes to the front: {1}, then {3, 1}, then {2, 3, 1}.
    RowList<CGuildRaidGeisTemplet> chosen;
    EXPECT_TRUE(::GuildRaidRules::ToggleGeis(chosen, &seal));
    EXPECT_TRUE(::GuildRaidRules::ToggleGeis(chosen, &change));
    EXPECT_TRUE(::GuildRaidRules::ToggleGeis(chosen, &buff));
    EXPECT_EQ(ids(chosen), (std::vector{2, 3, 1}));
    // Geis 3 already changes the boss, so 4 is turned away. Taking 3 out below leaves {2, 1},
    // after which 4 is accepted at the front.
    EXPECT_FALSE(::GuildRaidRules::ToggleGeis(chosen, &otherChange));
    EXPECT_EQ(ids(chosen), (std::vector{2, 3, 1})) << "a refused geis changes nothing";
    EXPECT_TRUE(::GuildRaidRules::ToggleGeis(chosen, &change));  // the chosen one is taken out
    EXPECT_TRUE(::GuildRaidRules::ToggleGeis(chosen, &otherChange));
    EXPECT_EQ(ids(chosen), (std::vector{4, 2, 1}));
}

TEST(GuildRaidGeisRules, ASubBossOpensTheGradesBelowItAndItsOwnOnceDown) {
    struct Case {
        int Grade, RemainHP, Opened;
    };
    // Grade 3 with health left opens grades 1 and 2; at 0 health it opens its own as well. Grade 0
    // gives 0, not -1.
    for (const Case& c : {Case{1, 500, 0}, Case{3, 500, 2}, Case{3, 0, 3}, Case{0, 0, 0}})
        EXPECT_EQ(::GuildRaidRules::KilledGrades(c.Grade, c.RemainHP), c.Opened)
            << "grade " << c.Grade << " with " << c.RemainHP << " health";
}

// The stored change is in tenths of a per cent: 150 reads as 15, and 150 - 200 = -50 reads as -5.
TEST(GuildRaidGeisRules, TheChosenGeisAddTheirPointChangeInPerCent) {
    const CGuildRaidGeisTemplet up{.ID = 1, .GuildRaidPointIncrease = 150};
    const CGuildRaidGeisTemplet down{.ID = 2, .GuildRaidPointIncrease = -200};
    EXPECT_FLOAT_EQ(::GuildRaidRules::GeisPointSum({}), 0.0f);
    EXPECT_FLOAT_EQ(::GuildRaidRules::GeisPointSum({&up}), 15.0f);
    EXPECT_FLOAT_EQ(::GuildRaidRules::GeisPointSum({&up, &down}), -5.0f);
}

TEST_F(GuildRaidRulesTest, AGeisInTheChosenListShowsItsPointRateSignedWhenItRaisesThePoints) {
    // A plus is written for a rise alone; a fall brings its own minus and 0 has no sign. The rate
    // is the last line of the description, and the text before it is not compared.
    for (const auto& [increase, shown] : {std::pair{50, "+5%"}, {-100, "-10%"}, {0, "0%"}}) {
        const CGuildRaidGeisTemplet geis{.ID = 1, .GuildRaidPointIncrease = increase};
        const std::string text = CUIGuildRaidSelectGeisInfoScrollCell::DescriptionOf(geis);
        EXPECT_TRUE(text.ends_with("\n" + GetML("SYS_GUILD_RAID_POINT_RATE_DISPLAY", shown))) << text;
    }
}

TEST(GuildRaidDeckRules, ALoadedTeamKeepsOnlyTheGeisTheGuildStillOwns) {
    // The result follows the order of the saved team, {5, 3, 9}, and not that of the owned list,
    // {9, 5}; 3 is dropped as it is not owned.
    EXPECT_EQ(GuildRaidDeckRules::OwnedGeis({5, 3, 9}, {9, 5}), (std::vector<int>{5, 9}));
    EXPECT_TRUE(GuildRaidDeckRules::OwnedGeis({5}, {}).empty());
}

TEST(GuildRaidPointRules, TheGaugeGivesTheFirstMilestoneHalfAShareAndFillsAtTheLast) {
    const std::vector<int64_t> steps{100, 200, 300};
    struct Case {
        int64_t point;
        float gauge;
    };
    // With three milestones a share is 1/3, so 100 points stand at about 0.167 and 50 points at
    // half of that. Between later milestones the gauge rises in proportion: 150 is halfway from
    // 100 to 200 and gives 0.167 + 0.2 = 0.367. Points beyond the last milestone stay at 1.
    for (const Case& c :
         {Case{0, 0.0f}, Case{50, 50.0f / 100 * 0.5f / 3}, Case{100, 0.5f / 3}, Case{150, 0.5f / 3 + 0.4f * 0.5f},
          Case{250, 0.5f / 3 + 0.4f + 0.4f * 0.5f}, Case{300, 1.0f}, Case{900, 1.0f}})
        EXPECT_NEAR(GuildRaidPointRules::GaugeValue(steps, c.point), c.gauge, 1e-5f) << c.point;
    EXPECT_EQ(GuildRaidPointRules::GaugeValue({}, 40), 0.0f) << "no milestones, nothing to fill";
}

TEST_F(GuildRaidRulesTest, ThePointRewardListOpensOnTheFirstMilestoneNotPassedAndNotTaken) {
    const auto rows = GuildTables::Instance().GetGuildRaidPointRewardTempletList(Season);
    struct Case {
        int64_t points;
        std::vector<int> taken;
        int opensOn;
    };
    // Unlike the point panel's offer, an earlier untaken row is ignored here. At exactly 20,000
    // the second row is not yet passed, so it is chosen unless taken, in which case the list opens
    // on the third.
    const Case cases[] = {
        {20000, {8400561}, 8400562},                   // reached right now and not taken
        {25000, {8400561}, 8400563},                   // the next one above the points
        {25000, {}, 8400563},                          // a passed one left untaken does not hold the list
        {20000, {8400562}, 8400563}, {150001, {}, 0},  // every milestone passed: the list stays at its start
    };
    for (const auto& c : cases) {
        const auto taken = MakeShared<const std::vector<int>>(c.taken);
        std::vector<CGuildRaidPointRewardScrollData> data;
        // The data must keep the order of the rows, because the index found in it is used to look
        // up the row below.
        for (const auto& row : rows) data.push_back({row, taken, nullptr});
        const int index = GuildRaidPointRules::OpenIndex(data, c.points);
        // A negative index means no row to open on and is written as 0, which keeps it apart from
        // index 0, whose row has the ID 8400561.
        EXPECT_EQ(index < 0 ? 0 : IdOf(rows[size_t(index)]), c.opensOn) << c.points;
    }
}

// Equal ends give a single place. An upper end of 999999 or 1000000 is not printed, and the band
// reads as open.
TEST(GuildRaidRankingRules, ARankBandReadsAsOnePlaceARangeOrAnOpenEnd) {
    EXPECT_EQ(GuildRaidRankingRules::RankRange(3, 3), "3");
    EXPECT_EQ(GuildRaidRankingRules::RankRange(2, 10), "2~10");
    EXPECT_EQ(GuildRaidRankingRules::RankRange(1000, 999999), "1000~");
    EXPECT_EQ(GuildRaidRankingRules::RankRange(11, 1000000), "11~");
}

}  // namespace

// The result counts from 0, so "1st" gives 0, and a name that holds no place gives -1.
TEST(GuildTopRankerRules, AStandIsChosenByTheFirstPlaceItsNameHolds) {
    EXPECT_EQ(GuildTopRankerSlotOf("Button_Ranker1st"), 0);
    EXPECT_EQ(GuildTopRankerSlotOf("Button_Ranker3rd"), 2);
    EXPECT_EQ(GuildTopRankerSlotOf("Stand_2nd_3rd"), 1) << "the second stand is looked for before the third";
    EXPECT_EQ(GuildTopRankerSlotOf("Button_BuffCrystal"), -1);
}

// Rank 0 stands for unranked. The last argument decides whether the caption stays in front of the
// dash; with a real rank both forms read alike.
TEST_F(GuildRaidRulesTest, AnUnrankedGuildShowsADashAfterItsCaptionAndAnUnrankedPlayerADashAlone) {
    EXPECT_EQ(GuildRaidRankLine("Guild:", 4, true), "Guild: Rank 4");
    EXPECT_EQ(GuildRaidRankLine("Guild:", 0, true), "Guild: -");
    EXPECT_EQ(GuildRaidRankLine("Mine:", 2, false), "Mine: Rank 2");
    EXPECT_EQ(GuildRaidRankLine("Mine:", 0, false), "-");
}

// The language is shared state, so both French lines are built first and English is set again
// before anything is compared. The last check shows that the text follows the change and is not
// kept from the earlier call.
TEST_F(GuildRaidRulesTest, EveryPlaceReadsTheOneRankTextInEachLanguage) {
    COption::SetLanguageType(COption::LANGUAGE_TYPE::FRENCH);
    const std::string first = GuildRaidRankLine("Guilde :", 1, true);
    const std::string second = GuildRaidRankLine("Guilde :", 2, true);
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    EXPECT_EQ(first, "Guilde : Rang 1");
    EXPECT_EQ(second, "Guilde : Rang 2");
    EXPECT_EQ(GuildRaidRankLine("Guild:", 1, true), "Guild: Rank 1");
}

// The margin applies only once an edge is crossed. At 430 the right edge is 430 + 210 = 640, which
// still fits, so the place is kept; at 431 it moves to 640 - 210 - 20 = 410. The left side mirrors
// this.
TEST(GeisTooltipTest, TheExplanationIsPulledInsideTheScreenWithAMargin) {
    // A popup 1280 wide (half 640) and a cell 420 wide (half 210).
    struct Case {
        float X, Expected;
    } const cases[] = {
        {0, 0},        // well inside
        {430, 430},    // its right edge exactly on the popup's
        {431, 410},    // a little past the right: 20 inside
        {900, 410},    // far past the right
        {-430, -430},  // its left edge exactly on the popup's
        {-500, -410},  // past the left: 20 inside
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CUIGeisTooltipPopup::KeepInside(c.X, 640, 210), c.Expected) << c.X;
}
