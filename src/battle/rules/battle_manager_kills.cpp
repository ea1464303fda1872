#include "battle/rules/battle_manager.h"

bool CBattleManager::IsMonsterAllKill() const { return int(m_KillEnemyList.size()) >= TotalSpwanEnemyCount; }
