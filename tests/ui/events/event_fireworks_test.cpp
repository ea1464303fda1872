#include "ui/events/event_fireworks.h"

#include <gtest/gtest.h>

TEST(FireworksRules, TheScoreColoursItsGroupsOfFourDigits) {
    EXPECT_EQ(FireworksRules::GetPointColorString(0), "0");
    EXPECT_EQ(FireworksRules::GetPointColorString(50), "50");
    EXPECT_EQ(FireworksRules::GetPointColorString(9999), "9999");
    EXPECT_EQ(FireworksRules::GetPointColorString(10000), "<color=#12d434>1</color>0000");
    EXPECT_EQ(FireworksRules::GetPointColorString(123456789),
              "<color=#fdd236>1</color><color=#12d434>2345</color>6789");
    EXPECT_EQ(FireworksRules::GetPointColorString(100000001),
              "<color=#fdd236>1</color><color=#12d434>0000</color>0001");
}

TEST(FireworksRules, TheRateDecaysOnlyOnceAWholePeriodHasPassed) {
    EXPECT_EQ(FireworksRules::DecayedRate(800, 60, 60, 100), 800);
    EXPECT_EQ(FireworksRules::DecayedRate(800, 60.5, 60, 100), 700);
    EXPECT_EQ(FireworksRules::DecayedRate(800, 210, 60, 100), 500);
    EXPECT_EQ(FireworksRules::DecayedRate(800, 0, 60, 100), 800);
}

TEST(FireworksRules, EachBonusFollowsTheFireworkTheServerNames) {
    // Three fireworks with bonuses after the first and the third: 1, bonus, 2, 3, bonus.
    EXPECT_EQ(FireworksRules::WithBonuses({11, 12, 13}, {0, 2}), (std::vector<int64_t>{11, -1, 12, 13, -1}));
    EXPECT_EQ(FireworksRules::WithBonuses({11, 12}, {}), (std::vector<int64_t>{11, 12}));
}
