#include "features/item_growth/growth_rules.h"

#include <gtest/gtest.h>

namespace {

using enum ITEM_GRADE;

EnchantMaterial Stone(int64_t uid, int quantity, int exp, ITEM_GRADE grade) {
    return {.UID = uid, .Quantity = quantity, .UnitExp = exp, .Grade = grade, .IsEnchantMaterial = true};
}

EnchantMaterial Spare(int64_t uid, int exp, bool locked = false) {
    return {.UID = uid, .Quantity = 1, .UnitExp = exp, .Grade = IG_RARE, .IsLocked = locked};
}

TEST(EnchantSelection, AutoSelectTakesBackWhatOverflowsAndKeepsThePartThatFits) {
    // 200 short of the last level: the rare unit (300) does not fit, both magic ones (60 each) do.
    EnchantSelection selection(800, 1000);
    const std::vector candidates{Stone(1, 1, 300, IG_RARE), Stone(2, 2, 60, IG_MAGIC)};
    EXPECT_EQ(selection.AutoSelect(candidates, false), std::nullopt);
    EXPECT_EQ(selection.CountOf(1), 0);
    EXPECT_EQ(selection.CountOf(2), 2);
    EXPECT_EQ(selection.AddedExp(), 120);
}

TEST(EnchantSelection, AutoSelectTakesOutAChosenStackOfOneAndFillsUpAChosenStack) {
    EnchantSelection selection(0, 10000);
    const EnchantMaterial single = Stone(1, 1, 50, IG_NORMAL);
    const EnchantMaterial stack = Stone(2, 5, 100, IG_MAGIC);
    ASSERT_TRUE(selection.AddMaterial(single));
    ASSERT_TRUE(selection.AddMaterial(stack));
    ASSERT_TRUE(selection.AddMaterial(stack));

    selection.AutoSelect({single, stack}, true);
    EXPECT_EQ(selection.CountOf(1), 0) << "each unit is added as a tap adds it, which takes a chosen one out";
    EXPECT_EQ(selection.CountOf(2), 5);
}

TEST(EnchantSelection, FillingTheGapTakesOutAgainEveryStackItTookWhole) {
    // The rare unit overflows and is taken back, which starts the gap-filling step over the lower grades. The
    // player's single magic unit was taken out by the first step; the second takes it whole and so drops it.
    EnchantSelection selection(0, 500);
    const EnchantMaterial rare = Stone(1, 1, 600, IG_RARE);
    const EnchantMaterial magic = Stone(2, 1, 60, IG_MAGIC);
    ASSERT_TRUE(selection.AddMaterial(magic));
    selection.AutoSelect({rare, magic}, false);
    EXPECT_EQ(selection.CountOf(1), 0);
    EXPECT_EQ(selection.CountOf(2), 0);
    EXPECT_EQ(selection.AddedExp(), 0);
}

TEST(EnchantSelection, TapsFollowTheLimitsOfExperienceAndSlots) {
    EnchantSelection selection(0, 100000);
    for (int64_t uid = 1; uid <= EnchantSelection::MAX_SLOT_COUNT; ++uid)
        ASSERT_TRUE(selection.AddMaterial(Stone(uid, uid == 1 ? 4 : 1, 10, IG_NORMAL)));
    // Eight stacks: another unit of a chosen stack of several still fits, a ninth stack does not.
    EXPECT_TRUE(selection.AddMaterial(Stone(1, 4, 10, IG_NORMAL)));
    EXPECT_FALSE(selection.AddMaterial(Stone(9, 1, 10, IG_NORMAL)));
    EXPECT_EQ(selection.AddRefusal(9), "SYS_REGISTERITEM_TOOLTIP03");
    // A second tap on a chosen single piece takes it out.
    EXPECT_TRUE(selection.AddMaterial(Stone(2, 1, 10, IG_NORMAL)));
    EXPECT_EQ(selection.CountOf(2), 0);

    EnchantSelection full(990, 1000);
    EXPECT_TRUE(full.AddMaterial(Stone(1, 5, 20, IG_NORMAL)));
    EXPECT_FALSE(full.AddMaterial(Stone(1, 5, 20, IG_NORMAL)));
    EXPECT_EQ(full.AddRefusal(1), "SYS_REGISTERITEM_TOOLTIP02");
}

TEST(EnchantSelection, AutoSelectSaysWhyOnlyWhenItAddedNothing) {
    EnchantSelection full(1000, 1000);
    EXPECT_EQ(full.AutoSelect({Spare(1, 40)}, false), "SYS_REGISTERITEM_TOOLTIP02");
    EXPECT_EQ(full.AutoSelect({Stone(2, 1, 40, IG_NORMAL)}, false), std::nullopt);

    // Spares go in by experience, skipping locked ones, until the item is full; having added, it stays quiet.
    EnchantSelection selection(0, 100);
    EXPECT_EQ(selection.AutoSelect({Spare(1, 40), Spare(2, 80, true), Spare(3, 70), Spare(4, 10)}, false),
              std::nullopt);
    EXPECT_EQ(selection.CountOf(2), 0);
    EXPECT_EQ(selection.CountOf(3), 1);
    EXPECT_EQ(selection.CountOf(1), 1);
    EXPECT_EQ(selection.CountOf(4), 0);
}

TEST(BreakLimitRules, EveryUnitOfAStackCountsAsALevelWhenCheckingForWaste) {
    const struct {
        int itemCount;
        std::vector<BreakLimitMaterial> materials;
        int added;
        bool wasteful;
    } cases[] = {
        {2, {{.Chosen = 2}}, 2, false},
        {2, {{.Chosen = 3}}, 3, true},  // a stack of three units for two free levels
        {1, {{.Chosen = 1, .OwnBreakLimit = 2}}, 3, false},
        {2, {{.Chosen = 1, .OwnBreakLimit = 2}}, 3, true},
        {0, {{.Chosen = 1, .EnchantLevel = 3}}, 1, true},
        {0, {{.Chosen = 1, .SmeltingCount = 1}}, 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BreakLimitRules::AddedCount(c.materials), c.added);
        EXPECT_EQ(BreakLimitRules::IsWasteful(c.itemCount, c.materials), c.wasteful) << c.itemCount << " " << c.added;
    }
}

TEST(BreakLimitRules, APricePaysForEachLevelReached) {
    const std::array prices{100, 200, 300, 400};
    EXPECT_EQ(BreakLimitRules::Price(prices, 1, 3), 500);
    EXPECT_EQ(BreakLimitRules::Price(prices, 0, 9), 1000);
    EXPECT_EQ(BreakLimitRules::Price(prices, 2, 2), 0);
}

TEST(SmeltingRules, ARequestBuysOnlyWhatItCanPayInFull) {
    const auto material = [](int done) { return std::array{10, 20, 30, 40}.at(done); };
    // Material 10, 20 and 30 for the next three with 45 owned: two, for 30.
    const SmeltingPurchase bought = SmeltingRules::Buyable(3, 0, 4, 100, 100000, 45, material);
    EXPECT_EQ(bought.Count, 2);
    EXPECT_EQ(bought.Material, 30);
    EXPECT_EQ(bought.Gold, 200);
    // Gold for two, material for three.
    EXPECT_EQ(SmeltingRules::Buyable(4, 0, 4, 100, 250, 1000, material).Count, 2);
    // Never past the item's last reforge.
    EXPECT_EQ(SmeltingRules::Buyable(4, 3, 4, 100, 100000, 1000, material).Count, 1);
}

TEST(SmeltingRules, ReforgesBeyondTheSixthFillTwoStarSlotsEach) {
    EXPECT_EQ(SmeltingRules::StarSlots(3), 3);
    EXPECT_EQ(SmeltingRules::StarSlots(6), 6);
    EXPECT_EQ(SmeltingRules::StarSlots(7), 8);
}

TEST(SubOptionRules, APendingRerollKeepsTheSlotTheServerNames) {
    const std::vector<WSSubOption> held{{901, 1, 1}, {902, 2, 1}, {903, 1, 1}, {904, 1, 1}};
    // An all-change that happened to leave three of four substats as they were is still an all-change.
    WSSubOptionSaveData saved{1, {{901, 1, 1}, {902, 2, 1}, {905, 1, 1}, {904, 1, 1}}, SubOptionRules::CHANGE_ALL_ID};
    EXPECT_EQ(SubOptionRules::PendingSlot(saved, held), SubOptionRules::CHANGE_ALL_ID);
    saved.SelectSubOptionNum = 2;
    EXPECT_EQ(SubOptionRules::PendingSlot(saved, held), 2);

    // A server that does not say leaves it to the lists.
    saved.SelectSubOptionNum.reset();
    EXPECT_EQ(SubOptionRules::PendingSlot(saved, held), 2);
    saved.SubOptionList = {{905, 1, 1}, {902, 2, 1}, {906, 1, 1}, {904, 1, 1}};
    EXPECT_EQ(SubOptionRules::PendingSlot(saved, held), SubOptionRules::CHANGE_ALL_ID);
}

TEST(SubOptionRules, RowsAndResetFollowTheReforgesLeft) {
    EXPECT_EQ(SubOptionRules::VisibleRows(4, 6, 2, 0), 8);
    EXPECT_EQ(SubOptionRules::VisibleRows(4, 6, 6, 1), 4);
    // Gains of 1, 2, 1 and 2 of six: all kept. Five in all: a reforge added the last one, which goes.
    EXPECT_EQ(SubOptionRules::KeptByReset({{1, 2, 1}, {2, 3, 1}, {3, 2, 1}, {4, 3, 1}}, 6), 4);
    EXPECT_EQ(SubOptionRules::KeptByReset({{1, 2, 1}, {2, 3, 1}, {3, 2, 1}, {4, 2, 1}, {5, 1, 1}}, 6), 4);
    // The gains are summed as they stand: a level below its base takes from the others.
    EXPECT_EQ(SubOptionRules::KeptByReset({{1, 1, 2}, {2, 7, 1}, {3, 1, 1}}, 6), 2);
}

}  // namespace
