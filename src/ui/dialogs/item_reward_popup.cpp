/*
 * Collects display items through a builder and shows them in the popup's fixed row of slots when
 * it opens.
 */
#include "ui/dialogs/item_reward_popup.h"

#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/thumbnails/item_slot.h"

CUIItemRewardPopupDataBuilder& CUIItemRewardPopupDataBuilder::SetDisplayItems(const DisplayItemList& items) {
    m_data->m_DisplayItems.insert(m_data->m_DisplayItems.end(), items.begin(), items.end());
    return *this;
}

void CUIItemRewardPopup::Open(Shared<CUIItemRewardPopupData> data) {
    m_Data = std::move(data);
    OpenUI();
}

void CUIItemRewardPopup::OnOpen() {
    PopupWindow::OnOpen();
    // An empty list that outlives the call, so the reference below stays valid without data and no
    // list is copied.
    static const DisplayItemList None;
    const DisplayItemList& items = m_Data ? m_Data->m_DisplayItems : None;
    for (size_t i = 0; i < m_CUIItemThumbnailSlots.size(); ++i) {
        const Handle<CUIItemThumbnailSlot>& slot = m_CUIItemThumbnailSlots[i];
        // A slot past the end of the list and a null item are treated alike: the slot is hidden.
        const Shared<CUIDisplayItem> item = i < items.size() ? items[i] : nullptr;
        slot->GetNode()->SetActive(bool(item));
        if (!item) continue;
        slot->SetDataV2(item);
        // Whatever the slot shows, a tap opens its information card.
        if (slot->m_Button) slot->SetOnClick([item] { CUIManager::Instance().GetUI<CUIItemInfoPopup>()->Open(item); });
    }
}
