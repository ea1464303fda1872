#include "ui/lists/character_scroll_view.h"

#include "ui/lobby/lobby_custom.h"

void CUICharacterScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto idAt = [this](int index) {
        return index >= 0 && index < int(CellData()->size()) ? CellData()->at(index) : 0;
    };
    if (const auto lobbyCell = cell.As<CUILobbyCustomHaveCharacterScrollCell>())
        lobbyCell->IsCurrentSelectFunc = Guard([this, idAt](int index) { return idAt(index) == m_CurrentSelectID; });
}

void CUICharacterScrollView::SelectCharacter(int id) {
    if (id == 0) return;
    m_CurrentSelectID = id;
    UpdateCells();
}

void CUICharacterScrollView::AddSelectedCharacter(const std::vector<int>& ids) {
    if (ids.empty()) return;
    m_SelectedItems = {ids.begin(), ids.end()};
    UpdateCells();
}

void CUICharacterScrollView::ClearSelectItems() {
    m_SelectedItems.clear();
    UpdateCellsSelection();
}

void CUICharacterScrollView::Release() {
    CUIReuseScrollView::Release();
    m_CurrentSelectID = -1;
    ClearSelectItems();
}
