/*
 * Forms a character's stats from parts that each come from one kind of source. A setter writes its
 * part and marks the stat dirty, and the next read runs SetFinalValue, which puts the parts
 * through CFormula and keeps the result. Equipment and set bonuses share one part, as do battle
 * and premium buffs; the first of each pair clears it and the second adds, so they must be called
 * in that order. Critical rate takes its buffs from the owner instead, and a boss's hit points
 * bypass the formula.
 */
#include "player/characters/stat_value.h"

#include "base/numeric.h"
#include "battle/rules/formula.h"
#include "data/battle/buff_records.h"
#include "data/battle/custom_boss_records.h"
#include "data/items/item_growth_tables.h"
#include "data/modes/monad_gate_records.h"
#include "foundation/common_define.h"
#include "player/characters/battle_context.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"

namespace {

// The sum starts at zero, so callers that assign it replace their part, and a list without a
// matching row clears it.
template <class T>
StatBonus SumOptionRows(const RowList<T>& rows, STAT_TYPE stat) {
    StatBonus sum;
    for (const Row<T> row : rows) {
        if (row->StatType == stat) sum.Apply(row->ApplyingType, row->OptionValue);
    }
    return sum;
}

/// A flat option adds to the flat part, a rate to the rate part; others add nothing.
void ApplyOption(OPTION_APPLYING_TYPE type, int value, int& flat, int& rate) {
    if (type == OPTION_APPLYING_TYPE::OAT_ADD) flat = WrappingAdd(flat, value);
    if (type == OPTION_APPLYING_TYPE::OAT_RATE) rate = WrappingAdd(rate, value);
}

}  // namespace

void StatBonus::Apply(OPTION_APPLYING_TYPE type, int value) { ApplyOption(type, value, Add, Rate); }

Row<CItemSpecialOptionTemplet> GetSetBonusTemplet(int setID, std::vector<int> levels, size_t pieces) {
    if (levels.size() < pieces) return nullptr;
    // The weakest of the best pieces decides. Levels {3, 5, 4, 1} sort to 5, 4, 3, 1, so two
    // pieces count at level 4 and four pieces at level 1. `pieces` must be at least 1.
    std::ranges::sort(levels, std::greater());
    return ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(setID, levels[pieces - 1]);
}

int CStatValue::GetFinalValue() {
    // The temporary value wins over everything, the cap below included.
    if (m_nTempMaxValue != -1) return m_nTempMaxValue;
    if (m_IsDirty) SetFinalValue();
    // The cap is applied on reading and not stored, so the same stat can read differently as the
    // battle context changes. Without a cap the value is compared with itself.
    return std::min(m_nFinalValue, BattleContext::StatCap(m_eType).value_or(m_nFinalValue));
}

int CStatValue::GetEquipIncrementValue() {
    // SetFinalValue writes this share together with the final value, so one dirty mark serves
    // both.
    if (m_IsDirty) SetFinalValue();
    return m_nEquipIncrementValue;
}

// Leaves the stored result and the dirty mark alone, and applies neither the cap nor the limits of
// critical rate.
int CStatValue::GetFinalValueByValue(int base) const { return Combine(base, {}, {m_nBuffValue, m_nBuffValueRate}); }

int CStatValue::Combine(int base, StatBonus monad, StatBonus buff) const {
    return CFormula::CalcFinalStat(base, m_nSpawnAdvantageRate, m_nEvolutionValue, m_nAwakeningValue,
                                   m_nAwakeningValueRate, monad.Add, monad.Rate, m_nTranscendentStarValueRate,
                                   m_nArchiveStatValueRate, m_nItemOptionValue, m_nItemOptionValueRate, buff.Add,
                                   buff.Rate);
}

void CStatValue::SetFinalValue() {
    const bool critical = m_eType == STAT_TYPE::ST_CRITICAL_RATE;
    const StatBonus monad{m_nMonadEnchantValue, m_nMonadEnchantValueRate};
    int value = 0;
    // Here the buffs come from the owner, and the parts filled by SetBuffValue are not used.
    // Without an owner, critical rate is formed like any other stat.
    if (critical && OwnerCharacter) {
        // Standing buffs are capped first, so that a debuff in battle bites however far they overshoot.
        const int standing = Combine(m_nBaseValue, monad, OwnerCharacter->GetCriticalStatBuffValues(true));
        const StatBonus passing = OwnerCharacter->GetCriticalStatBuffValues(false);
        // Standing buffs that reach 1300 are cut to 1000, so a passing debuff of 200 leaves 800.
        // Added up first, they would give 1100 and the debuff would vanish in the limit.
        value = std::max(0, CCommonDefine::ApplyRate(std::min(standing, 1000) + passing.Add, passing.Rate));
    } else {
        value = Combine(m_nBaseValue, monad, {m_nBuffValue, m_nBuffValueRate});
    }

    // The same formula with only base, spawn rate, evolution and awakening is taken off: a value
    // of 1500 over a bare 1100 gives 400. This happens before the field skill value is added,
    // which therefore does not count here.
    m_nEquipIncrementValue =
        value - CFormula::CalcFinalStat(m_nBaseValue, m_nSpawnAdvantageRate, m_nEvolutionValue, m_nAwakeningValue,
                                        m_nAwakeningValueRate, 0, 0, 0, 0, 0, 0, 0, 0);
    value = WrappingAdd(value, m_nPvpRealtimeFieldSkillValue);
    // Limited once more because the field skill value may have led out of the range: 950 plus 100
    // ends at 1000.
    m_nFinalValue = critical ? Clamp(value, 0, 1000) : value;
    m_IsDirty = false;
}

void CStatValue::SetBaseValue(int value) {
    m_nBaseValue = value;
    m_IsDirty = true;
}

void CStatValue::SetBaseValue(int min, int max, int level, int spawnRate, int raise, const CCharacterData* owner) {
    // Null means that the present owner stays.
    if (owner) OwnerCharacter = owner;

    const bool extended = OwnerCharacter && OwnerCharacter->Type() == CHARACTER_TYPE::CT_PC;
    const int base =
        CalcPcExtendedBaseValue(min, max, level, extended ? OwnerCharacter->LevelUpStatModifierAfter100 : 0);
    // A `raise` of 0 or less leaves the base as it is.
    SetBaseValue(raise > 0 ? CCommonDefine::ApplyRate(base, raise) : base);
    // Does not mark the stat dirty itself; the call above has just done so, and the next read
    // therefore uses the new rate.
    SetSpawnAdvantageRate(spawnRate);
}

int CStatValue::CalcPcExtendedBaseValue(int min, int max, int level, int modifier) {
    // 99000 is the 99 steps from level 1 to 100 times 1000 for the per mille. With a range of
    // 9900, level 110 and a modifier of 500, the slope is 100 a level, and ten levels at half of
    // it add 500. Up to level 100 nothing is added. The product is formed in 64 bits because it
    // can outgrow an int.
    const int64_t extra = (int64_t(max) - min) * std::max(0, level - 100) * modifier / 99000;
    return int(CFormula::CalcStat(min, max, level) + extra);
}

void CStatValue::SetEvolutionValue(const OrderedMap<STAT_TYPE, int>& gains) {
    m_nEvolutionValue = gains.ValueOr(m_eType);
    m_IsDirty = true;
}

void CStatValue::SetTranscendentStarValue(int rate) {
    m_nTranscendentStarValueRate = rate;
    m_IsDirty = true;
}

void CStatValue::SetArchiveStatValue(int rate) {
    m_nArchiveStatValueRate = rate;
    m_IsDirty = true;
}

void CStatValue::SetPvpRealtimeFieldSkillValue(int value) {
    m_nPvpRealtimeFieldSkillValue = value;
    m_IsDirty = true;
}

void CStatValue::SetItemOptionsValue(const EquipMap& equipment) {
    // This also wipes the set bonuses, which share the part, so SetSetItemValue has to follow each
    // call. Calling that one alone a second time would count the sets twice.
    m_nItemOptionValue = m_nItemOptionValueRate = 0;
    for (const auto& [slot, item] : equipment) {
        if (item) AddItemOptions(slot, *item);
    }
    m_IsDirty = true;
}

void CStatValue::AddItemOptions(ITEM_SUB_TYPE slot, const CItem& item) {
    const auto add = [this](const CItemOption& option) {
        if (option.Templet && option.Templet->StatType == m_eType) {
            ApplyOption(option.Templet->ApplyingType, option.OptionValue(), m_nItemOptionValue, m_nItemOptionValueRate);
        }
    };

    for (const auto& option : item.m_MainOptionList) add(*option);
    for (const auto& option : item.m_SubOptionList) add(*option);
    // Unique options and the exclusive stat option count only for the piece in the exclusive slot.
    if (slot != ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE) return;

    for (const auto& option : item.m_UniqueOptionList) {
        const auto row = option->Templet;
        // Goes through the set bonus path because that one drops options that are not plain stat
        // options.
        if (row->StatType == m_eType) SetSetItemOptionValue(row->OptionType, row->ApplyingType, row->OptionValue);
    }
    if (item.m_ExclusiveStatOption) add(*item.m_ExclusiveStatOption);
}

void CStatValue::SetSetItemValue(const SetLevelMap& sets) {
    for (const auto& [setID, levels] : sets) {
        // The two bonuses can come from different levels: pieces at 5, 5, 2 and 2 give the pair
        // bonus of level 5 and the four-piece bonus of level 2.
        const auto two = GetSetBonusTemplet(setID, levels, 2);
        const auto four = GetSetBonusTemplet(setID, levels, 4);
        const bool fourCounts = four && four->StatType_4P == m_eType;

        // A four-piece bonus displaces the pair bonus only if it raises this same stat and its
        // record says so. One for another stat leaves the pair bonus standing.
        if (two && two->StatType_2P == m_eType && !(fourCounts && four->IgnoreLowSet)) {
            SetSetItemOptionValue(two->OptionType_2P, two->ApplyingType_2P, two->OptionValue_2P);
        }
        if (fourCounts) SetSetItemOptionValue(four->OptionType_4P, four->ApplyingType_4P, four->OptionValue_4P);
    }
}

void CStatValue::SetSetItemOptionValue(ITEM_OPTION_TYPE option, OPTION_APPLYING_TYPE applying, int value) {
    if (option != ITEM_OPTION_TYPE::IOT_STAT) return;
    if (applying != OPTION_APPLYING_TYPE::OAT_ADD && applying != OPTION_APPLYING_TYPE::OAT_RATE) return;
    ApplyOption(applying, value, m_nItemOptionValue, m_nItemOptionValueRate);
    m_IsDirty = true;
}

void CStatValue::SetBuffValue(const std::vector<StatBuffValue>& buffs) {
    // Clears what SetBuffPremiumValue added as well, so the premium buffs must be applied again
    // afterwards.
    m_nBuffValue = m_nBuffValueRate = 0;
    for (const StatBuffValue& buff : buffs) {
        if (buff.Templet->StatType == m_eType)
            ApplyOption(buff.Templet->ApplyingType, buff.Value, m_nBuffValue, m_nBuffValueRate);
    }
    m_IsDirty = true;
}

void CStatValue::SetBuffPremiumValue(const RowList<CBuffTemplet>& buffs) {
    // Adds to what the battle buffs left, so an unmatched list leaves the final value as it was formed.
    for (const auto buff : buffs) {
        if (buff->StatType != m_eType) continue;
        ApplyOption(buff->ApplyingType, buff->Value, m_nBuffValue, m_nBuffValueRate);
        m_IsDirty = true;
    }
}

void CStatValue::SetAwakeningNodeStatValue(const RowList<CCharacterAwakeningLevelTemplet>& levels) {
    const StatBonus sum = SumOptionRows(levels, m_eType);
    m_nAwakeningValue = sum.Add;
    m_nAwakeningValueRate = sum.Rate;
    m_IsDirty = true;
}

void CStatValue::SetMonadGateEnchantNodeStatValue(const RowList<CMonadGateEnchantNodeTemplet>& nodes) {
    const StatBonus sum = SumOptionRows(nodes, m_eType);
    m_nMonadEnchantValue = sum.Add;
    m_nMonadEnchantValueRate = sum.Rate;
    m_IsDirty = true;
}

CCustomBossStatValue::CCustomBossStatValue(STAT_TYPE type, const CCharacterData* owner,
                                           const CCustomBossLevelTemplet& level)
    : CStatValue(type, owner) {
    // Sets spawn rates only. The base stays 0 until the owner works out its stats.
    SetLevelTemplet(level);
}

// Hit points have no rate here, since they follow from the band alone. The stat is not marked
// dirty, so a new base value must follow before the rate shows.
void CCustomBossStatValue::SetLevelTemplet(const CCustomBossLevelTemplet& level) {
    if (Type() == STAT_TYPE::ST_SPEED) SetSpawnAdvantageRate(level.SpawnAdvantageRate_Spd);
    if (Type() == STAT_TYPE::ST_ATK) SetSpawnAdvantageRate(level.SpawnAdvantageRate_Atk);
    if (Type() == STAT_TYPE::ST_DEF) SetSpawnAdvantageRate(level.SpawnAdvantageRate_Def);
}

// A level whose top is 0 or less never ends: its band, and with it the boss's hit points, reach as far as a number
// can. The width of such a band would be negative, and no damage of the level may ever empty it.
void CCustomBossStatValue::SetBaseValue(int min, int max, int level, int, int, const CCharacterData*) {
    // The spawn rate passed in is ignored, because SetLevelTemplet has already taken it from the
    // level record.
    if (Type() != STAT_TYPE::ST_HP) return SetBaseValue(CFormula::CalcStat(min, max, level));
    // A start of 1000 and a top of 3000 give 2000 hit points.
    SetBaseValue(max < 1 ? std::numeric_limits<int>::max() : WrappingSub(max, min));
}

int CCustomBossStatValue::GetFinalValue() {
    // Buffs, equipment, caps and the temporary value leave the hit points alone, so they always
    // match the width of the band.
    return Type() == STAT_TYPE::ST_HP ? GetBaseValue() : CStatValue::GetFinalValue();
}
