/*
 * Holds the one set of clocks that the frame loop moves on and everything else reads.
 * `AdvanceClocks` sets the times once a frame, then `EnterPhysicsStep` is called until the counted
 * steps have caught up with scaled time. Within a step, `Delta` and `Now` answer for the step
 * instead of the frame.
 */
#include "engine/scene/clock.h"

#include "engine/scene/frame_parts.h"

#include <algorithm>
#include <chrono>

namespace {
/// A longer frame counts as this long, or catching up on physics would make the next one longer still.
constexpr double LongestFrameSeconds = 1.0 / 3;
// A double, unlike `Time::PhysicsStep`, because it is multiplied by a step count that keeps
// growing.
constexpr double PhysicsStepSeconds = 1.0 / 60;
constexpr float HighestTimeScale = 100;
/// The share of a new frame's length in the smoothed one.
constexpr double SmoothingShare = 0.2;

struct Clocks {
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    bool isVirtual = false;
    bool inPhysicsStep = false;
    float scale = 1;
    int64_t frame = 0;
    int64_t physicsSteps = 0;
    double delta = 0;
    double unscaledDelta = 0;
    double smoothUnscaledDelta = 0;
    double now = 0;
    double unscaledNow = 0;
    double realAtFrameStart = 0;
    TimeSpan dateOffset;
};

Clocks s_Clocks;

DateTime UnshiftedDate() {
    if (s_Clocks.isVirtual) return DateTime(2025, 1, 1, 12).AddSeconds(s_Clocks.unscaledNow);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // A tick is 100 ns, so one second gives 10,000,000 of them.
    return DateTime::UnixEpoch().AddTicks(std::chrono::nanoseconds(sinceEpoch).count() / 100);
}
}  // namespace

// Assigning a new `Clocks` also takes a new origin, so real time starts from zero again.
void detail::ResetClocks(bool isVirtual) { s_Clocks = {.isVirtual = isVirtual}; }

void detail::AdvanceClocks(double virtualSeconds) {
    const double real = Time::RealNow();
    s_Clocks.unscaledDelta =
        s_Clocks.isVirtual ? virtualSeconds : std::min(real - s_Clocks.realAtFrameStart, LongestFrameSeconds);
    // The uncapped time is kept, so what a long frame loses is not made up later: a frame of 0.5 s
    // counts as 1/3 s and the rest is dropped.
    s_Clocks.realAtFrameStart = real;
    // The first frame has nothing to be averaged with and counts in full. Later, a frame of 0.060
    // s after a smoothed 0.010 s gives 0.010 + 0.050 * 0.2 = 0.020 s.
    s_Clocks.smoothUnscaledDelta =
        s_Clocks.frame == 0
            ? s_Clocks.unscaledDelta
            : s_Clocks.smoothUnscaledDelta + (s_Clocks.unscaledDelta - s_Clocks.smoothUnscaledDelta) * SmoothingShare;
    s_Clocks.delta = s_Clocks.unscaledDelta * s_Clocks.scale;
    s_Clocks.unscaledNow += s_Clocks.unscaledDelta;
    s_Clocks.now += s_Clocks.delta;
    ++s_Clocks.frame;
}

// A true result has already counted the step; the false one that ends the loop also switches the
// clocks back to frame time. When the first frame brings scaled time to 1/30 s, the steps at 1/60
// and 2/60 are due and the one at 3/60 is not. The tolerance keeps rounding from putting off a
// step that is due exactly now.
bool detail::EnterPhysicsStep() {
    s_Clocks.inPhysicsStep = double(s_Clocks.physicsSteps + 1) * PhysicsStepSeconds <= s_Clocks.now + ClockTolerance;
    if (s_Clocks.inPhysicsStep) ++s_Clocks.physicsSteps;
    return s_Clocks.inPhysicsStep;
}

float Time::Delta() { return s_Clocks.inPhysicsStep ? PhysicsStep : float(s_Clocks.delta); }

float Time::UnscaledDelta() { return float(s_Clocks.unscaledDelta); }

float Time::SmoothDelta() { return float(s_Clocks.smoothUnscaledDelta * s_Clocks.scale); }

double Time::Now() {
    return s_Clocks.inPhysicsStep ? double(s_Clocks.physicsSteps) * PhysicsStepSeconds : s_Clocks.now;
}

double Time::UnscaledNow() { return s_Clocks.unscaledNow; }

double Time::RealNow() {
    if (s_Clocks.isVirtual) return s_Clocks.unscaledNow;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_Clocks.origin).count();
}

float Time::Scale() { return s_Clocks.scale; }

// Negative values and NaN fail the comparison and become 0.
void Time::SetScale(float scale) { s_Clocks.scale = scale > 0 ? std::min(scale, HighestTimeScale) : 0; }

int64_t Time::FrameCount() { return s_Clocks.frame; }

bool Time::InPhysicsStep() { return s_Clocks.inPhysicsStep; }

bool Time::IsVirtual() { return s_Clocks.isVirtual; }

DateTime Time::UtcNow() { return UnshiftedDate() + s_Clocks.dateOffset; }

void Time::SetUtcNow(DateTime now) { s_Clocks.dateOffset = now - UnshiftedDate(); }
