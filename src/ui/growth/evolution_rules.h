#pragma once

#include "data/characters/growth_records.h"
#include "data/table.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

/// What a full evolution climbs to and what it costs together.
struct EvolutionPlan {
    int TargetLevel = 0;   ///< The evolution level reached; the present one when no step is affordable.
    int RequireLevel = 0;  ///< The hero level that the last step taken asks for.
    std::vector<std::pair<int, int>> Materials;  ///< Item id and total count, in the order first needed.
    int64_t Gold = 0;
};

namespace EvolutionRules {

/// Walks the remaining steps in order and takes each one while the hero's level, the held materials and the gold
/// cover it together with the steps already taken. The walk ends at the first step that is out of reach, and at a
/// material without a record (`known` says false).
EvolutionPlan PlanFull(const RowList<CCharacterEvolutionTemplet>& remaining, int evolutionLevel, int heroLevel,
                       const std::function<int64_t(int itemID)>& held, const std::function<bool(int itemID)>& known,
                       int64_t gold);

}  // namespace EvolutionRules
