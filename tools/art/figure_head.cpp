/*
 * Shapes what a figure wears on its head: the hair as a sculpt of its own, and horns, hats and
 * other features added to a body sculpt that the caller passes in. Many points come from OverHead,
 * which turns angles about the head into positions, so that shapes follow the skull. A sculpt
 * keeps the bone and paint last set with On and Paint, and later shapes take them, so the order of
 * calls matters. SculptHair lays a cap, then locks over it, and ends with the tails.
 */
#include "art/figure.h"

#include <cmath>

namespace {

/// A point over the head: `around` from the nose and `down` from the crown in degrees, `out` in head radii.
Vec3 OverHead(float around, float down, float out) {
    // With down at 0 the point is the crown, whatever around is; down 90 and around 0 give the
    // face side, +z, level with the head's centre. A negative around mirrors the point across the
    // middle.
    const float a = glm::radians(around), d = glm::radians(down);
    return FigureHeadCentre +
           FigureHeadRadii * out * Vec3(std::sin(d) * std::sin(a), std::cos(d), std::sin(d) * std::cos(a));
}

/// A lock that lies on the head down to `down`, drifting sideways by `drift`, its tip `flare` radii further out.
void AddLock(Sculpt& hair, float around, float down, float width, float drift, float flare = 0) {
    // Drift grows with the square of t, so a lock leaves the crown straight and bends near its
    // tip. Before any flare it lies 1.07 radii out at the root and 1.14 halfway.
    const auto path = [=](float t) {
        return OverHead(around + drift * t * t, glm::mix(8.f, down, t),
                        1.07f + 0.07f * std::sin(t * HalfTurn) + flare * t * t * t);
    };
    std::vector<float> radii{0.2f, 0.55f, 0.8f, 0.97f, 1, 0.88f, 0.58f, 0};
    for (float& radius : radii) radius *= width;
    hair.Sweep(path, [&](float t) { return path(t) - FigureHeadCentre; }, radii, 0.36f);
}

void AddTails(Sculpt& hair, const FigureLook& look, Color root, Color tip) {
    const std::string& style = look.HairStyle;
    const auto tie = [&](Vec3 at) { hair.On(RigBone::Head).Paint(look.Trim).Ball(at, Vec3(0.055f), 8); };
    const std::vector<float> tail{0.03f,  0.06f,  0.08f,  0.092f, 0.1f,   0.107f, 0.112f, 0.115f,
                                  0.113f, 0.106f, 0.094f, 0.078f, 0.058f, 0.033f, 0};

    if (style == "long") {
        hair.On(RigBone::Head, RigBone::Hair, 1.05f).Paint(root, tip);
        for (float around = 105; around < 260; around += 25) {
            // This point is level with the head's centre, so the direction out has next to no
            // height in it. The end point below is in the figure's own coordinates: 0.42 is a
            // height above its origin, not an offset from the head.
            const Vec3 wide = OverHead(around, 90, 1.3f), out = wide - FigureHeadCentre;
            hair.Curve(OverHead(around, 50, 1), wide, {out.x * 0.95f, 0.42f, out.z * 0.6f - 0.08f},
                       {0.04f, 0.09f, 0.105f, 0.11f, 0.105f, 0.09f, 0.06f, 0}, 0.45f, out);
        }
    }
    if (style == "ponytail") {
        // The tie leaves the sculpt on the Head bone in the trim colour, so the tail has to set
        // its bone and paint anew.
        tie(OverHead(155, 42, 1.2f));
        hair.On(RigBone::Hair)
            .Paint(root, tip)
            .Curve(OverHead(155, 42, 1.1f), {0.45f, 1.8f, -0.5f}, {0.36f, 0.68f, -0.38f}, tail);
    }
    for (const float side : {1.f, -1.f}) {
        const Vec3 knot = OverHead(side * 100, 52, 1.18f);
        if (style == "twintails") {
            tie(knot);
            hair.On(RigBone::Head, RigBone::Hair, 1.1f).Paint(root, tip);
            hair.Curve(knot, {side * 0.62f, 1.45f, -0.1f}, {side * 0.44f, 0.58f, -0.12f}, tail);
        }
        if (style == "buns") hair.On(RigBone::Head).Paint(root).Ball(knot + Vec3(0, 0.05f, 0), Vec3(0.125f), 12);
    }
}

void AddPairedFeatures(Sculpt& body, const FigureLook& look, float side) {
    const auto at = [&](float x, float y, float z) { return FigureHeadCentre + Vec3(x * side, y, z); };
    if (look.Has("horns")) {
        body.Paint(look.Trim, Color::FromRgb(0xFFF6E0));
        body.Curve(at(0.17f, 0.18f, 0.06f), at(0.45f, 0.28f, 0.08f), at(0.33f, 0.55f, 0.1f),
                   {0.08f, 0.075f, 0.062f, 0.048f, 0.028f, 0});
    }
    if (look.Has("antlers")) {
        body.Paint(Color::FromRgb(0xB98A5E), Color::FromRgb(0xF3E0BC));
        body.Curve(at(0.14f, 0.24f, 0.05f), at(0.2f, 0.45f, 0.05f), at(0.4f, 0.55f, 0),
                   {0.035f, 0.03f, 0.027f, 0.022f, 0});
        body.Curve(at(0.21f, 0.41f, 0.04f), at(0.17f, 0.5f, 0.05f), at(0.19f, 0.6f, 0.05f),
                   {0.025f, 0.022f, 0.018f, 0});
    }
    if (look.Has("ears")) {
        body.Paint(look.Hair).Curve(at(0.16f, 0.18f, 0.02f), at(0.25f, 0.35f, 0.03f), at(0.29f, 0.52f, 0.03f),
                                    {0.11f, 0.115f, 0.095f, 0.06f, 0}, 0.45f);
        body.Paint(Color::FromRgb(0xFFC2C8));
        body.Curve(at(0.19f, 0.24f, 0.065f), at(0.25f, 0.35f, 0.07f), at(0.275f, 0.46f, 0.055f),
                   {0.06f, 0.06f, 0.04f, 0}, 0.3f);
    }
    if (look.Has("points")) {
        body.Paint(look.Skin).Curve(at(0.28f, -0.06f, 0.03f), at(0.42f, -0.04f, 0.03f), at(0.54f, 0.07f, 0),
                                    {0.05f, 0.065f, 0.05f, 0.03f, 0}, 0.4f);
    }
    if (look.Has("ribbon")) {
        const Vec3 knot = FigureHeadCentre + Vec3(0, 0.31f, 0.06f);
        body.Paint(look.Main).Curve(knot, at(0.12f, 0.37f, 0.06f), at(0.25f, 0.38f, 0.06f),
                                    {0.025f, 0.045f, 0.065f, 0.08f, 0.09f, 0.09f, 0.07f, 0}, 0.4f);
    }
    if (look.Has("glasses")) body.Paint(look.Trim).Hoop(at(0.122f, -0.05f, 0.3f), {0.092f, 0.082f}, 0.006f, true);
    if (look.Has("crystals")) {
        body.Paint(look.Eyes, Lerp(look.Eyes, Color::White, 0.7f));
        for (int i = 0; i < 3; ++i) {
            // The three stand at 70, 85 and 100 degrees around and 12, 38 and 64 down. They start
            // at 0.9 radii, inside the head, so that no gap shows.
            const auto out = [&](float radii) { return OverHead(side * (70 + 15 * i), 12 + 26 * i, radii); };
            body.Curve(out(0.9f), out(1.3f), out(1.75f - 0.15f * i), {0.045f, 0.06f, 0.07f, 0});
        }
    }
}

}  // namespace

Sculpt SculptHair(const FigureLook& look) {
    Sculpt hair{"HAIR"};
    const std::string& style = look.HairStyle;
    // The sculpt still comes back under its name, only without a shape. Any other style, even one
    // not named here, gets the cap and the locks.
    if (style == "none") return hair;

    const Color root = Lerp(look.Hair, Color::White, 0.16f), tip = look.Hair * Color(0.96f, 0.92f, 0.95f);
    hair.On(RigBone::Head).Paint(look.Hair, tip).Solid(8, 18, [](float along, float angle) {
        // The hair's edge in degrees from the crown: 53 over the brow, 115 at the sides and 137 at
        // the nape.
        const float hairline = 105 - 42 * std::cos(angle) - 10 * std::cos(2 * angle);
        // The factor 1.14 reaches the hairline before along is 1. The last ring then stays at that
        // angle but drops from 1.08 to 0.9 radii, so that the rim closes into the head.
        return OverHead(glm::degrees(angle), std::min(along * 1.14f, 1.f) * hairline, along == 1 ? 0.9f : 1.08f);
    });

    const bool spiky = style == "spiky", cropped = spiky || style == "short";
    const float parting = cropped ? -13 : style == "ponytail" ? 12 : 0;
    hair.Paint(root, tip);
    // Five fringe locks of uneven length. With short hair the one at i = 2 starts at 44 + 6.5 =
    // 50.5 degrees and drifts by -13 + 6 = -7, ending at 43.5.
    for (int i = -2; i <= 2; ++i)
        AddLock(hair, i * 22.f - parting * 0.5f,
                i == 0  ? 93
                : i % 2 ? 83
                        : 90,
                0.075f, parting + i * (cropped ? 3 : 1));
    for (const float side : {1.f, -1.f}) {
        AddLock(hair, side * 66, cropped ? 118 : 142, 0.075f, side * -6, cropped ? 0.02f : 0.2f);
        for (float around = 90; around < 180; around += 26) {
            const bool bob = style == "bob";
            AddLock(hair, side * around, bob ? 138 : 124, 0.1f, side * 5, bob ? 0.3f : cropped ? 0.2f : 0);
        }
    }
    // Nine spikes from 55 to 303 degrees keep clear of the face; each tip ends 8 degrees nearer to
    // the crown than its base.
    for (int i = 0; spiky && i < 9; ++i) {
        const float around = 55.f + i * 31, down = i % 2 ? 55 : 28;
        hair.Paint(look.Hair, root)
            .Curve(OverHead(around, down, 0.95f), OverHead(around, down + 4, 1.3f), OverHead(around, down - 8, 1.58f),
                   {0.11f, 0.095f, 0.055f, 0});
    }
    if (look.Has("sprig")) {
        hair.Paint(root).Curve(OverHead(0, 8, 1.05f), {-0.04f, 1.7f, 0.08f}, {0.15f, 1.58f, 0.1f},
                               {0.012f, 0.022f, 0.028f, 0.026f, 0.018f, 0}, 0.5f);
    }
    // Comes last, as it may move the sculpt to the Hair bone, while the shapes above rely on Head.
    AddTails(hair, look, root, tip);
    return hair;
}

void SculptHeadwear(Sculpt& body, const FigureLook& look) {
    const Vec3 head = FigureHeadCentre;
    body.On(RigBone::Head);
    for (const float side : {1.f, -1.f}) AddPairedFeatures(body, look, side);

    if (look.Has("muzzle")) {
        body.Paint(look.Second).Ball(head + Vec3(0, -0.105f, 0.27f), {0.062f, 0.042f, 0.06f});
        body.Paint(look.Dark).Ball(head + Vec3(0, -0.088f, 0.325f), {0.026f, 0.018f, 0.016f}, 8);
    }
    if (look.Has("hat")) {
        body.Paint(look.Main).Turn(head, {{0, 0.27f}, {0.3f, 0.24f}, {0.52f, 0.19f}, {0.5f, 0.17f}, {0, 0.2f}}, 0.92f,
                                   20);
        body.Curve(head + Vec3(0, 0.22f, 0), head + Vec3(0, 0.72f, 0), head + Vec3(0.28f, 0.62f, -0.1f),
                   {0.3f, 0.2f, 0.13f, 0.085f, 0.05f, 0});
        body.Paint(look.Trim).Hoop(head + Vec3(0, 0.28f, 0), Vec2(0.26f), 0.032f);
    }
    if (look.Has("toadstool")) {
        const Vec3 centre = head + Vec3(0, 0.14f, 0), radii{0.52f, 0.36f, 0.5f};
        body.Paint(look.Main).Solid(7, 20, [&](float along, float angle) {
            // The angle runs to about 105 degrees. Past 90 the height is held at 0, and the last
            // ring shrinks to the centre, which gives the cap a flat, closed underside.
            const float down = along * 1.17f * HalfTurn / 2, ring = along == 1 ? 0 : std::sin(down);
            return centre + radii * Vec3(ring * std::sin(angle), std::max(std::cos(down), 0.f), ring * std::cos(angle));
        });
        for (int i = 0; i < 9; ++i) {
            // Dividing by the head's radii leaves a bare direction of length 0.88, which the cap's
            // own radii then stretch, so the spots are centred just inside its surface and bulge
            // through.
            const Vec3 way = (OverHead(i * 41.f, i % 2 ? 38 : 64, 0.88f) - head) / FigureHeadRadii;
            body.Paint(look.Second).Ball(centre + radii * way, Vec3(0.09f, 0.07f, 0.09f));
        }
    }
    if (look.Has("crown")) {
        body.Paint(look.Trim).Hoop(head + Vec3(0, 0.31f, 0), Vec2(0.14f), 0.028f);
        for (float around = 0; around < 360; around += 60)
            body.Curve(OverHead(around, 22, 1.12f), OverHead(around, 21, 1.35f), OverHead(around, 20, 1.62f),
                       {0.045f, 0.03f, 0});
    }
    if (look.Has("halo")) body.Paint(Color::FromRgb(0xFFE98A)).Hoop(head + Vec3(0, 0.45f, -0.02f), Vec2(0.19f), 0.018f);
    if (look.Has("band")) body.Paint(look.Main).Hoop(head + Vec3(0, 0.17f, 0), {0.322f, 0.298f}, 0.024f);
}
