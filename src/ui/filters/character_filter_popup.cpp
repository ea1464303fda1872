/*
 * Drives the character filter popup for many kinds of list, each given by a popup type. Two tables
 * describe a type: ShownTags says which tagged objects are active, and DrawnCategories says which
 * rows are refreshed from the state, so a new type needs an entry in both. Open makes a working
 * copy of the state and draws it. Toggle changes come back through SetResultDatasOnClickToggle,
 * which finds the row in the maps filled by OnAwake, edits the copy and redraws the filter
 * category. The caller gets the copy through its callback on confirm.
 */
#include "ui/filters/character_filter_popup.h"

#include "engine/scene/node.h"
#include "ui/controls/tween_group.h"
#include "ui/display/filter_options.h"

#include <initializer_list>

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

namespace {

using Type = UI_FILTER_POPUP_TYPE;

constexpr std::initializer_list<UI_FILTER_CATEGORY_TYPE> AllFilters = {FILTER_ELEMENT, FILTER_CLASS, FILTER_STAR,
                                                                       FILTER_STAR_BORN, FILTER_CHAIN};
// These sorts read values of an owned character. The sort for plain records in CFilterResult does
// not handle them, so the archive list offers name, growth goal and born star instead.
constexpr std::initializer_list<UI_FILTER_CATEGORY_TYPE> OwnedSorts = {SORT_LEVEL, SORT_BATTLEPOWER, SORT_STAR};

/// What a kind of list shows: its filter sections, sort entries and focus entries.
std::vector<UI_FILTER_CATEGORY_TYPE> ShownTags(Type type) {
    // An initializer_list does not own its elements, and the braced ones here end with the calling
    // expression. Copying them into a vector lets the result outlive the call.
    const auto join = [](std::initializer_list<std::initializer_list<UI_FILTER_CATEGORY_TYPE>> parts) {
        std::vector<UI_FILTER_CATEGORY_TYPE> tags;
        for (const auto& part : parts) tags.insert(tags.end(), part.begin(), part.end());
        return tags;
    };
    switch (type) {
        case Type::NONE:
        case Type::CHARACTER: return join({AllFilters, OwnedSorts, {FOCUS_CHARACTER_REDDOT, FOCUS_CHARACTER_ASSIGNED}});
        case Type::CHARACTER_ARCHIVE:
            return join({{FILTER_ELEMENT, FILTER_CLASS, FILTER_STAR_BORN},
                         {SORT_CHARACTER_NAME, SORT_GROWTH_GOAL, SORT_STAR_BORN},
                         {FOCUS_CHARACTER_REDDOT, FOCUS_CHARACTER_OBTAINED, FOCUS_CHARACTER_UNOBTAINED}});
        case Type::CHARACTER_TEAMSETTING:
        case Type::CHARACTER_LOBBYCUSTOM: return join({AllFilters, OwnedSorts});
        case Type::CHARACTER_SUPPORTER:
            return join({{FILTER_CLASS, FILTER_STAR, FILTER_STAR_BORN, FILTER_CHAIN}, OwnedSorts});
        case Type::CHARACTER_DETACHMENT:
        case Type::CHARACTER_PVPREALTIME_MASTER:
        case Type::CHARACTER_PVPREALTIME_PICK:
            return join({{FILTER_ELEMENT, FILTER_CLASS, FILTER_STAR, FILTER_STAR_BORN}, OwnedSorts});
        case Type::CHARACTER_EXPLORATION_RUINISLAND:
            return join({{FILTER_ELEMENT, FILTER_STAR}, {SORT_STAR, SORT_SELECT_ELEMENT}});
        case Type::CHARACTER_SYNCHROROOM: return join({{FILTER_STAR_BORN}, OwnedSorts});
        case Type::CHARACTER_MONAD:
            return join({{FILTER_ELEMENT, FILTER_CLASS, FILTER_STAR_BORN}, {SORT_BATTLEPOWER, SORT_STAR}});
        case Type::CHARACTER_PVPREALTIME_TACTICS:
            return join({{FILTER_ELEMENT, FILTER_CLASS, FILTER_STAR_BORN}, {SORT_STAR_BORN}});
        // An empty list makes SetCategorys switch off every tagged object.
        default: return {};
    }
}

/// The categories that a kind of list draws, in their order; the sort and focus rows come after them.
struct Drawn {
    std::vector<UI_FILTER_CATEGORY_TYPE> filters;
    // Only CHARACTER and CHARACTER_ARCHIVE set this. For the other types the focus rows are not
    // refreshed, though a focus already in the state stays there.
    bool focus = false;
};

std::optional<Drawn> DrawnCategories(Type type) {
    switch (type) {
        case Type::CHARACTER:
            return Drawn{{FILTER_STAR, FILTER_STAR_BORN, FILTER_ELEMENT, FILTER_CLASS, FILTER_CHAIN}, true};
        case Type::CHARACTER_ARCHIVE: return Drawn{{FILTER_STAR_BORN, FILTER_ELEMENT, FILTER_CLASS}, true};
        case Type::CHARACTER_TEAMSETTING:
        case Type::CHARACTER_LOBBYCUSTOM:
            return Drawn{{FILTER_STAR, FILTER_STAR_BORN, FILTER_ELEMENT, FILTER_CLASS, FILTER_CHAIN}};
        case Type::CHARACTER_SUPPORTER: return Drawn{{FILTER_STAR, FILTER_STAR_BORN, FILTER_CLASS, FILTER_CHAIN}};
        case Type::CHARACTER_DETACHMENT:
        case Type::CHARACTER_PVPREALTIME_MASTER:
        case Type::CHARACTER_PVPREALTIME_PICK:
            return Drawn{{FILTER_STAR, FILTER_STAR_BORN, FILTER_ELEMENT, FILTER_CLASS}};
        case Type::CHARACTER_EXPLORATION_RUINISLAND: return Drawn{{FILTER_STAR, FILTER_ELEMENT}};
        case Type::CHARACTER_SYNCHROROOM: return Drawn{{FILTER_STAR_BORN, FILTER_ELEMENT}};
        case Type::CHARACTER_MONAD: return Drawn{{FILTER_STAR_BORN, FILTER_ELEMENT, FILTER_CLASS}};
        case Type::CHARACTER_PVPREALTIME_TACTICS: return Drawn{{FILTER_ELEMENT, FILTER_CLASS, FILTER_STAR_BORN}};
        default: return std::nullopt;
    }
}

// Maps each row by its value and attaches a listener that reports the value as an int, so one
// callback type serves all the enums. Two rows with the same value throw, because a lookup by
// value could reach only one of them. Clearing the map does not remove listeners, so indexing the
// same rows again would make each change report twice.
template <class Row, class Dic>
void IndexRows(const std::vector<Handle<Row>>& rows, Dic& dic, std::function<void(int)> onChanged) {
    dic.clear();
    dic.reserve(rows.size());
    for (const auto& row : rows) {
        if (!dic.emplace(row->m_Type, row).second) throw std::logic_error("two filter rows have the same value");
        row->m_Toggle->OnValueChanged.Add([onChanged, value = int(row->m_Type)](bool) { onChanged(value); });
    }
}

}  // namespace

void CUIFilterCharacterPopup::OnAwake() {
    const auto listen = [this](UI_FILTER_CATEGORY_TYPE category) {
        return [this, category](int value) { SetResultDatasOnClickToggle(category, value); };
    };
    IndexRows(m_StarBorns, m_StarBornDic, listen(FILTER_STAR_BORN));
    IndexRows(m_Stars, m_StarDic, listen(FILTER_STAR));
    IndexRows(m_Elements, m_ElementDic, listen(FILTER_ELEMENT));
    IndexRows(m_Classs, m_ClassDic, listen(FILTER_CLASS));
    IndexRows(m_Chains, m_ChainDic, listen(FILTER_CHAIN));
    // A sort or focus row's type is itself a category, so the value serves as both arguments.
    IndexRows(m_Sorts, m_SortsDic,
              [this](int value) { SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE(value), value); });
    // The order toggle has its own listener because it changes the direction without choosing a
    // sort.
    for (const auto& row : m_Sorts) row->m_OrderToggle->OnValueChanged.Add([this](bool on) { OnClickOrder(on); });
    IndexRows(m_Focus, m_FocusDic,
              [this](int value) { SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE(value), value); });
}

void CUIFilterCharacterPopup::OnOpen() {
    PopupWindow::OnOpen();
    // Both parts are switched on for every popup type; SetCategorys decides by tag which entries
    // inside are active.
    m_SortMainObj->SetActive(true);
    m_FocusMainObj->SetActive(true);
}

void CUIFilterCharacterPopup::Open(UI_FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action) {
    m_ResultAction = std::move(action);
    // Without a state the popup starts from a default one. The copy keeps edits away from the
    // caller's object until confirm, and it must exist before SetCategorys draws from it.
    m_FilterResult = state ? MakeShared<CFilterResult>(*state) : MakeShared<CFilterResult>();
    OpenUI();
    SetCategorys(type);
}

void CUIFilterCharacterPopup::SetCategorys(UI_FILTER_POPUP_TYPE type) {
    m_CurrentPopupType = type;
    // CHARACTER_PVPREALTIME_TACTICS is the upper bound, so a type with a higher value leaves the
    // tagged objects as they were. A new type placed after it in the enum needs this bound raised
    // as well as its table entries.
    if (int(type) >= 0 && int(type) <= int(Type::CHARACTER_PVPREALTIME_TACTICS)) {
        const auto shown = ShownTags(type);
        for (const auto& tag : m_FilterListObjs)
            tag->GetNode()->SetActive(std::find(shown.begin(), shown.end(), tag->m_Type) != shown.end());
    }
    LoadFilterDatas();
}

void CUIFilterCharacterPopup::LoadFilterDatas() {
    const auto drawn = DrawnCategories(m_CurrentPopupType);
    // A type without an entry in the table draws nothing, so the rows keep what they showed
    // before.
    if (!drawn) return;
    for (const auto category : drawn->filters) LoadFilterData(category);
    LoadSortData(m_FilterResult.Get());
    if (drawn->focus) LoadFocusData(m_FilterResult.Get());
}

// Sort and focus categories fall to the default and do nothing here; their rows are drawn by
// LoadSortData and LoadFocusData.
void CUIFilterCharacterPopup::LoadFilterData(UI_FILTER_CATEGORY_TYPE category) {
    if (!m_FilterResult) return;
    CFilterResult& state = *m_FilterResult;
    switch (category) {
        case FILTER_STAR_BORN:
            return SetFilterCategoryToggles(UI_FILTER_STAR::ALL, m_StarBorns, &state.m_StarBornSelectSet);
        case FILTER_STAR: return SetFilterCategoryToggles(UI_FILTER_STAR::ALL, m_Stars, &state.m_StarSelectSet);
        case FILTER_ELEMENT:
            return SetFilterCategoryToggles(CHARACTER_ELEMENT_TYPE::CET_NONE, m_Elements, &state.m_ElementSelectSet);
        case FILTER_CLASS:
            return SetFilterCategoryToggles(CHARACTER_CLASS_TYPE::CCT_NONE, m_Classs, &state.m_ClassSelectSet);
        case FILTER_CHAIN: return SetFilterCategoryToggles(UI_FILTER_CHAIN::ALL, m_Chains, &state.m_ChainSelectSet);
        default: return;
    }
}

void CUIFilterCharacterPopup::LoadSortData(const CFilterResult* state) {
    if (!state) return;
    CUIFilterRows::LoadSortRows(m_Sorts, state->m_SortOrder.first, state->m_SortOrder.second);
}

void CUIFilterCharacterPopup::LoadFocusData(const CFilterResult* state) {
    if (!state) return;
    // The state holds one focus and row types are unique, so at most one row is asked to be on.
    for (const auto& row : m_Focus) row->m_Toggle->SetToggleOn(state->m_Focus == row->m_Type);
}

// For filter categories the value picks the changed row from its map, and the shared helper
// updates the select set in the working copy. The at() lookups throw std::out_of_range for a value
// without a row, so callers must pass values of existing rows.
void CUIFilterCharacterPopup::SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value) {
    if (!m_FilterResult) return;
    CFilterResult& state = *m_FilterResult;
    switch (category) {
        case FILTER_STAR_BORN:
            CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_STAR::ALL, m_StarBornDic.at(UI_FILTER_STAR(value)),
                                                      m_StarBornDic, int(m_StarBorns.size()) - 1,
                                                      state.m_StarBornSelectSet);
            break;
        case FILTER_STAR:
            CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_STAR::ALL, m_StarDic.at(UI_FILTER_STAR(value)),
                                                      m_StarDic, 6, state.m_StarSelectSet);
            break;
        case FILTER_ELEMENT:
            CUtilUI::SetFilterResultDataOnToggleClick(CHARACTER_ELEMENT_TYPE::CET_NONE,
                                                      m_ElementDic.at(CHARACTER_ELEMENT_TYPE(value)), m_ElementDic, 5,
                                                      state.m_ElementSelectSet);
            break;
        case FILTER_CLASS:
            CUtilUI::SetFilterResultDataOnToggleClick(CHARACTER_CLASS_TYPE::CCT_NONE,
                                                      m_ClassDic.at(CHARACTER_CLASS_TYPE(value)), m_ClassDic, 5,
                                                      state.m_ClassSelectSet);
            break;
        case FILTER_CHAIN:
            CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_CHAIN::ALL, m_ChainDic.at(UI_FILTER_CHAIN(value)),
                                                      m_ChainDic, 3, state.m_ChainSelectSet);
            break;
        case SORT_LEVEL:
        case SORT_ITEM_GRADE:
        case SORT_CHARACTER_NAME:
        case SORT_GROWTH_GOAL:
        case SORT_BATTLEPOWER:
        case SORT_STAR:
        case SORT_STAR_BORN:
        case SORT_SELECT_ELEMENT: {
            const auto& row = m_SortsDic.at(UI_FILTER_CATEGORY_TYPE(value));
            // Only a row that is on is stored. Going from SORT_LEVEL to SORT_STAR changes two
            // toggles; the one switched off is ignored and the one switched on stores SORT_STAR
            // with its own direction, so the result does not depend on which reports first.
            if (row->m_Toggle->IsOn()) state.m_SortOrder = {UI_FILTER_CATEGORY_TYPE(value), row->m_OrderToggle->IsOn()};
            break;
        }
        case FOCUS_CHARACTER_REDDOT:
        case FOCUS_CHARACTER_ASSIGNED:
        case FOCUS_CHARACTER_OBTAINED:
        case FOCUS_CHARACTER_UNOBTAINED:
        case FOCUS_EXCLUDINGEQUIPMENT:
            // Unlike the sort, the focus may be empty: switching a row off stores FOCUS_NONE, with
            // which the list keeps its entries in one group.
            state.m_Focus = m_FocusDic.at(UI_FILTER_CATEGORY_TYPE(value))->m_Toggle->IsOn()
                                ? UI_FILTER_CATEGORY_TYPE(value)
                                : FOCUS_NONE;
            break;
        default: break;
    }
    // Redraws a filter section from the set just edited, so that rows other than the one clicked
    // follow it too.
    LoadFilterData(category);
}

// Replaces the direction alone; the chosen sort stays as it is.
void CUIFilterCharacterPopup::OnClickOrder(bool on) {
    if (m_FilterResult) m_FilterResult->m_SortOrder.second = on;
}

void CUIFilterCharacterPopup::OnClickConfirm() {
    // The callback receives the working copy itself, not another copy, and the popup keeps its own
    // reference until the next Open replaces it. Calling through a local copy of the function
    // keeps it valid if m_ResultAction changes during the call.
    if (const auto action = m_ResultAction) action(m_FilterResult);
    Close();
}

void CUIFilterCharacterPopup::OnClickInitFilter() {
    // The reset applies to the working copy, so the caller's state changes only if the popup is
    // then confirmed.
    m_FilterResult->Clear();
    LoadFilterDatas();
}
