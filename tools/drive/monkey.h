#pragma once

#include "drive/options.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class Driver;

/// Signs in as a new guest, skips the tutorial, and from the lobby, or from the hub that `options.hub` names, taps,
/// drags and presses back at random, `options.monkey` times or for `options.minutes`, choosing as
/// `options.app.engine.seed` says, more often what leads on than what leaves, and never confirming a quit. A hub's
/// account begins in the state that has it, when the monkey starts the server itself. Every so often, and at the end,
/// it has to find its way back to the lobby with backs and close buttons alone, where no window may be left locked,
/// and then goes back to the hub. A game that quits is launched again on the same account; so is one after a fault:
/// an error logged, a caught exception, a screen it cannot leave, a lock left held. Gives nothing when there was no
/// fault, and otherwise each fault with the last actions and what was on screen. `output` gets a line for each return
/// to the lobby and to the hub, and at the end the count of each kind of fault. Throws `std::invalid_argument` for a
/// hub that it does not know.
std::optional<std::string> PlayMonkey(DriveOptions options, std::ostream& output);

/// The state that a hub's account begins in, empty for the lobby's new player. Throws `std::invalid_argument` for a
/// hub that it does not know.
std::string HubState(std::string_view hub);

/// From wherever the game is (the title, the sign-in, the download, the tutorial, a story scene, a battle, a window
/// or a prompt) to the lobby, through the ways forward, close buttons and the back key. Throws `DriveFailure` when the
/// lobby is still out of reach after `moves` of them, or after `seconds` (300 unless given). `note` hears each move.
void ReachLobby(Driver& driver, int moves, const std::function<void(std::string)>& note = {},
                std::optional<int> seconds = std::nullopt);

/// When the game asks whether to quit, as the back key in the lobby and at the title has it, answers no as a player who
/// means to stay, and gives true; otherwise does nothing and gives false.
bool StayInTheGame(Driver& driver);

/// The device has no account picker of its own to show, and fails the sign-in that would show one, which the game
/// logs as an error; the monkey's player, shown a picker, closes it instead. Holds for the next sign-in of the launch.
void ClosePickers();

/// What still keeps input from the player after what is loading has had some seconds to finish, one line each: an
/// open window's lock, a blocker of every window or of the back key, the busy indicator. Empty when nothing does.
std::vector<std::string> LocksLeftHeld(Driver& driver);
