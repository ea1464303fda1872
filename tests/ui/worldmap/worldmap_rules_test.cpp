#include "data/dungeons/stage_tables.h"
#include "tests/data/table_test.h"
#include "ui/worldmap/adventure_map.h"
#include "ui/worldmap/challenge_window.h"
#include "ui/worldmap/world_map.h"

#include <gtest/gtest.h>

namespace {

using enum DAY_OF_WEEK;

// 2030-01-03 is a Thursday, 2030-01-04 a Friday and 2030-01-06 a Sunday.
struct TrialDays {
    std::vector<DAY_OF_WEEK> days;
    DateTime seen;
    bool openToday;
    DateTime change;
};

TEST(ChallengeTabItem, ATrialCountsToTheEndOfItsOpenRunOrToItsNextOpenDay) {
    const TrialDays cases[] = {
        // Open on Friday and Saturday: seen on the Friday, it closes as Sunday begins; on the Thursday it opens on the
        // Friday.
        {{DOW_FRI, DOW_SAT}, DateTime(2030, 1, 4, 15, 0, 0), true, DateTime(2030, 1, 6, 0, 0, 0)},
        {{DOW_SAT, DOW_FRI}, DateTime(2030, 1, 3, 9, 30, 0), false, DateTime(2030, 1, 4, 0, 0, 0)},
        // Its days all earlier in the week: the first of them next week.
        {{DOW_SUN, DOW_MON}, DateTime(2030, 1, 3, 9, 30, 0), false, DateTime(2030, 1, 6, 0, 0, 0)},
        // A run over the week's end goes on into Sunday.
        {{DOW_SAT, DOW_SUN}, DateTime(2030, 1, 5, 8, 0, 0), true, DateTime(2030, 1, 7, 0, 0, 0)},
        // Every day listed never closes.
        {{DOW_SUN, DOW_MON, DOW_TUE, DOW_WED, DOW_THU, DOW_FRI, DOW_SAT},
         DateTime(2030, 1, 3, 1, 0, 0),
         true,
         DateTime::Max()},
    };
    for (const TrialDays& trial : cases) {
        bool open = !trial.openToday;
        EXPECT_EQ(CUIChallengeTabItem::NextChange(trial.days, trial.seen, open), trial.change) << trial.seen.ToString();
        EXPECT_EQ(open, trial.openToday) << trial.seen.ToString();
    }
}

TEST(WorldMapTabs, SeasonsTwoAndThreeShareATabAndEachAreaTabNamesItsSeasonAndDifficulty) {
    EXPECT_EQ(CUIWorld::GetToggleIndex(1), 0);
    EXPECT_EQ(CUIWorld::GetToggleIndex(2), 1);
    EXPECT_EQ(CUIWorld::GetToggleIndex(3), 1);
    EXPECT_EQ(CUIWorld::GetToggleIndex(4), 2);
    EXPECT_EQ(CUIWorld::SeasonOfTab(2), 4);
    EXPECT_EQ(CUIWorld::GetToggleIndexSubTab(AREA_GROUP_TYPE::AGT_HARD, 3), 5);
    EXPECT_EQ(CUIWorld::FirstAreaTabOfSeasonTab(1), 2);
    EXPECT_EQ(CUIWorld::FirstAreaTabOfSeasonTab(2), 6) << "the fourth season's normal areas";
}

struct AreaTwins : TableTest {
    AreaTwins() { LoadSampleTables(); }
};

TEST_F(AreaTwins, AnAreaTurnsIntoTheAreaAtItsPlaceInTheOtherDifficulty) {
    EXPECT_EQ(CUIAdventureMap::ConvertAreaID(1), 11);
    EXPECT_EQ(CUIAdventureMap::ConvertAreaID(2), 12);
    EXPECT_EQ(CUIAdventureMap::ConvertAreaID(12), 2);
    EXPECT_EQ(CUIAdventureMap::ConvertAreaID(999), 0) << "the tactics guide has no twin";
    EXPECT_EQ(CUIAdventureMap::ConvertAreaID(4242), 0);
}

}  // namespace
