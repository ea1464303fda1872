#pragma once

#include "ui/filters/filter_result.h"
#include "ui/filters/filter_rows.h"
#include "ui/framework/window.h"

#include <functional>
#include <unordered_map>

class CTweenGroupPlayer;

/// Narrows a gem list by grade and stat option and sets the direction of the grade sort, on a copy of the list's state
/// that goes back only on confirm.
class CUIFilterGemPopup : public PopupWindow {
public:
    using UI_FILTER_POPUP_TYPE = CUIEnums::UI_FILTER_POPUP_TYPE;
    using UI_FILTER_CATEGORY_TYPE = CUIEnums::UI_FILTER_CATEGORY_TYPE;
    using ResultAction = std::function<void(Shared<CFilterResult>)>;

    void Open(UI_FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action);
    void SetCategorys(UI_FILTER_POPUP_TYPE type);
    void LoadFilterDatas();
    void LoadFilterData(UI_FILTER_CATEGORY_TYPE category);
    void LoadSortDatas(const CFilterResult* state);
    void LoadSortData(UI_FILTER_CATEGORY_TYPE sort, const CFilterResult* state);
    /// Reads the toggles' present states rather than the one passed.
    void OnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value, bool on);
    void SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value);
    void OnClickOrder(bool on);
    void OnClickConfirm();
    void OnClickInitFilter();
    void Close() override;

    const Shared<CFilterResult>& WorkingCopy() const { return m_FilterResult; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override { m_ResultAction = nullptr; }

private:
    std::vector<Handle<CUIFilterCategoryType>> m_FilterObjs;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    std::vector<Handle<CUIFilterGemGrade>> m_GemGrade;
    std::vector<Handle<CUIFilterGemStatOption>> m_GemStatOptions;
    /// The stat options' names, by the rows' order but for the all row's.
    std::vector<Handle<CUIText>> m_GemStatTexts;
    std::unordered_map<CUIEnums::UI_FILTER_GEM_GRADE, Handle<CUIFilterGemGrade>> m_GemGradeDic;
    std::unordered_map<CUIEnums::UI_FILTER_STAT_OPTION, Handle<CUIFilterGemStatOption>> m_GemStatOptionsDic;
    std::vector<Handle<CUIFilterSort>> m_Sorts;
    std::unordered_map<UI_FILTER_CATEGORY_TYPE, Handle<CUIFilterSort>> m_SortsDic;
    ResultAction m_ResultAction;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>();
    UI_FILTER_POPUP_TYPE m_CurrentPopupType = UI_FILTER_POPUP_TYPE::GEM;

    REFLECT(CUIFilterGemPopup, Required(m_FilterObjs), Optional(m_TweenGroupPlayer), m_GemGrade, m_GemStatOptions,
            m_GemStatTexts, m_Sorts, OnClickConfirm, OnClickInitFilter, OnClickOrder)
};
