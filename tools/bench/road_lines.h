#pragma once

#include <span>
#include <string_view>

class Driver;

/// From the title to the start button, as a new guest: the sign-in, the terms and the download.
inline constexpr std::string_view GuestToTheStartButton[] = {
    "timeout 120",  "tap SocialLogin/CloseButton", "tap GuestButton",  "tap Yes",
    "tap AllAgree", "wait DownloadFull",           "tap DownloadFull", "wait StartButton",
    "seconds 5",
};

/// What greets a new guest in the lobby, closed: the day's check-in taken, the reminder to link the account and the
/// first-purchase advert. It ends on a lobby with nothing over it.
inline constexpr std::string_view LobbyGreetingsClosed[] = {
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

/// A new guest at the start button, into a lobby with nothing over it: the tutorial skipped, then the greetings
/// closed.
void PlayNewGuestIntoTheLobby(Driver& driver);
