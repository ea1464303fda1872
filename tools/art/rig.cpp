/*
 * Turns the poses and keyed clips of a rig recipe into evenly spaced frames and defines the
 * skeleton they move. RigMotion reads the parts in order: ReadPose builds a pose on an earlier
 * one, and ReadClip samples its keys with PoseAt, then lets AddFollowThrough delay the loose
 * parts. Since a pose can only refer to those read before it, the order in the recipe matters.
 */
#include "art/rig.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float FramesPerSecond = 30;
/// Seconds by which hair, capes and tails trail the body.
constexpr float TrailingTime = 0.12f;

struct RigKey {
    float Time;
    std::string Ease;
    RigPose Pose;
};

// Starts from the pose named in the recipe, or else from `from`; an empty name leaves all at zero.
// A bone given in the recipe replaces all three of its angles and adds nothing to them.
RigPose ReadPose(const Recipe& recipe, const std::map<std::string, RigPose>& poses, const std::string& from) {
    RigPose pose;
    if (const std::string name = recipe.Text("pose", from); !name.empty()) {
        if (!poses.contains(name)) recipe.Fail("there is no pose \"" + name + "\" above this", "pose");
        pose = poses.at(name);
    }
    if (recipe.Has("Move")) pose.Move = recipe.Vector("Move");
    // Only the recipe keys of the bones are used here, so the bulk does not matter.
    const Skeleton skeleton = MakeSkeleton(1);
    for (int bone = 0; bone < RigBone::Count; ++bone) {
        if (recipe.Has(skeleton[bone].Key)) pose.Degrees[bone] = recipe.Vector(skeleton[bone].Key);
    }
    return pose;
}

RigPose PoseAt(const std::vector<RigKey>& keys, float time) {
    // Finds the first key later than `time`. Before the first key and from the last one on, the
    // pose is held.
    const auto next = std::ranges::upper_bound(keys, time, {}, &RigKey::Time);
    if (next == keys.begin()) return keys.front().Pose;
    if (next == keys.end()) return keys.back().Pose;

    // Cannot divide by zero, as ReadClip demands rising times.
    float t = (time - next[-1].Time) / (next->Time - next[-1].Time);
    // The later key's ease shapes the way towards it. A quarter of the way along, "in" gives
    // 0.0625, "out" 0.4375 and "smooth" about 0.156.
    t = next->Ease == "in" ? t * t : next->Ease == "out" ? t * (2 - t) : t * t * (3 - 2 * t);
    RigPose pose = next[-1].Pose;
    pose.Move = glm::mix(pose.Move, next->Pose.Move, t);
    // Angles are blended as plain numbers, so going from 0 to 360 is a full turn and not a
    // standstill.
    for (int bone = 0; bone < RigBone::Count; ++bone)
        pose.Degrees[bone] = glm::mix(pose.Degrees[bone], next->Pose.Degrees[bone], t);
    return pose;
}

void AddFollowThrough(RigPose& pose, const RigPose& earlier) {
    using namespace RigBone;
    const Vec3 moved = pose.Move - earlier.Move;
    Vec3 drag = earlier.Degrees[Spine] - pose.Degrees[Spine];
    // Hips that moved 0.1 metres along z since the earlier pose add 11 degrees; a rise takes away
    // as much.
    drag.x += (moved.z - moved.y) * 110;
    drag = glm::clamp(drag, -30.f, 30.f);
    pose.Degrees[Head] += drag * 0.2f;
    // The head already carries its share of the drag here. With a drag of 10 and an otherwise
    // still head, the hair gets 6 - 0.8 = 5.2 degrees.
    pose.Degrees[Hair] += drag * 0.6f + (earlier.Degrees[Head] - pose.Degrees[Head]) * 0.4f;
    pose.Degrees[Tail] += drag * 0.7f;
}

RigClip ReadClip(const Recipe& recipe, const std::map<std::string, RigPose>& poses) {
    std::vector<RigKey> keys;
    for (const Recipe& key : recipe.Children()) {
        const float time = key.Number("time", 0, 0, 30);
        if (!keys.empty() && time <= keys.back().Time) key.Fail("keys must be in order of time", "time");
        keys.push_back({time, key.Choice("ease", "smooth in out"), ReadPose(key, poses, "stand")});
    }
    if (keys.size() < 2) recipe.Fail("a clip needs two keys");

    const bool loop = recipe.Choice("loop", "false true") == "true";
    RigClip clip{recipe.Names("name").front(), keys.back().Time};
    // Rounding up keeps frames at most a thirtieth of a second apart: 0.5 seconds give 16 frames,
    // with both ends counted. Two rising keys make the length positive, so `last` is at least 1.
    const int last = int(std::ceil(clip.Length * FramesPerSecond));
    for (int frame = 0; frame <= last; ++frame) {
        const float time = clip.Length * frame / last, earlier = time - TrailingTime;
        clip.Frames.push_back(PoseAt(keys, time));
        // A loop takes the earlier pose from its end, so that the trailing parts do not jump at
        // the seam. Other clips hold their first pose before time 0.
        AddFollowThrough(clip.Frames.back(), PoseAt(keys, loop && earlier < 0 ? earlier + clip.Length : earlier));
    }
    return clip;
}

}  // namespace

Skeleton MakeSkeleton(float bulk) {
    using namespace RigBone;
    const float shoulder = 0.145f * bulk, hip = 0.075f * bulk;
    // The order must be that of RigBone, as bones are looked up by number. Bulk only widens
    // shoulders and hips; heights stay the same.
    return {{
        {"Hips", "Bip001", -1, {0, 0.5f, 0}},
        {"Spine", "Bip001 Spine", Hips, {0, 0.58f, 0}},
        {"Head", "Bip001 Head", Spine, {0, 0.87f, 0}},
        {"Hair", "Hair", Head, {0, 1.2f, -0.18f}},
        {"Tail", "Tail", Spine, {0, 0.8f, -0.08f}},
        {"ArmL", "Bip001 L UpperArm", Spine, {shoulder, 0.79f, 0}},
        {"ArmR", "Bip001 R UpperArm", Spine, {-shoulder, 0.79f, 0}},
        {"ElbowL", "Bip001 L Forearm", ArmL, {shoulder, 0.63f, 0}},
        {"ElbowR", "Bip001 R Forearm", ArmR, {-shoulder, 0.63f, 0}},
        {"HandL", "Bip001 L Hand", ElbowL, {shoulder, 0.46f, 0}},
        {"HandR", "Bip001 R Hand", ElbowR, {-shoulder, 0.46f, 0}},
        {"LegL", "Bip001 L Thigh", Hips, {hip, 0.47f, 0}},
        {"LegR", "Bip001 R Thigh", Hips, {-hip, 0.47f, 0}},
        {"KneeL", "Bip001 L Calf", LegL, {hip, 0.27f, 0}},
        {"KneeR", "Bip001 R Calf", LegR, {-hip, 0.27f, 0}},
    }};
}

Quat RigPose::Rotation(int bone) const {
    const Vec3 angles = glm::radians(Degrees[bone]);
    // Turns about z first, then x, then y, all in the parent's axes.
    return glm::angleAxis(angles.y, Vec3(0, 1, 0)) * glm::angleAxis(angles.x, Vec3(1, 0, 0)) *
           glm::angleAxis(angles.z, Vec3(0, 0, 1));
}

RigMotion::RigMotion(const Recipe& rig, const std::string& style) {
    for (const Recipe& part : rig.Children()) {
        if (part.Kind() == "Controller") continue;
        if (part.Kind() != "Pose" && part.Kind() != "Clip") part.Fail("a rig has no <" + part.Kind() + ">");

        // Those of other styles are read too, so that their mistakes show.
        const bool wanted = !part.Has("style") || part.Choices("style", Styles).contains(style);
        if (part.Kind() == "Pose") {
            const std::string name = part.Text("name");
            const RigPose pose = ReadPose(part, Poses, "");
            // A later wanted pose of the same name replaces this one for the parts that follow.
            if (wanted) Poses[name] = pose;
        } else if (RigClip clip = ReadClip(part, Poses); wanted) {
            Clips.push_back(std::move(clip));
        }
    }
    if (!Poses.contains("portrait")) rig.Fail("a rig needs the pose \"portrait\"");
}
