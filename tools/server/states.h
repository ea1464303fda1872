#pragma once

#include "server/account.h"

#include <string>
#include <string_view>
#include <vector>

/// A later state that an account can be put in, for journeys, tests and pictures: the server's `--start-as NAME` and
/// a journey's `start-as NAME` make every new account begin in it, and `LocalServer::PutInState` puts one there. A
/// state's steps run after those of its base, "" being the starter account. Several files may add steps to one state
/// (they must name the same base); each file's run in the order written, and the order between files is not known.
///
///     const AccountState s_Rich("shop-rich", "road", [](Account& account) { account.Grant(ASSET_TYPE::AT_GOLD, 9999);
///     });
///
/// "road" is the new player's road behind them: the tutorial over, the first area cleared with every star, a higher
/// level, and gold and crystals to spend.
struct AccountState {
    AccountState(std::string_view name, std::string_view base, void (*step)(Account& account));

    /// Runs the steps of the state and its bases, the deepest base first. Refuses a name that no file registers.
    static void Apply(Account& account, std::string_view name);
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();

    /// What accounts made from now on begin as; empty for the starter account.
    static std::string& ForNewAccounts();
};
