#include "battle/units/character_battle.h"
#include "battle/flow/dungeon_scene.h"
#include "engine/pending.h"
#include "player/characters/character_data.h"

CCharacterBattle::CCharacterBattle() = default;

void CCharacterBattle::Initialize(Shared<CCharacterData>, TEAM_TYPE, float, bool, float, int, int, bool, int) {
    Pending("CCharacterBattle::Initialize");
}

void CCharacterBattle::OnCreated() { Pending("CCharacterBattle::OnCreated"); }

void CCharacterBattle::PhysicsUpdate() { Pending("CCharacterBattle::PhysicsUpdate"); }

void CCharacterBattle::Update() { Pending("CCharacterBattle::Update"); }

void CCharacterBattle::UpdateTick(bool) { Pending("CCharacterBattle::UpdateTick"); }

CTeam* CCharacterBattle::GetTeam() const {
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return nullptr;
    switch (TeamType) {
        case TEAM_TYPE::USER: return &scene->m_UserTeam;
        case TEAM_TYPE::ENEMY: return &scene->m_EnemyTeam;
    }
    return nullptr;
}

CTeam* CCharacterBattle::GetEnemyTeam() const {
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return nullptr;
    switch (TeamType) {
        case TEAM_TYPE::USER: return &scene->m_EnemyTeam;
        case TEAM_TYPE::ENEMY: return &scene->m_UserTeam;
    }
    return nullptr;
}
