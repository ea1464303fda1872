#include "battle/rules/battle_manager.h"

#include "battle/units/character_battle.h"
#include "engine/log.h"

void CBattleManager::PhysicsUpdate() {
    for (const auto& [uid, character] : m_dicCharacterList)
        if (character) character->ClearCollisionChecked();
    if (IsAllRangeAttack) ProcessAllRangeAttack();
}

void CBattleManager::OnDestroy() {
    Log::Write(LogLevel::Info, "============> OnDestroy " + GetNode()->Name() + " <================");
}
