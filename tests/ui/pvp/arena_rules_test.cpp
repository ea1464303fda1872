#include "assets/content_test.h"
#include "ui/pvp/pvp_lobby.h"
#include "ui/pvp/pvp_main.h"
#include "ui/pvp/pvp_result.h"

namespace {

using ArenaRulesTest = ContentTest;

TEST_F(ArenaRulesTest, TheOpenEndedTopShowsAFullGaugeAndOnlyThePoints) {
    const struct {
        int tier;
        int points;
        float share;
        const char* text;
    } cases[] = {
        {4, 0, 0.f, "0/199"},       // the bottom of a bounded tier
        {3, 400, 0.5f, "400/599"},  // half way through
        {1, 1500, 1.f, "1,500"},    // the top has no upper bound
        {99, 7, 1.f, "7"},          // a tier with no row
    };
    for (const auto& c : cases) {
        const auto [share, text] = CUIPvpMain::TierPointGauge(c.tier, c.points);
        EXPECT_NEAR(share, c.share, 0.01f) << c.tier;
        EXPECT_EQ(text, c.text) << c.tier;
    }
}

TEST_F(ArenaRulesTest, AVictoryRewardIsReadOnlyForThePlacesThatTheTierLists) {
    EXPECT_EQ(CUIPvpMatchScrollCell::VictoryRewardAt(3, 0), std::pair(8200021, 20));
    EXPECT_EQ(CUIPvpMatchScrollCell::VictoryRewardAt(3, 4), std::pair(8200022, 28));
    // The server's place counts rows that the client skips, so it may lie past the lists.
    EXPECT_EQ(CUIPvpMatchScrollCell::VictoryRewardAt(3, 7), std::pair(0, 0));
    EXPECT_EQ(CUIPvpMatchScrollCell::VictoryRewardAt(3, -1), std::pair(0, 0));
    EXPECT_EQ(CUIPvpMatchScrollCell::VictoryRewardAt(99, 0), std::pair(0, 0));
}

TEST_F(ArenaRulesTest, TheMedalHotTimeAddsItsShareRoundedDown) {
    EXPECT_EQ(CUIPvpMatchScrollCell::WithMedalBonus(15, 20), 18);
    EXPECT_EQ(CUIPvpMatchScrollCell::WithMedalBonus(15, 0), 15);
    EXPECT_EQ(CUIPvpMatchScrollCell::WithMedalBonus(7, 50), 10);  // 10.5 rounds down
    EXPECT_EQ(CUIPvpMatchScrollCell::WithMedalBonus(15, -30), 15);
}

TEST_F(ArenaRulesTest, APlayedComputersArenaCountsDownByTheMinuteThenByTheSecond) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {5 * 3600 + 7 * 60 + 59.5, "05:07"},  // hours and minutes
        {3600, "01:00"},
        {3599.9, "59:59"},  // within the hour, minutes and seconds
        {61, "01:01"},
        {1, "00:01"},
        {0.4, ""},  // the last second shows nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUIPvpMatchScrollCell::NpcResetTimeText(TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds;
}

TEST_F(ArenaRulesTest, LobbyTilesAreCentredOnTheRow) {
    EXPECT_FLOAT_EQ(CUIPvpLobby::TileX(0, 1), 0.f);
    EXPECT_FLOAT_EQ(CUIPvpLobby::TileX(0, 3), -260.f);
    EXPECT_FLOAT_EQ(CUIPvpLobby::TileX(1, 3), 0.f);
    EXPECT_FLOAT_EQ(CUIPvpLobby::TileX(2, 3), 260.f);
}

TEST_F(ArenaRulesTest, APointChangeShowsItsSignInItsColour) {
    EXPECT_NE(CUIPvpResultWindow::PointChangeText(-10).find("#fa5a2c"), std::string::npos);
    EXPECT_NE(CUIPvpResultWindow::PointChangeText(-10).find("-10"), std::string::npos);
    EXPECT_NE(CUIPvpResultWindow::PointChangeText(0).find("#6495ed"), std::string::npos);
    EXPECT_NE(CUIPvpResultWindow::PointChangeText(20).find("20"), std::string::npos);
}

// A result without a point change shows the points still: within a tier of points as a share of its range, at the
// open-ended top as a plain count over a full gauge.
TEST_F(ArenaRulesTest, AnUnchangedGaugeIsAShareOfAPointTierElseFull) {
    const struct {
        int tier, points;
        float share;
        std::string text;
    } cases[] = {
        {3, 400, 200.f / 399.f, "400/599"},
        {2, 999, 1.f, "999/999"},
        {1, 2500, 1.f, "2500"},
    };
    for (const auto& c : cases) {
        const auto [share, text] = CUIPvpResultWindow::GaugeOf(c.tier, c.points);
        EXPECT_FLOAT_EQ(share, c.share) << c.tier;
        EXPECT_EQ(text, c.text) << c.tier;
    }
}

}  // namespace
