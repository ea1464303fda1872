#include "engine/animation/animator.h"

#include "engine/animation/pose.h"
#include "engine/animation/state_machine.h"
#include "engine/log.h"
#include "engine/scene/caught.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"

#include <algorithm>
#include <set>

namespace detail {

class AnimatorSystem : public System {
public:
    AnimatorSystem() {
        Hook(Phase::Animation, [this] { AdvanceAll(); });
    }

    std::map<uint64_t, Animator*> Enabled;  // by creation order

private:
    void AdvanceAll() {
        // Handlers enable and disable animators, so no iterator is kept across a call.
        for (auto entry = Enabled.begin(); entry != Enabled.end();) {
            const uint64_t order = entry->first;
            Animator* animator = entry->second;
            CallCaught(animator,
                       [=] { animator->Advance(animator->Unscaled ? Time::UnscaledDelta() : Time::Delta()); });
            entry = Enabled.upper_bound(order);
        }
    }
};

}  // namespace detail

namespace {
uint64_t g_AnimatorsMade = 0;
}

/// Everything that belongs to one controller on one animator. Whoever calls out to game code holds on to it, since
/// that code may replace the controller.
struct Animator::Run {
    using Playback = detail::AnimatorStateMachine::Playback;

    explicit Run(std::shared_ptr<const AnimatorController> controller)
        : Controller(std::move(controller)), Machine(*Controller) {
        for (const AnimatorState& state : Controller->States) {
            auto& behaviours = Behaviours.emplace_back();
            for (const TypeInfo* type : state.Behaviours) behaviours.push_back(type->Create<StateBehaviour>());
        }
    }

    AnimatorStateInfo Describe(const Playback& playback) const {
        if (playback.State < 0) return {};
        const AnimatorState& state = Machine.StateOf(playback);
        return {state.NameHash,
                state.FullPathHash,
                state.TagHash,
                static_cast<float>(playback.Time / state.Length),
                state.Speed > 0 ? state.Length / state.Speed : state.Length,
                state.Loop};
    }

    void ShowPose(Node* root) {
        if (!Binding) {
            Binding.emplace(root);
            for (const AnimatorState& state : Controller->States) Binding->Add(state.Clip.get());
            Shown = Binding->RestPose();
        }

        const Playback& current = Machine.Current();
        const float time = Machine.ClipTime(current);
        const bool isChanged = std::exchange(ShownChanges, Machine.Changes()) != Machine.Changes();
        if (Machine.IsFading()) {
            if (!Machine.IsInterruption()) {
                Binding->Sample(current.State, time, FadingOut);
            } else if (isChanged) {
                FadingOut = Shown;
            }
            Binding->Sample(Machine.Next().State, Machine.ClipTime(Machine.Next()), Shown);
            Binding->Blend(Shown, FadingOut, 1 - Machine.FadeShare());
            Binding->WriteAll(Shown);
        } else if (isChanged || time != ShownTime) {
            // What the state does not move goes back to rest once, and is then left to whoever else wants it.
            // Once back at rest, the rest stays in what is shown while the same state plays on.
            ShownTime = time;
            if (isChanged) {
                Binding->Sample(current.State, time, Shown);
                Binding->WriteAll(Shown);
            } else {
                Binding->SampleTracks(current.State, time, Shown);
                Binding->WriteClip(current.State, Shown);
            }
        }
    }

    std::shared_ptr<const AnimatorController> Controller;
    detail::AnimatorStateMachine Machine;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> Behaviours;
    std::set<std::string> UnheardEvents;

    std::optional<detail::PoseBinding> Binding;
    detail::Pose Shown;
    detail::Pose FadingOut;
    int ShownChanges = 0;
    float ShownTime = 0;
};

Animator::Animator() : m_CreationOrder(++g_AnimatorsMade) {}

Animator::~Animator() = default;

void Animator::OnEnable() { GetSystem<detail::AnimatorSystem>().Enabled[m_CreationOrder] = this; }

void Animator::OnDisable() {
    GetSystem<detail::AnimatorSystem>().Enabled.erase(m_CreationOrder);
    if (m_Run && !GetNode()->IsActiveInTree()) m_Run->Machine.Restart();
}

void Animator::SetController(Asset<AnimatorController> controller) {
    if (m_Run && controller.Get() == m_Run->Controller.get()) return;
    m_Controller = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    const std::shared_ptr<Run> run = std::move(m_Run);
    if (run && run->Binding) run->Binding->WriteAll(run->Binding->RestPose());
}

Animator::Run* Animator::Running() const {
    if (!m_Run && m_Controller.Get() && !m_Controller->States.empty()) {
        m_Run = std::make_shared<Run>(m_Controller.Share());
    }
    return m_Run.get();
}

void Animator::SetValue(AnimatorId id, double value) {
    Run* run = Running();
    const int index = run ? run->Controller->FindParameter(id) : -1;
    if (index >= 0) run->Machine.SetValue(index, value);
}

double Animator::Value(AnimatorId id) const {
    const Run* run = Running();
    const int index = run ? run->Controller->FindParameter(id) : -1;
    return index >= 0 ? run->Machine.Values[index] : 0;
}

int Animator::GetInteger(AnimatorId id) const { return TruncateToInt(Value(id)); }

std::span<const AnimatorParameter> Animator::Parameters() const {
    if (!Running()) return {};
    return m_Run->Controller->Parameters;
}

bool Animator::HasState(AnimatorId state) const { return Running() && m_Run->Controller->FindState(state) >= 0; }

void Animator::Play(AnimatorId state) {
    if (IsInTransition() || !CurrentState().IsName(state)) Play(state, 0);
}

void Animator::Play(AnimatorId state, float normalizedTime) {
    if (!HasState(state)) return Log::Warning("{} has no such state", Describe());
    m_Run->Machine.Jump(m_Run->Controller->FindState(state), normalizedTime);
}

void Animator::Advance(float seconds) {
    if (!GetNode()->IsActiveInTree() || !Running()) return;
    const std::shared_ptr<Run> run = m_Run;
    const double step = double{seconds} * Speed;
    run->Machine.Advance(step > 0 && std::isfinite(step) ? step : 0);
    run->ShowPose(GetNode());
    Deliver(*run);
}

void Animator::Deliver(Run& run) {
    using Kind = detail::AnimatorStateMachine::Notice::Kind;
    const Handle<Animator> self = this;
    auto& notices = run.Machine.Notices;

    // What the handlers add waits for the next advance, so two states that play each other cannot hang the frame.
    for (size_t due = notices.size(); due > 0 && !notices.empty(); --due) {
        if (!self || m_Run.get() != &run || !GetNode()->IsActiveInTree()) return;
        const auto notice = notices.front();
        notices.pop_front();

        if (notice.What != Kind::Event) {
            const auto hook = notice.What == Kind::Enter ? &StateBehaviour::OnStateEnter : &StateBehaviour::OnStateExit;
            for (const auto& behaviour : run.Behaviours[notice.Where.State]) {
                if (behaviour) CallCaught(this, [&] { (*behaviour.*hook)(*this, run.Describe(notice.Where)); });
            }
        } else if (FireEvents && !detail::RaiseAnimationEvent(GetNode(), *notice.Event) &&
                   run.UnheardEvents.insert(notice.Event->Function).second) {
            Log::Warning("{}: nothing handles the event {}", Describe(), notice.Event->Function);
        }
    }
}

AnimatorStateInfo Animator::CurrentState() const {
    return Running() ? m_Run->Describe(m_Run->Machine.Current()) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::NextState() const {
    return Running() ? m_Run->Describe(m_Run->Machine.Next()) : AnimatorStateInfo{};
}

bool Animator::IsInTransition() const { return m_Run && m_Run->Machine.IsFading(); }

std::string Animator::CurrentClipName() const {
    if (!Running()) return {};
    const auto& clip = m_Run->Machine.StateOf(m_Run->Machine.Current()).Clip;
    return clip ? clip->Name : std::string();
}

std::span<const AnimationEvent> Animator::CurrentEvents() const {
    if (!Running()) return {};
    return m_Run->Machine.StateOf(m_Run->Machine.Current()).Events;
}
