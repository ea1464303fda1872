#pragma once

#include <string_view>

class Component;

/// Inside a `catch` block: logs the exception as an error together with its owner, and counts it.
void ReportCaughtException(std::string_view owner) noexcept;
void ReportCaughtException(const Component* owner) noexcept;

/// How many have been reported since the process began. Tests and scripted play fail on any.
int CaughtExceptionCount();

/// Calls into game code so that an exception spoils only that call. `owner` is a text or a component.
/// Gives false if it threw.
template <class Owner, class F>
bool CallCaught(const Owner& owner, F&& call) {
    try {
        call();
        return true;
    } catch (...) {
        ReportCaughtException(owner);
        return false;
    }
}
