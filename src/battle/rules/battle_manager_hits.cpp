#include "battle/rules/battle_manager.h"
#include "engine/pending.h"

void CBattleManager::ProcessAllRangeAttack() { Pending("CBattleManager::ProcessAllRangeAttack"); }
