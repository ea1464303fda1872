/*
 * Checks how singularity records age and sort and how grades count as reached, calling the rules
 * directly on values built in place, with time, boss and score passed in as arguments.
 */
#include "data/dungeons/challenge_records.h"
#include "ui/singularity/singularity_grades.h"
#include "ui/singularity/singularity_records.h"

#include <gtest/gtest.h>

namespace {

WSSingularityRecordData RecordOf(int bossID, const char* created) {
    WSSingularityRecordData record;
    record.BossID = bossID;
    record.CreateTime = created;
    return record;
}

TEST(SingularityRules, ARecordIsOfAPastBossOnceItsBossChangesOrItsSeasonHasGoneBy) {
    CSingularityTemplet season;
    // The two spans add up: 5 + 2 = 7 days from the record's creation, so January 8 at 10:00 is
    // still inside and January 9 at 10:00 is past.
    season.SingularityPeriodDate = 5;
    season.SingularityRewardDate = 2;
    const auto record = RecordOf(7, "2030-01-01 10:00:00");
    struct Case {
        int currentBoss;
        DateTime now;
        bool ended;
    } const cases[] = {
        {7, DateTime(2030, 1, 1, 12, 0, 0), false},
        {8, DateTime(2030, 1, 1, 12, 0, 0), true},
        {7, DateTime(2030, 1, 8, 10, 0, 0), false},  // exactly the battle and reward days
        {7, DateTime(2030, 1, 9, 10, 0, 0), true},   // one day more
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingularityRules::IsEndedRecord(record, c.currentBoss, &season, c.now), c.ended)
            << c.currentBoss << " " << c.now.ToString();
}

TEST(SingularityRules, TheNewestRecordComesFirst) {
    // Boss 3 has the latest hour but the earlier date, so sorting by time of day alone would fail
    // here.
    const auto sorted = SingularityRules::NewestFirst(
        {RecordOf(1, "2030-01-01 09:00:00"), RecordOf(2, "2030-01-01 10:00:00"), RecordOf(3, "2029-12-31 23:00:00")});
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].BossID, 2);
    EXPECT_EQ(sorted[1].BossID, 1);
    EXPECT_EQ(sorted[2].BossID, 3);
}

TEST(SingularityRules, NoGradeCountsAsReachedBeforeAScore) {
    CSingularityGradeTemplet first, third;
    first.Rank = 0;
    third.Rank = 2;
    // Even the grade held is not reached while the score is 0.
    EXPECT_FALSE(SingularityRules::IsGradeReached(0, &first, first));
    EXPECT_TRUE(SingularityRules::IsGradeReached(100, &third, first));
    EXPECT_FALSE(SingularityRules::IsGradeReached(100, &first, third));
    // Ranks count from 0, so rank 2 is the third of five grades: (2 + 1) / 5 = 0.6.
    EXPECT_FLOAT_EQ(SingularityRules::GradeProgress(100, &third, 5), 0.6f);
    EXPECT_FLOAT_EQ(SingularityRules::GradeProgress(0, &third, 5), 0);
}

}  // namespace
