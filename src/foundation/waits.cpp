/*
 * Supplies waits for animators and particles, and helpers that run routines on a host behaviour.
 * The `WaitFor` functions fill in small wait objects whose `KeepWaiting` returns false once the
 * wait is over; the animator's also records which state it follows, so its answers depend on
 * earlier ones. The throttle looks at its jobs once a frame and shares a counter with the wrappers
 * around them.
 */
#include "foundation/waits.h"

#include <deque>

#include "battle/rules/formula.h"
#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "foundation/common_define.h"

namespace CExtension {

AnimatorYieldInstruction::AnimatorYieldInstruction(Handle<Animator> animator, float time)
    : animator(animator), time(time) {
    if (!animator) return;

    const AnimatorStateInfo state = animator->CurrentState();
    initialStateHash = state.FullPathHash;
    initialNormalizedTime = state.NormalizedTime;
    // A state already at 1.3 with a target of 1 would end the wait at once, so another start is
    // awaited instead.
    waitForStateChange = animator->IsInTransition() || state.Loop || state.NormalizedTime >= time;
    if (waitForStateChange) return;
    hasStarted = true;
    targetStateHash = initialStateHash;
}

bool AnimatorYieldInstruction::KeepWaiting() {
    // Without a controller there is no state, and none will come.
    if (!animator || !animator->IsActiveAndEnabled() || !animator->Controller()) return false;

    const AnimatorStateInfo state = animator->CurrentState();
    const bool inTransition = animator->IsInTransition();
    const int nextHash = inTransition ? animator->NextState().FullPathHash : 0;
    if (!hasStarted) {
        // A fade into another state settles the target before that state becomes the current one.
        if (nextHash != 0 && nextHash != initialStateHash) {
            hasStarted = true;
            targetStateHash = nextHash;
            return true;
        }
        // The same state at an earlier time has been restarted and counts as a new start: first
        // seen at 1.3 and now at 0.1, it becomes the target and runs on to `time`.
        if (state.FullPathHash == initialStateHash && state.NormalizedTime >= initialNormalizedTime) return true;
        hasStarted = true;
        targetStateHash = state.FullPathHash;
    }
    if (state.FullPathHash == targetStateHash) return state.NormalizedTime < time;
    // Fading into the watched state is still waiting for it; any other state means it has been left.
    return inTransition && nextHash == targetStateHash;
}

bool ParticleYieldInstruction::KeepWaiting() const {
    // A dead system's time stands still, so it would never arrive.
    if (!particleSystem || !particleSystem->IsAlive(false)) return false;
    // A duration of 2 and a count of 3 wait until playback reaches 6. A count of 0, as
    // `WaitForParticleCompletion` gives, ends the wait at once; `time` is not read for a looping
    // system.
    if (particleSystem->Loop) return particleSystem->PlaybackTime() < particleSystem->Duration * loopCount;
    return time > 0 ? particleSystem->PlaybackTime() < time : particleSystem->IsPlaying();
}

AnimatorYieldInstruction WaitForAnimatorCompletion(Handle<Animator> animator) { return {animator, 1}; }

AnimatorYieldInstruction WaitForAnimatorPosition(Handle<Animator> animator, float normalizedTime) {
    return {animator, normalizedTime};
}

AnimatorYieldInstruction WaitForAnimatorTime(Handle<Animator> animator, float seconds) {
    const float length = animator ? animator->CurrentState().Length : 0;
    // Turns seconds into a share of the state's length: 0.5 of 2 gives 0.25, and 3 of 2 is held at
    // 1. Without a length, the end of the state is meant.
    return {animator, length > 0 ? Clamp01(seconds / length) : 1};
}

ParticleYieldInstruction WaitForParticleCompletion(Handle<Node> node) { return WaitForParticleLoopCompletion(node, 0); }

ParticleYieldInstruction WaitForParticleCompletionTime(Handle<Node> node) {
    ParticleYieldInstruction wait = WaitForParticleCompletion(node);
    if (wait.particleSystem) wait.time = wait.particleSystem->Duration;
    return wait;
}

ParticleYieldInstruction WaitForParticleLoopCompletion(Handle<Node> node, int loopCount) {
    return {.particleSystem = node ? node->GetComponent<ParticleSystem>() : nullptr, .loopCount = loopCount};
}

RoutineHandle StartCoroutine(Routine routine, Handle<Behaviour> host) {
    return routine && host ? host->Run(std::move(routine)) : RoutineHandle();
}

void StopCoroutine(RoutineHandle routine, Handle<Behaviour> host) {
    if (host) routine.Stop();
}

void StopAndStartCoroutine(Handle<Behaviour> host, RoutineHandle& slot, Routine routine) {
    // Returning here leaves a routine already in `slot` running.
    if (!host || !host->IsActiveAndEnabled()) return;
    slot.Stop();
    slot = host->Run(std::move(routine));
}

static Routine CoShake(Handle<Node> target, float magnitude, float duration, std::function<void(Handle<Node>)> onEnd) {
    const Vec3 home = target->LocalPosition();
    for (float remaining = duration; remaining > 0;) {
        const float x = CFormula::GetRandomRange(-1.0f, 1.0f);
        const float y = CFormula::GetRandomRange(-1.0f, 1.0f);
        // Each offset starts from `home`, so they do not add up. With magnitude 10, duration 2, 1
        // remaining and x at 0.5, the shift is 2.5.
        target->SetLocalPosition(
            {home.x + x * magnitude * remaining / duration, home.y + y * magnitude * remaining / duration, home.z});
        remaining -= Time::Delta();
        co_await CCommonDefine::WaitForEndOfFrameCache;
        // The target may have gone during the wait; `onEnd` is then not called.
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

Routine CUtils::CoroutineThrottleWrap(Routine job, std::function<void()> done) {
    co_await std::move(job);
    if (done) done();
}

Routine CUtils::CoroutineThrottle(Handle<Behaviour> host, int limit, std::vector<Routine> jobs) {
    // A limit of 0 would start nothing and never empty the queue.
    limit = std::max(limit, 1);
    // Shared, because wrappers can still report after this routine has ended.
    const auto running = std::make_shared<int>(0);
    const std::function<void()> done = [running] { --*running; };
    std::deque<Routine> queue(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    std::vector<RoutineHandle> started;
    while (host) {
        // A job that fails never reports that it is done, so it stops counting once its wrapper has ended.
        std::erase_if(started, [](RoutineHandle job) { return !job; });
        *running = std::min(*running, int(started.size()));
        // With two running and one of them failed, one handle is left, so `running` has dropped to
        // 1 and a place is free.
        if (queue.empty() && *running <= 0) co_return;

        while (*running < limit && !queue.empty()) {
            // Counted before the start, so that a job finishing inside `Run` has a place to give
            // back.
            ++*running;
            Routine job = std::move(queue.front());
            queue.pop_front();
            if (const RoutineHandle handle = host->Run(CoroutineThrottleWrap(std::move(job), done)))
                started.push_back(handle);
        }
        co_await NextFrame();
    }
}
