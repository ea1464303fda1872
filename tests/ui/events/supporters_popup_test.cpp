#include "ui/events/supporters_popup.h"

#include <gtest/gtest.h>

namespace {

TEST(SupportersRulesTest, EachSideHasItsOwnPicturesAndTheLastStepItsOwnCaption) {
    struct Case {
        bool Dark;
        int Step;
        int Picture;
        const char* Caption;
    };
    for (const Case& c : {Case{true, 2, 6, "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR"},
                          Case{false, 4, 4, "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR_04"},
                          Case{true, 4, 8, "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR_04"},
                          Case{false, 1, 1, "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR"}}) {
        const int picture = SupportersRules::PictureNumber(c.Dark, c.Step, 4);
        EXPECT_EQ(picture, c.Picture) << c.Dark << " step " << c.Step;
        EXPECT_STREQ(SupportersRules::PictureCaption(picture, 4), c.Caption) << picture;
    }
}

TEST(SupportersRulesTest, TheCountdownRunsPastNinetyNineHoursAndStopsAtZero) {
    EXPECT_EQ(SupportersRules::Countdown(TimeSpan(100, 5, 7)), "100:05:07");
    EXPECT_EQ(SupportersRules::Countdown(TimeSpan(1, 2, 3, 4)), "26:03:04");
    EXPECT_EQ(SupportersRules::Countdown(TimeSpan(0, 0, -5)), "00:00:00");
    EXPECT_EQ(SupportersRules::Countdown(TimeSpan::Zero()), "00:00:00");
}

}  // namespace
