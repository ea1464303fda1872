/*
 * Works out how far a hero can evolve in one go and what that costs. PlanFull keeps running totals
 * per item and for gold, and commits a step only when everything up to and including it is
 * covered. It changes no player state; holdings come in through the callbacks and the gold
 * argument.
 */
#include "ui/growth/evolution_rules.h"

#include <algorithm>

namespace {

// A new item is appended at zero, which gives the order of first need. The reference is valid only
// until the next append to the list.
int64_t& TotalOf(std::vector<std::pair<int, int64_t>>& totals, int itemID) {
    const auto found = std::ranges::find(totals, itemID, &std::pair<int, int64_t>::first);
    if (found != totals.end()) return found->second;
    return totals.emplace_back(itemID, 0).second;
}

}  // namespace

EvolutionPlan EvolutionRules::PlanFull(const RowList<CCharacterEvolutionTemplet>& remaining, int evolutionLevel,
                                       int heroLevel, const std::function<int64_t(int)>& held,
                                       const std::function<bool(int)>& known, int64_t gold) {
    EvolutionPlan plan{.TargetLevel = evolutionLevel};
    std::vector<std::pair<int, int64_t>> totals;
    for (const auto& step : remaining) {
        // Steps already taken are passed over, but the first unreachable one ends the walk, so the
        // list has to be in ascending order.
        if (!step || step->EvolutionLevel <= evolutionLevel) continue;
        if (step->RequireLevel > heroLevel) break;
        const size_t count = std::min(step->RequireItemIDList.size(), step->RequireItemQuantityList.size());
        // Checked on a copy, so that a step out of reach leaves the totals of the steps before it.
        std::vector<std::pair<int, int64_t>> next = totals;
        bool reachable = true;
        for (size_t i = 0; i < count && reachable; ++i) {
            const int itemID = step->RequireItemIDList[i];
            if (!known(itemID)) {
                reachable = false;
                break;
            }
            // The holding is compared with the sum over all steps so far. With 50 held and three
            // steps asking 20 each, the totals run 20, 40, 60: the third step fails and the plan
            // keeps 40.
            int64_t& total = TotalOf(next, itemID);
            total += std::max(0, step->RequireItemQuantityList[i]);
            reachable = held(itemID) >= total;
        }
        if (!reachable || gold < plan.Gold + step->Price) break;
        totals = std::move(next);
        plan.Gold += step->Price;
        plan.TargetLevel = step->EvolutionLevel;
        plan.RequireLevel = step->RequireLevel;
    }
    for (const auto& [itemID, total] : totals) plan.Materials.emplace_back(itemID, int(total));
    return plan;
}
