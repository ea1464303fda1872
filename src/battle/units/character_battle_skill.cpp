#include "battle/units/character_battle.h"

#include "battle/buffs/buff.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/unit_scene.h"
#include "engine/pending.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"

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
    Pending("skill trigger names of the unit");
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
