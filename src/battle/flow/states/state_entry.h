#pragma once

#include "base/handle.h"
#include "engine/scene/routine.h"
#include "foundation/state_machine.h"

class Animator;
class CCharacterBattle;

/// The player's team walks in, and one member plays its entry animation.
class CStateEntry : public CState {
public:
    using CState::CState;

    void OnStart() override;
    void OnEnd() override;

    /// From the entry animation's last event.
    void EntryFinish(CCharacterBattle* unit);

    Handle<CCharacterBattle> EntryActor;
};

/// A boss or named enemy is introduced, with its warning.
class CStateEntryBoss : public CState {
public:
    static constexpr float BOSS_WARNING_TIME = 2.0f;

    using CState::CState;

    void OnStart() override;
    void EntryFinish();

    Handle<CCharacterBattle> Boss;

private:
    Routine NoAnimationEntry();
};

/// The two teams of an arena battle are shown before the fight.
class CStateEntryPvp : public CState {
public:
    static constexpr float PVP_ENTRY_TIME = 3.0f;
    static constexpr float PVP_UI_TIME = 1.2f;

    CStateEntryPvp(BATTLE_STATE type, Handle<CStateMachine> machine);

    void OnStart() override;
    void OnEnd() override;
    void EntryFinish();

    Handle<Animator> m_CameraAnimator;  ///< On the battle camera.

private:
    Routine EntrySequenceCoroutine();
};

/// The same for a real-time battle, which first waits for both players.
class CStateEntryPvpRealtime : public CState {
public:
    static constexpr float PVP_ENTRY_TIME = 3.0f;
    static constexpr float PVP_UI_TIME = 1.2f;

    CStateEntryPvpRealtime(BATTLE_STATE type, Handle<CStateMachine> machine);

    void OnStart() override;
    void OnEnd() override;
    void EntryFinish();

    Handle<Animator> m_CameraAnimator;

private:
    Routine StartEntry();
    Routine EntrySequenceCoroutine();
};
