#include "battle/units/character_battle.h"
#include "engine/pending.h"

void CCharacterBattle::SetDie(bool) { Pending("CCharacterBattle::SetDie"); }

void CCharacterBattle::SetDead() { Pending("CCharacterBattle::SetDead"); }

void CCharacterBattle::SetGhost() { Pending("CCharacterBattle::SetGhost"); }

void CCharacterBattle::SetResurrection(int) { Pending("CCharacterBattle::SetResurrection"); }

void CCharacterBattle::RemoveGhost() { Pending("CCharacterBattle::RemoveGhost"); }

void CCharacterBattle::Remove() { Pending("CCharacterBattle::Remove"); }
