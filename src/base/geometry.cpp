/*
 * Does the arithmetic behind rectangles, rays, boxes, vectors and rotations, without any state of
 * its own. The flat forms of Normalized, MoveTowards, SmoothDamp and Angle set z to 0 and run the
 * spatial ones, so a change there reaches both. Normalized turns a vector too short to have a
 * direction into exactly zero, and the rotation builders compare against Vec3(0) to catch such
 * input before it can become NaN.
 */
#include "base/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float ShortestDirection = 1e-5f;

/// Any unit vector at a right angle to a unit vector.
Vec3 PerpendicularTo(Vec3 direction) {
    // The cross product vanishes for parallel vectors, so a direction close to x is crossed with y
    // instead.
    return glm::normalize(glm::cross(direction, std::abs(direction.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}));
}

}  // namespace

bool Rect::Contains(Vec2 point) const { return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax(); }

bool Rect::Overlaps(const Rect& other) const {
    // Strict comparisons, so rectangles that only share an edge do not overlap.
    return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
}

Rect Rect::Intersection(const Rect& other) const {
    const Vec2 min = glm::max(Min(), other.Min());
    // The outer max stops the size from going negative: spans 0..2 and 5..6 give min 5 and max 5,
    // a width of 0.
    return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

Rect Rect::Union(const Rect& other) const {
    return FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

// The result counts in lengths of `direction`. The plane is hit from either side, since the sign
// of `normal` cancels out: from y = 10 looking down at y = 0, -10 / -1 gives 10.
std::optional<float> Ray::IntersectPlane(Vec3 pointOnPlane, Vec3 normal) const {
    const float approach = glm::dot(direction, normal);
    if (std::abs(approach) < 1e-8f) return std::nullopt;
    const float distance = glm::dot(pointOnPlane - origin, normal) / approach;
    return distance >= 0 ? std::optional(distance) : std::nullopt;
}

// Clamping leaves a point alone only when it is inside, so all the faces count as inside, unlike
// the high edges of a Rect.
bool Bounds::Contains(Vec3 point) const { return ClosestPoint(point) == point; }

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), extents + other.extents));
}

Vec3 Bounds::ClosestPoint(Vec3 point) const { return glm::clamp(point, Min(), Max()); }

// Narrows the stretch of the ray that lies between both faces on every axis. Starting `enter` at 0
// gives 0 from inside and rejects a box behind: faces at 2 and 4 with speed -1 leave at -2, before
// 0.
std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    float enter = 0;
    float leave = Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = Min()[axis] - ray.origin[axis];
        const float high = Max()[axis] - ray.origin[axis];
        const float speed = ray.direction[axis];
        // A ray parallel to these faces either misses or is unlimited on this axis; dividing could
        // give 0 / 0.
        if (speed == 0) {
            if (low > 0 || high < 0) return std::nullopt;
            continue;
        }
        enter = std::max(enter, std::min(low / speed, high / speed));
        leave = std::min(leave, std::max(low / speed, high / speed));
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    Bounds result{TransformPoint(matrix, center)};
    // Each column is where an axis lands, and absolute values add up the farthest corner's reach.
    // A quarter turn about y makes extents (1, 2, 3) into (3, 2, 1).
    for (int axis = 0; axis < 3; ++axis) result.extents += glm::abs(Vec3(matrix[axis])) * extents[axis];
    return result;
}

// A default Bounds already holds the origin, so start from the first point when the origin should
// stay out.
void Bounds::Encapsulate(Vec3 point) { Encapsulate(Bounds{point}); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Vec2 Normalized(Vec2 vector) { return Vec2(Normalized(Vec3(vector, 0))); }

Vec3 Normalized(Vec3 vector) {
    const float length = glm::length(vector);
    return length > ShortestDirection ? vector / length : Vec3(0);
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
    return Vec2(MoveTowards(Vec3(current, 0), Vec3(target, 0), maxDistance));
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const float distance = glm::distance(current, target);
    // The zero test matters for a negative `maxDistance`, which moves away from the target and
    // would otherwise divide by zero here.
    if (distance == 0 || distance <= maxDistance) return target;
    return current + (target - current) / distance * maxDistance;
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    Vec3 velocity3(velocity, 0);
    const Vec3 next = SmoothDamp(Vec3(current, 0), Vec3(target, 0), velocity3, smoothTime, deltaTime, maxSpeed);
    velocity = Vec2(velocity3);
    return Vec2(next);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // The speed limit shortens the whole offset and not each axis, which keeps its direction. With
    // speed 10 and time 0.5, a target 20 away is aimed at as if it were 5 away.
    const Vec3 reach = maxSpeed * std::max(smoothTime, 0.0001f) < glm::distance(current, target)
                           ? MoveTowards(current, target, maxSpeed * std::max(smoothTime, 0.0001f))
                           : target;
    for (int axis = 0; axis < 3; ++axis) {
        current[axis] = SmoothDamp(current[axis], reach[axis], velocity[axis], smoothTime, deltaTime);
    }
    return current;
}

Vec3 ClampLength(Vec3 vector, float maxLength) { return MoveTowards(Vec3(0), vector, maxLength); }

Vec3 ProjectOnPlane(Vec3 vector, Vec3 normal) {
    normal = Normalized(normal);
    return vector - normal * glm::dot(vector, normal);
}

float Angle(Vec2 from, Vec2 to) { return Angle(Vec3(from, 0), Vec3(to, 0)); }

float Angle(Vec3 from, Vec3 to) {
    if (SqrLength(from) == 0 || SqrLength(to) == 0) return 0;
    // Accurate near 0 and 180, where an arc cosine loses digits, and the inputs need not be unit
    // vectors.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * RadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -Angle(from, to) : Angle(from, to);
}

Quat Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

Vec3 EulerAngles(Quat rotation) {
    // The third column is the turned z axis, which yields pitch and yaw. Pitch comes out within 90
    // degrees of level, so Euler(100, 0, 0) reads back as (80, 180, 180).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float level = std::hypot(m[2].x, m[2].z);
    Vec3 angles(std::atan2(-m[2].y, level), std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y));
    // Looking straight up or down, yaw and roll turn about the same line, so yaw takes it all.
    if (level < 1e-4f) angles = {angles.x, std::atan2(-m[0].z, m[0].x), 0};
    for (int axis = 0; axis < 3; ++axis) {
        const float degrees = Repeat(angles[axis] * RadToDeg, 360);
        // Rounding can lift a tiny negative angle to 360, which must read as 0.
        angles[axis] = degrees > 359.9999f ? 0 : degrees;
    }
    return angles;
}

Quat AngleAxis(float degrees, Vec3 axis) {
    axis = Normalized(axis);
    return axis == Vec3(0) ? Quat(1, 0, 0, 0) : glm::angleAxis(degrees * DegToRad, axis);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    const Vec3 right = Normalized(glm::cross(Normalized(up), forward));
    // `up` is zero or parallel to `forward`, or `forward` itself is zero, so any roll will do.
    if (right == Vec3(0)) return FromToRotation({0, 0, 1}, forward);
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    from = Normalized(from);
    to = Normalized(to);
    if (from == Vec3(0) || to == Vec3(0)) return {1, 0, 0, 0};
    const Vec3 axis = Normalized(glm::cross(from, to));
    // Opposite vectors have no cross product, yet need a half turn about some perpendicular axis.
    return AngleAxis(Angle(from, to), axis == Vec3(0) ? PerpendicularTo(from) : axis);
}

float Angle(Quat from, Quat to) {
    const Quat turn = glm::conjugate(from) * to;
    // A quaternion and its negation are the same rotation, so the absolute value picks the shorter
    // turn: 270 degrees reads as 90.
    return 2 * std::atan2(glm::length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RadToDeg;
}

Quat Lerp(Quat from, Quat to, float t) {
    t = Clamp01(t);
    return glm::normalize(from * (1 - t) + to * (glm::dot(from, to) < 0 ? -t : t));
}

Quat Slerp(Quat from, Quat to, float t) { return glm::normalize(glm::slerp(from, to, Clamp01(t))); }

Quat RotateTowards(Quat current, Quat target, float maxDegrees) {
    const float angle = Angle(current, target);
    // A negative step is clamped to 0 by Slerp and stays at `current`, unlike in MoveTowards.
    return angle == 0 || angle <= maxDegrees ? target : Slerp(current, target, maxDegrees / angle);
}

Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 matrix = glm::mat4_cast(rotation);
    // Scaling the columns of the rotation applies the scale first, along the object's own axes.
    for (int axis = 0; axis < 3; ++axis) matrix[axis] *= scale[axis];
    matrix[3] = Vec4(position, 1);
    return matrix;
}
