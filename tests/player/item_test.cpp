/*
 * Checks items from their server record to the hero that wears them. One group builds single items
 * from small hand-written tables and traces levels, prices, option values, scores and the
 * materials that a reset or a dissolve gives back. Another drives the inventory: totals, freed
 * places, presets, new marks and the links between an item and its wearer. The AutoEquipTest cases
 * then check which piece the inventory picks for a hero, and the last ones which buffs a worn
 * piece hands to the hero's skill manager. Rows are loaded before the items that depend on them,
 * because an item takes its values from the tables when it is made.
 */
#include "base/format.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/buff_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "support/engine_test.h"
#include "ui/display/display_item.h"

namespace {

struct ItemTest : EngineTest {
    ItemTest() { LoadSampleTables(); }

    // The defaults describe a single item that was never enchanted, so a test names only what
    // matters to it.
    static WSItemData Record(int64_t uid, int id, int quantity = 1, int exp = 0) {
        WSItemData data;
        data.ItemUID = uid;
        data.ItemID = id;
        data.Quantity = quantity;
        data.Exp = exp;
        return data;
    }

    // Separate from the player's inventory; the heroes it equips still come from the player's
    // characters.
    CItemInventory Inventory;
};

TEST_F(ItemTest, OnlyAddedExperienceIsPaidForAtThePriceOfItsLevel) {
    // The columns hold running totals: 100, 250, 450 and 700 experience for levels 1 to 4.
    LoadRows(TEMPLET_TYPE::ItemEnchantTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_WEAPON" UpgradePricePerExp="2"/>
        <Row ID="1" EnchantLevel="1" Normal_1="100"/> <Row ID="2" EnchantLevel="2" Normal_1="250"/>
        <Row ID="3" EnchantLevel="3" Normal_1="450"/> <Row ID="4" EnchantLevel="4" Normal_1="700" UpgradePricePerExp="3"/>)");
    const CItem blade(10201, 1);
    const auto after = [&](int added) {
        const EnchantProgress progress = blade.GetEnchantLevel(300, added);
        return std::array<int, 4>{progress.Level, progress.RemainExp, progress.RequireExp, progress.Price};
    };
    // At 300 the blade is 50 past the 250 of level 2 and the next step is 450 - 250 = 200 long;
    // the 300 it already had cost nothing here.
    EXPECT_EQ(after(0), (std::array{2, 50, 200, 0}));
    EXPECT_EQ(after(100), (std::array{2, 150, 200, 200}));
    // From 300 to 450 are 150 points at 2, from 450 to 700 are 250 points at 3: 300 + 750 = 1050.
    // The price is that of the level being climbed to. At the last level the step shown is its
    // own, 700 - 450 = 250.
    EXPECT_EQ(after(400), (std::array{4, 0, 250, 1050}));
    // The 100 points past the last level are kept as a remainder but not charged.
    EXPECT_EQ(after(500), (std::array{4, 100, 250, 1050}));
}

TEST_F(ItemTest, TheEnchantLevelReadsTheColumnOfGradeAndStarAndSkipsMostSpecialItems) {
    // With 150 experience, a threshold of 100 is passed and one of 900 is not, so the level tells
    // which column was read. Rare_6 is filled in for the exclusive item, so its level 0 comes from
    // the rule for special items and not from an empty column.
    LoadRows(TEMPLET_TYPE::ItemEnchantTemplet, R"(<Defaults UpgradePricePerExp="1"/>
        <Row ID="1" ItemSubType="ITS_EQUIP_WEAPON" EnchantLevel="1" Normal_6="100" Unique_6="900"/>
        <Row ID="2" ItemSubType="ITS_EQUIP_EXCLUSIVE" EnchantLevel="1" Rare_6="100" Unique_6="100"/>)");
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" BasicStar="6"/>
        <Row ID="1" ItemSubType="ITS_EQUIP_WEAPON" ItemGrade="IG_COUNT"/>
        <Row ID="2" ItemSubType="ITS_EQUIP_EXCLUSIVE" ItemGrade="IG_RARE"/>
        <Row ID="3" ItemSubType="ITS_EQUIP_EXCLUSIVE" ItemGrade="IG_UNIQUE"/>)");
    // A grade outside the four reads the normal column; a special item below six unique stars keeps level 0.
    const std::array<std::pair<int, int>, 3> levelByRecord{{{1, 1}, {2, 0}, {3, 1}}};
    for (const auto& [id, level] : levelByRecord) EXPECT_EQ(CItem(Record(1, id, 1, 150)).EnchantLevel, level) << id;
}

TEST_F(ItemTest, OptionsGrowAndEmptyPlacesAreKept) {
    WSItemData data = Record(1, 10203, 1, 300);
    // The 0 among the main options is dropped, while a 0 among the sub options stays in the gem
    // list, so that the places behind it keep their numbers.
    data.OptionList = {3, 0};
    data.SubOptionList = std::vector<WSSubOption>{{0, 0, 0}, {901, 2, 0}, {904, 9, 0}};
    const CItem sword(data);

    ASSERT_EQ(sword.m_MainOptionList.size(), 1u);
    EXPECT_EQ(sword.m_MainOptionList[0]->OptionValue(), 176);
    EXPECT_EQ(sword.m_SubOptionListForGemIndex, (std::vector{0, 901, 904}));
    EXPECT_EQ(sword.m_SubOptionList.at(0)->OptionValue(), 90);
    EXPECT_EQ(sword.m_SubOptionList.at(1)->OptionValue(), 14);
    EXPECT_FLOAT_EQ(sword.AutoEquipPointMain, 0.2f);
    EXPECT_FALSE(sword.CanSell());
}

// A copy shares the options of its source but owns its gem places and its exclusive and singularity options; the
// record that it writes back holds its options in order, without the singularity option.
TEST_F(ItemTest, ACopyOwnsItsGemPlacesAndSpecialOptionsAndItsRecordHoldsItsOptionsInOrder) {
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(<Row ID="7" GroupID="8" Level="1"/>)");
    WSItemData data = Record(5, 10203, 1, 300);
    data.OptionList = {3};
    data.SubOptionList = std::vector<WSSubOption>{{901, 2, 1}, {904, 9, 0}};
    data.SingularityOptionID = 7;
    data.IsLock = true;
    CItem sword(data);
    // Set by hand, since this sword's record brings no exclusive stat of its own. The base level
    // is 1 and the level 3, and the copy must keep the two apart.
    sword.m_ExclusiveStatOption = MakeShared<CItemSubOptionData>(901, 1, 3);

    const Shared<CItem> copy = sword.Clone();
    // These lists hold shared pointers, so equal lists mean the very same option objects and not
    // merely equal values.
    EXPECT_EQ(copy->m_MainOptionList, sword.m_MainOptionList);
    EXPECT_EQ(copy->m_SubOptionList, sword.m_SubOptionList);
    ASSERT_TRUE(copy->m_ExclusiveStatOption && copy->m_SingularityOption);
    EXPECT_NE(copy->m_ExclusiveStatOption, sword.m_ExclusiveStatOption);
    EXPECT_EQ(copy->m_ExclusiveStatOption->m_nLevel, 3);
    EXPECT_EQ(copy->m_ExclusiveStatOption->m_nBaseLevel, 1);
    EXPECT_NE(copy->m_SingularityOption, sword.m_SingularityOption);
    EXPECT_EQ(copy->m_SingularityOption->ID(), 7);
    // Emptying a gem place on the copy must not take the gem from the source.
    copy->m_SubOptionListForGemIndex[0] = 0;
    EXPECT_EQ(sword.m_SubOptionListForGemIndex, (std::vector{901, 904}));

    const WSItemData written = sword.GetWSItemData();
    EXPECT_EQ(written.ItemUID, 5);
    EXPECT_EQ(written.ItemID, 10203);
    EXPECT_EQ(written.Exp, 300);
    EXPECT_TRUE(written.IsLock);
    EXPECT_EQ(written.OptionList, std::vector{3});
    ASSERT_TRUE(written.SubOptionList);
    ASSERT_EQ(written.SubOptionList->size(), 2u);
    EXPECT_EQ(written.SubOptionList->at(0).OptionID, 901);
    EXPECT_EQ(written.SubOptionList->at(0).Level, 2);
    EXPECT_EQ(written.SubOptionList->at(0).BaseLevel, 1);
    EXPECT_EQ(written.SingularityOptionID, 0) << "the singularity option is not written back";
}

TEST_F(ItemTest, OptionValuesGrowInSinglePrecisionAndStopAtTheirCap) {
    // Option 77 has no factor and is only scaled by what the constructor is given; option 78 grows
    // by 3 a level and has a cap of 25.
    LoadRows(TEMPLET_TYPE::ItemOptionTemplet, R"(<Row ID="77" OptionValue="100"/>
        <Row ID="78" OptionValue="10" OptionFactor="3" OptionMaxValue="25"/>)");
    // 100 x 1.5 x 1.1 = 165.
    EXPECT_EQ(CItemMainOption(77, 0.5f, 0.1f).OptionValue(), 165);
    // The extra 0.25 joins the 0.5 before the second factor: 100 x 1.75 x 1.1 = 192.5, and the
    // fraction is cut off. Multiplied on its own it would give 206.
    EXPECT_EQ(CItemMainOption(77, 0.5f, 0.1f, nullptr, 0.25f).OptionValue(), 192);
    // 10 + 3 x 4 = 22 is below the cap; at level 6, 10 + 18 = 28 is held at 25.
    EXPECT_EQ(CItemSubOptionData(78, 0, 4).OptionValue(), 22);
    EXPECT_EQ(CItemSubOptionData(78, 0, 6).OptionValue(), 25);
}

// The score weighs grade, star and limit breaks, and every enchant level above the first adds to it.
TEST_F(ItemTest, TheAutoEquipScoreWeighsGradeStarLimitBreakAndEnchant) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"/>
        <Row ID="1" ItemGrade="IG_UNIQUE" BasicStar="6"/> <Row ID="2" ItemGrade="IG_MAGIC" BasicStar="2"/>
        <Row ID="3" ItemGrade="IG_NORMAL" BasicStar="7"/> <Row ID="4" ItemGrade="IG_RARE" BasicStar="4"/>)");
    LoadRows(TEMPLET_TYPE::ItemOptionTemplet, R"(<Row ID="77" OptionValue="100"/>)");
    struct Case {
        int ID, BreakLimit, Enchant;
        float Score;
    };
    for (const Case c : {Case{1, 0, 10, 0.92f}, Case{1, 0, 0, 0.12f}, Case{2, 2, 1, 0.0441f}, Case{3, 5, 1, 0.0216f},
                         Case{4, 6, 1, 0.108f}, Case{4, 1, 3, 0.1944f}}) {
        CItem item(c.ID, 1);
        // Limit breaks and enchant level go in before the options, because the score is worked out
        // while the options are initialised; set afterwards, they would not count.
        item.BreakLimitCount = uint8_t(c.BreakLimit);
        item.EnchantLevel = uint8_t(c.Enchant);
        item.InitializeOptionData({77}, {});
        EXPECT_NEAR(item.AutoEquipPointMain, c.Score, 1e-6) << c.ID << " " << c.BreakLimit << " " << c.Enchant;
        // Initialising again without a main option must clear the score of the call before, not
        // leave it standing.
        item.InitializeOptionData({}, {});
        EXPECT_EQ(item.AutoEquipPointMain, 0) << "without a main option";
    }
}

TEST_F(ItemTest, AnEnchantedExclusiveItemTakesItsUniqueOptionsUpToItsLevelAndOnlyANewLevelReplacesItsStat) {
    // Experience of 50 reaches level 5, and 0 stays below the first row, at level 0.
    LoadRows(TEMPLET_TYPE::ItemEnchantTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_EXCLUSIVE"/>
        <Row ID="1" EnchantLevel="1" Unique_6="10"/> <Row ID="2" EnchantLevel="4" Unique_6="40"/>
        <Row ID="3" EnchantLevel="5" Unique_6="50"/>)");
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="8" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_EXCLUSIVE"
        ItemGrade="IG_UNIQUE" BasicStar="6" UniqueOptionIDList="1,2,3"/>)");
    LoadRows(TEMPLET_TYPE::ItemOptionTemplet, R"(<Row ID="80" GroupID="8" OptionValue="5" OptionFactor="2"
        OptionMaxValue="99"/>)");
    // Options 1 and 2 share group 5, so the higher level takes the place of the lower; option 3
    // has a group of its own and is marked as an addition, so it stands beside them.
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(<Row ID="1" GroupID="5" Level="1"/>
        <Row ID="2" GroupID="5" Level="4"/> <Row ID="3" GroupID="6" Level="4" IsAdd="True"/>)");
    const auto held = [](const CItem& item) {
        std::vector<std::pair<int, int>> options;
        for (const auto& option : item.m_UniqueOptionList) options.emplace_back(option->ID(), option->BuffLevel);
        return options;
    };

    CItem relic(Record(1, 8, 1, 50));
    EXPECT_EQ(held(relic), (std::vector<std::pair<int, int>>{{2, 4}, {3, 4}})) << "level 4 replaces level 1";
    ASSERT_TRUE(relic.m_ExclusiveStatOption);
    // Base 5 plus a factor of 2 for each of the 5 levels: 5 + 2 x 5 = 15.
    EXPECT_EQ(relic.m_ExclusiveStatOption->OptionValue(), 15);

    // Holding the old stat keeps its memory in use, so a new stat cannot land on the same address
    // and pass for the old one in the last comparison.
    const auto stat = relic.m_ExclusiveStatOption;
    relic.Initialize(Record(1, 8, 1, 0));
    // Even at enchant level 0 the option of level 1 is given.
    EXPECT_EQ(held(relic), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(relic.m_ExclusiveStatOption, stat) << "level 0 makes no stat, so the last one stays";
    // 100 experience is past the last row and stops at level 5 again, so the value is 15 as before
    // and only the object differs.
    relic.Initialize(Record(1, 8, 1, 100));
    ASSERT_TRUE(relic.m_ExclusiveStatOption);
    EXPECT_EQ(relic.m_ExclusiveStatOption->OptionValue(), 15);
    EXPECT_NE(relic.m_ExclusiveStatOption, stat);
}

TEST_F(ItemTest, ASetBonusTakesTheColumnsOfItsSize) {
    LoadRows(TEMPLET_TYPE::BuffTemplet,
             R"(<Row ID="1" BuffID="pair" Level="2"/> <Row ID="2" BuffID="whole" Level="5"/>)");
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet,
             R"(<Row ID="1" GroupID="1" BuffID_2P="pair" BuffLevel_2P="1" BuffID_4P="whole" BuffLevel_4P="4"/>)");
    // Size, expected level, expected buff. Three pieces still read the two-piece columns. The
    // levels found, 2 and 5, are those of the buff rows and lie one above the numbers in the
    // columns.
    const std::array<std::tuple<int, int, std::string>, 5> bySize{
        {{0, 0, ""}, {1, 0, ""}, {2, 2, "pair"}, {3, 2, "pair"}, {4, 5, "whole"}}};
    for (const auto& [size, level, buff] : bySize) {
        const auto bonus = CItemSpecialOption::ForSet(1, size);
        // Below two pieces the bonus is still an object, with level 0 and no buffs, so it can be
        // read without a null test.
        EXPECT_EQ(bonus->BuffLevel, level) << size;
        EXPECT_EQ(bonus->BuffTempletList.empty() ? "" : bonus->BuffTempletList.front()->BuffID, buff) << size;
    }
}

// The set-enchant row raises the level cap once; the cap is kept even when the tables change under it.
TEST_F(ItemTest, TheLevelCapTakesTheSetEnchantRaiseAndKeepsIt) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="9" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"/>)");
    const auto raise = [](int levels) {
        LoadRows(TEMPLET_TYPE::SingularityEquipEnchantTemplet,
                 Format(R"(<Row ID="1" ItemSubType="ITS_EQUIP_WEAPON" EnchantType="SET_ENCHANT" AddMaxLevel="{0}"/>)",
                        levels));
    };
    raise(5);
    const CItem blade(9, 1);
    // The cap of 10 and the 5 that the row adds.
    EXPECT_EQ(blade.MaxLevel(), 15);
    raise(0);
    EXPECT_EQ(blade.MaxLevel(), 15);
}

// Any enchant experience keeps an item from the shop, even one still at level 0.
TEST_F(ItemTest, AnItemWithAnyEnchantExperienceCannotBeSold) {
    LoadRows(TEMPLET_TYPE::ItemTemplet,
             R"(<Row ID="9" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON" CanSell="true"/>)");
    CItem blade(9, 1);
    EXPECT_TRUE(blade.CanSell());
    // Written straight to the field, which leaves the level alone, so the refusal can only come
    // from the experience.
    blade.EnchantExp = 1;
    EXPECT_EQ(blade.EnchantLevel, 0);
    EXPECT_FALSE(blade.CanSell());
}

TEST_F(ItemTest, OopartsDissolveOnlyWithoutGemsAndTellTheirRecordSo) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="9" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_OOPARTS"/>)");
    CItem relic(9, 1);
    relic.m_SubOptionListForGemIndex = {901};
    EXPECT_FALSE(relic.CanDissolve());
    // The record allows dissolving even while this item refuses: the gem is the item's own
    // obstacle, not one of its kind.
    EXPECT_TRUE(relic.Templet->CanDissolve);

    // A place holding 0 is an empty one and does not count as a gem.
    relic.m_SubOptionListForGemIndex = {0};
    EXPECT_TRUE(relic.CanDissolve());
    // With the gems out of the way, the lock alone is enough to refuse.
    relic.IsLock = true;
    EXPECT_FALSE(relic.CanDissolve());
}

TEST_F(ItemTest, AResetReturnsTheLargestMaterialsFirst) {
    WSItemData data = Record(1, 10203, 1, 2170);
    data.BreakLimitLevel = 2;
    std::vector<std::pair<int, int64_t>> lines;
    const auto returned = CItem(data).GetResetReturnMaterials();
    for (const auto& line : returned) lines.emplace_back(line->m_nTempletID, line->m_nCount);
    ASSERT_FALSE(returned.empty());
    EXPECT_EQ(returned.back()->m_eRewardItemType, UI_REWARD_ITEM_TYPE::UIT_ASSET) << "the gold comes last";
    // The materials for the experience come first, then 2 of the limit break material for the 2
    // limit breaks, then the gold.
    EXPECT_EQ(lines, (decltype(lines){{21102, 2}, {21101, 3}, {21107, 2}, {int(ASSET_TYPE::AT_GOLD), 22710}}));
}

TEST_F(ItemTest, AResetReturnsTheLimitBreakMaterialOfTheGradeAndSlot) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" BasicStar="6"/>
        <Row ID="31" ItemSubType="ITS_EQUIP_WEAPON" ItemGrade="IG_UNIQUE"/>
        <Row ID="32" ItemSubType="ITS_EQUIP_HELMET" ItemGrade="IG_UNIQUE"/>
        <Row ID="33" ItemSubType="ITS_EQUIP_SHOES" ItemGrade="IG_UNIQUE"/>
        <Row ID="34" ItemSubType="ITS_EQUIP_HELMET" ItemGrade="IG_RARE"/>
        <Row ID="35" ItemSubType="ITS_EQUIP_ACCESSORY" ItemGrade="IG_UNIQUE"/>)");
    // Among the unique pieces, weapon and accessory share one material and helmet and shoes
    // another; the rare helmet gets a third, so neither grade nor slot is enough alone.
    const std::vector<std::pair<int, int>> materialByRecord = {
        {31, 21107}, {32, 21127}, {33, 21127}, {34, 21106}, {35, 21107}};
    for (const auto& [id, material] : materialByRecord) {
        WSItemData data = Record(1, id);
        data.BreakLimitLevel = 2;
        const auto returned = CItem(data).GetResetReturnMaterials();
        // Without experience there are no enchant materials, which leaves the limit break
        // material, one for each level, and the gold.
        ASSERT_EQ(returned.size(), 2u) << id;
        EXPECT_EQ(returned[0]->m_nTempletID, material) << id;
        EXPECT_EQ(returned[0]->m_nCount, 2) << id;
        EXPECT_EQ(returned[0]->m_eRewardItemType, UI_REWARD_ITEM_TYPE::UIT_ITEM) << id;
        EXPECT_EQ(returned[1]->m_eRewardItemType, UI_REWARD_ITEM_TYPE::UIT_ASSET) << id;
    }
}

TEST_F(ItemTest, DissolvingASpecialItemReturnsItsSummedEnchantMaterialsByTheShareOfItsLevel) {
    LoadRows(TEMPLET_TYPE::ItemEnchantTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_EXCLUSIVE" UpgradePricePerExp="10"/>
        <Row ID="1" EnchantLevel="1" Unique_6="10"/> <Row ID="2" EnchantLevel="2" Unique_6="20"/>
        <Row ID="3" EnchantLevel="3" Unique_6="30" UpgradePriceRestoration="0.8"/>)");
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="8" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_EXCLUSIVE"
        ItemGrade="IG_UNIQUE" BasicStar="6"/>)");
    // At level 3 the rows of levels 1 to 3 are summed and the row of level 4 is not reached.
    // Material 503 has a count of 0 and gives no line.
    LoadRows(TEMPLET_TYPE::SpecialEquipEnchantTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_EXCLUSIVE"/>
        <Row ID="1" EnchantLevel="1" RequireMaterial1="500" MaterialCount1="2" RequireMaterial2="501" MaterialCount2="1"/>
        <Row ID="2" EnchantLevel="2" RequireMaterial1="501" MaterialCount1="4" RequireMaterial2="503" MaterialCount2="0"/>
        <Row ID="3" EnchantLevel="3" RequireMaterial1="502" MaterialCount1="1" RequireMaterial2="500" MaterialCount2="1"/>
        <Row ID="4" EnchantLevel="4" RequireMaterial1="500" MaterialCount1="9"/>)");

    std::vector<std::pair<int, int64_t>> lines;
    for (const auto& line : CItem(Record(1, 8, 1, 30)).GetMaterialReduction())
        lines.emplace_back(line->m_nTempletID, line->m_nCount);
    // The share is applied to the sums and rounded down: 501 has 1 + 4 = 5, of which 0.8 is 4; 500
    // has 2 + 1 = 3, which gives 2.4 and so 2; 502 has 1, which gives 0 and still keeps its line.
    // The gold is 30 points at 10, 300, of which 0.8 is 240.
    EXPECT_EQ(lines, (decltype(lines){{501, 4}, {500, 2}, {502, 0}, {0, 240}})) << "the gold of 300 exp comes last";
    // An item that was never enchanted returns nothing at all, not even a gold line of 0.
    EXPECT_TRUE(CItem(Record(2, 8)).GetMaterialReduction().empty());
}

// 2,750 exp at a share of 0.8 splits 2,200 exp, the largest material first; the singularity's materials come back by
// the enchant share and its gold by the share of its last enhance step, or of its set step before any.
TEST_F(ItemTest, DissolvingAnEnchantedItemSplitsItsSharedExpAndReturnsItsSingularitySteps) {
    // The material rows are out of order, and a higher star is worth less experience here, so the
    // largest first must come from the experience value and not from star or ID.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_MATERIAL" ItemSubType="ITS_MATERIAL_EQUIP_ENCHANT"/>
        <Row ID="9" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON" ItemGrade="IG_UNIQUE" BasicStar="6"/>
        <Row ID="603" BasicStar="3"/> <Row ID="601" BasicStar="1"/> <Row ID="602" BasicStar="2"/>)");
    LoadRows(TEMPLET_TYPE::ItemEnchantExpTemplet, R"(<Defaults ItemSubType="ITS_MATERIAL_EQUIP_ENCHANT"/>
        <Row ID="1" BasicStar="1" ExpValue="1000"/> <Row ID="2" BasicStar="2" ExpValue="300"/>
        <Row ID="3" BasicStar="3" ExpValue="100"/>)");
    // 2,750 lies between 1,000 and 9,000, so the blade is at level 1 and the share is 0.8, not
    // 0.5.
    LoadRows(TEMPLET_TYPE::ItemEnchantTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_WEAPON" UpgradePricePerExp="2"/>
        <Row ID="1" EnchantLevel="1" Unique_6="1000" UpgradePriceRestoration="0.8"/>
        <Row ID="2" EnchantLevel="2" Unique_6="9000" UpgradePriceRestoration="0.5"/>)");
    LoadRows(TEMPLET_TYPE::SingularityEquipEnchantTemplet, R"(<Defaults ItemSubType="ITS_EQUIP_WEAPON"/>
        <Row ID="1" EnchantType="SET_ENCHANT" RequireMaterial1="701" MaterialCount1="10" UpgradePrice="1000"
             UpgradePriceRestoration="0.9"/>
        <Row ID="2" EnchantType="SET_EQUIP_ENHANCE" NextEnchantLevel="1" RequireMaterial1="702" MaterialCount1="5"
             RequireMaterial2="701" MaterialCount2="5" UpgradePrice="500" UpgradePriceRestoration="0.6"/>
        <Row ID="3" EnchantType="SET_EQUIP_ENHANCE" NextEnchantLevel="2" RequireMaterial1="702" MaterialCount1="5"
             RequireMaterial2="704" MaterialCount2="0" UpgradePrice="500" UpgradePriceRestoration="0.5"/>
        <Row ID="4" EnchantType="SET_EQUIP_ENHANCE" NextEnchantLevel="3" RequireMaterial1="703" MaterialCount1="50"
             UpgradePrice="9000" UpgradePriceRestoration="0.1"/>)");

    using Lines = std::vector<std::pair<int, int64_t>>;
    // Gives the returned lines of the same blade for a set step and an enhance level, which are
    // written to its fields after it is made.
    const auto returned = [](uint8_t step, uint8_t level) {
        CItem blade(Record(1, 9, 1, 2750));
        blade.SingularityStep = step;
        blade.SingularityLevel = level;
        Lines lines;
        const auto reduction = blade.GetMaterialReduction();
        for (const auto& line : reduction) lines.emplace_back(line->m_nTempletID, line->m_nCount);
        EXPECT_EQ(reduction.back()->m_SpriteName, "TI_Item_Credit");
        EXPECT_TRUE(reduction.back()->m_bEnchant);
        return lines;
    };
    // The gold of 2,750 exp at 2 a point is 5,500, of which 0.8 comes back.
    EXPECT_EQ(returned(0, 0), (Lines{{601, 2}, {603, 2}, {0, 4400}}));
    // The 2,200 shared points are 2 x 1,000 and 2 x 100, as the 300 material no longer fits into
    // the last 200. The set step adds 10 x 0.8 = 8 of material 701 and 1,000 x 0.9 = 900 gold, on
    // a line apart from the enchant gold.
    EXPECT_EQ(returned(1, 0), (Lines{{601, 2}, {603, 2}, {701, 8}, {0, 900}, {0, 4400}}));
    // Two enhance steps come on top. Material 701 sums to 10 + 5 = 15, giving 12, and 702 to 5 + 5
    // = 10, giving 8. The gold is 1,000 + 500 + 500 = 2,000 at the 0.5 of the second step. Step 3
    // is not reached, and 704 with a count of 0 gives no line.
    EXPECT_EQ(returned(1, 2), (Lines{{601, 2}, {603, 2}, {701, 12}, {702, 8}, {0, 1000}, {0, 4400}}));
}

TEST_F(ItemTest, TheInventoryFollowsTotalsAndReusesFreedPlaces) {
    // Record 4 has a quantity of 0 and is not taken in, as the count further down shows.
    Inventory.CreateItems({Record(1, 21101, 5), Record(2, 21102, 9), Record(3, 10201), Record(4, 10201, 0)});
    Inventory.InitPresetList({{PRESET_TYPE::PT_NONE, 1, "", {3}, 0}}, {});
    // An item already held makes no new one, so nothing is returned, but its quantity is set to
    // the total in the record: 7, not 5 + 7.
    EXPECT_FALSE(Inventory.CreateItem(Record(1, 21101, 7)));
    EXPECT_EQ(Inventory.GetItem(1)->Quantity, 7);
    // Counts the stacks of enchant material, not the pieces in them: 7 and 9 pieces are 2 stacks.
    EXPECT_EQ(Inventory.EquipEnchantItemCount, 2);
    EXPECT_TRUE(Inventory.IsIncludePreset(3));
    EXPECT_FALSE(Inventory.IsIncludePreset(2));

    Inventory.UpdateItem(3, 0);
    Inventory.UpdateItem(1, 0);
    EXPECT_FALSE(Inventory.IsIncludePreset(3)) << "a used-up item leaves its presets";
    EXPECT_EQ(Inventory.EquipEnchantItemCount, 1);

    // The unknown item is reported and skipped, and the one after it is still made.
    Inventory.CreateItems({Record(5, 999), Record(6, 10201)});
    EXPECT_EQ(TakeError("Not found Item : 999"), 1);
    EXPECT_EQ(Inventory.Count(), 2);
    // Item 6 goes into place 0, which item 1 left, and is not put at the end. A place in the list
    // therefore says nothing about the age of an item.
    EXPECT_EQ(Inventory.Datas().at(0)->UID, 6);
}

TEST_F(ItemTest, EquipmentMovesBetweenHeroesWithoutBeingWornTwice) {
    auto& heroes = CPlayer::CharacterInventory();
    // The inventory finds the wearers by these UIDs in the player's characters, so the heroes must
    // exist before anything is equipped.
    const auto first = heroes.CreateCharacter(CharacterSetup{.UID = 7, .ID = 2000001});
    const auto second = heroes.CreateCharacter(CharacterSetup{.UID = 8, .ID = 2000002});
    Inventory.CreateItems({Record(1, 10201), Record(2, 10201)});
    const auto sword = Inventory.GetItem(1);
    const auto spare = Inventory.GetItem(2);
    ASSERT_EQ(sword->ItemSubType(), ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);

    // The hero comes first, then the item. The link has two ends, the hero's slot and the item's
    // CharacterUID, and the checks below read both, since a move that updates only one would leave
    // an item worn twice or by nobody.
    Inventory.SetEquip(7, 1);
    Inventory.SetEquip(8, 2);
    EXPECT_EQ(first->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), sword);
    EXPECT_EQ(spare->CharacterUID, 8);

    // The second hero's sword goes to the first, whose own goes back to the bag.
    Inventory.SetEquipChange(1, 2);
    EXPECT_EQ(first->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), spare);
    EXPECT_FALSE(second->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
    EXPECT_EQ(sword->CharacterUID, 0);
    EXPECT_EQ(spare->CharacterUID, 7);

    // Equipping all: the first takes its own back, and the one it wore goes to the bag.
    Inventory.UpdateEquipItems(7, {1}, {2}, {});
    EXPECT_EQ(first->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON), sword);
    EXPECT_EQ(spare->CharacterUID, 0);
    // Asked from the item's side, the hero wears exactly one piece.
    EXPECT_EQ(Inventory.GetEquipItem(7), (SharedItems{sword}));

    // A worn item that is used up leaves its wearer.
    Inventory.UpdateItem(1, 0);
    EXPECT_FALSE(first->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
}

TEST_F(ItemTest, PresetsTakeTheirPlaceFromAnyOrderRecordAndARemovedItemLeavesTheFirstSlotOfEach) {
    using enum PRESET_TYPE;
    Inventory.CreateItems({Record(1, 10201), Record(2, 10201)});
    // The first preset holds item 1 twice, which shows below how many places a removal empties.
    Inventory.InitPresetList({{PT_NONE, 1, "", {1, 1, 2}, 0}, {PT_MASTER_LEAGUE, 2, "", {2, 1}, 0}},
                             {{PT_NONE, {{2, 5}}}, {PT_MASTER_LEAGUE, {{1, 3}, {2, 9}}}});
    ASSERT_EQ(Inventory.m_PresetList.size(), 2u);
    // The place is looked up by preset number across the order records, whatever their type:
    // preset 1 gets its 3 from the master league record, and preset 2 its 5 from the PT_NONE
    // record before the 9 of its own type is seen.
    EXPECT_EQ(Inventory.m_PresetList[0]->m_nSort, 3);
    EXPECT_EQ(Inventory.m_PresetList[1]->m_nSort, 5) << "the first order record that names it";

    Inventory.RemoveItem(1);
    EXPECT_EQ(Inventory.m_PresetList[0]->m_EquipUIDs[0], 0);
    EXPECT_EQ(Inventory.m_PresetList[0]->m_EquipUIDs[1], 1) << "only the first place that holds it";
    EXPECT_EQ(Inventory.m_PresetList[1]->m_EquipUIDs[1], 0);
    // Emptying a place leaves the rest of the preset alone, so item 2 is still part of one.
    EXPECT_TRUE(Inventory.IsIncludePreset(2));

    // A hero without a master preset of its own has nothing to delete: the caller goes on at once.
    Inventory.m_PresetList[1]->m_strName = "2000002";
    int done = 0;
    Inventory.RequestDeleteMasterPreset(2000001, [&] { ++done; });
    // The callback has run before the call returned; no answer from a server is waited for.
    EXPECT_EQ(done, 1);
}

TEST_F(ItemTest, ARareItemStaysNewUntilItsTabWasSeenAndRefreshed) {
    Inventory.CreateItem(Record(1, 10201));
    // The same kind as the items below, but created without the new mark, so it must not light up
    // the lobby.
    Inventory.CreateItem(Record(2, 10202), false);
    EXPECT_FALSE(Inventory.IsNotiLobbyInventory());

    const auto sabre = Inventory.CreateItem(Record(3, 10202));
    const auto second = Inventory.CreateItem(Record(4, 10202));
    EXPECT_TRUE(Inventory.IsNotiLobbyInventory());
    EXPECT_TRUE(Inventory.CheckIsNewItem(sabre));
    // Marks live in two places: the current ones, which the lobby reads, and a snapshot for the
    // open window. Seeing the tab clears only the first.
    Inventory.RemoveNewItemType(ITEM_TYPE::IT_EQUIP, ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    EXPECT_FALSE(Inventory.IsNotiLobbyInventory());
    EXPECT_TRUE(Inventory.IsNotiInventoryTab(INVENTORY_TAB_TYPE::EQUIPMENT, true));
    // The open window's cells keep the mark of the snapshot, but not for an item taken off the marks.
    EXPECT_TRUE(Inventory.CheckIsNewItem(sabre));
    Inventory.RemoveNewItem(second);
    EXPECT_FALSE(Inventory.CheckIsNewItem(second));
    EXPECT_FALSE(Inventory.CheckIsNewItem(Inventory.GetItem(1)));
    // Takes the snapshot again from the current marks. These are empty by now, so the sabre stops
    // being new in the window too.
    Inventory.CloneNewItemDic();
    EXPECT_FALSE(sabre->IsNew);
    EXPECT_FALSE(Inventory.CheckIsNewItem(sabre));
}

// A fixture for choosing equipment, with one hero at level 10. Items are unique with six stars
// unless their row says otherwise: 11 has five stars, 15 needs level 20, 14 and 23 need trust. Set
// 500 gives a stat for two pieces and set 600 gives none.
struct AutoEquipTest : ItemTest {
    AutoEquipTest() {
        LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" ItemGrade="IG_UNIQUE" BasicStar="6"/>
            <Row ID="11" ItemSubType="ITS_EQUIP_WEAPON" BasicStar="5"/> <Row ID="12" ItemSubType="ITS_EQUIP_WEAPON"/>
            <Row ID="13" ItemSubType="ITS_EQUIP_WEAPON"/> <Row ID="14" ItemSubType="ITS_EQUIP_WEAPON" TrustLevelLimit="50"/>
            <Row ID="15" ItemSubType="ITS_EQUIP_WEAPON" LevelLimit="20"/>
            <Row ID="21" ItemSubType="ITS_EQUIP_EXCLUSIVE"/> <Row ID="22" ItemSubType="ITS_EQUIP_EXCLUSIVE"/>
            <Row ID="23" ItemSubType="ITS_EQUIP_EXCLUSIVE" TrustLevelLimit="50"/>
            <Row ID="31" ItemSubType="ITS_EQUIP_OOPARTS"/> <Row ID="32" ItemSubType="ITS_EQUIP_OOPARTS"/>
            <Row ID="41" ItemSubType="ITS_EQUIP_HELMET" SetOptionID="500"/>
            <Row ID="42" ItemSubType="ITS_EQUIP_ARMOR" SetOptionID="500"/>
            <Row ID="43" ItemSubType="ITS_EQUIP_GLOVES" SetOptionID="500"/>
            <Row ID="44" ItemSubType="ITS_EQUIP_SHOES" SetOptionID="500"/>
            <Row ID="51" ItemSubType="ITS_EQUIP_HELMET" SetOptionID="600"/>
            <Row ID="52" ItemSubType="ITS_EQUIP_ARMOR" SetOptionID="600"/>)");
        LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet,
                 R"(<Row ID="500" GroupID="500" StatType_2P="ST_ATK"/> <Row ID="600" GroupID="600"/>)");
        Hero = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = 2000001, .Level = 10});
    }

    // What a case says about a held item; a wearer of 0 means that it lies in the bag.
    struct Piece {
        int ID;
        float Score;
        uint8_t Smelting = 0;
        int64_t Wearer = 0;
    };

    void Hold(const std::vector<Piece>& pieces) {
        // Clears what an earlier case held, which would otherwise compete. The UIDs start again at
        // 1 and follow the order of the list.
        Inventory.RemoveAll();
        int64_t uid = 0;
        for (const Piece& piece : pieces) {
            WSItemData data = Record(++uid, piece.ID);
            data.CharUID = piece.Wearer;
            const auto item = Inventory.CreateItem(data, false);
            // Written after the item is made, because making it works out a score of its own.
            item->AutoEquipPointMain = piece.Score;
            item->SmeltingCount = piece.Smelting;
        }
    }

    // Returns the ID of the piece picked for the hero, or 0 for none. Exclusive and ooparts slots
    // go through a method of their own, which chooses by other rules than the score.
    int Chosen(ITEM_SUB_TYPE slot, const std::vector<Piece>& pieces) {
        Hold(pieces);
        const bool special = slot == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE || slot == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
        const auto item =
            special ? Inventory.GetAutoSpesialEquipItem(Hero, slot) : Inventory.GetAutoEquipItem(Hero, slot);
        return item ? item->ID() : 0;
    }

    Shared<CCharacterData> Hero;
};

}  // namespace

TEST_F(AutoEquipTest, TheBestScoreOnlyShortlistsAndTheStarSmeltingAndRecordDecide) {
    using enum ITEM_SUB_TYPE;
    struct Case {
        ITEM_SUB_TYPE Slot;
        std::vector<Piece> Held;
        int Expected;
        const char* Why;
    };
    // With a best score of 1.0, pieces at 0.95 and 0.9 are still shortlisted and one at 0.85 is
    // not. Within the shortlist more stars win, then more smelting, then the lower ID. The numbers
    // of a piece are its ID, score, smelting and wearer, where 7 is this hero.
    const Case cases[] = {
        {ITS_EQUIP_WEAPON, {{11, 1.0f}, {12, 0.95f}}, 12, "both near the best: the higher star"},
        {ITS_EQUIP_WEAPON, {{11, 1.0f}, {12, 0.85f}}, 11, "too far below the best"},
        {ITS_EQUIP_WEAPON, {{13, 1.0f}, {12, 1.0f}}, 12, "the lower record"},
        {ITS_EQUIP_WEAPON, {{12, 1.0f}, {13, 0.9f, 2}}, 13, "the more smelted"},
        {ITS_EQUIP_WEAPON, {{12, 1.0f, 0, 99}, {11, 0.5f}}, 11, "worn by another"},
        {ITS_EQUIP_WEAPON, {{12, 1.0f, 0, 7}, {11, 0.5f}}, 12, "worn by this hero"},
        {ITS_EQUIP_WEAPON, {{14, 1.0f}}, 14, "no trust test for an ordinary slot"},
        {ITS_EQUIP_WEAPON, {{12, -1.0f}}, 12, "a lone candidate, whatever its score"},
        {ITS_EQUIP_WEAPON, {{15, 1.0f}, {11, 0.5f}}, 11, "above the hero's level"},
        {ITS_EQUIP_EXCLUSIVE, {{21, 0}, {22, 0}}, 22, "the higher exclusive record"},
        {ITS_EQUIP_OOPARTS, {{32, 0}, {31, 0}}, 31, "the lower ooparts record"},
        {ITS_EQUIP_EXCLUSIVE, {{23, 0}}, 0, "more trust than the hero has"},
        {ITS_EQUIP_EXCLUSIVE, {}, 0, "nothing held"},
    };
    for (const Case& c : cases) EXPECT_EQ(Chosen(c.Slot, c.Held), c.Expected) << c.Why;
}

TEST_F(AutoEquipTest, ASetGoesOnWholeOrAsItsBestTwoWhenTwoGiveAStat) {
    // The slots are taken by value, so the pieces filled in for one case do not reach the next.
    // The result lists the IDs for helmet, armour, gloves and shoes, with 0 for an empty slot.
    const auto placed = [&](int set, ArmorSlots slots) {
        Inventory.GetRecommandSetOption(Hero, set, slots);
        std::array<int, 4> ids{};
        for (size_t i = 0; i < slots.size(); ++i) ids[i] = slots[i] ? slots[i]->ID() : 0;
        return ids;
    };
    // Set 600 scores higher than set 500 here, yet a call only places pieces of the set it is
    // asked for.
    Hold({{41, 0.5f}, {42, 0.9f}, {43, 0.7f}, {51, 1.0f}, {52, 1.0f}});
    EXPECT_EQ(placed(500, {}), (std::array{0, 42, 43, 0})) << "three pieces: the weakest stays out";
    EXPECT_EQ(placed(600, {}), (std::array{0, 0, 0, 0})) << "no stat for two pieces";
    EXPECT_EQ(placed(0, {}), (std::array{0, 0, 0, 0}));
    // Helmet and gloves tie at 0.5 behind the armour at 0.9, so the order of the slots has to
    // settle it.
    Hold({{41, 0.5f}, {42, 0.9f}, {43, 0.5f}});
    EXPECT_EQ(placed(500, {}), (std::array{41, 42, 0, 0})) << "of two weakest, the later slot stays out";

    Hold({{41, 0.5f}, {42, 0.9f}, {43, 0.7f}, {44, 0.1f}, {51, 1.0f}});
    // A whole set goes on whatever its scores, even with shoes at 0.1.
    EXPECT_EQ(placed(500, {}), (std::array{41, 42, 43, 44}));
    const auto worn = Inventory.FindItemsByTempletID(51).front();
    // The worn helmet of another set is not replaced, so set 500 can no longer be whole; of its
    // armour, gloves and shoes the shoes at 0.1 stay out.
    EXPECT_EQ(placed(500, {worn}), (std::array{51, 42, 43, 0})) << "a filled helmet leaves three: the best two";
}

TEST_F(ItemTest, AnExclusiveItemGivesTheBuffsOfTheUniqueOptionsItsEnchantReachesAndAnArmourNone) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP"/>
        <Row ID="8" ItemSubType="ITS_EQUIP_EXCLUSIVE"/> <Row ID="9" ItemSubType="ITS_EQUIP_OOPARTS"/>
        <Row ID="4" ItemSubType="ITS_EQUIP_HELMET"/>)");
    // The levels that an enchant must reach are 1, 2 and 9 for options 1, 2 and 3.
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(<Row ID="1" GroupID="5" Level="1"/>
        <Row ID="2" GroupID="5" Level="2"/> <Row ID="3" GroupID="6" Level="9"/>)");
    // The options point at these buffs, which are declared before the hero and so outlive it.
    CBuffTemplet first, second, far, cap;
    first.BuffID = "first";
    second.BuffID = "second";
    far.BuffID = "far";
    cap.BuffID = "cap";
    // Builds an item with a chosen enchant level and replaces its unique options by the given
    // ones. The ID set on an option ties it to its row above, and with that to the level it needs.
    const auto worn = [](int id, int enchant, std::vector<std::pair<int, const CBuffTemplet*>> options) {
        auto item = MakeShared<CItem>(id, 1);
        item->EnchantLevel = uint8_t(enchant);
        item->m_UniqueOptionList.clear();
        for (const auto& [optionID, buff] : options) {
            auto option = MakeShared<CItemSpecialOption>();
            option->SetID(optionID);
            option->BuffTempletList = {buff};
            item->m_UniqueOptionList.push_back(option);
        }
        return item;
    };
    const auto given = [](const CCharacterData& hero) {
        std::vector<std::string> ids;
        for (const auto buff : hero.SkillManager().m_ItemBuffTempletList) ids.push_back(buff->BuffID);
        return ids;
    };

    CCharacterData hero;
    // An enchant level of 0 counts as 1: only the first option is reached.
    hero.Equip(worn(8, 0, {{1, &first}, {2, &second}}));
    EXPECT_EQ(given(hero), (std::vector<std::string>{"first"}));
    EXPECT_TRUE(hero.SkillManager().m_EquipItemBuffCoolList.Find("first"));
    EXPECT_FALSE(hero.SkillManager().m_EquipItemBuffCoolList.Find("second"));
    // The same slot is filled again, so the buffs are gathered anew: "first" appears once, not
    // twice.
    hero.Equip(worn(8, 2, {{1, &first}, {2, &second}}));
    EXPECT_EQ(given(hero), (std::vector<std::string>{"first", "second"}));
    // The ooparts piece gives every unique option whatever its level; an armour piece none.
    hero.Equip(worn(9, 0, {{3, &far}}));
    hero.Equip(worn(4, 9, {{1, &cap}}));
    // Another rebuild by hand must come to the same list and not append to it.
    hero.InitItemUniqueBuff();
    EXPECT_EQ(given(hero), (std::vector<std::string>{"first", "second", "far"}));
    EXPECT_TRUE(hero.SkillManager().m_EquipItemBuffCoolList.Find("far"));
}

TEST_F(ItemTest, AnArmourPieceWithASingularityOptionGivesItsBuffsWhileWornAndTakesThemOff) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP"/>
        <Row ID="4" ItemSubType="ITS_EQUIP_HELMET"/> <Row ID="6" ItemSubType="ITS_EQUIP_GLOVES"/>)");
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(<Row ID="7" GroupID="8" Level="1"/>)");
    CBuffTemplet bright;
    bright.BuffID = "bright";
    // Makes a piece that carries a singularity option only when a buff is given, so plain and
    // special pieces differ in nothing else.
    const auto piece = [](int id, const CBuffTemplet* singularity) {
        auto item = MakeShared<CItem>(id, 1);
        if (singularity) {
            item->m_SingularityOption = MakeShared<CItemSpecialOption>();
            item->m_SingularityOption->SetID(7);
            item->m_SingularityOption->BuffTempletList = {singularity};
        }
        return item;
    };
    const auto given = [](const CCharacterData& hero) { return hero.SkillManager().m_ItemBuffTempletList.size(); };

    CCharacterData hero;
    const auto helmet = piece(4, &bright);
    hero.Equip(helmet);
    EXPECT_EQ(given(hero), 1u) << "worn at once, without another rebuild";
    hero.Equip(piece(4, nullptr));
    EXPECT_EQ(given(hero), 0u) << "a plain helmet in its place takes the buff away";
    // The helmet goes back on after being replaced, and its option is still there to give the buff
    // again.
    hero.Equip(helmet);
    // Gloves fill another slot, so the helmet's buff must survive this rebuild.
    hero.Equip(piece(6, nullptr));
    EXPECT_EQ(given(hero), 1u);
    hero.UnEquip(helmet);
    EXPECT_EQ(given(hero), 0u) << "taken off";
}
