#pragma once

#include "ui/filters/filter_result.h"
#include "ui/filters/filter_rows.h"
#include "ui/framework/window.h"

#include <functional>
#include <unordered_map>

class CTweenGroupPlayer;

/// Narrows and sorts an equipment list by stars, grade and six kinds of option, on a copy of the list's state that goes
/// back only on confirm. The options are chosen in the option list popup, which writes into that same copy.
class CUIFilterEquipmentPopup : public PopupWindow {
public:
    using UI_FILTER_POPUP_TYPE = CUIEnums::UI_FILTER_POPUP_TYPE;
    using UI_FILTER_CATEGORY_TYPE = CUIEnums::UI_FILTER_CATEGORY_TYPE;
    using UI_FILTER_STAT_OPTION = CUIEnums::UI_FILTER_STAT_OPTION;
    using ResultAction = std::function<void(Shared<CFilterResult>)>;

    void Open(UI_FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action);
    void SetCategorys(UI_FILTER_POPUP_TYPE type);
    void LoadFilterDatas();
    void LoadFilterData(UI_FILTER_CATEGORY_TYPE category);
    void LoadSortDatas(const CFilterResult* state);
    void LoadSortData(UI_FILTER_CATEGORY_TYPE sort, const CFilterResult* state);
    void LoadFocusData(const CFilterResult* state);

    /// Each row on exactly when the set holds its value; the all row cannot be clicked while on. Nothing without a
    /// set, and an empty set is drawn all off, as it came.
    template <class T, class Row>
    static void SetFilterCategoryToggles(T all, const std::vector<Handle<Row>>& rows, const std::set<T>* set) {
        if (set) CUIFilterRows::SetFilterCategoryToggles(all, rows, *set);
    }
    // One option row each: on while its set filters, its label listing what is chosen.
    void SetFilterCategoryStatOptionToggle(const Handle<CUIFilterStatOption>& row,
                                           const std::set<UI_FILTER_STAT_OPTION>& set);
    void SetFilterCategorySetToggle(const Handle<CUIFilterSet>& row, const std::set<CUIEnums::UI_FILTER_SET>& set);
    void SetBattleTypeToggle(const Handle<CUIFilterStatOption>& row, const std::set<CHARACTER_CLASS_TYPE>& set);
    void SetOOpartsAPCPToggle(const Handle<CUIFilterStatOption>& row,
                              const std::set<CUIEnums::UI_FILTER_OOPARTS_OPTION>& set);
    void SetOopartsTeamToggle(const Handle<CUIFilterStatOption>& row, const std::set<UI_FILTER_STAT_OPTION>& set);

    void OnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value, bool on) {
        SetResultDatasOnClickToggle(category, value, on);
    }
    void SetResultDatasOnClickToggle(UI_FILTER_CATEGORY_TYPE category, int value, bool on);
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
    /// Whether that kind of option's set holds its all value, which means no filtering by it.
    bool OptionHoldsAll(UI_FILTER_CATEGORY_TYPE category) const;
    /// Whether none of the six kinds of option filters.
    bool NoOptionFilters() const;
    void LoadAllStatOption();
    /// Asks the option list popup for one kind of option, on the working copy itself.
    void OpenOptionList(UI_FILTER_CATEGORY_TYPE category);

    std::vector<Handle<CUIFilterCategoryType>> m_FilterObjs;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    std::vector<Handle<CUIFilterStar>> m_Stars;
    std::vector<Handle<CUIFilterItemGrade>> m_ItemGrades;
    Handle<CUIFilterStatOption> m_AllStatOption;
    Handle<CUIFilterStatOption> m_MainStatOption;
    Handle<CUIFilterStatOption> m_SubStatOption;
    Handle<CUIFilterSet> m_Set;
    Handle<CUIFilterStatOption> m_BattleType;
    Handle<CUIFilterStatOption> m_OopartsOption;
    Handle<CUIFilterStatOption> m_OopartsTeam;
    std::unordered_map<CUIEnums::UI_FILTER_STAR, Handle<CUIFilterStar>> m_StarDic;
    std::unordered_map<CUIEnums::UI_FILTER_ITEM_GRADE, Handle<CUIFilterItemGrade>> m_ItemGradeDic;
    std::vector<Handle<CUIFilterSort>> m_Sorts;
    std::unordered_map<UI_FILTER_CATEGORY_TYPE, Handle<CUIFilterSort>> m_SortsDic;
    std::vector<Handle<CUIFilterFocus>> m_Focus;
    std::unordered_map<UI_FILTER_CATEGORY_TYPE, Handle<CUIFilterFocus>> m_FocusDic;
    ResultAction m_ResultAction;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>();
    UI_FILTER_POPUP_TYPE m_CurrentPopupType = UI_FILTER_POPUP_TYPE::EQUIP_ALL;

    REFLECT(CUIFilterEquipmentPopup, Required(m_FilterObjs), Optional(m_TweenGroupPlayer), m_Stars, m_ItemGrades,
            m_AllStatOption, m_MainStatOption, m_SubStatOption, m_Set, m_BattleType, m_OopartsOption, m_OopartsTeam,
            m_Sorts, m_Focus, OnClickConfirm, OnClickInitFilter, OnClickOrder)
};
