/*
 * Builds what the hands hold as one sculpt, placed at the hand joints. SculptWeapon picks a helper
 * by the weapon's name, and the helpers measure their shapes as offsets from the hand they are
 * given. They set paint but no bone, so On must come before each hand's shapes. With the weapon
 * "none" and no shield, the sculpt comes back without a shape.
 */
#include "art/figure.h"

// A weapon points along +z from the hand, so a raised forearm holds it upright. Its edge is towards -y.

namespace {

constexpr Color Steel = Color::FromRgb(0xE4ECF8), Wood = Color::FromRgb(0x8A5C3E);
const Vec3 Sideways{1, 0, 0};

void AddBlade(Sculpt& weapon, const FigureLook& look, Vec3 hand, float length) {
    const auto at = [&](float y, float z) { return hand + Vec3(0, y, z); };
    weapon.Paint(look.Dark).Rod(at(0, -0.09f), at(0, 0.08f), 0.018f);
    weapon.Paint(look.Trim).Ball(at(0, -0.1f), Vec3(0.03f), 8);
    weapon.Curve(at(-0.12f, 0.11f), at(0, 0.05f), at(0.12f, 0.11f), {0, 0.026f, 0.034f, 0.026f, 0}, 1, Sideways);
    weapon.Paint(Steel, Lerp(Steel, look.Eyes, 0.4f));
    // The length counts from the hand, not from the guard: a sword's 0.78 leaves a blade of 0.7,
    // as it starts at 0.08, where the grip ends.
    weapon.Curve(at(0, 0.08f), at(0, length * 0.6f), at(0, length), {0.045f, 0.05f, 0.054f, 0.058f, 0.06f, 0}, 0.3f,
                 Sideways);
}

void AddHafted(Sculpt& weapon, const FigureLook& look, Vec3 hand) {
    // The order is y, z, x; only the staff's arms use the last.
    const auto at = [&](float y, float z, float x = 0) { return hand + Vec3(x, y, z); };
    const bool pole = look.Weapon == "spear" || look.Weapon == "staff";
    weapon.Paint(Wood).Rod(at(0, pole ? -0.5f : -0.16f), at(0, 0.66f), 0.019f);
    weapon.Paint(look.Trim).Ball(at(0, pole ? -0.5f : -0.16f), Vec3(0.03f), 8);
    weapon.Ball(at(0, 0.66f), Vec3(0.04f), 8);

    if (look.Weapon == "spear") {
        weapon.Paint(Steel).Curve(at(0, 0.66f), at(0, 0.84f), at(0, 1.02f), {0.02f, 0.07f, 0.055f, 0.03f, 0}, 0.55f,
                                  Sideways);
    } else if (look.Weapon == "staff") {
        for (const float side : {1.f, -1.f})
            weapon.Curve(at(0, 0.65f), at(0, 0.74f, side * 0.24f), at(0, 0.95f, side * 0.05f),
                         {0.02f, 0.028f, 0.028f, 0.02f, 0}, 1, {0, 1, 0});
        weapon.Paint(Lerp(look.Eyes, Color::White, 0.6f), look.Eyes).Ball(at(0, 0.8f), Vec3(0.072f));
    } else if (look.Weapon == "axe") {
        for (const float side : {1.f, -1.f}) {
            weapon.Paint(look.Dark, Steel);
            weapon.Curve(at(0, 0.52f), at(side * 0.16f, 0.52f), at(side * 0.25f, 0.52f),
                         {0.05f, 0.07f, 0.12f, 0.19f, 0.15f, 0}, 0.2f, Sideways);
        }
    } else {
        // Any name not matched above ends here, with a block set across the haft: its profile
        // gives radius and height along y, from 0.18 to -0.18.
        weapon.Paint(Lerp(Steel, look.Dark, 0.35f))
            .Turn(at(0, 0.54f),
                  {{0, 0.18f}, {0.11f, 0.175f}, {0.125f, 0.14f}, {0.125f, -0.14f}, {0.11f, -0.175f}, {0, -0.18f}});
        for (const float y : {0.1f, -0.1f}) weapon.Paint(look.Trim).Hoop(at(y, 0.54f), Vec2(0.125f), 0.016f);
    }
}

void AddBow(Sculpt& weapon, const FigureLook& look, Vec3 hand) {
    for (const float side : {1.f, -1.f}) {
        weapon.Paint(Wood, look.Trim);
        weapon.Curve(hand, hand + Vec3(0, -0.05f, side * 0.3f), hand + Vec3(0, 0.16f, side * 0.48f),
                     {0.02f, 0.03f, 0.034f, 0.028f, 0.02f, 0}, 0.7f, Sideways);
    }
    // The string ends at y 0.14 and z 0.46, just short of the limb tips at 0.16 and 0.48.
    weapon.Paint(Steel).Rod(hand + Vec3(0, 0.14f, 0.46f), hand + Vec3(0, 0.14f, -0.46f), 0.004f);
}

}  // namespace

Sculpt SculptWeapon(const FigureLook& look, const Skeleton& joints) {
    Sculpt weapon{"WEAPON"};
    const Vec3 right = joints[RigBone::HandR].Place, left = joints[RigBone::HandL].Place;
    weapon.On(RigBone::HandR);
    if (look.Weapon == "sword")
        AddBlade(weapon, look, right, 0.78f);
    else if (look.Weapon == "daggers")
        AddBlade(weapon, look, right, 0.42f);
    else if (look.Weapon == "bow")
        AddBow(weapon, look, right);
    else if (look.Weapon != "none")
        AddHafted(weapon, look, right);

    // From here on shapes follow the left hand, which holds the second dagger or the shield.
    weapon.On(RigBone::HandL);
    if (look.Weapon == "daggers") AddBlade(weapon, look, left, 0.42f);
    if (look.Has("shield")) {
        const Vec3 centre = left + Vec3(0.03f, -0.06f, 0);
        weapon.Paint(look.Main).Ball(centre, {0.17f, 0.04f, 0.21f}, 14);
        weapon.Paint(look.Trim).Hoop(centre, {0.17f, 0.21f}, 0.02f);
        // The boss reaches 0.065 below the centre, 0.025 past the shield's own 0.04, so it stands
        // out on the -y side.
        weapon.Ball(centre - Vec3(0, 0.035f, 0), {0.05f, 0.03f, 0.06f}, 8);
    }
    return weapon;
}
