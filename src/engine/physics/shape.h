#pragma once

#include "base/geometry.h"

#include <optional>

namespace detail {

/// A box grown by a radius, in world space. Without extents it is a sphere, and with extent along one axis a capsule.
struct PhysicsShape {
    Vec3 Center{0};
    Quat Rotation{1, 0, 0, 0};
    Vec3 HalfExtents{0};
    float Radius = 0;

    /// Half the size of the axis-aligned box around it.
    Vec3 Reach() const;

    bool operator==(const PhysicsShape&) const = default;
};

struct ShapeContact {
    float Distance = 0;  ///< the gap, negative in an overlap; for a sweep, the way to the touch
    Vec3 Point{0};       ///< on the obstacle
    Vec3 Normal{0};      ///< out of the obstacle; zero when the shapes overlap too deeply to tell
};

/// Touching counts.
bool ShapesOverlap(const PhysicsShape& shape, const PhysicsShape& obstacle);

/// How the shape lies in the obstacle; nothing when they are apart.
std::optional<ShapeContact> FindPenetration(const PhysicsShape& shape, const PhysicsShape& obstacle);

/// The first touch as `shape` moves along a unit vector. An obstacle that it already touches stops it only when it
/// moves inwards.
std::optional<ShapeContact> SweepShape(PhysicsShape shape, Vec3 direction, float distance,
                                       const PhysicsShape& obstacle);

}  // namespace detail
