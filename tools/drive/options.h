#pragma once

#include "engine/application.h"
#include "foundation/language.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct DriveOptions {
    /// Adds what the arguments say; relative paths start at `base`. Throws `std::invalid_argument`.
    void Read(std::span<const std::string> arguments, const std::filesystem::path& base = {});
    static std::string_view Help();

    void AllowPictures() {
        if (app.display.Mode == DisplayMode::None) app.display.Mode = DisplayMode::Offscreen;
    }

    /// With no data folder a temporary one is used.
    ApplicationOptions app{.engine = {.virtualClock = true, .seed = 1}, .display = {.Mode = DisplayMode::None}};
    std::optional<COption::LANGUAGE_TYPE> language;
    /// Draws every frame, not only for pictures.
    bool draw = false;
    /// Lists, with each picture, the labels that show a key or run past their box.
    bool check = false;
    /// Paces the frames at real speed, window or not.
    bool realTime = false;
    /// The game's info lines go to standard error too, with the driver's own moves on the way to the lobby.
    bool logInfo = false;

    /// A template to show alone, in place of the game.
    std::string show;
    /// The sources of the sample game, for a template shown alone and for the gallery.
    std::filesystem::path content;
    /// More templates and pictures, searched first.
    std::vector<std::filesystem::path> extraContent;

    /// Plays that many random actions from the hub, in place of a script.
    std::optional<int> monkey;
    /// Stops the random play after that many minutes, at the latest.
    std::optional<int> minutes;
    /// Where the random play starts: lobby, road, home-base, guild, monad-gate or events.
    std::string hub = "lobby";

    /// Each return to the lobby writes the process's figures here, which the end judges.
    std::filesystem::path figures;
    /// Plays that many lives, each in a process of its own ended without its shutdown at a random frame, on one data
    /// folder and one server: lives of the monkey, or of the script.
    std::optional<int> kills;
    /// Ends this process without its shutdown at that frame after the launch.
    std::optional<int> killAt;

    /// Where pictures go.
    std::filesystem::path shots;
    std::filesystem::path gallery;
    /// Where each window and popup is pictured the first time it settles; none when empty.
    std::filesystem::path windowShots;
    /// The script; with `gallery`, the only templates to draw.
    std::vector<std::string> operands;
    bool help = false;
};
