#pragma once

class Account;
struct CDungeonTemplet;

// The raid events' step missions: the server counts the raid clears of each boss from its own records, and a step's
// missions pay only once the step before it has paid its completion.
namespace RaidMissions {

/// Keeps a full-auto clear of a raid dungeon, which the step missions of some steps ask for.
void CountAutoClear(Account& account, const CDungeonTemplet& dungeon);

}  // namespace RaidMissions
