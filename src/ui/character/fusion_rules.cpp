/*
 * Prices a climb through fusion levels. The records of a group are looked up in one function and
 * handed to the others, which read only their arguments: the top level, the summed cost of a range
 * and a check against the owned amounts.
 */
#include "ui/character/fusion_rules.h"

#include "data/characters/character_tables.h"

#include <algorithm>

namespace FusionRules {

Levels LevelsOf(int groupID) { return CharacterTables::Instance().GetCharacterFusionLevelTemplets(groupID); }

int MaxLevel(const Levels& levels) {
    int highest = 0;
    for (const auto& row : levels)
        if (row) highest = std::max(highest, row->FusionLevel);
    return highest;
}

std::vector<Cost> LevelCost(const Levels& levels, int now, int chosen) {
    std::vector<Cost> costs;
    // A negative `now` counts as 0. From 2 to 4 the records of levels 3 and 4 are summed; with
    // `chosen` at or below `now` the list stays empty, which Affordable accepts.
    for (int level = std::max(now, 0) + 1; level <= chosen; ++level) {
        const auto row =
            std::ranges::find_if(levels, [&](const auto& each) { return each && each->FusionLevel == level; });
        if (row == levels.end() || (*row)->RequireItemID == 0 || (*row)->RequireItemValue < 1) continue;
        const auto same = std::ranges::find(costs, (*row)->RequireItemID, &Cost::ItemID);
        if (same != costs.end())
            same->Count += (*row)->RequireItemValue;
        else
            costs.push_back({(*row)->RequireItemID, (*row)->RequireItemValue});
    }
    return costs;
}

bool Affordable(const std::vector<Cost>& costs, const std::function<int64_t(int itemID)>& held) {
    return std::ranges::all_of(costs, [&](const Cost& cost) { return held(cost.ItemID) >= cost.Count; });
}

}  // namespace FusionRules
