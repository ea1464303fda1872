/*
 * A list of tabs known by integer IDs. Callers speak in IDs, `IndexOf` turns them into places in
 * `m_CellData`, and the cells compare their own place with the selected one through the function
 * that `InitializeCell` gives them.
 */
#include "ui/lists/tab_scroll_view.h"

#include "engine/ui/text.h"
#include "ui/controls/toggle.h"
#include "ui/missions/guide_quest.h"

#include <algorithm>

void CUITabScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    m_CurrentSelectedIndex = -1;
    CUIReuseScrollView<int>::SetData(std::move(entries), fillEmpty, reset);
}

int CUITabScrollView::IndexOf(int id) const {
    // Lets a tab be asked for before there is any list; the answer is then the same -1 as for an
    // unknown ID.
    if (!m_CellData) return -1;
    const auto found = std::ranges::find(*m_CellData, id);
    return found == m_CellData->end() ? -1 : int(found - m_CellData->begin());
}

void CUITabScrollView::SelectTab(int id) {
    m_CurrentSelectedIndex = IndexOf(id);
    UpdateCellsSelection();
}

void CUITabScrollView::MoveAndSelectTab(int id) {
    SelectTab(id);
    if (m_CurrentSelectedIndex >= 0) GotoCell(m_CurrentSelectedIndex, JumpOffset::Center, false);
}

void CUITabScrollView::ShowEffect(int id, bool show) {
    const int index = IndexOf(id);
    // Only cells now on show are searched, matched by place because they are recycled. For a tab
    // without an active cell the call does nothing and is not remembered.
    const auto cell = std::ranges::find_if(m_ActiveCellList, [index](const auto& each) {
        return each && each->GetNode()->IsActive() && each->DataIndex == index;
    });
    if (cell == m_ActiveCellList.end()) return;
    if (const Handle<CUIChapterTabScrollCell> chapter = cell->As<CUIChapterTabScrollCell>())
        chapter->ShowClearEffect(show);
}

void CUITabScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get()))
        select->IsSelectFunc = Guard([this](int dataIndex) { return dataIndex == m_CurrentSelectedIndex; });
    // The cells get functions that read the view's `CategoryType` and `GetTabName` when called, so
    // values set after the cells were made still count.
    if (const Handle<CUIChapterTabScrollCell> chapter = cell.As<CUIChapterTabScrollCell>())
        chapter->GetCategoryType = Guard([this] { return CategoryType; });
    if (const Handle<CUITabScrollCell> tab = cell.As<CUITabScrollCell>())
        tab->GetTabName = [this](int id) { return GetTabName ? GetTabName(id) : std::string(); };
}

void CUITabScrollCell::UpdateContent(const int& id) {
    if (m_NameText) m_NameText->SetText(GetTabName ? GetTabName(id) : std::string());
    UpdateSelection();
}

void CUITabScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    // Set without notifying, so that drawing the selection isn't taken for a touch on the tab.
    if (m_Toggle) m_Toggle->SetIsOnWithoutNotify(selected);
    for (const auto& node : m_NormalObjects)
        if (node) node->SetActive(!selected);
    for (const auto& node : m_SelectObjects)
        if (node) node->SetActive(selected);
}
