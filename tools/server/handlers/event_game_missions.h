#pragma once

#include <cstdint>
#include <optional>

class Account;
struct CMissionTaskTemplet;

// What the event games count for their missions, which the server keeps itself: the bingo's coins spent today and
// its points, and the fireworks launched today and their score.
namespace EventGameMissions {

/// Whether the bingo game runs now.
bool IsBingoRunning();

/// Whether the fireworks game runs now.
bool IsFireworksRunning();

/// The bingo points collected. They are never spent, so they are also the points held.
int BingoPoints(Account& account);

/// Adds bingo points and gives the new total.
int AddBingoPoints(Account& account, int64_t points);

/// The target of the bingo's last point mission, 0 without one.
int64_t TopBingoPointTarget();

/// The count of a bingo or fireworks mission task; none for the tasks of other categories.
std::optional<int64_t> Count(Account& account, const CMissionTaskTemplet& task);

}  // namespace EventGameMissions
