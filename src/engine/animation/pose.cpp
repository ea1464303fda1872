/*
 * Binds clip tracks to live objects and moves their values through flat arrays of floats. `Add`
 * resolves each track to a channel, a target with a fixed stretch of the pose, and stores what the
 * target holds at that moment in `m_Rest`. Playing then goes from `Sample` or `SampleTracks`
 * through an optional `Blend` to `WriteAll` or `WriteClip`. Clips that drive the same property
 * share one channel, which is what lets their poses be blended number by number. A pose made
 * before a later `Add` lacks the new channels and has to be sampled afresh. Animation events take
 * a separate way, through `RaiseAnimationEvent`.
 */
#include "engine/animation/pose.h"

#include "base/reflect.h"
#include "engine/log.h"
#include "engine/scene/caught.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace detail {
namespace {

using FieldNumbers = std::array<float, 4>;

/// 0 for a type that cannot be animated.
int CountNumbers(const TypeInfo& type) {
    if (type.IsInteger() || type.Kind == TypeKind::Bool || type.Kind == TypeKind::Float ||
        type.Kind == TypeKind::Double) {
        return 1;
    }
    // Types are told apart by the address of their `TypeInfo`. The size gives the count, so a
    // `Vec3` of 12 bytes has 3 numbers; none may have more than the 4 that `FieldNumbers` holds.
    const bool isFloats = &type == &TypeOf<Vec2>() || &type == &TypeOf<Vec3>() || &type == &TypeOf<Vec4>() ||
                          &type == &TypeOf<Color>() || &type == &TypeOf<Rect>();
    return isFloats ? static_cast<int>(type.Size / sizeof(float)) : 0;
}

// Numbers that the type does not have stay 0. The type must be one that `CountNumbers` accepts,
// since the last branch copies `type.Size` raw bytes into four floats.
FieldNumbers ReadNumbers(const Member& member, const void* object) {
    const TypeInfo& type = *member.Type;
    FieldNumbers numbers{};
    member.Read(object, [&](const void* value) {
        if (type.IsInteger()) {
            numbers[0] = static_cast<float>(LoadInteger(type, value));
        } else if (type.Kind == TypeKind::Bool) {
            numbers[0] = *static_cast<const bool*>(value);
        } else if (type.Kind == TypeKind::Double) {
            numbers[0] = static_cast<float>(*static_cast<const double*>(value));
        } else {
            std::memcpy(numbers.data(), value, type.Size);
        }
    });
    return numbers;
}

// The way back from `ReadNumbers`. A flag may arrive as a fraction after a blend and counts as set
// above one half, as 0.6 does and 0.5 does not.
void WriteNumbers(const Member& member, void* object, const FieldNumbers& numbers) {
    const TypeInfo& type = *member.Type;
    member.Write(object, [&](void* value) {
        if (type.IsInteger()) {
            StoreInteger(type, value, RoundToInt64(numbers[0]));
        } else if (type.Kind == TypeKind::Bool) {
            *static_cast<bool*>(value) = numbers[0] > 0.5f;
        } else if (type.Kind == TypeKind::Double) {
            *static_cast<double*>(value) = numbers[0];
        } else {
            std::memcpy(value, numbers.data(), type.Size);
        }
    });
}

// Poses keep x, y, z, w as the tracks do, while `Quat` is built with w first.
Quat LoadRotation(const float* value) { return {value[3], value[0], value[1], value[2]}; }

void StoreRotation(Quat rotation, float* value) {
    value[0] = rotation.x;
    value[1] = rotation.y;
    value[2] = rotation.z;
    value[3] = rotation.w;
}

bool IsOfClass(const TypeInfo& type, std::string_view name) {
    return name.empty() || type.Name == name ||
           std::ranges::any_of(type.Bases(), [&](const BaseClass& base) { return base.Type->Name == name; });
}

}  // namespace

// A null clip still gets its own empty list, so the numbers of later clips do not shift and
// playing it changes nothing.
int PoseBinding::Add(const AnimationClip* clip) {
    std::vector<BoundTrack>& bound = m_Clips.emplace_back();
    for (size_t i = 0; clip && i < clip->Tracks.size(); ++i) {
        const AnimationTrack& track = clip->Tracks[i];
        const Handle<Node> node = FindNode(track.Path);
        Channel channel;
        if (!node || !track.IsValid() || !Resolve(track, *node, channel)) continue;

        // Compares everything that decides where the numbers go. Two tracks for "Color.a" and
        // "Color.r" of one component differ in `First` and so get channels of their own.
        const auto same = std::ranges::find_if(m_Channels, [&](const Channel& other) {
            return other.Target == channel.Target && other.Property == channel.Property &&
                   other.Field == channel.Field && other.First == channel.First && other.Width == channel.Width;
        });
        // When nothing was found, `same` is the end and this index equals the channel count, which
        // is the place that `push_back` gives the new channel below.
        AddConstant(bound.emplace_back(&track, static_cast<size_t>(same - m_Channels.begin())));
        if (same != m_Channels.end()) continue;

        // The new stretch starts where the rest pose ended, so the offsets of earlier channels
        // stay as they are.
        channel.Offset = m_Rest.size();
        m_Rest.resize(m_Rest.size() + channel.Width);
        Read(channel, &m_Rest[channel.Offset]);
        m_Channels.push_back(channel);
    }
    return static_cast<int>(m_Clips.size()) - 1;
}

void PoseBinding::AddConstant(BoundTrack& bound) {
    const AnimationTrack& track = *bound.Track;
    // Tangents can move a cubic track between keys of equal value, so it is always sampled.
    if (track.Mode == Interpolation::Cubic) return;
    const auto first = track.Values.begin();
    for (auto key = first + track.Width; key != track.Values.end(); key += track.Width)
        if (!std::equal(first, first + track.Width, key)) return;

    bound.Constant = m_Constants.size();
    m_Constants.insert(m_Constants.end(), first, first + track.Width);
    float* value = &m_Constants[*bound.Constant];
    if (track.Property == TrackProperty::Euler) {
        // A quaternion needs a fourth number after the three angles. Growing the vector may move
        // its memory, so the pointer is taken again.
        m_Constants.resize(m_Constants.size() + 1);
        value = &m_Constants[*bound.Constant];
        StoreRotation(Euler(value[0], value[1], value[2]), value);
    }
}

Handle<Node> PoseBinding::FindNode(const std::string& path) {
    if (path.empty()) return m_Root;
    // A failed search is stored too, as an empty handle, so a path that many tracks share is
    // looked up once.
    const auto [entry, isNew] = m_Nodes.try_emplace(path);
    if (isNew) {
        entry->second = m_Root->FindByPath(path);
        // "Arm/Hand" leaves "Hand". Without a slash `rfind` gives `npos`, and adding 1 wraps to 0,
        // which keeps the whole name.
        if (!entry->second) entry->second = m_Root->FindByName(path.substr(path.rfind('/') + 1));
    }
    return entry->second;
}

bool PoseBinding::Resolve(const AnimationTrack& track, Node& node, Channel& channel) {
    channel = {.Target = &node, .Property = track.Property, .Width = track.Width};
    switch (track.Property) {
        case TrackProperty::Euler:
            // Angles are turned into a quaternion when sampled, so the channel is 4 wide though
            // the track is 3, and it can be shared with rotation tracks.
            channel.Property = TrackProperty::Rotation;
            channel.Width = 4;
            return true;
        case TrackProperty::BlendShapes: {
            const Handle<BlendShapeTarget> shapes = node.GetComponent<BlendShapeTarget>();
            channel.Target = shapes.As<Object>();
            // Kept because `Target` only knows the component as an `Object`, which cannot simply
            // be cast to this interface on every write.
            channel.Address = shapes.Get();
            channel.First = track.FirstShape;
            // Shapes from 2 on with a width of 3 need a count of at least 5.
            return shapes && track.FirstShape + track.Width <= shapes->BlendShapeCount();
        }
        case TrackProperty::Field: return ResolveField(track, node, channel);
        default: return true;
    }
}

bool PoseBinding::ResolveField(const AnimationTrack& track, Node& node, Channel& channel) {
    std::string_view name = track.Field;
    size_t first = 0;
    if (name.size() > 2 && name[name.size() - 2] == '.') {
        // For "Color.a" the first search gives `npos` and the second 3, so the minimum is 3. A
        // letter in neither set leaves `npos`, which the check against 3 below turns down.
        first = std::min(std::string_view("xyzw").find(name.back()), std::string_view("rgba").find(name.back()));
        name.remove_suffix(2);
    }

    for (Component* component : node.ComponentList()) {
        const ObjectRef object = ReflectObject(*component);
        const Member* member = object && IsOfClass(*object.Type, track.Component) ? object.Type->Find(name) : nullptr;
        if (!member || member->IsHandler()) continue;
        // The first component with a field of that name decides. If the numbers do not fit, as
        // with channel 3 of a `Vec3`, the search ends in the error instead of trying the next
        // component.
        if (first > 3 || static_cast<int>(first) + track.Width > CountNumbers(*member->Type)) break;
        channel.Target = component;
        channel.Field = member;
        channel.First = static_cast<int>(first);
        channel.Address = object.Object;
        return true;
    }
    Log::Error("{} has no field {} that a track of {} numbers can animate", node.Path(), track.Field, track.Width);
    return false;
}

void PoseBinding::Sample(int clip, float time, Pose& pose) const {
    pose = m_Rest;
    SampleTracks(clip, time, pose);
}

// Though the method is const, it moves the tracks' cursors, so one clip of a binding must not be
// sampled from two threads at once.
void PoseBinding::SampleTracks(int clip, float time, Pose& pose) const {
    for (const BoundTrack& bound : m_Clips[clip]) {
        const AnimationTrack* track = bound.Track;
        const Channel& channel = m_Channels[bound.Channel];
        float* value = pose.data() + channel.Offset;
        if (bound.Constant) {
            std::copy_n(&m_Constants[*bound.Constant], channel.Width, value);
            continue;
        }
        track->Sample(time, value, bound.Cursor);
        // Sampling filled three of the channel's four numbers with angles; they are replaced in
        // place.
        if (track->Property == TrackProperty::Euler) StoreRotation(Euler(value[0], value[1], value[2]), value);
    }
}

// Both poses must have this binding's layout. A rotation is mixed as a whole, as its four numbers
// mean nothing one by one.
void PoseBinding::Blend(Pose& pose, const Pose& other, float share) const {
    for (const Channel& channel : m_Channels) {
        float* value = pose.data() + channel.Offset;
        const float* target = other.data() + channel.Offset;
        if (channel.Property == TrackProperty::Rotation) {
            StoreRotation(Lerp(LoadRotation(value), LoadRotation(target), share), value);
        } else {
            for (int i = 0; i < channel.Width; ++i) value[i] = Lerp(value[i], target[i], share);
        }
    }
}

// Includes channels that the sampled clip has no track for, which puts those properties back to
// their rest values after `Sample`.
void PoseBinding::WriteAll(const Pose& pose) const {
    for (const Channel& channel : m_Channels) Write(channel, pose.data() + channel.Offset);
}

void PoseBinding::WriteClip(int clip, const Pose& pose) const {
    for (const BoundTrack& bound : m_Clips[clip]) {
        const Channel& channel = m_Channels[bound.Channel];
        Write(channel, pose.data() + channel.Offset);
    }
}

std::vector<Handle<Node>> PoseBinding::TransformNodes() const {
    std::vector<Handle<Node>> nodes;
    for (const Channel& channel : m_Channels) {
        const bool isTransform = channel.Property == TrackProperty::Position ||
                                 channel.Property == TrackProperty::Rotation ||
                                 channel.Property == TrackProperty::Scale;
        // One channel of another kind empties the whole answer, even after nodes have been
        // collected.
        if (!isTransform) return {};
        const Handle<Node> node = static_cast<Node*>(channel.Target.Get());
        if (node && std::ranges::find(nodes, node) == nodes.end()) nodes.push_back(node);
    }
    return nodes;
}

// Called from `Add` straight after `Resolve` succeeded, so the target is used without a check.
void PoseBinding::Read(const Channel& channel, float* value) {
    const auto node = [&] { return static_cast<Node*>(channel.Target.Get()); };
    switch (channel.Property) {
        case TrackProperty::Position: std::memcpy(value, &node()->LocalPosition(), sizeof(Vec3)); break;
        case TrackProperty::Scale: std::memcpy(value, &node()->LocalScale(), sizeof(Vec3)); break;
        case TrackProperty::Rotation:
        case TrackProperty::Euler: StoreRotation(node()->LocalRotation(), value); break;
        case TrackProperty::Active: value[0] = node()->IsActive(); break;
        case TrackProperty::BlendShapes:
            for (int i = 0; i < channel.Width; ++i) {
                value[i] = static_cast<BlendShapeTarget*>(channel.Address)->GetBlendShapeWeight(channel.First + i);
            }
            break;
        case TrackProperty::Field:
            std::copy_n(ReadNumbers(*channel.Field, channel.Address).begin() + channel.First, channel.Width, value);
            break;
    }
}

void PoseBinding::Write(const Channel& channel, const float* value) {
    Object* target = channel.Target.Get();
    // The target may have been destroyed since it was bound. `Address` is a plain pointer into it
    // and must not be followed then.
    if (!target) return;
    const auto node = [&] { return static_cast<Node*>(target); };
    switch (channel.Property) {
        case TrackProperty::Position: node()->SetLocalPosition({value[0], value[1], value[2]}); break;
        case TrackProperty::Scale: node()->SetLocalScale({value[0], value[1], value[2]}); break;
        case TrackProperty::Rotation:
        case TrackProperty::Euler: node()->SetLocalRotation(LoadRotation(value)); break;
        case TrackProperty::Active: node()->SetActive(value[0] > 0.5f); break;
        case TrackProperty::BlendShapes:
            for (int i = 0; i < channel.Width; ++i) {
                static_cast<BlendShapeTarget*>(channel.Address)->SetBlendShapeWeight(channel.First + i, value[i]);
            }
            break;
        case TrackProperty::Field: {
            // A field is written whole, so its other numbers are read first: a track for "Color.a"
            // replaces number 3 and leaves red, green and blue as they are now.
            FieldNumbers numbers = ReadNumbers(*channel.Field, channel.Address);
            std::copy_n(value, channel.Width, numbers.begin() + channel.First);
            WriteNumbers(*channel.Field, channel.Address, numbers);
            break;
        }
    }
}

bool RaiseAnimationEvent(Handle<Node> node, const AnimationEvent& event) {
    bool isHeard = false;
    for (const Handle<Component>& component : node->GetComponents<Component>()) {
        // A handler called earlier in this loop can have destroyed this component, hence the check
        // of the handle.
        const ObjectRef object = component ? ReflectObject(*component) : ObjectRef{};
        const Member* handler = object ? object.Type->Find(event.Function) : nullptr;
        if (!handler || !handler->IsHandler()) continue;

        // Set before the call, so a handler that cannot take the argument still counts as having
        // heard the event.
        isHeard = true;
        CallCaught(component.Get(), [&] {
            // A handler without a parameter ignores the event's argument, and an empty argument is
            // not parsed as text.
            if (!handler->Type || event.Argument.empty()) {
                handler->Call(object.Object);
            } else if (!handler->SetText(object.Object, event.Argument)) {
                Log::Error("{}: {} cannot take \"{}\"", component->Describe(), event.Function, event.Argument);
            }
        });
    }
    return isHeard;
}

}  // namespace detail
