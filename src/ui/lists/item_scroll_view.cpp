/*
 * Shows display items in reused cells and keeps which of them are selected. The selection is held
 * as indices into `m_CellData`, and cells don't store it: they ask the view through callbacks that
 * `InitializeCell` sets. The `Select...` methods turn an item or UID into an index, change the
 * selection and redraw the cells. A cell borrows its thumbnail when it first has an item to show
 * and gives it back in `Release`.
 */
#include "ui/lists/item_scroll_view.h"

#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/asset_names.h"
#include "ui/display/number_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_thumbnail.h"

// --- CUIItemScrollCell

void CUIItemScrollCell::UpdateContent(const Shared<CUIDisplayItem>& item) {
    if (m_EffectObject) m_EffectObject->SetActive(false);
    // Stored even when null, so that `UpdateSelection` and `ShowEffect` do nothing on an empty
    // cell.
    m_CurrentData = item;
    m_ThumbnailParent->SetActive(bool(item));
    if (!item) return;
    // The thumbnail is kept from one item to the next, so it is requested once until `Release`.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetItemThumbnail(m_ThumbnailParent);
    if (!m_Thumbnail) return;

    // An asset has a fixed picture; an item that nobody holds yet is drawn from its record.
    if (item->m_nItemUID < 1 && item->m_nTempletID == 0) {
        m_Thumbnail->SetData(CUtilUI::GetFixedRewardIconName(item->m_eRewardItemType), ITEM_TYPE::IT_MATERIAL,
                             ITEM_GRADE::IG_NORMAL);
        m_Thumbnail->SetCountText(CUtilUI::GetNumberText(item->m_nCount));
    } else if (const Shared<CItem> owned = CPlayer::ItemInventory().GetItem(item->m_nItemUID);
               owned && owned->ItemType() == ITEM_TYPE::IT_EQUIP) {
        // Held equipment is drawn from the live item. Other held items go through the display
        // entry below, which carries its own count.
        m_Thumbnail->SetData(owned);
    } else {
        m_Thumbnail->SetData(item);
    }
    m_Thumbnail->SetGray(IsSelected() || item->m_bIsLock);
    UpdateSelection();
}

void CUIItemScrollCell::UpdateSelection() {
    // A locked entry stays grey and takes no marks.
    if (!m_Thumbnail || !m_CurrentData || m_CurrentData->m_bIsLock) return;
    m_Thumbnail->SetCheck(IsSelected());
    // The callback is unset until the view has initialised the cell, hence the test before the
    // call.
    m_Thumbnail->SetSelectOnly(IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex));
}

void CUIItemScrollCell::ShowEffect() {
    if (m_CurrentData && m_EffectObject) m_EffectObject->SetActive(true);
}

void CUIItemScrollCell::Release() {
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    // Cleared so that a second `Release` returns nothing twice and the next update borrows a new
    // thumbnail.
    m_Thumbnail = nullptr;
}

// --- CUIItemScrollView

void CUIItemScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CUIDisplayItem>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The casts give null for a cell that lacks the interface, which then goes without that
    // callback. The callbacks read the view's state when called, so a change of selection needs no
    // new wiring.
    if (const Handle<IReuseCellSelect> select = cell.As<IReuseCellSelect>())
        select->IsSelectFunc = Guard([this](int index) { return m_SelectedItems.contains(index); });
    if (const Handle<IReuseCellPress> press = cell.As<IReuseCellPress>())
        press->OnLongPressAction = Guard([this](int index) {
            // The action and the entry are copied first, so the handler may replace the action or
            // refill the list while it runs.
            if (const auto action = OnLongPressAction; action && index >= 0 && index < int(m_CellData->size()))
                action(Shared<CUIDisplayItem>(m_CellData->at(index)));
        });
    if (const Handle<CUIItemScrollCell> item = cell.As<CUIItemScrollCell>())
        item->IsCurrentSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

void CUIItemScrollView::RefreshData(std::vector<Shared<CUIDisplayItem>> items) {
    *m_CellData = std::move(items);
    // The selection is not cleared: a selected index 2 now stands for whatever item is third in
    // the new data.
    UpdateCells();
}

void CUIItemScrollView::Release() {
    CUIReuseScrollView::Release();
    ClearSelectItems();
}

void CUIItemScrollView::ClearSelectItems() {
    m_SelectedItems.clear();
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

// Gives the first match, or -1 if there is none; null entries are passed over.
int CUIItemScrollView::IndexOfUID(int64_t uid) const {
    const auto found =
        std::ranges::find_if(*m_CellData, [&](const auto& item) { return item && item->m_nItemUID == uid; });
    return found == m_CellData->end() ? -1 : int(found - m_CellData->begin());
}

void CUIItemScrollView::Select(int index) {
    // Single selection replaces the set. Multiple selection toggles: with {2, 5}, selecting 5
    // leaves {2}, as the failed insert means it was already there. The current index becomes 5 in
    // either case.
    if (!MultiSelect)
        m_SelectedItems = {index};
    else if (!m_SelectedItems.insert(index).second)
        m_SelectedItems.erase(index);
    m_CurrentSelectIndex = index;
    UpdateCells();
}

void CUIItemScrollView::SelectItem(const Shared<CUIDisplayItem>& item) {
    if (item) SelectItem(item->m_nItemUID);
}

void CUIItemScrollView::SelectItem(int64_t uid) {
    // UID 0 is ignored. In single selection an unknown UID selects -1, which matches no cell and
    // so clears the marks.
    if (uid != 0) Select(IndexOfUID(uid));
}

void CUIItemScrollView::SelectItemTest(const Shared<CUIDisplayItem>& item) {
    if (!item) return;
    // Finds the entry by pointer, which also works for entries with UID 0 that `SelectItem`
    // ignores.
    const auto found = std::ranges::find(*m_CellData, item);
    Select(found == m_CellData->end() ? -1 : int(found - m_CellData->begin()));
}

void CUIItemScrollView::SelectItems(const std::vector<Shared<CUIDisplayItem>>& items) {
    std::vector<int64_t> uids;
    for (const Shared<CUIDisplayItem>& item : items)
        if (item) uids.push_back(item->m_nItemUID);
    SelectItems(uids);
}

// Replaces the whole selection and does not toggle. The last UID becomes the current one: UIDs
// found at 4 and then 1 give the set {1, 4} with 1 current. An empty list clears the selection.
void CUIItemScrollView::SelectItems(const std::vector<int64_t>& uids) {
    if (!MultiSelect) return;
    m_CurrentSelectIndex = -1;
    m_SelectedItems.clear();
    for (const int64_t uid : uids) {
        m_CurrentSelectIndex = IndexOfUID(uid);
        m_SelectedItems.insert(m_CurrentSelectIndex);
    }
    UpdateCells();
}

// Lights the cells active now; a cell's effect goes off again at its next `UpdateContent`.
void CUIItemScrollView::ShowEffect() {
    for (const auto& cell : GetActiveScrollCells<CUIItemScrollCell>()) cell->ShowEffect();
}
