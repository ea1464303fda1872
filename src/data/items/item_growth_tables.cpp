/*
 * Works out what equipment growth costs and gives, from tables of enchant levels, break limits,
 * smelting, merges, options and gems. Most queries pick rows by sub type, grade or star; the rest
 * compute on top of them. Enchant experience goes from a row's grade and star column through the
 * item's own rate, and a list of levels is built from those results. Merge lines are followed row
 * by row in both directions from one item. Nothing computed is stored, so the tables are the only
 * state.
 */
#include "data/items/item_growth_tables.h"

#include "base/numeric.h"
#include "data/loader/table_registry.h"
#include "foundation/common_define.h"

#include <algorithm>
#include <limits>

namespace {

// Bounds the list that GetEnchantExpList builds. Rows above it stay in the table, and
// GetEnchantTemplet can still find them.
constexpr int HighestEnchantLevel = 10;

}  // namespace

// The grade picks the array and the star, counted from 1, picks the entry. For a rare item of star
// 4 the value is Rare[3]; if that is 200 and the rate is 500 per mille, the result is 100.
int CItemEnchantTemplet::RequireExp(ITEM_GRADE grade, int basicStar, int rate) const {
    // Every grade above rare, the count included, reads the unique columns.
    const auto& byStar = grade == ITEM_GRADE::IG_NORMAL  ? Normal
                         : grade == ITEM_GRADE::IG_MAGIC ? Magic
                         : grade == ITEM_GRADE::IG_RARE  ? Rare
                                                         : Unique;
    // Must come before the array is read: star 0 would index -1, and star 7 would run past the six
    // entries.
    if (basicStar < 1 || basicStar > int(byStar.size())) return 0;

    const int exp = byStar[basicStar - 1];
    // The unscaled case skips the float arithmetic and returns the column's value exactly.
    return rate < 1 ? exp : TruncateToInt(float(rate) * 0.001f * float(exp));
}

// "Rare_4" matches the third prefix, so the grade is 2 and the star is '4' - '0' = 4. A last
// character that is no star, as in "Rare_0" or "Rare_x", falls outside 1 to 6 and gives 0 in the
// other overload.
int CItemEnchantTemplet::RequireExp(std::string_view column, int rate) const {
    // The position of each prefix is cast to ITEM_GRADE, so this order must follow the values of
    // that enum.
    constexpr std::array<std::string_view, 4> prefixes{"Normal_", "Magic_", "Rare_", "Unique_"};
    for (size_t grade = 0; grade < prefixes.size(); ++grade) {
        // The exact length allows one character after the prefix, so "Rare_10" is refused instead
        // of being read as star 0.
        if (column.size() == prefixes[grade].size() + 1 && column.starts_with(prefixes[grade]))
            return RequireExp(ITEM_GRADE(grade), column.back() - '0', rate);
    }
    return 0;
}

void ItemGrowthTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, ItemEnchantTemplet);
    FRESH_TABLE(tables, ItemEnchantExpTemplet);
    FRESH_TABLE(tables, ItemBreakLimitTemplet);
    FRESH_TABLE(tables, ItemSmeltingTemplet);
    FRESH_TABLE(tables, ItemMergeTemplet);
    FRESH_TABLE(tables, ItemOptionChangeTemplet);
    FRESH_TABLE(tables, ItemSpecialOptionTemplet);
    FRESH_TABLE(tables, SpecialEquipEnchantTemplet);
    FRESH_TABLE(tables, ItemGemMergeTemplet);
}

Row<CItemEnchantTemplet> ItemGrowthTables::GetEnchantTemplet(int id) const { return m_dicItemEnchantTemplet.Find(id); }

// The level is compared as an int with an 8-bit field, so a level below 0 or above 255 matches no
// row.
Row<CItemEnchantTemplet> ItemGrowthTables::GetEnchantTemplet(ITEM_SUB_TYPE subType, int level) const {
    return m_dicItemEnchantTemplet.Single(
        [&](const CItemEnchantTemplet& row) { return row.ItemSubType == subType && row.EnchantLevel == level; });
}

RowList<CItemEnchantTemplet> ItemGrowthTables::GetEnchantTempletList(ITEM_SUB_TYPE subType) const {
    return m_dicItemEnchantTemplet.Where(&CItemEnchantTemplet::ItemSubType, subType);
}

// Totals of 100, 250 and 450 give 100, 150 and 200 when `total` is false. Nothing is sorted here,
// so the steps are right only if the rows come in rising level order. The item must be an existing
// row, as it is read without a check.
std::vector<int> ItemGrowthTables::GetEnchantExpList(Row<CItemTemplet> item, bool total) const {
    std::vector<int> list;
    int previous = 0;
    for (const auto level : GetEnchantTempletList(item->ItemSubType)) {
        // A row for level 0 is skipped before it can add an entry, so the first entry belongs to
        // level 1 when the table has that level.
        if (level->EnchantLevel < 1 || level->EnchantLevel > HighestEnchantLevel) continue;
        const int exp = level->RequireExp(item->ItemGrade, item->BasicStar, item->ItemEnchantCostRate);
        // The difference is taken between totals already scaled and rounded, so the steps add up
        // to the last total exactly.
        list.push_back(total ? exp : exp - previous);
        previous = exp;
    }
    return list;
}

Row<CItemEnchantExpTemplet> ItemGrowthTables::GetEnchantExpAcquire(ITEM_SUB_TYPE subType, ITEM_GRADE grade,
                                                                   int basicStar) const {
    return m_dicItemEnchantExpTemplet.Single([&](const CItemEnchantExpTemplet& row) {
        return row.ItemSubType == subType && row.ItemGrade == grade && row.BasicStar == basicStar;
    });
}

RowList<CItemEnchantExpTemplet> ItemGrowthTables::GetEnchantExpTemplets(ITEM_SUB_TYPE subType) const {
    return m_dicItemEnchantExpTemplet.Where(&CItemEnchantExpTemplet::ItemSubType, subType);
}

Row<CItemBreakLimitTemplet> ItemGrowthTables::GetBreakLimitTemplet(int basicStar, ITEM_GRADE grade) const {
    return m_dicItemBreakLimitTemplet.First(
        [&](const CItemBreakLimitTemplet& row) { return row.BasicStar == basicStar && row.ItemGrade == grade; });
}

Row<CItemSmeltingTemplet> ItemGrowthTables::GetItemSmeltingTemplet(int basicStar, ITEM_GRADE grade) const {
    return m_dicItemSmeltingTemplet.First(
        [&](const CItemSmeltingTemplet& row) { return row.BasicStar == basicStar && row.ItemGrade == grade; });
}

// The number of smeltings done is also the index of the next one. With a limit of 6, 5 done reads
// MaterialCounts[5], the sixth cost, and 6 done gives 0. The smelting row must exist, since its
// size is read first.
int ItemGrowthTables::GetItemSmeltingMaterialCount(Row<CItemSmeltingTemplet> smelting, int smeltingsDone,
                                                   int singularityStep) const {
    // The smaller bound wins, so a larger common limit cannot lead past the end of the cost array.
    const int limit =
        std::min(CCommonDefine::GetMaxSmeltingCount(singularityStep), int(smelting->MaterialCounts.size()));
    return smeltingsDone >= 0 && smeltingsDone < limit ? smelting->MaterialCounts[smeltingsDone] : 0;
}

// For steps 1 to 2, 2 to 3 and 3 to 4, item 2 first gets the step 1 to 2, then 2 to 3 and 3 to 4
// behind it. Both halves share one list, so the second also stops at a step the first has added.
RowList<CItemMergeTemplet> ItemGrowthTables::GetItemMergeList(int itemID, bool merge) const {
    RowList<CItemMergeTemplet> line;
    GetMergeLowStepMaterial(itemID, line, merge);
    GetMergeHighStepMaterial(itemID, line, merge);
    return line;
}

// Walks backwards: finds the step that produces the item, puts it in front, then looks for what
// produces that step's input. The lambda holds itemID by reference, so each round searches for the
// new item. If several rows produce an item, only the first is followed.
void ItemGrowthTables::GetMergeLowStepMaterial(int itemID, RowList<CItemMergeTemplet>& line, bool merge) const {
    const ITEM_MERGE_TYPE type = merge ? ITEM_MERGE_TYPE::IMT_MERGE : ITEM_MERGE_TYPE::IMT_SPLIT;
    while (const auto step = m_dicItemMergeTemplet.First(
               [&](const CItemMergeTemplet& row) { return row.ItemMergeType == type && row.ResultItemID == itemID; })) {
        // Without this check, steps 1 to 2 and 2 to 1 would be followed forever.
        if (std::ranges::find(line, step) != line.end()) return;
        line.insert(line.begin(), step);
        itemID = step->ItemID;
    }
}

// The mirror of the walk above: it follows each result to the step that consumes it, and appends,
// which keeps the line in order.
void ItemGrowthTables::GetMergeHighStepMaterial(int itemID, RowList<CItemMergeTemplet>& line, bool merge) const {
    const ITEM_MERGE_TYPE type = merge ? ITEM_MERGE_TYPE::IMT_MERGE : ITEM_MERGE_TYPE::IMT_SPLIT;
    while (const auto step = m_dicItemMergeTemplet.First(
               [&](const CItemMergeTemplet& row) { return row.ItemMergeType == type && row.ItemID == itemID; })) {
        if (std::ranges::find(line, step) != line.end()) return;
        line.push_back(step);
        itemID = step->ResultItemID;
    }
}

// Looks at both sides of a step and at both merges and splits, so the final product of a line
// counts too.
bool ItemGrowthTables::IsMergeItem(int itemID) const {
    return bool(m_dicItemMergeTemplet.First(
        [&](const CItemMergeTemplet& row) { return row.ItemID == itemID || row.ResultItemID == itemID; }));
}

Row<CItemOptionChangeTemplet> ItemGrowthTables::GetItemOptionChangeTemplet(ChangeType type, int basicStar,
                                                                           ITEM_GRADE grade) const {
    return m_dicItemOptionChangeTemplet.First([&](const CItemOptionChangeTemplet& row) {
        return row.ChangeOptionType == type && row.BasicStar == basicStar && row.ItemGrade == grade;
    });
}

Row<CItemSpecialOptionTemplet> ItemGrowthTables::GetItemSpecialOptionTemplet(int id) const {
    return m_dicItemSpecialOptionTemplet.Find(id);
}

Row<CItemSpecialOptionTemplet> ItemGrowthTables::GetItemSpecialOptionTemplet(int groupID, int level) const {
    return m_dicItemSpecialOptionTemplet.Single(
        [&](const CItemSpecialOptionTemplet& row) { return row.GroupID == groupID && row.Level == level; });
}

RowList<CItemSpecialOptionTemplet> ItemGrowthTables::GetItemSpecialOptionTemplets(int groupID) const {
    return m_dicItemSpecialOptionTemplet.Where(&CItemSpecialOptionTemplet::GroupID, groupID);
}

// One row can serve several counts: a list of {1, 2} matches either 1 or 2. If two rows of a group
// list the same count, the first is taken.
Row<CItemSpecialOptionTemplet> ItemGrowthTables::GetItemSpecialOptionTempletByBreakLimitCount(int groupID,
                                                                                              int count) const {
    return m_dicItemSpecialOptionTemplet.First([&](const CItemSpecialOptionTemplet& row) {
        return row.GroupID == groupID && std::ranges::count(row.BreakLimitCountList, count) > 0;
    });
}

RowList<CSpecialEquipEnchantTemplet> ItemGrowthTables::GetSpecialEquipEnchantTemplet(ITEM_SUB_TYPE subType) const {
    return m_dicSpecialEquipEnchantTemplet.Where(&CSpecialEquipEnchantTemplet::ItemSubType, subType);
}

// GemSlot is what a level adds, so the total is a sum over the levels reached. If levels 1, 5 and
// 10 add one slot each, level 7 has 2. A sub type without rows has 0.
int ItemGrowthTables::GetSpecialEquipEnchantGemSlotCount(ITEM_SUB_TYPE subType, int level) const {
    int slots = 0;
    for (const auto row : GetSpecialEquipEnchantTemplet(subType)) {
        if (row->EnchantLevel <= level) slots += row->GemSlot;
    }
    return slots;
}

// No level exceeds the largest int, so every row of the sub type is counted.
int ItemGrowthTables::GetMaxGetSlotCount(ITEM_SUB_TYPE subType) const {
    return GetSpecialEquipEnchantGemSlotCount(subType, std::numeric_limits<int>::max());
}

// Finds the top star by its merge price of 0, not by comparing stars, so a row with that price
// must be the highest one.
int ItemGrowthTables::GetGemMaxGrade() const {
    const auto highest = m_dicItemGemMergeTemplet.First(&CItemGemMergeTemplet::MergePrice, 0);
    return highest ? highest->Star : -1;
}

Row<CItemGemMergeTemplet> ItemGrowthTables::GetGemMergeTemplet(int star) const {
    return m_dicItemGemMergeTemplet.First(&CItemGemMergeTemplet::Star, star);
}
