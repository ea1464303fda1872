/*
 * Keeps the door's effects stopped from its creation until a player unit enters the trigger during
 * the move state, then plays them with the tweens.
 */
#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "battle/units/pass.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "ui/controls/tween.h"

void CDoor::OnCreated() {
    for (const Handle<ParticleSystem>& effect : m_Effects)
        if (effect) effect->StopAndClear(true);
}

void CDoor::OnTriggerEnter(Handle<Collider> other) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    // Further units of the team stop at isOpen; Open() itself has no such check, so calling it
    // directly replays everything.
    if (isOpen || !other || !scene || scene->GetCurrentState() != BATTLE_STATE::MOVE) return;
    const Handle<CCharacterBattle> unit = other->GetComponentInParent<CCharacterBattle>();
    if (!unit || unit->TeamType != TEAM_TYPE::USER) return;
    Open();
}

void CDoor::Open() {
    for (const Handle<CTween>& tween : GetComponentsInChildren<CTween>(true))
        if (tween) tween->Play(true);
    for (const Handle<ParticleSystem>& effect : m_Effects)
        if (effect) effect->Play(true);
    isOpen = true;
}
