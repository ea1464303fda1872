#pragma once

#include "base/pointers.h"
#include "data/enums/character_enums.h"
#include "data/enums/filter_enums.h"
#include "data/enums/item_enums.h"
#include "ui/filters/filter_result.h"

#include <array>
#include <set>
#include <string>
#include <utility>

class CCharacterData;
class CItem;

namespace CUtilUI {

std::string GetStatNameByFilterStatOption(CUIEnums::UI_FILTER_STAT_OPTION option);
/// Empty for a set without a record.
std::string GetSetNameByFilter(CUIEnums::UI_FILTER_SET set);
std::string GetOopartsOptionText(CUIEnums::UI_FILTER_OOPARTS_OPTION option);
/// `ALL` for an option that cannot be filtered by.
CUIEnums::UI_FILTER_STAT_OPTION GetItemTypeToFilterStatOption(STAT_TYPE stat, OPTION_APPLYING_TYPE applying);
CUIEnums::UI_FILTER_POPUP_TYPE GetItemSubTypeToPopupType(ITEM_SUB_TYPE subType);

/// The buckets 0, 1 and 2 are the level 0, the levels 1 to 5, and 6 to 10.
bool CheckEnchantLevel(const std::set<int>& buckets, int level);
/// Whether a main or sub option has one of these positions in `CUIFilterPopUp::MainOptionOrderList`.
bool CheckStatOption(const std::set<int>& positions, const CItem& item);

/// Sort keys; 0 for an order that does not apply. Under `GET` a later item has a smaller key.
int64_t GetFilterSort(const CCharacterData& character, CUIEnums::FILTER_SORT_ORDER order);
int64_t GetFilterSort(const CItem& item, CUIEnums::FILTER_SORT_ORDER order);

bool IsActiveRedDotCharacterList(const Shared<CCharacterData>& character);

/// Brings a category's selection up to date after the player has switched one of its rows. `all` alone means no
/// restriction, which is also what choosing none, or all `valueCount` values, comes to. A row is a pointer to something
/// with `m_Type` and `m_Toggle`; `rows` maps each value to its row.
template <class T, class RowPointer, class Rows, class Set>
void SetFilterResultDataOnToggleClick(T all, const RowPointer& clicked, const Rows& rows, int valueCount,
                                      Set& selected) {
    const T value = clicked->m_Type;
    if (!clicked->m_Toggle->IsOn()) {
        selected.erase(value);
        if (selected.empty()) selected.insert(all);
        return;
    }

    if (value == all) {
        // A value kept from an older filter may have no row any more.
        for (const T chosen : selected)
            if (const auto row = rows.find(chosen); row != rows.end()) row->second->m_Toggle->SetToggleOn(false);
        clicked->m_Toggle->SetToggleOnAndBlock(true);
        selected.clear();
    } else if (selected.contains(all)) {
        rows.at(all)->m_Toggle->SetToggleOnAndBlock(false);
        selected.erase(all);
    }

    selected.insert(value);
    if (int(selected.size()) < valueCount) return;
    CFilterResult::InitSelectSet(all, selected);
}

}  // namespace CUtilUI
