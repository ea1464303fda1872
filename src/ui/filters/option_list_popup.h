/*
 * Supplies the option cells, the recycling lists and the popup that let a player pick detailed
 * options for one filter category. The behaviour of cells and lists sits in two templates, and the
 * small named classes only fix the option type and add their own reflection. A click runs from the
 * toggle to the cell's click function, then to the list's OnClickAction with the shared entry.
 * After that the cell redraws the mark from the entry, so the entry's isOn is the state that
 * counts and the toggle merely displays it.
 */
#pragma once

#include "foundation/graphic_helpers.h"
#include "ui/filters/filter_result.h"
#include "ui/filters/filter_rows.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>

// Entries are shared pointers, so a list, its cells and the click handlers all see the same isOn;
// a change made in a handler needs no copying back.
template <class T>
using CUIFilterListOptionEntry = Shared<CUIFilterListOptionData<T>>;

/// One option of a list: a toggle that shows the entry's mark and reports clicks.
template <class T>
class CUIFilterListOptionCellBase : public CUIReuseCell<CUIFilterListOptionEntry<T>> {
public:
    // A recycled cell gets here again with a different entry, so whatever depends on the entry has
    // to be set in this method.
    void UpdateContent(const CUIFilterListOptionEntry<T>& entry) override {
        // A null entry returns before anything is touched, so the cell keeps its former mark,
        // listener and text.
        if (!entry) return;
        m_Toggle->SetToggleOn(entry->isOn);
        // The old listener must go first, or a recycled cell would also report clicks for the
        // entries it showed before. The lambda keeps its own reference to the entry, which
        // therefore lives at least as long as the listener.
        CExtension::RemoveAllListenersAndAddListener(m_Toggle->OnValueChanged, [this, entry](bool) {
            // The function is copied before the call, so a handler may replace m_ToggleClick while
            // it runs. An empty one reports nothing.
            if (const auto click = m_ToggleClick) click(entry);
            // The toggle's own new value is ignored. If an option with isOn true is clicked and
            // the handler leaves it true, the toggle that has just flipped to off is put back on.
            m_Toggle->SetToggleOn(entry->isOn);
        });
        m_Text->SetText(entry->name);
    }

    // Filled in by the list's InitializeCell; a cell used outside such a list stays silent until
    // someone sets it.
    std::function<void(const CUIFilterListOptionEntry<T>&)> m_ToggleClick;
    Handle<CUIToggle> m_Toggle;
    Handle<CUIText> m_Text;

    REFLECT(CUIFilterListOptionCellBase, m_Toggle, m_Text)
};

/// A recycling list of options whose cells pass their clicks to the list's click action.
template <class T>
class CUIFilterListScrollBase : public CUIReuseScrollView<CUIFilterListOptionEntry<T>> {
protected:
    void InitializeCell(Handle<CUIReuseCell<CUIFilterListOptionEntry<T>>> cell) override {
        CUIReuseScrollView<CUIFilterListOptionEntry<T>>::InitializeCell(cell);
        // A cell of another class fails the cast and gets only the base initialisation.
        if (const auto own = cell.template As<CUIFilterListOptionCellBase<T>>())
            own->m_ToggleClick = [this](const CUIFilterListOptionEntry<T>& entry) {
                // OnClickAction is looked up at the moment of the click, so it can be set or
                // changed after the cells were made.
                if (const auto action = this->OnClickAction) action(entry);
            };
    }
};

using StatOptionEntry = CUIFilterListOptionEntry<CUIEnums::UI_FILTER_STAT_OPTION>;

class CUIFilterListOptionScrollCell : public CUIFilterListOptionCellBase<CUIEnums::UI_FILTER_STAT_OPTION> {
    REFLECT(CUIFilterListOptionScrollCell, Base(CUIFilterListOptionCellBase<CUIEnums::UI_FILTER_STAT_OPTION>))
};
class CUIFilterListSetOptionScrollCell : public CUIFilterListOptionCellBase<CUIEnums::UI_FILTER_SET> {
    REFLECT(CUIFilterListSetOptionScrollCell, Base(CUIFilterListOptionCellBase<CUIEnums::UI_FILTER_SET>))
};
class CUIFilterListBattleTypeOptionScrollCell : public CUIFilterListOptionCellBase<CHARACTER_CLASS_TYPE> {
    REFLECT(CUIFilterListBattleTypeOptionScrollCell, Base(CUIFilterListOptionCellBase<CHARACTER_CLASS_TYPE>))
};
class CUIFilterListOpartsOptionScrollCell : public CUIFilterListOptionCellBase<CUIEnums::UI_FILTER_OOPARTS_OPTION> {
    REFLECT(CUIFilterListOpartsOptionScrollCell, Base(CUIFilterListOptionCellBase<CUIEnums::UI_FILTER_OOPARTS_OPTION>))
};

class CUIFilterListOptionScrollView : public CUIFilterListScrollBase<CUIEnums::UI_FILTER_STAT_OPTION> {
    REFLECT(CUIFilterListOptionScrollView, Base(CUIFilterListScrollBase<CUIEnums::UI_FILTER_STAT_OPTION>))
};
class CUIFilterListSortOptionScrollView : public CUIFilterListScrollBase<CUIEnums::UI_FILTER_STAT_OPTION> {
    REFLECT(CUIFilterListSortOptionScrollView, Base(CUIFilterListScrollBase<CUIEnums::UI_FILTER_STAT_OPTION>))
};
class CUIFilterListSetOptionScrollView : public CUIFilterListScrollBase<CUIEnums::UI_FILTER_SET> {
    REFLECT(CUIFilterListSetOptionScrollView, Base(CUIFilterListScrollBase<CUIEnums::UI_FILTER_SET>))
};
class CUIFilterListBattleTypeOptionScrollView : public CUIFilterListScrollBase<CHARACTER_CLASS_TYPE> {
    REFLECT(CUIFilterListBattleTypeOptionScrollView, Base(CUIFilterListScrollBase<CHARACTER_CLASS_TYPE>))
};
class CUIFilterListOopartsOptionScrollView : public CUIFilterListScrollBase<CUIEnums::UI_FILTER_OOPARTS_OPTION> {
    REFLECT(CUIFilterListOopartsOptionScrollView, Base(CUIFilterListScrollBase<CUIEnums::UI_FILTER_OOPARTS_OPTION>))
};

/// One scrolling list of detailed equipment options for one category. Unlike the other filter popups it writes, on
/// confirm, into the state that it was given.
class CUIFilterListOptionPopup : public PopupWindow {
public:
    using UI_FILTER_CATEGORY_TYPE = CUIEnums::UI_FILTER_CATEGORY_TYPE;
    using Callback = std::function<void(Shared<CFilterResult>)>;

    CUIFilterListOptionPopup();

    /// The close callback may be empty.
    void Open(UI_FILTER_CATEGORY_TYPE category, Shared<CFilterResult> state, Callback result, Callback close);
    void OnClickConform();
    void Close() override;

protected:
    void OnAwake() override;
    void OnClose() override;

private:
    void SetStatOptionList(UI_FILTER_CATEGORY_TYPE category);
    void SetSetOptionList();
    void SetBattleOpitonList();
    void SetOopartsOptionList();
    void SetOopartsTeamOptionList();
    template <class T, class List>
    void SetMultipleList(List& list, T all, const std::set<T>& set, std::vector<CUIFilterListOptionEntry<T>> entries);
    template <class T, class List>
    void OnClickScrollCell(const CUIFilterListOptionEntry<T>& entry, List& list);
    void OnClickSortCell(const StatOptionEntry& entry);
    template <class T, class List>
    void SetFilterResultData(T all, const List& list, std::set<T>& set);

    Handle<Node> m_AllObj;
    Handle<CUIToggle> m_AllToggle;
    Handle<CUIFilterListOptionScrollView> m_StatOptionScroll;
    Handle<CUIFilterListSetOptionScrollView> m_SetScroll;
    Handle<CUIFilterListSortOptionScrollView> m_SortStatOptionScroll;
    Handle<CUIFilterListBattleTypeOptionScrollView> m_filterBattleOptionScroll;
    // Uses the same list class as m_StatOptionScroll because m_OopartsTeamOptionList holds stat
    // options too.
    Handle<CUIFilterListOptionScrollView> m_SetOopartsTeamOptionScroll;
    Handle<CUIFilterListOopartsOptionScrollView> m_OopartsOptionScroll;
    Shared<CFilterResult> m_FilterResult;
    UI_FILTER_CATEGORY_TYPE m_CurrFilterCategoryType = UI_FILTER_CATEGORY_TYPE::NONE;
    CUIEnums::UI_FILTER_STAT_OPTION m_SelectedSortStatOption = CUIEnums::UI_FILTER_STAT_OPTION::ALL;
    Callback m_ResultAction;
    Callback m_CloseAction;
    std::vector<CUIEnums::UI_FILTER_STAT_OPTION> m_OopartsTeamOptionList;

    REFLECT(CUIFilterListOptionPopup, m_AllObj, m_AllToggle, m_StatOptionScroll, m_SetScroll, m_SortStatOptionScroll,
            m_filterBattleOptionScroll, m_SetOopartsTeamOptionScroll, m_OopartsOptionScroll, OnClickConform)
};
