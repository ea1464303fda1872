#include "ui/lists/reward_scroll_view.h"

#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

void CUIRewardScrollViewCell::UpdateContent(const Shared<CUIRewardItemSlotData>& data) {
    if (!m_ItemThumbnailSlot) return;
    // A filler entry of the last line is drawn as an empty cell.
    m_ItemThumbnailSlot->GetNode()->SetActive(bool(data));
    if (!data) return;
    m_ItemThumbnailSlot->SetData(data);
    // The supporters' reward choice lays its own marks over the slot, which would swallow the taps.
    if (CUIManager::Instance().IsOpen("CUIRureziSupprotersPopup") && m_ItemThumbnailSlot->m_Button)
        m_ItemThumbnailSlot->m_Button->GetNode()->SetAsLastSibling();
}

void CUIRewardScrollViewCell::Release() {
    if (m_ItemThumbnailSlot) m_ItemThumbnailSlot->Release();
}
