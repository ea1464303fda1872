#pragma once

#include "base/type_info.h"
#include "engine/animation/clip.h"
#include "engine/scene/node.h"

#include <map>
#include <optional>
#include <vector>

namespace detail {

/// The values of all the properties that a `PoseBinding` knows, one after the other.
using Pose = std::vector<float>;

/// Ties the tracks of some clips to the nodes and components below one node, once, so that playing them looks
/// nothing up. Tracks whose target is not there are left out.
class PoseBinding {
public:
    explicit PoseBinding(Handle<Node> root) : m_Root(root) {}

    /// Gives the clip's number, counting from 0. The clip may be null, and must outlive this.
    int Add(const AnimationClip* clip);

    /// What the properties held when they were bound.
    const Pose& RestPose() const { return m_Rest; }

    /// Makes `pose` the rest pose with the clip laid over it.
    void Sample(int clip, float time, Pose& pose) const;
    /// Lays the clip over `pose`, leaving what the clip has no tracks for as it was.
    void SampleTracks(int clip, float time, Pose& pose) const;
    /// Moves `pose` that share of the way to `other`.
    void Blend(Pose& pose, const Pose& other, float share) const;

    void WriteAll(const Pose& pose) const;
    /// Writes only what the clip has tracks for.
    void WriteClip(int clip, const Pose& pose) const;

    /// The nodes whose transforms are written, once each; empty when anything else is written too.
    std::vector<Handle<Node>> TransformNodes() const;

private:
    struct Channel {
        Handle<Object> Target;
        TrackProperty Property = TrackProperty::Position;
        const Member* Field = nullptr;
        int First = 0;  ///< the first blend shape, or the first number of the field
        int Width = 0;
        void* Address = nullptr;  ///< the target as a `BlendShapeTarget`, or as the field's class
        size_t Offset = 0;        ///< in a pose
    };

    struct BoundTrack {
        const AnimationTrack* Track;
        size_t Channel;
        /// For a track whose keys all hold one value: where that value stands in `m_Constants`, so that it is not
        /// sampled every frame.
        std::optional<size_t> Constant;
        /// Where the track's keys were found last, for the next time.
        mutable size_t Cursor = 0;
    };

    void AddConstant(BoundTrack& bound);

    Handle<Node> FindNode(const std::string& path);
    static bool Resolve(const AnimationTrack& track, Node& node, Channel& channel);
    static bool ResolveField(const AnimationTrack& track, Node& node, Channel& channel);
    static void Read(const Channel& channel, float* value);
    static void Write(const Channel& channel, const float* value);

    Handle<Node> m_Root;
    std::map<std::string, Handle<Node>> m_Nodes;
    std::vector<Channel> m_Channels;
    std::vector<std::vector<BoundTrack>> m_Clips;
    Pose m_Rest;
    std::vector<float> m_Constants;
};

/// Calls the event's handler on every component of the node that has one. False when none has.
bool RaiseAnimationEvent(Handle<Node> node, const AnimationEvent& event);

}  // namespace detail
