/*
 * Shows display items in a recycling list, through a pooled thumbnail, a thumbnail of the cell's
 * own or an item slot, depending on what the cell's template offers. The selection is a set of
 * data indices in the list; cells ask for it through a callback and redraw their marks without
 * needing the entry again. Holds travel the other way, from the cell's index back to the entry and
 * on to the owner's action. For crafting results, `TweenItem` and `Skip` share `m_nCurrentIndex`,
 * by which the second stops the first.
 */
#include "ui/lists/display_item_scroll_view.h"

#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/crafting/crafting_result.h"
#include "ui/display/number_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

namespace {

/// An owned item as it is now, else the entry's own record or picture.
void DrawDisplayItem(CUIItemThumbnail& thumbnail, const CUIDisplayItem& item) {
    // An owned item brings its own state, so none of the entry's count or marks below are applied
    // to it.
    if (const Shared<CItem> owned = CPlayer::ItemInventory().GetItem(item.m_nItemUID)) return thumbnail.SetData(owned);

    // Without a template ID the entry is only a picture, drawn as a normal material; the resource
    // type decides which `SetData` overload takes its name.
    if (item.m_nTempletID < 1) {
        if (item.m_eResourceType == RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM)
            thumbnail.SetData(item.m_SpriteName, ITEM_TYPE::IT_MATERIAL, ITEM_GRADE::IG_NORMAL);
        else
            thumbnail.SetData(item.m_SpriteName, item.m_eResourceType, ITEM_TYPE::IT_MATERIAL, ITEM_GRADE::IG_NORMAL);
    } else {
        thumbnail.SetData(item.m_nTempletID);
    }
    // The thumbnail may have shown another entry before, so marks are written even when they are
    // off.
    thumbnail.SetEquip(false);
    thumbnail.SetPVPEquip(false);
    thumbnail.SetCountText(item.m_bVisibleCount ? CUtilUI::GetNumberText(item.m_nCount) : std::string());
    thumbnail.SetMaterialRefund(item.m_bEnchant);
    thumbnail.SetGray(false);
}

}  // namespace

// --- CUIDisplayItemScrollCell

void CUIDisplayItemScrollCell::Initialize() {
    // A tap selects and a hold opens the information, so the cell takes the presses that the slot's button would.
    if (m_ItemThumbnailSlot && m_ItemThumbnailSlot->m_Button) m_ItemThumbnailSlot->m_Button->DestroyComponentNow();
}

void CUIDisplayItemScrollCell::UpdateContent(const Shared<CUIDisplayItem>& item) {
    if (m_ThumbnailParentTransform) {
        // Leaves before the selection is drawn, since nothing is visible; `ShowInThumbnail`
        // switches the parent on again at the next entry that can be shown.
        if (!item || !item->DisplayAble()) return m_ThumbnailParentTransform->SetActive(false);
        ShowInThumbnail(item);
    } else {
        ShowInSlot(item);
    }
    UpdateSelection();
}

void CUIDisplayItemScrollCell::ShowInThumbnail(const Shared<CUIDisplayItem>& item) {
    // The first version: the second draws the entry's own marks, which this list leaves to its cells.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetItemThumbnail(m_ThumbnailParentTransform, false);
    if (m_Thumbnail) {
        m_Thumbnail->SetSelect(false);
        DrawDisplayItem(*m_Thumbnail, *item);
    }
    m_ThumbnailParentTransform->SetActive(true);
}

void CUIDisplayItemScrollCell::ShowInSlot(const Shared<CUIDisplayItem>& item) {
    if (!m_ItemThumbnailSlot) return;
    const bool shown = item && item->m_eRewardItemType != UI_REWARD_ITEM_TYPE::UIT_NONE;
    m_ItemThumbnailSlot->GetNode()->SetActive(shown);
    if (!shown) return;
    m_ItemThumbnailSlot->SetData(item, 1);
    // A costume is one of a kind; everything else in such a list says how many, a single one included. An entry that
    // hides its count and carries none (a piece chosen for sale) would read as 0, and says nothing.
    const bool countless = !item->m_bVisibleCount && item->m_nCount == 0;
    // Only a hidden count of 0 is left out: an entry with `m_bVisibleCount` false and a count of 3
    // still gets 3.
    if (item->m_eRewardItemType != UI_REWARD_ITEM_TYPE::UIT_COSTUME && !countless)
        m_ItemThumbnailSlot->SetCount(item->m_nCount);
    m_ItemThumbnailSlot->SetRewardItem(item->m_bRewardCount);
    // Kept because `UpdateSelection` also runs on its own, without the entry at hand.
    m_IsDisabled = item->m_bDim;
}

void CUIDisplayItemScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    if (!m_ThumbnailParentTransform) {
        if (!m_ItemThumbnailSlot) return;
        // Both causes share one dim, so deselecting an entry that is itself dimmed leaves it dim
        // and removes just the select and check marks.
        m_ItemThumbnailSlot->SetDim(selected || m_IsDisabled);
        m_ItemThumbnailSlot->SetSelect(selected);
        m_ItemThumbnailSlot->SetCheck(selected);
    } else if (m_Thumbnail) {
        m_Thumbnail->SetSelectOnly(selected);
    }
}

void CUIDisplayItemScrollCell::Release() {
    if (m_ItemThumbnailSlot) m_ItemThumbnailSlot->Release();
    // The pooled thumbnail goes back and the handle is cleared, so the next fill asks for a new
    // one instead of drawing into one that may be in use elsewhere.
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
}

void CUIDisplayItemScrollCell::OnLongPress(int dataIndex) {
    // The list offers the index to all its active cells, and this test picks the one that shows
    // it.
    if (dataIndex == DataIndex && m_ItemThumbnailSlot) m_ItemThumbnailSlot->OnBtnClick();
}

// --- CUIDisplayItemScrollCellSelect

void CUIDisplayItemScrollCellSelect::UpdateContent(const Shared<CUIDisplayItem>& item) {
    // This thumbnail is part of the template, not borrowed, which is why `Release` doesn't return
    // it.
    if (m_Thumbnail) {
        if (!item || !item->DisplayAble()) return m_Thumbnail->GetNode()->SetActive(false);
        DrawDisplayItem(*m_Thumbnail, *item);
        m_Thumbnail->GetNode()->SetActive(true);
    } else if (m_ItemThumbnailSlot && item) {
        m_ItemThumbnailSlot->SetData(item, 1);
    }
    UpdateSelection();
}

// The image is used without a test, unlike the two optional handles, so a template for this cell
// must have it.
void CUIDisplayItemScrollCellSelect::UpdateSelection() { m_SelectImage->SetEnabled(IsSelected()); }

void CUIDisplayItemScrollCellSelect::Release() {
    if (m_ItemThumbnailSlot) m_ItemThumbnailSlot->Release();
}

// --- CUIDisplayItemScrollView

void CUIDisplayItemScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CUIDisplayItem>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const Handle<IReuseCellSelect> select = cell.As<IReuseCellSelect>())
        select->IsSelectFunc = Guard([this](int index) { return m_SelectedItems.contains(index); });
    if (const Handle<IReuseCellPress> press = cell.As<IReuseCellPress>())
        press->OnLongPressAction = Guard([this](int index) {
            // The action is looked up when the hold fires, so the owner may set it after the cells
            // exist. The index is checked again because the data may have changed since the cell
            // was filled. The local copies of action and entry stay alive even if the handler
            // replaces the action or the data.
            if (const auto action = OnLongPressAction; action && index >= 0 && index < int(m_CellData->size()))
                action(Shared<CUIDisplayItem>(m_CellData->at(index)));
        });
}

int CUIDisplayItemScrollView::IndexOf(const Shared<CUIDisplayItem>& item) const {
    const auto found = std::ranges::find(*m_CellData, item);
    return found == m_CellData->end() ? -1 : int(found - m_CellData->begin());
}

void CUIDisplayItemScrollView::SelectItem(const Shared<CUIDisplayItem>& item) {
    if (!item || m_CellData->empty()) return;
    const int index = IndexOf(item);
    // With indices {2} selected and `MultiSelect` on, choosing entry 4 gives {2, 4} and choosing
    // it again gives {2}. With it off the result is {4} both times.
    if (!MultiSelect) {
        m_SelectedItems = {index};
    } else if (!m_SelectedItems.insert(index).second) {
        m_SelectedItems.erase(index);
    }
    m_CurrentSelectIndex = index;
    UpdateCells();
}

void CUIDisplayItemScrollView::SelectItems(const std::vector<Shared<CUIDisplayItem>>& items) {
    if (!MultiSelect) return;
    m_CurrentSelectIndex = -1;
    m_SelectedItems.clear();
    for (const Shared<CUIDisplayItem>& item : items) {
        const int index = IndexOf(item);
        // The current index follows the last entry that was new to the set: entries at 4, 1 and 4
        // give {1, 4} with 1 as current. An empty list clears the selection.
        if (m_SelectedItems.insert(index).second) m_CurrentSelectIndex = index;
    }
    UpdateCells();
}

void CUIDisplayItemScrollView::ClearSelectItems() {
    m_SelectedItems.clear();
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

void CUIDisplayItemScrollView::LongPressItem(const Shared<CUIDisplayItem>& item) {
    const int index = IndexOf(item);
    if (index < 0) return;
    for (const auto& cell : GetActiveScrollCells<CUIDisplayItemScrollCell>()) cell->OnLongPress(index);
}

void CUIDisplayItemScrollView::StopLongPress() {
    for (const auto& cell : GetActiveScrollCells<CUIDisplayItemScrollCell>()) cell->StopLongPress();
}

void CUIDisplayItemScrollView::Release() {
    CUIReuseScrollView::Release();
    ClearSelectItems();
}

Routine CUIDisplayItemScrollView::TweenItem() {
    m_nCurrentIndex = 0;
    // The second condition is how `Skip` ends the run: with 10 entries it sets the index to 10,
    // and the test fails once the step in progress is over.
    for (int i = 0; i < int(m_CellData->size()) && m_nCurrentIndex < int(m_CellData->size()); ++i) {
        // Written before the waits; writing it after them would overwrite the value that `Skip`
        // set in the meantime.
        m_nCurrentIndex = i;
        GotoCell(i, JumpOffset::Last, false);
        // The jump places the cells of that line in the next step.
        co_await NextPhysicsStep();
        // Looked up after the wait, when the cell is in place. An entry without a crafting cell is
        // passed over with no entrance.
        if (const Handle<CUICraftResultScrollCell> cell = FindCell(i).As<CUICraftResultScrollCell>())
            co_await cell->Play();
    }
}

void CUIDisplayItemScrollView::Skip() {
    // With no data the last index would be -1.
    if (m_CellData->empty()) return;
    // Pieces that have not made their entrance yet are shown directly, as the ended run won't
    // reach them.
    for (const auto& cell : GetActiveScrollCells<CUICraftResultScrollCell>()) cell->SetActive(true);
    m_nCurrentIndex = int(m_CellData->size());
    GotoCell(int(m_CellData->size()) - 1, JumpOffset::Last);
}
