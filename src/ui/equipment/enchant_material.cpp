/*
 * Draws one material into a thumbnail found among the children. Reset must run before Set, which
 * does nothing without that thumbnail; Set and Release then switch the picture and IsSet together.
 */
#include "ui/equipment/enchant_material.h"

#include "base/format.h"
#include "ui/controls/button.h"
#include "ui/controls/pointer_down_up_handler.h"
#include "ui/display/display_item.h"
#include "ui/thumbnails/item_thumbnail.h"

void CUIEnchantMaterial::Reset() {
    m_Button = GetComponentInChildren<CUIButton>(true);
    m_PressHandler = GetComponentInChildren<CPointerDownUpHandler>(true);
    m_ItemThumbnail = GetComponentInChildren<CUIItemThumbnail>(true);
}

void CUIEnchantMaterial::Set(const Shared<CUIDisplayItem>& item) {
    if (!item || !m_ItemThumbnail) return;
    if (item->m_nTempletID < 1) {
        // A material without a record is drawn from its picture alone.
        if (item->m_eResourceType == RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM)
            m_ItemThumbnail->SetData(item->m_SpriteName, ITEM_TYPE::IT_MATERIAL, ITEM_GRADE::IG_NORMAL);
        else
            m_ItemThumbnail->SetData(item->m_SpriteName, item->m_eResourceType, ITEM_TYPE::IT_MATERIAL,
                                     ITEM_GRADE::IG_NORMAL);
    } else {
        m_ItemThumbnail->SetData(item->m_nTempletID);
    }
    // The count goes on after SetData has chosen the picture, and before the thumbnail is shown.
    UpdateText(item);
    m_ItemThumbnail->GetNode()->SetActive(true);
    m_bSet = true;
}

void CUIEnchantMaterial::UpdateText(const Shared<CUIDisplayItem>& item) {
    if (!item || !m_ItemThumbnail || !item->m_bVisibleCount) return;
    // Without a use count only the held number is written; otherwise 5 to spend of 20 held reads
    // 5/20, with the 5 in green.
    if (!item->m_bVisibleUseCount) return m_ItemThumbnail->SetCountText(Format("{0:N0}", item->m_nCount));
    m_ItemThumbnail->SetCountText(Format("<color=#42F43E>{0:N0}</color>/{1:N0}", item->m_nUseCount, item->m_nCount));
}

void CUIEnchantMaterial::Release() {
    if (m_ItemThumbnail) m_ItemThumbnail->GetNode()->SetActive(false);
    m_bSet = false;
}

void CUIEnchantMaterial::CheckDim(const Shared<CUIDisplayItem>& item) {
    // Also takes the grey off again once the count is not 0.
    if (item && m_ItemThumbnail) m_ItemThumbnail->SetGray(item->m_nCount == 0);
}
