#include "base/numeric.h"
#include "base/strings.h"
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/formula.h"
#include "battle/units/character_battle.h"
#include "data/templet_manager.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"

namespace {

constexpr int LowestDamageRate = 300;
constexpr int HighestDotReduction = 900;

int64_t ScaleDamage(int64_t value, int64_t by, int64_t over) { return WrappingMul(value, by) / over; }

int64_t ThroughDefence(int64_t damage, int def, int piercePowerRate, int piercePower) {
    const int64_t unpierced = piercePowerRate < 1000 ? 1000LL - piercePowerRate : 0;
    const int64_t armour = std::max<int64_t>(-999'000, def * unpierced - piercePower * 1000LL);
    return ScaleDamage(damage, 1'000'000, armour + 1'000'000);
}

DAMAGE_RATE_TYPE DrawOutcome(const CCharacterData& attacker, const CCharacterData& defender) {
    if (CFormula::CheckProbabilityPermille(defender.Avoid())) {
        CDebug::Log("Avoid!");
        return DAMAGE_RATE_TYPE::MISSED;
    }
    return CFormula::CheckProbabilityPermille(attacker.CriticalRate()) ? DAMAGE_RATE_TYPE::CRITICAL
                                                                       : DAMAGE_RATE_TYPE::NORMAL;
}

}  // namespace

CFormula::HitOutcome CFormula::RollDamageRate(const CCharacterData& attacker, const CCharacterData& defender,
                                              const AttackSituation& situation) {
    if (situation.IsBossFinishAttack) return {};
    if (situation.IsInvincible) return {DAMAGE_RATE_TYPE::INVINCIBLE, 0};

    DAMAGE_RATE_TYPE type = situation.EarlierOutcome;
    if (!situation.IsAdditiveAction || type == DAMAGE_RATE_TYPE::NONE) {
        // A scripted attack still takes its draws.
        type = DrawOutcome(attacker, defender);
        if (situation.IsScriptedAttack) type = DAMAGE_RATE_TYPE::NORMAL;
    }

    int64_t rate = 1000;
    if (type == DAMAGE_RATE_TYPE::CRITICAL) rate = attacker.CriticalDMGRate() - defender.EnemyCriticalDamageReduce();
    rate = rate + situation.AdditionalDamageRate - situation.DamageReduceRate;
    rate = rate + attacker.DMGBoost() - defender.DMGReduceRate();
    return {type, std::max(int(rate), LowestDamageRate)};
}

ELEMENT_SUPERIORITY_TYPE CFormula::GetElementSuperiority(CHARACTER_ELEMENT_TYPE attacker,
                                                         CHARACTER_ELEMENT_TYPE defender) {
    using enum ELEMENT_SUPERIORITY_TYPE;
    const bool attackerInCycle = attacker < CHARACTER_ELEMENT_TYPE::CET_LIGHT;
    const bool defenderInCycle = defender < CHARACTER_ELEMENT_TYPE::CET_LIGHT;
    if (attackerInCycle != defenderInCycle) return EQUAL;
    if (!attackerInCycle) return attacker != defender ? ATTACKER_WIN : EQUAL;

    if (int(defender) == (int(attacker) + 1) % 3) return ATTACKER_WIN;
    return int(attacker) == (int(defender) + 1) % 3 ? ATTACKER_LOSE : EQUAL;
}

int CFormula::GetElementeryDamageRate(CHARACTER_ELEMENT_TYPE attacker, CHARACTER_ELEMENT_TYPE defender,
                                      const ElementBuffs& buffs) {
    using enum ELEMENT_SUPERIORITY_TYPE;
    const auto superiority = buffs.Superiority   ? ATTACKER_WIN
                             : buffs.Inferiority ? ATTACKER_LOSE
                                                 : GetElementSuperiority(attacker, defender);
    if (superiority == ATTACKER_WIN) return 1200 + buffs.DamageRate;
    return superiority == ATTACKER_LOSE ? 800 : 1000;
}

int CFormula::CalcHit(const HitTerms& terms, int factor) {
    int64_t damage = ScaleDamage(int64_t(terms.AttackStat) * factor, terms.SkillFactor, 1000);
    damage = ThroughDefence(damage, terms.Def, terms.PiercePowerRate, terms.PiercePower);
    damage = ScaleDamage(damage, terms.DamageRate, 1000);
    if (terms.IsMarked) damage = ScaleDamage(damage, CCommonDefine::MARKING_DMG_RATE_PERMILLE, 1000);
    damage = ScaleDamage(damage, terms.ElementRate, 1000);
    if (terms.IsMissed) damage = ScaleDamage(damage, CCommonDefine::MISSED_DAMAGE_RATE_PERMILLE(), 1000);
    return std::max(1, int(ScaleDamage(damage, 1000LL - terms.FinalReduceRate, 1'000'000)));
}

int CFormula::GetEventDamageFactor(std::string_view eventName, std::string_view parameter) {
    const std::vector<std::string> parts = Split(Replace(parameter, " ", ""), ',');

    if (eventName == "EventAttackStart") {
        const auto hit = CTempletManager::Instance().GetDamageTemplet(parts.front());
        if (hit) return hit->DamageFactor * (hit->MaxHitCount == 0 ? 1 : hit->MaxHitCount);
        Log::Error("An attack event names no damage record: {}", parameter);
    } else if (eventName == "EventEffect" && parts.size() >= 2) {
        const int factor = ParseInt(parts[1]).value_or(0);
        if (factor < 1) return 0;
        CDebug::LogWarningFormat("EventEffect damage factor : {0}", factor);
        return factor;
    }
    return 0;
}

void CFormula::AttackProgress::Begin(const HitTerms& terms, int totalFactor) {
    *this = {.ReceiveMaxDamage = CalcHit(terms, totalFactor), .TotalSkillFactor = totalFactor};
}

int CFormula::AttackProgress::TakeHit(const HitTerms& terms, int factor) {
    int damage = CalcHit(terms, factor);
    CurrentSkillFactor += factor;
    if (CurrentSkillFactor >= TotalSkillFactor) {
        damage = std::max(damage, WrappingSub(ReceiveMaxDamage, ReceiveCurrentFactorDamage));
        TotalSkillFactor = 0;
        ReceiveMaxDamage = 0;
    }
    ReceiveCurrentFactorDamage = WrappingAdd(ReceiveCurrentFactorDamage, damage);
    return damage;
}

int CFormula::CalcTurnLimitDamage(int limit, int alreadyTaken, int damage) {
    return std::min(std::max(0, limit - alreadyTaken), damage);
}

CFormula::DamageShares CFormula::ShareDamage(int damage, std::span<const int> multiRates, int singleRate) {
    DamageShares shares;
    shares.Left = damage;
    for (const int rate : multiRates) {
        shares.Multi.push_back(CCommonDefine::MulPermille(damage, rate));
        shares.Left = std::max(0, shares.Left - shares.Multi.back());
    }
    shares.Single = CCommonDefine::MulPermille(shares.Left, singleRate);
    shares.Left = std::max(0, shares.Left - shares.Single);
    return shares;
}

int CFormula::CalcDamageDOT(const CCharacterData& attacker, const CCharacterData& defender, int attackRate,
                            int statValue) {
    const int64_t damage = ThroughDefence(int64_t(attackRate) * statValue, defender.Def(), attacker.PiercePowerRate(),
                                          attacker.PiercePower());
    return int(ScaleDamage(damage, 1000 - std::min(defender.DMGReduceRate(), HighestDotReduction), 1'000'000));
}

int CFormula::CalcDamageWG(int value, int buffAddend, int buffRate) {
    return std::max(0, CCommonDefine::ApplyRate(WrappingAdd(value, buffAddend), buffRate));
}

void CFormula::CheckDamageRate(CCharacterBattle&, CCharacterBattle&) {
    Pending("CCharacterBattle: fill an AttackSituation, and write RollDamageRate into the defender's skill record");
}

void CFormula::AddCheckEnemyTeamDecreaseDamageRate(CCharacterBattle& attacker, int count, int& rate) {
    rate = WrappingAdd(rate, WrappingMul(count, attacker.FindBuffEnemyTeamDecreaseDamageRate()));
}

CFormula::HitDamage CFormula::CalcDamage(CCharacterBattle&, CCharacterBattle&, const CDamageTemplet& hit, int rate) {
    if (rate == 0 || hit.DamageFactor == 0) return {};
    Pending("CCharacterBattle: fill HitTerms; then Begin on the first hit, the turn limit, TakeHit, and both heals");
    return {};
}

bool CFormula::IsIgnoreTurnLimitDamage(const CCharacterBattle* attacker) {
    // The special attacker of the world boss is the one unit without an id.
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->IsWorldBoss() && scene->IsUseWorldBossSpecialAttack && attacker && attacker->UID() == 0;
}

int CFormula::CalcCharacterSharedDamage(CCharacterBattle&, int damage) {
    Pending("CTeam::GetCharactersMultiSharedDamage and GetCharacterSharedDamage: book ShareDamage on their records");
    return damage;
}

int CFormula::CalcDamageWG(CCharacterBattle& attacker, CCharacterBattle& defender, int customValue) {
    if (const Shared<CBuff> invincible = defender.FindBuffWGInvincible(&attacker)) {
        invincible->PlayActivateEffect();
        return 0;
    }
    int value = customValue;
    if (value == 0 && attacker.UsingSkill) value = attacker.UsingSkill->WGReduce();
    int addend = 0;
    int rate = 0;
    defender.FindBuffWGDamageReduce(addend, rate, &attacker);
    return CalcDamageWG(value, addend, rate);
}
