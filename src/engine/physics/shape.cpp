// unity: off
#include "engine/physics/shape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace detail {
namespace {

constexpr float TouchGap = 1e-4f;
// The least cosine between a touching sweep and the way into the surface that counts as a hit, so
// that sliding along a floor is not stopped by the floor.
constexpr float GrazingSlope = 1e-3f;
constexpr int MaxSweepSteps = 24;

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }

Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

btTransform Placement(const PhysicsShape& shape) {
    const Quat& q = shape.Rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(shape.Center));
}

// Adds up the absolute share of each turned axis, which gives half the size of the axis-aligned
// box around the turned one. A quarter turn about z makes (2, 1, 0) into (1, 2, 0).
Vec3 TurnedReach(const Quat& rotation, Vec3 halfExtents) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
}

/// The piece of the obstacle around a region. Single precision gives poor normals on a floor that is hundreds of
/// times larger than what stands on it.
PhysicsShape PieceNear(PhysicsShape obstacle, Vec3 center, Vec3 reach) {
    const Quat toLocal = glm::conjugate(obstacle.Rotation);
    const Vec3 localCenter = toLocal * (center - obstacle.Center);
    // The cut is made in the obstacle's own frame, with half a unit to spare. On a floor of half
    // extent 500, a sphere of radius 0.5 at local x = 100 has a reach of 1, which leaves the piece
    // from 99 to 101. A region beyond a face is clamped to that face, so the piece stays part of
    // the obstacle.
    const Vec3 localReach = TurnedReach(toLocal, reach) + obstacle.Radius + 0.5f;
    const Vec3 low = glm::clamp(localCenter - localReach, -obstacle.HalfExtents, obstacle.HalfExtents);
    const Vec3 high = glm::clamp(localCenter + localReach, -obstacle.HalfExtents, obstacle.HalfExtents);
    obstacle.Center += obstacle.Rotation * ((low + high) * 0.5f);
    obstacle.HalfExtents = (high - low) * 0.5f;
    return obstacle;
}

ShapeContact Nearest(const PhysicsShape& shape, const PhysicsShape& obstacle) {
    btBoxShape shapeCore(btVector3(1, 1, 1));
    btBoxShape obstacleCore(btVector3(1, 1, 1));
    // Set directly, because the constructor takes Bullet's collision margin off the extents.
    // Extents of zero have to stay zero: they leave a point, which the radius turns into a sphere.
    shapeCore.setImplicitShapeDimensions(ToBullet(shape.HalfExtents));
    obstacleCore.setImplicitShapeDimensions(ToBullet(obstacle.HalfExtents));

    // The solver measures between the bare boxes, and the radii come off afterwards. A sphere of
    // radius 0.5 whose centre is 2 above a box thus has a gap of 1.5, and shapes that overlap by
    // less than their radii still get a normal.
    const float radii = shape.Radius + obstacle.Radius;
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&shapeCore, Placement(shape), &obstacleCore, Placement(obstacle), btVector3(1, 0, 0),
                                   result) ||
        !(result.distance > 0)) {
        return {-radii, shape.Center, Vec3(0)};
    }

    // The solver gives the normal in the first shape's frame.
    const Vec3 normal = shape.Rotation * FromBullet(result.normal);
    return {result.distance - radii, FromBullet(result.witnesses[1]) + normal * obstacle.Radius, normal};
}

}  // namespace

Vec3 PhysicsShape::Reach() const { return TurnedReach(Rotation, HalfExtents) + Radius; }

bool ShapesOverlap(const PhysicsShape& shape, const PhysicsShape& obstacle) {
    return FindPenetration(shape, obstacle).has_value();
}

std::optional<ShapeContact> FindPenetration(const PhysicsShape& shape, const PhysicsShape& obstacle) {
    const Vec3 reach = shape.Reach();
    const Vec3 apart = glm::abs(shape.Center - obstacle.Center);
    if (!glm::all(glm::lessThanEqual(apart, reach + obstacle.Reach() + TouchGap))) return std::nullopt;

    const ShapeContact contact = Nearest(shape, PieceNear(obstacle, shape.Center, reach));
    if (contact.Distance > TouchGap) return std::nullopt;
    return contact;
}

std::optional<ShapeContact> SweepShape(PhysicsShape shape, Vec3 direction, float distance,
                                       const PhysicsShape& obstacle) {
    // Only the stretch on which the bounding boxes meet is of interest; that also makes an endless cast finite.
    const Vec3 reach = shape.Reach();
    const Vec3 slack = reach + obstacle.Reach() + 0.01f;
    const Vec3 offset = obstacle.Center - shape.Center;
    float travelled = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-8f) {
            if (std::abs(offset[axis]) > slack[axis]) return std::nullopt;
            continue;
        }
        // On this axis the bounding boxes meet from middle - half to middle + half, and the
        // stretches of the axes are intersected. Straight along x, an offset of 10 and a slack of
        // 2 give 8 to 12.
        const float middle = offset[axis] / direction[axis];
        const float half = slack[axis] / std::abs(direction[axis]);
        travelled = std::max(travelled, middle - half);
        distance = std::min(distance, middle + half);
    }
    // An infinite distance is left only when no axis moves; a NaN distance fails the first test.
    if (!(travelled <= distance) || !std::isfinite(distance)) return std::nullopt;

    const Vec3 start = shape.Center;
    const PhysicsShape piece = PieceNear(obstacle, start + direction * ((travelled + distance) / 2),
                                         reach + glm::abs(direction) * ((distance - travelled) / 2));

    // Both shapes are convex, so moving up to the plane between them never goes too far.
    ShapeContact previous{0, shape.Center, -direction};
    for (int step = 0; step < MaxSweepSteps; ++step) {
        shape.Center = start + direction * travelled;
        const ShapeContact contact = Nearest(shape, piece);
        // The cores already meet, so the last contact stands. On the first step that is the start
        // centre, with the reversed direction as the normal.
        if (contact.Normal == Vec3(0)) break;

        const float approach = -glm::dot(direction, contact.Normal);
        const bool isTouching = contact.Distance <= TouchGap;
        // Without any approach the plane between the shapes stays between them, so they can't meet
        // further on.
        if (approach <= (isTouching ? GrazingSlope : 0)) return std::nullopt;
        previous = contact;
        if (isTouching) break;

        // The gap to the plane shrinks by `approach` per unit travelled: a gap of 2 at an approach
        // of 0.5 allows a move of 4. If the steps run out, the place reached counts as the touch.
        travelled += contact.Distance / approach;
        if (travelled > distance) return std::nullopt;
    }
    return ShapeContact{travelled, previous.Point, previous.Normal};
}

}  // namespace detail
