#include "ui/character/fusion_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

constexpr int Core = 601, Essence = 602;

struct Group {
    std::deque<CCharacterFusionLevelTemplet> records;
    FusionRules::Levels rows;

    Group& Add(int level, int item, int count) {
        records.push_back(
            {.ID = level, .FusionGroupID = 1, .FusionLevel = level, .RequireItemID = item, .RequireItemValue = count});
        rows.emplace_back(&records.back());
        return *this;
    }
};

std::map<int, int64_t> Totals(const std::vector<FusionRules::Cost>& costs) {
    std::map<int, int64_t> totals;
    for (const auto& cost : costs) totals[cost.ItemID] += cost.Count;
    return totals;
}

TEST(FusionRules, LevelsAreSummedPerItemAndNeverAcrossItems) {
    Group group;
    // Listed out of order, with a level that asks for nothing and one whose count is below 1.
    group.Add(4, Essence, 1).Add(1, Core, 1).Add(3, Core, 3).Add(2, Core, 2).Add(5, Essence, 2).Add(6, 0, 5);
    group.Add(7, Core, -4);
    EXPECT_EQ(FusionRules::MaxLevel(group.rows), 7);

    const struct {
        int now, chosen;
        std::map<int, int64_t> totals;
    } cases[] = {
        {0, 1, {{Core, 1}}}, {0, 3, {{Core, 6}}}, {2, 5, {{Core, 3}, {Essence, 3}}}, {3, 4, {{Essence, 1}}},
        {5, 7, {}},                       // a level without an item and one of a negative count cost nothing
        {4, 4, {}},                       // nothing chosen beyond the current level
        {4, 2, {}},          {5, 9, {}},  // past the last record
    };
    for (const auto& each : cases)
        EXPECT_EQ(Totals(FusionRules::LevelCost(group.rows, each.now, each.chosen)), each.totals)
            << each.now << " to " << each.chosen;
}

TEST(FusionRules, ACostIsAffordableOnlyWhenEveryItemIsHeld) {
    Group group;
    group.Add(1, Core, 2).Add(2, Essence, 1);
    const auto costs = FusionRules::LevelCost(group.rows, 0, 2);
    // Enough cores for both levels together would not pay for the essence.
    EXPECT_FALSE(FusionRules::Affordable(costs, [](int item) { return item == Core ? 10 : 0; }));
    EXPECT_FALSE(FusionRules::Affordable(costs, [](int item) { return item == Core ? 1 : 1; }));
    EXPECT_TRUE(FusionRules::Affordable(costs, [](int item) { return item == Core ? 2 : 1; }));
    EXPECT_TRUE(FusionRules::Affordable({}, [](int) { return 0; }));
    EXPECT_EQ(FusionRules::MaxLevel({}), 0);
}

}  // namespace
