#pragma once

#include "base/pointers.h"
#include "data/enums/mission_enums.h"

#include <cstdint>

class Account;
struct CMissionTaskTemplet;

/// The ranks of the mission chains that the server keeps, for the requests of other contents that pay missions.
namespace MissionRules {
/// The task a chain stands at.
int16_t RankOf(Account& account, MISSION_CATEGORY_TYPE category, int chain);
/// The task at the chain's rank when it is done, else null.
Row<CMissionTaskTemplet> DoneTaskAtRank(Account& account, MISSION_CATEGORY_TYPE category, int chain);
/// Moves the chain past the task.
void RankUp(Account& account, MISSION_CATEGORY_TYPE category, const CMissionTaskTemplet& task);
/// Adds what the player did to the counters of the missions of that kind of content task. The handlers of the work
/// call `BattlePassTasks::Count`, which feeds the pass's missions and these alike.
void Count(Account& account, CONTENT_TASK_TYPE type, int64_t added);
}  // namespace MissionRules
