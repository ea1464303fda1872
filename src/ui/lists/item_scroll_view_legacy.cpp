/*
 * Cuts a flat list of item UIDs into row records for the scroll view, and turns the (row, cell)
 * events of the rows back into UIDs for the registered callbacks. The selection lives here, as
 * `SelectedUID` or as a shared set, and the rows only show it. A tap is mapped to its UID, checked
 * against the lock and the limit, told to the callback, and then marked on the rows.
 */
#include "ui/lists/item_scroll_view_legacy.h"

#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/item_scroll_view_item.h"

int64_t CUIItemScrollViewData::GetUID(int cell) const {
    // A row of {11, 12} gives 12 for cell 1 and 0 for cell 2. Negative cells and rows without a
    // list give 0 as well.
    return UIDs && cell >= 0 && cell < int(UIDs->size()) ? (*UIDs)[cell] : 0;
}

void CUIItemScrollView_Legacy::OnCreated() {
    // Rows that the scroll view makes later are wired by whoever makes them.
    for (const Handle<CUIScrollViewItem>& item : ScrollView().GetScrollItems()) {
        const Handle<CUIItemScrollViewItem> row = item.As<CUIItemScrollViewItem>();
        if (!row) continue;
        row->SetUpAndClickEvent(this, Guard([this](int index, int cell) { OnClickItem(index, cell); }));
        row->InitLongPressEvent(Guard([this](int index, int cell) { OnLongPressItem(index, cell); }));
        row->InitWhilePressEvent(Guard([this](int index, int cell) { OnWhilePressItem(index, cell); }));
    }
}

CUIScrollView& CUIItemScrollView_Legacy::ScrollView() {
    // Found on first use and kept. The const methods cannot do this, so they treat a view that is
    // not found yet as having no rows.
    if (!m_ItemScrollView) m_ItemScrollView = GetComponent<CUIScrollView>();
    return *m_ItemScrollView;
}

void CUIItemScrollView_Legacy::SetData(const std::vector<int64_t>& uids, int fillCount) {
    SortedUIDList = uids;
    auto& rows = ScrollView().GetDatas();
    rows.clear();
    // At least 1, or the loop below would not advance.
    const size_t perRow = std::max(m_nSlotCount, 1);
    // Seven UIDs at three per row start rows at 0, 3 and 6, and the last row takes min(3, 1) = 1.
    // A `fillCount` of 4 then adds one empty row.
    for (size_t start = 0; start < uids.size(); start += perRow) {
        const auto first = uids.begin() + start;
        rows.push_back(MakeShared<CUIItemScrollViewData>(
            std::vector<int64_t>(first, first + std::min(perRow, uids.size() - start))));
    }
    while (int(rows.size()) < fillCount) rows.push_back(MakeShared<CUIItemScrollViewData>(std::nullopt));
    // The records must be complete before the rows draw them.
    ScrollView().UpdateAllSlotItem();

    UpdateItemCount(int(uids.size()));
    if (!m_bAutoSelectFromFilterChange) return;
    // An empty list reports 0, so the owner hears that nothing is selected.
    const int64_t first = uids.empty() ? 0 : uids.front();
    if (const auto select = m_OnClickItemSlot) select(first);
    UpdateSelectItemSlots(first);
}

void CUIItemScrollView_Legacy::UpdateScrollUI() {
    for (const Handle<CUIScrollViewItem>& item : ScrollView().GetScrollItems()) item->UpdateData();
}

// Searches the records that the row objects hold now, so an item whose record is on none of them
// gives null.
Handle<CUIItemScrollViewItem> CUIItemScrollView_Legacy::GetScrollViewItem(int64_t uid) const {
    if (!m_ItemScrollView) return nullptr;
    for (const Handle<CUIScrollViewItem>& item : m_ItemScrollView->GetScrollItems()) {
        const auto row = item->GetData().As<CUIItemScrollViewData>();
        if (row && row->UIDs && std::ranges::count(*row->UIDs, uid) > 0) return item.As<CUIItemScrollViewItem>();
    }
    return nullptr;
}

void CUIItemScrollView_Legacy::Release() {
    SetMultiSelect(false);
    IsSell = IsDissolve = IsLockCheck = false;
    // `ScrollView()` would dereference a missing view, while a release has to work without one.
    if (!m_ItemScrollView) m_ItemScrollView = GetComponent<CUIScrollView>();
    if (m_ItemScrollView) m_ItemScrollView->Release();
}

void CUIItemScrollView_Legacy::SetMultiSelect(bool multiSelect) {
    // After `SetSelectedUIDList` this is the caller's own set, which is emptied with it.
    if (!multiSelect) m_SelectedUIDList->clear();
    m_bMultiSelect = multiSelect;
}

// The set must not be null, as it is read at once.
void CUIItemScrollView_Legacy::SetSelectedUIDList(Shared<UIDSet> uids) {
    m_SelectedUIDList = std::move(uids);
    UpdateSelectItemSlots(*m_SelectedUIDList);
}

Shared<CUIItemScrollViewData> CUIItemScrollView_Legacy::RowData(int row) const {
    return m_ItemScrollView ? m_ItemScrollView->GetData(row).As<CUIItemScrollViewData>() : nullptr;
}

bool CUIItemScrollView_Legacy::IsLockedItem(int64_t uid) const {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    return item && item->IsLock;
}

void CUIItemScrollView_Legacy::OnClickItem(int row, int cell) {
    // Without a callback for the current mode a tap changes nothing. Empty cells give UID 0 and
    // are dropped below.
    if (m_bMultiSelect ? !m_OnClickMultiSelectSlot : !m_OnClickItemSlot) return;
    const Shared<CUIItemScrollViewData> data = RowData(row);
    if (const int64_t uid = data ? data->GetUID(cell) : 0) SetSelectedItem(uid);
}

void CUIItemScrollView_Legacy::SetSelectedItem(int64_t uid) {
    // Checked ahead of both modes, so a locked item can be neither added nor removed by a tap.
    if (IsLockCheck && IsLockedItem(uid))
        return CUIManager::Instance().SimpleCommonMessage(GetML("SYS_ITEMLOCK_ERROR_02"));

    if (!m_bMultiSelect) {
        if (const auto select = m_OnClickItemSlot) select(uid);
        return UpdateSelectItemSlots(uid);
    }
    // A chosen item is taken out whatever the limit. With a limit of 3 and three chosen, a fourth
    // finds no room, as 3 < 3 is false, and `uid` becomes 0; the callback still runs, with the set
    // unchanged.
    if (!m_SelectedUIDList->erase(uid)) {
        const bool room = SelectLimitCount < 0 || int(m_SelectedUIDList->size()) < SelectLimitCount;
        if (room)
            m_SelectedUIDList->insert(uid);
        else
            uid = 0;
    }
    MultiCurSelectUID = uid;
    if (const auto select = m_OnClickMultiSelectSlot) select(m_SelectedUIDList);
    UpdateSelectItemSlots(*m_SelectedUIDList);
}

void CUIItemScrollView_Legacy::UpdateSelectItemSlots(int64_t uid) {
    SelectedUID = uid;
    if (IsLockCheck && IsLockedItem(uid)) return;
    for (const Handle<CUIScrollViewItem>& item : ScrollView().GetScrollItems()) {
        const auto row = item->GetData().As<CUIItemScrollViewData>();
        if (!row) continue;
        // Empty cells also answer 0, so without the test for 0 clearing the selection would mark
        // them all.
        for (int cell = 0; cell < m_nSlotCount; ++cell) item->SetSelect(uid != 0 && row->GetUID(cell) == uid, cell);
    }
}

void CUIItemScrollView_Legacy::UpdateSelectItemSlots(const UIDSet& uids) {
    for (const Handle<CUIScrollViewItem>& item : ScrollView().GetScrollItems()) {
        const auto row = item->GetData().As<CUIItemScrollViewData>();
        if (!row) continue;
        // Empty cells ask for UID 0, so the set must not contain it.
        for (int cell = 0; cell < m_nSlotCount; ++cell) item->SetSelect(uids.contains(row->GetUID(cell)), cell);
    }
}

void CUIItemScrollView_Legacy::OnLongPressItem(int row, int cell) {
    const Shared<CUIItemScrollViewData> data = RowData(row);
    const int64_t uid = data ? data->GetUID(cell) : 0;
    if (const auto action = m_OnLongPressItemSlot; action && uid != 0) action(uid);
}

void CUIItemScrollView_Legacy::OnWhilePressItem(int row, int cell) {
    const Shared<CUIItemScrollViewData> data = RowData(row);
    const int64_t uid = data ? data->GetUID(cell) : 0;
    const auto action = m_OnWhilePressItemSlot;
    if (!action || uid == 0) return;
    // Notes which item is held; the set itself is left as it is.
    if (m_bMultiSelect) MultiCurSelectUID = uid;
    action(uid);
}

// Clears the single selection only; the set and its callback stay.
void CUIItemScrollView_Legacy::UnRegisterSelectItemEvent() {
    m_OnClickItemSlot = {};
    UpdateSelectItemSlots(0);
}

void CUIItemScrollView_Legacy::UpdateItemCount(int count) {
    if (const auto action = m_UpdateItemCount) action(count);
}
