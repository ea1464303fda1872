#include "foundation/waits.h"

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/random.h"

namespace CExtension {

AnimatorYieldInstruction::AnimatorYieldInstruction(Handle<Animator> animator, float time)
    : m_Animator(animator), m_Time(time) {
    if (!animator) return;

    const AnimatorStateInfo state = animator->CurrentState();
    m_InitialStateHash = state.FullPathHash;
    m_InitialNormalizedTime = state.NormalizedTime;
    const bool waitForStateChange = animator->IsInTransition() || state.Loop || state.NormalizedTime >= time;
    if (!waitForStateChange) m_TargetStateHash = state.FullPathHash;
}

bool AnimatorYieldInstruction::KeepWaiting() {
    // Without a controller there is no state, and none will come.
    if (!m_Animator || !m_Animator->IsActiveAndEnabled() || !m_Animator->Controller()) return false;

    const AnimatorStateInfo state = m_Animator->CurrentState();
    const bool inTransition = m_Animator->IsInTransition();
    const int nextHash = inTransition ? m_Animator->NextState().FullPathHash : 0;
    if (!m_TargetStateHash) {
        if (nextHash != 0 && nextHash != m_InitialStateHash) {
            m_TargetStateHash = nextHash;
            return true;
        }
        if (state.FullPathHash == m_InitialStateHash && state.NormalizedTime >= m_InitialNormalizedTime) return true;
        m_TargetStateHash = state.FullPathHash;
    }
    if (state.FullPathHash == m_TargetStateHash) return state.NormalizedTime < m_Time;
    // Fading into the watched state is still waiting for it; any other state means it has been left.
    return inTransition && nextHash == m_TargetStateHash;
}

bool ParticleYieldInstruction::KeepWaiting() const {
    // A dead system's time stands still, so it would never arrive.
    if (!System || !System->IsAlive(false)) return false;
    if (System->Loop) return System->PlaybackTime() < System->Duration * LoopCount;
    return Time > 0 ? System->PlaybackTime() < Time : System->IsPlaying();
}

AnimatorYieldInstruction WaitForAnimatorCompletion(Handle<Animator> animator) { return {animator, 1}; }

AnimatorYieldInstruction WaitForAnimatorPosition(Handle<Animator> animator, float normalizedTime) {
    return {animator, normalizedTime};
}

AnimatorYieldInstruction WaitForAnimatorTime(Handle<Animator> animator, float seconds) {
    const float length = animator ? animator->CurrentState().Length : 0;
    return {animator, length > 0 ? Clamp01(seconds / length) : 1};
}

ParticleYieldInstruction WaitForParticleCompletion(Handle<Node> node) { return WaitForParticleLoopCompletion(node, 0); }

ParticleYieldInstruction WaitForParticleCompletionTime(Handle<Node> node) {
    ParticleYieldInstruction wait = WaitForParticleCompletion(node);
    if (wait.System) wait.Time = wait.System->Duration;
    return wait;
}

ParticleYieldInstruction WaitForParticleLoopCompletion(Handle<Node> node, int loopCount) {
    return {.System = node ? node->GetComponent<ParticleSystem>() : nullptr, .LoopCount = loopCount};
}

void StopAndStartCoroutine(Handle<Behaviour> host, RoutineHandle& slot, Routine routine) {
    if (!host || !host->IsActiveAndEnabled()) return;
    slot.Stop();
    slot = host->Run(std::move(routine));
}

static Routine CoShake(Handle<Node> target, float magnitude, float duration, std::function<void(Handle<Node>)> onEnd) {
    const Vec3 home = target->LocalPosition();
    for (float remaining = duration; remaining > 0;) {
        const float x = Random::Presentation().Range(-1.0f, 1.0f);
        const float y = Random::Presentation().Range(-1.0f, 1.0f);
        target->SetLocalPosition(
            {home.x + x * magnitude * remaining / duration, home.y + y * magnitude * remaining / duration, home.z});
        remaining -= Time::Delta();
        co_await EndOfFrame();
        if (!target) co_return;
    }
    target->SetLocalPosition(home);
    if (onEnd) onEnd(target);
}

RoutineHandle StartShake(Handle<Behaviour> host, Handle<Node> target, float magnitude, float duration,
                         std::function<void(Handle<Node>)> onEnd) {
    return host->Run(CoShake(target, magnitude, duration, std::move(onEnd)));
}

}  // namespace CExtension

Routine CUtils::CoroutineThrottle(Handle<Behaviour> host, int limit, std::vector<Routine> jobs) {
    std::vector<RoutineHandle> running;
    auto next = jobs.begin();
    while (host && (next != jobs.end() || !running.empty())) {
        while (host && next != jobs.end() && std::ssize(running) < std::max(limit, 1)) {
            if (const RoutineHandle job = host->Run(std::move(*next++))) running.push_back(job);
        }
        co_await NextFrame();
        std::erase_if(running, [](RoutineHandle job) { return !job; });
    }
}
