#pragma once

#include "engine/ui/graphic.h"

#include <array>

/// Gives each character of a text the whole gradient; at the angle 0, from `m_Color1` on top to `m_Color2`.
class CUITextGradient : public MeshEffect {
public:
    void ModifyMesh(CanvasMesh& mesh) override;

    Color m_Color1 = Color::White;
    Color m_Color2 = Color::White;
    float m_fAngle = 0;

    REFLECT(CUITextGradient, m_Color1, m_Color2, m_fAngle)
};

namespace CUIGradientUtils {

struct Matrix2x3 {
    float m00, m01, m02, m10, m11, m12;

    Vec2 operator*(Vec2 v) const { return {m00 * v.x - m01 * v.y + m02, m10 * v.x + m11 * v.y + m12}; }
};

/// The corners of a quad, in the order of its vertices.
inline constexpr std::array<Vec2, 4> VerticePositions{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};

Vec2 RotationDir(float degrees);
Vec2 CompensateAspectRatio(const Rect& rect, Vec2 direction);
/// From a point of the rectangle to the gradient's space, in which the rectangle's middle is (0.5, 0.5).
Matrix2x3 LocalPositionMatrix(const Rect& rect, Vec2 direction);

/// None of these clamps.
float InverseLerp(float from, float to, float value);
Color Bilerp(Color a1, Color a2, Color b1, Color b2, Vec2 t);
CanvasVertex Lerp(const CanvasVertex& from, const CanvasVertex& to, float t);

}  // namespace CUIGradientUtils
