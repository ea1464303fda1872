#pragma once

#include "data/enums/mission_enums.h"

#include <cstdint>

class Account;

// The pass's missions count here what the player does, as the client counts it, so that a mission the client shows
// done is one that the server pays.
namespace BattlePassTasks {

/// Adds to the open season's counters of one kind of content task, once in each period that its missions use, and to
/// the counters of the missions of that kind. The handlers of the work call it as they finish it.
void Count(Account& account, CONTENT_TASK_TYPE type, int64_t added);

}  // namespace BattlePassTasks
