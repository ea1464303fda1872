#include "battle/units/character_battle.h"
#include "engine/pending.h"
#include "player/characters/character_data.h"

CCharacterBattle::CCharacterBattle() = default;

void CCharacterBattle::Initialize(Shared<CCharacterData>, TEAM_TYPE, float, bool, float, int, int, bool, int) {
    Pending("CCharacterBattle::Initialize");
}

void CCharacterBattle::OnCreated() { Pending("CCharacterBattle::OnCreated"); }

void CCharacterBattle::PhysicsUpdate() { Pending("CCharacterBattle::PhysicsUpdate"); }

void CCharacterBattle::Update() { Pending("CCharacterBattle::Update"); }
