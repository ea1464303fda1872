#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// What a track writes, and so how many numbers a key has.
enum class TrackProperty {
    Position,     ///< local x, y, z
    Rotation,     ///< a local quaternion as x, y, z, w
    Euler,        ///< local angles in degrees; unlike a quaternion it can turn more than half a circle between keys
    Scale,        ///< local x, y, z
    BlendShapes,  ///< one weight for each shape from `FirstShape` on, as `BlendShapeTarget` takes them
    Active,       ///< the node is active while the value is above one half
    Field,        ///< a reflected number, flag, vector or colour of one of the node's components
};

enum class Interpolation {
    Step,
    Linear,
    Smooth,  ///< a spline through the keys that comes to rest at the ends and at every peak
    Cubic,   ///< as in glTF: each key holds its in-tangent, its value and its out-tangent, in that order
};

/// The keys of one property of one node.
struct AnimationTrack {
    /// The node, as a path from the animator's own ("" is that node). When no such path exists, the first descendant
    /// with the path's last name is taken, so a clip fits a rig wherever in a template the rig hangs.
    std::string Path;
    TrackProperty Property = TrackProperty::Position;
    Interpolation Mode = Interpolation::Linear;
    std::string Component;  ///< for `Field`: the class; empty for the first component that has the field
    std::string Field;      ///< for `Field`: the name, perhaps with one channel, as in "Color.a"
    int FirstShape = 0;

    int Width = 3;              ///< numbers in one value
    std::vector<float> Times;   ///< seconds, never falling
    std::vector<float> Values;  ///< `Width` numbers a key; three times as many for `Cubic`

    /// Whether there are keys, in order, and as many values as they need. Tracks that are not are never played.
    bool IsValid() const;

    /// Writes the `Width` numbers of the value at `time`; the first and last keys hold outside their span.
    void Sample(float time, float* value) const;
    /// The same, starting the search for the keys around `time` where the last call found them: a clip that plays
    /// on finds them there or one key on. `cursor` starts at 0 and belongs to one player of the track.
    void Sample(float time, float* value, size_t& cursor) const;
};

/// Calls the handler `Function` on the components of the animator's node. The argument is read as the type that the
/// handler takes.
struct AnimationEvent {
    float Time = 0;
    std::string Function;
    std::string Argument;
};

struct AnimationClip {
    std::string Name;
    float Length = 0;  ///< seconds
    bool Loop = false;
    std::vector<AnimationTrack> Tracks;
    std::vector<AnimationEvent> Events;  ///< by time

    /// Call once the clip is filled: sorts the events and lengthens the clip to its last key or event.
    void Finish();
};

/// A component with blend shapes that clips can drive.
class BlendShapeTarget {
public:
    virtual int BlendShapeCount() const = 0;
    virtual float GetBlendShapeWeight(int index) const = 0;
    virtual void SetBlendShapeWeight(int index, float weight) = 0;

protected:
    ~BlendShapeTarget() = default;
};
