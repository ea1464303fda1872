#include "assets/content_test.h"
#include "ui/archive/archive_character.h"

namespace {

using ArchiveLevelsTest = ContentTest;

// The sample levels need 1, 2 and 4 received rewards.
TEST_F(ArchiveLevelsTest, TheGrowthPanelCountsTowardsTheNextLevelAndIsFullPastTheLast) {
    struct Case {
        int count, level, target;
        float gauge;
    };
    const Case cases[] = {
        {0, 0, 1, 0.0f},  // nothing reached: towards the first level from nothing
        {1, 1, 2, 0.0f},  // exactly at a level the gauge starts again
        {3, 2, 4, 0.5f},
        {5, 3, 4, 1.0f},  // past the last: over its count, and full
    };
    for (const Case& c : cases) {
        const ArchiveLevels::Progress progress = ArchiveLevels::Of(c.count);
        EXPECT_EQ(progress.Level, c.level) << c.count;
        EXPECT_EQ(progress.Target, c.target) << c.count;
        EXPECT_FLOAT_EQ(progress.Gauge, c.gauge) << c.count;
    }
    EXPECT_EQ(ArchiveLevels::Of(0).StatID, 0);
    EXPECT_EQ(ArchiveLevels::RateText(0), "+0%");
    EXPECT_EQ(ArchiveLevels::RateText(15), "+1.5%");
}

}  // namespace
