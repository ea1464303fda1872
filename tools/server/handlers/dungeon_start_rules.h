#pragma once

class Account;
struct CDungeonTemplet;

// What a start of a campaign or challenge dungeon must meet beyond its price; each refuses with the game's code.
namespace DungeonStartRules {

/// The dungeon before it has been cleared, the day's entries are not used up and the dungeon is open today.
void Check(Account& account, const CDungeonTemplet& dungeon);

/// The dungeon's clears today, by battle or by sweep; a new day starts from none.
int TodaysClears(Account& account, int dungeonID);
void CountClears(Account& account, int dungeonID, int count);

}  // namespace DungeonStartRules
