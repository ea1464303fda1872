#pragma once

// Private to engine/tween.

#include "engine/tween/curve.h"
#include "engine/tween/tween.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace detail {
/// A position on a time line and the rules for moving it. `Seek` is the only thing that changes a target.
class TweenState final : public Object {
public:
    enum Signal { Started, Played, Updated, Stepped, Completed, Rewound, SignalCount };

    /// Unlike 0, this position is not yet the end of a tween that has no duration.
    static constexpr double BeforeStart = -1;

    struct Member {
        double start;
        TweenState* tween;
    };

    /// The tween system owns it, and frees it only between its passes.
    static TweenState& Make(Handle<Object> target, float duration);
    static std::vector<Tween> AllOf(const Handle<Object>& target);

    bool IsAlive() const { return !killed && !target.IsDestroyed(); }
    bool IsComplete() const { return position >= Length(); }
    double Length() const;

    void Advance(double seconds);

    /// Takes over from whatever move is in progress, as a control called from a callback must.
    void JumpTo(double time, bool withCallbacks);
    void Kill();
    void Adopt(double start, TweenState& member);

    Handle<Object> target;
    std::function<float()> begin;
    std::function<void(float)> apply;
    std::array<std::shared_ptr<Tween::Callback>, SignalCount> callbacks;
    std::vector<Member> members;  ///< In order of start.
    TweenState* sequence = nullptr;
    std::optional<Curve> curve;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    double duration = 0;
    double delay = 0;
    double delaySpent = 0;
    double position = BeforeStart;
    double lastAppendedAt = 0;
    bool autoKill = true;
    bool unscaled = false;
    bool speedBased = false;
    bool playing = true;
    bool playAnnounced = false;
    bool backwards = false;
    bool killed = false;

private:
    struct LoopPlace {
        int64_t loop;
        double fraction;
    };

    // These give false when a callback has killed or moved the tween, and the move must end there.
    bool Begin(bool withCallbacks);
    bool ReadStart();
    bool Seek(double time, bool withCallbacks);
    bool SeekMembersThroughLoops(LoopPlace from, LoopPlace to, bool withCallbacks);
    bool SeekMembers(double time, bool withCallbacks);
    bool Raise(Signal signal);

    LoopPlace PlaceOf(double time) const;
    bool IsReturning(int64_t loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
    float Progress(LoopPlace place) const;
    uint64_t Interruptions() const { return m_Interruptions + (sequence ? sequence->Interruptions() : 0); }

    double m_MembersPosition = BeforeStart;
    uint64_t m_Interruptions = 0;
    bool m_Begun = false;
};
}  // namespace detail
