#pragma once

#include "net/wire/character_records.h"

#include <vector>

class Account;

// What the growth handlers and the synchro room's ask of each other.
namespace Growth {

/// The level of its own that a hero needs for the special evolution item.
inline constexpr int SpecialEvolutionLevel = 100;

bool InSynchroSlot(Account& account, int64_t charUID);

/// Empties the hero's slot, which starts that slot's cooldown, and gives every slot as it is afterwards.
std::vector<WSSynchroData> TakeOutOfSynchro(Account& account, int64_t charUID);

bool OwnsCostume(Account& account, int costumeID);

}  // namespace Growth
