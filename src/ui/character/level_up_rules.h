#pragma once

#include "data/enums/item_enums.h"

#include <cstdint>
#include <map>
#include <vector>

/// One kind of level material as the level-up window offers it.
struct LevelMaterial {
    int ItemID = 0;
    int64_t UID = 0;  ///< 0 when none is held.
    int Owned = 0;
    ITEM_GRADE Grade = ITEM_GRADE::IG_NORMAL;
    int Value = 0;  ///< The experience one gives.
    bool Special = false;
    int Count = 0;  ///< In the chosen row: how many of it are chosen.
};

namespace LevelUpRules {

/// The materials that the automatic choice takes to bring a hero `needExp` closer to its cap, by UID. Higher grades
/// go first unless `ascending`; a spare covering material then replaces lower ones it makes unneeded. The material
/// that fills a hero at once is taken only when nothing else is held and the cap was never extended. A material
/// worth nothing is passed over, and no count goes above what is held.
std::map<int64_t, int> AutoChoice(const std::vector<LevelMaterial>& materials, int needExp, bool ascending,
                                  int levelMaxStep);

}  // namespace LevelUpRules
