/*
 * Shakes by writing a fresh random offset through the caller's references each frame, so both
 * variables must outlive the routine.
 */
#include "presentation/camera/camera_shake.h"

#include "engine/scene/clock.h"
#include "engine/scene/random.h"

namespace {

Vec3 PointInUnitSphere() {
    RandomStream& random = Random::Presentation();
    for (;;) {
        const Vec3 point(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        if (glm::dot(point, point) <= 1) return point;
    }
}

}  // namespace

Routine ShakeCamera(float magnitude, float duration, Vec3& offset, bool& shaking) {
    shaking = true;
    // A duration of 0 or less skips the loop, so nothing is divided by it; halfway through, the
    // strength is half the magnitude.
    for (float left = duration; left > 0; left -= Time::UnscaledDelta()) {
        offset = PointInUnitSphere() * magnitude * (left / duration);
        co_await NextFrame();
    }
    shaking = false;
    offset = Vec3(0);
}
