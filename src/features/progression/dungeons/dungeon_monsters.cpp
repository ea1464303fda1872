/*
 * Builds the monster portraits shown for a dungeon by walking its spawn data and turning each
 * monster ID into a slot with level, type and hidden flag. Tower modes are looked up first in a
 * separate spawn table keyed by dungeon ID, and other dungeons, or towers without a row there, go
 * through the spawn groups named in their own record. The helpers append to a list the caller
 * owns, so several waves collect into one list, and the type sort keeps the order of discovery
 * within a type.
 */
#include <algorithm>

#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "ui/team/clear_deck_history.h"

namespace {

using MonsterList = std::vector<Shared<CUIMonsterSlotData>>;

// Compares the ID alone, so with combine on, a monster met at level 10 and again at level 20 keeps
// only its level 10 slot.
bool Listed(const MonsterList& monsters, int monsterID) {
    return std::ranges::any_of(monsters, [monsterID](const auto& slot) { return slot->MonsterId == monsterID; });
}

/// Figures, then the bosses, down to the player's own characters; equal types stay in the order they were found.
void SortByType(MonsterList& monsters) {
    // The order follows the numeric values of CHARACTER_TYPE, highest first, so renumbering that
    // enum reorders the portraits.
    std::ranges::stable_sort(monsters, [](const auto& a, const auto& b) { return a->Type > b->Type; });
}

// A monster without a character record still gets a slot, with the zero type and not hidden.
Shared<CUIMonsterSlotData> MakeSlot(int monsterID, int level, const CDungeonTemplet& dungeon) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(monsterID);
    return MakeShared<CUIMonsterSlotData>(monsterID, level, character ? character->Type : CHARACTER_TYPE{},
                                          CDungeonDataManager::IsHidden(character), dungeon.ID,
                                          dungeon.IsMonsterLevelQuestionMark());
}

}  // namespace

MonsterList CDungeonDataManager::GetDungeonMonsters(Row<CDungeonTemplet> dungeon, bool combine) {
    MonsterList monsters;
    if (!dungeon) return monsters;
    // A tower with no row in the spawn table falls through to the group list below instead of
    // coming back empty.
    if (CExtension::IsTowerModes(dungeon->DungeonMode)) {
        if (const auto spawns = GetTowerSpawInDataList(dungeon->ID)) {
            for (const auto& wave : *spawns)
                for (const auto& [key, ids] : wave)
                    for (const int spawnID : ids) GetDungeonMonstersFromSpawnID(dungeon, spawnID, monsters, combine);
            return monsters;
        }
    }
    // These IDs name spawn groups, whereas the tower table above holds single spawn IDs, hence the
    // two different helpers.
    for (const auto& wave : dungeon->SpawnIDList)
        for (const int groupID : wave)
            GetDungeonMonstersFromSpawnGroupID(dungeon->ID, groupID, monsters, combine, true);
    return monsters;
}

// Empty when no boss is found or the boss has no character record.
std::string CDungeonDataManager::GetDungeonBossName(Row<CDungeonTemplet> dungeon) {
    const auto boss = ClearDeckHistory::FindBoss(dungeon);
    const auto character = boss ? CharacterTables::Instance().GetCharacterTemplet(boss->MonsterId) : nullptr;
    return character ? GetML(character->NameIDSymbol) : "";
}

MonsterList CDungeonDataManager::GetMultipleDungeonMonsters(const std::vector<int>& dungeonIDs, bool combine) {
    MonsterList result;
    for (const int dungeonID : dungeonIDs) {
        for (const auto& slot : GetDungeonMonsters(StageTables::Instance().GetDungeonTemplet(dungeonID), combine)) {
            // The dungeon ID is not compared, so a monster shared by two dungeons keeps the slot,
            // and the DungeonID, of the one listed first. Since slots just added are searched too,
            // repeats within one dungeon also collapse, even with combine off.
            const bool known = std::ranges::any_of(result, [&slot](const auto& other) {
                return other->MonsterId == slot->MonsterId && other->MonsterLevel == slot->MonsterLevel &&
                       other->Type == slot->Type && other->IsHidden == slot->IsHidden;
            });
            if (!known) result.push_back(slot);
        }
    }
    SortByType(result);
    return result;
}

void CDungeonDataManager::GetDungeonMonstersFromSpawnGroupID(int dungeonID, int spawnGroupID, MonsterList& monsters,
                                                             bool combine, bool sortType) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return;
    const auto& group = CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroupList(spawnGroupID);
    if (group.empty()) return;
    for (const auto& spawn : group) {
        for (size_t i = 0; i < spawn->IDs.size(); ++i) {
            // IDs and Levels run in parallel, and 0 marks an empty position. Skipping it by index
            // rather than removing it keeps each level beside its monster; at() throws if Levels
            // is shorter.
            const int monsterID = spawn->IDs[i];
            if (monsterID == 0 || (combine && Listed(monsters, monsterID))) continue;
            monsters.push_back(MakeSlot(monsterID, spawn->Levels.at(i), *dungeon));
        }
    }
    if (sortType) SortByType(monsters);
}

void CDungeonDataManager::GetDungeonMonstersFromSpawnID(Row<CDungeonTemplet> dungeon, int spawnID,
                                                        MonsterList& monsters, bool combine) {
    const auto spawn = CDungeonSpawnTempletContainer::Instance().GetSpawnTemplet(spawnID);
    if (!dungeon || !spawn) return;
    // In this mode every monster shows the dungeon's recommended level, and the spawn's own Levels
    // are not read.
    const bool recommended = dungeon->DungeonMode == DUNGEON_MODE::DM_TOWER_VERY_HARD;
    for (size_t i = 0; i < spawn->IDs.size(); ++i) {
        const int monsterID = spawn->IDs[i];
        if (monsterID == 0 || (combine && Listed(monsters, monsterID))) continue;
        monsters.push_back(MakeSlot(monsterID, recommended ? dungeon->RecommandLevel : spawn->Levels.at(i), *dungeon));
    }
    SortByType(monsters);
}

// Takes a spawn group ID and has no dungeon to refer to, so the slots carry dungeon ID 0 and a
// visible level. It neither merges repeats nor sorts.
void CDungeonDataManager::GetMonstersFromSpawnID(int spawnGroupID, MonsterList& monsters) {
    for (const auto& spawn : CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroupList(spawnGroupID)) {
        for (size_t i = 0; i < spawn->IDs.size(); ++i) {
            const int monsterID = spawn->IDs[i];
            if (monsterID == 0) continue;
            const auto character = CharacterTables::Instance().GetCharacterTemplet(monsterID);
            monsters.push_back(MakeShared<CUIMonsterSlotData>(monsterID, spawn->Levels.at(i),
                                                              character ? character->Type : CHARACTER_TYPE{},
                                                              IsHidden(character), 0, false));
        }
    }
}

const std::vector<OrderedMap<uint8_t, std::vector<int>>>* CDungeonDataManager::GetTowerSpawInDataList(
    int dungeonID) const {
    // Null, whether the table or the row is absent, sends GetDungeonMonsters to the dungeon's own
    // spawn list.
    if (!PveTowerSpawnList) return nullptr;
    const auto spawns = PveTowerSpawnList->Find(dungeonID);
    return spawns ? &spawns->SpawnList : nullptr;
}

// Hidden means listed under either the gold or the experience config entry, whichever dungeon the
// monster stands in.
bool CDungeonDataManager::IsHidden(Row<CCharacterTemplet> character) {
    if (!character) return false;
    for (const auto id : {GAME_CONFIG::GOLD_DUNGEON_HIDDEN_MONSTER, GAME_CONFIG::EXP_DUNGEON_HIDDEN_MONSTER}) {
        const auto config = GameConfigTables::Instance().GetGameConfig(id);
        if (config && std::ranges::find(config->ValueList, character->ID) != config->ValueList.end()) return true;
    }
    return false;
}
