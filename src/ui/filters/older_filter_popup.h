#pragma once

#include "data/enums/character_enums.h"
#include "data/enums/item_kind_enums.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"

#include <array>
#include <functional>
#include <map>
#include <utility>

class CTweenGroupPlayer;
class CUIText;
class CUIToggle;

/// The older filter popup: plain arrays of toggles, one for each kind of list, over the older half of the filter state.
/// Toggle i of a kind stands for the value i (stars and classes, i + 1); there is no all toggle, and an empty set
/// filters nothing. It edits a copy that goes back only on confirm.
class CUIFilterPopUp : public PopupWindow {
public:
    using FILTER_POPUP_TYPE = CUIEnums::FILTER_POPUP_TYPE;
    using FILTER_LIST_TYPE = CUIEnums::FILTER_LIST_TYPE;
    using ResultAction = std::function<void(Shared<CFilterResult>)>;

    /// The order that numbers the stat options: a filter keeps the positions of the ones chosen.
    static const std::array<std::pair<STAT_TYPE, OPTION_APPLYING_TYPE>, 13> MainOptionOrderList;

    void Open(FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action);
    /// For equipment of one slot type, which hides the sections that do not apply to it.
    void Open(FILTER_POPUP_TYPE type, ITEM_SUB_TYPE subType, const Shared<CFilterResult>& state, ResultAction action);
    void OnInitialize();
    void Set(FILTER_POPUP_TYPE type);
    void LoadFilters();
    void LoadFilterData(FILTER_LIST_TYPE type);
    /// The state's list of marks for a kind of list: one 1 or 0 a toggle, or for the sort its index and direction.
    static std::vector<int>& GetFilterList(FILTER_LIST_TYPE type, CFilterResult& state);
    void SetFilterResult(FILTER_LIST_TYPE type, int index);
    void OnClickToggle(FILTER_LIST_TYPE type, int index) { SetFilterResult(type, index); }
    void OnClickOrder(bool on);
    void OnClickConfirm();
    void OnClickCancel() { Close(); }
    /// The title is set by the layout, for the auto-select only; there is nothing to write here.
    void SetTitleText() {}
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::POPUP_CLOSE); }

    const Shared<CFilterResult>& WorkingCopy() const { return m_FilterResult; }

protected:
    void OnAwake() override { OnInitialize(); }
    void OnOpen() override { PlayOpenTween(UI_SOUND_TYPE::POPUP_OPEN); }
    void Release() override { m_ResultAction = nullptr; }

private:
    void OpenFor(FILTER_POPUP_TYPE type, const Shared<CFilterResult>& state, ResultAction action);
    void NameStatOptions();
    bool IsHiddenForEquipment(FILTER_LIST_TYPE type) const;
    void ShowSortToggles(std::initializer_list<int> shown);

    Handle<CUIText> m_TitleText;
    std::vector<Handle<Node>> m_FilterListObjs;
    std::vector<Handle<CUIToggle>> m_SortToggles;
    std::vector<Handle<CUIToggle>> m_OrderToggles;
    std::vector<Handle<CUIToggle>> m_GradeToggles;
    std::vector<Handle<CUIToggle>> m_StarToggles;
    std::vector<Handle<CUIToggle>> m_ElementToggles;
    std::vector<Handle<CUIToggle>> m_ClassToggles;
    std::vector<Handle<CUIToggle>> m_LevelToggles;
    std::vector<Handle<CUIToggle>> m_StatOptionToggles;
    std::vector<Handle<CUIToggle>> m_SetOptionToggles;
    std::vector<Handle<CUIToggle>> m_PhaseToggles;
    std::vector<Handle<CUIToggle>> m_GemOptionToggles;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    bool m_bInit = false;
    FILTER_POPUP_TYPE m_CurrentPopupType = FILTER_POPUP_TYPE::NONE;
    std::map<FILTER_LIST_TYPE, std::vector<Handle<CUIToggle>>> m_FilterToggleDic;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>();
    ResultAction m_ResultAction;
    ITEM_SUB_TYPE m_eCurrItemSubType = ITEM_SUB_TYPE::ITS_NONE;
    bool m_bIsEquipment = false;

    REFLECT(CUIFilterPopUp, Optional(m_TitleText), Required(m_FilterListObjs), m_SortToggles, m_OrderToggles,
            m_GradeToggles, m_StarToggles, m_ElementToggles, m_ClassToggles, m_LevelToggles, m_StatOptionToggles,
            m_SetOptionToggles, m_PhaseToggles, m_GemOptionToggles, Optional(m_TweenGroupPlayer), OnClickConfirm,
            OnClickCancel)
};
