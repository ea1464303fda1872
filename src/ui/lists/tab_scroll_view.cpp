#include "ui/lists/tab_scroll_view.h"

#include "engine/ui/text.h"

void CUITabScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    m_nSelectedID = NoTab;
    CUIReuseScrollView<int>::SetData(std::move(entries), fillEmpty, reset);
}

void CUITabScrollView::SetSelectTab(int id) {
    m_nSelectedID = id;
    UpdateCellsSelection();
}

void CUITabScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    // Any tab cell that can look selected follows the selected id; the plain tab also takes its caption from here.
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get())) {
        select->IsSelectFunc = Guard([this](int dataIndex) {
            return dataIndex >= 0 && dataIndex < int(m_CellData->size()) && m_CellData->at(dataIndex) == m_nSelectedID;
        });
    }
    if (const Handle<CUITabScrollCell> tab = cell.As<CUITabScrollCell>())
        tab->GetTabName = [this](int id) { return GetTabName ? GetTabName(id) : std::string(); };
}

void CUITabScrollCell::UpdateContent(const int& id) {
    if (m_TabNameText) m_TabNameText->SetText(GetTabName ? GetTabName(id) : std::string());
    UpdateSelection();
}

void CUITabScrollCell::UpdateSelection() {
    if (m_SelectObject) m_SelectObject->SetActive(IsSelected());
}
