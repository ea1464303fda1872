#pragma once

#include <cstdint>
#include <vector>

class RandomStream;
struct CEventFireWorksTemplet;

// How a launch of fireworks scores: each firework scores at the multiplier before it and then raises the multiplier;
// after any firework a bonus one may go off, drawn by the rate of its use item, and scores and raises in the same way.
namespace FireworksScoring {

/// x1.0 in the thousandths that multipliers are counted in.
inline constexpr int OneTimes = 1000;

struct Launch {
    int64_t Gained = 0;
    int Rate = OneTimes;            ///< After the last firework, x1.0 being 1000.
    std::vector<int> BonusIndexes;  ///< Positions of the fireworks after which a bonus went off, ascending.
};

/// Launches those use items, in order, from `rate` (x1.0 being 1000). An item's bonus rate is a percentage, by its
/// position among the game's use items; an item without one brings no bonus.
Launch Play(const CEventFireWorksTemplet& rules, const std::vector<int>& itemIDs, int rate, RandomStream& draws);

}  // namespace FireworksScoring
