#pragma once

#include <cstdint>
#include <optional>

class Account;
struct CMissionTaskTemplet;

// The event boss's missions: the battles won against it and the sweeps of it, which the server keeps for each boss,
// and the boss's other missions paid for the one that completes them. They pay only while their boss is open.
namespace EventBossMissions {

/// The count of an event boss task, or nothing when the task is not one.
std::optional<int64_t> Count(Account& account, const CMissionTaskTemplet& task);

/// Refuses a task of a boss that is not open.
void RequireOpen(const CMissionTaskTemplet& task);

}  // namespace EventBossMissions
