#include "ui/display/display_item.h"

Shared<CUIDisplayItem> CUIDisplayItem::OfMaterial(int templetID, int64_t count, bool enchant) {
    const auto item = MakeShared<CUIDisplayItem>();
    item->m_nTempletID = templetID;
    item->m_nCount = count;
    item->m_bEnchant = enchant;
    return item;
}

Shared<CUIDisplayItem> CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE type, int templetID, int64_t count) {
    const auto item = OfMaterial(templetID, count, false);
    item->m_bVisibleCount = false;
    item->m_eRewardItemType = type;
    return item;
}
