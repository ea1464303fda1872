#pragma once

#include "base/handle.h"
#include "base/pointers.h"
#include "engine/scene/routine.h"

#include <functional>
#include <string>

/// A message of the connection that only its buttons answer.
struct NetworkPrompt {
    std::string Title;
    std::string Message;
    std::string Yes;  ///< Empty for the usual confirm button.
    std::string No;   ///< Empty for none.
    std::function<void(bool yes)> OnButton;
    /// Told in the game's ordinary notice box, among its windows, rather than in the connection's own above them.
    bool Ordinary = false;
};

/// All that the connection shows and does to the rest of the game, so that it also runs without any window.
class NetworkScreen {
public:
    /// The one that works the game's windows.
    static Shared<NetworkScreen> OfTheGame();

    virtual ~NetworkScreen() = default;

    /// The indicator catches touches at once, and is seen after `delay` seconds.
    virtual void Indicator(bool show, float delay) = 0;
    virtual void LockWindows(bool lock) = 0;
    /// Holds every window, those that open meanwhile too, until `owner` lets go or ends. Unlike `LockWindows` it
    /// does not count: one release undoes any number of holds by the same owner.
    virtual void BlockWindows(Handle<Object> owner, bool block) = 0;
    virtual void UnLockAllWindows() = 0;

    /// Gives the answer; false if the box goes without one.
    virtual Awaited<bool> Ask(NetworkPrompt prompt) = 0;
    /// A notice of one button, among the game's other message boxes rather than above everything as `Ask` is.
    virtual void Notice(NetworkPrompt prompt) { Ask(std::move(prompt)); }
    virtual void Toast(const std::string& message) = 0;
    /// A toast of good news, in the middle of the screen.
    virtual void PositiveToast(const std::string& message) = 0;

    /// Opens the maintenance notice if it is not open, and writes it. Confirming it opens `url`.
    virtual void ShowMaintenance(const std::string& title, const std::string& message, const std::string& url) = 0;
    virtual void CloseMaintenance() = 0;

    /// Ends the reload for a new day. `done` runs once the player knows, or at once if they need not.
    virtual void TellOfChangedDay(std::function<void()> done) = 0;

    virtual bool IsInIntro() const = 0;
    virtual bool IsInRemainsBattle() const = 0;
    virtual void Restart() = 0;
};
