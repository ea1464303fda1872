/*
 * Turns option ids into the stats and buffs of an item. An id is first looked up as a record, and
 * the level or factors given at construction then settle the rest: a main option multiplies its
 * factors out on each read, a sub option works out its value once, and a special option collects
 * its buffs through one of two factories. An unknown id leaves the record null, which the numeric
 * values take as 0, but the names and descriptions of a special option need a record.
 */
#include "player/items/item_option.h"

#include "base/numeric.h"
#include "data/battle/level_indexes.h"
#include "data/items/item_tables.h"
#include "foundation/text.h"
#include "player/items/item.h"

namespace {

/// The server's factors have been through the same two steps, which can change the last bit.
float ThroughPermille(float factor) { return factor * 1000.0f / 1000.0f; }

std::string TextOfKeyAt(const std::vector<std::string>& keys, size_t index) {
    return index < keys.size() && !keys[index].empty() ? GetML(keys[index]) : std::string();
}

// Reads the level from the option, so BuffLevel must be set before this is called. A buff without
// a record at that level is left out, so the list can be shorter than the list of ids.
void AddBuffIfKnown(CItemSpecialOption& option, const std::string& buffID) {
    if (buffID.empty()) return;
    if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(buffID, option.BuffLevel)) {
        option.BuffTempletList.push_back(buff);
    }
}

Shared<CItemSpecialOption> SpecialOptionWithoutBuffs(int id, bool customCraft) {
    const auto option = MakeShared<CItemSpecialOption>();
    option->SetID(id);
    option->m_bCustomCraft = customCraft;
    return option;
}

}  // namespace

// Only the record is replaced. What a derived class worked out while it was constructed, such as a
// sub option's value or a main option's buff, stays as it was.
void CItemOption::SetID(int id) { Templet = ItemTables::Instance().GetItemOptionTemplet(id); }

int CItemOption::OptionValue() const { return Templet ? Templet->OptionValue : 0; }

CItemMainOption::CItemMainOption(int id, float enchantFactor, float breakLimitFactor, const CItem* owner,
                                 float singularityFactor)
    : CItemOption(id),
      EnchantFactor(ThroughPermille(enchantFactor)),
      BreakLimitFactor(ThroughPermille(breakLimitFactor)),
      SingularityFactor(ThroughPermille(singularityFactor)) {
    if (!IsBuffOption()) return;

    // Buff levels count from 1 and enchant levels from 0: an enchant level of 5 takes buff level
    // 6. Without an owner, or with one that has no special enchanting, it is level 1.
    const int buffLevel = owner && owner->IsSpecialItemEnchantable() ? owner->EnchantLevel + 1 : 1;
    BuffTemplet = CBuffTempletContainer::Instance().GetBuffTemplet(Templet->BuffID, buffLevel);
}

// A single choice is already certain, so it becomes an ordinary option and the list stays empty.
// With none or several, the option is built on id 0.
CItemMainOption::CItemMainOption(const RowList<CItemOptionTemplet>& choices)
    : CItemMainOption(choices.size() == 1 ? choices.front()->ID : 0, 0, 0) {
    if (choices.size() > 1) RandomOptionList = choices;
}

int CItemMainOption::OptionValue() const {
    const auto base = float(CItemOption::OptionValue());
    // Enchant and singularity add up, and the break limit multiplies their sum. A base of 100 with
    // factors 0.5, 0.25 and a break limit of 0.5 gives 1.75 * 100 * 1.5 = 262.5, cut to 262.
    // Regrouping the terms can change the last bit, and so the whole number.
    return TruncateToInt(((EnchantFactor + 1) + SingularityFactor) * base * (BreakLimitFactor + 1));
}

bool CItemMainOption::IsBuffOption() const {
    return Templet && Templet->OptionType == ITEM_OPTION_TYPE::IOT_BUFF && !Templet->BuffID.empty();
}

CItemSubOptionData::CItemSubOptionData(int id, int baseLevel, int level)
    : CItemOption(id), m_nBaseLevel(baseLevel), m_nLevel(level) {
    ClassType = ITEM_OPTION_CLASS::SUB;
    if (!Templet) return;

    // Growth is linear up to a cap: 10 with a factor of 4 at level 3 would be 22, and a maximum of
    // 20 holds it at 20. The wrapping helpers keep an overflow defined, and the cap is applied to
    // the wrapped result.
    const int grown = WrappingAdd(Templet->OptionValue, WrappingMul(level, Templet->OptionFactor));
    m_OptionValue = std::min(grown, Templet->OptionMaxValue);
}

CItemSubOptionData::CItemSubOptionData(const WSSubOption& option)
    : CItemSubOptionData(option.OptionID, option.BaseLevel, option.Level) {}

Shared<CItemSpecialOption> CItemSpecialOption::AtBuffLevel(int id, int buffLevel, bool customCraft) {
    const auto option = SpecialOptionWithoutBuffs(id, customCraft);
    option->BuffLevel = uint8_t(buffLevel);
    if (!option->Templet) return option;

    for (const std::string& buffID : option->Templet->BuffIDList) AddBuffIfKnown(*option, buffID);
    return option;
}

// The steps do not add up: 2 or 3 pieces give the two-piece buff, and 4 or more give the
// four-piece buff alone. Below 2 the option still has its record and texts, but no buff.
Shared<CItemSpecialOption> CItemSpecialOption::ForSet(int id, int setCount, bool customCraft) {
    const auto option = SpecialOptionWithoutBuffs(id, customCraft);
    const auto set = option->Templet;
    if (!set || setCount < 2) return option;

    const bool whole = setCount >= 4;
    // The record counts buff levels from 0 and the buff table from 1, hence the added 1.
    option->BuffLevel = uint8_t((whole ? set->BuffLevel_4P : set->BuffLevel_2P) + 1);
    AddBuffIfKnown(*option, whole ? set->BuffID_4P : set->BuffID_2P);
    return option;
}

void CItemSpecialOption::SetID(int id) { Templet = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(id); }

std::string CItemSpecialOption::Name() const { return GetML(Templet->NameIDSymbol); }

std::string CItemSpecialOption::Desc() const {
    return m_bCustomCraft ? GetML(Templet->CustomCraftDescIDSymbol) : TextOfKeyAt(Templet->DescIDList, 0);
}

std::string CItemSpecialOption::SimpleDescID() const { return GetML(Templet->SimpleDescIDSymbol); }

// A lone text serves whatever number of pieces is asked for. Otherwise 2 takes the first text, 4
// the second, and other numbers give an empty string.
std::string CItemSpecialOption::GetBuffDesc(int buffOptionType) const {
    const auto& keys = Templet->DescIDList;
    if (keys.size() == 1 || buffOptionType == 2) return TextOfKeyAt(keys, 0);
    return buffOptionType == 4 ? TextOfKeyAt(keys, 1) : std::string();
}
