#pragma once

#include "base/reflect.h"
#include "server/clock.h"

#include <cstdint>
#include <optional>

class Account;
struct CMissionTaskTemplet;

/// The arcade coins that a player has spent in the arcade games, for the coin-use missions.
struct ArcadeRecord {
    int64_t CoinsUsed = 0;
    REFLECT(ArcadeRecord, CoinsUsed)
};

/// The arcade coins spent today, for the daily missions.
struct ArcadeDayRecord {
    static constexpr Period Lasts = Period::Day;
    int64_t CoinsUsed = 0;
    REFLECT(ArcadeDayRecord, CoinsUsed)
};

namespace ArcadeRules {
/// Arcade coins spent, in a game or in the shop, count for the coin missions.
void CountCoinsUsed(Account& account, int64_t coins);
/// The count that the server keeps for an arcade mission: the coins used, in all or today; none for other missions.
std::optional<int64_t> MissionCount(Account& account, const CMissionTaskTemplet& task);
}  // namespace ArcadeRules
