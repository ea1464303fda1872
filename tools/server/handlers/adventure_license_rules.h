#pragma once

class Account;
struct CMissionTaskTemplet;

// What the licence's own missions need of the licence that the server keeps.
namespace AdventureLicenseRules {

/// The licence levels reached, as the level rewards count them: those of the odd adventures before the current one
/// and those of the current one that its experience reaches.
int LevelMissionValue(Account& account);

/// Whether the task's reward has been taken (kept with the missions).
bool IsTaskClaimed(Account& account, const CMissionTaskTemplet& task);

/// Takes the task's reward as taken without granting it, for an account set up in a later state.
void MarkTaskClaimed(Account& account, const CMissionTaskTemplet& task);

/// Opens the task again: its reward may be taken once more.
void ReopenTask(Account& account, const CMissionTaskTemplet& task);

/// False for a level reward that the licence has not reached, or a rank-up mission of another adventure.
bool MayBeDone(Account& account, const CMissionTaskTemplet& task);

}  // namespace AdventureLicenseRules
