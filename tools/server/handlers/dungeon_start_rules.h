#pragma once

#include "data/enums/dungeon_enums.h"
#include "net/system_log.h"

#include <cstdint>
#include <vector>

class Account;
struct CDungeonPVEGroupTemplet;
struct CDungeonTemplet;
struct WSCharacterData;

// What a start of a campaign or challenge dungeon must meet beyond its price; each refuses with the game's code.
namespace DungeonStartRules {

/// The dungeon before it has been cleared, the day's entries are not used up and the dungeon is open today.
void Check(Account& account, const CDungeonTemplet& dungeon);

/// The team that the start fixed, with the supporter lent to it, keeps the squad rules of the dungeon's group where the
/// team window holds its mode to them: no member of a kind that a rule bars, and at least as many of a kind as a rule
/// asks for.
void RequireSquad(Account& account, const CDungeonTemplet& dungeon);

/// The same for a team that a start of another request fixed, refused with that request's code.
void RequireSquad(Account& account, const CDungeonTemplet& dungeon, const std::vector<int64_t>& team,
                  const WSCharacterData* supporter, SYSTEM_LOG code);

/// The dungeon's clears today, by battle or by sweep; a new day starts from none.
int TodaysClears(Account& account, int dungeonID);
void CountClears(Account& account, int dungeonID, int count);

/// A floor of a tower: of this month's climb or the next, not during the monthly reset, on its day of the month, and
/// within the elemental tower's runs of the day.
void CheckTower(Account& account, const CDungeonTemplet& dungeon, const CDungeonPVEGroupTemplet& floor);

/// The highest floor of the tower of trials or the hard tower that a climb may reach: a share of the best record.
int TowerClimbReach(Account& account, DUNGEON_MODE mode);

}  // namespace DungeonStartRules
