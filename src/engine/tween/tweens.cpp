/*
 * Builds tweens out of two functions, one that reads the start value when the tween first moves
 * and one that writes the value for a given progress. What was read is shared through a
 * `shared_ptr`, so that copies of the functions still see the same value. The pair ends up in
 * `Custom`, which hands it to a new TweenState; shakes and punches first work out a list of
 * offsets for `TweenSwings`.
 */
#include "engine/tween/tweens.h"

#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
using Tweens::Getter;
using Tweens::Setter;

constexpr int MostSwings = 1000;

float TweenDistance(Color from, Color to) { return glm::distance(ToVec4(from), ToVec4(to)); }

template <class T>
float TweenDistance(T from, T to) {
    return glm::distance(from, to);
}

template <class T>
Tween TweenTo(Handle<Object> target, Getter<T> get, Setter<T> set, T end, float duration) {
    const auto start = std::make_shared<T>();
    // Progress 1 passes `end` itself, so rounding leaves no error there. Other progress is not
    // clamped: from 0 to 10, an incremental loop at 2.5 sets 25.
    return Tweens::Custom(
        target, duration, [=] { return TweenDistance(*start = get(), end); },
        [=](float progress) { set(progress == 1 ? end : LerpUnclamped(*start, end, progress)); });
}

Tween TweenLocalAxis(Handle<Node> node, int axis, float end, float duration) {
    const auto set = [node = &*node, axis](float value) {
        // Read again on each step and changed in one component, so that tweens of X and Y can run
        // on the same node together.
        Vec3 position = node->LocalPosition();
        position[axis] = value;
        node->SetLocalPosition(position);
    };
    return Tweens::To(node, [=] { return node->LocalPosition()[axis]; }, set, end, duration);
}

Tween TweenRotation(Node& node, bool local, Vec3 degrees, float duration, RotateMode mode) {
    struct Turn {
        Quat start;
        Vec3 from;
        Vec3 change;
    };
    const auto turn = std::make_shared<Turn>();

    const auto begin = [=, &node] {
        turn->start = local ? node.LocalRotation() : node.Rotation();
        turn->from = EulerAngles(turn->start);
        // The two Add modes take the degrees as the change itself. From 350 to 10, Beyond360 turns
        // by -340, while Shortest turns by 20.
        turn->change = mode == RotateMode::Beyond360 ? degrees - turn->from : degrees;
        if (mode == RotateMode::Shortest) {
            for (int axis = 0; axis < 3; ++axis) turn->change[axis] = DeltaAngle(turn->from[axis], degrees[axis]);
        }
        return glm::length(turn->change);
    };
    const auto apply = [=, &node](float progress) {
        // Worked out from the start rotation and not from the last one, so errors do not add up
        // and playing backwards retraces the turn.
        const Vec3 change = turn->change * progress;
        // A factor on the left turns about the outer axes, one on the right about the node's own.
        const Quat rotation = mode == RotateMode::AddAroundWorldAxes   ? Euler(change) * turn->start
                              : mode == RotateMode::AddAroundLocalAxes ? turn->start * Euler(change)
                                                                       : Euler(turn->from + change);
        local ? node.SetLocalRotation(rotation) : node.SetRotation(rotation);
    };
    return Tweens::Custom(&node, duration, begin, apply);
}

int SwingCount(int vibrations, float duration) {
    // Two swings are the least that leave an offset between the zeros at the ends. 10 vibrations a
    // second over 0.5 seconds give 5 swings, and over 0.1 seconds 2.
    return Clamp(TruncateToInt(float(vibrations) * duration), 2, MostSwings);
}

/// Visits each offset from the start value in equal times. The first and the last are zero.
Tween TweenSwings(Handle<Object> target, Getter<Vec3> get, Setter<Vec3> set, std::vector<Vec3> offsets,
                  float duration) {
    const auto rest = std::make_shared<Vec3>();
    const auto begin = [=] {
        *rest = get();
        return 0.0f;
    };
    const auto apply = [=](float progress) {
        const float place = Clamp01(progress) * float(offsets.size() - 1);
        // With six offsets, progress 0.5 is place 2.5, half of the time between offsets 2 and 3.
        // At 1 the index is held at the last pair, whose end is zero.
        const size_t swing = std::min(size_t(place), offsets.size() - 2);
        set(*rest + Lerp(offsets[swing], offsets[swing + 1], EvaluateEase(Ease::OutQuad, place - float(swing))));
    };
    return Tweens::Custom(target, duration, begin, apply).SetEase(Ease::Linear);
}
}  // namespace

namespace Tweens {
Tween Custom(Handle<Object> target, float duration, std::function<float()> begin, Setter<float> apply) {
    detail::TweenState& state = detail::TweenState::Make(target, duration);
    state.begin = std::move(begin);
    state.apply = std::move(apply);
    return Tween(&state);
}

Tween To(Handle<Object> target, Getter<float> get, Setter<float> set, float end, float duration) {
    return TweenTo(target, std::move(get), std::move(set), end, duration);
}

Tween To(Handle<Object> target, Getter<Vec2> get, Setter<Vec2> set, Vec2 end, float duration) {
    return TweenTo(target, std::move(get), std::move(set), end, duration);
}

Tween To(Handle<Object> target, Getter<Vec3> get, Setter<Vec3> set, Vec3 end, float duration) {
    return TweenTo(target, std::move(get), std::move(set), end, duration);
}

Tween To(Handle<Object> target, Getter<Color> get, Setter<Color> set, Color end, float duration) {
    return TweenTo(target, std::move(get), std::move(set), end, duration);
}

Tween Value(Handle<Object> target, float from, float to, float duration, Setter<float> set) {
    return TweenTo<float>(target, [from] { return from; }, std::move(set), to, duration);
}

Tween DelayedCall(Handle<Object> target, float seconds, Tween::Callback callback) {
    // The wait is the tween's duration, with nothing to read or write on the way. Even at 0
    // seconds the callback does not run inside this call but when the tween is first moved.
    return Custom(target, seconds, nullptr, nullptr).OnComplete(std::move(callback));
}

Sequence NewSequence(Handle<Object> target) {
    // Starts with duration 0 and grows as members are adopted. It is linear because its progress
    // becomes their time, which the default ease would bend.
    const Sequence sequence(&detail::TweenState::Make(target, 0));
    sequence.SetEase(Ease::Linear);
    return sequence;
}

Tween Move(Handle<Node> node, Vec3 end, float duration) {
    return Property(node, &Node::Position, &Node::SetPosition, end, duration);
}

Tween MoveLocal(Handle<Node> node, Vec3 end, float duration) {
    return Property(node, &Node::LocalPosition, &Node::SetLocalPosition, end, duration);
}

Tween MoveLocalX(Handle<Node> node, float end, float duration) { return TweenLocalAxis(node, 0, end, duration); }

Tween MoveLocalY(Handle<Node> node, float end, float duration) { return TweenLocalAxis(node, 1, end, duration); }

Tween Scale(Handle<Node> node, Vec3 end, float duration) {
    return Property(node, &Node::LocalScale, &Node::SetLocalScale, end, duration);
}

Tween Scale(Handle<Node> node, float end, float duration) { return Scale(node, Vec3(end), duration); }

Tween Rotate(Handle<Node> node, Vec3 degrees, float duration, RotateMode mode) {
    return TweenRotation(*node, false, degrees, duration, mode);
}

Tween RotateLocal(Handle<Node> node, Vec3 degrees, float duration, RotateMode mode) {
    return TweenRotation(*node, true, degrees, duration, mode);
}

Tween Shake(Handle<Object> target, Getter<Vec3> get, Setter<Vec3> set, float duration, ShakeOptions options) {
    RandomStream& random = Random::Presentation();
    const int swings = SwingCount(options.vibrations, duration);
    // Drawn once here, so a loop or restart repeats the same shake. The first and last offsets
    // stay zero.
    std::vector<Vec3> offsets(swings + 1, Vec3(0));
    float heading = random.Range(0.0f, 360.0f);
    for (int swing = 1; swing < swings; ++swing) {
        heading += 180 + random.Range(-options.randomness, options.randomness);
        const float tilt = options.strength.z != 0 ? random.Range(-options.randomness, options.randomness) : 0;
        const Vec3 direction = AngleAxis(tilt, Axis::Up) * (AngleAxis(heading, Axis::Forward) * Axis::Right);
        // Fading with 5 swings scales the offsets by 1, 0.8, 0.6 and 0.4 before the closing zero.
        offsets[swing] = direction * options.strength * (options.fadeOut ? 1 - float(swing - 1) / float(swings) : 1);
    }
    return TweenSwings(target, std::move(get), std::move(set), std::move(offsets), duration);
}

Tween ShakePosition(Handle<Node> node, float duration, ShakeOptions options) {
    return Shake(
        &*node, [node] { return node->LocalPosition(); }, [node](Vec3 value) { node->SetLocalPosition(value); },
        duration, options);
}

Tween ShakeScale(Handle<Node> node, float duration, ShakeOptions options) {
    return Shake(
        &*node, [node] { return node->LocalScale(); }, [node](Vec3 value) { node->SetLocalScale(value); }, duration,
        options);
}

Tween PunchScale(Handle<Node> node, Vec3 punch, float duration, int vibrations, float elasticity) {
    const int swings = SwingCount(vibrations, duration);
    std::vector<Vec3> offsets(swings + 1, Vec3(0));
    // Odd swings go out and even ones back: with 5 swings and elasticity 0.5 the factors are 1,
    // -0.4, 0.6 and -0.2.
    for (int swing = 1; swing < swings; ++swing)
        offsets[swing] = punch * (1 - float(swing - 1) / float(swings)) * (swing % 2 == 1 ? 1 : -Clamp01(elasticity));
    return TweenSwings(
        &*node, [node] { return node->LocalScale(); }, [node](Vec3 value) { node->SetLocalScale(value); },
        std::move(offsets), duration);
}

void KillAll(Handle<Object> target, bool complete) {
    // AllOf gives handles, so a tween that an earlier one's callback has killed reads false here
    // and is passed over. A null target finds nothing.
    for (const Tween& tween : detail::TweenState::AllOf(target)) tween.Kill(complete);
}

bool IsTweening(Handle<Object> target) {
    return std::ranges::any_of(detail::TweenState::AllOf(target), &Tween::IsPlaying);
}
}  // namespace Tweens
