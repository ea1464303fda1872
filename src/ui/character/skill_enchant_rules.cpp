/*
 * Works out how many further levels of a skill can be paid for, and what a set of levels costs.
 * FullEnchant climbs one level at a time and returns the rows it could pay; TotalsOf adds up
 * whatever rows it is given.
 */
#include "ui/character/skill_enchant_rules.h"

#include <algorithm>
#include <map>

namespace {

void AddMaterial(SkillEnchantRules::Totals& totals, int itemID, int64_t count) {
    // Item 0 marks an unused material slot of a row.
    if (itemID == 0) return;
    const auto found = std::ranges::find(totals.Materials, itemID, &std::pair<int, int64_t>::first);
    if (found == totals.Materials.end()) {
        totals.Materials.emplace_back(itemID, count);
    } else {
        found->second += count;
    }
}

}  // namespace

SkillEnchantRules::Rows SkillEnchantRules::FullEnchant(const Rows& starRows, int level,
                                                       const std::function<int64_t(int)>& held, int64_t gold) {
    Rows rows;
    std::map<int, int64_t> spent;
    for (int next = level + 1;; ++next) {
        // Each level is looked for by its number, so the table rows may come in any order and may
        // contain empty ones.
        const auto found =
            std::ranges::find_if(starRows, [next](const auto& row) { return row && row->EnchantLevel == next; });
        if (found == starRows.end()) break;
        const auto row = *found;
        std::map<int, int64_t> after = spent;
        bool enough = true;
        for (const auto [itemID, count] : {std::pair{row->ItemID_1, row->ItemCnt_1}, {row->ItemID_2, row->ItemCnt_2}}) {
            if (itemID == 0) continue;
            // The sum covers the earlier levels and both slots of this one. With 7 held, a level
            // that takes 3 passes, and a next one that takes 5 makes 8 and ends the climb.
            after[itemID] += count;
            if (held(itemID) < after[itemID]) enough = false;
        }
        // Each level's gold is weighed alone: the popup shows the whole price, short when it is, and its confirm
        // refuses what cannot be paid together.
        if (!enough || gold < row->UpgradePrice) break;
        spent = std::move(after);
        rows.push_back(row);
    }
    std::ranges::stable_sort(rows, {}, &CCharacterSkillEnchantTemplet::EnchantLevel);
    return rows;
}

SkillEnchantRules::Totals SkillEnchantRules::TotalsOf(const Rows& rows) {
    Totals totals;
    for (const auto& row : rows) {
        if (!row) continue;
        AddMaterial(totals, row->ItemID_1, row->ItemCnt_1);
        AddMaterial(totals, row->ItemID_2, row->ItemCnt_2);
        totals.Gold += row->UpgradePrice;
    }
    return totals;
}
