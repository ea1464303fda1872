#pragma once

#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_position.h"
#include "data/dungeons/dungeon_records.h"

// What a unit asks of the battle around it. Every answer is "no" outside a battle scene.
namespace UnitScene {

inline bool IsMode(DUNGEON_MODE mode) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->DungeonTemplet && scene->DungeonTemplet->DungeonMode == mode;
}

inline bool IsGoldOrExp() { return IsMode(DUNGEON_MODE::DM_GOLD) || IsMode(DUNGEON_MODE::DM_EXP); }

/// Against another player, asynchronous or in real time.
inline bool IsPvpBattle() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && (scene->IsPvp() || scene->IsPvpRealtime());
}

/// The battle position of the current wave, or null.
inline CBattlePosition* CurrentBattlePosition() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene ? scene->CurrentBattlePosition().Get() : nullptr;
}

/// The battle state while it is the current one.
inline CStateBattle* BattleState() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    // The state list is not in value order, so the current state is asked for by its class.
    return scene ? scene->GetCurrentState<CStateBattle>() : nullptr;
}

inline bool IsBattleSubState(CStateBattle::SUB_STATE state) {
    const CStateBattle* battle = BattleState();
    return battle && battle->CurSubState == state;
}

}  // namespace UnitScene
