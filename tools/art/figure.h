#pragma once

#include "art/rig.h"
#include "art/sculpt.h"

/// What a `<Figure>` recipe says; docs/art.md lists the words.
struct FigureLook {
    explicit FigureLook(const Recipe& recipe);

    bool Has(const std::string& extra) const { return Extras.contains(extra); }
    /// One of `RigMotion::Styles`.
    std::string FightingStyle() const;

    float Size, Bulk;
    std::string HairStyle, Outfit, Weapon, Mood;
    std::set<std::string> Extras;
    Color Skin, Hair, Eyes, Main, Second, Trim, Dark;
};

inline const Vec3 FigureHeadCentre{0, 1.13f, 0};
inline const Vec3 FigureHeadRadii{0.325f, 0.29f, 0.295f};

/// A character or monster at rest, before its `Size` is applied.
struct Figure {
    explicit Figure(const FigureLook& look);

    float Size;
    Skeleton Joints;
    std::vector<Sculpt> Parts;
};

Sculpt SculptFace(const FigureLook& look);
Sculpt SculptHair(const FigureLook& look);
void SculptHeadwear(Sculpt& body, const FigureLook& look);
Sculpt SculptWeapon(const FigureLook& look, const Skeleton& joints);
