/*
 * Works out what the player gets back for a grown item, as lines ready for display; the item
 * itself stays as it is. A reset gives back the whole enchant experience as materials, the break
 * limit materials and the gold. The reduction gives back only a share, set by the record of the
 * item's enchant level, and adds the singularity costs. Experience becomes materials by a greedy
 * split, while items with special enchanting have the materials of each level summed up instead.
 */
#include "base/numeric.h"
#include "base/ordered_map.h"
#include "data/dungeons/challenge_tables.h"
#include "data/items/item_tables.h"
#include "player/items/item.h"
#include "ui/display/display_item.h"

namespace {

using ReturnLines = std::vector<Shared<CUIDisplayItem>>;
using MaterialCounts = OrderedMap<int, int>;

// Fractions are dropped: half of 7 is 3.
int ShareOf(float share, int amount) { return TruncateToInt(share * float(amount)); }

Shared<CUIDisplayItem> CreditLine(int amount) {
    const auto line = CUIDisplayItem::OfMaterial(0, amount, true);
    line->m_SpriteName = "TI_Item_Credit";
    return line;
}

/// The largest materials first. What is less than the smallest is lost.
ReturnLines SplitIntoEnchantMaterials(int exp) {
    // A material without a growth row is worth 0, which the loop below skips.
    const auto expOf = [&](const CItemTemplet& material) {
        const auto row = ItemGrowthTables::Instance().GetEnchantExpAcquire(material.ItemSubType, material.ItemGrade,
                                                                           material.BasicStar);
        return row ? row->ExpValue : 0;
    };

    ReturnLines lines;
    const auto materials = ItemTables::Instance().GetItemTempletEnumerator(ITEM_SUB_TYPE::ITS_MATERIAL_EQUIP_ENCHANT);
    for (const auto material : OrderByDescending(materials, expOf)) {
        const int value = expOf(*material);
        // The test for values below 1 also keeps the division from dividing by 0. With materials
        // worth 1000, 100 and 20, an exp of 1250 gives 1, 2 and 2 of them, and the last 10 are
        // lost.
        if (value < 1 || exp < value) continue;
        lines.push_back(CUIDisplayItem::OfMaterial(material->ID, exp / value, true));
        exp %= value;
    }
    return lines;
}

// Ids and amounts belong together by index, and an id of 0 is an unused entry. An id that turns up
// in several steps is added up into one count.
void AddMaterials(MaterialCounts& counts, const std::array<int, 3>& ids, const std::array<int, 3>& amounts) {
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != 0 && amounts[i] > 0) counts[ids[i]] += amounts[i];
    }
}

int BreakLimitMaterialID(const CItem& item) {
    if (item.ItemGrade() <= ITEM_GRADE::IG_RARE) return 21106;

    const ITEM_SUB_TYPE slot = item.ItemSubType();
    // The range test relies on the enum keeping the armour kinds next to each other, from helmet
    // to shoes. A kind added between them would take this material too.
    return slot >= ITEM_SUB_TYPE::ITS_EQUIP_HELMET && slot <= ITEM_SUB_TYPE::ITS_EQUIP_SHOES ? 21127 : 21107;
}

ReturnLines SpecialEnchantReturns(const CItem& item, float share) {
    MaterialCounts counts;
    for (const auto row : ItemGrowthTables::Instance().GetSpecialEquipEnchantTemplet(item.ItemSubType())) {
        // Stops at the first row above the item's level, so the rows must come in ascending order
        // of EnchantLevel.
        if (row->EnchantLevel > item.EnchantLevel) break;
        for (size_t i = 0; i < row->RequireMaterials.size(); ++i) {
            if (row->MaterialCounts[i] > 0) counts[row->RequireMaterials[i]] += row->MaterialCounts[i];
        }
    }

    std::vector<int> ids = counts.Keys();
    // The largest counts come first; being stable, the sort leaves equal counts in the order of
    // the keys.
    std::ranges::stable_sort(ids, std::greater(), [&](int id) { return counts.at(id); });
    ReturnLines lines;
    // The share is taken from the total and not row by row, which loses less to rounding: three
    // rows of 3 at a half give 4 from 9, but would give only 1 each.
    for (const int id : ids) lines.push_back(CUIDisplayItem::OfMaterial(id, ShareOf(share, counts.at(id)), true));
    return lines;
}

/// The materials come back by the share of the enchant level, and the gold by that of the last singularity step.
void AddSingularityReturns(ReturnLines& lines, const CItem& item, float materialShare) {
    using enum SINGULARITY_ENCHANT_TYPE;
    auto steps = ChallengeTables::Instance().GetSingularityEquipEnchantTemplets(item.ItemSubType(), SET_EQUIP_ENHANCE,
                                                                                item.SingularityLevel);
    if (const auto start =
            ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(item.ItemSubType(), SET_ENCHANT)) {
        // The opening step goes to the front, so that back() remains the last step reached, whose
        // rate decides the gold below. It is back() itself only if there are no other steps.
        steps.insert(steps.begin(), start);
    }
    if (steps.empty()) return;

    MaterialCounts counts;
    int price = 0;
    for (const auto step : steps) {
        AddMaterials(counts, step->MaterialIDArr, step->MaterialCountArr);
        price += step->UpgradePrice;
    }
    for (const auto& [id, count] : counts) {
        lines.push_back(CUIDisplayItem::OfMaterial(id, ShareOf(materialShare, count), true));
    }
    if (const int credits = ShareOf(steps.back()->UpgradePriceRestoration, price); credits > 0) {
        lines.push_back(CreditLine(credits));
    }
}

}  // namespace

std::vector<Shared<CUIDisplayItem>> CItem::GetResetReturnMaterials() const {
    int price = GetEnchantLevel(0, EnchantExp).Price;
    ReturnLines lines = SplitIntoEnchantMaterials(EnchantExp);
    // Runs before any other line is added, so it touches the enchant materials alone; the lines
    // that follow are created with their type.
    for (const auto& line : lines) line->m_eRewardItemType = UI_REWARD_ITEM_TYPE::UIT_ITEM;

    if (BreakLimitCount != 0) {
        lines.push_back(
            CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, BreakLimitMaterialID(*this), BreakLimitCount));
        if (const auto row = ItemGrowthTables::Instance().GetBreakLimitTemplet(BasicStar(), ItemGrade())) {
            // Adds the price of each break limit made. Counts beyond the end of the price list add
            // nothing.
            for (size_t i = 0; i < BreakLimitCount && i < row->PriceArr.size(); ++i) price += row->PriceArr[i];
        }
    }
    lines.push_back(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ASSET, int(ASSET_TYPE::AT_GOLD), price));
    return lines;
}

// An item without enchant experience returns nothing at all, whatever its singularity step.
std::vector<Shared<CUIDisplayItem>> CItem::GetMaterialReduction() const {
    if (EnchantExp == 0) return {};

    const auto level = ItemGrowthTables::Instance().GetEnchantTemplet(ItemSubType(), EnchantLevel);
    // Without a record for the level, everything comes back.
    const float share = level ? level->UpgradePriceRestoration : 1;
    // For ordinary items the share is taken from the experience before the split, not from the
    // materials: 1250 at a half is split as 625.
    ReturnLines lines = IsSpecialItemEnchantable() ? SpecialEnchantReturns(*this, share)
                                                   : SplitIntoEnchantMaterials(ShareOf(share, EnchantExp));
    if (SingularityStep != 0) AddSingularityReturns(lines, *this, share);
    lines.push_back(CreditLine(ShareOf(share, GetEnchantLevel(0, EnchantExp).Price)));
    return lines;
}
