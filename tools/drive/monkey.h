#pragma once

#include "drive/options.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

class Driver;

/// Signs in as a new guest, skips the tutorial, and from the lobby taps, drags and presses back at random,
/// `options.monkey` times, choosing as `options.app.engine.seed` says. Every so often, and at the end, it has to find
/// its way back to the lobby with backs and close buttons alone. A game that quits is launched again on the same
/// account. Gives nothing on success, and otherwise what went wrong, the last actions and what was on screen.
/// `output` gets a line for each return to the lobby.
std::optional<std::string> PlayMonkey(DriveOptions options, std::ostream& output);

/// From wherever the game is (the title, the sign-in, the download, the tutorial, a story scene, a battle, a window
/// or a prompt) to the lobby, through the ways forward, close buttons and the back key. Throws `DriveFailure` when the
/// lobby is still out of reach after `moves` of them. `note` hears each move.
void ReachLobby(Driver& driver, int moves, const std::function<void(std::string)>& note = {});
