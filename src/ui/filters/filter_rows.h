#pragma once

#include "data/enums/character_enums.h"
#include "data/enums/filter_enums.h"
#include "engine/scene/component.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"

#include <set>
#include <string>
#include <vector>

/// One choosable value of a filter popup and its toggle. The row whose value is its category's all value is the all
/// row. What a click does is the popup's.
template <class T>
class CUIFilterBase : public Component {
public:
    T m_Type{};
    Handle<CUIToggle> m_Toggle;

    REFLECT(CUIFilterBase, m_Type, m_Toggle)
};

class CUIFilterStar : public CUIFilterBase<CUIEnums::UI_FILTER_STAR> {
    REFLECT(CUIFilterStar, Base(CUIFilterBase<CUIEnums::UI_FILTER_STAR>))
};
class CUIFilterElemental : public CUIFilterBase<CHARACTER_ELEMENT_TYPE> {
    REFLECT(CUIFilterElemental, Base(CUIFilterBase<CHARACTER_ELEMENT_TYPE>))
};
class CUIFilterClass : public CUIFilterBase<CHARACTER_CLASS_TYPE> {
    REFLECT(CUIFilterClass, Base(CUIFilterBase<CHARACTER_CLASS_TYPE>))
};
class CUIFilterChain : public CUIFilterBase<CUIEnums::UI_FILTER_CHAIN> {
    REFLECT(CUIFilterChain, Base(CUIFilterBase<CUIEnums::UI_FILTER_CHAIN>))
};
class CUIFilterItemGrade : public CUIFilterBase<CUIEnums::UI_FILTER_ITEM_GRADE> {
    REFLECT(CUIFilterItemGrade, Base(CUIFilterBase<CUIEnums::UI_FILTER_ITEM_GRADE>))
};
/// Only the all row of the enhance levels, which a slider chooses otherwise.
class CUIFilterEnhance : public CUIFilterBase<CUIEnums::UI_FILTER_ENHANCE> {
    REFLECT(CUIFilterEnhance, Base(CUIFilterBase<CUIEnums::UI_FILTER_ENHANCE>))
};
class CUIFilterGemGrade : public CUIFilterBase<CUIEnums::UI_FILTER_GEM_GRADE> {
    REFLECT(CUIFilterGemGrade, Base(CUIFilterBase<CUIEnums::UI_FILTER_GEM_GRADE>))
};
class CUIFilterGemStatOption : public CUIFilterBase<CUIEnums::UI_FILTER_STAT_OPTION> {
    REFLECT(CUIFilterGemStatOption, Base(CUIFilterBase<CUIEnums::UI_FILTER_STAT_OPTION>))
};
/// A focus value.
class CUIFilterFocus : public CUIFilterBase<CUIEnums::UI_FILTER_CATEGORY_TYPE> {
    REFLECT(CUIFilterFocus, Base(CUIFilterBase<CUIEnums::UI_FILTER_CATEGORY_TYPE>))
};

/// A sort key; the order toggle is on for descending.
class CUIFilterSort : public CUIFilterBase<CUIEnums::UI_FILTER_CATEGORY_TYPE> {
public:
    Handle<CUIToggle> m_OrderToggle;
    Handle<CUIText> m_Text;

    REFLECT(CUIFilterSort, Base(CUIFilterBase<CUIEnums::UI_FILTER_CATEGORY_TYPE>), m_OrderToggle, Optional(m_Text))
};

/// A summary row: on while its category filters, its text listing the chosen values.
class CUIFilterSet : public CUIFilterBase<CUIEnums::UI_FILTER_CATEGORY_TYPE> {
public:
    Handle<CUIText> m_Text;

    REFLECT(CUIFilterSet, Base(CUIFilterBase<CUIEnums::UI_FILTER_CATEGORY_TYPE>), m_Text)
};
class CUIFilterStatOption : public CUIFilterBase<CUIEnums::UI_FILTER_CATEGORY_TYPE> {
public:
    Handle<CUIText> m_Text;

    REFLECT(CUIFilterStatOption, Base(CUIFilterBase<CUIEnums::UI_FILTER_CATEGORY_TYPE>), m_Text)
};

/// Tags the section of a popup that holds one category, so that the popup can show it for some lists only.
class CUIFilterCategoryType : public Component {
public:
    CUIEnums::UI_FILTER_CATEGORY_TYPE m_Type = CUIEnums::UI_FILTER_CATEGORY_TYPE::NONE;

    REFLECT(CUIFilterCategoryType, m_Type)
};

/// A row of the sort popups that filter nothing: the choice, known by its toggle's index, and the direction.
class CUIToggleSort : public Component {
public:
    Handle<CUIToggle> m_Toggle;
    Handle<CUIToggle> m_OrderToggle;

    REFLECT(CUIToggleSort, m_Toggle, m_OrderToggle)
};

/// An entry of an option list: a value, whether it is marked and what it shows.
template <class T>
struct CUIFilterListOptionData {
    CUIFilterListOptionData(T type, bool on, std::string text) : m_Type(type), isOn(on), name(std::move(text)) {}

    T m_Type{};
    bool isOn = false;
    std::string name;
};

namespace CUIFilterRows {

/// Draws a category from its set: each row on when the set holds its value, the all row locked while on. No listener
/// hears it.
template <class T, class Row>
void SetFilterCategoryToggles(T all, const std::vector<Handle<Row>>& rows, const std::set<T>& set) {
    for (const auto& row : rows) {
        const bool on = set.contains(row->m_Type);
        if (row->m_Type == all)
            row->m_Toggle->SetToggleOnAndBlock(on);
        else
            row->m_Toggle->SetToggleOn(on);
    }
}

/// Shows the sort rows: the current key on, and an order toggle on for descending or for a key that is not current.
void LoadSortRows(const std::vector<Handle<CUIFilterSort>>& rows, CUIEnums::UI_FILTER_CATEGORY_TYPE key,
                  bool descending);

}  // namespace CUIFilterRows
