/*
 * Keeps a registry of named account states, filled as `AccountState` objects are constructed, and
 * replays a state's steps on an account. Bases are stored by name and looked up only in `Apply`,
 * so a state may be registered before its base.
 */
#include "server/states.h"

#include "data/characters/growth_tables.h"
#include "server/refusal.h"

#include <map>

namespace {

struct StateSteps {
    std::string Base;
    std::vector<void (*)(Account&)> Steps;
};

std::map<std::string, StateSteps, std::less<>>& States() {
    static std::map<std::string, StateSteps, std::less<>> states;
    return states;
}

}  // namespace

AccountState::AccountState(std::string_view name, std::string_view base, void (*step)(Account& account)) {
    // An existing entry is left as it is, so a second registration under the same name only adds
    // its step.
    auto [found, added] = States().try_emplace(std::string(name), StateSteps{std::string(base), {}});
    if (!added && found->second.Base != base)
        throw std::logic_error(fmt::format("the state {} is given two bases", name));
    found->second.Steps.push_back(step);
}

void AccountState::Apply(Account& account, std::string_view name) {
    // The chain from the state down to the starter account, checked for a loop.
    std::vector<const StateSteps*> chain;
    for (std::string_view at = name; !at.empty();) {
        const auto found = States().find(at);
        if (found == States().end()) Refuse(fmt::format("there is no account state {}", at));
        // A chain without a repeat cannot outgrow the registry. With two states based on each
        // other, the third lookup finds two already chained and refuses, before a step has touched
        // the account.
        if (chain.size() == States().size()) Refuse(fmt::format("the account state {} is its own base", name));
        chain.push_back(&found->second);
        at = found->second.Base;
    }
    for (auto state = chain.rbegin(); state != chain.rend(); ++state)
        for (const auto step : (*state)->Steps) step(account);
}

bool AccountState::Exists(std::string_view name) { return States().contains(name); }

std::vector<std::string> AccountState::Names() {
    std::vector<std::string> names;
    for (const auto& [name, steps] : States()) names.push_back(name);
    return names;
}

std::string& AccountState::ForNewAccounts() {
    static std::string name;
    return name;
}

namespace {

constexpr int RoadLevel = 20;

/// What the road leaves in a purse, beyond its own rewards: enough for a few of anything.
void RoadPurse(Account& account) {
    // Tops up to the level's total: if that is 1000, an account with 300 gets 700 and one with
    // 1200 gets 0.
    if (const auto level = GrowthTables::Instance().GetExpAccountTemplet(RoadLevel))
        account.GrantUserExp(std::max(0, level->TotalExp - account.Info().Exp));
    account.Grant(ASSET_TYPE::AT_GOLD, 500000);
    account.Grant(ASSET_TYPE::AT_CRYSTAL, 10000);
}

const AccountState s_RoadPurse("road", "", RoadPurse);

}  // namespace
