/*
 * Selects and orders equipment, gems and automatically picked inventory entries by a filter state
 * that it reads and does not change. The equipment path tests each item against the state's
 * categories, lets the focus remove some of the rest, then sorts by the chosen key and fixed
 * tie-breakers. Gems take a shorter path with two categories and one sort key, and automatic
 * selection filters without sorting. A null state gives an empty list in all three. Null items are
 * dropped in the first step, so the focus and sort steps dereference without checking.
 */
#include "data/battle/buff_records.h"
#include "data/items/item_records.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/filter_options.h"
#include "ui/filters/filter_result.h"
#include "ui/filters/stable_order.h"

#include <array>

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

namespace {

using ItemList = std::vector<Shared<CItem>>;

// An inactive category lets any value through. Otherwise the raw number is converted to the
// category's enum and must be in the set, so the enumerators have to match the item data: star 6
// passes if the set holds the enumerator whose value is 6.
template <class T, class V>
bool Allows(T all, const std::set<T>& set, V value) {
    return !CFilterResult::IsFiltering(all, set) || set.contains(T(value));
}

// The first unique option and its first buff decide. An item without them, or with another buff
// type, yields COUNT, which an active category rejects unless its set holds COUNT.
UI_FILTER_OOPARTS_OPTION OopartsOption(const CItem& item) {
    if (item.m_UniqueOptionList.empty() || !item.m_UniqueOptionList.front()) return UI_FILTER_OOPARTS_OPTION::COUNT;
    const auto& buffs = item.m_UniqueOptionList.front()->BuffTempletList;
    if (buffs.empty()) return UI_FILTER_OOPARTS_OPTION::COUNT;
    switch (buffs.front()->Type) {
        case BUFF_TYPE::BT_CP_CHARGE: return UI_FILTER_OOPARTS_OPTION::BT_CP_CHARGE;
        case BUFF_TYPE::BT_AP_CHARGE: return UI_FILTER_OOPARTS_OPTION::BT_AP_CHARGE;
        default: return UI_FILTER_OOPARTS_OPTION::COUNT;
    }
}

// Unlike CheckStatOption, this takes the stat from the option's buff and passes OAT_ADD whatever
// the option; options without a buff are skipped.
bool HasTeamOption(const std::set<UI_FILTER_STAT_OPTION>& set, const CItem& item) {
    for (const auto& option : item.m_MainOptionList)
        if (option && option->BuffTemplet &&
            set.contains(
                CUtilUI::GetItemTypeToFilterStatOption(option->BuffTemplet->StatType, OPTION_APPLYING_TYPE::OAT_ADD)))
            return true;
    return false;
}

// Categories combine with and, the values inside one with or: two grades and one star let through
// items of either grade that also have that star.
bool Passes(const CFilterResult& state, const CItem& item) {
    using Stat = UI_FILTER_STAT_OPTION;
    // The filtering test has to come first, because CheckStatOption finds no match in an empty set
    // and would reject every item.
    const auto statPasses = [](const std::set<Stat>& set, const auto& options) {
        return !CFilterResult::IsFiltering(Stat::ALL, set) || CFilterResult::CheckStatOption(set, options);
    };
    return Allows(UI_FILTER_ITEM_GRADE::ALL, state.m_ItemGradeSelectSet, int(item.ItemGrade())) &&
           Allows(UI_FILTER_STAR::ALL, state.m_StarSelectSet, int(item.BasicStar())) &&
           statPasses(state.m_ItemStatMainOptionSelectSet, item.m_MainOptionList) &&
           statPasses(state.m_ItemStatSubOptionSelectSet, item.m_SubOptionList) &&
           Allows(UI_FILTER_SET::ALL, state.m_ItemSetSelectSet, item.SetOptionID()) &&
           Allows(CHARACTER_CLASS_TYPE::CCT_NONE, state.m_ItemBattleOptionSelectSet, int(item.ClassLimit())) &&
           Allows(UI_FILTER_OOPARTS_OPTION::ALL, state.m_IteOopartsOptionSelectSet, int(OopartsOption(item))) &&
           (!CFilterResult::IsFiltering(Stat::ALL, state.m_ItemOopartsTeamOptionSelectSet) ||
            HasTeamOption(state.m_ItemOopartsTeamOptionSelectSet, item));
}

// The slot outranks the set: a weapon that belongs to a set still gets 3.
int KindRank(const CItem& item) {
    if (item.ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) return 3;
    if (item.ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY) return 2;
    return item.SetOptionID() > 0 ? 1 : 0;
}

int64_t SortOptionValue(const CItem& item, UI_FILTER_STAT_OPTION stat) {
    // With no stat chosen every item ties, even one whose option maps to none.
    if (stat == UI_FILTER_STAT_OPTION::ALL) return 0;
    // The first sub option of the stat decides and later ones are not added; an item without it
    // ranks as 0.
    for (const auto& option : item.m_SubOptionList)
        if (option && option->Templet &&
            CUtilUI::GetItemTypeToFilterStatOption(option->Templet->StatType, option->Templet->ApplyingType) == stat)
            return option->OptionValue();
    return 0;
}

/// The chosen key, or none for a key that equipment is not sorted by.
std::optional<int64_t> ChosenKey(const CItem& item, UI_FILTER_CATEGORY_TYPE sort, UI_FILTER_STAT_OPTION stat) {
    switch (sort) {
        case SORT_ITEM_GRADE: return int64_t(item.ItemGrade());
        case SORT_STAR: return item.BasicStar();
        case SORT_GET: return item.UID;
        case SORT_BREAKTHROUGH: return item.BreakLimitCount;
        case SORT_REFORGE: return item.SmeltingCount;
        case SORT_OPTION: return SortOptionValue(item, stat);
        default: return std::nullopt;
    }
}

}  // namespace

template <class Options>
bool CFilterResult::CheckStatOption(const std::set<UI_FILTER_STAT_OPTION>& set, const Options& options) {
    for (const auto& option : options)
        if (option && option->Templet &&
            set.contains(
                CUtilUI::GetItemTypeToFilterStatOption(option->Templet->StatType, option->Templet->ApplyingType)))
            return true;
    return false;
}

// The template's body is in this source file, so other files can link against just the list types
// instantiated here; a new one needs its own line.
template bool CFilterResult::CheckStatOption(const std::set<UI_FILTER_STAT_OPTION>&,
                                             const std::vector<Shared<CItemMainOption>>&);
template bool CFilterResult::CheckStatOption(const std::set<UI_FILTER_STAT_OPTION>&,
                                             const std::vector<Shared<CItemSubOptionData>>&);

ItemList CFilterResult::GetFilterItemData(const Shared<CFilterResult>& _result, const ItemList& sourceData) {
    if (!_result) return {};
    ItemList passed;
    for (const auto& item : sourceData)
        if (item && Passes(*_result, *item)) passed.push_back(item);
    return GetFilterItemSort(GetFilterItemFocus(std::move(passed), _result->m_Focus), _result->m_SelectedSortStatOption,
                             _result->m_SortOrder.first, _result->m_SortOrder.second);
}

ItemList CFilterResult::GetFilterItemFocus(ItemList sequence, UI_FILTER_CATEGORY_TYPE focus) {
    // Both focuses remove items instead of moving them to the front: one drops equipped items, the
    // other those at singularity step 0. Any other focus changes nothing.
    if (focus != FOCUS_EXCLUDINGEQUIPMENT && focus != FOCUS_SINGULARITY) return sequence;
    std::erase_if(sequence, [focus](const Shared<CItem>& item) {
        return focus == FOCUS_EXCLUDINGEQUIPMENT ? item->IsEquippingItem() : item->SingularityStep == 0;
    });
    return sequence;
}

ItemList CFilterResult::GetFilterItemSort(ItemList sequence, UI_FILTER_STAT_OPTION sortStat,
                                          UI_FILTER_CATEGORY_TYPE sort, bool descending) {
    // One key per entry: the chosen key, if any, leads the fixed ones. The set option runs against the direction, and
    // the negated sub type puts lower sub types first when descending.
    using Keys = std::array<int64_t, 8>;
    // Arrays compare from the first element on. Within one group and descending, SORT_REFORGE puts
    // a 5 star item smelted twice, {2, 5, ...}, before a 6 star one smelted once, {1, 6, ...};
    // with a key that gives none, both start with 0 and the 6 star one leads. Set options 3 and 5
    // become -3 and -5, so 3 comes first when all the earlier keys tie.
    const auto keys = [&](const Shared<CItem>& item) {
        const CItem& i = *item;
        const auto chosen = ChosenKey(i, sort, sortStat);
        return Keys{chosen.value_or(0), i.BasicStar(), int64_t(i.ItemGrade()),    i.BreakLimitCount,
                    i.EnchantLevel,     KindRank(i),   -int64_t(i.SetOptionID()), -int64_t(i.ItemSubType())};
    };
    return FilterOrder::SortWithinGroups(
        std::move(sequence), [](const Shared<CItem>& item) { return item->IsNew; }, keys, descending);
}

ItemList CFilterResult::GetFilterGemItemData(const Shared<CFilterResult>& _result, const ItemList& sourceData) {
    if (!_result) return {};
    ItemList passed;
    for (const auto& gem : sourceData) {
        if (!gem) continue;
        if (!Allows(UI_FILTER_GEM_GRADE::ALL, _result->m_GemGradeSet, int(gem->BasicStar()))) continue;
        if (IsFiltering(UI_FILTER_STAT_OPTION::ALL, _result->m_GemStatOption) &&
            !CheckStatOption(_result->m_GemStatOption, gem->m_SubOptionList))
            continue;
        passed.push_back(gem);
    }
    return GetFilterGemItemSort(std::move(passed), _result->m_SortOrder.first, _result->m_SortOrder.second);
}

ItemList CFilterResult::GetFilterGemItemSort(ItemList sequence, UI_FILTER_CATEGORY_TYPE sort, bool descending) {
    if (sort != SORT_GEM_GRADE) return sequence;
    // The constant test puts all gems in one group, so new ones get no separate place as equipment
    // does.
    return FilterOrder::SortWithinGroups(
        std::move(sequence), [](const Shared<CItem>&) { return true; },
        [](const Shared<CItem>& gem) { return int(gem->BasicStar()); }, descending);
}

std::vector<CInventoryItem> CFilterResult::GetFilterAutoSelectItem(const Shared<CFilterResult>& _result,
                                                                   const std::vector<CInventoryItem>& sourceData) {
    if (!_result) return {};
    using State = CInventoryItem::INVENTORY_STATE;
    std::vector<CInventoryItem> passed;
    for (const CInventoryItem& entry : sourceData) {
        const Shared<CItem> item = CPlayer::ItemInventory().GetItem(entry.ItemUID);
        // An entry is dropped when the inventory has no item for it or the item has a character.
        // The checks below follow the entry's own state, so one in DEFAULT skips both.
        if (!item || item->CharacterUID != 0) continue;
        if (entry.State == State::DISSOLVE && !item->CanDissolve()) continue;
        if (entry.State == State::SELL && !item->CanSell()) continue;
        if (!Allows(UI_FILTER_STAR::ALL, _result->m_StarSelectSet, int(item->BasicStar()))) continue;
        if (!Allows(UI_FILTER_ITEM_GRADE::ALL, _result->m_ItemGradeSelectSet, int(item->ItemGrade()))) continue;
        if (!Allows(UI_FILTER_ENHANCE::ALL, _result->m_EnhanceSelectSet, int(item->EnchantLevel))) continue;
        passed.push_back(entry);
    }
    return passed;
}
