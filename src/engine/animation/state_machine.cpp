/*
 * Runs one controller's states through time and queues what happens as `Notices`. `Advance` first
 * takes a transition that needs no waiting, then cuts the frame into stretches: `FindTimed` or the
 * running fade sets the length, `Pass` moves the time and collects events, and `Begin` or
 * `EndFade` changes the state. `m_Current` is the state being played or left, `m_Next` the one
 * being faded in. The counters `m_ValueChanges` and `m_Changes` must grow with every change that
 * could make another transition possible, because `Advance` skips its search while both stand
 * still.
 */
#include "engine/animation/state_machine.h"

#include <algorithm>
#include <cmath>

namespace detail {
namespace {

/// Times that should be equal differ by rounding: thirty frames of 1/60 s must reach an event at 0.5 s.
constexpr double TimeSlack = 1e-5;
/// Ends a circle of transitions that take no time.
constexpr int MaxStretches = 256;

}  // namespace

AnimatorStateMachine::AnimatorStateMachine(const AnimatorController& controller) : m_Controller(controller) {
    // Marks the parameters that some condition reads. Setting the others cannot open a transition,
    // so `SetValue` need not cause a new search for them.
    m_IsTested.resize(controller.Parameters.size());
    const auto markTested = [&](const std::vector<AnimatorTransition>& transitions) {
        for (const AnimatorTransition& transition : transitions)
            for (const AnimatorCondition& condition : transition.Conditions) m_IsTested[condition.Parameter] = true;
    };
    markTested(controller.AnyStateTransitions);
    for (const AnimatorState& state : controller.States) markTested(state.Transitions);
    Restart();
}

void AnimatorStateMachine::Restart() {
    Values.clear();
    for (const AnimatorParameter& parameter : m_Controller.Parameters) Values.push_back(parameter.Default);
    ++m_ValueChanges;
    m_Current = {.State = 0};
    m_Next = {};
    // Replaces the list, so notices still waiting from before the restart are dropped.
    Notices = {{Notice::Kind::Enter, m_Current}};
    ++m_Changes;
}

void AnimatorStateMachine::SetValue(size_t parameter, double value) {
    if (Values[parameter] == value) return;
    Values[parameter] = value;
    if (m_IsTested[parameter]) ++m_ValueChanges;
}

void AnimatorStateMachine::Jump(int state, float normalizedTime) {
    // Finishes a running fade first, so that the state fading in becomes current and gets its own
    // exit notice below.
    if (IsFading()) EndFade();
    const AnimatorState& target = m_Controller.States[state];
    m_Next = {state, std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1e6f) * target.Length : 0};
    // In a looping state of length 2, a normalised time of 1.25 gives time 2.5, lap 1 and 0.5 s
    // into it. Events before 0.5 are skipped, one at 0.5 is still raised.
    if (target.Loop) m_Next.EventLap = static_cast<int64_t>(m_Next.Time / target.Length);
    const double timeInLap = m_Next.Time - m_Next.EventLap * double{target.Length};
    m_Next.NextEvent = std::ranges::count_if(
        target.Events, [&](const AnimationEvent& event) { return event.Time < timeInLap - TimeSlack; });
    // Moves the target from `m_Next` to `m_Current` and reports the exit, which therefore comes
    // before the enter notice.
    EndFade();
    Notices.push_back({Notice::Kind::Enter, m_Current});
}

// The frame is cut at every exit time and every end of a fade, so its length changes nothing of what happens.
void AnimatorStateMachine::Advance(double seconds) {
    // Remembers that a search found nothing, so an idle machine does not test every condition on
    // every frame.
    if (m_NothingImmediate != std::pair(m_ValueChanges, m_Changes)) {
        if (const AnimatorTransition* transition = FindImmediate()) {
            Begin(*transition);
        } else {
            m_NothingImmediate = {m_ValueChanges, m_Changes};
        }
    }

    // With 0.1 s to go and 0.04 s of fade left, both states pass 0.04 s, the fade ends, and the
    // new state gets the other 0.06 s in the next round.
    for (int i = 0; i < MaxStretches; ++i) {
        double stretch = seconds;
        if (IsFading()) {
            stretch = std::min(seconds, m_FadeLength - m_FadeTime);
            Pass(m_Current, stretch);
            Pass(m_Next, stretch);
            m_FadeTime += stretch;
            if (m_FadeTime < m_FadeLength - TimeSlack) return;
            EndFade();
        } else {
            // Must come before `Pass`, since it measures from the current time and shortens
            // `stretch` to the moment of leaving.
            const AnimatorTransition* transition = FindTimed(stretch);
            Pass(m_Current, stretch);
            if (!transition) return;
            Begin(*transition);
        }
        seconds -= stretch;
    }
}

float AnimatorStateMachine::ClipTime(const Playback& playback) const {
    const AnimatorState& state = StateOf(playback);
    const double length = state.Length;
    return static_cast<float>(state.Loop ? std::fmod(playback.Time, length) : std::min(playback.Time, length));
}

bool AnimatorStateMachine::Holds(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.Conditions) {
        const double value = Values[condition.Parameter];
        using enum AnimatorCondition::Test;
        const bool holds = condition.Comparison == NotEqual ? value != condition.Value
                           : condition.Comparison == Equal  ? value == condition.Value
                           : condition.Comparison == Less   ? value < condition.Value
                                                            : value > condition.Value;
        if (!holds) return false;
    }
    return true;
}

bool AnimatorStateMachine::UsesTrigger(const AnimatorTransition& transition) const {
    return std::ranges::any_of(transition.Conditions, [this](const AnimatorCondition& condition) {
        return m_Controller.Parameters[condition.Parameter].Type == AnimatorParameterType::Trigger;
    });
}

const AnimatorTransition* AnimatorStateMachine::FindImmediate() const {
    const int playing = IsFading() ? m_Next.State : m_Current.State;
    for (const AnimatorTransition& transition : m_Controller.AnyStateTransitions) {
        // A transition into the state already playing needs a trigger, which `Begin` clears. With
        // a flag that stays set, the state would start again on every frame.
        if (Holds(transition) && (transition.To != playing || UsesTrigger(transition))) return &transition;
    }
    // During a fade only the any-state transitions can cut in; the state's own ones wait until it
    // has ended.
    if (IsFading()) return nullptr;
    for (const AnimatorTransition& transition : StateOf(m_Current).Transitions) {
        if (!transition.ExitTime && Holds(transition)) return &transition;
    }
    return nullptr;
}

// Picks the transition that is due first and shortens `seconds` to the wait for it; of two due
// together the earlier in the list wins.
const AnimatorTransition* AnimatorStateMachine::FindTimed(double& seconds) const {
    const AnimatorState& state = StateOf(m_Current);
    const AnimatorTransition* first = nullptr;
    for (const AnimatorTransition& transition : state.Transitions) {
        if (!transition.ExitTime || !Holds(transition)) continue;
        double way = double{*transition.ExitTime} * state.Length - m_Current.Time;
        // Moves an exit time already passed to the next lap. With length 2, exit time 0.75 and
        // time 5, the way is -3.5; two laps are added and 0.5 remains. Without this step a passed
        // exit time is due at once.
        if (way < 0 && state.Loop && *transition.ExitTime <= 1) way += std::ceil(-way / state.Length) * state.Length;
        if (way > seconds * state.Speed + TimeSlack) continue;

        const double wait = way > 0 && state.Speed > 0 ? std::min(seconds, way / state.Speed) : 0;
        if (first && wait >= seconds) continue;
        first = &transition;
        seconds = wait;
    }
    return first;
}

void AnimatorStateMachine::Begin(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.Conditions) {
        if (m_Controller.Parameters[condition.Parameter].Type == AnimatorParameterType::Trigger) {
            SetValue(condition.Parameter, 0);
        }
    }

    // Has to be read before `EndFade` empties `m_Next`.
    m_IsInterruption = IsFading();
    if (IsFading()) EndFade();
    // A copy for the notice, because without a fade `EndFade` has emptied `m_Next` by then. In
    // that case the exit is reported before the enter; with a fade the exit follows when it ends.
    const Playback entered{.State = transition.To};
    m_Next = entered;
    m_FadeTime = 0;
    m_FadeLength = transition.Fade;
    ++m_Changes;
    if (transition.Fade <= 0) EndFade();
    Notices.push_back({Notice::Kind::Enter, entered});
}

void AnimatorStateMachine::EndFade() {
    Notices.push_back({Notice::Kind::Exit, m_Current});
    m_Current = std::exchange(m_Next, {});
    ++m_Changes;
}

// In a loop `Time` keeps growing and `EventLap` counts the laps whose events are being raised, so
// a long frame raises the events of every lap it covers.
void AnimatorStateMachine::Pass(Playback& playback, double seconds) {
    const AnimatorState& state = StateOf(playback);
    playback.Time += seconds * state.Speed;
    while (!state.Events.empty()) {
        if (playback.NextEvent == state.Events.size()) {
            // A lap that has not really begun raises nothing, or leaving at its end would repeat the first events.
            if (!state.Loop || playback.Time <= (playback.EventLap + 1) * double{state.Length} + TimeSlack) return;
            playback.NextEvent = 0;
            ++playback.EventLap;
        }
        const AnimationEvent& event = state.Events[playback.NextEvent];
        // An event at 0.5 in lap 3 of a state of length 2 is due at 6.5. `FindTimed` may leave up
        // to one `TimeSlack` early, so the double slack still raises an event that stands right at
        // the exit time.
        if (playback.EventLap * double{state.Length} + event.Time > playback.Time + 2 * TimeSlack) return;
        Notices.push_back({Notice::Kind::Event, playback, &event});
        ++playback.NextEvent;
    }
}

}  // namespace detail
