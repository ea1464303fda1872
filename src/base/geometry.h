#pragma once

// The world is left-handed: x right, y up, z forward. Angles are in degrees. Vectors start as zero, rotations and
// matrices as the identity. Include this header before any of glm's, so that these settings hold everywhere.
#ifndef GLM_FORCE_LEFT_HANDED
#define GLM_FORCE_LEFT_HANDED
#endif
#ifndef GLM_FORCE_CTOR_INIT
#define GLM_FORCE_CTOR_INIT
#endif

#include "base/color.h"
#include "base/numeric.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Axis {
inline const Vec3 Right{1, 0, 0};
inline const Vec3 Left{-1, 0, 0};
inline const Vec3 Up{0, 1, 0};
inline const Vec3 Down{0, -1, 0};
inline const Vec3 Forward{0, 0, 1};
inline const Vec3 Back{0, 0, -1};
}  // namespace Axis

inline const Quat IdentityRotation{1, 0, 0, 0};

/// A rectangle given by its lowest corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {XMax(), YMax()}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }

    /// The low edges are inside and the high edges are not, so neighbours never share a point.
    bool Contains(Vec2 point) const;
    bool Overlaps(const Rect& other) const;
    /// Has no area where the two do not overlap.
    Rect Intersection(const Rect& other) const;
    Rect Union(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Vec3 PointAt(float distance) const { return origin + direction * distance; }
    /// How far along the ray the plane lies; nothing when it is parallel or behind.
    std::optional<float> IntersectPlane(Vec3 pointOnPlane, Vec3 normal) const;
};

/// A box aligned with the axes. `extents` is half of its size.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    static Bounds FromSize(Vec3 center, Vec3 size) { return {center, size * 0.5f}; }

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }

    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    Vec3 ClosestPoint(Vec3 point) const;
    /// How far along the ray the box begins: 0 from inside, nothing on a miss.
    std::optional<float> IntersectRay(const Ray& ray) const;
    /// The smallest aligned box around this one after the transform.
    Bounds Transformed(const Mat4& matrix) const;
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);

    bool operator==(const Bounds&) const = default;
};

/// Unlike `glm::normalize`, gives zero and not NaN for a vector too short to have a direction.
Vec2 Normalized(Vec2 vector);
Vec3 Normalized(Vec3 vector);

inline float SqrLength(Vec2 vector) { return glm::dot(vector, vector); }
inline float SqrLength(Vec3 vector) { return glm::dot(vector, vector); }
inline Vec2 LerpUnclamped(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }
inline Vec3 LerpUnclamped(Vec3 from, Vec3 to, float t) { return from + (to - from) * t; }
inline Vec4 LerpUnclamped(Vec4 from, Vec4 to, float t) { return from + (to - from) * t; }
inline Vec2 Lerp(Vec2 from, Vec2 to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
inline Vec3 Lerp(Vec3 from, Vec3 to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
inline Vec4 Lerp(Vec4 from, Vec4 to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
inline Vec4 ToVec4(Color color) { return {color.r, color.g, color.b, color.a}; }

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed = Infinity);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = Infinity);
Vec3 ClampLength(Vec3 vector, float maxLength);
Vec3 ProjectOnPlane(Vec3 vector, Vec3 normal);

/// From 0 to 180; 0 when either vector is zero.
float Angle(Vec2 from, Vec2 to);
float Angle(Vec3 from, Vec3 to);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

/// Turns about z, then x, then y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
/// The inverse of `Euler`, each angle in [0, 360).
Vec3 EulerAngles(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
/// Points z along `forward`; the identity when that is zero.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3{0, 1, 0});
Quat FromToRotation(Vec3 from, Vec3 to);
float Angle(Quat from, Quat to);
/// Both take the shorter way round and clamp `t`.
Quat Lerp(Quat from, Quat to, float t);
Quat Slerp(Quat from, Quat to, float t);
Quat RotateTowards(Quat current, Quat target, float maxDegrees);

/// Scales, then rotates, then moves.
Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale);
/// For matrices without perspective.
inline Vec3 TransformPoint(const Mat4& matrix, Vec3 point) { return Vec3(matrix * Vec4(point, 1)); }
inline Vec3 TransformVector(const Mat4& matrix, Vec3 vector) { return Vec3(matrix * Vec4(vector, 0)); }

struct TypeInfo;
template <class T>
struct TypeTag;

/// As reflected fields these are numbers separated by blanks or commas. One number fills a whole vector; a rotation
/// is three angles or x, y, z, w.
void DescribeType(TypeInfo& type, TypeTag<Vec2>);
void DescribeType(TypeInfo& type, TypeTag<Vec3>);
void DescribeType(TypeInfo& type, TypeTag<Vec4>);
void DescribeType(TypeInfo& type, TypeTag<Quat>);
void DescribeType(TypeInfo& type, TypeTag<Rect>);
