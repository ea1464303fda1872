#pragma once

#include "engine/animation/animator_controller.h"

#include <deque>

namespace detail {

/// Where an animator stands in its controller. It calls nothing: what happens is queued in `Notices`, so that
/// handlers, which may do anything to the animator, never run in the middle of a step.
class AnimatorStateMachine {
public:
    struct Playback {
        int State = -1;
        double Time = 0;  ///< seconds of the clip, counting on over laps
        size_t NextEvent = 0;
        int64_t EventLap = 0;
    };

    struct Notice {
        enum class Kind { Enter, Event, Exit };

        Kind What;
        Playback Where;
        const AnimationEvent* Event = nullptr;
    };

    /// The controller has at least one state, and outlives this.
    explicit AnimatorStateMachine(const AnimatorController& controller);

    void Restart();
    void Jump(int state, float normalizedTime);
    void Advance(double seconds);

    const Playback& Current() const { return m_Current; }
    const Playback& Next() const { return m_Next; }
    bool IsFading() const { return m_Next.State >= 0; }
    float FadeShare() const { return static_cast<float>(m_FadeTime / m_FadeLength); }
    /// Whether this fade cut another one short.
    bool IsInterruption() const { return m_IsInterruption; }
    /// Grows whenever the set of playing states changes.
    int Changes() const { return m_Changes; }

    const AnimatorState& StateOf(const Playback& playback) const { return m_Controller.States[playback.State]; }
    float ClipTime(const Playback& playback) const;

    /// Parameters change through this, so that a machine whose parameters and states stay as they were does not
    /// test its transitions again.
    void SetValue(size_t parameter, double value);

    std::vector<double> Values;  ///< of the parameters; written through `SetValue`
    std::deque<Notice> Notices;

private:
    bool Holds(const AnimatorTransition& transition) const;
    bool UsesTrigger(const AnimatorTransition& transition) const;
    const AnimatorTransition* FindImmediate() const;
    /// The first transition that comes due within `seconds`, which then becomes the time until it.
    const AnimatorTransition* FindTimed(double& seconds) const;
    void Begin(const AnimatorTransition& transition);
    void EndFade();
    void Pass(Playback& playback, double seconds);

    const AnimatorController& m_Controller;
    Playback m_Current;
    Playback m_Next;
    double m_FadeTime = 0;
    double m_FadeLength = 0;
    bool m_IsInterruption = false;
    int m_Changes = 0;
    int m_ValueChanges = 0;
    /// By parameter: whether any transition's condition reads it.
    std::vector<bool> m_IsTested;
    /// What the parameters and the playing states were when no transition held at the start of an advance.
    std::pair<int, int> m_NothingImmediate{-1, -1};
};

}  // namespace detail
