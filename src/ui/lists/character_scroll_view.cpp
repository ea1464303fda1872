/*
 * Draws character records as recycled thumbnails and marks them from two states kept by the list:
 * one current id and a set of selected ids. The list hands its cells callbacks that turn a data
 * index into an id and test it at draw time, so changing the selection needs a redraw but no new
 * wiring. A cell borrows its thumbnail at the first fill and keeps it until `Release` gives it
 * back.
 */
#include "ui/lists/character_scroll_view.h"

#include "base/format.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "engine/ui/layout.h"
#include "foundation/node_helpers.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_custom.h"
#include "ui/thumbnails/character_thumbnail.h"

void CUICharacterScrollCell::UpdateContent(const int& id) {
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    const auto record = CharacterTables::Instance().GetCharacterTemplet(id);
    if (!record || !m_Thumbnail) return;
    GetNode()->SetName(Format("Character_{0}", id));
    m_Thumbnail->SetData(record, 0, 0, 1, record->BasicStar, 0);
    UpdateSelection();
}

void CUICharacterScrollCell::UpdateSelection() {
    if (!m_Thumbnail) return;
    m_Thumbnail->SetSelectModeImage(IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex));
    m_Thumbnail->SetDim(IsSelectFunc && IsSelectFunc(DataIndex));
}

void CUICharacterScrollCell::Release() {
    GetNode()->SetName("CUICharacterScrollCell");
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
}

void CUICharacterScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto idAt = [this](int index) {
        // An index outside the data reads as 0, which `SelectCharacter` refuses, so a stale cell
        // doesn't match an id chosen there.
        return index >= 0 && index < int(CellData()->size()) ? CellData()->at(index) : 0;
    };
    if (const auto select = cell.As<IReuseCellSelect>())
        select->IsSelectFunc = Guard([this, idAt](int index) { return idAt(index) == m_CurrentSelectID; });
    if (const auto plain = cell.As<CUICharacterScrollCell>()) {
        // Must follow the general assignment above, which it replaces: a plain cell dims by the
        // selected set and shows the current id separately.
        plain->IsSelectFunc = Guard([this, idAt](int index) { return m_SelectedItems.contains(idAt(index)); });
        plain->IsCurrentSelectFunc = Guard([this, idAt](int index) { return idAt(index) == m_CurrentSelectID; });
    }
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
    // Replaces the set rather than adding to it: {3, 5} followed by a call with {7} leaves {7}.
    m_SelectedItems = {ids.begin(), ids.end()};
    UpdateCells();
}

void CUICharacterScrollView::ClearSelectItems() {
    m_SelectedItems.clear();
    UpdateCellsSelection();
}

Vec2 CUICharacterScrollView::GetNormalizedPosition() const {
    return m_ScrollRect ? m_ScrollRect->NormalizedPosition() : Vec2{0, 0};
}

void CUICharacterScrollView::SetNormalizedPosition(float x, float y) {
    if (!m_ScrollRect) return;
    // A normalized position is relative to the content's size, so the layout has to be current
    // before it is set.
    RebuildLayoutNow(GetRect());
    RebuildLayoutNow(m_ScrollRect->Content);
    m_ScrollRect->StopMovement();
    m_ScrollRect->SetNormalizedPosition({x, y});
    m_ScrollPosition = m_ScrollRect->NormalizedPosition();
    ReturnCells();
    RefreshCells();
    UpdateCells();
    UpdateCellsSelection();
}

void CUICharacterScrollView::Release() {
    CUIReuseScrollView::Release();
    // Reset before `ClearSelectItems`, which redraws the marks.
    m_CurrentSelectID = -1;
    ClearSelectItems();
}
