#pragma once

#include "data/characters/growth_records.h"
#include "data/table.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

/// What raising a skill costs, level by level from the skill enchant table of the hero's basic star.
namespace SkillEnchantRules {

using Rows = std::vector<Row<CCharacterSkillEnchantTemplet>>;

struct Totals {
    std::vector<std::pair<int, int64_t>> Materials;  ///< item id and count, in the order they first appear
    int64_t Gold = 0;
};

/// Of the rows of one basic star, those of the levels after `level` that the held materials and gold pay together,
/// in rising order. It stops at a missing level, at the first level whose materials, added to those of the levels
/// before it, are more than is held, and at the first level whose own gold alone is more than is held.
Rows FullEnchant(const Rows& starRows, int level, const std::function<int64_t(int itemID)>& held, int64_t gold);

/// The materials and gold that the rows cost together.
Totals TotalsOf(const Rows& rows);

}  // namespace SkillEnchantRules
