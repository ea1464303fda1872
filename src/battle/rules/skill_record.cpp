/*
 * Records what one action did to one unit, and answers questions about the last hit on that unit.
 * Such a query starts at the damaged unit's own record, goes through HitAttacker to the attacker's
 * list of records, and looks there for one that names the unit in its DamagedList. The answer
 * therefore depends on both sides having been filled in when the hit landed. GetLog flattens the
 * state into a wire record, with UIDs in place of units.
 */
#include "battle/rules/skill_record.h"

#include "battle/units/character_battle.h"
#include "foundation/type_mappings.h"
#include "net/wire/battle_log_records.h"
#include "player/characters/character_data.h"

#include <algorithm>

namespace {

// 0 stands both for no unit and for a unit without character data.
int64_t LoggedUID(const Handle<CCharacterBattle>& unit) {
    return unit && unit->CharacterData ? unit->CharacterData->UID : 0;
}

}  // namespace

// The surviving value is copied into a default record, so a member added to the class is reset
// without a change here.
void CSkillRecord::Reset() {
    CSkillRecord fresh;
    fresh.ReceiveCurrentFactorDamage = ReceiveCurrentFactorDamage;
    *this = std::move(fresh);
}

void CSkillRecord::AddDamagedList(CCharacterBattle* unit) {
    if (!IsExistDamagedList(unit)) DamagedList.emplace_back(unit);
}

bool CSkillRecord::IsExistDamagedList(const CCharacterBattle* unit) const {
    return std::ranges::any_of(DamagedList,
                               [unit](const Handle<CCharacterBattle>& entry) { return entry.Get() == unit; });
}

bool CSkillRecord::IsNonMissAttack() const {
    // Kinds past the invincible one are hits of their own and count as landed.
    return DamageRateType == DAMAGE_RATE_TYPE::NORMAL || DamageRateType == DAMAGE_RATE_TYPE::CRITICAL ||
           int(DamageRateType) > int(DAMAGE_RATE_TYPE::INVINCIBLE);
}

// A record must list `damaged` and pass `test` itself; two records that each meet one condition do
// not add up. Without an attacker the answer is false.
template <typename Test>
bool CSkillRecord::AttackerRecordHit(const CCharacterBattle* damaged, Test test) const {
    if (!HitAttacker) return false;
    // A snapshot: asking may run while the attacker's list grows.
    const std::vector<Shared<CSkillRecord>> records = HitAttacker->SkillRecordList;
    return std::ranges::any_of(records, [&](const Shared<CSkillRecord>& record) {
        return record && record->IsExistDamagedList(damaged) && test(*record);
    });
}

bool CSkillRecord::IsCheckHitAttackType(const CCharacterBattle* damaged, SKILL_TARGET_TEAM_TYPE teamType,
                                        SKILL_RANGE_TYPE rangeType) const {
    return AttackerRecordHit(damaged, [&](const CSkillRecord& record) {
        // `NONE` is a wildcard for its own side only: `NONE` with a given range still demands that
        // range.
        return (teamType == SKILL_TARGET_TEAM_TYPE::NONE || teamType == record.SkillTargetTeamType) &&
               (rangeType == SKILL_RANGE_TYPE::NONE || rangeType == record.SkillRangeType);
    });
}

bool CSkillRecord::IsCheckHitAttackSkillChain(const CCharacterBattle* damaged) const {
    return AttackerRecordHit(damaged,
                             [](const CSkillRecord& record) { return CExtension::IsSkillChain(record.SkillType); });
}

void CSkillRecord::GetLog(WSTurnRecord& log) const {
    // Clears a reused log first, since DamagedList is appended to below and would otherwise keep
    // old UIDs.
    log = {};
    log.IsTurnOwner = IsTurnOwner;
    log.IsCounter = IsCounter;
    log.IsPlayingSkill = IsPlayingSkill;
    log.IsCritical = IsCritical;
    log.IsDefaultDamageRateType = IsDefaultDamageRateType;
    log.IsSealCounter = IsSealCounter;
    log.IsSealCounterMyTeam = IsSealCounterMyTeam;
    log.SkillType = int(SkillType);
    log.SkillTargetTeamType = int(SkillTargetTeamType);
    log.SkillRangeType = int(SkillRangeType);
    log.SkillFactor = SkillFactor;
    for (const Handle<CCharacterBattle>& unit : DamagedList)
        if (unit) log.DamagedList.push_back(unit->UID());
    log.KillCount = KillCount;
    log.IsAdditiveAction = IsAdditiveAction;
    log.IsMemberAdditiveAction = IsMemberAdditiveAction;
    log.DamageRateType = int(DamageRateType);
    log.DamageRate = std::to_string(DamageRate);
    log.HitAttacker = LoggedUID(HitAttacker);
    log.HitCounter = LoggedUID(HitCounter);
    log.IsDebuffAttack = IsDebuffAttack;
    log.DebuffAttacker = LoggedUID(DebuffAttacker);
    log.ReceivedDamage = ReceivedDamage;
    log.ReceivedAdditionalDamage = ReceivedAdditionalDamage;
    log.ReceivedMaxDamage = ReceiveMaxDamage;
    log.ReceiveCurrentFactorDamage = ReceiveCurrentFactorDamage;
    log.TotalSkillFactor = TotalSkillFactor;
    log.CurrentSkillFactor = CurrentSkillFactor;
    log.Vamparic = Vampiric;
    log.HitRecovery = HitRecovery;
    log.SharedDamage = SharedDamage;
    log.MultiSharedDamage = MultiSharedDamage;
    log.Heal = Heal;
}
