/*
 * Implements the handles through which tweens and sequences are set up and controlled. A handle
 * holds no settings itself: each call looks up the shared TweenState and does nothing once that is
 * no longer alive, so chained calls on a finished tween have no effect. Playback control and a few
 * settings also pass through Controllable, which refuses members of a sequence, because the
 * sequence drives their time. Sequences are built by working out a start time and handing the
 * tween's state over in Place.
 */
#include "engine/tween/tween.h"

#include "base/numeric.h"
#include "engine/tween/tween_state.h"

#include <algorithm>

namespace {
using detail::TweenState;

void SetTweenCallback(TweenState* state, TweenState::Signal signal, Tween::Callback callback) {
    // An empty callback clears the slot, and a later one replaces the earlier; callbacks do not
    // add up.
    if (state) state->callbacks[signal] = callback ? std::make_shared<Tween::Callback>(std::move(callback)) : nullptr;
}

/// Null for a member of a sequence.
TweenState* Controllable(TweenState* state) { return state && !state->sequence ? state : nullptr; }

// A tween of no length and without an owner, whose completion is the callback. That lets a
// sequence place callbacks as it does any other tween.
Tween CallbackTween(Tween::Callback callback) {
    return Tween(&TweenState::Make(nullptr, 0)).OnComplete(std::move(callback));
}
}  // namespace

Tween::Tween(TweenState* state) : m_State(state) {}

TweenState* Tween::State() const {
    auto* state = static_cast<TweenState*>(m_State.GetObject());
    // The object can outlast the tween, so both are tested.
    return state && state->IsAlive() ? state : nullptr;
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenState* state = State()) {
        state->ease = ease;
        state->curve.reset();
    }
    return *this;
}

Tween Tween::SetEase(const Curve& curve) const {
    // A curve without keys evaluates to 0 at every time, which would hold the tween at its start.
    if (curve.Keys().empty()) return SetEase(Ease::Linear);
    if (TweenState* state = State()) state->curve = curve;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (TweenState* state = Controllable(State())) {
        // A negative count is kept as it is, and Complete and JumpToEnd ignore such a tween
        // because it has no end to jump to.
        state->loops = count == 0 ? 1 : count;
        state->loopType = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Written so that a negative delay and a NaN both become 0.
    if (TweenState* state = State()) state->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (TweenState* state = State()) state->autoKill = autoKill;
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (TweenState* state = State()) state->unscaled = unscaled;
    return *this;
}

Tween Tween::SetSpeedBased(bool speedBased) const {
    if (TweenState* state = Controllable(State())) state->speedBased = speedBased;
    return *this;
}

Tween Tween::OnStart(Callback callback) const {
    SetTweenCallback(State(), TweenState::Started, std::move(callback));
    return *this;
}

Tween Tween::OnPlay(Callback callback) const {
    SetTweenCallback(State(), TweenState::Played, std::move(callback));
    return *this;
}

Tween Tween::OnUpdate(Callback callback) const {
    SetTweenCallback(State(), TweenState::Updated, std::move(callback));
    return *this;
}

Tween Tween::OnStepComplete(Callback callback) const {
    SetTweenCallback(State(), TweenState::Stepped, std::move(callback));
    return *this;
}

Tween Tween::OnComplete(Callback callback) const {
    SetTweenCallback(State(), TweenState::Completed, std::move(callback));
    return *this;
}

Tween Tween::OnRewind(Callback callback) const {
    SetTweenCallback(State(), TweenState::Rewound, std::move(callback));
    return *this;
}

Tween Tween::Play() const {
    // Plays only if something is left in the current direction: a completed tween going forward
    // stays stopped, as does one going backwards whose position is before the start.
    if (TweenState* state = Controllable(State()))
        state->playing = state->backwards ? state->position >= 0 : !state->IsComplete();
    return *this;
}

Tween Tween::Pause() const {
    if (TweenState* state = Controllable(State())) state->playing = state->playAnnounced = false;
    return *this;
}

void Tween::PlayForward() const {
    if (TweenState* state = Controllable(State())) state->backwards = false;
    Play();
}

void Tween::PlayBackwards() const {
    if (TweenState* state = Controllable(State())) state->backwards = true;
    Play();
}

void Tween::Restart() const {
    // The jump has to come first, since Play would leave a completed tween stopped.
    if (TweenState* state = Controllable(State())) state->JumpTo(TweenState::BeforeStart, false);
    PlayForward();
}

void Tween::Rewind() const {
    if (TweenState* state = Controllable(State())) state->JumpTo(TweenState::BeforeStart, true);
}

void Tween::Complete() const {
    if (TweenState* state = Controllable(State()); state && state->loops > 0) state->JumpTo(Infinity, true);
}

void Tween::JumpToEnd() const {
    if (TweenState* state = Controllable(State()); state && state->loops > 0) state->JumpTo(Infinity, false);
}

void Tween::Kill(bool complete) const {
    // Taken first, because the completion callback may assign to the very handle that this is.
    TweenState* state = Controllable(State());
    if (complete) Complete();
    // An endless tween ignores Complete but is still killed here. For a member of a sequence the
    // state is null, and nothing happens.
    if (state) state->Kill();
}

bool Tween::IsPlaying() const { return *this && State()->playing; }

bool Tween::IsComplete() const { return *this && State()->IsComplete(); }

bool Tween::IsBackwards() const { return *this && State()->backwards; }

float Tween::Delay() const { return *this ? float(State()->delay) : 0; }

float Tween::Duration(bool includeLoops) const {
    return *this ? float(includeLoops ? State()->Length() : State()->duration) : 0;
}

// The position is negative before the start, which counts as no time elapsed.
float Tween::Elapsed() const { return *this ? float(std::max(State()->position, 0.0)) : 0; }

Tween::RewindWait Tween::WaitForRewind() const { return {*this}; }

Sequence Sequence::Append(Tween tween) const {
    // Remembers where the tween starts, so that later Joins start with it: appended to a sequence
    // of 2 s, it and whatever is joined next begin at 2, however long it lasts.
    if (TweenState* state = State()) state->lastAppendedAt = state->duration;
    return Join(tween);
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenState* state = State()) {
        // The gap counts as the last thing appended. After an interval of 1 s on a sequence of 2
        // s, Join places a tween at 2, with the gap, and Append places it at 3.
        state->lastAppendedAt = state->duration;
        state->duration += seconds > 0 ? seconds : 0;
    }
    return *this;
}

Sequence Sequence::AppendCallback(Callback callback) const { return Append(CallbackTween(std::move(callback))); }

Sequence Sequence::Join(Tween tween) const { return Place(*this ? State()->lastAppendedAt : 0, tween); }

Sequence Sequence::Insert(float time, Tween tween) const { return Place(time, tween); }

Sequence Sequence::InsertCallback(float time, Callback callback) const {
    return Place(time, CallbackTween(std::move(callback)));
}

Sequence Sequence::Place(double time, Tween tween) const {
    // Null for a tween that is dead or already in a sequence, so no tween is adopted twice.
    TweenState* member = Controllable(tween.State());
    // Without a living sequence the tween is killed, as it would otherwise go on by itself. The
    // test below also keeps a sequence from adopting itself.
    if (!*this)
        tween.Kill();
    else if (member && member != State())
        State()->Adopt(time, *member);
    return *this;
}
