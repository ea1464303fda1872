/*
 * Checks which levels a full raise of a skill takes and what a set of levels costs together. The
 * tests build a small table of levels and pass it with the current level, a function that gives
 * the held count of an item, and the gold. Materials are counted as a running total over the
 * levels, while gold is compared with each level's own price.
 */
#include "ui/character/skill_enchant_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

constexpr int Book = 501, Crystal = 502;

// The rows point into the records, so a record must keep its address while more are added. A
// deque's push_back moves no element; a vector's could.
struct Levels {
    std::deque<CCharacterSkillEnchantTemplet> records;
    SkillEnchantRules::Rows rows;

    // With no crystals the second material's ID is 0, which marks the slot as empty. Returning the
    // table lets calls be chained.
    Levels& Add(int level, int price, int book, int crystal = 0) {
        records.push_back({.ID = level,
                           .BasicStar = 1,
                           .EnchantLevel = uint8_t(level),
                           .UpgradePrice = price,
                           .ItemID_1 = Book,
                           .ItemCnt_1 = book,
                           .ItemID_2 = crystal ? Crystal : 0,
                           .ItemCnt_2 = crystal});
        rows.emplace_back(&records.back());
        return *this;
    }
};

std::vector<int> LevelsOf(const SkillEnchantRules::Rows& rows) {
    std::vector<int> levels;
    for (const auto& row : rows) levels.push_back(row->EnchantLevel);
    return levels;
}

// Levels 2 to 5 need 10, 10, 3 and 4 books. Fifteen books pay for level 2, but level 3 would bring
// the total to 20. From level 3, seven books are just enough for 3 + 4.
TEST(SkillEnchantRules, AFullRaiseTakesTheLevelsThatTheHeldTotalsCover) {
    Levels table;
    // Listed out of order: the table's order is not the levels'.
    table.Add(3, 4000, 10).Add(2, 2000, 10).Add(4, 6000, 3).Add(5, 8000, 4, 2);
    const struct {
        const char* what;
        int level;
        std::map<int, int64_t> held;
        int64_t gold;
        std::vector<int> levels;
    } cases[] = {
        {"books for two levels of ten each, fifteen held: one level", 1, {{Book, 15}}, 100000, {2}},
        {"everything held but the crystals of the last level", 1, {{Book, 99}}, 100000, {2, 3, 4}},
        {"every level held", 1, {{Book, 99}, {Crystal, 2}}, 100000, {2, 3, 4, 5}},
        // Each of levels 2 to 4 alone is within 6000 gold, though not all together: all three are offered, and the
        // popup's confirm refuses the total.
        {"gold for each level alone but not for all together", 1, {{Book, 99}}, 6000, {2, 3, 4}},
        {"gold short of one level alone stops there", 1, {{Book, 99}}, 5000, {2, 3}},
        {"from the middle", 3, {{Book, 7}, {Crystal, 2}}, 100000, {4, 5}},
        {"nothing held", 1, {}, 100000, {}},
        {"at the last level", 5, {{Book, 99}, {Crystal, 9}}, 100000, {}},
    };
    for (const auto& c : cases) {
        // An item that the case does not list counts as none held.
        const auto held = [&c](int itemID) {
            const auto found = c.held.find(itemID);
            return found == c.held.end() ? int64_t(0) : found->second;
        };
        EXPECT_EQ(LevelsOf(SkillEnchantRules::FullEnchant(table.rows, c.level, held, c.gold)), c.levels) << c.what;
    }
}

TEST(SkillEnchantRules, TheTotalsAddEachMaterialOnceInTheOrderItFirstAppears) {
    Levels table;
    table.Add(4, 6000, 3).Add(5, 8000, 4, 2);
    const auto totals = SkillEnchantRules::TotalsOf(table.rows);
    // Level 4's empty crystal slot must add no entry; the books are 3 + 4.
    EXPECT_EQ(totals.Materials, (std::vector<std::pair<int, int64_t>>{{Book, 7}, {Crystal, 2}}));
    EXPECT_EQ(totals.Gold, 14000);
}

TEST(SkillEnchantRules, AMissingLevelEndsTheRaise) {
    Levels table;
    // Level 4 could be paid for, but it cannot be reached without level 3.
    table.Add(2, 100, 1).Add(4, 100, 1);
    EXPECT_EQ(LevelsOf(SkillEnchantRules::FullEnchant(
                  table.rows, 1, [](int) { return int64_t(99); }, 99999)),
              std::vector<int>{2});
}

}  // namespace
