#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/characters/trust_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/templet_manager.h"
#include "engine/pending.h"
#include "features/trust/trust.h"
#include "player/characters/character_data.h"

// Buffs that the battle's setting gives: the elemental tower's day, the ruin island's weather and exploration team,
// and the trust of each player character.

namespace {

bool IsRuinIslandField(const Row<CDungeonTemplet>& dungeon) {
    return dungeon && (dungeon->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_NORMAL ||
                       dungeon->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS);
}

}  // namespace

void CDungeonScene::CreateBattleStartDungeonSceneBuff(CTeam& team) {
    for (const Handle<CCharacterBattle>& member : std::vector(team.MemberList()))
        if (member) CreateDungeonSceneBuff(member.Get());
}

void CDungeonScene::CreateDungeonSceneBuff(CCharacterBattle* unit) {
    if (!unit) return;
    CreateTowerElemetnalWeakBuff(unit);
    CreateRuinIslandBuff(unit);
    CreateTrustBuff(unit);
}

void CDungeonScene::CreateTowerElemetnalWeakBuff(CCharacterBattle* unit) {
    if (!IsMode(DUNGEON_MODE::DM_TOWER_ELEMENT) || !unit || unit->TeamType != TEAM_TYPE::ENEMY) return;
    Pending("the elemental tower's buffs of the day");
}

void CDungeonScene::CreateRuinIslandBuff(CCharacterBattle* unit) {
    if (!IsRuinIslandField(DungeonTemplet) || !unit) return;
    Pending("the ruin island's weather and team buffs");
}

void CDungeonScene::CreateTrustBuff(CCharacterBattle* unit) {
    if (IsPvp() || IsPvpRealtime() || IsMonadGate()) return;
    if (!unit || unit->TeamType != TEAM_TYPE::USER || !unit->CharacterData) return;
    const Shared<CTrustData> trust = unit->CharacterData->GetTrust();
    if (!trust) return;
    const CTempletManager& tables = CTempletManager::Instance();
    for (const Row<CTrustRewardTemplet>& reward : trust->GetRewardTempletList(unit->CharacterData->FusionLevel > 0)) {
        if (!reward || reward->TrustLevel > trust->Level()) continue;
        for (const int id : reward->RewardBuffIDList) {
            const Row<CTrustBuffTemplet> trustBuff = id != 0 ? tables.GetTrustBuffTemplet(id) : nullptr;
            if (!trustBuff || trustBuff->BuffID.empty()) continue;
            if (const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(trustBuff->BuffID, 1))
                CBuffManager::Instance().CreateBuff(buff, unit, unit, false);
        }
    }
}

void CDungeonScene::RemoveBattleEndDungeonSceneBuff(CTeam& team) {
    for (const Handle<CCharacterBattle>& member : std::vector(team.MemberList()))
        if (member) RemoveRuinIslnadBuff(member.Get());
}

void CDungeonScene::RemoveRuinIslnadBuff(CCharacterBattle* unit) {
    if (!IsRuinIslandField(DungeonTemplet) || !unit) return;
    Pending("removing the ruin island's buffs");
}
