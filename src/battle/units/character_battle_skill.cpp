#include "battle/units/character_battle.h"
#include "engine/pending.h"

void CCharacterBattle::EventSkillFinish() { Pending("CCharacterBattle::EventSkillFinish"); }
