#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"

#include <functional>

REFLECT_ENUM(BATTLE_STATE, int, NONE, ENTRY, SCENARIO, MOVE, ENTRY_BOSS, ENTRY_PVP, ENTRY_PVPREALTIME, BATTLE, RESULT,
             RESULT_PVP, RESULT_PVPREALTIME)

class CStateMachine;

/// One phase of a scene's flow. Made with `MakeShared`.
class CState : public EnableShared<CState> {
public:
    CState(BATTLE_STATE type, Handle<CStateMachine> machine) : m_StateMachine(machine), m_StateType(type) {}
    virtual ~CState() = default;

    BATTLE_STATE StateType() const { return m_StateType; }

    /// These two run the one-shot callbacks, so an override calls them.
    virtual void OnStart();
    virtual void OnEnd();
    virtual void OnUpdate() {}

    /// The routine runs on the machine, and a change of state does not stop it.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle routine) { routine.Stop(); }

    /// Each runs once, at the next start or end, and is cleared afterwards even if it set a new one.
    std::function<void(CState&)> OnStartActionEvent;
    std::function<void(CState&)> OnEndActionEvent;

protected:
    const Handle<CStateMachine> m_StateMachine;
    /// Only the state itself may change its type; the machine keeps the type it had when it became current.
    BATTLE_STATE m_StateType;

private:
    void RunOnce(std::function<void(CState&)>& action);
};

/// Updates its current state once a frame.
class CStateMachine : public Behaviour {
public:
    /// Ends the current state and starts this one, even if they are the same. Gives the state that is current
    /// afterwards, which is a later one if the start changed it again.
    Shared<CState> ChangeState(Shared<CState> state);

    BATTLE_STATE PrevStateType() const { return m_PrevStateType; }
    BATTLE_STATE CurStateType() const { return m_CurStateType; }
    const Shared<CState>& CurState() const { return m_CurState; }

private:
    void Update() override;

    BATTLE_STATE m_PrevStateType = BATTLE_STATE::NONE;
    BATTLE_STATE m_CurStateType = BATTLE_STATE::NONE;
    Shared<CState> m_CurState;

    REFLECT(CStateMachine)
};
