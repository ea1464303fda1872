#pragma once

#include "base/geometry.h"
#include "engine/tween/tween.h"

#include <functional>
#include <type_traits>
#include <vector>

class Node;

REFLECT_ENUM(RotateMode, int, Shortest, Beyond360, AddAroundWorldAxes, AddAroundLocalAxes)

struct ShakeOptions {
    Vec3 strength{1, 1, 1};
    int vibrations = 10;    ///< A second.
    float randomness = 90;  ///< The degrees by which a swing may stray from straight back.
    bool fadeOut = true;
};

/// Makes tweens. The first argument is the target: the tween dies with it, so that a callback may capture it freely.
/// A null target gives a tween that only completing or killing ends.
namespace Tweens {
template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(T)>;

/// `begin` runs once, at the start, and gives the distance to go (for a speed-based tween). `apply` gets the eased
/// progress, which some eases and incremental loops take beyond 0 to 1.
Tween Custom(Handle<Object> target, float duration, std::function<float()> begin, Setter<float> apply);

/// From the value at the start to `end`.
Tween To(Handle<Object> target, Getter<float> get, Setter<float> set, float end, float duration);
Tween To(Handle<Object> target, Getter<Vec2> get, Setter<Vec2> set, Vec2 end, float duration);
Tween To(Handle<Object> target, Getter<Vec3> get, Setter<Vec3> set, Vec3 end, float duration);
Tween To(Handle<Object> target, Getter<Color> get, Setter<Color> set, Color end, float duration);

///     Tweens::Property(m_Group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 0, 0.2f)
template <class T, class Get, class Set, class V = std::remove_cvref_t<std::invoke_result_t<Get, T&>>>
Tween Property(Handle<T> target, Get get, Set set, std::type_identity_t<V> end, float duration) {
    T* object = &*target;
    return To(target, Getter<V>([=] { return std::invoke(get, object); }),
              Setter<V>([=](V value) { std::invoke(set, object, value); }), end, duration);
}

Tween Value(Handle<Object> target, float from, float to, float duration, Setter<float> set);
Tween DelayedCall(Handle<Object> target, float seconds, Tween::Callback callback);
Sequence NewSequence(Handle<Object> target);

// These throw for a null node.
Tween Move(Handle<Node> node, Vec3 end, float duration);
Tween MoveLocal(Handle<Node> node, Vec3 end, float duration);
Tween MoveLocalX(Handle<Node> node, float end, float duration);
Tween MoveLocalY(Handle<Node> node, float end, float duration);
Tween Scale(Handle<Node> node, Vec3 end, float duration);
Tween Scale(Handle<Node> node, float end, float duration);
Tween Rotate(Handle<Node> node, Vec3 degrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween RotateLocal(Handle<Node> node, Vec3 degrees, float duration, RotateMode mode = RotateMode::Shortest);

/// Swings about the value at the start, and ends on it.
Tween Shake(Handle<Object> target, Getter<Vec3> get, Setter<Vec3> set, float duration, ShakeOptions options);
Tween ShakePosition(Handle<Node> node, float duration, ShakeOptions options);
Tween ShakeScale(Handle<Node> node, float duration, ShakeOptions options);

/// Springs out by `punch` and swings back to rest. `elasticity` is how far it swings to the other side, from 0 to 1.
Tween PunchScale(Handle<Node> node, Vec3 punch, float duration, int vibrations = 10, float elasticity = 1);

struct PathOptions {
    bool curved = true;      ///< Catmull-Rom, or straight lines.
    bool lookAhead = false;  ///< Turns the node along the path.

    /// Called for each waypoint as it is passed: 0 is where the node began, 1 the first of the points.
    std::function<void(int)> onWaypoint;
};

/// From where the node is through `points` in the world, at an even pace but for the ease.
Tween MoveAlong(Handle<Node> node, std::vector<Vec3> points, float duration, PathOptions options = {});

/// Every tween of that target, apart from members of sequences.
void KillAll(Handle<Object> target, bool complete = false);
bool IsTweening(Handle<Object> target);
}  // namespace Tweens
