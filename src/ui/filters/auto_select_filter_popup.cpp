/*
 * Keeps the popup's controls and its working CFilterResult in step. Open copies the caller's
 * state, opens the window and picks the visible sections by popup type, after which the controls
 * are drawn from the copy. A changed toggle or slider goes the other way through
 * SetResultDatasOnClickToggle, which updates the copy and redraws that category from it. OnAwake
 * has to fill the star and grade maps before a change in those categories can be handled.
 * Confirming passes the copy to the callback and closes the popup.
 */
#include "ui/filters/auto_select_filter_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "engine/scene/node.h"
#include "engine/ui/slider.h"
#include "foundation/text.h"
#include "ui/display/filter_options.h"

#include <algorithm>
#include <cmath>

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

namespace {

constexpr float LowestEnhance = 0;
constexpr float HighestEnhance = 10;

// NONE counts as AUTO_SELECT here, so a popup opened without a particular kind also gets the
// enhance section.
bool ShowsEnhance(UI_FILTER_POPUP_TYPE type) {
    return type == UI_FILTER_POPUP_TYPE::NONE || type == UI_FILTER_POPUP_TYPE::AUTO_SELECT;
}

bool IsAutoSelect(UI_FILTER_POPUP_TYPE type) {
    return ShowsEnhance(type) || type == UI_FILTER_POPUP_TYPE::AUTO_SELECT_SELL;
}

}  // namespace

void CUIFilterAutoSelectPopup::OnAwake() {
    m_StarDic.clear();
    for (const auto& row : m_Stars) {
        m_StarDic.emplace(row->m_Type, row);
        row->m_Toggle->OnValueChanged.Add(
            [this, value = int(row->m_Type)](bool) { SetResultDatasOnClickToggle(FILTER_STAR, value); });
    }
    m_ItemGradeDic.clear();
    for (const auto& row : m_Grades) {
        m_ItemGradeDic.emplace(row->m_Type, row);
        row->m_Toggle->OnValueChanged.Add(
            [this, value = int(row->m_Type)](bool) { SetResultDatasOnClickToggle(FILTER_ITEM_GRADE, value); });
    }
    // The toggle's new state is ignored, so switching ALL off takes the same path as switching it
    // on.
    m_EnhanceALL->m_Toggle->OnValueChanged.Add(
        [this](bool) { SetResultDatasOnClickToggle(FILTER_ITEM_ENHANCE, int(UI_FILTER_ENHANCE::ALL)); });
    // The low end is passed merely to tell a range from ALL; the handler reads both ends back from
    // the slider.
    m_EnhanceMinMaxSlider->OnValueChanged.Add(
        [this](float low, float) { SetResultDatasOnClickToggle(FILTER_ITEM_ENHANCE, int(std::trunc(low))); });
}

// Each chime plays once: the tweens run silent, and the close chime sounds however the popup is closed.
void CUIFilterAutoSelectPopup::OnOpen() {
    PlayOpenTween(UI_SOUND_TYPE::NONE);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

void CUIFilterAutoSelectPopup::Close() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

void CUIFilterAutoSelectPopup::OnClose() {
    PopupWindow::OnClose();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
}

void CUIFilterAutoSelectPopup::Open(UI_FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state,
                                    ResultAction action) {
    m_ResultAction = std::move(action);
    // A null state starts from a default CFilterResult. The copy must be in place before
    // SetCategorys, which draws the controls from it.
    m_FilterResult = state ? MakeShared<CFilterResult>(*state) : MakeShared<CFilterResult>();
    OpenUI();
    SetCategorys(type);
}

void CUIFilterAutoSelectPopup::SetCategorys(UI_FILTER_POPUP_TYPE type) {
    m_CurrentPopupType = type;
    // Any other type leaves the sections as they were, and LoadFilterDatas then returns without
    // drawing.
    if (IsAutoSelect(type)) {
        for (const auto& tag : m_FilterObjs) {
            const auto t = tag->m_Type;
            tag->GetNode()->SetActive(t == FILTER_STAR || t == FILTER_ITEM_GRADE ||
                                      (t == FILTER_ITEM_ENHANCE && ShowsEnhance(type)));
        }
    }
    LoadFilterDatas();
}

void CUIFilterAutoSelectPopup::LoadFilterDatas() {
    if (!IsAutoSelect(m_CurrentPopupType)) return;
    LoadFilterData(FILTER_STAR);
    LoadFilterData(FILTER_ITEM_GRADE);
    // For AUTO_SELECT_SELL the enhance set is not drawn, but it stays in the copy and goes back
    // with it on confirm.
    if (ShowsEnhance(m_CurrentPopupType)) LoadFilterData(FILTER_ITEM_ENHANCE);
}

void CUIFilterAutoSelectPopup::LoadFilterData(UI_FILTER_CATEGORY_TYPE category) {
    if (!m_FilterResult) return;
    const CFilterResult& state = *m_FilterResult;
    switch (category) {
        case FILTER_ITEM_ENHANCE: {
            const auto& levels = state.m_EnhanceSelectSet;
            const bool all = levels.contains(UI_FILTER_ENHANCE::ALL);
            m_EnhanceALL->m_Toggle->SetToggleOnAndBlock(all);
            // An empty set shows the full range 0 to 10 but leaves the ALL toggle off. Otherwise
            // the ends come from the first and last level, which needs the set in ascending order:
            // {3, 4, 5} gives 3 and 5.
            if (all || levels.empty())
                m_EnhanceMinMaxSlider->SetValuesWithoutNotify(LowestEnhance, HighestEnhance);
            else
                m_EnhanceMinMaxSlider->SetValuesWithoutNotify(float(*levels.begin()), float(*levels.rbegin()));
            SetEnhaceText();
            return;
        }
        case FILTER_ITEM_GRADE:
            return CUIFilterRows::SetFilterCategoryToggles(UI_FILTER_ITEM_GRADE::ALL, m_Grades,
                                                           state.m_ItemGradeSelectSet);
        case FILTER_STAR:
            return CUIFilterRows::SetFilterCategoryToggles(UI_FILTER_STAR::ALL, m_Stars, state.m_StarSelectSet);
        default: return;
    }
}

// Reads the slider, not the set, so it has to run after the slider's values are in place.
void CUIFilterAutoSelectPopup::SetEnhaceText() {
    m_EnhanceText->SetText(Format("{0}~{1} {2}", m_EnhanceMinMaxSlider->LowValue(), m_EnhanceMinMaxSlider->HighValue(),
                                  GetML("SYS_ITEMUPGRADE_UPGRADE")));
}

void CUIFilterAutoSelectPopup::SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value) {
    if (!m_FilterResult) return;
    CFilterResult& state = *m_FilterResult;
    switch (category) {
        case FILTER_ITEM_ENHANCE:
            if (value == int(UI_FILTER_ENHANCE::ALL)) {
                CFilterResult::InitSelectSet(UI_FILTER_ENHANCE::ALL, state.m_EnhanceSelectSet);
                m_EnhanceMinMaxSlider->SetValuesWithoutNotify(LowestEnhance, HighestEnhance);
            } else {
                m_EnhanceALL->m_Toggle->SetToggleOnAndBlock(false);
                state.m_EnhanceSelectSet.clear();
                // Truncation turns handles at 2.7 and 5.2 into levels 2, 3, 4 and 5, both ends
                // included. The redraw at the end then puts the slider on 2 and 5.
                const int low = int(std::trunc(m_EnhanceMinMaxSlider->LowValue()));
                const int high = int(std::trunc(m_EnhanceMinMaxSlider->HighValue()));
                for (int level = low; level <= high; ++level) state.m_EnhanceSelectSet.insert(UI_FILTER_ENHANCE(level));
            }
            SetEnhaceText();
            break;
        case FILTER_ITEM_GRADE:
            // at() throws std::out_of_range for a value that has no row. The toggle listeners pass
            // the values of indexed rows, but a direct OnClickToggle call must take care to do the
            // same.
            CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_ITEM_GRADE::ALL,
                                                      m_ItemGradeDic.at(UI_FILTER_ITEM_GRADE(value)), m_ItemGradeDic, 4,
                                                      state.m_ItemGradeSelectSet);
            break;
        case FILTER_STAR:
            CUtilUI::SetFilterResultDataOnToggleClick(UI_FILTER_STAR::ALL, m_StarDic.at(UI_FILTER_STAR(value)),
                                                      m_StarDic, 6, state.m_StarSelectSet);
            break;
        default: break;
    }
    LoadFilterData(category);
}

void CUIFilterAutoSelectPopup::OnClickOrder(bool on) {
    if (m_FilterResult) m_FilterResult->m_SortOrder.second = on;
}

void CUIFilterAutoSelectPopup::OnClickConfirm() {
    // The local copy keeps the callable alive while it runs, even if the callback leads to Release
    // or another Open replacing m_ResultAction.
    if (const auto action = m_ResultAction) action(m_FilterResult);
    Close();
}

void CUIFilterAutoSelectPopup::OnClickInitFilter() {
    m_FilterResult->Clear();
    LoadFilterDatas();
}
