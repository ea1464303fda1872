#include "battle/buffs/buff.h"

#include "engine/pending.h"

void CBuff::PlayActivateEffect() { Pending("CBuff::PlayActivateEffect"); }

bool CBuff::OnCreate() {
    Pending("CBuff::OnCreate");
    return false;
}

void CBuff::OnTurnStart() { Pending("CBuff::OnTurnStart"); }

void CBuff::OnTurnFinish() { Pending("CBuff::OnTurnFinish"); }

void CBuff::OnBattleFinish() { Pending("CBuff::OnBattleFinish"); }

void CBuff::RemoveEffect() { Pending("CBuff::RemoveEffect"); }
