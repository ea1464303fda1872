/*
 * Runs script lines through the driver in order up to the first failure, and chains two such
 * scripts to bring a new guest into the lobby.
 */
#include "bench/road_lines.h"

#include "drive/driver.h"

#include <fmt/core.h>

void PlayLines(Driver& driver, std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) {
        try {
            driver.Execute(line);
        } catch (const DriveFailure& failure) {
            // The benchmarks log only `what()`, so the failing line goes in front of the reason,
            // as in "tap Yes: ...".
            throw DriveFailure(fmt::format("{}: {}", line, failure.what()));
        }
    }
}

void PlayNewGuestIntoTheLobby(Driver& driver) {
    static constexpr std::string_view SkipTheTutorial[] = {
        "tap StartButton",
        "wait CUITutorialActionPopup/FirstSkip",
        "tap CUITutorialActionPopup/FirstSkip",
        "tap CUITutorialActionPopup/Yes",
        "wait CUITutorialActionPopup/Skip",
        "tap CUITutorialActionPopup/Skip",
        "gone CUITutorialActionPopup",
    };
    PlayLines(driver, SkipTheTutorial);
    // A failure above throws past this call, so the greetings are tried only once the tutorial
    // popup has gone.
    PlayLines(driver, LobbyGreetingsClosed);
}
