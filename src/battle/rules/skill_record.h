#pragma once

#include "base/handle.h"
#include "battle/rules/formula.h"
#include "data/battle/skill_enums.h"

#include <string>
#include <vector>

class CCharacterBattle;
struct WSTurnRecord;

/// What happened to one unit during one action: the skill it used and whom it hit, or how an incoming hit was rated
/// and what it cost. The acting unit's record holds the first kind, each defender's record the second.
class CSkillRecord {
public:
    /// The member defaults are those of `Reset`.
    CSkillRecord() = default;

    /// Everything back to its default, except `ReceiveCurrentFactorDamage`, which the damage formula zeroes itself
    /// when a new cap starts.
    void Reset();

    /// Each unit once, in the order first hit.
    void AddDamagedList(CCharacterBattle* unit);
    bool IsExistDamagedList(const CCharacterBattle* unit) const;
    void ResetDamagedList() { DamagedList.clear(); }

    /// The hit was rolled and is neither missed nor stopped by invincibility.
    bool IsNonMissAttack() const;
    /// Whether the last attacker of `damaged` hit it with a skill aimed at `teamType` (any when `NONE`) with range
    /// `rangeType` (any when `NONE`). Asked of the damaged unit's own record.
    bool IsCheckHitAttackType(const CCharacterBattle* damaged, SKILL_TARGET_TEAM_TYPE teamType,
                              SKILL_RANGE_TYPE rangeType) const;
    /// Whether the last attacker of `damaged` hit it with a chain strike.
    bool IsCheckHitAttackSkillChain(const CCharacterBattle* damaged) const;

    void GetLog(WSTurnRecord& record) const;
    void CheckDamageBuffRateDebug(std::string_view) const {}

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
    std::vector<Handle<CCharacterBattle>> DamagedList;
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
    std::string DamageRateInfoLog;  ///< Nothing fills it yet.
    int ReceiveMaxDamage = 0;
    int ReceiveCurrentFactorDamage = 0;
    int TotalSkillFactor = 0;
    int CurrentSkillFactor = 0;
    int SkillLimitMaxDamage = -1;  ///< -1 until the per-turn limit has been applied to this skill.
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
    /// Whether any record of the last attacker hit `damaged` and satisfies `test`.
    template <typename Test>
    bool AttackerRecordHit(const CCharacterBattle* damaged, Test test) const;
};
