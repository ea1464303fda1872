#pragma once

#include "data/battle/buff_records.h"
#include "data/items/item_growth_records.h"
#include "data/items/item_records.h"
#include "data/table.h"

class CItem;
struct CBuffTemplet;
struct WSSubOption;

/// A stat or a buff that an item gives. Options are not changed once made; an item that grows makes new ones.
class CItemOption {
public:
    enum class ITEM_OPTION_CLASS { MAIN, SUB };

    explicit CItemOption(int id) { SetID(id); }
    virtual ~CItemOption() = default;

    /// Without a record, the id and the value are 0.
    int ID() const { return Templet ? Templet->ID : 0; }
    void SetID(int id);
    virtual int OptionValue() const;

    ITEM_OPTION_CLASS ClassType = ITEM_OPTION_CLASS::MAIN;
    Row<CItemOptionTemplet> Templet;
};

/// Grows with the item.
class CItemMainOption : public CItemOption {
public:
    CItemMainOption(int id, float enchantFactor, float breakLimitFactor, const CItem* owner = nullptr,
                    float singularityFactor = 0);

    /// For previews: one that may turn out as any of these.
    explicit CItemMainOption(const RowList<CItemOptionTemplet>& choices);

    int OptionValue() const override;
    bool IsBuffOption() const;
    std::string BuffID() const { return Templet ? Templet->BuffID : std::string(); }

    float EnchantFactor = 0;
    float BreakLimitFactor = 0;
    float SingularityFactor = 0;
    Row<CBuffTemplet> BuffTemplet;
    RowList<CItemOptionTemplet> RandomOptionList;  ///< Empty unless there are several choices.
};

/// Grows with its own level. Also a gem in its slot, and the stat of an enchanted exclusive item.
class CItemSubOptionData : public CItemOption {
public:
    CItemSubOptionData(int id, int baseLevel, int level);
    explicit CItemSubOptionData(const WSSubOption& option);

    int OptionValue() const override { return m_OptionValue; }

    int m_nBaseLevel = 0;  ///< Only shown; it is no part of the value.
    int m_nLevel = 0;
    int m_OptionValue = 0;
};

/// A unique option, a singularity option or the bonus of a set, with its buffs.
class CItemSpecialOption {
public:
    static Shared<CItemSpecialOption> AtBuffLevel(int id, int buffLevel, bool customCraft = false);

    /// The bonus for wearing that many pieces.
    static Shared<CItemSpecialOption> ForSet(int id, int setCount, bool customCraft = false);

    int ID() const { return Templet ? Templet->ID : 0; }
    void SetID(int id);
    std::string Name() const;
    std::string Desc() const;
    std::string SimpleDescID() const;

    /// For a set of 2 or 4 pieces.
    std::string GetBuffDesc(int buffOptionType) const;
    bool IgnoreLowSet() const { return Templet && Templet->IgnoreLowSet; }

    Row<CItemSpecialOptionTemplet> Templet;
    RowList<CBuffTemplet> BuffTempletList;
    uint8_t BuffLevel = 0;
    bool m_bCustomCraft = false;
};
