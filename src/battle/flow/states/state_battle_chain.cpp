#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/units/character_battle.h"
#include "engine/pending.h"
#include "player/characters/character_data.h"

// Skill chains: the side pays 100 chain points, and its chain order strikes one after another.

void CStateBattle::StartSkillChain() {
    CCharacterBattle* unit = ActiveCharacter.Get();
    CTeam* team = unit ? unit->GetTeam() : nullptr;
    if (!team) return;
    ChainType = CHAIN_TYPE::SKILL_CHAIN;
    ChainSequence = 0;
    team->SetCP(team->CP() - 100);
    unit->SetTurnEffect(false);
    m_StrikerList = team->GetChainSequenceList();
    Pending("gathering the enemies for a chain and its cut-in");
    CTeam* enemy = unit->GetEnemyTeam();
    CallChainStriker(enemy ? enemy->GetCharacterAttackTarget(unit) : nullptr);
}

void CStateBattle::CallChainStriker(CCharacterBattle* target) {
    if (m_StrikerList.empty() || (target && target->IsBoss() && !target->IsAlive())) return;
    const Handle<CCharacterBattle> striker = m_StrikerList.front();
    m_StrikerList.erase(m_StrikerList.begin());
    if (!striker) return CallChainStriker(target);
    OnActivate(striker.Get(), false);
    striker->SetReservedSkillType(ChainSequence < 3 ? SKILL_TYPE::SKT_STRIKE_GROUND : SKILL_TYPE::SKT_STRIKE_FINISH);
    ++ChainSequence;
    striker->TargetCharacter = Handle<CCharacterBattle>(target);
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}

// Backup chains: a call-backup buff brings in the strongest members of the caller's side.

void CStateBattle::StartBackupChain(CCharacterBattle* caller, int strikerCount, CCharacterBattle* target) {
    CTeam* team = caller ? caller->GetTeam() : nullptr;
    if (!team) return;
    ChainType = CHAIN_TYPE::BACKUP_CHAIN;
    ChainSequence = 0;
    m_StrikerList.clear();
    for (CCharacterBattle* candidate : team->GetCharacterBestAttack(caller)) {
        if (int(m_StrikerList.size()) >= strikerCount) break;
        m_StrikerList.emplace_back(candidate);
    }
    CallBackupStriker(target);
}

void CStateBattle::CallBackupStriker(CCharacterBattle* target) {
    if (m_StrikerList.empty()) return;
    if (CTeam* targetTeam = target ? target->GetTeam() : nullptr; targetTeam && targetTeam->IsAnnihilation()) return;
    const Handle<CCharacterBattle> striker = m_StrikerList.front();
    m_StrikerList.erase(m_StrikerList.begin());
    if (!striker) return CallBackupStriker(target);
    OnActivate(striker.Get(), false);
    striker->SetReservedSkillType(SKILL_TYPE::SKT_BACKUP_GROUND);
    ++ChainSequence;
    striker->TargetCharacter = Handle<CCharacterBattle>(target);
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}

CCharacterBattle* CStateBattle::GetNextStriker() const {
    return m_StrikerList.empty() ? nullptr : m_StrikerList.front().Get();
}

// Extra attacks and counters

void CStateBattle::OnExtraAttack(CCharacterBattle* unit, SKILL_TYPE type) {
    if (!unit) return;
    OnActivate(unit, false);
    unit->SetReservedSkillType(type);
    if (!unit->TargetCharacter || !unit->TargetCharacter->IsAlive()) {
        CTeam* enemy = unit->GetEnemyTeam();
        if (CCharacterBattle* found = enemy ? enemy->GetCharacterAttackTarget(unit) : nullptr;
            found && found->IsAlive())
            unit->TargetCharacter = Handle<CCharacterBattle>(found);
    }
    ChangeSubState(SUB_STATE::TURN_EXTRA);
}

// The ends and starts of skills

void CStateBattle::OnSkillFinish(CCharacterBattle* unit) {
    if (!unit || (CurSubState != SUB_STATE::PLAY_SKILL && CurSubState != SUB_STATE::PLAY_ESCAPE)) return;
    if (unit != ActiveCharacter.Get()) {
        unit->ChangeMovingState(CCharacterBattle::MOVING_STATE::RETURN_ATTACKER);
    } else {
        if (const CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->IsWorldBoss() && unit->UID() == 0) {
            unit->SetVisible(false);
            unit->RemoveHeadUI();
        }
        ChangeSubState(SUB_STATE::RETURN);
    }
    unit->SetStealthMaterial(true);
    CheckOnSkillFinishOther(unit);
}

void CStateBattle::CheckOnSkillFinishOther(CCharacterBattle* unit) {
    const auto notify = [unit](CTeam* team) {
        if (!team) return;
        for (const Handle<CCharacterBattle>& member : std::vector(team->MemberList()))
            if (member && member.Get() != unit && member->IsAlive()) member->EventSkillFinishOther();
    };
    notify(unit->GetTeam());
    notify(unit->GetEnemyTeam());
}

void CStateBattle::OnSkillStartOther(CCharacterBattle* unit) {
    if (unit) CheckOnSkillStartOther(unit);
}

void CStateBattle::CheckOnSkillStartOther(CCharacterBattle* unit) {
    if (CTeam* team = unit->GetTeam())
        for (const Handle<CCharacterBattle>& member : std::vector(team->MemberList()))
            if (member && member.Get() != unit && member->IsAlive()) member->EventSkillStartOtherTeam();
    if (CTeam* enemy = unit->GetEnemyTeam())
        for (const Handle<CCharacterBattle>& member : std::vector(enemy->MemberList()))
            if (member && member->IsAlive()) member->EventSkillStartOtherEnemy();
}
