/*
 * Computes craft counts, rates and progress from plain numbers; the functions share no state and
 * do not call one another, so they need no order of calls.
 */
#include "ui/crafting/crafting_rules.h"

#include <algorithm>
#include <cmath>

int CraftingRules::AbrasiveRate(int rate, int slotGrade, int abrasiveGrade, int abrasiveValue, int craftAddition) {
    // Integer division rounds the bonus down: addition 10 and value 35 give 110 * 35 / 100 = 38.
    // An abrasive of grade 3 then takes 13 from a slot of grade 1.
    const int bonus = (craftAddition + 100) * abrasiveValue / 100;
    if (slotGrade == abrasiveGrade) return rate + bonus;
    if (slotGrade < abrasiveGrade && abrasiveGrade > 0)
        return rate - int(std::ceil(double(bonus) / double(abrasiveGrade)));
    return rate;
}

int CraftingRules::MostCrafts(const std::vector<Need>& needs, int limit) {
    std::optional<int64_t> most;
    for (const Need& need : needs) {
        if (need.PerCraft < 1 || need.Held < 1) continue;
        const int64_t bound = need.Held / need.PerCraft;
        most = std::min(most.value_or(bound), bound);
    }
    // The limit must be at least 1, as std::clamp needs. Holding 3 where one craft takes 5 bounds
    // at 0 and still gives 1.
    return int(std::clamp<int64_t>(most.value_or(limit), 1, limit));
}

// Thresholds must ascend, as the walk stops at the first unreached one. For {100, 300} and 200
// points: one tier whole plus 100/200, 1.5 of 2, so 0.75.
float CraftingRules::RecycleProgress(const std::vector<int>& thresholds, int64_t points) {
    if (thresholds.empty()) return 0;
    double reached = 0;
    int64_t last = 0;
    for (const int threshold : thresholds) {
        if (points >= threshold) {
            reached += 1;
            last = threshold;
            continue;
        }
        if (threshold > last) reached += double(points - last) / double(threshold - last);
        break;
    }
    return float(reached / double(thresholds.size()));
}

int CraftingRules::MostConsumableCrafts(int remaining, const std::vector<Need>& materials, int64_t unitPrice,
                                        int64_t gold) {
    int most = 1;
    for (int n = 1; n <= remaining; ++n) {
        const bool covered =
            std::ranges::all_of(materials, [n](const Need& need) { return need.Held >= need.PerCraft * n; });
        if (!covered || gold < unitPrice * n) break;
        most = n;
    }
    return most;
}
