#pragma once

#include "engine/scene/behaviour.h"

#include <functional>
#include <vector>

class Animator;
class ParticleSystem;

namespace CExtension {

/// Waits until an animator's state reaches a normalised time or is left. If the state of the moment loops, is fading
/// or is past that time already, the next one is meant. It ends when the animator is gone or disabled.
class AnimatorYieldInstruction {
public:
    using AwaitedByCopy = void;

    AnimatorYieldInstruction(Handle<Animator> animator, float time);
    bool KeepWaiting();

    Handle<Animator> animator;
    int layer = 0;
    float time;
    int initialStateHash = 0;
    float initialNormalizedTime = 0;
    /// The state at the start cannot be the one meant, so the wait first looks for another.
    bool waitForStateChange = false;
    bool hasStarted = false;
    int targetStateHash = 0;
};

/// Waits for that many loops of a looping system; for any other, until `time` if that is given, else while it plays.
struct ParticleYieldInstruction {
    using AwaitedByCopy = void;

    Handle<ParticleSystem> particleSystem;
    float time = 0;
    int loopCount = 0;

    bool KeepWaiting() const;
};

AnimatorYieldInstruction WaitForAnimatorCompletion(Handle<Animator> animator);
AnimatorYieldInstruction WaitForAnimatorPosition(Handle<Animator> animator, float normalizedTime);
AnimatorYieldInstruction WaitForAnimatorTime(Handle<Animator> animator, float seconds);

// There is nothing to wait for on a node without a particle system.

ParticleYieldInstruction WaitForParticleCompletion(Handle<Node> node);
ParticleYieldInstruction WaitForParticleCompletionTime(Handle<Node> node);
ParticleYieldInstruction WaitForParticleLoopCompletion(Handle<Node> node, int loopCount);

/// No routine starts nothing and gives no handle.
RoutineHandle StartCoroutine(Routine routine, Handle<Behaviour> host);
void StopCoroutine(RoutineHandle routine, Handle<Behaviour> host);

/// Replaces the routine in `slot`, unless the host is missing, inactive or disabled.
void StopAndStartCoroutine(Handle<Behaviour> host, RoutineHandle& slot, Routine routine);

/// Whether fewer than `seconds` have passed since `start`, a reading of `Time::RealNow`.
inline bool IsWaitRealtimeSinceStartup(double start, float seconds) { return Time::RealNow() - start < seconds; }

/// Shakes in x and y, less and less, then puts the target back.
RoutineHandle StartShake(Handle<Behaviour> host, Handle<Node> target, float magnitude, float duration,
                         std::function<void(Handle<Node>)> onEnd = {});

}  // namespace CExtension

namespace CUtils {

/// Runs the jobs on the host in their order, at most `limit` at a time. One that fails or is stopped counts as done.
Routine CoroutineThrottle(Handle<Behaviour> host, int limit, std::vector<Routine> jobs);

/// Runs the job to its end, then calls `done`.
Routine CoroutineThrottleWrap(Routine job, std::function<void()> done);

}  // namespace CUtils
