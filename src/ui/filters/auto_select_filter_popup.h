#pragma once

#include "ui/filters/filter_result.h"
#include "ui/filters/filter_rows.h"
#include "ui/framework/window.h"

#include <functional>
#include <unordered_map>

class RangeSlider;

/// Says which items the inventory's automatic selection may take when selling or dissolving: by stars, grade and,
/// for dissolving, a range of enhance levels. It edits a copy of the state and hands it back on confirm.
class CUIFilterAutoSelectPopup : public PopupWindow {
public:
    using UI_FILTER_POPUP_TYPE = CUIEnums::UI_FILTER_POPUP_TYPE;
    using UI_FILTER_CATEGORY_TYPE = CUIEnums::UI_FILTER_CATEGORY_TYPE;
    using ResultAction = std::function<void(Shared<CFilterResult>)>;

    void Open(UI_FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action);
    void OnClickConfirm();
    void OnClickInitFilter();
    /// The selection does not sort, so the direction changes nothing that it takes.
    void OnClickOrder(bool on);
    void OnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value) { SetResultDatasOnClickToggle(category, value); }
    void Close() override;

    const Shared<CFilterResult>& WorkingCopy() const { return m_FilterResult; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override { m_ResultAction = nullptr; }

private:
    void SetCategorys(UI_FILTER_POPUP_TYPE type);
    void LoadFilterDatas();
    void LoadFilterData(UI_FILTER_CATEGORY_TYPE category);
    void SetEnhaceText();
    void SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value);

    std::vector<Handle<CUIFilterCategoryType>> m_FilterObjs;
    std::vector<Handle<CUIFilterStar>> m_Stars;
    std::vector<Handle<CUIFilterItemGrade>> m_Grades;
    Handle<CUIFilterEnhance> m_EnhanceALL;
    Handle<CUIText> m_EnhanceText;
    Handle<RangeSlider> m_EnhanceMinMaxSlider;
    std::unordered_map<CUIEnums::UI_FILTER_STAR, Handle<CUIFilterStar>> m_StarDic;
    std::unordered_map<CUIEnums::UI_FILTER_ITEM_GRADE, Handle<CUIFilterItemGrade>> m_ItemGradeDic;
    ResultAction m_ResultAction;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>();
    UI_FILTER_POPUP_TYPE m_CurrentPopupType = UI_FILTER_POPUP_TYPE::AUTO_SELECT;

    REFLECT(CUIFilterAutoSelectPopup, Required(m_FilterObjs), m_Stars, m_Grades, m_EnhanceALL, m_EnhanceText,
            m_EnhanceMinMaxSlider, OnClickConfirm, OnClickInitFilter, OnClickOrder)
};
