#include "ui/lists/tab_scroll_view.h"

#include "engine/ui/text.h"

void CUITabScrollView::SetSelectTab(int id) {
    m_nSelectedID = id;
    UpdateCellsSelection();
}

void CUITabScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    const Handle<CUITabScrollCell> tab = cell.As<CUITabScrollCell>();
    if (!tab) return;
    tab->GetTabName = [this](int id) { return GetTabName ? GetTabName(id) : std::string(); };
    tab->IsSelectFunc = Guard([this](int dataIndex) {
        return dataIndex >= 0 && dataIndex < int(m_CellData->size()) && m_CellData->at(dataIndex) == m_nSelectedID;
    });
}

void CUITabScrollCell::UpdateContent(const int& id) {
    if (m_TabNameText) m_TabNameText->SetText(GetTabName ? GetTabName(id) : std::string());
    UpdateSelection();
}

void CUITabScrollCell::UpdateSelection() {
    if (m_SelectObject) m_SelectObject->SetActive(IsSelected());
}
