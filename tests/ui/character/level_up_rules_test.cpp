/*
 * Checks how LevelUpRules::AutoChoice turns held materials and a needed value into a count per
 * UID, on plain data with no window or player state. A table of worked cases fixes the exact
 * choices. Two further tests fix its limits: when the filling material is shut out, and that no
 * count exceeds the stock.
 */
#include "ui/character/level_up_rules.h"

#include <gtest/gtest.h>

namespace {

using enum ITEM_GRADE;

// The item ID repeats the UID, so a UID given here must fit an int.
LevelMaterial Material(int64_t uid, int owned, ITEM_GRADE grade, int value, bool special = false) {
    return {.ItemID = int(uid), .UID = uid, .Owned = owned, .Grade = grade, .Value = value, .Special = special};
}

// For 3500, eleven rares of 300 give 3300 and four normals of 50 the other 200. For 400, one rare
// and the only normal reach just 350, so a second rare is taken and the normal is dropped.
TEST(LevelUpRules, TheAutomaticChoiceCoversTheNeedFromTheGradesDown) {
    const struct {
        const char* what;
        std::vector<LevelMaterial> held;
        int need;
        bool ascending;
        std::map<int64_t, int> chosen;
    } cases[] = {
        {"a finer material rounded down leaves the rest to the plainer one",
         {Material(1, 100, IG_RARE, 300), Material(2, 10, IG_NORMAL, 50)},
         3500,
         false,
         {{1, 11}, {2, 4}}},
        {"going up the grades, the plain one covers the need by itself",
         {Material(1, 100, IG_RARE, 300), Material(2, 100, IG_NORMAL, 50)},
         3500,
         true,
         {{2, 70}}},
        {"too few of everything: all is taken",
         {Material(1, 2, IG_RARE, 300), Material(2, 3, IG_NORMAL, 50)},
         3500,
         false,
         {{1, 2}, {2, 3}}},
        {"a spare finer material replaces plainer ones that were used up",
         {Material(1, 5, IG_RARE, 300), Material(2, 1, IG_NORMAL, 50)},
         400,
         false,
         {{1, 2}}},
        {"a material worth nothing is passed over",
         {Material(1, 9, IG_UNIQUE, 0), Material(2, 10, IG_NORMAL, 50)},
         100,
         false,
         {{2, 2}}},
        {"the filling material alone is taken once",
         {Material(1, 0, IG_NORMAL, 50), Material(9, 3, IG_UNIQUE, 100, true)},
         5000,
         false,
         {{9, 1}}},
        {"with an ordinary material held, the filling one is left",
         {Material(1, 200, IG_NORMAL, 50), Material(9, 3, IG_UNIQUE, 100, true)},
         500,
         false,
         {{1, 10}}},
    };
    // Whole maps are compared, so a material not taken must be absent, not present with a count of
    // zero.
    for (const auto& c : cases) EXPECT_EQ(LevelUpRules::AutoChoice(c.held, c.need, c.ascending, 0), c.chosen) << c.what;
}

TEST(LevelUpRules, AfterAnExtensionTheFillingMaterialIsNeverChosen) {
    const std::vector<LevelMaterial> held = {Material(9, 3, IG_UNIQUE, 100, true)};
    // The table above takes one of this material for the same need; the last argument, 0 there and
    // 1 here, shuts it out.
    EXPECT_TRUE(LevelUpRules::AutoChoice(held, 5000, false, 1).empty());
}

TEST(LevelUpRules, NoChosenCountPassesWhatIsHeld) {
    const std::vector<LevelMaterial> held = {Material(1, 3, IG_RARE, 300), Material(2, 4, IG_NORMAL, 250),
                                             Material(3, 2, IG_NORMAL, 40)};
    // The stock is worth 900 + 1000 + 80 = 1980, so 1900 nearly empties it and 5000 exceeds it.
    for (const int need : {100, 650, 1000, 1900, 5000})
        for (const auto& [uid, count] : LevelUpRules::AutoChoice(held, need, false, 0))
            EXPECT_LE(count, std::ranges::find(held, uid, &LevelMaterial::UID)->Owned) << need;
}

}  // namespace
