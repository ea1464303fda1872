/*
 * Works out what an attack does to a defender, from the hit type to damage, shares and weak-gauge
 * loss. The functions on plain values hold the arithmetic; those on battle units gather stats and
 * buffs for them and keep results in the units' skill records. CheckDamageRate has to run before
 * CalcDamage, which reads the recorded miss back. CalcDamage also carries running totals across
 * the hits of an attack in the defender's record, so its calls depend on one another.
 */
#include "base/numeric.h"
#include "base/strings.h"
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "data/battle/skill_records.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"

namespace {

constexpr int LowestDamageRate = 300;
constexpr int HighestDotReduction = 900;

// Multiplies first so that small values survive the division, which cuts towards zero. As each
// step cuts, changing the order of steps can change the result.
int64_t ScaleDamage(int64_t value, int64_t by, int64_t over) { return WrappingMul(value, by) / over; }

int64_t ThroughDefence(int64_t damage, int def, int piercePowerRate, int piercePower) {
    // A pierce rate of 1000 or more ignores the defence entirely.
    const int64_t unpierced = piercePowerRate < 1000 ? 1000LL - piercePowerRate : 0;
    // Armour is in thousandths of a defence point. Defence 1000 with a pierce rate of 500 and
    // pierce power 100 leaves 400,000, so damage of 1400 becomes 1000. Piercing beyond the defence
    // makes armour negative and raises the damage; the lower bound keeps the divisor at 1000 or
    // more, never zero.
    const int64_t armour = std::max<int64_t>(-999'000, def * unpierced - piercePower * 1000LL);
    return ScaleDamage(damage, 1'000'000, armour + 1'000'000);
}

DAMAGE_RATE_TYPE DrawOutcome(const CCharacterData& attacker, const CCharacterData& defender) {
    // A hit that is avoided ends here without a critical draw, and a stat below 1 takes no draw at
    // all. The number of draws therefore depends on the stats and the outcome, which both clients
    // must share.
    if (CFormula::CheckProbabilityPermille(defender.Avoid())) {
        CDebug::Log("Avoid!");
        return DAMAGE_RATE_TYPE::MISSED;
    }
    return CFormula::CheckProbabilityPermille(attacker.CriticalRate()) ? DAMAGE_RATE_TYPE::CRITICAL
                                                                       : DAMAGE_RATE_TYPE::NORMAL;
}

}  // namespace

CFormula::HitOutcome CFormula::RollHitType(const CCharacterData& attacker, const CCharacterData& defender,
                                           const AttackSituation& situation) {
    // Tested before invincibility, so the finish attack lands as a normal hit at 1000 without a
    // draw.
    if (situation.IsBossFinishAttack) return {};
    if (situation.IsInvincible) return {DAMAGE_RATE_TYPE::INVINCIBLE, 0};

    DAMAGE_RATE_TYPE type = situation.EarlierOutcome;
    // An additive action repeats the outcome of the earlier attack without drawing again; only
    // when none is recorded does it roll for itself.
    if (!situation.IsAdditiveAction || type == DAMAGE_RATE_TYPE::NONE) {
        // A scripted attack still takes its draws.
        type = DrawOutcome(attacker, defender);
        if (situation.IsScriptedAttack) type = DAMAGE_RATE_TYPE::NORMAL;
    }
    // A miss also leaves with the full 1000, because its reduction is applied later, in CalcHit.
    if (type != DAMAGE_RATE_TYPE::CRITICAL) return {type, 1000};
    // A critical rate of 1800 against a reduction of 300 gives 1500, one and a half times the
    // damage.
    return {type, WrappingSub(attacker.CriticalDMGRate(), defender.EnemyCriticalDamageReduce())};
}

int CFormula::ModifyDamageRate(int rate, const CCharacterData& attacker, const CCharacterData& defender,
                               int additionalDamageRate, int damageReduceRate) {
    // All four changes are added to the rate, not multiplied: 1500 + 200 - 100, then + 100 - 300,
    // gives 1400. The sum is 64 bits wide, so the steps between cannot overflow.
    int64_t modified = int64_t(rate) + additionalDamageRate - damageReduceRate;
    modified = modified + attacker.DMGBoost() - defender.DMGReduceRate();
    return std::max(int(modified), LowestDamageRate);
}

CFormula::HitOutcome CFormula::RollDamageRate(const CCharacterData& attacker, const CCharacterData& defender,
                                              const AttackSituation& situation) {
    HitOutcome outcome = RollHitType(attacker, defender, situation);
    // These two outcomes keep their rate. The lower bound would otherwise lift the 0 of an
    // invincible defender to 300 and let damage through.
    if (situation.IsBossFinishAttack || situation.IsInvincible) return outcome;
    outcome.Rate =
        ModifyDamageRate(outcome.Rate, attacker, defender, situation.AdditionalDamageRate, situation.DamageReduceRate);
    return outcome;
}

ELEMENT_SUPERIORITY_TYPE CFormula::GetElementSuperiority(CHARACTER_ELEMENT_TYPE attacker,
                                                         CHARACTER_ELEMENT_TYPE defender) {
    using enum ELEMENT_SUPERIORITY_TYPE;
    // Elements numbered below CET_LIGHT form a cycle of three. The arithmetic below relies on
    // their values being 0, 1 and 2.
    const bool attackerInCycle = attacker < CHARACTER_ELEMENT_TYPE::CET_LIGHT;
    const bool defenderInCycle = defender < CHARACTER_ELEMENT_TYPE::CET_LIGHT;
    if (attackerInCycle != defenderInCycle) return EQUAL;
    // Outside the cycle, two different elements each win when attacking the other.
    if (!attackerInCycle) return attacker != defender ? ATTACKER_WIN : EQUAL;

    // Each element beats the next, and the last beats the first: for attacker 2, (2 + 1) % 3 is 0,
    // so defender 0 loses.
    if (int(defender) == (int(attacker) + 1) % 3) return ATTACKER_WIN;
    return int(attacker) == (int(defender) + 1) % 3 ? ATTACKER_LOSE : EQUAL;
}

int CFormula::GetElementeryDamageRate(CHARACTER_ELEMENT_TYPE attacker, CHARACTER_ELEMENT_TYPE defender,
                                      const ElementBuffs& buffs) {
    using enum ELEMENT_SUPERIORITY_TYPE;
    // A superiority buff outranks an inferiority buff, and either one replaces the comparison of
    // elements.
    const auto superiority = buffs.Superiority   ? ATTACKER_WIN
                             : buffs.Inferiority ? ATTACKER_LOSE
                                                 : GetElementSuperiority(attacker, defender);
    if (superiority == ATTACKER_WIN) return 1200 + buffs.DamageRate;
    return superiority == ATTACKER_LOSE ? 800 : 1000;
}

int CFormula::CalcHit(const HitTerms& terms, int factor) {
    // The hit's factor is per mille and stays multiplied in until the last line, which keeps
    // precision. Attack 1000 with factor 1000 starts at 1,000,000; defence 1000 without piercing
    // halves it to 500,000, a damage rate of 1500 makes 750,000, an element rate of 1200 makes
    // 900,000, and the last division gives 900.
    int64_t damage = ScaleDamage(int64_t(terms.AttackStat) * factor, terms.SkillFactor, 1000);
    damage = ThroughDefence(damage, terms.Def, terms.PiercePowerRate, terms.PiercePower);
    damage = ScaleDamage(damage, terms.DamageRate, 1000);
    if (terms.IsMarked) damage = ScaleDamage(damage, CCommonDefine::MARKING_DMG_RATE_PERMILLE, 1000);
    damage = ScaleDamage(damage, terms.ElementRate, 1000);
    if (terms.IsMissed) damage = ScaleDamage(damage, CCommonDefine::MISSED_DAMAGE_RATE_PERMILLE(), 1000);
    // The divisor removes two per-mille scales, the hit's factor and the final reduction. A
    // reduction above 1000 turns the product negative, and the minimum of 1 catches that.
    return std::max(1, int(ScaleDamage(damage, 1000LL - terms.FinalReduceRate, 1'000'000)));
}

int CFormula::GetEventDamageFactor(std::string_view eventName, std::string_view parameter) {
    const std::vector<std::string> parts = Split(Replace(parameter, " ", ""), ',');

    if (eventName == "EventAttackStart") {
        const auto hit = BattleTables::Instance().GetDamageTemplet(parts.front());
        // The record's factor is for one hit, so it is multiplied by the hit count: 300 with 3
        // hits gives 900. A count of 0 stands for a single hit.
        if (hit) return hit->DamageFactor * (hit->MaxHitCount == 0 ? 1 : hit->MaxHitCount);
        Log::Error("An attack event names no damage record: {}", parameter);
    } else if (eventName == "EventEffect" && parts.size() >= 2) {
        // The second part is the factor, so "name, 250" gives 250. Text that is not a number
        // counts as 0 and adds nothing.
        const int factor = ParseInt(parts[1]).value_or(0);
        if (factor < 1) return 0;
        CDebug::LogWarningFormat("EventEffect damage factor : {0}", factor);
        return factor;
    }
    return 0;
}

int CFormula::CalcTurnLimitDamage(int limit, int alreadyTaken, int damage) {
    // With a limit of 10,000 and 8,000 taken, a hit of 5,000 is cut to 2,000. Once the limit is
    // passed the room is 0, not negative.
    return std::min(std::max(0, limit - alreadyTaken), damage);
}

int CFormula::CalcDamageDOT(const CCharacterData& attacker, const CCharacterData& defender, int attackRate,
                            int statValue) {
    const int64_t damage = ThroughDefence(int64_t(attackRate) * statValue, defender.Def(), attacker.PiercePowerRate(),
                                          attacker.PiercePower());
    // The cap lets at least a tenth through, however high the reduction. A rate of 500 on a stat
    // of 1000, without defence and with a reduction of 200, gives 400. Unlike a direct hit, the
    // result may be 0.
    return int(ScaleDamage(damage, 1000 - std::min(defender.DMGReduceRate(), HighestDotReduction), 1'000'000));
}

int CFormula::CalcDamageWG(int value, int buffAddend, int buffRate) {
    // Reducing buffs can take the value down to 0 but not below it.
    return std::max(0, CCommonDefine::ApplyRate(WrappingAdd(value, buffAddend), buffRate));
}

void CFormula::CheckDamageRate(CCharacterBattle& attacker, CCharacterBattle& defender) {
    if (!attacker.CharacterData || !defender.CharacterData) return;
    const CDungeonScene* scene = CDungeonScene::Instance();
    CSkillRecord& record = defender.SkillRecord();

    AttackSituation situation;
    situation.IsBossFinishAttack =
        scene && scene->IsWorldBoss() && scene->IsUseWorldBossFinishAttack && attacker.IsBoss();
    situation.IsInvincible = !situation.IsBossFinishAttack && defender.FindBuffByType(BUFF_TYPE::BT_INVINCIBLE);
    situation.IsAdditiveAction = attacker.SkillRecord().IsAdditiveAction;
    // Read before the record is overwritten at the end, since an additive action needs the outcome
    // of the attack it follows.
    situation.EarlierOutcome = record.DamageRateType;
    situation.IsScriptedAttack = scene && ((scene->IsWorldBoss() && scene->IsUseWorldBossSpecialAttack) ||
                                           (scene->IsIrregularInfiltrate() && scene->IsUseInfiltrateSatelliteAttack));

    HitOutcome outcome = RollHitType(*attacker.CharacterData, *defender.CharacterData, situation);
    if (!situation.IsBossFinishAttack && !situation.IsInvincible) {
        // The buff searches come after the draws of the roll: the order of draws is shared with the other client.
        attacker.FindBuffAdditionalDamage(situation.AdditionalDamageRate, &defender);
        defender.FindBuffDamageReduce(situation.DamageReduceRate, &attacker);
        outcome.Rate = ModifyDamageRate(outcome.Rate, *attacker.CharacterData, *defender.CharacterData,
                                        situation.AdditionalDamageRate, situation.DamageReduceRate);
    }
    record.DamageRateType = outcome.Type;
    record.DamageRate = outcome.Rate;
}

void CFormula::AddCheckEnemyTeamDecreaseDamageRate(CCharacterBattle& attacker, int count, int& rate) {
    rate = WrappingAdd(rate, WrappingMul(count, attacker.FindBuffEnemyTeamDecreaseDamageRate()));
}

namespace {

/// The terms of one hit, read from the units in the order in which the formula needs them.
CFormula::HitTerms ReadHitTerms(CCharacterBattle& attacker, CCharacterBattle& defender, int rate) {
    // Needs character data on both units, which CalcDamage checks before it calls.
    CFormula::HitTerms terms;
    terms.AttackStat = attacker.GetAttackStat();
    terms.SkillFactor = attacker.CharacterData->SkillManager().GetSkillFactor();
    terms.PiercePowerRate = attacker.CharacterData->PiercePowerRate();
    terms.PiercePower = attacker.CharacterData->PiercePower();
    terms.Def = defender.CharacterData->Def();
    terms.DamageRate = rate;
    terms.IsMarked = bool(defender.FindBuffByType(BUFF_TYPE::BT_MARKING));
    terms.ElementRate = CFormula::GetElementeryDamageRate(attacker, defender);
    // The miss comes from the defender's record, not from `rate`, which carries no trace of it.
    terms.IsMissed = defender.SkillRecord().DamageRateType == DAMAGE_RATE_TYPE::MISSED;
    defender.GetBuffDamgeFinalReduce(terms.FinalReduceRate, &attacker);
    return terms;
}

/// The sum of the damage factors that the attacker's current clip will deal.
int TotalFactorOfClips(const CCharacterBattle& attacker) {
    const Handle<Animator> animator = attacker.Animator();
    // A total of 0 sends CalcDamage to the factor stored in the attacker's record.
    if (!animator) return 0;
    int total = 0;
    for (const AnimationEvent& event : animator->CurrentEvents())
        total = WrappingAdd(total, CFormula::GetEventDamageFactor(event.Function, event.Argument));
    return total;
}

bool IsWorldBossFinishAttack() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    // Asks for the flag alone, so while it is set CalcDamage applies no turn limit, whoever
    // attacks.
    return scene && scene->IsUseWorldBossFinishAttack;
}

}  // namespace

int CFormula::GetElementeryDamageRate(CCharacterBattle& attacker, CCharacterBattle& defender) {
    // Each buff search runs only where the rule reaches it.
    using enum ELEMENT_SUPERIORITY_TYPE;
    ELEMENT_SUPERIORITY_TYPE superiority = ATTACKER_WIN;
    if (!attacker.FindBuffElementSuperiority()) {
        superiority = attacker.FindBuffElementInferiority()
                          ? ATTACKER_LOSE
                          : GetElementSuperiority(attacker.CharacterData->Element(), defender.CharacterData->Element());
    }
    // The rates 1200, 800 and 1000 also stand in the overload on plain elements, so a change has
    // to be made in both.
    if (superiority == ATTACKER_WIN) return 1200 + attacker.FindBuffElementDamageRate();
    return superiority == ATTACKER_LOSE ? 800 : 1000;
}

CFormula::HitDamage CFormula::CalcDamage(CCharacterBattle& attacker, CCharacterBattle& defender,
                                         const CDamageTemplet& hit, int rate) {
    // A rate of 0, as an invincible defender gets, returns zeros and leaves the running totals
    // untouched.
    if (rate == 0 || hit.DamageFactor == 0) return {};
    if (!attacker.CharacterData || !defender.CharacterData) return {};
    CSkillRecord& record = defender.SkillRecord();

    HitDamage result;
    result.Damage = CalcHit(ReadHitTerms(attacker, defender, rate), hit.DamageFactor);

    // A maximum of 0 marks the first hit of an attack. The whole attack is then computed as if it
    // were one hit with the total factor, and the later hits are measured against that.
    if (record.ReceiveMaxDamage == 0) {
        int total = TotalFactorOfClips(attacker);
        if (total == 0 && attacker.SkillRecord().TotalSkillFactor != 0) total = attacker.SkillRecord().TotalSkillFactor;
        // If the total is still 0, CalcHit gives 1 and the attack closes on this same hit.
        record.ReceiveMaxDamage = CalcHit(ReadHitTerms(attacker, defender, rate), total);
        record.TotalSkillFactor = total;
        record.ReceiveCurrentFactorDamage = 0;
        record.CurrentSkillFactor = 0;
    }

    // A limit of -1 means none, and a skill limit of -1 means not yet set, so the turn's room is
    // claimed once rather than per hit. This has to precede the reset of ReceiveMaxDamage below.
    if (!IsIgnoreTurnLimitDamage(&attacker) && !IsWorldBossFinishAttack() && defender.TurnLimitMaxDamage != -1 &&
        record.SkillLimitMaxDamage == -1) {
        const int allowed =
            CalcTurnLimitDamage(defender.TurnLimitMaxDamage, defender.TurnLimitCurrentDamage, record.ReceiveMaxDamage);
        // The record keeps what is left after sharing, while the turn is charged the full allowed
        // amount. With 2,000 allowed and 300 per mille shared, 1,400 is recorded and 2,000
        // counted.
        record.SkillLimitMaxDamage = CalcCharacterSharedDamage(defender, allowed);
        defender.TurnLimitCurrentDamage = WrappingAdd(defender.TurnLimitCurrentDamage, allowed);
    }

    record.CurrentSkillFactor = WrappingAdd(record.CurrentSkillFactor, hit.DamageFactor);
    // For a whole of 100 and factors 333, 333 and 334, each hit comes to 33. The third reaches
    // 1000, finds 66 + 33 below 100 and is raised to 34.
    if (record.CurrentSkillFactor >= record.TotalSkillFactor) {
        // The last hit makes up for what the others lost to rounding.
        if (WrappingAdd(record.ReceiveCurrentFactorDamage, result.Damage) < record.ReceiveMaxDamage)
            result.Damage = WrappingSub(record.ReceiveMaxDamage, record.ReceiveCurrentFactorDamage);
        record.TotalSkillFactor = 0;
        // Back to 0, so the next hit opens a new attack with fresh totals.
        record.ReceiveMaxDamage = 0;
    }
    record.ReceiveCurrentFactorDamage = WrappingAdd(record.ReceiveCurrentFactorDamage, result.Damage);

    // Both shares are taken after the correction of the last hit, so they include it.
    result.Vampiric = CCommonDefine::MulPermille(result.Damage, attacker.CharacterData->Vampiric());
    result.HitRecovery = CCommonDefine::MulPermille(result.Damage, defender.CharacterData->HitHPRecovery());
    return result;
}

bool CFormula::IsIgnoreTurnLimitDamage(const CCharacterBattle* attacker) {
    // The special attacker of the world boss is the one unit without an id.
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->IsWorldBoss() && scene->IsUseWorldBossSpecialAttack && attacker && attacker->UID() == 0;
}

int CFormula::CalcCharacterSharedDamage(CCharacterBattle& defender, int damage) {
    CTeam* team = defender.GetTeam();
    if (!team) return damage;

    const std::vector<CCharacterBattle*> sharers = team->GetCharactersMultiSharedDamage(&defender);
    // Sharers of this group are served first, and the single sharer further down takes its part of
    // the remainder. From 1,000, a group share of 200 per mille leaves 800, and a single share of
    // 500 per mille then leaves 400 for the defender.
    if (!sharers.empty()) {
        int left = damage;
        for (CCharacterBattle* sharer : sharers) {
            const Shared<CBuff> buff = sharer->FindBuffShareMultiDamage(&defender);
            if (!buff || buff->ApplyingType() != OPTION_APPLYING_TYPE::OAT_RATE) continue;
            // Each share is of the whole hit, not of what the others left.
            const int part = CCommonDefine::MulPermille(damage, buff->Value());
            // Added to, not overwritten, so that shares from several defenders or attacks can
            // build up.
            sharer->SkillRecord().MultiSharedDamage = WrappingAdd(sharer->SkillRecord().MultiSharedDamage, part);
            // Shares may exceed the whole: two of 600 per mille on 1,000 each record 600, and the
            // defender is left with 0.
            left = std::max(0, left - part);
        }
        damage = left;
    }

    CCharacterBattle* sharer = team->GetCharacterSharedDamage();
    // A defender who carries the sharing buff has nobody to pass the damage to and takes it all.
    if (!sharer || sharer == &defender) return damage;
    const Shared<CBuff> buff = sharer->FindBuffShareDamage();
    if (!buff) return damage;
    const int part = CCommonDefine::MulPermille(damage, buff->Value());
    sharer->SkillRecord().SharedDamage = WrappingAdd(sharer->SkillRecord().SharedDamage, part);
    return damage - part;
}

int CFormula::CalcDamageWG(CCharacterBattle& attacker, CCharacterBattle& defender, int customValue) {
    if (const Shared<CBuff> invincible = defender.FindBuffWGInvincible(&attacker)) {
        invincible->PlayActivateEffect();
        return 0;
    }
    int value = customValue;
    // A custom value of 0 means that the skill in use decides; without a skill the base stays 0
    // and only the buffs can add to it.
    if (value == 0 && attacker.UsingSkill) value = attacker.UsingSkill->WGReduce();
    int addend = 0;
    int rate = 0;
    defender.FindBuffWGDamageReduce(addend, rate, &attacker);
    return CalcDamageWG(value, addend, rate);
}
