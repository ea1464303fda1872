#pragma once

#include "base/reflect.h"
#include "engine/animation/animator.h"

/// Sits on the chain-ready pose's state: the unit holds what its clips raise while the hand is up, and replays it
/// when the hand comes down. The unit answers both messages.
class CStateMachineChainReady : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override;

    REFLECT(CStateMachineChainReady)
};
