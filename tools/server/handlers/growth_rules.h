#pragma once

#include "net/wire/character_records.h"

#include <vector>

class Account;

// What the growth handlers and the synchro room's ask of each other.
namespace Growth {

/// The level of its own that a hero needs for the special evolution item.
inline constexpr int SpecialEvolutionLevel = 100;

/// Whether the hero sits in a synchro slot. A seated hero stands at the room's level and skill level, not at its own,
/// so whatever reads or changes its own level or skills waits until it leaves, as the client offers none of it there:
/// level-up, the cap extension, evolution by steps or by the special item, skills and the growth reset are refused.
/// Its stars are its own and the room does not lend them, so transcendence goes on, as do costumes, equipment and
/// the account-wide awakening board. Fusing a seated hero first takes it out of its slot, which starts that slot's
/// cooldown as a removal would.
bool InSynchroSlot(Account& account, int64_t charUID);

/// Empties the hero's slot, which starts that slot's cooldown, and gives every slot as it is afterwards.
std::vector<WSSynchroData> TakeOutOfSynchro(Account& account, int64_t charUID);

/// Seats the hero in the room's first slot, for the states that start with a guest in the room.
void SeatInSynchro(Account& account, int64_t charUID);

bool OwnsCostume(Account& account, int costumeID);

}  // namespace Growth
