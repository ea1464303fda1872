#include "ui/event_dungeons/event_boss_dungeon.h"

#include <gtest/gtest.h>

namespace {

// Each threshold takes an equal share of the gauge; the part between two fills linearly, and a threshold met
// exactly fills its share.
TEST(EventBossPointProgress, FillsAnEqualShareForEachThreshold) {
    const std::vector<int64_t> steps{100, 200, 400};
    struct Case {
        int64_t points;
        float expected;
    };
    for (const Case c : {Case{0, 0}, Case{50, 1.0f / 6}, Case{100, 1.0f / 3}, Case{150, 0.5f}, Case{300, 2.5f / 3},
                         Case{400, 1}, Case{900, 1}})
        EXPECT_NEAR(CUIEventBossDungeon::CalculatePointProgress(c.points, steps), c.expected, 1e-5) << c.points;
}

}  // namespace
