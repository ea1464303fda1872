#pragma once

#include "player/messages/item_messages.h"
#include "ui/filters/filter_result.h"
#include "ui/filters/filter_rows.h"
#include "ui/framework/window.h"

#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

class CUIToggleGroup;
class Toggle;

/// Sets which equipment that sweeps bring in is sold or dissolved at once: the kind of conversion and the grades and
/// basic stars that it takes. The setting is the server's; the popup starts from the account's copy and writes both.
class CUIAutoSellDecompositionPopup : public PopupWindow {
public:
    using UI_FILTER_POPUP_TYPE = CUIEnums::UI_FILTER_POPUP_TYPE;
    using UI_FILTER_CATEGORY_TYPE = CUIEnums::UI_FILTER_CATEGORY_TYPE;
    using Action = std::function<void()>;

    /// `action` runs as the popup closes, saved or not; it may be empty.
    void Open(Action action);

    /// Shows a category's toggles as the set holds them; the "all" toggle cannot be tapped off while it is on.
    template <class T, class Row>
    static void SetFilterCategoryToggles(T all, const std::vector<Handle<Row>>& toggles, const std::set<T>* selected) {
        if (selected) CUIFilterRows::SetFilterCategoryToggles(all, toggles, *selected);
    }

    void OnClickItemConvertTypeTab(int index);
    void OnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value) { SetResultDatasOnClickToggle(category, value); }
    /// The direction changes nothing that is saved.
    void OnClickOrder(bool on);
    void OnClickConfirm();
    void OnClickInitFilter();
    /// The closing sound plays once, as the popup goes (`OnClose`).
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::NONE); }

    ITEM_CONVERT_TYPE CurrentConvertType() const { return ConvertType; }
    const CFilterResult& Selection() const { return m_FilterResult; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override { m_ResultAction = nullptr; }

private:
    void SetCategorys(UI_FILTER_POPUP_TYPE type);
    void LoadFilterDatas();
    void LoadFilterData(UI_FILTER_CATEGORY_TYPE category);
    void SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value);
    Routine SaveSettings();

    Handle<CUIToggleGroup> m_ConvertTypeTab;
    Handle<Toggle> m_OrderToggle;
    std::vector<Handle<CUIFilterCategoryType>> m_FilterObjs;
    std::vector<Handle<CUIFilterStar>> m_Stars;
    std::vector<Handle<CUIFilterItemGrade>> m_Grades;
    std::unordered_map<CUIEnums::UI_FILTER_STAR, Handle<CUIFilterStar>> m_StarDic;
    std::unordered_map<CUIEnums::UI_FILTER_ITEM_GRADE, Handle<CUIFilterItemGrade>> m_ItemGradeDic;
    CFilterResult m_FilterResult;
    ITEM_CONVERT_TYPE ConvertType = ITEM_CONVERT_TYPE::NONE;
    ITEM_CONVERT_TYPE ConvertTypePrev = ITEM_CONVERT_TYPE::NONE;
    UI_FILTER_POPUP_TYPE m_CurrentPopupType = UI_FILTER_POPUP_TYPE::AUTO_SELECT;
    Action m_action;
    std::function<void(bool)> m_ResultAction;
    bool m_bSaving = false;

    REFLECT(CUIAutoSellDecompositionPopup, m_ConvertTypeTab, Optional(m_OrderToggle), Required(m_FilterObjs), m_Stars,
            m_Grades, OnClickConfirm, OnClickInitFilter, OnClickOrder)
};
