/*
 * Tints a text's vertices with a gradient that starts afresh for every character, and holds the
 * gradient arithmetic for this and other effects. ModifyMesh builds one matrix for the angle, maps
 * each quad corner through it, and uses the resulting y to blend the two colours.
 */
#include "ui/controls/text_gradient.h"

#include "base/numeric.h"

#include <algorithm>
#include <cmath>

namespace {

/// Vertex colours are kept in bytes, so the tinted one is rounded to the byte as it is written back.
float ToByteChannel(float channel) { return float(RoundHalfEven(std::clamp(channel, 0.0f, 1.0f) * 255.0)) / 255; }

Color ToByteColor(Color color) {
    return {ToByteChannel(color.r), ToByteChannel(color.g), ToByteChannel(color.b), ToByteChannel(color.a)};
}

}  // namespace

void CUITextGradient::ModifyMesh(CanvasMesh& mesh) {
    const auto matrix = CUIGradientUtils::LocalPositionMatrix({0, 0, 1, 1}, CUIGradientUtils::RotationDir(m_fAngle));
    for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
        // At 0 degrees t is the corner's height, 1 on top and 0 below; at 90 degrees it runs from
        // left to right. In between it can leave that range: at 45 degrees the top right corner
        // gets about 1.21.
        const float t = (matrix * CUIGradientUtils::VerticePositions[i % 4]).y;
        mesh.Vertices[i].Tint = ToByteColor(mesh.Vertices[i].Tint * Lerp(m_Color2, m_Color1, t));
    }
}

namespace CUIGradientUtils {

Vec2 RotationDir(float degrees) { return {std::cos(degrees * DegToRad), std::sin(degrees * DegToRad)}; }

Vec2 CompensateAspectRatio(const Rect& rect, Vec2 direction) {
    // On a rectangle of 200 by 100 the direction (0.707, 0.707) becomes (0.354, 0.707), and
    // (0.447, 0.894) once it has length 1 again.
    direction.x *= rect.height / rect.width;
    const float length = glm::length(direction);
    // A direction too short to normalise becomes zero, which avoids dividing by almost nothing.
    return length > 0.00001f ? direction / length : Vec2(0);
}

Matrix2x3 LocalPositionMatrix(const Rect& rect, Vec2 direction) {
    // The rectangle's middle as a fraction of its size, which the last column moves to (0.5, 0.5).
    // Width and height must not be zero.
    const float ax = rect.x / rect.width + 0.5f;
    const float ay = rect.y / rect.height + 0.5f;
    return {direction.x / rect.width, direction.y / rect.height, -(ax * direction.x - ay * direction.y - 0.5f),
            direction.y / rect.width, direction.x / rect.height, -(ax * direction.y + ay * direction.x - 0.5f)};
}

// Equal ends give 0 instead of a division by zero; from 0 to 10, the value 15 gives 1.5.
float InverseLerp(float from, float to, float value) { return from == to ? 0 : (value - from) / (to - from); }

Color Bilerp(Color a1, Color a2, Color b1, Color b2, Vec2 t) {
    return LerpUnclamped(LerpUnclamped(a1, a2, t.x), LerpUnclamped(b1, b2, t.x), t.y);
}

CanvasVertex Lerp(const CanvasVertex& from, const CanvasVertex& to, float t) {
    // The tag isn't blended but taken from the first vertex.
    return {LerpUnclamped(from.Position, to.Position, t), LerpUnclamped(from.Uv, to.Uv, t),
            LerpUnclamped(from.Tint, to.Tint, t), from.Tag};
}

}  // namespace CUIGradientUtils
