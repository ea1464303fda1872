#include "battle/units/character_battle.h"

#include "battle/buffs/buff.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/unit_scene.h"
#include "data/characters/character_tables.h"
#include "data/templet_manager.h"
#include "engine/pending.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/player.h"

ELEMENT_SUPERIORITY_TYPE CCharacterBattle::CheckElementWin(CCharacterBattle* attacker) {
    if (!attacker || !attacker->CharacterData || !CharacterData) return ELEMENT_SUPERIORITY_TYPE::EQUAL;
    if (attacker->FindBuffElementSuperiority()) return ELEMENT_SUPERIORITY_TYPE::ATTACKER_WIN;
    return CFormula::GetElementSuperiority(attacker->CharacterData->Element(), CharacterData->Element());
}

bool CCharacterBattle::FindBuffElementSuperiority() {
    if (!FindBuffByType(BUFF_TYPE::BT_DMG_ELEMENT_SUPERIORITY)) return false;
    Pending("buff: availability of element superiority");
    return false;
}

bool CCharacterBattle::CheckBurstIsLock(SKILL_TYPE type) {
    if (type == SKILL_TYPE::SKT_BURST_2) return !CharacterData || !CharacterData->IsEnableUseBust2();
    if (type == SKILL_TYPE::SKT_BURST_3) return !CharacterData || !CharacterData->IsEnableUseBust3();
    return false;
}

bool CCharacterBattle::IsBurstSkillSelected() const {
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetCurrentSkill() : nullptr;
    return skill && skill->IsBurstType();
}

bool CCharacterBattle::CanUseStrikeSkill() {
    const CSkillManager* skills = SkillManager();
    return skills && skills->GetSkill(SKILL_TYPE::SKT_STRIKE_AERIAL) &&
           skills->GetSkill(SKILL_TYPE::SKT_STRIKE_GROUND) && CanUseSkill();
}

bool CCharacterBattle::CanUseStrikeFinishSkill() {
    const CSkillManager* skills = SkillManager();
    return skills && skills->GetSkill(SKILL_TYPE::SKT_STRIKE_FINISH) && CanUseSkill();
}

bool CCharacterBattle::CanUseBackupSkill() {
    const CSkillManager* skills = SkillManager();
    return skills && skills->GetSkill(SKILL_TYPE::SKT_BACKUP_AERIAL) &&
           skills->GetSkill(SKILL_TYPE::SKT_BACKUP_GROUND) && CanUseSkill();
}

bool CCharacterBattle::CanUseSkill() const { return CharacterData && IsAlive() && BuffCCType == BUFF_CC_TYPE::NONE; }

AI_TYPE CCharacterBattle::GetSkillAIType(SKILL_TYPE type) const {
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetSkill(type) : nullptr;
    return skill ? skill->AIType() : AI_TYPE::NONE;
}

int CCharacterBattle::GetAPBuffedValue(int cost) {
    int add = 0;
    int rate = 0;
    for (const Shared<CBuff>& buff : m_BuffList) {
        const CBuff* b = buff.Get();
        if (!b) continue;
        const int sign = b->Type() == BUFF_TYPE::BT_AP_INCREASE ? 1 : b->Type() == BUFF_TYPE::BT_AP_DECREASE ? -1 : 0;
        if (sign == 0) continue;
        // The row's value: the stacks of an AP buff do not multiply the cost.
        const int value = b->Templet->Value;
        if (b->ApplyingType() == OPTION_APPLYING_TYPE::OAT_ADD) add += sign * value;
        if (b->ApplyingType() == OPTION_APPLYING_TYPE::OAT_RATE) rate += sign * value;
    }
    return CCommonDefine::ApplyRate(cost + add, rate);
}

void CCharacterBattle::SkillFire() {
    if (!UsingSkill) return;
    UsingSkill->CheckUseTriggerName([this] { return GetUseTriggerName(); });
    const std::string trigger = UsingSkill->m_strCurrentTriggerName;
    if (!trigger.empty() && m_Animator) {
        m_Animator->SetTrigger(trigger);
        return;
    }
    CDebug::LogWarningFormat("trigger name not found : {0}", int(UsingSkill->Type()));
    EventSkillFinish();
}

void CCharacterBattle::EventSkillFinish() {
    CDebug::Log("[BattleLog] EventSkillFinish");
    if (!UnitScene::BattleState()) return;
    Pending("battle state: the end of a skill");
}

// Choosing a skill

bool CCharacterBattle::CanSelectSkill(SKILL_TYPE type) {
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetSkill(type) : nullptr;
    if (skill && skill->IsPassive()) return false;
    return CanUseSkill(type, false);
}

bool CCharacterBattle::CanUseBurstSkill() {
    if (!CanUseSkill() || FindBuffByType(BUFF_TYPE::BT_SILENCE)) return false;
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> entry = skills ? skills->FindBurstEntrySkill() : nullptr;
    return entry && entry->CanUse() && entry->CanBurst(m_nAP, SKILL_TYPE::SKT_BURST_1);
}

SKILL_TYPE CCharacterBattle::CanUseBurstCurrentSkill() {
    if (FindBuffByType(BUFF_TYPE::BT_SILENCE)) return SKILL_TYPE::SKT_NONE;
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> current = skills ? skills->GetCurrentSkill() : nullptr;
    if (!current || !current->IsBurstEntryType()) return SKILL_TYPE::SKT_NONE;
    for (const SKILL_TYPE type : {SKILL_TYPE::SKT_BURST_3, SKILL_TYPE::SKT_BURST_2, SKILL_TYPE::SKT_BURST_1})
        if (current->CanBurst(m_nAP, type) && !CheckBurstIsLock(type)) return type;
    return SKILL_TYPE::SKT_NONE;
}

bool CCharacterBattle::SelectBurstSkill(SKILL_TYPE type) {
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> current = skills ? skills->GetCurrentSkill() : nullptr;
    if (!UnitScene::BattleState() || !current) return false;
    if (type == SKILL_TYPE::SKT_NONE) {
        SetBurstEffect(false);
        const Shared<CSkill> entry = skills->FindBurstEntrySkill();
        type = entry ? entry->Type() : current->Type();
    } else {
        if (!current->CanBurst(m_nAP, type)) return false;
        SetBurstEffect(true);
    }
    Pending("battle state: select the burst skill");
    return true;
}

void CCharacterBattle::SetBurstEffect(bool on) {
    if (on)
        Pending("screen distortion, then the dark scene for every unit");
    else
        DarkSceneEnd(true);
}

void CCharacterBattle::SetStealthMaterial(bool set) {
    if (FindBuffByType(BUFF_TYPE::BT_STEALTHED)) Pending(set ? "character: stealth material" : "character: materials");
}

Shared<CBuff> CCharacterBattle::FindBuffChangeTargetRange() {
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (!buff) continue;
        const BUFF_TYPE type = buff.Get()->Type();
        if (type == BUFF_TYPE::BT_SKILL_RANGE_ALL || type == BUFF_TYPE::BT_SKILL_RANGE_SINGLE) {
            Pending("buff: availability of a range change");
            return nullptr;
        }
    }
    return nullptr;
}

// Using the skill

bool CCharacterBattle::UseSkill() {
    if (CPlayer::IsQTM() || CPlayer::IsQTMDev()) Pending("heads-up display: hide the skill buttons");
    SetBurstEffect(false);
    Pending("character: lower the turn flag");

    if (!TargetCharacter) {
        const bool selfTarget = CharacterData && ReservedSkillType() == SKILL_TYPE::SKT_SECOND &&
                                CTempletManager::Instance().GetCharacterChangeTargetID(
                                    ID(), CHARACTER_CHANGE_TYPE::ON_ACTIVE_SKILL_2, false) != 0;
        if (!selfTarget) return false;
        TargetCharacter = this;
    }
    if (HeadUI) Pending("head gauge: hide during the skill");
    CSkillRecord& record = SkillRecord();
    record.IsPlayingSkill = true;

    // The strike and backup skills follow the target's footing.
    const bool grounded = TargetCharacter->IsGrounded;
    switch (ReservedSkillType()) {
        case SKILL_TYPE::SKT_STRIKE_GROUND:
            if (!grounded) SetReservedSkillType(SKILL_TYPE::SKT_STRIKE_AERIAL);
            break;
        case SKILL_TYPE::SKT_BACKUP_GROUND:
            if (!grounded) SetReservedSkillType(SKILL_TYPE::SKT_BACKUP_AERIAL);
            break;
        case SKILL_TYPE::SKT_STRIKE_FINISH:
            if (!CanUseStrikeFinishSkill())
                SetReservedSkillType(grounded ? SKILL_TYPE::SKT_STRIKE_GROUND : SKILL_TYPE::SKT_STRIKE_AERIAL);
            break;
        default: break;
    }

    CSkillManager* skills = SkillManager();
    UsingSkill = skills ? skills->GetCurrentSkill() : nullptr;
    if (!UsingSkill) {
        CDebug::LogErrorFormat("Skill not Found!! [{0}]", EnumName(ReservedSkillType()));
        return false;
    }
    record.SkillType = UsingSkill->Type();
    record.SkillTargetTeamType = UsingSkill->TargetTeamType();
    record.SkillRangeType = UsingSkill->RangeType();
    record.SkillFactor = skills->GetSkillFactor();
    SetAP(m_nAP + UsingSkill->GainAP());
    UsingSkill->ReleaseTriggerName();
    UsingSkill->CheckUseTriggerName([this] { return GetUseTriggerName(); });
    SetStealthMaterial(false);

    const bool atEnemies = UsingSkill->TargetTeamType() == SKILL_TARGET_TEAM_TYPE::ENEMY;
    if (atEnemies &&
        (record.SkillRangeType == SKILL_RANGE_TYPE::DOUBLE || record.SkillRangeType == SKILL_RANGE_TYPE::DOUBLE_SPEED))
        Pending("team: the second target of a double-range skill");
    Pending("buff creation: skill-start buffs");
    if (UnitScene::BattleState()) Pending("battle state: a skill starts");
    FindBuffChangeTargetRange();
    if (atEnemies) Pending("formulas: the damage rate of each target");

    // An extra action with an active skill keeps that skill's cooldown.
    if (!record.IsAdditiveAction || UsingSkill->IsPassive()) UsingSkill->SetCurrentCool(0);
    if (UsingSkill->IsBurstType()) {
        if (const Shared<CSkill> entry = skills->FindBurstEntrySkill()) {
            entry->SetCurrentCool(0);
            const std::vector<int>& costs = entry->RequireAPList();
            const auto level = size_t(UsingSkill->BurstLevel());
            if (level < costs.size()) SetAP(m_nAP - GetAPBuffedValue(costs[level]));
        }
    }
    if (UsingSkill->CanUseUniqueResource() && UsingSkill->MaxUniqueResource > 0) UsingSkill->SetUniqueResource(0);
    if (BossGauge && TeamType == TEAM_TYPE::ENEMY) Pending("boss gauge: skill buttons");
    if (!UsingSkill->UseJiggleBone()) Pending("character: jiggle bones");

    if (CPlayer::IsQTMSimulator()) {
        SkillSimulation();
        return true;
    }
    EventCameraByType(UsingSkill->FocusType(), 0, Vec3(0));
    if (UsingSkill->ApproachType() == SKILL_APPROACH_TYPE::ROTATE) Pending("character: look at the target");
    if (GetTeam()) Pending("team: pause the buff effects");
    if (UsingSkill->ApproachTime() > 0) {
        ChangeMovingState(MOVING_STATE::APPROACH);
        Pending("character: approach animation");
    } else {
        SkillFire();
    }
    return true;
}

void CCharacterBattle::SkillSimulation() { Pending("simulator: damage estimate of a skill"); }
