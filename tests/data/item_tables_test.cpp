/*
 * Checks the lookups and sums built on the item, reward, crafting and item growth tables. A test
 * loads inline rows with LoadRows, often several tables in a row because one answer joins them,
 * and then asks the singleton that serves them. LoadRows replaces what its table held, so later
 * rows in a test do not mix with earlier ones. The last test runs on the sample tables instead and
 * checks that their curves have no holes.
 */
#include "data/items/item_tables.h"
#include "data/items/craft_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_records.h"
#include "data/items/reward_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"

#include <stdexcept>

using ItemTablesTest = TableTest;

TEST_F(ItemTablesTest, RewardGroupsKeepFileOrderAndFollowAReload) {
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="1" RandomGroupID="0" StaticGroupID="5,6"/>)");
    // A cell of 0 stands for no group, so the list is empty rather than holding one 0.
    EXPECT_TRUE(RewardTables::Instance().GetRewardTemplet(1)->RandomGroupIDList.empty());
    EXPECT_EQ(RewardTables::Instance().GetRewardTemplet(1)->StaticGroupIDList, (std::vector{5, 6}));

    // Loads the same file twice. If the index by group were only added to, group 5 would hold 7,
    // 3, 7, 3 after the second round.
    for (int load = 0; load < 2; ++load) {
        LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
                 R"(<Row ID="7" GroupID="5"/><Row ID="4" GroupID="6"/><Row ID="3" GroupID="5"/>)");
        EXPECT_EQ(RowIDs(CRewardGroupData::Instance().GetAllRewardItems(5)), (std::vector{7, 3}));
    }
    EXPECT_TRUE(CRewardGroupData::Instance().GetAllRewardItems(9).empty());

    // A preview's title reads as its key, and a preview without one as "undefined".
    LoadRows(TEMPLET_TYPE::RewardViewTemplet,
             R"(<Row ID="2" GroupID="1" NameID="VIEW_TITLE"/><Row ID="1" GroupID="1"/><Row ID="3" GroupID="4"/>)");
    EXPECT_EQ(RowIDs(RewardTables::Instance().GetRewardViewGroupTemplets(1)), (std::vector{2, 1}));
    EXPECT_EQ(RewardTables::Instance().GetRewardViewTemplet(2)->NameID(), "VIEW_TITLE");
    EXPECT_EQ(RewardTables::Instance().GetRewardViewTemplet(1)->NameID(), "undefined");
}

TEST_F(ItemTablesTest, AttendanceSetsAreFoundByTypeAndGroupInFileOrder) {
    LoadRows(TEMPLET_TYPE::AttendanceScheduleTemplet, R"(
        <Row ID="9" AttendanceType="ATT_EVENT_1" AttendanceGroup="2" StartDate="2030-04-02 06:30:00"/>
        <Row ID="4" AttendanceType="ATT_NEW"/>
        <Row ID="6" AttendanceType="ATT_EVENT_1" AttendanceGroup="1" StartDate="0"/>)");
    const auto& tables = RewardTables::Instance();
    // Without a group the first row of the type in file order wins: row 9 of group 2, although row
    // 6 has the lower group and ID.
    EXPECT_EQ(tables.GetAttendanceScheduleTemplet(ATTENDANCE_TYPE::ATT_EVENT_1)->ID, 9);
    EXPECT_EQ(tables.GetAttendanceScheduleTemplet(ATTENDANCE_TYPE::ATT_EVENT_1, 1)->ID, 6);
    // ATT_NEW has a row, but not in group 1; a group that is asked for is not dropped to find a
    // match.
    EXPECT_FALSE(tables.GetAttendanceScheduleTemplet(ATTENDANCE_TYPE::ATT_NEW, 1));
    EXPECT_FALSE(tables.GetAttendanceScheduleTemplet(ATTENDANCE_TYPE::ATT_RETURN));
    // A start date of 0 reads as the latest possible time, so such a schedule lies in the future
    // for any real date.
    EXPECT_EQ(tables.GetAttendanceScheduleTemplet(6)->StartDateTime, DateTime::Max());
    // The getter writes month, day and year with slashes, not the form in which the file gave the
    // date.
    EXPECT_EQ(tables.GetAttendanceScheduleTemplet(9)->StartDate(), "04/02/2030 06:30:00");
    EXPECT_EQ(RowIDs(tables.GetAttendanceScheduleTemplets()), (std::vector{9, 4, 6}));

    LoadRows(TEMPLET_TYPE::AttendanceRewardTemplet, R"(<Row ID="1" AttendanceScheduleID="9" Day="2"/>
        <Row ID="2" AttendanceScheduleID="6" Day="1"/><Row ID="3" AttendanceScheduleID="9" Day="1"/>)");
    // Rewards are filtered by schedule but not sorted by day: row 1 is for day 2 and still comes
    // before row 3 for day 1.
    EXPECT_EQ(RowIDs(tables.GetAttendanceRewardTemplets(9)), (std::vector{1, 3}));
}

TEST_F(ItemTablesTest, ShortcutsKeepTheAskedOrderAndATwiceListedThingThrows) {
    LoadRows(TEMPLET_TYPE::ItemShortcutTemplet, R"(<Row ID="2"/><Row ID="5"/>)");
    // ID 99 has no row and is left out without a gap, so the result can be shorter than the
    // request and its positions need not line up with it.
    EXPECT_EQ(RowIDs(ItemTables::Instance().GetItemShortcutTemplet({5, 99, 2})), (std::vector{5, 2}));

    LoadRows(TEMPLET_TYPE::ItemShortcutGroupTemplet, R"(<Defaults TypeID="8"/>
        <Row ID="1" Type="RIT_ITEM"/><Row ID="2" Type="RIT_ITEM"/><Row ID="3" Type="RIT_PIECE"/>)");
    EXPECT_EQ(ItemTables::Instance().GetItemShortcutGroupTemplet(8, REWARD_ITEM_TYPE::RIT_PIECE)->ID, 3);
    EXPECT_FALSE(ItemTables::Instance().GetItemShortcutGroupTemplet(9, REWARD_ITEM_TYPE::RIT_ITEM));
    // Rows 1 and 2 share the type and TypeID 8. The lookup expects one row and throws rather than
    // choosing; row 3 differs in type and is not affected.
    EXPECT_THROW(ItemTables::Instance().GetItemShortcutGroupTemplet(8, REWARD_ITEM_TYPE::RIT_ITEM), std::runtime_error);
}

// A recipe's result slots are read by index, with 0 for an empty slot; the two lookups that expect one recipe find
// it, answer nothing for none and throw when the table holds the combination twice.
TEST_F(ItemTablesTest, CraftRecipesReadTheirSlotsByIndexAndExpectOneRecipePerCombination) {
    LoadRows(TEMPLET_TYPE::ItemCraftTemplet, R"(<Defaults CraftType="ICT_WEAPON_FIRE" BasicStar="3"/>
        <Row ID="1" ItemSubType="ITS_EQUIP_WEAPON" RewardGroupID_0="40" RewardGroupID_1="41" RewardRate_1="250"/>
        <Row ID="2" ItemSubType="ITS_EQUIP_HELMET"/><Row ID="3" ItemSubType="ITS_EQUIP_HELMET"/>)");
    const auto& tables = CraftTables::Instance();
    EXPECT_EQ(tables.GetItemCraftTemplet(1)->RewardGroupID, (std::array{40, 41, 0, 0}));
    // The row gives a rate for slot 1 alone. The 250 must stay at index 1, where it lines up with
    // reward group 41, and not move up to the empty slot 0.
    EXPECT_EQ(tables.GetItemCraftTemplet(1)->RewardRate, (std::array{0, 250, 0, 0}));
    using enum ITEM_SUB_TYPE;
    EXPECT_EQ(tables.GetItemCraftTemplet(ITEM_CRAFT_TYPE::ICT_WEAPON_FIRE, ITS_EQUIP_WEAPON, 3)->ID, 1);
    // The star is part of the key: the weapon recipe is for 3 stars, so 4 finds nothing instead of
    // the nearest one.
    EXPECT_FALSE(tables.GetItemCraftTemplet(ITEM_CRAFT_TYPE::ICT_WEAPON_FIRE, ITS_EQUIP_WEAPON, 4));
    EXPECT_THROW(tables.GetItemCraftTemplet(ITEM_CRAFT_TYPE::ICT_WEAPON_FIRE, ITS_EQUIP_HELMET, 3), std::runtime_error);

    LoadRows(TEMPLET_TYPE::ItemCraftRecycleTemplet, R"(<Row ID="5" CategoryID="8" RewardPoints="100,300"
        RewardIDs="7,8"/><Row ID="6" CategoryID="9"/><Row ID="7" CategoryID="9"/>)");
    const auto recycle = tables.GetItemCraftRecycleTempletByCategoryID(8);
    EXPECT_EQ(recycle->RewardPointList, (std::vector{100, 300}));
    EXPECT_EQ(recycle->RewardIDList, (std::vector{7, 8}));
    EXPECT_FALSE(tables.GetItemCraftRecycleTempletByCategoryID(1));
    EXPECT_THROW(tables.GetItemCraftRecycleTempletByCategoryID(9), std::runtime_error);
}

TEST_F(ItemTablesTest, LobbyResourcesListOnlyShownRowsAndReadALightRotationOfThreeParts) {
    LoadRows(TEMPLET_TYPE::LobbyCustomResourceTemplet, R"(<Defaults Type="LRT_BGM" ShowList="True"/>
        <Row ID="1" CellLightRotation="10,20,30"/><Row ID="2" ShowList="False" CellLightRotation="10,20"/>
        <Row ID="3" Type="LRT_BACKGROUND"/><Row ID="4" CellLightRotation="1,2,3,4" SpecialCharacterID=""/>)");
    const auto& tables = ItemTables::Instance();
    // Row 2 is left out because it is not shown and row 3 because it is of another type. Both can
    // still be fetched by ID, as the loop below does.
    EXPECT_EQ(RowIDs(tables.GetLobbyCustomResourceTemplets(LobbyCustomResourceType::LRT_BGM)), (std::vector{1, 4}));
    EXPECT_EQ(tables.GetLobbyCustomResourceTemplet(1)->CellLightRotationVector3(), Vec3(10, 20, 30));
    // None of these has exactly three parts: row 2 has two, row 3 none and row 4 four. Such a
    // rotation becomes zero as a whole; the parts that are there are not used.
    for (const int id : {2, 3, 4})
        EXPECT_EQ(tables.GetLobbyCustomResourceTemplet(id)->CellLightRotationVector3(), Vec3(0));
    // An empty cell gives an empty list, not a list with one entry of 0.
    EXPECT_TRUE(tables.GetLobbyCustomResourceTemplet(4)->SpecialCharacterIDsList.empty());
}

TEST_F(ItemTablesTest, SubOptionLevelGroupZeroNamesNothing) {
    LoadRows(TEMPLET_TYPE::ItemSubOptionLevelTemplet, R"(<Row ID="1" GroupID="0"/><Row ID="2" GroupID="0"/>)");
    // Both rows carry group 0, yet asking for it gives nothing. They stay in the table and can be
    // reached by ID.
    EXPECT_TRUE(ItemTables::Instance().GetItemSubOptionLevelTempletFromGroup(0).empty());
    EXPECT_TRUE(ItemTables::Instance().GetItemSubOptionLevelTemplet(2));
}

TEST_F(ItemTablesTest, EnchantExperienceFollowsGradeStarAndRate) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_WEAPON" ItemGrade="IG_RARE" BasicStar="4"/>
        <Row ID="1"/><Row ID="2" ItemEnchantCostRate="1500"/><Row ID="3" BasicStar="7"/>)");
    LoadRows(TEMPLET_TYPE::ItemEnchantTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_WEAPON"/>
        <Row ID="1" EnchantLevel="0" Rare_4="9"/><Row ID="2" EnchantLevel="1" Rare_4="100" Rare_3="7"/>
        <Row ID="3" EnchantLevel="2" Rare_4="250"/><Row ID="4" EnchantLevel="3" Rare_4="450"/>
        <Row ID="5" EnchantLevel="11" Rare_4="900"/><Row ID="6" ItemSubType="ITS_EQUIP_ARMOR" EnchantLevel="1"/>)");

    // The table stores totals, and true returns them as they are. Levels 0 and 11 are left out,
    // and the armor row does not match the weapon's subtype.
    EXPECT_EQ(ItemGrowthTables::Instance().GetEnchantExpList(ItemTables::Instance().GetItemTemplet(1), true),
              (std::vector{100, 250, 450}));
    // With false each entry is the cost of one level, the difference from the total before it:
    // 100, 250 - 100 = 150 and 450 - 250 = 200.
    EXPECT_EQ(ItemGrowthTables::Instance().GetEnchantExpList(ItemTables::Instance().GetItemTemplet(1), false),
              (std::vector{100, 150, 200}));
    // The rate counts in thousandths, so 1500 multiplies by 1.5: 100 becomes 150, 250 becomes 375
    // and 450 becomes 675.
    EXPECT_EQ(ItemGrowthTables::Instance().GetEnchantExpList(ItemTables::Instance().GetItemTemplet(2), true),
              (std::vector{150, 375, 675}));
    // There is no column for a rare item of 7 stars. The list keeps an entry for each level found,
    // but with 0 in it.
    EXPECT_EQ(ItemGrowthTables::Instance().GetEnchantExpList(ItemTables::Instance().GetItemTemplet(3), true),
              (std::vector{0, 0, 0}));
    EXPECT_EQ(ItemGrowthTables::Instance().GetEnchantTemplet(2)->RequireExp("Rare_3", 0), 7);
    // The column name must match as a whole: Rare_33 is no column and gives 0, not the 7 of
    // Rare_3.
    EXPECT_EQ(ItemGrowthTables::Instance().GetEnchantTemplet(2)->RequireExp("Rare_33", 0), 0);

    // Any grade past rare reads the unique columns, a grade the list does not name included.
    LoadRows(TEMPLET_TYPE::ItemEnchantTemplet,
             R"(<Row ID="7" ItemSubType="ITS_EQUIP_WEAPON" EnchantLevel="1" Normal_2="5" Unique_2="40"/>)");
    const Row<CItemEnchantTemplet> level = ItemGrowthTables::Instance().GetEnchantTemplet(7);
    EXPECT_EQ(level->RequireExp(ITEM_GRADE::IG_NORMAL, 2, 0), 5);
    EXPECT_EQ(level->RequireExp(ITEM_GRADE::IG_UNIQUE, 2, 0), 40);
    EXPECT_EQ(level->RequireExp(ITEM_GRADE::IG_COUNT, 2, 0), 40);
    EXPECT_EQ(level->RequireExp(ITEM_GRADE(7), 2, 0), 40);
}

TEST_F(ItemTablesTest, MergeLinesRunThroughTheItemAndEndAtACycle) {
    LoadRows(TEMPLET_TYPE::ItemMergeTemplet, R"(
        <Row ID="3" ItemID="12" ResultItemID="13"/><Row ID="2" ItemID="11" ResultItemID="12"/>
        <Row ID="1" ItemID="10" ResultItemID="11"/><Row ID="4" ItemMergeType="IMT_SPLIT" ItemID="12" ResultItemID="11"/>
        <Row ID="5" ItemID="20" ResultItemID="21"/><Row ID="6" ItemID="21" ResultItemID="20"/>)");

    // Asked for an item in the middle, the search goes back to the start of the line, item 10, and
    // then lists the steps forward. Row 4 also starts at item 12 but is a split.
    EXPECT_EQ(RowIDs(ItemGrowthTables::Instance().GetItemMergeList(12, true)), (std::vector{1, 2, 3}));
    EXPECT_EQ(RowIDs(ItemGrowthTables::Instance().GetItemMergeList(12, false)), (std::vector{4}));
    // Item 21 leads back to 20, where the walk began. It must stop there with each row listed
    // once, or it would never end.
    EXPECT_EQ(RowIDs(ItemGrowthTables::Instance().GetItemMergeList(20, true)), (std::vector{5, 6}));
}

TEST_F(ItemTablesTest, SmeltingMaterialsStopAtTheLimitThatASingularityStepRaises) {
    LoadRows(TEMPLET_TYPE::ItemSmeltingTemplet, R"(<Row ID="1" BasicStar="6" ItemGrade="IG_UNIQUE" MaterialCount1="1"
        MaterialCount6="6" MaterialCount7="7" MaterialCount8="8" MaterialCount9="9"/>)");
    LoadRows(TEMPLET_TYPE::SingularityEquipEnchantTemplet,
             R"(<Row ID="1" ItemSubType="ITS_EQUIP_WEAPON" EnchantType="SET_ENCHANT" AddSmeltingCount="2"/>)");
    const auto& tables = ItemGrowthTables::Instance();
    const auto smelting = tables.GetItemSmeltingTemplet(6, ITEM_GRADE::IG_UNIQUE);
    // Done is the number of smeltings already made, so the next one reads column Done + 1: after 5
    // it is MaterialCount6. The limit is 6, and step 1 adds 2. With 8 done the answer is therefore
    // 0 although MaterialCount9 is filled, and a negative number gives 0 too.
    const struct {
        int Done, Step, Count;
    } cases[] = {{0, 0, 1}, {5, 0, 6}, {6, 0, 0}, {6, 1, 7}, {7, 1, 8}, {8, 1, 0}, {-1, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(tables.GetItemSmeltingMaterialCount(smelting, c.Done, c.Step), c.Count) << c.Done << " " << c.Step;
}

TEST_F(ItemTablesTest, GemSlotsAddUpToALevel) {
    const auto subType = ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE;
    LoadRows(TEMPLET_TYPE::SpecialEquipEnchantTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_EXCLUSIVE"/>
        <Row ID="1" EnchantLevel="0" GemSlot="1"/><Row ID="2" EnchantLevel="5" GemSlot="2"/>)");
    EXPECT_EQ(ItemGrowthTables::Instance().GetSpecialEquipEnchantGemSlotCount(subType, 4), 1);
    // A row's slots are added to those of the levels below: 1 from level 0 and 2 from level 5 make
    // 3, while level 4 has just the first.
    EXPECT_EQ(ItemGrowthTables::Instance().GetSpecialEquipEnchantGemSlotCount(subType, 5), 3);
    EXPECT_EQ(ItemGrowthTables::Instance().GetMaxGetSlotCount(subType), 3);
    // No gems are loaded here, and without them the highest grade is -1.
    EXPECT_EQ(ItemGrowthTables::Instance().GetGemMaxGrade(), -1);
}

TEST_F(ItemTablesTest, TheSampleCurvesRiseForEveryGradeAndStar) {
    LoadSampleTables();
    EXPECT_EQ(ItemGrowthTables::Instance().GetGemMaxGrade(), 6);

    // Built by hand and not taken from the table, so the loops can run through grades and stars
    // that no loaded item may have.
    CItemTemplet item;
    item.ItemSubType = ITEM_SUB_TYPE::ITS_EQUIP_SHOES;
    for (int grade = 0; grade < int(ITEM_GRADE::IG_COUNT); ++grade) {
        item.ItemGrade = ITEM_GRADE(grade);
        // The item's own star is the loop counter, so the lookups below see the new star without a
        // copy.
        for (item.BasicStar = 1; item.BasicStar <= 6; ++item.BasicStar) {
            const std::vector<int> steps = ItemGrowthTables::Instance().GetEnchantExpList(&item, false);
            // Must end the test on a mismatch, because taking the minimum of an empty list is
            // undefined.
            ASSERT_EQ(steps.size(), 10u);
            // These are the costs of single levels. A missing column or a total that does not rise
            // would show up as 0 or less.
            EXPECT_GT(std::ranges::min(steps), 0);
            EXPECT_TRUE(
                ItemGrowthTables::Instance().GetEnchantExpAcquire(item.ItemSubType, item.ItemGrade, item.BasicStar));
            EXPECT_TRUE(ItemGrowthTables::Instance().GetBreakLimitTemplet(item.BasicStar, item.ItemGrade));
        }
    }
}
