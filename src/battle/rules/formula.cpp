/*
 * Turns stats, rates and levels into the numbers of the battle, and picks the random stream for
 * each kind of draw. Draws that decide something ask the real-time match first and fall back to
 * the rules stream, while show and automatic play use other streams and so do not shift that
 * sequence. Stats are worked out in integers, battle power in single precision, where the grouping
 * of the sums affects the rounding.
 */
#include "battle/rules/formula.h"

#include "base/numeric.h"
#include "battle/rules/skill_manager.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
#include "features/realtime/model/match.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"

#include <cmath>

namespace {

// The stream leaves its upper end out, so 1 is added to include `max`.
int DrawInclusive(RandomStream& stream, int min, int max) { return stream.Range(min, WrappingAdd(max, 1)); }

float CriticalDamageFactor(int criticalDamage) {
    if (criticalDamage <= 2000) return float(criticalDamage) / 1000.0f;

    // Above 2000 the factor follows a flattening curve: 3250 gives a lack of 0.5, a gain of 0.75
    // and a factor of 4. From 4500 on the lack is 0 and the factor stays at 4.5.
    const float lack = 1.0f - std::min((float(criticalDamage) - 2000.0f) / 2500.0f, 1.0f);
    const float gain = 1.0f - lack * lack;
    return (gain + gain) + 2.5f;
}

/// Rises from 1 towards 1 + `most`, and is halfway at `half`.
float DiminishingFactor(int stat, float half, float most) { return float(stat) / (float(stat) + half) * most + 1.0f; }

float OffencePower(const CCharacterData& data) {
    const float attack = float(data.Atk());
    float power = (float(data.CriticalRate()) + 1000.0f) * 0.001f * attack;
    power *= CriticalDamageFactor(WrappingAdd(data.CriticalDMGRate(), data.DMGBoost()));
    power *= (float(data.PiercePowerRate()) * 1.5f + 1000.0f) * 0.001f;
    power *= float(data.Speed()) / 50.0f + 1.0f;
    power *= DiminishingFactor(data.BuffChance(), 130.0f, 1.7f);
    return (power + attack) * 0.125f;
}

float DefencePower(const CCharacterData& data) {
    const float bulk = float(WrappingAdd(data.Def(), data.MaxHP()));
    // The weight of bulk falls from about 1.2 towards 1.05 as it grows; at 44000 it is 1.125.
    float power = (44000.0f / (bulk + 44000.0f) * 0.15f + 1.05f) * bulk;
    power *= DiminishingFactor(WrappingAdd(data.DMGReduceRate(), data.EnemyCriticalDamageReduce()), 200.0f, 0.25f);
    return power * DiminishingFactor(data.BuffResist(), 200.0f, 0.25f);
}

}  // namespace

// On the virtual clock the date moves only with the frames, so its milliseconds would make every battle depend on how
// long the logo, the loading and the sessions before this launch took. There the streams keep the run's own seed.
void CFormula::InitRandomSeed() {
    if (Time::IsVirtual()) return;
    Random::SeedAll(Time::UtcNow().Millisecond());
}

int CFormula::GetRandomRange(int min, int max) { return DrawInclusive(Random::Presentation(), min, max); }

float CFormula::GetRandomRange(float min, float max) { return Random::Presentation().Range(min, max); }

int CFormula::GetBattleRandomRange(int min, int max) {
    int value = 0;
    return CPvpRealtimeMatch::GetRandomRange(min, max, value) ? value : DrawInclusive(Random::Rules(), min, max);
}

float CFormula::GetBattleRandomRange(float min, float max) {
    float value = 0;
    return CPvpRealtimeMatch::GetRandomRange(min, max, value) ? value : Random::Rules().Range(min, max);
}

bool CFormula::CheckProbability(int value, int max, bool isAuto) {
    if (value < 1) return false;
    // The draw starts at 0 and equality passes, so a value of `max` or more succeeds, yet it still
    // spends its draw.
    return (isAuto ? DrawInclusive(Random::Ai(), 0, max) : GetBattleRandomRange(0, max)) <= value;
}

bool CFormula::CheckResist(int buffChance, int buffResist) {
    const int lead = WrappingSub(buffResist, buffChance);
    // A defender with less resistance than the attacker's chance fails without a draw.
    if (lead < 0) return false;
    // A lead of 100 gives 500 per mille. A lead of 0 counts as 1, which avoids the division by
    // zero and leaves 9 per mille.
    return CheckProbabilityPermille(FloorToInt(1000.0f / (100.0f / float(std::max(lead, 1)) + 1.0f)));
}

bool CFormula::Approximately(float a, float b, float tolerance) { return std::abs(a - b) < tolerance; }

// The level is multiplied in before the division, in 64 bits, to keep the fraction: from 100 to
// 595, level 21 adds 20 * 495 / 99 = 100 and gives 200.
int CFormula::CalcStat(int min, int max, int level) { return int(min + (level - 1LL) * WrappingSub(max, min) / 99); }

int CFormula::CalcFinalStat(int base, int spawnAdvantageRate, int evolutionValue, int awakeningValue, int awakeningRate,
                            int monadEnchantValue, int monadEnchantRate, int transcendentStarRate, int archiveStatRate,
                            int itemOptionValue, int itemOptionRate, int buffValue, int buffRate) {
    // With a base of 1000, an awakening rate of 200, an item value of 50 and a buff rate of 100,
    // the steps give 1200, then 1250, then 1375. Item and buff values thus escape the first rate
    // but not the buff rate.
    const int flat = int(int64_t(base) + evolutionValue + awakeningValue + monadEnchantValue);
    const int rate =
        int(1000LL + spawnAdvantageRate + awakeningRate + monadEnchantRate + transcendentStarRate + itemOptionRate);
    const int scaled = int(int64_t(flat) * rate / 1000);
    const int64_t unbuffed = int64_t(scaled) + itemOptionValue + buffValue;
    const int buffed = int(WrappingMul(unbuffed, WrappingAdd(buffRate, 1000)) / 1000);
    // The archive share is taken from the bare base and added last, so no other rate multiplies
    // it.
    return std::max(0, WrappingAdd(buffed, CCommonDefine::MulPermille(base, archiveStatRate)));
}

int CFormula::CalcBattlePower(const CCharacterData& data, const CSkillManager& skills) {
    int skillUpgrades = 0;
    // Level 1 is the starting point of a skill and adds nothing.
    for (const int level : skills.GetSkillLevelList()) skillUpgrades += level - 1;

    const float growth =
        (float(data.ShowStarUI()) * 500.0f + float(data.StarPlus()) * 120.0f) + float(skillUpgrades) * 100.0f;
    float total = growth + (DefencePower(data) + OffencePower(data));

    if (const auto item = data.GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE)) {
        total += float(item->EnchantLevel * 100 + 300);
    }
    if (const auto item = data.GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS)) {
        total += float(item->BasicStar() * 50 + item->EnchantLevel * 100);
    }
    if (data.IsFusion()) total += 5000.0f;
    return FloorToInt(total);
}

int CFormula::CalcPermilleOfHP(int maxHP, int permille) {
    return int(std::floor(float(int64_t(maxHP) * permille) * 0.001f));
}
