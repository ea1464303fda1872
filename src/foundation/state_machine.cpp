/*
 * Runs a scene's states: a change ends the old state, makes the new one current and then starts
 * it, and the base start and end fire the one-shot callbacks.
 */
#include "foundation/state_machine.h"

#include "foundation/debug.h"

void CState::OnStart() { RunOnce(OnStartActionEvent); }

void CState::OnEnd() { RunOnce(OnEndActionEvent); }

void CState::RunOnce(std::function<void(CState&)>& action) {
    // Emptied before the call, so a callback that leads back here does not run twice.
    if (const auto taken = std::exchange(action, nullptr)) taken(*this);
    action = nullptr;
}

RoutineHandle CState::StartCoroutine(Routine routine) { return m_StateMachine->Run(std::move(routine)); }

Shared<CState> CStateMachine::ChangeState(Shared<CState> state) {
    if (!state) {
        CDebug::LogError("ChangeState : no state");
        return m_CurState;
    }

    m_PrevStateType = CurStateType();
    // The local copy keeps the old state alive if its end or callback replaces `m_CurState`.
    if (const Shared<CState> ending = m_CurState) ending->OnEnd();
    m_CurState = state;
    m_CurStateType = state->StateType();
    state->OnStart();
    return m_CurState;
}

void CStateMachine::Update() {
    if (const Shared<CState> state = m_CurState) state->OnUpdate();
}
