#pragma once

#include "base/handle.h"
#include "battle/rules/formula.h"
#include "data/battle/skill_enums.h"

#include <algorithm>
#include <string>
#include <vector>

class CCharacterBattle;

/// What one action of the current turn did: the skill, whom it hit, and what the units it hit took. The acting unit
/// keeps the skill's side of it, each unit hit keeps its own side.
class CSkillRecord {
public:
    CSkillRecord() { Reset(); }

    /// Everything back to its default, except the damage counted against the current skill factor's cap.
    void Reset() {
        const int factorDamage = ReceiveCurrentFactorDamage;
        *this = CSkillRecord(NoReset{});
        ReceiveCurrentFactorDamage = factorDamage;
    }

    void AddDamagedList(CCharacterBattle* unit) {
        if (!IsExistDamagedList(unit)) DamagedList.emplace_back(unit);
    }
    bool IsExistDamagedList(const CCharacterBattle* unit) const {
        return std::ranges::any_of(DamagedList, [unit](const Handle<CCharacterBattle>& u) { return u == unit; });
    }
    void ResetDamagedList() { DamagedList.clear(); }
    bool IsNonMissAttack() const {
        return DamageRateType != DAMAGE_RATE_TYPE::NONE && DamageRateType != DAMAGE_RATE_TYPE::MISSED &&
               DamageRateType != DAMAGE_RATE_TYPE::INVINCIBLE;
    }
    /// Whether the unit that last hit `damaged` did so with a skill of that team and range (`NONE` matches any).
    bool IsCheckHitAttackType(CCharacterBattle* damaged, SKILL_TARGET_TEAM_TYPE teamType,
                              SKILL_RANGE_TYPE rangeType) const;

    bool IsTurnOwner = false;
    bool IsCounter = false;
    bool IsPlayingSkill = false;
    bool IsCritical = false;
    bool IsDefaultDamageRateType = false;
    bool IsSealCounter = false;
    bool IsSealCounterMyTeam = false;
    SKILL_TYPE SkillType = SKILL_TYPE::SKT_NONE;
    SKILL_TARGET_TEAM_TYPE SkillTargetTeamType = SKILL_TARGET_TEAM_TYPE::NONE;
    SKILL_RANGE_TYPE SkillRangeType = SKILL_RANGE_TYPE::NONE;
    int SkillFactor = 0;
    std::vector<Handle<CCharacterBattle>> DamagedList;  ///< Each once, in the order first hit.
    int KillCount = 0;
    bool IsAdditiveAction = false;
    bool IsMemberAdditiveAction = false;
    bool IsUseDemiAsteRevive = false;
    bool IsCheckTurnOwnerPassive = false;
    bool IsRunRevivalPassive = false;
    bool IsRunFirstSkillToHighestAtkOnTurnEndTeam = false;
    DAMAGE_RATE_TYPE DamageRateType = DAMAGE_RATE_TYPE::NONE;
    int DamageRate = 0;
    Handle<CCharacterBattle> HitAttacker;
    Handle<CCharacterBattle> HitCounter;
    bool IsDebuffAttack = false;
    Handle<CCharacterBattle> DebuffAttacker;
    int ReceivedDamage = 0;
    int ReceivedAdditionalDamage = 0;
    bool IsResist = false;
    std::string DamageRateInfoLog;
    int ReceiveMaxDamage = 0;
    int ReceiveCurrentFactorDamage = 0;
    int TotalSkillFactor = 0;
    int CurrentSkillFactor = 0;
    int SkillLimitMaxDamage = -1;
    int SkillLimitCurrentDamage = 0;
    int Vampiric = 0;
    int HitRecovery = 0;
    bool IsVampiricApplied = false;
    bool IsHitRecoveryApplied = false;
    int SharedDamage = 0;
    int MultiSharedDamage = 0;
    int Heal = 0;
    int ReviveHP = 0;
    bool IsRemoveBuff = false;
    bool IsRemoveDebuff = false;
    bool IsPlayDOTSound = false;
    bool IsPlayDOTImmediateSound = false;

private:
    struct NoReset {};
    explicit CSkillRecord(NoReset) {}
};
