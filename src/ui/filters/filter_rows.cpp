/*
 * Redraws sort rows from a stored key and direction, so a key not yet chosen starts out
 * descending.
 */
#include "ui/filters/filter_rows.h"

void CUIFilterRows::LoadSortRows(const std::vector<Handle<CUIFilterSort>>& rows, CUIEnums::UI_FILTER_CATEGORY_TYPE key,
                                 bool descending) {
    for (const auto& row : rows) {
        row->m_Toggle->SetToggleOn(row->m_Type == key);
        row->m_OrderToggle->SetToggleOn(row->m_Type != key || descending);
    }
}
