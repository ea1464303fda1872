/*
 * Turns entering and leaving an animator state into two animation events, raised on the animator's
 * own node, so the unit needs no knowledge of the state.
 */
#include "battle/flow/states/chain_ready_behaviour.h"

#include "engine/animation/pose.h"

namespace {

void SendToUnit(Animator& animator, const char* message) {
    detail::RaiseAnimationEvent(animator.GetNode(), AnimationEvent{.Function = message});
}

}  // namespace

void CStateMachineChainReady::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    SendToUnit(animator, "EventResetPostponeEvent");
}

void CStateMachineChainReady::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
    SendToUnit(animator, "EventFlushPostponeEvent");
}
