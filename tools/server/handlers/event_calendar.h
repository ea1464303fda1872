#pragma once

#include "base/date_time.h"
#include "data/enums/event_enums.h"

#include <utility>
#include <vector>

class Account;

/// The hub events that the local server runs, by their event UI rows. Their periods count in days from the day the
/// server started, so that every state shows whatever the date: running, on its last day, over, not yet begun.
namespace EventCalendar {

/// Both ends are included, as the client includes them.
bool IsRunning(int eventID);
/// Whether an event of that kind runs now.
bool IsRunning(EVENT_TYPE type, int value);
/// Refuses the request unless an event of that kind runs now.
void RequireRunning(EVENT_TYPE type, int value);
/// The check-in boards are offered from a player's third day, so that a new player's first lobby stays the
/// game's own.
bool JoinsBoards(Account& account);
/// Whether that check-in board is offered to the player at all: the new and the returning players' boards to those
/// players alone, the festival's to the players who take part in it.
bool OffersBoard(Account& account, int attendanceType);
/// The link buttons of the hub that the player has visited, as the user information gives them.
std::vector<int64_t> LinksVisited(Account& account);

}  // namespace EventCalendar
