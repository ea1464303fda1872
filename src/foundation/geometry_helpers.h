#pragma once

#include "base/geometry.h"
#include "engine/scene/node.h"

namespace CExtension {

inline float Distance(Vec2 a, Vec2 b) { return glm::distance(a, b); }
inline float Distance(Vec3 a, Vec3 b) { return glm::distance(a, b); }
inline float DistanceXZ(Vec3 a, Vec3 b) { return Distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }
inline Vec3 Add(Vec3 position, float x, float y, float z) { return position + Vec3(x, y, z); }

/// Gives the distance to the segment, and sets `closest` to its nearest point.
float GetProjectionPositionInLine(Vec3 position, Vec3 start, Vec3 end, Vec3& closest);

inline Vec3 ExtractPosition(const Mat4& matrix) { return matrix[3]; }
inline Quat ExtractRotation(const Mat4& matrix) { return LookRotation(matrix[2], matrix[1]); }
Vec3 ExtractScale(const Mat4& matrix);

/// Sets the local scale and the place in the world. A matrix without a forward axis changes nothing.
void FromMatrix(Handle<Node> node, const Mat4& matrix);

}  // namespace CExtension

namespace CUtils {

/// The direction from one point to the other in degrees: 0 along x, 90 along y.
float CalculateAngle(Vec2 from, Vec2 to);

}  // namespace CUtils
