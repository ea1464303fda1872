/*
 * Checks how a full evolution is planned from hand-built step tables, without a player or a
 * window. Steps builds the table, and PlanFull walks it from the current level, asking callbacks
 * for the amount held and for whether a material has a record. The plan that comes back is
 * compared by target level, summed materials and summed gold.
 */
#include "ui/growth/evolution_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

// The rows point into the records, so the records sit in a deque: adding at its end leaves earlier
// elements where they are, while a growing vector would move them.
struct Steps {
    std::deque<CCharacterEvolutionTemplet> records;
    RowList<CCharacterEvolutionTemplet> rows;

    // Items and counts pair up by index. The levels are narrowed to eight bits, so they must stay
    // at 255 or below.
    Steps& Add(int level, int requireLevel, std::vector<int> items, std::vector<int> counts, int price) {
        records.push_back({.ID = level,
                           .EvolutionLevel = uint8_t(level),
                           .RequireLevel = uint8_t(requireLevel),
                           .RequireItemIDList = std::move(items),
                           .RequireItemQuantityList = std::move(counts),
                           .Price = price});
        rows.emplace_back(&records.back());
        return *this;
    }
};

TEST(EvolutionRules, AFullEvolutionTakesTheStepsThatTheHeldTotalsCover) {
    Steps steps;
    steps.Add(2, 10, {501}, {3}, 1000).Add(3, 20, {501, 502}, {3, 1}, 2000).Add(4, 60, {502}, {1}, 3000);
    // In the first case steps 2 and 3 take 3 + 3 of item 501 and 1000 + 2000 gold, and step 4
    // fails on level 60 against 30. With five of 501, step 3 alone could be paid, but both steps
    // need six, so the plan ends at 2.
    const struct {
        const char* what;
        std::map<int, int64_t> held;
        int64_t gold;
        int heroLevel;
        int target;
        std::vector<std::pair<int, int>> materials;
        int64_t goldTotal;
    } cases[] = {
        {"everything held: up to the step the hero's level allows",
         {{501, 10}, {502, 5}},
         100000,
         30,
         3,
         {{501, 6}, {502, 1}},
         3000},
        {"gold for the first step only", {{501, 10}, {502, 5}}, 2500, 30, 2, {{501, 3}}, 1000},
        {"a material shared by two steps must cover both together",
         {{501, 5}, {502, 5}},
         100000,
         30,
         2,
         {{501, 3}},
         1000},
        {"the first step out of reach: nothing", {{501, 2}}, 100000, 30, 1, {}, 0},
        {"the hero below the first step's level: nothing", {{501, 10}, {502, 5}}, 100000, 9, 1, {}, 0},
    };
    for (const auto& c : cases) {
        const auto plan = EvolutionRules::PlanFull(
            steps.rows, 1, c.heroLevel, [&](int id) { return c.held.contains(id) ? c.held.at(id) : int64_t(0); },
            [](int) { return true; }, c.gold);
        // When no step can be taken the target stays at the starting level, 1, with no materials
        // and no gold.
        EXPECT_EQ(plan.TargetLevel, c.target) << c.what;
        EXPECT_EQ(plan.Materials, c.materials) << c.what;
        EXPECT_EQ(plan.Gold, c.goldTotal) << c.what;
    }
}

TEST(EvolutionRules, AMaterialWithoutARecordEndsTheWalk) {
    Steps steps;
    steps.Add(2, 1, {501}, {1}, 10).Add(3, 1, {999}, {1}, 10).Add(4, 1, {501}, {1}, 10);
    const auto plan = EvolutionRules::PlanFull(
        steps.rows, 1, 50, [](int) { return int64_t(100); }, [](int id) { return id != 999; }, 1000);
    // Step 4 could be paid for, but the walk doesn't skip over step 3, so the gold is 10 and not
    // 20.
    EXPECT_EQ(plan.TargetLevel, 2);
    EXPECT_EQ(plan.RequireLevel, 1);
    EXPECT_EQ(plan.Gold, 10);
}

}  // namespace
