/*
 * Draws the face as flat coloured patches just in front of the head and derives its blend shapes.
 * FacePainter turns a look and an Expression into a mesh: outlines for eyes, brows, cheeks and
 * mouth go through Shape, which lays them on the head as grids. SculptFace paints the resting
 * face, paints it again with changed numbers and stores the differences vertex by vertex. This
 * needs the vertex count and order to depend on the look and never on the expression.
 */
#include "art/figure.h"

#include <algorithm>
#include <cmath>

// A face is flat shapes laid on the head, and a blend shape is the same face drawn with other numbers.

namespace {

struct Expression {
    float Open = 1;
    float Arch = -0.012f;  ///< Of a shut eye: up for a smile.
    float Frown = 0;       ///< Below 0 for worry.
    float BrowLift = 0;
    float Grin = 0.012f;
    float MouthOpen = 0;
    float MouthWidth = 0.034f;
};

/// Gives the bottom and the top of a shape, from -1 at its one side to 1 at the other.
using Outline = std::function<Vec2(float)>;

// Height of a half circle at t, such as 0.8 at 0.6. The max keeps a t just past 1 from giving the
// root of a negative number.
float Roundness(float t) { return std::sqrt(std::max(0.f, 1 - t * t)); }

class FacePainter {
public:
    // The whole face is painted on construction and then read from Face. m_Side goes back to 1
    // before the mouth because Shape mirrors by it.
    FacePainter(const FigureLook& look, Expression expression) : m_Look(look), m_Now(expression) {
        for (const float side : {1.f, -1.f}) {
            m_Side = side;
            DrawEye();
            DrawBrowAndCheek();
        }
        m_Side = 1;
        DrawMouth();
    }

    Sculpt Face{"FACE", {0.97f, 0.93f, 0.94f}, 0};

private:
    void Shape(int layer, float x, float halfWidth, Color bottom, Color top, const Outline& outline, int columns = 10) {
        constexpr int Rows = 3;
        const uint32_t first = Face.Vertices.size();
        for (int column = 0; column <= columns; ++column) {
            // The cosine crowds the columns towards both ends, where round outlines bend most: ten
            // columns start at -1, -0.95, -0.81 and -0.59.
            const float t = -std::cos(HalfTurn * column / columns);
            const Vec2 span = outline(t);
            for (int row = 0; row < Rows; ++row) {
                const float up = float(row) / (Rows - 1);
                const Vec2 flat =
                    Vec2((x + t * halfWidth) * m_Side, glm::mix(span.x, span.y, up)) / Vec2(FigureHeadRadii);
                // A point 0.6 of the head's radius from the middle gets depth 0.8, which puts it
                // on the unit sphere, so it serves for both the normal and the position.
                const Vec3 normal(flat, Roundness(glm::length(flat)));
                // A higher layer stands further forward, from 0.003 for the cheeks to 0.0138 for
                // the lash line, so overlapping patches keep their order.
                const Vec3 at = FigureHeadCentre + normal * FigureHeadRadii + Vec3(0, 0, 0.003f + 0.0018f * layer);
                Face.Vertices.push_back({at, normal, Lerp(bottom, top, up), RigBone::Head, RigBone::Head});
                if (column == columns || row == Rows - 1) continue;
                const uint32_t a = first + column * Rows + row, b = a + Rows;
                // Mirroring x reverses the winding, so the other side swaps a and b to keep its
                // triangles facing forwards.
                if (m_Side > 0)
                    Face.Indices.insert(Face.Indices.end(), {a, b, a + 1, b, b + 1, a + 1});
                else
                    Face.Indices.insert(Face.Indices.end(), {b, a, a + 1, b + 1, b, a + 1});
            }
        }
    }

    /// `t` is -1 by the nose.
    Vec2 Lids(float t) const {
        const float round = std::pow(Roundness(t), 0.7f), shut = EyeY - 0.015f + m_Now.Arch * (1 - t * t);
        const float bottom = EyeY - 0.062f * round;
        // The upper lid is the lower of the round edge and a slanted line. At Frown 1.5 that line
        // is 0.001 above EyeY by the nose and 0.067 above it at the outer corner, an angry slant.
        const float top =
            std::min(EyeY + 0.064f * round, EyeY + 0.064f - std::abs(m_Now.Frown) * 0.02f + m_Now.Frown * t * 0.022f);
        // The max stops a hard frown from pushing the upper lid through the lower. Open may pass
        // 1: at 1.12 the mix runs 12% beyond the open eye.
        return glm::mix(Vec2(shut), Vec2(bottom, std::max(top, bottom)), m_Now.Open);
    }

    void EyeSpot(int layer, Vec2 offset, Vec2 radii, Color bottom, Color top, int columns) {
        Shape(
            layer, EyeX + offset.x, radii.x, bottom, top,
            [&](float t) {
                const Vec2 lids = Lids((offset.x + t * radii.x) / EyeWidth);
                // Clamping to the lids cuts the iris off at their edge, and in a shut eye flattens
                // it to no height without dropping a vertex.
                return glm::clamp(EyeY + offset.y + Vec2(-1, 1) * radii.y * Roundness(t), lids.x, lids.y);
            },
            columns);
    }

    void DrawEye() {
        const Color iris = m_Look.Eyes, deep = iris * Color(0.25f, 0.22f, 0.35f),
                    glow = Lerp(iris, Color::White, 0.55f);
        Shape(1, EyeX, EyeWidth, Color::White, Color::FromRgb(0xE4E2F2), [&](float t) { return Lids(t); });
        EyeSpot(2, {-0.005f, 0}, {0.048f, 0.066f}, Lerp(iris, deep, 0.3f), deep, 10);
        EyeSpot(3, {-0.005f, -0.022f}, {0.037f, 0.037f}, glow, iris * Color(0.7f, 0.7f, 0.75f), 8);
        EyeSpot(4, {-0.005f, 0.004f}, {0.02f, 0.03f}, deep, deep, 8);
        // Shape multiplies x by m_Side, so multiplying this offset by it too cancels the
        // mirroring: in both eyes the highlight sits 0.019 towards -x, as if from one light.
        EyeSpot(5, {-0.005f - 0.019f * m_Side, 0.022f}, {0.015f, 0.016f}, Color::White, Color::White, 6);
        EyeSpot(5, {-0.005f + 0.02f * m_Side, -0.028f}, {0.007f, 0.007f}, Color::White, Color::White, 4);
        Shape(6, EyeX + 0.003f, EyeWidth + 0.007f, Ink, Ink, [&](float t) {
            const float lid = Lids(t * 0.97f).y;
            return Vec2(lid - 0.004f, lid + 0.003f + 0.011f * Roundness(t) + 0.009f * std::max(t, 0.f));
        });
    }

    void DrawBrowAndCheek() {
        const Color brow = m_Look.Hair * Color(0.5f, 0.42f, 0.48f);
        Shape(
            1, EyeX, 0.048f, brow, brow,
            [&](float t) {
                // Frown moves the inner end most: 1.3 lowers it by 0.035 and raises the outer end
                // by 0.009.
                const float y = 0.052f + m_Now.BrowLift + 0.008f * (1 - t * t) + m_Now.Frown * (t * 0.017f - 0.01f);
                return Vec2(y, y + 0.002f + 0.009f * Roundness(t));
            },
            6);
        const Color blush = Lerp(m_Look.Skin, Color::FromRgb(0xFF7A88), 0.36f);
        Shape(
            0, 0.175f, 0.038f, blush, blush, [](float t) { return -0.138f + Vec2(-1, 1) * 0.017f * Roundness(t); }, 8);
    }

    void DrawMouth() {
        // A positive Grin lifts the corners and lowers the middle, each by half its value. The
        // floor meets the lip at the corners and hangs MouthOpen below it in the middle.
        const auto lip = [&](float t) { return -0.158f + m_Now.Grin * (t * t - 0.5f) + m_Now.MouthOpen * 0.2f; };
        const auto floor = [&](float t) { return lip(t) - m_Now.MouthOpen * Roundness(t); };
        const Color inside = Color::FromRgb(0x7A2E3C), tongue = Color::FromRgb(0xF58A90);
        Shape(1, 0, m_Now.MouthWidth, inside, inside,
              [&](float t) { return Vec2(floor(t) - 0.004f, lip(t) + 0.003f); });
        Shape(
            2, 0, m_Now.MouthWidth * 0.72f, tongue, tongue,
            [&](float t) { return floor(t * 0.72f) + Vec2(0, m_Now.MouthOpen * 0.55f * Roundness(t)); }, 6);
        if (!m_Look.Has("fangs")) return;
        for (const float at : {-0.6f, 0.6f}) {
            Shape(
                3, at * m_Now.MouthWidth, 0.012f, Color::White, Color::White,
                [&](float t) { return lip(at) - Vec2(0.026f * (1 - std::abs(t)), 0); }, 2);
        }
    }

    static constexpr float EyeX = 0.128f, EyeY = -0.048f, EyeWidth = 0.062f;
    static constexpr Color Ink = Color::FromRgb(0x33222F);

    const FigureLook& m_Look;
    Expression m_Now;
    float m_Side = 1;
};

// Fields left out keep their defaults, and "bright" is the default face.
Expression RestingExpression(const std::string& mood) {
    if (mood == "calm") return {.Open = 0.9f, .Frown = -0.35f, .Grin = 0.008f, .MouthWidth = 0.024f};
    if (mood == "bold") return {.Frown = 0.6f, .Grin = 0.014f, .MouthWidth = 0.04f};
    if (mood == "fierce") return {.Frown = 1.3f, .Grin = 0.022f, .MouthOpen = 0.012f, .MouthWidth = 0.07f};
    return {};
}

}  // namespace

Sculpt SculptFace(const FigureLook& look) {
    const Expression rest = RestingExpression(look.Mood);
    Sculpt face = FacePainter(look, rest).Face;
    // Each change starts from the mood's resting face, so += widens that mood's own mouth:
    // MouthSmile takes calm from 0.024 to 0.032. Eye and mouth shapes move different vertices, so
    // one of each can be mixed.
    const auto add = [&](const char* name, void (*change)(Expression&)) {
        Expression expression = rest;
        change(expression);
        const Sculpt changed = FacePainter(look, expression).Face;
        face.Morphs.push_back({name});
        for (size_t i = 0; i < face.Vertices.size(); ++i)
            face.Morphs.back().Offsets.push_back(changed.Vertices[i].Position - face.Vertices[i].Position);
    };

    // Face controllers count on this order.
    add("EyeBlink", [](Expression& e) { e.Open = 0; });
    add("EyeSmile", [](Expression& e) { e.Open = 0, e.Arch = 0.03f, e.Frown = 0; });
    add("EyeAngry", [](Expression& e) { e.Frown = 1.5f; });
    add("EyeSad", [](Expression& e) { e.Frown = -1.1f; });
    add("EyeSurprise", [](Expression& e) { e.Frown = 0, e.Open = 1.12f, e.BrowLift = 0.025f; });
    add("EyePain", [](Expression& e) { e.Open = 0, e.Arch = 0.008f, e.Frown = 1.4f; });
    add("MouthSmile", [](Expression& e) { e.Grin = 0.012f, e.MouthOpen = 0.042f, e.MouthWidth += 0.008f; });
    add("MouthOpen", [](Expression& e) { e.Grin = -0.012f, e.MouthOpen = 0.04f, e.MouthWidth = 0.026f; });
    add("MouthSad", [](Expression& e) { e.Grin = -0.014f; });
    add("MouthShout", [](Expression& e) { e.Grin = -0.016f, e.MouthOpen = 0.055f, e.MouthWidth += 0.012f; });
    return face;
}
