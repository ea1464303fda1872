/*
 * Builds the resting mesh of a character from the words and numbers of its recipe. FigureLook
 * reads the recipe, and the Figure constructor passes it to helpers that add trunk, limbs and
 * backwear to two shared meshes, body and skin. A Sculpt keeps the bones and paint last set on it,
 * so the order of On, Paint and shape calls decides what a shape is bound to and coloured with.
 * Profile heights are absolute and stay the same when Bulk widens the figure; Size is stored here
 * but not applied.
 */
#include "art/figure.h"

#include <cmath>

namespace {

// Adds one arm and one leg. `right` is 0 or 1 and is added to the left bone's number, so in
// RigBone a right bone must come directly after its left twin. `side` points outwards from the
// body.
void SculptLimbs(Sculpt& body, Sculpt& skin, const FigureLook& look, const Skeleton& joints, int right) {
    using namespace RigBone;
    const bool beast = look.Outfit == "beast", armour = look.Outfit == "armour", dress = look.Outfit == "dress";
    const float thick = look.Bulk, side = right ? -1 : 1;
    const auto turn = [&](Sculpt& part, Vec3 at, std::vector<Vec2> profile) {
        // The profile is a copy, so its radii can be widened by Bulk while its heights stay: at
        // Bulk 2 a ring of 0.044 at height 0.8 becomes 0.088 at 0.8.
        for (Vec2& point : profile) point.x *= thick;
        part.Turn({at.x, 0, 0}, profile, 1, 10);
    };

    const Vec3 shoulder = joints[ArmL + right].Place, hand = joints[HandL + right].Place;
    Sculpt& arm = beast || dress ? skin.Paint(look.Skin) : body.Paint(armour ? look.Dark : look.Main);
    turn(arm.On(ArmL + right, ElbowL + right, 0.63f), shoulder,
         {{0, 0.83f}, {0.044f, 0.8f}, {0.044f, 0.69f}, {0.042f, 0.63f}, {0.04f, 0.57f}, {0.034f, 0.48f}});
    Sculpt& fist = armour ? body.Paint(look.Second) : skin.Paint(look.Skin);
    fist.On(HandL + right).Ball(hand, Vec3(beast ? 0.062f : 0.05f) * thick);
    // An armoured fist leaves the body mesh bound to the hand, so the forearm's bone is set again
    // before the cuffs.
    body.On(ElbowL + right).Paint(look.Second);
    if (look.Outfit == "robe") {
        // The last point turns back up to radius 0 at 0.53, above the rim at 0.51, which closes
        // the wide sleeve with a hollow end.
        turn(body.Paint(look.Main), hand, {{0.04f, 0.66f}, {0.06f, 0.58f}, {0.082f, 0.51f}, {0, 0.53f}});
        body.Paint(look.Trim).Hoop({hand.x, 0.515f, 0}, Vec2(0.078f * thick), 0.012f);
    } else if (!beast) {
        turn(body, hand, {{0, 0.58f}, {0.056f, 0.585f}, {0.052f, 0.54f}, {0.045f, 0.5f}, {0, 0.5f}});
    }
    body.On(ArmL + right);
    if (armour)
        body.Paint(look.Second).Ball(shoulder + Vec3(side * 0.02f, -0.005f, 0), Vec3(0.078f, 0.066f, 0.08f) * thick);
    if (armour) body.Paint(look.Trim).Hoop(shoulder + Vec3(side * 0.02f, -0.03f, 0), Vec2(0.072f * thick), 0.011f);
    if (dress) body.Paint(look.Second).Ball(shoulder - Vec3(0, 0.02f, 0), Vec3(0.066f) * thick);

    const Vec3 hip = joints[LegL + right].Place;
    Sculpt& leg = beast || dress ? skin.Paint(look.Skin) : body.Paint(look.Dark);
    turn(leg.On(LegL + right, KneeL + right, 0.27f), hip,
         {{0, 0.53f}, {0.066f, 0.47f}, {0.06f, 0.33f}, {0.055f, 0.27f}, {0.052f, 0.21f}, {0.044f, 0.06f}});
    const Color boot = beast ? look.Dark : armour || dress ? look.Second : Color::FromRgb(0x7A5240);
    // The height radius is not widened by Bulk, so the sole stays at the ground for thin and bulky
    // figures alike: 0.052 - 0.054 puts it at -0.002.
    body.On(KneeL + right).Paint(boot).Ball({hip.x, 0.052f, 0.028f}, Vec3(0.062f * thick, 0.054f, 0.098f * thick));
    if (beast) return;
    turn(body, hip, {{0, 0.22f}, {0.066f, 0.23f}, {0.06f, 0.15f}, {0.054f, 0.05f}});
    body.Paint(look.Trim).Hoop({hip.x, 0.225f, 0}, Vec2(0.062f * thick), 0.013f);
}

// Adds the torso, its clothes and the neck. The body mesh keeps one binding, Spine and Hips, from
// start to end, so shapes added here need no bones of their own.
void SculptTrunk(Sculpt& body, Sculpt& skin, const FigureLook& look) {
    using namespace RigBone;
    constexpr float Depth = 0.82f;
    const float wide = look.Bulk;
    const auto turn = [&](std::vector<Vec2> profile) {
        for (Vec2& point : profile) point.x *= wide;
        body.Turn(Vec3(0), profile, Depth);
    };
    // The hoop is flattened by the same Depth as the turned shapes, so a belt or hem follows the
    // cloth under it.
    const auto band = [&](float radius, float height, float thickness) {
        body.Hoop({0, height, 0}, Vec2(radius, radius * Depth) * wide, thickness);
    };

    body.On(Spine, Hips, 0.57f);
    if (look.Outfit == "beast") {
        skin.On(Spine, Hips, 0.57f).Paint(look.Skin).Ball({0, 0.64f, 0}, {0.17f * wide, 0.27f, 0.155f * wide}, 14);
        skin.Paint(look.Second).Ball({0, 0.65f, 0.095f * wide}, {0.11f * wide, 0.14f, 0.085f * wide}, 14);
        body.Paint(look.Main);
        turn({{0.14f, 0.54f}, {0.175f, 0.48f}, {0.19f, 0.37f}, {0, 0.4f}});
        body.Paint(look.Trim);
        band(0.162f, 0.52f, 0.02f);
        return;
    }

    // The neck overlaps at both ends, so no gap shows: the tunic closes at 0.85 and the head's
    // lowest point is 1.13 - 0.29 = 0.84.
    skin.On(Spine).Paint(look.Skin).Rod({0, 0.8f, 0}, {0, 0.9f, 0}, 0.045f);
    body.Paint(look.Main);
    turn({{0, 0.85f}, {0.1f, 0.83f}, {0.135f, 0.76f}, {0.13f, 0.68f}, {0.115f, 0.58f}, {0.135f, 0.48f}, {0, 0.42f}});
    const Vec2 hem = look.Outfit == "robe"    ? Vec2(0.235f, 0.17f)
                     : look.Outfit == "dress" ? Vec2(0.25f, 0.35f)
                     : look.Outfit == "coat"  ? Vec2(0.21f, 0.3f)
                                              : Vec2(0.185f, 0.4f);
    // The middle ring is 62% of the way out but 45% of the way down, which makes the skirt bulge.
    // For a robe it is radius 0.191 at height 0.401, before Bulk.
    turn({{0.11f, 0.59f}, {glm::mix(0.12f, hem.x, 0.62f), glm::mix(0.59f, hem.y, 0.45f)}, hem, {0, hem.y + 0.03f}});
    body.Paint(look.Trim);
    band(hem.x, hem.y + 0.005f, 0.013f);
    body.Paint(look.Second);
    // This second tier hangs below the dress's hem, from 0.35 down to 0.3. The paint is set before
    // the test because the collar uses it too.
    if (look.Outfit == "dress") turn({{0.2f, 0.38f}, {0.265f, 0.32f}, {0.255f, 0.3f}, {0, 0.33f}});
    band(0.075f, 0.835f, 0.026f);

    const float front = 0.112f * wide;
    if (look.Outfit == "armour") {
        body.Ball({0, 0.72f, 0.05f * wide}, {0.125f * wide, 0.1f, front * 0.8f});
    } else {
        body.Curve({0, 0.83f, front * 0.65f}, {0, 0.75f, front * 1.2f}, {0, 0.58f, front * 0.82f},
                   {0.06f, 0.058f, 0.05f, 0.04f, 0.03f}, 0.25f);
    }
    if (look.Outfit != "dress") {
        body.Curve({0, 0.58f, front * 0.85f}, {0, 0.5f, hem.x * wide * 0.78f}, {0, hem.y - 0.03f, hem.x * wide * 0.92f},
                   {0.04f, 0.05f, 0.058f, 0.062f, 0.06f, 0}, 0.25f);
    }
    body.Paint(look.Dark);
    band(0.12f, 0.58f, 0.02f);
    body.Paint(look.Trim).Ball({0, 0.58f, front + 0.005f}, {0.032f, 0.028f, 0.016f}, 8);
    body.Paint(look.Eyes).Ball({0, 0.755f, front + 0.024f}, {0.024f, 0.03f, 0.016f}, 8);
}

void SculptBackwear(Sculpt& body, const FigureLook& look) {
    const float back = -0.11f * look.Bulk;
    if (look.Has("cape")) {
        const float w = look.Bulk;
        body.On(RigBone::Tail).Paint(look.Main * Color(0.75f, 0.7f, 0.8f), look.Main);
        body.Curve({0, 0.86f, back * 0.6f}, {0, 0.65f, back - 0.1f}, {0, 0.14f, back - 0.17f},
                   {0.09f * w, 0.18f * w, 0.22f * w, 0.255f * w, 0.29f * w, 0.32f * w, 0.33f * w, 0}, 0.12f);
    }
    if (look.Has("scarf")) {
        body.On(RigBone::Spine).Paint(look.Trim).Hoop({0, 0.83f, 0.01f}, Vec2(0.095f * look.Bulk), 0.042f);
        // The loop follows the trunk, but the loose end is bound to Tail and so can move apart
        // from it.
        body.On(RigBone::Tail)
            .Curve({0.04f, 0.83f, back}, {0.25f, 0.8f, back - 0.15f}, {0.36f, 0.5f, back - 0.2f},
                   {0.03f, 0.05f, 0.06f, 0.065f, 0.06f, 0}, 0.25f);
    }
    if (look.Has("tail")) {
        body.On(RigBone::Hips).Paint(look.Skin, look.Main);
        body.Curve({0, 0.48f, back * 0.5f}, {0.25f, 0.15f, back - 0.35f}, {0.42f, 0.62f, back - 0.35f},
                   {0.08f, 0.07f, 0.06f, 0.05f, 0.04f, 0.025f, 0.06f, 0});
    }
    if (look.Has("brush")) {
        body.On(RigBone::Hips).Paint(look.Hair, Color::White);
        body.Curve({0, 0.48f, back * 0.5f}, {0.3f, 0.3f, back - 0.3f}, {0.4f, 0.8f, back - 0.25f},
                   {0.03f, 0.07f, 0.11f, 0.13f, 0.12f, 0.08f, 0});
    }
    // Wings come last because of this return: an extra added below it would be left out of figures
    // without wings.
    if (!look.Has("wings")) return;
    body.On(RigBone::Tail).Paint(look.Second, look.Main);
    for (const float side : {1.f, -1.f}) {
        for (int i = 0; i < 4; ++i) {
            // Four feathers, each shorter and lower than the one before: at Bulk 1 they reach
            // 0.62, 0.56, 0.5 and 0.44.
            const float reach = 0.3f + 0.32f * look.Bulk - 0.06f * i;
            body.Curve({side * 0.05f, 0.72f, back}, {side * reach * 0.65f, 0.8f - 0.03f * i, back - 0.1f},
                       {side * reach, 1.12f - 0.2f * i, back - 0.16f}, {0.02f, 0.04f, 0.065f, 0.075f, 0.06f, 0}, 0.25f);
        }
    }
}

}  // namespace

// Hair falls back to Skin, which works because members are initialised in the order the struct
// declares them, and Skin is declared before Hair. Keep that order.
FigureLook::FigureLook(const Recipe& recipe)
    : Size(recipe.Number("size", 1, 0.3f, 4)),
      Bulk(recipe.Number("bulk", 1, 0.7f, 2.5f)),
      HairStyle(recipe.Choice("hairStyle", "none short spiky bob long ponytail twintails buns")),
      Outfit(recipe.Choice("outfit", "tunic coat dress robe armour beast")),
      Weapon(recipe.Choice("weapon", "none sword daggers axe hammer spear staff bow")),
      Mood(recipe.Choice("mood", "bright calm bold fierce")),
      Extras(recipe.Choices("extras",
                            "cape scarf shield wings tail brush horns antlers ears points muzzle fangs "
                            "hat toadstool crown halo ribbon band glasses sprig crystals")),
      Skin(recipe.Colour("skin", Color::FromRgb(0xFFE3CE))),
      Hair(recipe.Colour("hair", Skin)),
      Eyes(recipe.Colour("eyes")),
      Main(recipe.Colour("main")),
      Second(recipe.Colour("second", Color::FromRgb(0xF4F1EA))),
      Trim(recipe.Colour("trim", Color::FromRgb(0xF2C14E))),
      Dark(recipe.Colour("dark", Color::FromRgb(0x3C3A55))) {}

std::string FigureLook::FightingStyle() const {
    if (Weapon == "none") return "claw";
    if (Weapon == "spear") return "thrust";
    if (Weapon == "staff") return "cast";
    return Weapon == "bow" ? "shoot" : "swing";
}

// Joints must exist before the limbs and the weapon are sculpted, as both are given them.
Figure::Figure(const FigureLook& look) : Size(look.Size), Joints(MakeSkeleton(look.Bulk)) {
    Sculpt body{"BODY"}, skin{"SKIN", {0.93f, 0.8f, 0.82f}};
    skin.On(RigBone::Head).Paint(look.Skin).Ball(FigureHeadCentre, FigureHeadRadii, 24);
    SculptTrunk(body, skin, look);
    for (const int right : {0, 1}) SculptLimbs(body, skin, look, Joints, right);
    SculptBackwear(body, look);
    SculptHeadwear(body, look);

    Parts = {body, skin, SculptFace(look), SculptHair(look), SculptWeapon(look, Joints)};
    // Parts that got no vertices are dropped, so a part has no fixed index in Parts.
    std::erase_if(Parts, [](const Sculpt& part) { return part.Vertices.empty(); });
}
