#pragma once

#include <cstdint>
#include <optional>
#include <vector>

/// The arithmetic of the workshop's windows, apart from the windows.
namespace CraftingRules {

constexpr int MaxCraftCount = 10;
constexpr int UniqueStar = 7;

/// The chance that a result slot shows with an abrasive: the abrasive's bonus is `(addition + 100) * value / 100`;
/// a slot of the abrasive's grade gains it, a lower grade loses it divided by the abrasive's grade (rounded up), and a
/// higher grade keeps its rate.
int AbrasiveRate(int rate, int slotGrade, int abrasiveGrade, int abrasiveValue, int craftAddition);

/// One bound of the largest count: what is held divided by what one craft takes; none when one craft takes none or
/// nothing is held.
struct Need {
    int64_t PerCraft = 0;
    int64_t Held = 0;
};
/// The smallest bound, between 1 and the batch limit. Gold is not counted.
int MostCrafts(const std::vector<Need>& needs, int limit = MaxCraftCount);

/// The largest count from 1 up to `remaining` whose every step the materials and the gold cover; at least 1.
int MostConsumableCrafts(int remaining, const std::vector<Need>& materials, int64_t unitPrice, int64_t gold);

/// How far a recycle's points have come along its tiers, from 0 to 1: each reached tier counts whole, and the way to
/// the next one counts as the part of it that the points have covered past the last reached.
float RecycleProgress(const std::vector<int>& thresholds, int64_t points);

}  // namespace CraftingRules
