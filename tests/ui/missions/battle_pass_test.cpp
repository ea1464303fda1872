#include "ui/missions/battle_pass.h"

#include <gtest/gtest.h>

namespace {

TEST(BattlePassRules, PointsPastTheTrackCountRepeatRewardsAndTheirRemainder) {
    struct Case {
        int64_t points;
        int need;
        int count;
        int remain;
    };
    // Short of the track, exactly on it, one short of a repeat, two and a bit, and a repeat grade that spans nothing.
    const Case cases[] = {
        {2900, 500, 0, 0}, {3000, 500, 0, 0}, {3499, 500, 0, 499}, {4050, 500, 2, 50}, {3200, 0, 0, 200}};
    for (const auto& c : cases) {
        const auto extra = BattlePassRules::ExtraOf(c.points, 3000, c.need);
        EXPECT_EQ(extra.Count, c.count) << c.points;
        EXPECT_EQ(extra.Remain, c.remain) << c.points;
    }
}

TEST(BattlePassRules, TheFirstClaimableLevelIsReachedAndHasARewardLeftThatThePassMayTake) {
    const auto row = [](int grade, uint8_t normal, uint8_t premium) {
        return MakeShared<CBattlePassGradeRewardData>(
            CBattlePassGradeRewardData{.Grade = grade, .NormalReward = normal, .PremiumReward = premium});
    };
    const BattlePassRewards rows = {row(1, 1, 0), row(2, 1, 1), row(3, 0, 0), row(4, 0, 0)};
    EXPECT_EQ(BattlePassRules::FirstClaimable(rows, 4, false), 2);
    EXPECT_EQ(BattlePassRules::FirstClaimable(rows, 4, true), 0);  // the premium reward of level 1 is still there
    EXPECT_EQ(BattlePassRules::FirstClaimable(rows, 2, false), -1);
    EXPECT_EQ(BattlePassRules::FirstClaimable({}, 30, true), -1);
}

}  // namespace
