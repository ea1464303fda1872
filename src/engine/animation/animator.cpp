#include "engine/animation/animator.h"

#include "engine/animation/pose.h"
#include "engine/animation/state_machine.h"
#include "engine/log.h"
#include "engine/scene/caught.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"

#include <algorithm>
#include <array>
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
///
/// A pose that only moves nodes is worked out when something first reads or writes one of their transforms, as a
/// frame is drawn or a hand is looked for, and not at all in a frame where nothing does: the nodes are left waiting
/// with what the pose was made of. What is then written is what would have been written every frame.
struct Animator::Run final : detail::DeferredPose {
    using Playback = detail::AnimatorStateMachine::Playback;

    /// What one advance leaves to be shown.
    struct Moment {
        int State = -1;
        float Time = 0;
        int NextState = -1;
        float NextTime = 0;
        float FadeShare = 0;
        bool IsFading = false;
        bool IsInterruption = false;
        int Changes = 0;
    };

    /// The index of a parameter, remembered by its hash: a character sets the same few every frame.
    int FindParameter(AnimatorId id) {
        FoundParameter& found = m_FoundParameters[uint32_t(id.Hash) % m_FoundParameters.size()];
        if (!found.IsSet || found.Hash != id.Hash) found = {id.Hash, Controller->FindParameter(id), true};
        return found.Index;
    }

    explicit Run(std::shared_ptr<const AnimatorController> controller)
        : Controller(std::move(controller)), Machine(*Controller) {
        for (const AnimatorState& state : Controller->States) {
            auto& behaviours = Behaviours.emplace_back();
            for (const TypeInfo* type : state.Behaviours) behaviours.push_back(type->Create<StateBehaviour>());
        }
    }

    ~Run() {
        for (const Handle<Node>& node : WaitingNodes) {
            if (node && node->DeferredPoseOf() == this) node->SetDeferredPose(nullptr);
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
        if (!Binding) Bind(root);
        const Moment moment = Capture();
        if (WaitingNodes.empty()) return Show(moment);

        // The fade that cuts another short starts from what was shown last, which must be worked out first.
        if (IsDue && moment.IsFading && moment.IsInterruption && moment.Changes != Waiting.Changes) Settle();
        const bool isStill = !moment.IsFading && moment.Changes == ShownChanges && moment.Time == ShownTime;
        if (!IsDue && isStill) return;
        Waiting = moment;
        if (std::exchange(IsDue, true)) return;
        // Nothing below can have been worked out again since: that would have settled the pose.
        for (const Handle<Node>& node : WaitingNodes) {
            if (node) node->InvalidateWorld();
        }
    }

    void Settle() override {
        if (!std::exchange(IsDue, false)) return;
        Show(Waiting);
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
    /// The nodes whose writes may wait; empty when the pose writes anything but transforms, or shares a node with
    /// another animator's.
    std::vector<Handle<Node>> WaitingNodes;
    Moment Waiting;

private:
    struct FoundParameter {
        int Hash = 0;
        int Index = -1;
        bool IsSet = false;
    };
    std::array<FoundParameter, 8> m_FoundParameters{};

    void Bind(Node* root) {
        Binding.emplace(root);
        for (const AnimatorState& state : Controller->States) Binding->Add(state.Clip.get());
        Shown = Binding->RestPose();
        std::vector<Handle<Node>> nodes = Binding->TransformNodes();
        const bool isShared =
            std::ranges::any_of(nodes, [](const Handle<Node>& node) { return node->DeferredPoseOf() != nullptr; });
        if (isShared) return;
        WaitingNodes = std::move(nodes);
        for (const Handle<Node>& node : WaitingNodes) node->SetDeferredPose(this);
    }

    Moment Capture() const {
        Moment moment{.State = Machine.Current().State,
                      .Time = Machine.ClipTime(Machine.Current()),
                      .IsFading = Machine.IsFading(),
                      .Changes = Machine.Changes()};
        if (moment.IsFading) {
            moment.NextState = Machine.Next().State;
            moment.NextTime = Machine.ClipTime(Machine.Next());
            moment.FadeShare = Machine.FadeShare();
            moment.IsInterruption = Machine.IsInterruption();
        }
        return moment;
    }

    void Show(const Moment& moment) {
        const bool isChanged = std::exchange(ShownChanges, moment.Changes) != moment.Changes;
        if (moment.IsFading) {
            if (!moment.IsInterruption) {
                Binding->Sample(moment.State, moment.Time, FadingOut);
            } else if (isChanged) {
                FadingOut = Shown;
            }
            Binding->Sample(moment.NextState, moment.NextTime, Shown);
            Binding->Blend(Shown, FadingOut, 1 - moment.FadeShare);
            Binding->WriteAll(Shown);
        } else if (isChanged || moment.Time != ShownTime) {
            // What the state does not move goes back to rest once, and is then left to whoever else wants it.
            // Once back at rest, the rest stays in what is shown while the same state plays on.
            ShownTime = moment.Time;
            if (isChanged) {
                Binding->Sample(moment.State, moment.Time, Shown);
                Binding->WriteAll(Shown);
            } else {
                Binding->SampleTracks(moment.State, moment.Time, Shown);
                Binding->WriteClip(moment.State, Shown);
            }
        }
    }
};

Animator::Animator() : m_CreationOrder(++g_AnimatorsMade) {}

Animator::~Animator() = default;

void Animator::OnEnable() { GetSystem<detail::AnimatorSystem>().Enabled[m_CreationOrder] = this; }

void Animator::OnDisable() {
    GetSystem<detail::AnimatorSystem>().Enabled.erase(m_CreationOrder);
    // What was shown last stays on the nodes, as if it had been written at once.
    if (m_Run) m_Run->Settle();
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
    const int index = run ? run->FindParameter(id) : -1;
    if (index >= 0) run->Machine.SetValue(index, value);
}

double Animator::Value(AnimatorId id) const {
    Run* run = Running();
    const int index = run ? run->FindParameter(id) : -1;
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
