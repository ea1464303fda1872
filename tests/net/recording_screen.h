/*
 * Keeps what the connection shows as plain members that a test can read, and lets it set what the
 * connection asks about. Prompts queue up in `Ask` and stay unanswered until the test calls
 * `Press` or `PressAll`, while the other calls take effect at once.
 */
#pragma once

#include "net/network_screen.h"

#include <algorithm>
#include <deque>
#include <optional>

/// Stands where the game's windows would, and keeps what the connection shows.
struct RecordingScreen : NetworkScreen {
    struct OpenPrompt : NetworkPrompt {
        Awaited<bool> Answer;
    };

    /// Answers the oldest prompt.
    void Press(bool yes) {
        // Copied and taken off the queue before anyone is told, since `OnButton` may lead to
        // another `Ask` that changes `Prompts`. With no prompt waiting, `at` throws.
        const OpenPrompt prompt = Prompts.at(0);
        Prompts.pop_front();
        prompt.Answer.Set(yes);
        if (prompt.OnButton) prompt.OnButton(yes);
    }

    /// Answers every prompt, those that the answers put up as well, and says whether there was one.
    bool PressAll(bool yes) {
        const bool any = !Prompts.empty();
        while (!Prompts.empty()) Press(yes);
        return any;
    }

    // The caller gets one copy of the queued `Answer` and `Press` sets another, so copies of an
    // `Awaited` have to share one result.
    Awaited<bool> Ask(NetworkPrompt prompt) override {
        Prompts.push_back({std::move(prompt), {}});
        return Prompts.back().Answer;
    }

    void Indicator(bool show, float delay) override { IndicatorDelay = show ? std::optional(delay) : std::nullopt; }
    void LockWindows(bool lock) override { WindowsLocked = lock; }
    void UnLockAllWindows() override { WindowsLocked = false; }
    void BlockWindows(Handle<Object> owner, bool block) override {
        // Removed first, so an owner is listed at most once and a single unblock ends however many
        // blocks it asked for.
        std::erase(Blockers, owner);
        if (block) Blockers.push_back(owner);
    }
    bool WindowsBlocked() const {
        // An owner whose handle has turned false no longer blocks, even if it never unblocked.
        return std::ranges::any_of(Blockers, [](const Handle<Object>& owner) { return bool(owner); });
    }
    void Toast(const std::string& message) override { Toasts.push_back(message); }
    void PositiveToast(const std::string& message) override { PositiveToasts.push_back(message); }
    void CloseMaintenance() override { Maintenance.reset(); }
    bool IsInIntro() const override { return InIntro; }
    bool IsInRemainsBattle() const override { return InRemainsBattle; }
    void Restart() override { ++Restarts; }

    void ShowMaintenance(const std::string& title, const std::string& message, const std::string&) override {
        Maintenance = title + ": " + message;
    }

    void TellOfChangedDay(std::function<void()> done) override {
        // Cleared before `done` runs, so whatever `done` shows or locks is still there afterwards.
        IndicatorDelay.reset();
        WindowsLocked = false;
        ++ChangedDays;
        done();
    }

    std::deque<OpenPrompt> Prompts;
    std::vector<std::string> Toasts;
    std::vector<std::string> PositiveToasts;
    std::optional<float> IndicatorDelay;  ///< None while it is hidden.
    std::optional<std::string> Maintenance;
    bool WindowsLocked = false;
    std::vector<Handle<Object>> Blockers;
    bool InIntro = false;
    bool InRemainsBattle = false;
    int Restarts = 0;
    int ChangedDays = 0;
};
