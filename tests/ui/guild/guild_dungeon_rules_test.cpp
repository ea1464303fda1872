/*
 * Checks when a guild expedition is open, how a damage band reads, and how the expedition window
 * acts on both open and locked entries. The first tests call the rule functions with dates from
 * Day, which counts from a fixed Monday, so they need no clock. The window test goes through the
 * player's server time instead, which it must set before opening and put back at the end.
 */
#include "ui/guild/guild_dungeon.h"

#include "player/player.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

using enum GUILD_DUNGEON_OPEN_DAY_OF_WEEK;

// 2025-03-03 is a Monday.
DateTime Day(int offsetFromMonday, int hour = 15) { return DateTime(2025, 3, 3, hour).AddDays(offsetFromMonday); }

TEST(GuildDungeonOpeningTest, AnExpeditionCountsDownToTheEndOfItsOpenDaysOrToItsNextOpening) {
    struct Case {
        const char* what;
        std::vector<GUILD_DUNGEON_OPEN_DAY_OF_WEEK> days;
        DateTime now;
        bool always, open;
        DateTime until;  // the closing when open, the opening when closed
    };
    // An expedition that is always open has no closing or opening to compare, so its cases carry
    // this empty date and leave the loop before it is read.
    const DateTime none;
    // Open days run until midnight after the last day in a row. Monday and Tuesday end at Day(2,
    // 0), Wednesday at 00:00, and seen from that Wednesday they open again at Day(7, 0). Saturday
    // to Monday crosses the week's end and closes on Tuesday, Day(8, 0).
    const Case cases[] = {
        {"every day", {DOW_ALL}, Day(2), true, true, none},
        {"all seven days listed",
         {DOW_SUN, DOW_MON, DOW_TUE, DOW_WED, DOW_THU, DOW_FRI, DOW_SAT},
         Day(4),
         true,
         true,
         none},
        {"Monday and Tuesday on Monday", {DOW_TUE, DOW_MON}, Day(0), false, true, Day(2, 0)},
        {"Monday and Tuesday on Wednesday", {DOW_MON, DOW_TUE}, Day(2), false, false, Day(7, 0)},
        {"Saturday alone on Saturday", {DOW_SAT}, Day(5), false, true, Day(6, 0)},
        {"Sunday alone on Saturday", {DOW_SUN}, Day(5), false, false, Day(6, 0)},
        {"the span runs over the week's end", {DOW_SAT, DOW_SUN, DOW_MON}, Day(5), false, true, Day(7 + 1, 0)},
        {"six days in a row end",
         {DOW_MON, DOW_TUE, DOW_WED, DOW_THU, DOW_FRI, DOW_SAT},
         Day(0),
         false,
         true,
         Day(6, 0)},
    };
    for (const Case& c : cases) {
        // The function sorts the list it is given, so it gets a copy of the constant case; the
        // sorted check below reads that copy.
        auto days = c.days;
        const GuildDungeonOpening opening = GuildDungeonOpeningAt(days, c.now, false);
        EXPECT_EQ(opening.AlwaysOpen, c.always) << c.what;
        EXPECT_EQ(opening.OpenToday, c.open) << c.what;
        if (c.always) continue;
        EXPECT_EQ(c.open ? opening.ActiveEnd : opening.NextOpen, c.until) << c.what;
        EXPECT_TRUE(std::ranges::is_sorted(days)) << c.what;
    }
}

TEST(GuildDungeonOpeningTest, AForcedOpeningOpensAClosedDayAndADamageBandWithoutEndHasNoUpperFigure) {
    std::vector days{DOW_MON};
    // Day(3) is a Thursday and the list holds Monday alone, so the forced flag is what opens it,
    // and it reports always open as well as open today.
    const GuildDungeonOpening forced = GuildDungeonOpeningAt(days, Day(3), true);
    EXPECT_TRUE(forced.AlwaysOpen && forced.OpenToday);

    CCustomBossLevelTemplet band;
    band.MinDamage = 20000;
    band.MaxDamage = 60000;
    EXPECT_EQ(GuildDungeonDamageBandText(band), "20000~60000");
    band.MinDamage = 150000;
    // A maximum of 0 stands for no upper limit, so the text ends after the tilde instead of
    // reading 150000~0.
    band.MaxDamage = 0;
    EXPECT_EQ(GuildDungeonDamageBandText(band), "150000~");
}

using GuildDungeonWindowTest = UITest;

// On a Tuesday the sample expedition of Monday and Wednesday is locked and its way in only says when it opens; the
// one of every day is open; the bands' popup gives way to the back key before the window does.
TEST_F(GuildDungeonWindowTest, ALockedExpeditionSaysWhenItOpensAndTheBackKeyClosesTheBandsFirst) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(Day(1, 12));
    const Handle<CUIGuildDungeon> window = Ui().GetUI<CUIGuildDungeon>();
    window->Open();
    Step(2);
    // The count is asserted because the next lines index the first and third entries.
    ASSERT_EQ(window->EnterItems().size(), 3u);
    EXPECT_FALSE(window->EnterItems()[0]->IsOpenDay());
    EXPECT_TRUE(window->EnterItems()[2]->IsOpenDay());
    Play({"wait CUIGuildDungeon/Expedition1/Locked", "expect CUIGuildDungeon/Expedition3/Time \"Open every day\"",
          "tap CUIGuildDungeon/Expedition1/Enter", "wait CUIMessageBox/Toast"});
    const Handle<CUIDungeonTeam> team = Ui().GetUI<CUIDungeonTeam>();
    // The handle is tested first, so the check holds whether or not a team window exists.
    EXPECT_FALSE(team && team->IsOpen);

    Play({"tap CUIGuildDungeon/Expedition2/Rewards", "wait CUIGuildDungeon/RewardPopup",
          "wait CUIGuildDungeon/Tab2/TabSelected"});
    // Node names count from 1 and tabs from 0, so the rewards of Expedition2 select tab 1, drawn
    // as Tab2.
    EXPECT_EQ(window->RewardPopup()->CurrentTab(), 1);
    // False tells that the back step was spent on the popup; the window itself stays open.
    EXPECT_FALSE(window->OnTopMenuBackStep());
    Play({"gone CUIGuildDungeon/RewardPopup"});
    EXPECT_TRUE(window->IsOpen);
    CPlayer::SetServerTime(before);
}

}  // namespace
