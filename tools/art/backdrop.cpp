/*
 * Paints a layered picture as SVG text and returns it as one file whose folder depends on the
 * recipe's use. GenerateBackdrop walks the recipe's children in order and builds a LayerPainter
 * for each, so later layers cover earlier ones. The painter does its work in its constructor: it
 * reads the shared settings, looks up the drawing method for the layer's kind and runs it. The
 * drawing methods append shapes and gradient definitions to one string, in paint order.
 */
#include "art/generator.h"
#include "base/strings.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float BackdropWidth = 1600, BackdropHeight = 900;

/// Draws one layer. All have a place, a size, a count and two colours, and use those that make sense for them.
class LayerPainter {
public:
    // The seed mixes the layer's position with its own "seed": the second layer with seed 5 starts
    // from 2 * 97 + 5 = 199. Inserting a layer therefore reseeds those after it.
    LayerPainter(const Recipe& layer, int number)
        : m_Id(number),
          m_Dice(number * 97 + uint32_t(layer.Number("seed", 0, 0))),
          m_X(layer.Number("x", BackdropWidth / 2)),
          m_Y(layer.Number("y", 0)),
          m_Size(layer.Number("size", 100, 1)),
          m_Count(int(layer.Number("count", 6, 1, 1000))),
          m_Main(layer.Colour("color")),
          m_Second(layer.Colour("second", m_Main)) {
        using Kind = void (LayerPainter::*)();
        static const std::map<std::string, Kind> Kinds = {
            {"Sky", &LayerPainter::Sky},       {"Sun", &LayerPainter::Sun},         {"Stars", &LayerPainter::Stars},
            {"Clouds", &LayerPainter::Clouds}, {"Peaks", &LayerPainter::Peaks},     {"Hills", &LayerPainter::Hills},
            {"Pines", &LayerPainter::Pines},   {"Towers", &LayerPainter::Towers},   {"Island", &LayerPainter::Island},
            {"Water", &LayerPainter::Water},   {"Terrace", &LayerPainter::Terrace}, {"Motes", &LayerPainter::Motes},
        };
        // Checked before the lookup, since at() would otherwise answer an unknown kind with a bare
        // std::out_of_range.
        if (!Kinds.contains(layer.Kind())) layer.Fail("there is no layer <" + layer.Kind() + ">");
        (this->*Kinds.at(layer.Kind()))();
    }

    std::string Svg;

private:
    static std::string Stops(Color from, Color to) {
        return fmt::format(
            R"(<stop offset="0" stop-color="#{}" stop-opacity="{:.2f}"/><stop offset="1" stop-color="#{}" stop-opacity="{:.2f}"/>)",
            from.ToHexRgb(), from.a, to.ToHexRgb(), to.a);
    }

    static std::string Flat(Color color) {
        return fmt::format(R"(fill="#{}" fill-opacity="{:.2f}")", color.ToHexRgb(), color.a);
    }

    // Appends the gradient definition at once and returns only the fill attribute, so call it
    // before opening the element that uses it. The range is in picture coordinates, not the
    // shape's own box: shapes sharing a fill stay aligned, and beyond top and bottom the end
    // colours continue.
    std::string Fade(float top, float bottom, Color from, Color to) {
        Svg += fmt::format(
            R"(<defs><linearGradient id="g{}_{}" gradientUnits="userSpaceOnUse" x1="0" x2="0" y1="{:.0f}" y2="{:.0f}">{}</linearGradient></defs>)",
            m_Id, ++m_Gradients, top, bottom, Stops(from, to));
        return fmt::format("fill=\"url(#g{}_{})\"", m_Id, m_Gradients);
    }

    // Fades to the same colour at zero alpha, so the rim blends out without a tint of another
    // colour.
    void Glow(float x, float y, float radius, Color color) {
        Svg += fmt::format(
            R"(<defs><radialGradient id="g{}_{}" gradientUnits="userSpaceOnUse" cx="{:.1f}" cy="{:.1f}" r="{:.1f}">{}</radialGradient></defs>)",
            m_Id, ++m_Gradients, x, y, radius, Stops(color, color.WithAlpha(0)));
        Oval(x, y, radius, radius, fmt::format("fill=\"url(#g{}_{})\"", m_Id, m_Gradients));
    }

    void Oval(float x, float y, float rx, float ry, const std::string& fill) {
        Svg +=
            fmt::format("<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.1f}\" ry=\"{:.1f}\" {}/>\n", x, y, rx, ry, fill);
    }

    void Polygon(const std::vector<Vec2>& points, const std::string& fill) {
        Svg += "<polygon points=\"";
        for (const Vec2& point : points) Svg += fmt::format("{:.1f},{:.1f} ", point.x, point.y);
        Svg += "\" " + fill + "/>\n";
    }

    void Block(float x, float y, float width, float height, const std::string& fill) {
        Polygon({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}, fill);
    }

    // The fade ends at m_Y and is m_Size tall, with flat colour above and below. With y 900 and
    // size 900 it spans the picture; at the default y of 0 the whole sky is m_Second.
    void Sky() { Block(0, 0, BackdropWidth, BackdropHeight, Fade(m_Y - m_Size, m_Y, m_Main, m_Second)); }

    void Sun() {
        Glow(m_X, m_Y, m_Size * 7, m_Second.WithAlpha(0.35f));
        Glow(m_X, m_Y, m_Size * 2.2f, m_Main.WithAlpha(0.7f));
        Oval(m_X, m_Y, m_Size, m_Size, Flat(m_Main));
    }

    // m_Y is the lower limit of the stars, which fade towards it: with m_Y 400, a draw of 0.75
    // puts a star at 300 with alpha 0.25.
    void Stars() {
        for (int i = 0; i < m_Count; ++i) {
            const float x = m_Dice(0, BackdropWidth), down = m_Dice(), radius = m_Dice(0.7f, 2.2f);
            Oval(x, down * m_Y, radius, radius, Flat(m_Main.WithAlpha(1 - down)));
        }
    }

    void Motes() {
        for (int i = 0; i < m_Count; ++i) {
            const float x = m_Dice(0, BackdropWidth), y = m_Dice(m_Y, BackdropHeight), radius = m_Dice(1.5f, 3.5f);
            Glow(x, y, radius * 5, m_Main.WithAlpha(0.4f));
            Oval(x, y, radius, radius, Flat(m_Main));
        }
    }

    void Clouds() {
        for (int i = 0; i < m_Count; ++i) {
            const float size = m_Size * m_Dice(0.6f, 1.2f), y = m_Y + m_Dice(-1, 1) * m_Size;
            const float x = (i + m_Dice(-0.4f, 0.4f)) * BackdropWidth / m_Count;
            // Must come before the path is opened below, as it writes its own element into Svg.
            const std::string fill = Fade(y - size, y, m_Main, m_Second);
            Svg += fmt::format("<path {} d=\"M{:.0f} {:.0f}", fill, x, y);
            // The steps rise by 0.6 and fall by 0.6, ending 3.7 sizes to the right at the starting
            // height, so the closing "z" draws a flat base. Each arc's radius is at least 0.54 of
            // its chord; below 0.5 an arc could not span it and SVG would enlarge the radius.
            for (const Vec2& step : {Vec2(0.6f, -0.25f), {0.7f, -0.35f}, {1, 0}, {0.7f, 0.3f}, {0.7f, 0.3f}})
                Svg += fmt::format(" a{0:.1f} {0:.1f} 0 0 1 {1:.1f} {2:.1f}",
                                   glm::length(step) * size * m_Dice(0.54f, 0.7f), step.x * size, step.y * size);
            Svg += "z\"/>\n";
        }
    }

    void Peaks() {
        const std::string fill = Fade(m_Y - m_Size, m_Y, m_Main, m_Second);
        const std::string lit = Fade(m_Y - m_Size, m_Y, Color::White.WithAlpha(0.3f), Color::White.WithAlpha(0));
        // One peak more than m_Count, so both edges are covered: a count of 4 centres them near 0,
        // 400, 800, 1200 and 1600, each moved by up to 120.
        for (int i = 0; i <= m_Count; ++i) {
            const float x = (i + m_Dice(-0.3f, 0.3f)) * BackdropWidth / m_Count, h = m_Size * m_Dice(0.55f, 1);
            // Maps peak units to the picture: (0, 0) is the middle of the foot, (0, 1) the summit,
            // and up is positive although SVG's y grows downwards.
            const auto at = [&](float across, float up) { return Vec2(x + across * h, m_Y - up * h); };
            Polygon({at(-1.5f, 0), at(-0.6f, 0.6f), at(-0.4f, 0.66f), at(0, 1), at(0.5f, 0.58f), at(0.75f, 0.52f),
                     at(1.5f, 0)},
                    fill);
            // Follows the right-hand ridge of the shape above point for point, then returns along
            // a jagged inner line, so that slope looks lit.
            Polygon({at(0, 1), at(0.5f, 0.58f), at(0.75f, 0.52f), at(1.5f, 0), at(0.3f, 0), at(-0.05f, 0.4f),
                     at(0.12f, 0.62f)},
                    lit);
        }
        Block(0, m_Y - 1, BackdropWidth, BackdropHeight, Flat(m_Second));
    }

    void Hills() {
        // Random phases for the two waves. Their weights add up to 1, so the ridge stays within
        // m_Size of m_Y.
        const float first = m_Dice(0, 6), second = m_Dice(0, 6);
        std::vector<Vec2> points{{BackdropWidth, BackdropHeight}, {0, BackdropHeight}};
        // The outline starts with the two bottom corners, so the ridge must run left to right and
        // end at the right edge. Steps of 16 land exactly on 1600; a step that doesn't divide the
        // width would leave a slanted gap there.
        for (float x = 0; x <= BackdropWidth; x += 16)
            points.push_back(
                {x, m_Y + m_Size * (0.65f * std::sin(x / 260 + first) + 0.35f * std::sin(x / 130 + second))});
        Polygon(points, Fade(m_Y - m_Size, m_Y + m_Size * 3, m_Main, m_Second));
    }

    /// They leave the middle of the picture clear, the more the taller they are.
    void Pines() {
        const std::string fill = Fade(m_Y - m_Size, m_Y, m_Main, m_Second);
        for (int i = 0; i < m_Count; ++i) {
            // The integer division puts trees in pairs, one for each side. With 6 trees, tree 4
            // and a draw of 0.5 give (2 + 0.5) * 2 / 6 = 0.83 of the reach, which is 400 for a
            // size of 500.
            const float edge = (i / 2 + m_Dice()) * 2 / m_Count,
                        reach = std::max(BackdropWidth / 2 - m_Size * 0.8f, 100.f);
            const float x = i % 2 ? edge * reach : BackdropWidth - edge * reach,
                        h = m_Size * m_Dice(0.75f, 1) * (1 - edge * 0.45f);
            Block(x - h * 0.02f, m_Y - h * 0.2f, h * 0.04f, h * 0.4f, fill);
            // Tiers are 0.3 h tall but only 0.16 h apart, so they overlap into one crown; the top
            // one ends at 1.02 h.
            for (int tier = 0; tier < 5; ++tier) {
                const float y = m_Y - h * (0.08f + tier * 0.16f), w = h * (0.25f - tier * 0.043f);
                Polygon({{x - w, y}, {x, y - h * 0.3f}, {x + w, y}, {x, y - h * 0.02f}}, fill);
            }
        }
    }

    void Towers() {
        const Color roof = m_Main * Color(0.6f, 0.62f, 0.85f), shade = Color::FromRgb(0x101838).WithAlpha(0.2f);
        Block(m_X - m_Size * 0.085f * m_Count, m_Y - m_Size * 0.16f, m_Size * 0.17f * m_Count, m_Size * 0.16f,
              Flat(m_Main));
        for (int i = 0; i < m_Count; ++i) {
            // Tower 0 stands in the middle, then they alternate outwards: 1 and 2 are one place
            // left and right, 3 and 4 two places. The largest half-width, 0.085, is half the
            // spacing, so walls may touch but don't overlap.
            const int rank = (i + 1) / 2;
            const float x = m_X + (i % 2 ? -rank : rank) * m_Size * 0.17f, w = m_Size * m_Dice(0.06f, 0.085f);
            // The middle tower has the full height and the others shrink with rank: 0.48 to 0.78
            // of m_Size at rank 1, 0.38 to 0.62 at rank 2.
            const float h = m_Size * (i ? m_Dice(0.55f, 0.9f) / (0.85f + rank * 0.3f) : 1), top = m_Y - h;
            Block(x - w, top, w * 2, h, Flat(m_Main));
            Block(x - w, top, w * 0.7f, h, Flat(shade));
            Polygon({{x - w * 1.35f, top},
                     {x - w * 0.5f, top - w * 1.5f},
                     {x, top - w * 4},
                     {x + w * 0.5f, top - w * 1.5f},
                     {x + w * 1.35f, top}},
                    Flat(roof));
            // Windows sit right of centre, clear of the shaded strip. The loop ends because w is
            // positive, which relies on the minimum size of 1.
            for (float y = top + w; y < m_Y - w * 1.5f; y += w * 2.2f)
                Oval(x + w * 0.15f, y, w * 0.2f, w * 0.42f, Flat(m_Second));
        }
    }

    void Island() {
        std::vector<Vec2> rock;
        // The depth tapers to zero at both ends, leaving a flat top at m_Y, while odd points are
        // shallower than even ones for a jagged underside.
        for (int i = -6; i <= 6; ++i)
            rock.push_back({m_X + m_Size * i / 6,
                            m_Y + m_Size * (1 - std::abs(i) / 6.f) * (i % 2 ? m_Dice(0.55f, 0.7f) : m_Dice(0.8f, 1))});
        Polygon(rock, Fade(m_Y, m_Y + m_Size * 1.2f, m_Main, Lerp(m_Main, m_Second, 0.5f)));
        // Keeps the points from the left tip to the middle one, so the shadow matches the rock's
        // left edge exactly.
        rock.resize(7);
        rock.push_back({m_X - m_Size * 0.25f, m_Y});
        Polygon(rock, Flat(Color::Black.WithAlpha(0.14f)));
        Oval(m_X, m_Y, m_Size * 1.03f, m_Size * 0.075f, Flat(m_Second));
    }

    void Water() {
        Block(0, m_Y, BackdropWidth, BackdropHeight, Fade(m_Y, BackdropHeight, m_Main, m_Second));
        for (int i = 0; i < 70; ++i) {
            // Glints gather around m_X and spread with nearness, up to 420 either way at 0.5.
            // Squaring it below crowds them towards the horizon: 0.5 lies only a quarter of the
            // way down.
            const float near = m_Dice(), x = m_X + m_Dice(-1, 1) * m_Dice() * (120 + near * 600);
            Oval(x, glm::mix(m_Y + 4, BackdropHeight, near * near), m_Dice(15, 60) * (0.6f + near), 1 + near * 1.5f,
                 Flat(Color::White.WithAlpha(0.4f - near * 0.3f)));
        }
    }

    void Terrace() {
        for (float x = 10; x < BackdropWidth; x += 44) {
            Block(x - 5, m_Y - m_Size, 10, m_Size, Flat(m_Main));
            Oval(x, m_Y - m_Size * 0.33f, 11, m_Size * 0.22f, Flat(m_Main));
        }
        Block(0, m_Y - m_Size - 10, BackdropWidth, 16, Flat(Lerp(m_Main, Color::White, 0.3f)));
        Block(0, m_Y, BackdropWidth, BackdropHeight, Fade(m_Y, BackdropHeight, m_Main, m_Second));
        const std::string joint = Flat(Color::Black.WithAlpha(0.1f));
        // Gaps grow by half each time, at 0, 18, 45, 85.5 and so on, which makes the floor recede.
        for (float down = 0; m_Y + down < BackdropHeight; down = down * 1.5f + 18)
            Block(0, m_Y + down, BackdropWidth, 2, joint);
        for (float x = -800; x <= 800; x += 100)
            Polygon({{m_X + x, m_Y}, {m_X + x * 2.2f, BackdropHeight}, {m_X + x * 2.2f + 5, BackdropHeight}}, joint);
    }

    // The layer number is part of each gradient id, keeping ids distinct across the whole picture,
    // where url(#...) looks them up.
    int m_Id, m_Gradients = 0;
    Dice m_Dice;
    float m_X, m_Y, m_Size;
    // Clouds, Peaks and Pines divide by this, hence the minimum of 1 when it is read.
    int m_Count;
    // Keep m_Main declared first: members initialise in this order, and m_Second falls back to it.
    Color m_Main, m_Second;
};

}  // namespace

ArtFiles GenerateBackdrop(const Recipe& recipe) {
    std::string svg =
        fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)",
                    BackdropWidth, BackdropHeight);
    int number = 0;
    for (const Recipe& layer : recipe.Children()) svg += "<g>" + LayerPainter(layer, ++number).Svg + "</g>\n";

    // A story scene asks for its backgrounds one bundle a picture, and for its full-screen pictures in one bundle; so
    // does a boss's stage for its own.
    const std::string name = recipe.Names("name").front();
    const std::string use = recipe.Choice("use", "backdrop story picture boss chase");
    // Only the story folder is lower-cased; the file name keeps its case, so "Abc" gives
    // texture/scenariobg/abc/Abc.svg. "builtin" is read only when no other use matches.
    const std::string folder = use == "story"     ? "texture/scenariobg/" + ToLowerAscii(name) + "/"
                               : use == "picture" ? "texture/scenariocg/"
                               : use == "boss"    ? "texture/challenge/" + name + "/"
                               : use == "chase"   ? "texture/chase/"
                               : recipe.Choice("builtin", "false true") == "true" ? "texture/builtin/"
                                                                                  : "texture/backdrop/";
    return {{folder + name + ".svg", svg + "</svg>\n"}};
}
