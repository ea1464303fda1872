#pragma once

#include "ui/filters/filter_result.h"
#include "ui/filters/filter_rows.h"
#include "ui/framework/window.h"

#include <functional>
#include <unordered_map>

class CTweenGroupPlayer;

/// Narrows and sorts any character list. The kind of list chooses the sections; the popup edits a copy of the list's
/// state and hands it back only on confirm.
class CUIFilterCharacterPopup : public PopupWindow {
public:
    using UI_FILTER_POPUP_TYPE = CUIEnums::UI_FILTER_POPUP_TYPE;
    using UI_FILTER_CATEGORY_TYPE = CUIEnums::UI_FILTER_CATEGORY_TYPE;
    using ResultAction = std::function<void(Shared<CFilterResult>)>;

    void Open(UI_FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action);
    void SetCategorys(UI_FILTER_POPUP_TYPE type);
    void LoadFilterDatas();
    void LoadFilterData(UI_FILTER_CATEGORY_TYPE category);
    void LoadSortData(const CFilterResult* state);
    void LoadFocusData(const CFilterResult* state);
    /// Sets each row's toggle from the set, the all row locked while it is on; a set that arrives empty is shown, and
    /// kept, as its all value. Nothing without a set.
    template <class T, class Row>
    static void SetFilterCategoryToggles(T all, const std::vector<Handle<Row>>& rows, std::set<T>* set) {
        if (!set) return;
        if (set->empty()) CFilterResult::InitSelectSet(all, *set);
        CUIFilterRows::SetFilterCategoryToggles(all, rows, *set);
    }
    /// Reads the toggles' present states.
    void SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value);
    void OnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value) { SetResultDatasOnClickToggle(category, value); }
    void OnClickOrder(bool on);
    void OnClickConfirm();
    void OnClickInitFilter();

    const Shared<CFilterResult>& WorkingCopy() const { return m_FilterResult; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void Release() override { m_ResultAction = nullptr; }

private:
    std::vector<Handle<CUIFilterCategoryType>> m_FilterListObjs;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    std::vector<Handle<CUIFilterStar>> m_StarBorns;
    std::vector<Handle<CUIFilterStar>> m_Stars;
    std::vector<Handle<CUIFilterElemental>> m_Elements;
    std::vector<Handle<CUIFilterClass>> m_Classs;
    std::vector<Handle<CUIFilterChain>> m_Chains;
    std::unordered_map<CUIEnums::UI_FILTER_STAR, Handle<CUIFilterStar>> m_StarBornDic;
    std::unordered_map<CUIEnums::UI_FILTER_STAR, Handle<CUIFilterStar>> m_StarDic;
    std::unordered_map<CHARACTER_ELEMENT_TYPE, Handle<CUIFilterElemental>> m_ElementDic;
    std::unordered_map<CHARACTER_CLASS_TYPE, Handle<CUIFilterClass>> m_ClassDic;
    std::unordered_map<CUIEnums::UI_FILTER_CHAIN, Handle<CUIFilterChain>> m_ChainDic;
    Handle<Node> m_SortMainObj;
    std::vector<Handle<CUIFilterSort>> m_Sorts;
    std::unordered_map<UI_FILTER_CATEGORY_TYPE, Handle<CUIFilterSort>> m_SortsDic;
    Handle<Node> m_FocusMainObj;
    std::vector<Handle<CUIFilterFocus>> m_Focus;
    std::unordered_map<UI_FILTER_CATEGORY_TYPE, Handle<CUIFilterFocus>> m_FocusDic;
    ResultAction m_ResultAction;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>();
    UI_FILTER_POPUP_TYPE m_CurrentPopupType = UI_FILTER_POPUP_TYPE::NONE;

    REFLECT(CUIFilterCharacterPopup, Required(m_FilterListObjs), Optional(m_TweenGroupPlayer), m_StarBorns, m_Stars,
            m_Elements, m_Classs, m_Chains, m_SortMainObj, m_Sorts, m_FocusMainObj, m_Focus, OnClickConfirm,
            OnClickInitFilter, OnClickOrder)
};
