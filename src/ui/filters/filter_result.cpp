/*
 * Holds the rules for a list's filter and sort state: its defaults, its reset, the test for
 * whether it differs from the defaults, and the clean-up when the equipment slot changes. Two
 * groups of fields live side by side: the Hash sets and select lists with SortOrder, whose default
 * follows m_eFilterPopupType, and the m_ select sets with m_SortOrder and m_Focus, whose defaults
 * follow m_eUIFilterPopupType. In the first group no filter means an empty container, in the
 * second a set that holds its all value. ForEachSelectSet walks the second group for Init,
 * ResetSelectSets and AnySetFilters, and the static default functions serve both resetting and
 * comparing.
 */
#include "ui/filters/filter_result.h"

#include "foundation/type_mappings.h"

using namespace CUIEnums;

namespace {

// Each category and its all value, so that the operations on all of them stay in one place.
template <class State, class F>
void ForEachSelectSet(State& state, F&& f) {
    // A new select set has to be added here, or it will be neither reset nor counted as filtering.
    // The sets differ in type, so f must be generic. State is a template parameter so that the
    // const AnySetFilters can use the same walk as the methods that write.
    f(UI_FILTER_STAR::ALL, state.m_StarSelectSet);
    f(UI_FILTER_STAR::ALL, state.m_StarBornSelectSet);
    f(CHARACTER_ELEMENT_TYPE::CET_NONE, state.m_ElementSelectSet);
    f(CHARACTER_CLASS_TYPE::CCT_NONE, state.m_ClassSelectSet);
    f(UI_FILTER_CHAIN::ALL, state.m_ChainSelectSet);
    f(UI_FILTER_ITEM_GRADE::ALL, state.m_ItemGradeSelectSet);
    f(UI_FILTER_STAT_OPTION::ALL, state.m_ItemStatMainOptionSelectSet);
    f(UI_FILTER_STAT_OPTION::ALL, state.m_ItemStatSubOptionSelectSet);
    f(UI_FILTER_SET::ALL, state.m_ItemSetSelectSet);
    f(CHARACTER_CLASS_TYPE::CCT_NONE, state.m_ItemBattleOptionSelectSet);
    f(UI_FILTER_OOPARTS_OPTION::ALL, state.m_IteOopartsOptionSelectSet);
    f(UI_FILTER_STAT_OPTION::ALL, state.m_ItemOopartsTeamOptionSelectSet);
    f(UI_FILTER_STAT_OPTION::ALL, state.m_GemStatOption);
    f(UI_FILTER_GEM_GRADE::ALL, state.m_GemGradeSet);
    f(UI_FILTER_ENHANCE::ALL, state.m_EnhanceSelectSet);
}

// The range test relies on the enum keeping helmet to shoes together, with nothing else between
// them. ITS_NONE counts as well, so moving to no particular slot keeps the set filter.
bool IsOrdinaryArmourOrNone(ITEM_SUB_TYPE subType) {
    return subType == ITEM_SUB_TYPE::ITS_NONE ||
           (subType >= ITEM_SUB_TYPE::ITS_EQUIP_HELMET && subType <= ITEM_SUB_TYPE::ITS_EQUIP_SHOES);
}

}  // namespace

CFilterResult::CFilterResult(const CFilterResultData& data) {
    Init(data.m_UIFilterPopupType);
    m_SelecteCharElement = data.m_SelectedElement;
}

// Sets up only the SortOrder group; Init is not called, so this constructor adds no all values to
// the select sets.
CFilterResult::CFilterResult(FILTER_POPUP_TYPE type)
    : m_eFilterPopupType(type), SortOrder(GetFilterSortOrder(type), true) {}

void CFilterResult::Init(UI_FILTER_POPUP_TYPE type) {
    m_eUIFilterPopupType = type;
    // Insert adds the all value beside whatever a set already holds. To throw earlier choices
    // away, use ResetSelectSets.
    ForEachSelectSet(*this, [](auto all, auto& set) { set.insert(all); });
    m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::ALL;
    m_SortOrder = {GetFilterSortOrderBasic(type), true};
    m_Focus = GetFilterFocusBasic(type);
}

void CFilterResult::ResetSelectSets() {
    ForEachSelectSet(*this, [](auto all, auto& set) { InitSelectSet(all, set); });
}

// Brings both groups back to their defaults but keeps the two popup types, which the defaults are
// worked out from, and m_SelecteCharElement.
void CFilterResult::Clear() {
    SortOrder = {GetFilterSortOrder(m_eFilterPopupType), true};
    // A braced list of pointers needs one common type, which is why the grade, element and class
    // sets are cleared on their own below.
    for (auto* set : {&HashStar, &HashLevel, &HashStatOption, &HashSetID, &HashPhase, &HashGemOption}) set->clear();
    HashGrade.clear();
    HashElement.clear();
    HashClass.clear();
    for (auto* list :
         {&SortSelectList, &GradeSelectList, &StarSelectList, &ElementSelectList, &ClassSelectList, &LevelSelectList,
          &StatOptionSelectList, &SetIDSelectList, &PhaseSelectList, &GemOptionSelectList})
        list->clear();

    ResetSelectSets();
    // These three defaults are the same ones that IsFillteringNew compares with, so a change to
    // one place has to be made in the other.
    m_SortOrder = {GetFilterSortOrderBasic(m_eUIFilterPopupType), true};
    m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::ALL;
    m_Focus = GetFilterFocusBasic(m_eUIFilterPopupType);
}

bool CFilterResult::AnySetFilters() const {
    bool filtering = false;
    // The walk cannot stop early, but once one set filters the remaining ones are no longer
    // tested.
    ForEachSelectSet(*this, [&](auto all, const auto& set) { filtering = filtering || IsFiltering(all, set); });
    return filtering;
}

bool CFilterResult::IsFillteringNew() const {
    // Only the sort category is compared, not its direction. For EQUIP_ALL, {SORT_STAR, false}
    // alone does not count as filtering, while {SORT_GET, true} does. The Hash sets are not looked
    // at.
    return AnySetFilters() || m_SortOrder.first != GetFilterSortOrderBasic(m_eUIFilterPopupType) ||
           m_SelectedSortStatOption != UI_FILTER_STAT_OPTION::ALL ||
           m_Focus != GetFilterFocusBasic(m_eUIFilterPopupType);
}

// Drops the filters that make no sense for the slot being moved to, first in the Hash group and
// then in the select sets. For a weapon, HashSetID and its list are emptied here, and
// m_ItemSetSelectSet goes back to all in the call at the end.
void CFilterResult::ClearSetOptionFilter(ITEM_SUB_TYPE subType) {
    if (!IsOrdinaryArmourOrNone(subType)) {
        HashSetID.clear();
        SetIDSelectList.clear();
    }
    if (CExtension::GetIsSpecialEquipItemSubType(subType)) {
        HashLevel.clear();
        HashStatOption.clear();
        LevelSelectList.clear();
        StatOptionSelectList.clear();
    }
    ClearFiltersByMoveSubType(subType);
}

// Resets only the kinds of option that the new slot does not offer, so a main stat filter survives
// a move from helmet to weapon. Star and grade are left alone for every slot, and a slot not
// listed changes nothing.
void CFilterResult::ClearFiltersByMoveSubType(ITEM_SUB_TYPE subType) {
    switch (subType) {
        case ITEM_SUB_TYPE::ITS_NONE:
        case ITEM_SUB_TYPE::ITS_EQUIP_HELMET:
        case ITEM_SUB_TYPE::ITS_EQUIP_ARMOR:
        case ITEM_SUB_TYPE::ITS_EQUIP_GLOVES:
        case ITEM_SUB_TYPE::ITS_EQUIP_SHOES:
            InitSelectSet(CHARACTER_CLASS_TYPE::CCT_NONE, m_ItemBattleOptionSelectSet);
            InitSelectSet(UI_FILTER_OOPARTS_OPTION::ALL, m_IteOopartsOptionSelectSet);
            InitSelectSet(UI_FILTER_STAT_OPTION::ALL, m_ItemOopartsTeamOptionSelectSet);
            return;
        case ITEM_SUB_TYPE::ITS_EQUIP_WEAPON:
        case ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY:
            InitSelectSet(UI_FILTER_SET::ALL, m_ItemSetSelectSet);
            InitSelectSet(UI_FILTER_OOPARTS_OPTION::ALL, m_IteOopartsOptionSelectSet);
            InitSelectSet(UI_FILTER_STAT_OPTION::ALL, m_ItemOopartsTeamOptionSelectSet);
            return;
        case ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE:
            InitSelectSet(UI_FILTER_OOPARTS_OPTION::ALL, m_IteOopartsOptionSelectSet);
            InitSelectSet(UI_FILTER_STAT_OPTION::ALL, m_ItemOopartsTeamOptionSelectSet);
            // Exclusive equipment thus loses all six kinds of option, while ITS_EQUIP_OOPARTS
            // enters below and keeps its own two.
            [[fallthrough]];
        case ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS:
            InitSelectSet(CHARACTER_CLASS_TYPE::CCT_NONE, m_ItemBattleOptionSelectSet);
            InitSelectSet(UI_FILTER_STAT_OPTION::ALL, m_ItemStatMainOptionSelectSet);
            InitSelectSet(UI_FILTER_STAT_OPTION::ALL, m_ItemStatSubOptionSelectSet);
            InitSelectSet(UI_FILTER_SET::ALL, m_ItemSetSelectSet);
            // The special equipment list offers only the grade, star and get sorts, so a sort by
            // stat or reforge could not be shown there. The sort goes back to star whatever it
            // was, even if it was one of those three.
            m_SortOrder = {UI_FILTER_CATEGORY_TYPE::SORT_STAR, true};
            m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::ALL;
            return;
        default: return;
    }
}

// Used by Init and Clear to set the sort and by IsFillteringNew to compare it, so changing a
// default also changes what counts as filtered. Types not listed, NONE among them, sort by battle
// power.
UI_FILTER_CATEGORY_TYPE CFilterResult::GetFilterSortOrderBasic(UI_FILTER_POPUP_TYPE type) {
    using enum UI_FILTER_POPUP_TYPE;
    switch (type) {
        case CHARACTER_ARCHIVE:
        case CHARACTER_PVPREALTIME_MASTER:
        case CHARACTER_PVPREALTIME_TACTICS: return UI_FILTER_CATEGORY_TYPE::SORT_STAR_BORN;
        case CHARACTER_DETACHMENT: return UI_FILTER_CATEGORY_TYPE::SORT_LEVEL;
        case CHARACTER_EXPLORATION_RUINISLAND: return UI_FILTER_CATEGORY_TYPE::SORT_SELECT_ELEMENT;
        case EQUIP_ALL:
        case EQUIP_WEAPON:
        case EQUIP_ACCESSORY:
        case EQUIP_ARMOR:
        case EQUIP_SPECIAL: return UI_FILTER_CATEGORY_TYPE::SORT_STAR;
        case GEM: return UI_FILTER_CATEGORY_TYPE::SORT_GEM_GRADE;
        default: return UI_FILTER_CATEGORY_TYPE::SORT_BATTLEPOWER;
    }
}

// The archive is the one list that starts with a focus on. There the red dot focus does not count
// as filtering, and switching it off does.
UI_FILTER_CATEGORY_TYPE CFilterResult::GetFilterFocusBasic(UI_FILTER_POPUP_TYPE type) {
    return type == UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE ? UI_FILTER_CATEGORY_TYPE::FOCUS_CHARACTER_REDDOT
                                                           : UI_FILTER_CATEGORY_TYPE::FOCUS_NONE;
}

// The counterpart of GetFilterSortOrderBasic for SortOrder, keyed by the other popup type; the two
// enums are separate and their values must not be mixed.
FILTER_SORT_ORDER CFilterResult::GetFilterSortOrder(FILTER_POPUP_TYPE type) {
    using enum FILTER_POPUP_TYPE;
    switch (type) {
        case ITEM:
        case AUTOSELECT: return FILTER_SORT_ORDER::STAR;
        case DETACHMENT: return FILTER_SORT_ORDER::LEVEL;
        case GEM_INVENTORY:
        case GEM_EQUIP:
        case GEM_MERGE:
        case GEM_OPTION_CHANGE: return FILTER_SORT_ORDER::PHASE;
        default: return FILTER_SORT_ORDER::BATTLEPOWER;
    }
}
