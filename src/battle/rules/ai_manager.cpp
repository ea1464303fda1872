/*
 * Keeps two pieces of targeting state for automatic play: the one enemy marked as the automatic
 * target, and a list of rules that bind an attacker's id to a target id for some turns. The marker
 * on the HUD follows the first, so a change stores the handle and then refreshes the display. The
 * mapping from AI type to buff type serves the choice of skills and targets.
 */
#include "battle/rules/ai_manager.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "ui/battle/hud.h"

BUFF_TYPE CAIManager::AITypeToBuffType(AI_TYPE type) {
    switch (type) {
        case AI_TYPE::BURN: return BUFF_TYPE::BT_DOT_BURN;
        case AI_TYPE::BLEED: return BUFF_TYPE::BT_DOT_BLEED;
        case AI_TYPE::POISON: return BUFF_TYPE::BT_DOT_POISON;
        case AI_TYPE::LIGHTNING: return BUFF_TYPE::BT_DOT_LIGHTNING;
        case AI_TYPE::CURSE: return BUFF_TYPE::BT_DOT_CURSE;
        case AI_TYPE::FREEZE: return BUFF_TYPE::BT_FREEZE;
        case AI_TYPE::STONE: return BUFF_TYPE::BT_STONE;
        case AI_TYPE::STUN: return BUFF_TYPE::BT_STUN;
        case AI_TYPE::DOT_2000092: return BUFF_TYPE::BT_DOT_2000092;
        default: return BUFF_TYPE::BT_NONE;
    }
}

void CAIManager::ShowAutoTargetMarker(bool on) const {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene || !scene->Hud) return;
    if (on)
        scene->Hud->CreateAutoTargetEffect(AutoTarget.Get());
    else
        scene->Hud->RemoveAutoTargetEffect();
}

void CAIManager::SetAutoTarget(CCharacterBattle* enemy) {
    if (!enemy || AutoTarget.Get() == enemy || !enemy->IsAlive()) return;
    if (AutoTarget) RemoveAutoTarget(AutoTarget.Get());
    AutoTarget = Handle<CCharacterBattle>(enemy);
    // The handle has to be stored first, because the marker is created from AutoTarget.
    ShowAutoTargetMarker(true);
}

void CAIManager::RemoveAutoTarget(CCharacterBattle* unit) {
    if (!unit || AutoTarget.Get() != unit) return;
    AutoTarget = {};
    ShowAutoTargetMarker(false);
}

void CAIManager::TurnOffAutoTarget() {
    AutoTarget = {};
    ShowAutoTargetMarker(false);
}

void CAIManager::AddEnemyCustomTargetPlay(int enemyID, int targetID, int turns) {
    if (!CustomTargetDataList) CustomTargetDataList.emplace();
    // The list holds one rule per attacker: a second call for the same id overwrites its target
    // and turns.
    for (const Shared<CEnemyCustomTargetPlay>& rule : *CustomTargetDataList) {
        if (rule->Attacker != enemyID) continue;
        rule->Update(targetID, turns);
        return;
    }
    CustomTargetDataList->push_back(MakeShared<CEnemyCustomTargetPlay>(enemyID, targetID, turns));
}
