#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/scene/engine.h"

/// Steps frames until `done` holds, giving other threads up to `seconds` of real time: for what the virtual clock does
/// not wait for, such as a frame from a socket.
[[nodiscard]] inline bool StepUntilReally(const std::function<bool()>& done, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Engine::Current().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
