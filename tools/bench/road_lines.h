#pragma once

#include <span>
#include <string_view>

class Driver;

/// A new guest at the title, from the start button to a lobby with nothing over it: the tutorial skipped, the day's
/// check-in taken, the reminder to link the account and the first-purchase advert closed.
inline constexpr std::string_view NewGuestIntoTheLobby[] = {
    "tap StartButton",
    "wait CUITutorialActionPopup/FirstSkip",
    "tap CUITutorialActionPopup/FirstSkip",
    "tap CUITutorialActionPopup/Yes",
    "wait CUITutorialActionPopup/Skip",
    "tap CUITutorialActionPopup/Skip",
    "gone CUITutorialActionPopup",
    "wait CUILobby/AdventureButton",
    "wait CUIRewardPopup/Title",
    "tap CUIRewardPopup/Dim",
    "gone CUIRewardPopup",
    "tap CUIAttendancePopup/CloseButton",
    "gone CUIAttendancePopup",
    "wait CUIMessageBox/No",
    "tap CUIMessageBox/No",
    "gone CUIMessageBox",
    "wait CUIFirstBuyPopup/CloseButton",
    "tap CUIFirstBuyPopup/CloseButton",
    "gone CUIFirstBuyPopup",
};

/// Plays script lines one after another. Throws `DriveFailure` when one fails.
void PlayLines(Driver& driver, std::span<const std::string_view> lines);
