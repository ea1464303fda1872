/*
 * Lets the player narrow a gem list on a private working copy of its filter state. Opening copies
 * the state and draws the rows from it; a click on a grade or option row updates the matching set
 * and redraws that category, so the state leads and the toggles follow. Waking fills the
 * dictionaries that find rows by value, so it must come before the sort rows are drawn or a click
 * is handled. Confirming hands the working copy to the caller's action and closes the popup.
 */
#include "ui/filters/gem_filter_popup.h"

#include "assets/sound_manager.h"
#include "engine/scene/node.h"
#include "ui/controls/tween_group.h"
#include "ui/display/filter_options.h"

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

namespace {

// NONE counts as a gem list too; for another type SetCategorys leaves the sections as they are and
// LoadFilterDatas draws nothing.
bool ShowsGemSections(UI_FILTER_POPUP_TYPE type) {
    return type == UI_FILTER_POPUP_TYPE::GEM || type == UI_FILTER_POPUP_TYPE::NONE;
}

// A row's value is its lookup key, so it must be unique in its list: a second row with the same
// value throws. The listener keeps the value as an int, so one callback shape serves all the
// enums.
template <class Row, class Dic>
void IndexGemRows(const std::vector<Handle<Row>>& rows, Dic& dic, std::function<void(int, bool)> onChanged) {
    dic.clear();
    dic.reserve(rows.size());
    for (const auto& row : rows) {
        if (!dic.emplace(row->m_Type, row).second) throw std::logic_error("two filter rows have the same value");
        row->m_Toggle->OnValueChanged.Add([onChanged, value = int(row->m_Type)](bool on) { onChanged(value, on); });
    }
}

}  // namespace

void CUIFilterGemPopup::OnAwake() {
    IndexGemRows(m_GemGrade, m_GemGradeDic, [this](int value, bool on) { OnClickToggle(FILTER_GEM_GRADE, value, on); });
    IndexGemRows(m_GemStatOptions, m_GemStatOptionsDic,
                 [this](int value, bool on) { OnClickToggle(FILTER_GEM_OPTION, value, on); });
    // A sort row passes its own key as the category, so the switch on click picks the case by key.
    IndexGemRows(m_Sorts, m_SortsDic,
                 [this](int value, bool on) { OnClickToggle(UI_FILTER_CATEGORY_TYPE(value), value, on); });
    for (const auto& row : m_Sorts) row->m_OrderToggle->OnValueChanged.Add([this](bool on) { OnClickOrder(on); });
}

// Each chime plays once: the tweens run silent, and the close chime sounds however the popup is closed.
void CUIFilterGemPopup::OnOpen() {
    PlayOpenTween(UI_SOUND_TYPE::NONE);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

void CUIFilterGemPopup::Close() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

void CUIFilterGemPopup::OnClose() {
    PopupWindow::OnClose();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
}

void CUIFilterGemPopup::Open(UI_FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action) {
    m_ResultAction = std::move(action);
    // A null state starts from default sets, which filter nothing, so there is a working copy
    // either way.
    m_FilterResult = state ? MakeShared<CFilterResult>(*state) : MakeShared<CFilterResult>();
    // The names follow the language of the moment.
    size_t text = 0;
    // The all row uses up no text: with rows ALL, A, B, texts 0 and 1 go to A and B. Rows beyond
    // the last text are passed over.
    for (const auto& row : m_GemStatOptions) {
        if (row->m_Type == UI_FILTER_STAT_OPTION::ALL || text >= m_GemStatTexts.size()) continue;
        m_GemStatTexts[text++]->SetText(CUtilUI::GetStatNameByFilterStatOption(row->m_Type));
    }
    OpenUI();
    SetCategorys(type);
}

void CUIFilterGemPopup::SetCategorys(UI_FILTER_POPUP_TYPE type) {
    m_CurrentPopupType = type;
    if (ShowsGemSections(type)) {
        for (const auto& tag : m_FilterObjs) {
            const auto t = tag->m_Type;
            tag->GetNode()->SetActive(t == FILTER_GEM_GRADE || t == FILTER_GEM_OPTION || t == SORT_OPTION ||
                                      t == SORT_GEM_GRADE);
        }
    }
    LoadFilterDatas();
}

void CUIFilterGemPopup::LoadFilterDatas() {
    if (!ShowsGemSections(m_CurrentPopupType)) return;
    LoadFilterData(FILTER_GEM_GRADE);
    LoadFilterData(FILTER_GEM_OPTION);
    LoadSortDatas(m_FilterResult.Get());
}

void CUIFilterGemPopup::LoadFilterData(UI_FILTER_CATEGORY_TYPE category) {
    if (!m_FilterResult) return;
    if (category == FILTER_GEM_GRADE)
        CUIFilterRows::SetFilterCategoryToggles(UI_FILTER_GEM_GRADE::ALL, m_GemGrade, m_FilterResult->m_GemGradeSet);
    else if (category == FILTER_GEM_OPTION)
        CUIFilterRows::SetFilterCategoryToggles(UI_FILTER_STAT_OPTION::ALL, m_GemStatOptions,
                                                m_FilterResult->m_GemStatOption);
}

void CUIFilterGemPopup::LoadSortDatas(const CFilterResult* state) {
    if (!state) return;
    for (const auto& row : m_Sorts) LoadSortData(row->m_Type, state);
}

void CUIFilterGemPopup::LoadSortData(UI_FILTER_CATEGORY_TYPE sort, const CFilterResult* state) {
    if (!state) return;
    const auto& row = m_SortsDic.at(sort);
    row->m_Toggle->SetToggleOn(state->m_SortOrder.first == sort);
    // A key that is not current shows descending, and a click that picks it takes its direction
    // from this toggle.
    row->m_OrderToggle->SetToggleOn(state->m_SortOrder.first != sort || state->m_SortOrder.second);
}

void CUIFilterGemPopup::OnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value, bool) {
    SetResultDatasOnClickToggle(category, value);
}

void CUIFilterGemPopup::SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value) {
    if (!m_FilterResult) return;
    CFilterResult& state = *m_FilterResult;
    switch (category) {
        case SORT_GEM_GRADE: {
            const auto& row = m_SortsDic.at(SORT_GEM_GRADE);
            // Switching the toggle off keeps the old key and direction, so the list is not left
            // without a sort.
            if (row->m_Toggle->IsOn()) state.m_SortOrder = {SORT_GEM_GRADE, row->m_OrderToggle->IsOn()};
            break;
        }
        case FILTER_GEM_OPTION:
            CUtilUI::SetFilterResultDataOnToggleClick(
                UI_FILTER_STAT_OPTION::ALL, m_GemStatOptionsDic.at(UI_FILTER_STAT_OPTION(value)), m_GemStatOptionsDic,
                int(m_GemStatOptions.size()) - 1, state.m_GemStatOption);
            break;
        case FILTER_GEM_GRADE:
            CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_GEM_GRADE::ALL,
                                                      m_GemGradeDic.at(UI_FILTER_GEM_GRADE(value)), m_GemGradeDic, 6,
                                                      state.m_GemGradeSet);
            break;
        default: break;
    }
    LoadFilterData(category);
}

void CUIFilterGemPopup::OnClickOrder(bool on) {
    if (m_FilterResult) m_FilterResult->m_SortOrder.second = on;
}

void CUIFilterGemPopup::OnClickConfirm() {
    // Calls a copy of the action, so clearing or replacing m_ResultAction during the call cannot
    // destroy the function while it runs.
    if (const auto action = m_ResultAction) action(m_FilterResult);
    Close();
}

void CUIFilterGemPopup::OnClickInitFilter() {
    // Resets the working copy, so the list itself hears of it on confirm and not before.
    m_FilterResult->Clear();
    LoadFilterDatas();
}
