/*
 * Keeps the kill record of a battle: the IDs of the fallen in one running list, and their
 * positions per wave. StartKillCheck must open a wave before AddKillEnemy can file positions under
 * it, since the newest index of m_SpawnIDList is the key that links the two.
 */
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/characters/character_data.h"

#include <algorithm>

namespace {

/// The pack of the wave being fought, or null outside a battle.
Shared<CSpawnPack> CurrentSpawnPack() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene ? scene->CurrentSpawnPack() : nullptr;
}

}  // namespace

void CBattleManager::StartKillCheck() {
    const Shared<CSpawnPack> pack = CurrentSpawnPack();
    // Outside a battle the wave is filed under spawn ID 0. The first wave gets key 0, the second
    // key 1.
    m_SpawnIDList.push_back(pack ? pack->SpawnID() : 0);
    m_dicKillEnemyPos.insert_or_assign(int(m_SpawnIDList.size()) - 1, std::vector<uint8_t>{});
}

void CBattleManager::AddKillEnemy(CCharacterBattle* unit) {
    if (!unit) return;
    m_KillEnemyList.push_back(unit->ID());
    if (const Shared<CSpawnPack> pack = CurrentSpawnPack()) {
        const uint8_t position = pack->GetPos(unit);
        // A position is noted once per wave, while m_KillEnemyList above takes each kill. Before
        // the first StartKillCheck the key is -1 and nothing is found.
        if (std::vector<uint8_t>* wave = m_dicKillEnemyPos.Find(int(m_SpawnIDList.size()) - 1);
            wave && std::ranges::find(*wave, position) == wave->end())
            wave->push_back(position);
    }
    const CDungeonScene* scene = CDungeonScene::Instance();
    const DUNGEON_MODE mode =
        scene && scene->DungeonTemplet ? scene->DungeonTemplet->DungeonMode : DUNGEON_MODE::DM_NORMAL;
    if ((CDungeonDataManager::IsGold(mode) || CDungeonDataManager::IsExp(mode)) && unit->CharacterData)
        CDungeonScene::Instance()->UpdateExpKillCount(m_KillEnemyList, unit->CharacterData->Type());
}

bool CBattleManager::IsMonsterAllKill() const { return int(m_KillEnemyList.size()) >= TotalSpwanEnemyCount; }
