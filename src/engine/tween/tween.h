#pragma once

#include "base/handle.h"
#include "base/reflect.h"
#include "engine/tween/ease.h"

#include <functional>

class Curve;

namespace detail {
class TweenState;
}

REFLECT_ENUM(LoopType, int, Restart, Yoyo, Incremental)

/// Names a running or paused animation, made by the functions of engine/tween/tweens.h. It reads false once the
/// tween is killed or its target is destroyed, and every call on it then does nothing.
///
/// A new tween is playing, eases with `OutQuad`, follows scaled time, reads its start value when its delay ends, and
/// is killed when it completes. `co_await` waits until it is complete or dead.
class Tween {
public:
    using Callback = std::function<void()>;
    using AwaitedByCopy = void;

    Tween() = default;
    Tween(std::nullptr_t) {}
    explicit Tween(detail::TweenState* state);

    explicit operator bool() const { return State() != nullptr; }
    bool operator==(const Tween&) const = default;

    // Settings; make them before the tween has moved.

    Tween SetEase(Ease ease) const;

    /// The curve from time 0 to its last key is stretched over the duration. An empty one is linear.
    Tween SetEase(const Curve& curve) const;

    /// 0 and 1 play once; a negative count loops for ever. With `Yoyo`, there and back are two loops.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetDelay(float seconds) const;
    Tween SetAutoKill(bool autoKill) const;
    Tween SetUnscaled(bool unscaled = true) const;

    /// The duration is read as units a second. Not for a member of a sequence.
    Tween SetSpeedBased(bool speedBased = true) const;

    // One callback of each kind; a later one replaces the earlier.

    /// The first time that it moves.
    Tween OnStart(Callback callback) const;

    /// Each time that it begins to move, after the start or a pause.
    Tween OnPlay(Callback callback) const;
    Tween OnUpdate(Callback callback) const;
    Tween OnStepComplete(Callback callback) const;
    Tween OnComplete(Callback callback) const;

    /// When it is back at its start, by `Rewind` or by playing backwards.
    Tween OnRewind(Callback callback) const;

    // Controls. The members of a sequence obey only their sequence.

    /// Goes on in its present direction.
    Tween Play() const;
    Tween Pause() const;
    void PlayForward() const;
    void PlayBackwards() const;

    /// Plays from the start, delay included.
    void Restart() const;

    /// Pauses at the start, delay included.
    void Rewind() const;

    /// Goes to the end now, with the callbacks that come on the way. An endless tween stays as it is.
    void Complete() const;

    /// The same without any callback.
    void JumpToEnd() const;

    /// Ends it where it is and calls nothing, unless it is to `complete` first.
    void Kill(bool complete = false) const;

    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    float Delay() const;

    /// Infinite for an endless tween with its loops.
    float Duration(bool includeLoops = true) const;

    /// The time played, loops included and delay left out.
    float Elapsed() const;

    bool KeepWaiting() const { return *this && !IsComplete(); }

    struct RewindWait;

    /// A wait that lasts until the tween has stopped at its start, or is dead.
    RewindWait WaitForRewind() const;

protected:
    detail::TweenState* State() const;

private:
    friend class Sequence;

    HandleBase m_State;
};

struct Tween::RewindWait {
    Tween tween;

    bool KeepWaiting() const { return tween && (tween.IsPlaying() || tween.Elapsed() > 0); }
};

/// Tweens and callbacks on one time line, made by `Tweens::NewSequence`. Fill it before it moves. Its ease is linear.
class Sequence : public Tween {
public:
    using Tween::Tween;

    /// After everything so far.
    Sequence Append(Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(Callback callback) const;

    /// Together with what was appended last.
    Sequence Join(Tween tween) const;

    Sequence Insert(float time, Tween tween) const;
    Sequence InsertCallback(float time, Callback callback) const;

private:
    Sequence Place(double time, Tween tween) const;
};
