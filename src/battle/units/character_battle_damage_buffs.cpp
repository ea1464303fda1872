#include "battle/buffs/buff.h"
#include "battle/units/character_battle.h"
#include "engine/pending.h"

Shared<CBuff> CCharacterBattle::FindBuffWGInvincible(CCharacterBattle*) {
    Pending("CCharacterBattle::FindBuffWGInvincible");
    return nullptr;
}

void CCharacterBattle::FindBuffWGDamageReduce(int&, int&, CCharacterBattle*) {
    Pending("CCharacterBattle::FindBuffWGDamageReduce");
}

int CCharacterBattle::FindBuffEnemyTeamDecreaseDamageRate() {
    Pending("CCharacterBattle::FindBuffEnemyTeamDecreaseDamageRate");
    return 0;
}
