#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/characters/character_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/templet_manager.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_mode_panels.h"

#include <algorithm>

// What the turn loop reads and counts on the scene.

CCharacterBattle* CDungeonScene::GetTurnOwnerCharacter() const {
    const auto* battle = GetCurrentState<CStateBattle>();
    return battle ? battle->TurnOwnerCharacter.Get() : nullptr;
}

CCharacterBattle* CDungeonScene::GetActiveCharacter() const {
    const auto* battle = GetCurrentState<CStateBattle>();
    return battle ? battle->ActiveCharacter.Get() : nullptr;
}

void CDungeonScene::SetUserTurnCount(int count) { m_nUserTurnCount = count; }

void CDungeonScene::SetBossTurnCount(int count) { m_nBossTurnCount = count; }

// Turn limits

void CDungeonScene::SetTurnLimitCount(const CDungeonTemplet& dungeon) {
    TurnLimitCount = 0;
    switch (dungeon.DungeonMode) {
        case DUNGEON_MODE::DM_RAID_1:
        case DUNGEON_MODE::DM_RAID_2:
            for (const int id : dungeon.ClearMissionIDList) {
                const Row<CDungeonMissionTemplet> mission = CTempletManager::Instance().GetDungeonMissionTemplet(id);
                if (!mission || mission->Type != DUNGEON_MISSION_TYPE::DMT_COUNT_TURN) continue;
                TurnLimitCount = mission->TypeValue;
                break;
            }
            break;
        case DUNGEON_MODE::DM_GUILD_DUNGEON:
        case DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS:
        case DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS:
        case DUNGEON_MODE::DM_EVENT_CHALLENGE:
        case DUNGEON_MODE::DM_EVENT_BOSS:
        case DUNGEON_MODE::DM_WORLD_BOSS:
        case DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS:
        case DUNGEON_MODE::DM_ADVENTURE_MISSION:
        case DUNGEON_MODE::DM_ADVENTURE_CHALLENGE:
        case DUNGEON_MODE::DM_MONAD_BATTLE_2: Pending("the turn limit of this battle mode"); break;
        default: TurnLimitCount = CDungeonDataManager::GetPveTurnLimit(dungeon.ID); break;
    }
}

bool CDungeonScene::IsTurnOver() const {
    if (TurnLimitCount <= 0 || IsRaidBoss()) return false;
    return (IsWorldBoss() ? m_nBossTurnCount : m_nUserTurnCount) >= TurnLimitCount;
}

bool CDungeonScene::IsPvpTurnPenalty() const {
    if (!IsPvp()) return false;
    return m_nUserTurnCount >= PvpPenaltyTurnCount;
}

void CDungeonScene::UpdatePvpTurnPenalty() {
    const CTempletManager& templets = CTempletManager::Instance();
    ++PvpPenaltyLevel;
    PvpPenaltyTurnCount += templets.GetGameConfigValue(GAME_CONFIG::PVP_ATK_PENALTY_LOOP_TURN);
    PvpPenaltyDmgRate += templets.GetGameConfigValue(GAME_CONFIG::PVP_ATK_PENALTY_DMG_ADD_RATE);
    PvpPenaltyMaxTurnCount = PvpPenaltyTurnCount - m_nUserTurnCount;
    PvpHealReduceRate =
        PvpHealReduceRate == 0
            ? templets.GetGameConfigValue(GAME_CONFIG::PVP_HEAL_PENALTY_REDUCE_RATE)
            : PvpHealReduceRate + templets.GetGameConfigValue(GAME_CONFIG::PVP_HEAL_PENALTY_REDUCE_ADD_RATE);
    PvpHealReduceRate = std::min(PvpHealReduceRate, 1000);
    Log::Info("PvpHealReduceRate : {0}", PvpHealReduceRate);
}

// Team HP and the fallen

float CDungeonScene::GetTeamHpRate(TEAM_TYPE teamType) const {
    const CTeam& team = teamType == TEAM_TYPE::USER ? m_UserTeam : m_EnemyTeam;
    int64_t hp = 0, maxHP = 0;
    for (const Handle<CCharacterBattle>& member : team.MemberList()) {
        if (!member || !member->CharacterData) continue;
        hp += member->HP();
        maxHP += member->CharacterData->MaxHP();
    }
    for (const auto& [uid, held] : team.GhostMemberHp) maxHP += held;
    return maxHP > 0 ? float(hp) / float(maxHP) : 0.0f;
}

void CDungeonScene::UpdatePvpTeamHp(TEAM_TYPE teamType) {
    if (!Hud) return;
    const float rate = GetTeamHpRate(teamType);
    // Each gauge shows only in its own kind of battle.
    Hud->UpdatePvpTeampHp(teamType, rate);
    Hud->UpdatePvpRealtimeTeampHp(teamType, rate);
}

void CDungeonScene::UnLoadDead(TEAM_TYPE teamType, CCharacterBattle* keep) {
    const CTeam& team = teamType == TEAM_TYPE::USER ? m_UserTeam : m_EnemyTeam;
    for (const Handle<CCharacterBattle>& member : std::vector(team.MemberList()))
        if (member && member.Get() != keep && member->IsGhost()) member->RemoveGhost();
}

void CDungeonScene::LoadDead(TEAM_TYPE) { Pending("showing the fallen as targets"); }

namespace {

bool IsInConfigList(GAME_CONFIG id, int characterID) {
    const Row<CGameConfigTemplet> config = CTempletManager::Instance().GetGameConfig(id);
    return config && std::ranges::find(config->ValueList, characterID) != config->ValueList.end();
}

}  // namespace

bool CDungeonScene::IsPveGoldHiddenMonster(int characterID) {
    return IsInConfigList(GAME_CONFIG::GOLD_DUNGEON_HIDDEN_MONSTER, characterID);
}

bool CDungeonScene::IsPveExpHiddenMonster(int characterID) {
    return IsInConfigList(GAME_CONFIG::EXP_DUNGEON_HIDDEN_MONSTER, characterID);
}

Shared<CSpawnPack> CDungeonScene::CurrentSpawnPack() const {
    if (BattlePositionIndex < 0 || BattlePositionIndex >= int(m_BattlePositons.size())) return nullptr;
    const Handle<CBattlePosition>& position = m_BattlePositons[size_t(BattlePositionIndex)];
    if (!position || BattleSequenceIndex < 0 || BattleSequenceIndex >= int(position->m_SpawnPackList.size()))
        return nullptr;
    return position->m_SpawnPackList[size_t(BattleSequenceIndex)];
}

bool CDungeonScene::IsExistDeadMember(TEAM_TYPE teamType) const {
    const CTeam& team = teamType == TEAM_TYPE::USER ? m_UserTeam : m_EnemyTeam;
    const Shared<CCharacterDeck> deck = teamType == TEAM_TYPE::USER ? CPlayer::Deck().GetDeck() : nullptr;
    const Shared<CSpawnPack> pack = teamType == TEAM_TYPE::ENEMY ? CurrentSpawnPack() : nullptr;
    for (size_t i = 0; i < team.MemberList().size(); ++i) {
        if (team.MemberList()[i]) continue;
        if (deck && deck->GetCharacter(int(i)) != 0) return true;
        if (pack && i < pack->m_SpawnDataList.size() && pack->m_SpawnDataList[i] && pack->m_SpawnDataList[i]->m_ID != 0)
            return true;
    }
    return false;
}

// The counters of the gold and experience dungeons

int CDungeonScene::GetKilledMonsterCount(const std::vector<int>& killed) {
    int count = 0;
    for (const int id : killed) {
        const Row<CCharacterTemplet> character = CTempletManager::Instance().GetCharacterTemplet(id);
        if (character && character->Type == CHARACTER_TYPE::CT_MONSTER) ++count;
    }
    return count;
}

void CDungeonScene::UpdatePveDungeonKillCount(const std::vector<int>& killed, CHARACTER_TYPE type) {
    if (type != CHARACTER_TYPE::CT_MONSTER || !Hud) return;
    if (Hud->m_HudPveDungeon) Hud->m_HudPveDungeon->SetMonsterKillCount(GetKilledMonsterCount(killed));
}

void CDungeonScene::UpdateExpKillCount(const std::vector<int>& killed, CHARACTER_TYPE type) {
    if (type != CHARACTER_TYPE::CT_MONSTER || !Hud) return;
    if (Hud->m_HudPveDungeon) Hud->m_HudPveDungeon->SetExpRewardCount(GetKilledMonsterCount(killed));
}

void CDungeonScene::UpdateGoldJackpotCount(const std::vector<int>& killed, int justKilled) {
    if (!IsPveGoldHiddenMonster(justKilled) || !Hud) return;
    if (Hud->m_HudPveDungeon)
        Hud->m_HudPveDungeon->SetGoldRewardCount(int(std::ranges::count_if(killed, IsPveGoldHiddenMonster)));
}

int CDungeonScene::GetSpwanEnemyCount(int battles) const {
    int count = 0;
    for (size_t i = 0; i < BattleSpwanCountList.size() && int(i) < battles; ++i) count += BattleSpwanCountList[i];
    return count;
}
