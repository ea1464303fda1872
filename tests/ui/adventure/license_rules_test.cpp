/*
 * These tests check the licence windows' static calculations with plain values, without opening
 * any UI: the price of a paid clear, the locked share of a boss, the fill of the level bar, the
 * place of a spot and the order of titles. Most cases sit at the edges, such as zero, a single
 * item or an index past the end.
 */
#include "data/archive/archive_records.h"
#include "ui/adventure/license_info.h"
#include "ui/adventure/license_main.h"
#include "ui/adventure/license_popups.h"
#include "ui/adventure/license_spots.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(LicenseRules, ASubduedBossCostsOneCrystalAShareOfItsHitPointsAndOneMore) {
    struct Case {
        int hp, ratio;
        int64_t price;
    };
    // The division drops its remainder before one is added: 1200 / 500 gives 2, so the price is 3,
    // and 99 / 100 gives 0, so it is 1. An even share still pays the extra crystal, as 1000 / 100
    // costs 11.
    for (const Case c : {Case{1000, 100, 11}, Case{1, 100, 1}, Case{1200, 500, 3}, Case{99, 100, 1}, Case{0, 100, 1}})
        EXPECT_EQ(CUIAdventureLicenseSpotBattleInfoItem::ClearPrice(c.hp, c.ratio), c.price) << c.hp << "/" << c.ratio;
    EXPECT_EQ(CUIAdventureLicenseSpotBattleInfoItem::ClearPrice(1000, 0), 1001) << "a ratio of 0 divides nothing";
}

TEST(LicenseRules, AChallengeBossIsLockedOverTheShareOfMissionsNotDone) {
    EXPECT_FLOAT_EQ(CUIAdventureLicenseSpotBattleItem::LockShare(4, 1), 0.75f);
    EXPECT_FLOAT_EQ(CUIAdventureLicenseSpotBattleItem::LockShare(4, 4), 0);
    EXPECT_FLOAT_EQ(CUIAdventureLicenseSpotBattleItem::LockShare(0, 0), 0) << "no missions lock nothing";
}

TEST(LicenseRules, TheLevelBarFillsWithTheRewardsReached) {
    EXPECT_FLOAT_EQ(CUIAdventureLicenseLevelRewardItem::ProgressValue(0, 10), 0);
    EXPECT_FLOAT_EQ(CUIAdventureLicenseLevelRewardItem::ProgressValue(1, 10), 0.5f);
    // Three of ten reached: 3 - 0.5, plus half of (3 - 1) / (10 - 1), about 2.61. The second part
    // grows to 0.5 at the last reward, so the bar ends exactly at 10.
    EXPECT_FLOAT_EQ(CUIAdventureLicenseLevelRewardItem::ProgressValue(3, 10), 2.5f + 2.0f / 9 * 0.5f);
    EXPECT_FLOAT_EQ(CUIAdventureLicenseLevelRewardItem::ProgressValue(10, 10), 10);
    EXPECT_FLOAT_EQ(CUIAdventureLicenseLevelRewardItem::ProgressValue(1, 1), 0.5f) << "one reward divides by nothing";
}

TEST(LicenseRules, SpotsBeyondThePositionsStandAtTheOrigin) {
    const std::vector<Vec2> positions{{200, 24}, {520, -24}};
    EXPECT_EQ(CUIAdventureLicenseSpotPageItem::SpotPosition(positions, 1), (Vec2{520, -24}));
    // Indexes count from 0, so 2 is the first one past these two positions.
    EXPECT_EQ(CUIAdventureLicenseSpotPageItem::SpotPosition(positions, 2), (Vec2{0, 0}));
}

TEST(LicenseRules, OwnedTitlesComeFirstThenTimedOnesThenWithTheSortThoseWithABuff) {
    const auto title = [](int id, int period, int buff) {
        CUserNickNameTemplet row;
        row.ID = id;
        row.Period = period;
        row.BuffSystemGroupID = buff;
        return row;
    };
    // Any period but 0 makes a title a timed one.
    const CUserNickNameTemplet plain = title(1, 0, 0), buffed = title(2, 0, 5), timed = title(3, -1, 0),
                               unowned = title(4, 7, 5);
    using Entry = CAdventureLicenseTitleSelectScrollData;
    const auto order = [&](bool buffFirst) {
        // The title not owned goes in first, so its last place has to come from the sort.
        std::vector<Entry> entries{{0, Row(&unowned), {}, false},
                                   {0, Row(&plain), {}, true},
                                   {0, Row(&buffed), {}, true},
                                   {0, Row(&timed), {}, true}};
        // A stable sort keeps titles that rank equal in their input order, which makes the
        // expected lists exact.
        std::ranges::stable_sort(entries, [buffFirst](const Entry& a, const Entry& b) {
            return CUIAdventureLicenseTitleSelectWindow::SortsBefore(a, b, buffFirst);
        });
        std::vector<int> ids;
        for (const Entry& entry : entries) ids.push_back(entry.m_Templet->ID);
        return ids;
    };
    // Titles 1 and 2 tie here and keep their order. Title 4 is timed and has a buff, yet comes
    // last because it is not owned.
    EXPECT_EQ(order(false), (std::vector{3, 1, 2, 4}));
    // The buff only decides between 1 and 2; timed title 3 stays ahead without one.
    EXPECT_EQ(order(true), (std::vector{3, 2, 1, 4}));
}

}  // namespace
