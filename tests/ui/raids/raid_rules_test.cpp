#include "assets/content_test.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "ui/raids/raid.h"
#include "ui/raids/raid_crafting.h"

#include <map>

namespace {

using RaidRulesTest = ContentTest;

WSPveInfo Cleared(int level) { return {.DungeonMode = int(DUNGEON_MODE::DM_RAID_1), .DungeonLevel = level}; }

TEST_F(RaidRulesTest, LevelsOpenUpToOnePastTheHighestCleared) {
    const WSPveInfo four = Cleared(4);
    for (int level = 1; level <= 5; ++level) EXPECT_TRUE(RaidRules::IsLevelOpen(level, &four)) << level;
    EXPECT_FALSE(RaidRules::IsLevelOpen(6, &four));
    // Without any progress only the first level is open.
    EXPECT_TRUE(RaidRules::IsLevelOpen(1, nullptr));
    EXPECT_FALSE(RaidRules::IsLevelOpen(2, nullptr));
}

TEST_F(RaidRulesTest, AnAskedLevelThatIsNotOpenLeadsToTheNextToClear) {
    const auto& groups = DungeonGroupTables::Instance();
    const auto fourth = groups.GetPVEGroupTemplet(DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_EARTH, 4);
    ASSERT_TRUE(fourth);
    const WSPveInfo one = Cleared(1);
    EXPECT_EQ(RaidRules::OpenGroupFor(fourth, &one)->Level, 2);
    const WSPveInfo three = Cleared(3);
    EXPECT_EQ(RaidRules::OpenGroupFor(fourth, &three)->Level, 4);
    // A boss never played shows the level asked, locked in the list.
    EXPECT_EQ(RaidRules::OpenGroupFor(fourth, nullptr)->Level, 4);
}

TEST_F(RaidRulesTest, TheListSelectsTheAskedDungeonElseTheFirstNotClearedElseTheLast) {
    const std::vector<int> dungeons = {11, 12, 13, 14};
    const WSPveInfo two = Cleared(2);
    const WSPveInfo all = Cleared(4);
    struct Case {
        int asked;
        const WSPveInfo* progress;
        int maxLevel;
        int index;
    } cases[] = {
        {13, &two, 20, 2},     // the asked one, wherever progress stands
        {0, &two, 20, 2},      // the first not cleared
        {99, nullptr, 20, 0},  // an unknown dungeon, no progress: the first
        {0, &all, 20, 3},      // everything cleared: the last
        {0, &all, 3, 2},       // the game's cap on levels comes first
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaidRules::SelectIndex(dungeons, c.asked, c.progress, c.maxLevel), c.index) << c.asked;
    EXPECT_EQ(RaidRules::SelectIndex({}, 0, &two, 20), -1);
}

TEST_F(RaidRulesTest, PossiblePiecesAreTheFewestThatTheMaterialsAndTheGoldMake) {
    const std::map<int, int64_t> held = {{1, 25}, {2, 40}};
    const auto have = [&](int id) { return held.contains(id) ? held.at(id) : 0; };
    const std::vector<CraftMaterial> recipe = {{1, 10}, {2, 15}};
    EXPECT_EQ(RaidCraftRules::PossibleCount(recipe, 1000, 5000, have), 2);
    EXPECT_EQ(RaidCraftRules::PossibleCount(recipe, 1000, 1500, have), 1);  // the gold runs out first
    EXPECT_EQ(RaidCraftRules::PossibleCount(recipe, 1000, 999, have), 0);
    // More than the count box's ten is still counted.
    EXPECT_EQ(RaidCraftRules::PossibleCount({{1, 2}}, 10, 1000000, have), 12);
    // A material of no count stops nothing, and a free recipe is not divided by.
    EXPECT_EQ(RaidCraftRules::PossibleCount({{1, 0}, {2, 20}}, 0, 0, have), 2);
}

TEST_F(RaidRulesTest, TheChosenOptionGoesToTheFieldOfTheKindsFamily) {
    using enum ITEM_SUB_TYPE;
    struct Case {
        ITEM_SUB_TYPE kind;
        int option;
        int64_t additive;
        int selOption, select;
        std::string additionUID;
    };
    for (const Case& c :
         {Case{ITS_EQUIP_GLOVES, 3, 77, 0, 3, "77"}, Case{ITS_EQUIP_WEAPON, 3, 77, 3, 0, "77"},
          Case{ITS_EQUIP_ACCESSORY, 0, 0, 0, 0, "0"}, Case{ITS_MATERIAL_CRAFT_ADDTION_2, 3, 0, 0, 0, "0"}}) {
        const auto request = RaidCraftRules::CraftRequest(501, 2, c.kind, c.option, c.additive);
        EXPECT_EQ(request.CraftID, 501);
        EXPECT_EQ(request.Count, 2);
        EXPECT_EQ(request.SelOptionID, c.selOption) << EnumName(c.kind);
        EXPECT_EQ(request.SelectID, c.select) << EnumName(c.kind);
        EXPECT_EQ(request.AdditionItemUID, c.additionUID) << EnumName(c.kind);
    }
}

TEST_F(RaidRulesTest, TheKindArrowsStopAtBothEnds) {
    EXPECT_EQ(RaidCraftRules::StepCursor(0, 4, -1), 0);
    EXPECT_EQ(RaidCraftRules::StepCursor(3, 4, 1), 3);
    EXPECT_EQ(RaidCraftRules::StepCursor(1, 4, 1), 2);
    EXPECT_EQ(RaidCraftRules::StepCursor(0, 0, 1), 0);
    EXPECT_EQ(RaidCraftRules::KindsOf(DUNGEON_MODE::DM_RAID_2).size(), 2u);
    EXPECT_TRUE(RaidCraftRules::KindsOf(DUNGEON_MODE::DM_GOLD).empty());
}

}  // namespace
