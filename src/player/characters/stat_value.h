#pragma once

#include "base/ordered_map.h"
#include "data/battle/buff_records.h"
#include "data/battle/custom_boss_records.h"
#include "data/characters/growth_records.h"
#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/items/item_growth_records.h"
#include "data/modes/monad_gate_records.h"
#include "data/table.h"

#include <map>

class CCharacterData;
class CItem;
struct CBuffTemplet;
struct CCharacterAwakeningLevelTemplet;
struct CCustomBossLevelTemplet;
struct CItemSpecialOptionTemplet;
struct CMonadGateEnchantNodeTemplet;

/// The eight slots in their order; an empty one holds null.
using EquipMap = std::map<ITEM_SUB_TYPE, Shared<CItem>>;

/// For each equipment set, the set levels of its worn pieces.
using SetLevelMap = OrderedMap<int, std::vector<int>>;

/// What one source adds to a stat: a flat amount and a rate in per mille.
struct StatBonus {
    int Add = 0;
    int Rate = 0;

    void Apply(OPTION_APPLYING_TYPE type, int value);
    bool operator==(const StatBonus&) const = default;
};

/// A buff in force, as far as the stats care.
struct StatBuffValue {
    Row<CBuffTemplet> Templet;
    int Value = 0;
};

/// The record of a set's bonus for that many pieces, at the lowest level among the best of them. Null with fewer.
Row<CItemSpecialOptionTemplet> GetSetBonusTemplet(int setID, std::vector<int> levels, size_t pieces);

/// What a character holds for each of its stats.
class IStatValue {
public:
    virtual ~IStatValue() = default;

    virtual STAT_TYPE Type() const = 0;
    virtual int GetFinalValue() = 0;
    virtual int GetBaseValue() const = 0;
    virtual int GetEquipIncrementValue() = 0;
    virtual int GetFinalValueByValue(int base) const = 0;
    virtual void SetBaseValue(int value) = 0;
    virtual void SetBaseValue(int min, int max, int level, int spawnRate, int raise, const CCharacterData* owner) = 0;
    virtual void SetItemOptionsValue(const EquipMap& equipment) = 0;
    virtual void SetSetItemValue(const SetLevelMap& sets) = 0;
    virtual void SetBuffValue(const std::vector<StatBuffValue>& buffs) = 0;
    virtual void SetBuffPremiumValue(const RowList<CBuffTemplet>& buffs) = 0;
    virtual void SetEvolutionValue(const OrderedMap<STAT_TYPE, int>& gains) = 0;
    virtual void SetTranscendentStarValue(int rate) = 0;
    virtual void SetArchiveStatValue(int rate) = 0;
    virtual void SetTempMaxValue(int value) = 0;
    virtual void SetPvpRealtimeFieldSkillValue(int value) = 0;
    virtual void SetAwakeningNodeStatValue(const RowList<CCharacterAwakeningLevelTemplet>& levels) = 0;
    virtual void SetMonadGateEnchantNodeStatValue(const RowList<CMonadGateEnchantNodeTemplet>& nodes) = 0;
    virtual Shared<IStatValue> Clone() const = 0;

    /// The character it belongs to; a copy of that character points its copies here.
    virtual void SetOwnerCharacter(const CCharacterData* owner) = 0;
};

/// One stat of one character: a part for each source, and the final value, formed when it is read.
class CStatValue : public IStatValue {
public:
    CStatValue(STAT_TYPE type, const CCharacterData* owner) : OwnerCharacter(owner), m_eType(type) {}
    CStatValue(const CStatValue&) = default;
    CStatValue& operator=(const CStatValue&) = default;
    Shared<IStatValue> Clone() const override { return MakeShared<CStatValue>(*this); }
    void SetOwnerCharacter(const CCharacterData* owner) override { OwnerCharacter = owner; }

    STAT_TYPE Type() const override { return m_eType; }
    int GetFinalValue() override;
    int GetBaseValue() const override { return m_nBaseValue; }

    /// The share of the final value that does not come from level, spawn rate, evolution or awakening.
    int GetEquipIncrementValue() override;

    /// With another base, and without what only holds in a battle or in the monad gate.
    int GetFinalValueByValue(int base) const override;

    void SetBaseValue(int value) override;
    void SetBaseValue(int min, int max, int level, int spawnRate, int raise, const CCharacterData* owner) override;

    /// Above level 100 the line goes on, and `modifier` per mille of its slope comes on top.
    static int CalcPcExtendedBaseValue(int min, int max, int level, int modifier);

    /// Leaves the final value as it was formed until another part changes.
    void SetSpawnAdvantageRate(int rate) { m_nSpawnAdvantageRate = rate; }
    void SetEvolutionValue(const OrderedMap<STAT_TYPE, int>& gains) override;
    void SetTranscendentStarValue(int rate) override;
    void SetArchiveStatValue(int rate) override;
    void SetPvpRealtimeFieldSkillValue(int value) override;

    /// Stands in for the final value until it is set to -1.
    void SetTempMaxValue(int value) override { m_nTempMaxValue = value; }

    // In each of these pairs the first starts its part afresh, and the second adds to it.
    void SetItemOptionsValue(const EquipMap& equipment) override;
    void SetSetItemValue(const SetLevelMap& sets) override;
    void SetBuffValue(const std::vector<StatBuffValue>& buffs) override;
    void SetBuffPremiumValue(const RowList<CBuffTemplet>& buffs) override;

    void SetAwakeningNodeStatValue(const RowList<CCharacterAwakeningLevelTemplet>& levels) override;
    void SetMonadGateEnchantNodeStatValue(const RowList<CMonadGateEnchantNodeTemplet>& nodes) override;

    /// It owns this object.
    const CCharacterData* OwnerCharacter;

private:
    void SetFinalValue();
    int Combine(int base, StatBonus monad, StatBonus buff) const;
    void AddItemOptions(ITEM_SUB_TYPE slot, const CItem& item);
    void SetSetItemOptionValue(ITEM_OPTION_TYPE option, OPTION_APPLYING_TYPE applying, int value);

    STAT_TYPE m_eType;
    int m_nBaseValue = 0;
    int m_nSpawnAdvantageRate = 0;
    int m_nEvolutionValue = 0;
    int m_nTranscendentStarValueRate = 0;
    int m_nArchiveStatValueRate = 0;
    int m_nItemOptionValueRate = 0;  ///< equipment and set bonuses
    int m_nBuffValueRate = 0;
    /// What the final value owes to sources other than level, spawn rate, evolution and awakening.
    int m_nEquipIncrementValue = 0;
    int m_nTempMaxValue = -1;
    int m_nPvpRealtimeFieldSkillValue = 0;  ///< added last
    int m_nAwakeningValueRate = 0;
    int m_nMonadEnchantValueRate = 0;
    int m_nItemOptionValue = 0;
    int m_nBuffValue = 0;
    int m_nAwakeningValue = 0;
    int m_nFinalValue = 0;
    int m_nMonadEnchantValue = 0;
    bool m_IsDirty = true;
};

/// A stat of a boss that levels up with damage. Its hit points are the width of the present damage band.
class CCustomBossStatValue final : public CStatValue {
public:
    CCustomBossStatValue(STAT_TYPE type, const CCharacterData* owner, const CCustomBossLevelTemplet& level);
    Shared<IStatValue> Clone() const override { return MakeShared<CCustomBossStatValue>(*this); }

    void SetLevelTemplet(const CCustomBossLevelTemplet& level);
    using CStatValue::SetBaseValue;
    void SetBaseValue(int min, int max, int level, int spawnRate, int raise, const CCharacterData* owner) override;
    int GetFinalValue() override;
};

/// A stat of a practice target, which has no speed.
class CSkillDungeonStatValue final : public CStatValue {
public:
    using CStatValue::CStatValue;
    Shared<IStatValue> Clone() const override { return MakeShared<CSkillDungeonStatValue>(*this); }

    int GetFinalValue() override { return Type() == STAT_TYPE::ST_SPEED ? 0 : CStatValue::GetFinalValue(); }
};
