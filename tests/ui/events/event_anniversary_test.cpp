#include "ui/events/event_anniversary.h"

#include <gtest/gtest.h>

namespace {

TEST(AnniversaryRules, TheTitleSplitsAtItsFirstLineBreakWithoutTheBlanksBesideIt) {
    struct Case {
        const char* Title;
        const char* Top;
        const char* Bottom;
    };
    for (const Case& c :
         {Case{"First anniversary  \n  Costume collection", "First anniversary", "Costume collection"},
          Case{"One\nTwo\nThree", "One", "Two\nThree"}, Case{"No break here", "", "No break here"}, Case{"", "", ""}}) {
        const auto lines = AnniversaryRules::SplitTitle(c.Title);
        EXPECT_EQ(lines.Top, c.Top) << c.Title;
        EXPECT_EQ(lines.Bottom, c.Bottom) << c.Title;
    }
}

TEST(AnniversaryRules, TheThumbnailClearsWithTheCostumesCollectedAndIsClearOnceTheLobbyCanBeClaimed) {
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(3, 5, false, false), 0.6f);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(0, 4, false, false), 0);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(7, 4, false, false), 1);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(4, 4, true, false), 1);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(0, 4, false, true), 1);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(0, 0, false, false), 1);
    // Three of five: each channel 0.35 + 0.65 x 0.6.
    const Color tint = AnniversaryRules::ThumbnailTint(0.6f);
    EXPECT_NEAR(tint.r, 0.74f, 1e-6f);
    EXPECT_FLOAT_EQ(tint.a, 1);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailTint(0).g, 0.35f);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailTint(2).b, 1);
}

}  // namespace
