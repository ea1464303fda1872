#pragma once

#include "art/recipe.h"

#include <array>

namespace RigBone {
/// A right bone follows its left one, and every bone its parent.
enum : int { Hips, Spine, Head, Hair, Tail, ArmL, ArmR, ElbowL, ElbowR, HandL, HandR, LegL, LegR, KneeL, KneeR, Count };
}  // namespace RigBone

struct RigJoint {
    const char* Key;   ///< In recipes.
    const char* Name;  ///< In the model.
    int Parent;
    Vec3 Place;  ///< At rest, from the ground. No joint is turned at rest.
};

using Skeleton = std::array<RigJoint, RigBone::Count>;

Skeleton MakeSkeleton(float bulk);

struct RigPose {
    Vec3 Move{0};  ///< Of the hips.
    std::array<Vec3, RigBone::Count> Degrees{};

    Quat Rotation(int bone) const;
};

struct RigClip {
    std::string Name;
    float Length = 0;
    /// Evenly spread, from 0 to `Length`.
    std::vector<RigPose> Frames;
};

/// The poses and clips of a `<Rig>`, as a figure of one fighting style has them.
struct RigMotion {
    static constexpr const char* Styles = "swing thrust cast shoot claw";

    RigMotion(const Recipe& rig, const std::string& style);

    std::map<std::string, RigPose> Poses;
    std::vector<RigClip> Clips;
};
