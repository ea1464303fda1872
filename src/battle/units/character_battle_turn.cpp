#include "battle/units/character_battle.h"

#include "battle/buffs/buff.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/unit_scene.h"
#include "engine/pending.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/player.h"

#include <algorithm>

using CCommonDefine::MulPermille;

// The start of a turn

void CCharacterBattle::OnTurn() {
    if (TeamType == TEAM_TYPE::USER && !COption::AutoMode() && m_nHP != 0) Pending("sound: the turn voice of the unit");
    CDebug::Log("set turn owner : " + (CharacterData ? CharacterData->Name() : std::string()));

    IsTurnOwner = true;
    if (CTeam* team = GetTeam())
        for (const Handle<CCharacterBattle>& member : team->MemberList())
            if (member && member->IsAlive()) member->IsTurnOwner = member->UID() == UID();
    if (CTeam* enemies = GetEnemyTeam())
        for (const Handle<CCharacterBattle>& member : enemies->MemberList())
            if (member && member->IsAlive()) member->IsTurnOwner = false;

    ++TurnCount;
    SetActionPoint(0);

    if (CSkillManager* skills = SkillManager()) {
        skills->AddCoolSecond(1);
        skills->AddCoolUltimate(1);
        skills->AddCoolUniquePassive(1);
        skills->AddItemBuffCool();
    }
    if (TeamType == TEAM_TYPE::USER && GetTeam()) Pending("team: chain points for shared elements");
    if (GetEnemyTeam()) Pending("rage: the break of the enemy's over-named unit counts a turn");
    if (SkillManager()) Pending("buff creation: turn buffs");

    // By index: a buff's turn start may remove buffs.
    for (size_t i = 0; i < m_BuffList.size(); ++i)
        if (CBuff* buff = m_BuffList[i].Get()) buff->OnTurnStart();

    if (UnitScene::IsGoldOrExp() && IsAlive() && TeamType == TEAM_TYPE::ENEMY && !IsBoss()) {
        SetRemainTurnCount(m_RemainTurnCount - 1);
        if (m_RemainTurnCount < 1) {
            if (UnitScene::BattleState()) Pending("battle state: the unit escapes");
            return;
        }
    }
    if (m_RageManager) Pending("rage: clear crowd control before rage");
    if (BossGauge) Pending("boss gauge: hit point drain");
    if (CDungeonScene::Instance()) Pending("turn order panel: mark the turn");
    SetTurnEffect(true);
    if (!CPlayer::IsQTMSimulator() && BuffCCType == BUFF_CC_TYPE::NONE) Pending("character: raise the turn flag");
    if (GetTeam()) Pending("team: reset the per-turn damage limits");
}

void CCharacterBattle::ClearBuffCC() {
    for (const BUFF_TYPE type : {BUFF_TYPE::BT_FREEZE, BUFF_TYPE::BT_STONE, BUFF_TYPE::BT_STUN, BUFF_TYPE::BT_AGGRO,
                                 BUFF_TYPE::BT_GOLDEN_CURSE})
        if (FindBuffByType(type)) RemoveBuff(type);
}

void CCharacterBattle::OnTurnExtra() {
    if (!CPlayer::IsQTMSimulator()) Pending("extra turn: sound and screen flash");
}

bool CCharacterBattle::OnCommand() {
    if (!CanUseSkill()) {
        // A unit that cannot act hands the turn on; the battle state goes straight to the return.
        SetReservedSkillType(SKILL_TYPE::SKT_NONE);
        return false;
    }
    if (IsOverNamed() && m_RageManager) {
        Pending("rage: a unit in break cannot act");
    }
    if (CPlayer::IsQTM() || CPlayer::IsQTMDev()) Pending("heads-up display: the unit's skill buttons");
    return true;
}

bool CCharacterBattle::CanUseSkill(SKILL_TYPE type, bool bSelfRevival) {
    if (!bSelfRevival && !CanUseSkill()) return false;
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetSkill(type) : nullptr;
    if (!skill || !skill->CanUse()) return false;
    if ((type == SKILL_TYPE::SKT_SECOND || type == SKILL_TYPE::SKT_ULTIMATE) && FindBuffByType(BUFF_TYPE::BT_SILENCE))
        return false;
    return FindBuffSkillUsingCondition(type);
}

bool CCharacterBattle::FindBuffSkillUsingCondition(SKILL_TYPE type) {
    const Shared<CBuff> buff = FindBuffByType(BUFF_TYPE::BT_SKILL_USING_CONDITION);
    if (!buff || !buff.Get()->Templet->IsCallerSkillType(type)) return true;
    Pending("buff: the condition of a skill-using condition");
    return false;
}

void CCharacterBattle::OnAvoid() {
    PlayBuffEffect({}, this, Symbol("SYS_MISSED"), false, false, false, 0);
    if (SkillManager()) Pending("buff creation: avoid buffs");
}

// The end of an action

void CCharacterBattle::OnReturn(CCharacterBattle* actor, bool& bPlayPassiveSkill) {
    bPlayPassiveSkill = false;
    CSkillRecord& record = SkillRecord();

    if (record.MultiSharedDamage > 0) {
        if (FindBuffByType(BUFF_TYPE::BT_INVINCIBLE)) {
            record.MultiSharedDamage = 0;
            PlayBuffEffect({}, this, Symbol("SYS_BUFF_INVINCIBLE"), false, false, false, 0);
        } else if (!IsDying()) {
            const bool additive = record.IsAdditiveAction;
            OnRevivalMultiSharedDamage();
            if (!additive) Pending("character: small hit reaction");
        }
    }
    if (record.SharedDamage > 0) {
        if (FindBuffByType(BUFF_TYPE::BT_INVINCIBLE)) {
            record.SharedDamage = 0;
            PlayBuffEffect({}, this, Symbol("SYS_BUFF_INVINCIBLE"), false, false, false, 0);
        } else {
            AddHP(-record.SharedDamage);
            if (IsAlive() && m_nHP == 0) {
                SetDie(false);
                if (actor) ++actor->SkillRecord().KillCount;
                if (TeamType == TEAM_TYPE::ENEMY && IsBoss() && GetTeam()) Pending("team: a boss kill");
            }
            Pending("heads-up display: damage number, hit sound and particle");
            record.SharedDamage = 0;
        }
    }
    if (BossGauge) Pending("boss gauge: hit point drain");

    if (IsAlive()) {
        ChangeMovingState(actor == this ? MOVING_STATE::RETURN_ATTACKER : MOVING_STATE::RETURN_DEFENDER);
        return;
    }
    if (!IsDying()) return;
    if (CheckRevival(nullptr)) {
        ChangeMovingState(MOVING_STATE::RETURN_DEFENDER);
        if (CDungeonScene::Instance()) Pending("scene: revival notice");
        return;
    }
    if (FindBuffByType(BUFF_TYPE::BT_REVIVAL_N_RUN_PASSIVE_SKILL) && UnitScene::BattleState()) {
        Pending("battle state: a revival that runs a passive skill");
    }
    SetDead();
}

void CCharacterBattle::OnReturnFinishAll() {
    const int maxHP = CharacterData ? CharacterData->MaxHP() : 0;
    const std::vector<Shared<CSkillRecord>> records = SkillRecordList;
    for (const Shared<CSkillRecord>& shared : records) {
        CSkillRecord& record = *shared.Get();
        if (record.Vampiric > 0 && !record.IsVampiricApplied) {
            record.IsVampiricApplied = true;
            record.Vampiric = std::min(record.Vampiric, MulPermille(maxHP, 250));
            if (AddHP(record.Vampiric) > 0 && CDungeonScene::Instance()) Pending("heads-up display: heal number");
            CDebug::LogWarning("skillRecord.Vampiric : " + std::to_string(record.Vampiric));
        }
        if (record.HitRecovery >= 1 && !record.IsHitRecoveryApplied) {
            record.IsHitRecoveryApplied = true;
            record.HitRecovery = std::min(record.HitRecovery, MulPermille(maxHP, 100));
            if (AddHP(record.HitRecovery) > 0 && CDungeonScene::Instance()) Pending("heads-up display: heal number");
        }
    }
    SetReservedSkillType(SKILL_TYPE::SKT_NONE);
    UsingSkill = nullptr;
    TargetCharacter = {};
    SubTargetCharacter = {};
    IsNoGravity = false;
    if (m_RageManager) Pending("rage: count a turn that is not its own");
}

void CCharacterBattle::OnReturnFinishTurnOwner() {
    if (!CharacterData) return;
    if (IsTurnOwner && !CheckSkillRecord(false, [](const CSkillRecord& r) { return r.IsCheckTurnOwnerPassive; })) {
        CSkillRecord& record = SkillRecord();
        record.IsCheckTurnOwnerPassive = true;
        if (UsingSkill && GetTeam()) Pending("team: chain points of the skill");
        if (CharacterData->KillAP() > 0 && record.KillCount > 0)
            SetAP(m_nAP + CharacterData->KillAP() * record.KillCount);
        if (SkillManager()) Pending("buff creation: turn-end attacker buffs");
        if (!record.IsAdditiveAction && FindBuffAdditiveActionOnTurnEnd())
            Pending("extra turns and extra actions at the turn's end");
    }

    // The turn end.
    if (m_RageManager) Pending("rage: count the turn");
    if (CDungeonScene::Instance()) Pending("turn order panel: end the turn mark");
    for (size_t i = 0; i < m_BuffList.size(); ++i)
        if (CBuff* buff = m_BuffList[i].Get()) buff->OnReturnFinishTurnOwner();
    ClearBuffFinishDuration();
    if (FindBuffResourceCharage()) Pending("skill: unique resource charge");
    UpdateBuffIcon();
    IsChanged = false;
}

void CCharacterBattle::OnReturnFinishAttackerTeam(bool& started) {
    started = false;
    OnReturnFinishAll();
    if (FindBuffByType(BUFF_TYPE::BT_DMG_KILL_COUNT_STACK)) Pending("buff: kill-count stacks");
    if (SkillManager()) Pending("buff creation: turn-end attacker-team buffs");
    if (!CanUseSkill() || SkillRecord().IsMemberAdditiveAction) return;
    if (FindBuffAttackerTeamActionOnTurnEnd()) Pending("team actions at the turn's end");
}

void CCharacterBattle::OnReturnFinishDefenderTeam() {
    OnReturnFinishAll();
    CSkillRecord& record = SkillRecord();
    if (record.HitAttacker && CharacterData) {
        if (CharacterData->HitAP() > 0) SetAP(m_nAP + CharacterData->HitAP());
        if (FindBuffResourceCharage()) Pending("skill: unique resource charge");
    }
    if (FindBuffByType(BUFF_TYPE::BT_DMG_KILL_COUNT_STACK)) Pending("buff: kill-count stacks");
    if (!CharacterData || !SkillManager()) return;
    Pending("buff creation: turn-end defender buffs");
    if (!CanUseSkill()) return;
    Pending("counters at the turn's end");
}

// End-of-turn buff searches

namespace {

bool IsTypeIn(const CBuff& buff, std::initializer_list<BUFF_TYPE> types) {
    return std::ranges::find(types, buff.Type()) != types.end();
}

}  // namespace

Shared<CBuff> CCharacterBattle::FindBuffAdditiveActionOnTurnEnd() {
    using enum BUFF_TYPE;
    for (const Shared<CBuff>& buff : m_BuffList)
        if (buff &&
            IsTypeIn(*buff.Get(), {BT_ADDITIVE_TURN, BT_EXTRA_ATTACK_ON_TURN_END, BT_RUN_PASSIVE_SKILL_ON_TURN_END,
                                   BT_RUN_ACTIVE_SKILL_ON_TURN_END, BT_RUN_ACTIVE_SKILL_ON_TURN_END_LOWEST_HP})) {
            Pending("buff: availability of an end-of-turn action");
            return nullptr;
        }
    return nullptr;
}

Shared<CBuff> CCharacterBattle::FindBuffAttackerTeamActionOnTurnEnd() {
    using enum BUFF_TYPE;
    for (const Shared<CBuff>& buff : m_BuffList)
        if (buff && IsTypeIn(*buff.Get(), {BT_RUN_PASSIVE_SKILL_ON_TURN_END_TEAM,
                                           BT_RUN_PASSIVE_SKILL_ON_TURN_END_TEAM_IGNORE_SEAL_ADDITIVE,
                                           BT_RUN_FIRST_SKILL_TO_HIGHEST_ATK_ON_TURN_END_TEAM})) {
            Pending("buff: availability of an end-of-turn team action");
            return nullptr;
        }
    return nullptr;
}

Shared<CBuff> CCharacterBattle::FindBuffResourceCharage() {
    if (!FindBuffByType(BUFF_TYPE::BT_RESOURCE_CHARGE)) return nullptr;
    Pending("buff: availability of a resource charge");
    return nullptr;
}

bool CCharacterBattle::CheckSealAdditiveAttack() {
    if (!FindBuffByType(BUFF_TYPE::BT_SEAL_ADDITIVE_ATTACK)) return false;
    CDebug::LogWarning("seal additive attack by BT_SEAL_ADDITIVE_ATTACK owner : " +
                       (CharacterData ? CharacterData->Name() : std::string()));
    return true;
}

// The end of a turn and of the battle

void CCharacterBattle::OnTurnFinish() {
    // A copy runs: the callback may replace itself, and is cleared all the same.
    if (const auto callback = OnTurnFinishCallBack) callback(*this);
    for (size_t i = 0; i < m_BuffList.size(); ++i)
        if (CBuff* buff = m_BuffList[i].Get()) buff->OnTurnFinish();
    OnTurnFinishCallBack = nullptr;
    ResetSkillRecordList();
    if (GetTeam()) Pending("team: show the buff effects again");
}

void CCharacterBattle::OnBattleFinish() {
    for (size_t i = 0; i < m_BuffList.size(); ++i)
        if (CBuff* buff = m_BuffList[i].Get()) buff->OnBattleFinish();
}
