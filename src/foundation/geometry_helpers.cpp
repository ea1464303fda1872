/*
 * Measures points against a line segment, splits a transform matrix into scale, rotation and
 * position for a node, and turns a 2D direction into degrees.
 */
#include "foundation/geometry_helpers.h"

#include <cmath>

float CExtension::GetProjectionPositionInLine(Vec3 position, Vec3 start, Vec3 end, Vec3& closest) {
    const Vec3 direction = Normalized(end - start);
    const float along = glm::dot(position - start, direction);
    // Clamps to the segment: from (0,0,0) to (10,0,0), a position of (12,3,0) has along 12 and
    // gets the end, while (4,3,0) gets (4,0,0) at distance 3.
    closest = along <= 0 ? start : along >= Distance(start, end) ? end : start + direction * along;
    return Distance(position, closest);
}

Vec3 CExtension::ExtractScale(const Mat4& matrix) {
    return {glm::length(matrix[0]), glm::length(matrix[1]), glm::length(matrix[2])};
}

void CExtension::FromMatrix(Handle<Node> node, const Mat4& matrix) {
    // Rotation is built from this column, so without it the node keeps its scale as well.
    if (matrix[2] == Vec4(0)) return;
    node->SetLocalScale(ExtractScale(matrix));
    node->SetRotation(ExtractRotation(matrix));
    node->SetPosition(ExtractPosition(matrix));
}

float CUtils::CalculateAngle(Vec2 from, Vec2 to) { return std::atan2(to.y - from.y, to.x - from.x) * RadToDeg; }
