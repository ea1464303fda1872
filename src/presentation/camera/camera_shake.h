#pragma once

#include "base/geometry.h"
#include "engine/scene/routine.h"

/// Shakes a board camera: each frame the offset takes a random point within the magnitude, shrinking to nothing over
/// the duration of real time; the flag stands while it runs. The camera adds the offset to its place.
Routine ShakeCamera(float magnitude, float duration, Vec3& offset, bool& shaking);
