#pragma once

// Menu destinations asked for as the game's buttons and shortcuts ask for them, from a lobby with nothing over it,
// and what each did: the windows of its own that it opened, or the message that told the player why not.

#include "data/enums/menu_enums.h"
#include "data/pvp/pvp_enums.h"
#include "drive/driver.h"
#include "drive/options.h"

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

/// What a destination did when asked for.
struct DestinationVisit {
    std::vector<std::string> opened;
    std::string told;
    std::string error;
    /// Seconds of the costliest frame, from the ask to the frame that showed the window, by the clock given.
    double costliest = 0;
    /// For a change of scene, seconds from the ask to the new scene's first frame that takes input, each frame a
    /// sixtieth of a second or its logic if that is longer.
    double toInput = 0;
    /// The league that the battle server's connection was logged in to when the window showed, if it was.
    std::optional<PVP_REALTIME_LEAGUE_TYPE> league;
};

/// A game signed in as a new player of a state of the server (`start-as`) and brought to a lobby with nothing over it.
class DestinationGame {
public:
    explicit DestinationGame(const std::string& account, DriveOptions options = {});

    /// Asks for a destination of the lobby's scene with `value` and steps until a window of its own is open, a
    /// message tells why not, or the frames are up; then closes what it opened. `clock` times each frame.
    DestinationVisit Ask(MENU_STATE state, int value, int frames, double (*clock)() = nullptr);

    /// Asks for a destination of another scene and steps until that scene has loaded and shows a window: of the home
    /// base, a window over its hub, unless the home base itself was asked for. Then moves back to the lobby. `clock`
    /// times each frame until the scene takes input.
    DestinationVisit Move(MENU_STATE state, int value, int frames, double (*clock)() = nullptr);

    Driver& Drive() { return m_Driver; }

private:
    void Step(DestinationVisit& visit);
    bool Arrived() const;
    /// Closes what the destination opened until the lobby shows as it did; `visit` is told when the lobby does not.
    void BackToTheLobby(DestinationVisit& visit);

    std::ostringstream m_Output;
    Driver m_Driver;
    std::set<std::string> m_Lobby;
};
