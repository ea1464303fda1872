// The row of monster portraits that a dungeon shows before its battle.

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/templet_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/dungeon_modes.h"

#include <algorithm>

namespace {

using MonsterList = std::vector<Shared<CUIMonsterSlotData>>;

/// Bosses and figures first. Monsters of the same kind keep no particular order.
void SortByType(MonsterList& list) {
    std::ranges::sort(list, [](const auto& a, const auto& b) { return int(a->Type) > int(b->Type); });
}

bool Holds(const MonsterList& list, int monsterID) {
    return std::ranges::any_of(list, [monsterID](const auto& slot) { return slot->MonsterId == monsterID; });
}

void AddSpawn(const CDungeonSpawnTemplet& spawn, const CDungeonTemplet& dungeon, bool recommendedLevel,
              MonsterList& list, bool combine) {
    for (size_t position = 0; position < spawn.IDs.size(); ++position) {
        const int id = spawn.IDs[position];
        if (id == 0 || (combine && Holds(list, id))) continue;
        const auto character = CTempletManager::Instance().GetCharacterTemplet(id);
        const int level = recommendedLevel ? dungeon.RecommandLevel : spawn.Levels[position];
        list.push_back(MakeShared<CUIMonsterSlotData>(id, level, character ? character->Type : CHARACTER_TYPE{},
                                                      CDungeonDataManager::IsHidden(character), dungeon.ID,
                                                      dungeon.IsMonsterLevelQuestionMark()));
    }
}

}  // namespace

MonsterList CDungeonDataManager::GetDungeonMonsters(Row<CDungeonTemplet> dungeon, bool bCombine) {
    MonsterList list;
    if (!dungeon) return list;
    if (CExtension::IsTowerModes(dungeon->DungeonMode))
        if (const auto* spawns = GetTowerSpawInDataList(dungeon->ID)) {
            for (const auto& map : *spawns)
                for (const auto& [key, ids] : map)
                    for (const int id : ids) GetDungeonMonstersFromSpawnID(dungeon, id, list, bCombine);
            return list;
        }
    for (const auto& wave : dungeon->SpawnIDList)
        for (const int group : wave) GetDungeonMonstersFromSpawnGroupID(dungeon->ID, group, list, bCombine, true);
    return list;
}

void CDungeonDataManager::GetDungeonMonstersFromSpawnGroupID(int dungeonID, int spawnGroupID, MonsterList& list,
                                                             bool bCombine, bool bSortType) {
    const auto& templets = CTempletManager::Instance();
    const auto dungeon = templets.GetDungeonTemplet(dungeonID);
    if (!dungeon) return;
    const auto& group = CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroupList(spawnGroupID);
    if (group.empty()) return;
    for (const auto& spawn : group) AddSpawn(*spawn, *dungeon, false, list, bCombine);
    if (bSortType) SortByType(list);
}

void CDungeonDataManager::GetDungeonMonstersFromSpawnID(Row<CDungeonTemplet> dungeon, int spawnID, MonsterList& list,
                                                        bool bCombine) {
    const auto spawn = CDungeonSpawnTempletContainer::Instance().GetSpawnTemplet(spawnID);
    if (!spawn || !dungeon) return;
    AddSpawn(*spawn, *dungeon, dungeon->DungeonMode == DUNGEON_MODE::DM_TOWER_VERY_HARD, list, bCombine);
    SortByType(list);
}

const std::vector<OrderedMap<uint8_t, std::vector<int>>>* CDungeonDataManager::GetTowerSpawInDataList(
    int dungeonID) const {
    if (!PveTowerSpawnList) return nullptr;
    const auto* spawn = PveTowerSpawnList->Find(dungeonID);
    return spawn ? &spawn->SpawnList : nullptr;
}

bool CDungeonDataManager::IsHidden(Row<CCharacterTemplet> character) {
    if (!character) return false;
    const auto& templets = CTempletManager::Instance();
    for (const GAME_CONFIG config :
         {GAME_CONFIG::GOLD_DUNGEON_HIDDEN_MONSTER, GAME_CONFIG::EXP_DUNGEON_HIDDEN_MONSTER}) {
        const auto row = templets.GetGameConfig(config);
        if (row && std::ranges::find(row->ValueList, character->ID) != row->ValueList.end()) return true;
    }
    return false;
}
