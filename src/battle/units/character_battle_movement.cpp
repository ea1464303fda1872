#include "battle/units/character_battle.h"
#include "engine/pending.h"

void CCharacterBattle::SetVisible(bool) { Pending("CCharacterBattle::SetVisible"); }

void CCharacterBattle::ProcessGravity() { Pending("CCharacterBattle::ProcessGravity"); }

void CCharacterBattle::ProcessMove() { Pending("CCharacterBattle::ProcessMove"); }
