/*
 * Moves the running tweens once a frame, turning the time passed into a position, the position
 * into eased progress, and the progress into a write to the target. Advance spends the delay,
 * JumpTo settles whether the tween still plays, and Seek applies the value, moves the members of a
 * sequence and then raises the callbacks. A callback may kill or move the tween that called it, so
 * these steps compare an interruption count and stop when it has changed.
 */
#include "engine/tween/tween_state.h"

#include "base/numeric.h"
#include "engine/scene/caught.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
using detail::TweenState;

/// Frame times are summed, so a moment counts as reached this much early.
constexpr double TweenTolerance = 1e-5;

class TweenSystem : public System {
public:
    TweenSystem() {
        Hook(Phase::Tweens, [this] { Advance(); });
    }

    std::vector<std::unique_ptr<TweenState>> tweens;

private:
    void Advance() {
        // The count is taken first, so a tween made by a callback in this pass waits for the next
        // one. Growing the list moves the pointers but not the states, so `tween` stays valid
        // meanwhile.
        for (size_t i = 0, count = tweens.size(); i < count; ++i) {
            TweenState& tween = *tweens[i];
            if (tween.sequence) continue;
            if (!tween.IsAlive())
                tween.Kill();
            else if (tween.playing)
                tween.Advance(tween.unscaled ? Time::UnscaledDelta() : Time::Delta());
        }

        // Freed only once the list is whole again, since a capture's destructor may make a tween.
        std::vector<std::unique_ptr<TweenState>> dead;
        for (std::unique_ptr<TweenState>& tween : tweens) {
            if (tween->killed && !tween->sequence) dead.push_back(std::move(tween));
        }
        std::erase(tweens, nullptr);
        for (const std::unique_ptr<TweenState>& tween : dead) {
            // The members were killed with their sequence but passed over above; cut loose, they
            // are freed by the next pass.
            for (const TweenState::Member& member : tween->members) member.tween->sequence = nullptr;
        }
    }
};

void ReportTweenException(const Handle<Object>& target) {
    std::string owner = "a tween";
    if (const auto component = target.As<Component>()) owner += " of " + component->Describe();
    if (const auto node = target.As<Node>()) owner += " of " + node->Path();
    ReportCaughtException(owner);
}
}  // namespace

namespace detail {
TweenState& TweenState::Make(Handle<Object> target, float duration) {
    TweenState& tween = *GetSystem<TweenSystem>().tweens.emplace_back(std::make_unique<TweenState>());
    tween.target = target;
    tween.duration = duration > 0 ? duration : 0;
    return tween;
}

std::vector<Tween> TweenState::AllOf(const Handle<Object>& target) {
    std::vector<Tween> found;
    const TweenSystem* system = FindSystem<TweenSystem>();
    if (!system || !target) return found;
    for (const std::unique_ptr<TweenState>& tween : system->tweens) {
        if (tween->target == target && !tween->killed && !tween->sequence) found.emplace_back(tween.get());
    }
    return found;
}

double TweenState::Length() const { return loops < 0 ? Infinity : duration * loops; }

void TweenState::Kill() {
    killed = true;
    ++m_Interruptions;
    RetireHandles();
    for (const Member& member : members) member.tween->Kill();
}

// Fixes the member's length now, because the sequence's duration depends on it: an endless member
// plays once and a speed is no longer converted. A member placed at 1 with delay 0.5, duration 2
// and two loops starts at 1.5 and stretches the sequence to at least 5.5.
void TweenState::Adopt(double start, TweenState& member) {
    member.sequence = this;
    member.loops = std::max(member.loops, 1);
    member.speedBased = false;
    start = std::max(start, 0.0) + member.delay;
    members.insert(std::ranges::upper_bound(members, start, {}, &Member::start), {start, &member});
    duration = std::max(duration, start + member.Length());
}

void TweenState::Advance(double seconds) {
    if (seconds <= 0) return;
    if (!backwards && position < 0) {
        // With 0.1 of the delay left, a frame of 0.25 spends 0.1 here and moves the tween by the
        // other 0.15.
        const double waited = std::clamp(delay - delaySpent, 0.0, seconds);
        delaySpent += waited;
        seconds -= waited;
        if (delaySpent < delay - TweenTolerance) return;
    }
    if (!Begin(true)) return;
    if (!std::exchange(playAnnounced, true) && !Raise(Played)) return;

    const double time = std::max(position, 0.0) + (backwards ? -seconds : seconds);
    JumpTo(backwards && time < TweenTolerance ? BeforeStart : time, true);
}

void TweenState::JumpTo(double time, bool withCallbacks) {
    ++m_Interruptions;
    if (time < 0 || time >= Length() - TweenTolerance) {
        // A speed-based tween knows its length only once it has begun.
        if (time >= 0 && !Begin(withCallbacks)) return;
        // Settled before Seek, so the callbacks see the final state and what they change is not
        // overwritten afterwards.
        playing = playing && time >= 0 && time < Length() - TweenTolerance;
        playAnnounced = playAnnounced && playing;
    }
    if (time < 0) delaySpent = 0;
    Seek(time, withCallbacks);
    if (autoKill && IsComplete() && !playing) Kill();
}

bool TweenState::Begin(bool withCallbacks) {
    // A silent move uses up the start as well, so Started is not raised later.
    if (!std::exchange(m_Begun, true) && withCallbacks && !Raise(Started)) return false;
    return ReadStart();
}

bool TweenState::ReadStart() {
    try {
        // Taken out before the call, so it runs once even if it throws. For a speed-based tween
        // the duration holds units a second: a distance of 10 at 4 becomes 2.5 seconds.
        const float distance = begin ? std::exchange(begin, nullptr)() : 0;
        if (std::exchange(speedBased, false)) duration = duration > 0 ? distance / duration : 0;
    } catch (...) {
        ReportTweenException(target);
        Kill();
    }
    return IsAlive();
}

bool TweenState::Seek(double time, bool withCallbacks) {
    if (!IsAlive() || (time >= 0 && !Begin(withCallbacks))) return false;
    time = time < 0 ? BeforeStart : time >= Length() - TweenTolerance ? Length() : time;
    // A tween that has never moved is at BeforeStart and leaves here when rewound, so `apply` does
    // not run before `begin` has read the start value.
    if (time == position) return true;

    const LoopPlace from = PlaceOf(position);
    const LoopPlace to = PlaceOf(time);
    const uint64_t interruptions = Interruptions();
    position = time;
    try {
        if (apply) apply(Progress(to));
    } catch (...) {
        ReportTweenException(target);
        Kill();
    }
    if (!members.empty() && !SeekMembersThroughLoops(from, to, withCallbacks)) return false;
    if (!IsAlive() || interruptions != Interruptions()) return false;
    if (!withCallbacks) return true;

    if (!Raise(Updated)) return false;
    // Going from 0.5 to the end of three loops of 1 second crosses two borders and completes,
    // which gives three steps.
    for (int64_t steps = std::abs(to.loop - from.loop) + IsComplete(); steps > 0 && time >= 0; --steps) {
        if (!Raise(Stepped)) return false;
    }
    if (time < 0) return Raise(Rewound);
    return !IsComplete() || Raise(Completed);
}

// Every loop that a long frame skips is still played, so that none of its callbacks is lost.
bool TweenState::SeekMembersThroughLoops(LoopPlace from, LoopPlace to, bool withCallbacks) {
    const bool forward = to.loop > from.loop;
    for (int64_t loop = from.loop; loop != to.loop; loop += forward ? 1 : -1) {
        const bool leavesAtEnd = forward != IsReturning(loop);
        if (!SeekMembers(leavesAtEnd ? duration : BeforeStart, withCallbacks && forward)) return false;
        // Loops other than Yoyo start afresh, so the members are set silently to the edge where
        // the next loop comes in.
        if (loopType != LoopType::Yoyo && !SeekMembers(forward ? BeforeStart : duration, false)) return false;
    }
    // PlaceOf gives the same place for BeforeStart and 0, so the position tells them apart.
    if (position < 0) return SeekMembers(BeforeStart, false);
    return SeekMembers(std::max(Progress(to), 0.0f) * duration, withCallbacks && to.loop >= from.loop);
}

bool TweenState::SeekMembers(double time, bool withCallbacks) {
    const uint64_t interruptions = Interruptions();
    const bool forward = time >= m_MembersPosition;
    m_MembersPosition = time;

    // Going back, the last member is undone first, so that the first one's start value is what remains.
    for (size_t step = 0, count = members.size(); step < count; ++step) {
        const Member member = members[forward ? step : count - 1 - step];
        const double local = time - member.start;
        member.tween->Seek(local < -TweenTolerance ? BeforeStart : std::max(local, 0.0), withCallbacks && forward);
        if (!IsAlive() || interruptions != Interruptions()) return false;
    }
    return true;
}

bool TweenState::Raise(Signal signal) {
    // The copy keeps the function alive while it runs, even if it replaces itself. An exception
    // from it is reported but leaves the tween going.
    const std::shared_ptr<Tween::Callback> callback = callbacks[signal];
    if (!callback) return true;

    const uint64_t interruptions = Interruptions();
    try {
        (*callback)();
    } catch (...) {
        ReportTweenException(target);
    }
    return IsAlive() && interruptions == Interruptions();
}

TweenState::LoopPlace TweenState::PlaceOf(double time) const {
    if (time < 0) return {0, 0};
    // The end belongs to the last loop, not to one beyond it: with three loops of 2 seconds, 5 is
    // loop 2 at 0.5 and 6 is loop 2 at 1.
    if (time >= Length()) return {loops - 1, 1};
    if (duration < TweenTolerance) return {0, 1};
    const double loop = std::floor((time + TweenTolerance) / duration);
    return {int64_t(loop), std::max(time / duration - loop, 0.0)};
}

float TweenState::Progress(LoopPlace place) const {
    const auto t = float(IsReturning(place.loop) ? 1 - place.fraction : place.fraction);
    const float eased = curve ? curve->Evaluate(t * curve->Duration()) : EvaluateEase(ease, t);
    // Half way through loop 2, a linear incremental tween gives 2.5. A sequence is left out, as
    // its progress is turned into a time for its members.
    return loopType == LoopType::Incremental && members.empty() ? eased + float(place.loop) : eased;
}
}  // namespace detail
