#pragma once

#include "base/date_time.h"

#include <cstdint>

/// The engine's clocks, in seconds since it started. On the virtual clock all of them, the date included, move by
/// 1/60 s a frame. Main thread only.
namespace Time {
/// The length of a physics step in scaled time.
inline constexpr float PhysicsStep = 1.0f / 60;

/// Scaled time since the last frame; inside a physics step, `PhysicsStep`.
float Delta();
float UnscaledDelta();
/// `Delta` of a frame, averaged over the recent frames so that one long frame moves it by a part only. The scale
/// applies at once. On the virtual clock it equals `Delta` outside a physics step.
float SmoothDelta();

/// Scaled time at the start of this frame; inside a physics step, that step's time.
double Now();

/// Time at the start of this frame, whatever the scale.
double UnscaledNow();

/// Time at this very moment; unlike the other two it loses nothing to a long frame.
double RealNow();

/// Takes effect with the next frame. 0 stops physics, animation and scaled waits, not frames.
float Scale();
void SetScale(float scale);

/// 0 before the first frame.
int64_t FrameCount();
bool InPhysicsStep();
bool IsVirtual();

/// The device's date and time.
DateTime UtcNow();

/// Sets the date that the game sees (never the system's); it runs on from there.
void SetUtcNow(DateTime now);
}  // namespace Time
