/*
 * Runs a filter popup whose toggles mirror a working filter state. Opening makes that state, wires
 * the toggles once, shows the sections that suit the popup type and loads the saved marks into
 * them. From then on a toggle's event leads to SetFilterResult, which reads the toggle and updates
 * both forms in which the state holds a choice: a set of values and a list of marks. Sorting takes
 * its own path, with one chosen index and a direction read from the order toggle of the same
 * index. The state must exist before the toggles are loaded, because their listeners write to it.
 */
#include "ui/filters/older_filter_popup.h"

#include "engine/scene/node.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/display/filter_options.h"

using namespace CUIEnums;
using ListType = CUIEnums::FILTER_LIST_TYPE;

// Toggle 0 and toggle 4 both stand for ST_ATK and differ only in the applying type, so a label
// needs both halves of the pair.
const std::array<std::pair<STAT_TYPE, OPTION_APPLYING_TYPE>, 13> CUIFilterPopUp::MainOptionOrderList{{
    {STAT_TYPE::ST_ATK, OPTION_APPLYING_TYPE::OAT_ADD},
    {STAT_TYPE::ST_DEF, OPTION_APPLYING_TYPE::OAT_ADD},
    {STAT_TYPE::ST_HP, OPTION_APPLYING_TYPE::OAT_ADD},
    {STAT_TYPE::ST_BUFF_CHANCE, OPTION_APPLYING_TYPE::OAT_ADD},
    {STAT_TYPE::ST_ATK, OPTION_APPLYING_TYPE::OAT_RATE},
    {STAT_TYPE::ST_DEF, OPTION_APPLYING_TYPE::OAT_RATE},
    {STAT_TYPE::ST_HP, OPTION_APPLYING_TYPE::OAT_RATE},
    {STAT_TYPE::ST_BUFF_RESIST, OPTION_APPLYING_TYPE::OAT_ADD},
    {STAT_TYPE::ST_CRITICAL_RATE, OPTION_APPLYING_TYPE::OAT_ADD},
    {STAT_TYPE::ST_CRITICAL_DMG_RATE, OPTION_APPLYING_TYPE::OAT_ADD},
    {STAT_TYPE::ST_ACCURACY, OPTION_APPLYING_TYPE::OAT_ADD},
    {STAT_TYPE::ST_AVOID, OPTION_APPLYING_TYPE::OAT_ADD},
    {STAT_TYPE::ST_SPEED, OPTION_APPLYING_TYPE::OAT_ADD},
}};

namespace {

// OnInitialize pairs this list with its array of toggle lists by position, so both must keep the
// same order.
constexpr ListType AllListTypes[] = {ListType::SORT,  ListType::GRADE,     ListType::STAR,        ListType::ELEMENT,
                                     ListType::CLASS, ListType::LEVEL,     ListType::STAT_OPTION, ListType::SET_OPTION,
                                     ListType::PHASE, ListType::GEM_OPTION};

/// Puts the value of toggle `index` into, or takes it out of, the set of its kind of list.
void MarkValue(CFilterResult& state, ListType type, int index, bool on) {
    // Adding a value that is present or removing one that is absent changes nothing, so a load may
    // repeat what a toggle's event has already done.
    const auto mark = [on](auto& set, auto value) {
        if (on)
            set.insert(value);
        else
            set.erase(value);
    };
    switch (type) {
        case ListType::GRADE: return mark(state.HashGrade, ITEM_GRADE(index));
        case ListType::STAR: return mark(state.HashStar, index + 1);
        case ListType::ELEMENT: return mark(state.HashElement, CHARACTER_ELEMENT_TYPE(index));
        case ListType::CLASS: return mark(state.HashClass, CHARACTER_CLASS_TYPE(index + 1));
        case ListType::LEVEL: return mark(state.HashLevel, index);
        case ListType::STAT_OPTION: return mark(state.HashStatOption, index);
        case ListType::SET_OPTION: return mark(state.HashSetID, index);
        case ListType::PHASE: return mark(state.HashPhase, index);
        case ListType::GEM_OPTION: return mark(state.HashGemOption, index);
        // The sort has no set of values; SetFilterResult deals with it before it gets here.
        default: return;
    }
}

bool IsUsable(const Handle<CUIToggle>& toggle) {
    return toggle && toggle->GetNode()->IsActiveInTree() && toggle->IsEnabled();
}

}  // namespace

void CUIFilterPopUp::OnInitialize() {
    // Both OnAwake and OpenFor call this, and a second pass would add each listener twice.
    if (m_bInit) return;
    m_bInit = true;
    const std::vector<Handle<CUIToggle>>* arrays[] = {
        &m_SortToggles,  &m_GradeToggles,      &m_StarToggles,      &m_ElementToggles, &m_ClassToggles,
        &m_LevelToggles, &m_StatOptionToggles, &m_SetOptionToggles, &m_PhaseToggles,   &m_GemOptionToggles};
    for (size_t list = 0; list < std::size(AllListTypes); ++list) {
        const ListType type = AllListTypes[list];
        m_FilterToggleDic[type] = *arrays[list];
        for (int i = 0; i < int(arrays[list]->size()); ++i) {
            const Handle<CUIToggle> toggle = (*arrays[list])[size_t(i)];
            // The listener drops the event's value because SetFilterResult reads the toggle
            // itself; type and i are captured by value, since both change as the loops go on.
            toggle->OnValueChanged.Add([this, type, i](bool) { SetFilterResult(type, i); });
        }
    }
    for (const auto& order : m_OrderToggles) {
        // Switched on before the listener is added, so this starting value does not reach
        // OnClickOrder. The toggle stays disabled until SetFilterResult picks the sort with its
        // index.
        order->SetToggleOn(true);
        order->OnValueChanged.Add([this](bool on) { OnClickOrder(on); });
        order->SetEnabled(false);
    }
    NameStatOptions();
}

void CUIFilterPopUp::NameStatOptions() {
    for (size_t i = 0; i < m_StatOptionToggles.size(); ++i) {
        const Handle<CUIToggle>& toggle = m_StatOptionToggles[i];
        // Toggles from index 13 on have no entry in the table and are hidden, which also makes
        // IsUsable turn them down.
        const bool named = i < MainOptionOrderList.size();
        toggle->GetNode()->SetActive(named);
        if (!named) continue;
        const auto [stat, applying] = MainOptionOrderList[i];
        if (const auto label = toggle->GetComponentInChildren<Text>())
            label->SetText(GetML(CSystemString::STAT_TYPE_NAMES[stat]) +
                           (applying == OPTION_APPLYING_TYPE::OAT_RATE ? " (%)" : ""));
    }
}

void CUIFilterPopUp::Open(FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action) {
    // Clears what an earlier opening for equipment left behind, or its hidden sections would stay
    // hidden here.
    m_eCurrItemSubType = ITEM_SUB_TYPE::ITS_NONE;
    m_bIsEquipment = false;
    OpenFor(type, state, std::move(action));
}

void CUIFilterPopUp::Open(FILTER_POPUP_TYPE type, ITEM_SUB_TYPE subType, const Shared<CFilterResult>& state,
                          ResultAction action) {
    m_eCurrItemSubType = subType;
    m_bIsEquipment = true;
    OpenFor(type, state, std::move(action));
}

void CUIFilterPopUp::OpenFor(FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action) {
    m_ResultAction = std::move(action);
    // The copy keeps edits away from the caller's object, and a null state starts from the
    // defaults for the popup type. Each opening makes a new object, so a result handed out earlier
    // is not edited later.
    m_FilterResult = state ? MakeShared<CFilterResult>(*state) : MakeShared<CFilterResult>(type);
    // LoadFilterData looks toggles up in the map filled here, so this has to come before Set.
    OnInitialize();
    OpenUI();
    Set(type);
}

void CUIFilterPopUp::ShowSortToggles(std::initializer_list<int> shown) {
    for (const auto& toggle : m_SortToggles) toggle->GetNode()->SetActive(false);
    // The indices are positions in m_SortToggles, and at() throws if the layout has too few. Their
    // order in the list has no effect on what is shown.
    for (const int index : shown) m_SortToggles.at(size_t(index))->GetNode()->SetActive(true);
}

void CUIFilterPopUp::Set(FILTER_POPUP_TYPE type) {
    m_CurrentPopupType = type;
    // LoadFilterData switches on again just the sections it draws, so nothing from an earlier
    // popup type stays visible.
    for (const auto& section : m_FilterListObjs) section->SetActive(false);
    if (m_TitleText) m_TitleText->GetNode()->SetActive(false);
    using enum FILTER_POPUP_TYPE;
    switch (type) {
        case CHARACTER:
        case SUPPORTER:
        case DETACHMENT: ShowSortToggles({0, 1, 3}); break;
        case ITEM: ShowSortToggles({4, 3, 5}); break;
        case GEM_INVENTORY:
        case GEM_EQUIP:
        case GEM_MERGE:
        case GEM_OPTION_CHANGE: ShowSortToggles({6}); break;
        case AUTOSELECT:
            if (m_TitleText) {
                m_TitleText->GetNode()->SetActive(true);
                m_TitleText->SetText(GetML("SYS_ITEMFIX_SETSELECT"));
            }
            break;
        default: break;
    }
    LoadFilters();
}

void CUIFilterPopUp::LoadFilters() {
    using enum FILTER_POPUP_TYPE;
    std::vector<ListType> drawn;
    switch (m_CurrentPopupType) {
        case CHARACTER:
        case DETACHMENT: drawn = {ListType::SORT, ListType::STAR, ListType::ELEMENT, ListType::CLASS}; break;
        case ITEM:
            drawn = {ListType::SORT,  ListType::GRADE,       ListType::STAR,
                     ListType::LEVEL, ListType::STAT_OPTION, ListType::SET_OPTION};
            break;
        case AUTOSELECT: drawn = {ListType::GRADE, ListType::STAR, ListType::LEVEL}; break;
        case SUPPORTER: drawn = {ListType::SORT, ListType::STAR, ListType::CLASS}; break;
        case GEM_INVENTORY:
        case GEM_EQUIP:
        case GEM_MERGE:
        case GEM_OPTION_CHANGE: drawn = {ListType::SORT, ListType::PHASE, ListType::GEM_OPTION}; break;
        // A type without lists leaves all the sections hidden and the state as it was.
        default: return;
    }
    for (const ListType type : drawn) LoadFilterData(type);
}

bool CUIFilterPopUp::IsHiddenForEquipment(FILTER_LIST_TYPE type) const {
    if (!m_bIsEquipment) return false;
    const ITEM_SUB_TYPE sub = m_eCurrItemSubType;
    if (type == ListType::LEVEL || type == ListType::STAT_OPTION)
        return sub == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE || sub == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
    // The slots are tested as a range, so this relies on the enum keeping the helmet-to-shoes
    // values together. ITS_NONE, meaning no particular slot, keeps the section.
    if (type == ListType::SET_OPTION)
        return !(sub == ITEM_SUB_TYPE::ITS_NONE ||
                 (sub >= ITEM_SUB_TYPE::ITS_EQUIP_HELMET && sub <= ITEM_SUB_TYPE::ITS_EQUIP_SHOES));
    return false;
}

std::vector<int>& CUIFilterPopUp::GetFilterList(FILTER_LIST_TYPE type, CFilterResult& state) {
    switch (type) {
        case ListType::SORT: return state.SortSelectList;
        case ListType::GRADE: return state.GradeSelectList;
        case ListType::STAR: return state.StarSelectList;
        case ListType::ELEMENT: return state.ElementSelectList;
        case ListType::CLASS: return state.ClassSelectList;
        case ListType::LEVEL: return state.LevelSelectList;
        case ListType::STAT_OPTION: return state.StatOptionSelectList;
        case ListType::SET_OPTION: return state.SetIDSelectList;
        case ListType::PHASE: return state.PhaseSelectList;
        // Gem options share the default branch, so a reference into the state comes back for any
        // type.
        default: return state.GemOptionSelectList;
    }
}

void CUIFilterPopUp::LoadFilterData(FILTER_LIST_TYPE type) {
    const bool hidden = IsHiddenForEquipment(type);
    // The section must be switched on before the loop below, because IsUsable turns down toggles
    // under an inactive node.
    m_FilterListObjs.at(size_t(type))->SetActive(!hidden);
    CFilterResult& state = *m_FilterResult;
    std::vector<int> fresh;
    // A hidden section works on a throwaway list, so filling in an empty one does not touch the
    // state's own marks.
    std::vector<int>& list = hidden ? fresh : GetFilterList(type, state);
    const auto& toggles = m_FilterToggleDic[type];

    if (type != ListType::SORT) {
        // An empty list becomes one 0 a toggle. A list that is not empty must reach as far as the
        // last usable toggle, since at() throws past its end.
        if (list.empty()) list.assign(toggles.size(), 0);
        for (int i = 0; i < int(toggles.size()); ++i) {
            if (!IsUsable(toggles[size_t(i)])) continue;
            toggles[size_t(i)]->SetIsOn(list.at(size_t(i)) == 1);
            // Called directly so that the set of values agrees with the marks whether or not
            // SetIsOn raised an event.
            SetFilterResult(type, i);
        }
        return;
    }

    // The pair is the sort's index and its direction: {3, 0} means sort 3 with its order toggle
    // off. With nothing saved, the popup type's default sort starts with the direction on.
    if (list.empty()) list = {int(CFilterResult::GetFilterSortOrder(m_CurrentPopupType)), 1};
    const int chosen = list.at(0);
    // Must come before the final SetFilterResult, which takes the direction from this toggle. For
    // {3, 0} that call first writes 1, then OnClickOrder puts the 0 back.
    m_OrderToggles.at(size_t(chosen))->SetIsOn(list.at(1) == 1);
    for (const auto& toggle : m_SortToggles) {
        const bool on = toggle->m_nIndex == chosen;
        toggle->SetIsOnWithoutNotify(on);
        toggle->CUIToggleValueChanged(on);
    }
    // Runs last, so the chosen sort is what stays in the state whatever the toggles reported on
    // the way.
    SetFilterResult(ListType::SORT, chosen);
}

void CUIFilterPopUp::SetFilterResult(FILTER_LIST_TYPE type, int index) {
    CFilterResult& state = *m_FilterResult;
    if (type == ListType::SORT) {
        state.SortOrder.first = FILTER_SORT_ORDER(index);
        // Only the order toggle that belongs to the chosen sort can be used.
        for (size_t i = 0; i < m_OrderToggles.size(); ++i) m_OrderToggles[i]->SetEnabled(int(i) == index);
        state.SortSelectList.at(0) = index;
        state.SortSelectList.at(1) = 1;
        return OnClickOrder(m_OrderToggles.at(size_t(index))->IsOn());
    }
    const auto& toggles = m_FilterToggleDic[type];
    const Handle<CUIToggle>& toggle = toggles.at(size_t(index));
    // A stat option that is hidden or disabled keeps its saved mark and value instead of taking
    // them from a toggle the user cannot reach.
    if (type == ListType::STAT_OPTION && !IsUsable(toggle)) return;
    MarkValue(state, type, index, toggle->IsOn());
    GetFilterList(type, state).at(size_t(index)) = toggle->IsOn() ? 1 : 0;
}

void CUIFilterPopUp::OnClickOrder(bool on) {
    // The direction is held twice, here as a flag and below as the mark that the next load reads,
    // so both change together.
    m_FilterResult->SortOrder.second = on;
    m_FilterResult->SortSelectList.at(1) = on ? 1 : 0;
}

void CUIFilterPopUp::OnClickConfirm() {
    // The local copy keeps the callback alive even if the call leads to Release, which clears the
    // member.
    if (const auto action = m_ResultAction) action(m_FilterResult);
    Close();
}
