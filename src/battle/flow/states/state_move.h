#pragma once

#include "base/handle.h"
#include "foundation/state_machine.h"

class CCharacterBattle;

/// The team walks to the next battle position while the wave's enemies spawn.
class CStateMove : public CState {
public:
    REFLECT_NESTED_ENUM(SUB_STATE, int, MOVE = 0, SPAWN = 1, FINISH = 2)

    using CState::CState;

    void OnStart() override;
    void OnEnd() override;
    void OnUpdate() override;

    Handle<CCharacterBattle> FocusedCharacter;  ///< The member whom the camera follows.
    SUB_STATE CurSubState = SUB_STATE::MOVE;
    bool IsSamePositionNextWave = false;
};
