/*
 * Gathers the presents of a hero's liked kind with the number held, and shows such a list in a
 * fixed set of item slots. LikedPresents builds the list without needing an open popup, and Open
 * takes it as an argument, so the caller carries it from one to the other. Open sorts its own copy
 * anew, fills the slots and the text, and opens the window last.
 */
#include "ui/trust/trust_like_popup.h"

#include "data/characters/trust_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/display_item.h"
#include "ui/display/item_names.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

std::vector<Shared<CUIDisplayItem>> CUITrustPresentLikePopup::LikedPresents(int64_t characterUID) {
    std::vector<Shared<CUIDisplayItem>> items;
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    const auto taste = character ? TrustTables::Instance().GetTrustTemplet(character->ID()) : nullptr;
    if (!taste) return items;
    for (const auto& record : ItemTables::Instance().GetItemTempletEnumerator(taste->PresentTypeLike)) {
        if (!record || record->CharacterLimit != 0) continue;
        // The first matching item with a quantity above zero gives the count. With none the count
        // stays 0 and the present is still listed.
        int64_t held = 0;
        for (const Shared<CItem>& item : CPlayer::ItemInventory().Datas())
            if (item->ID() == record->ID && item->ItemType() == ITEM_TYPE::IT_PRESENT && item->Quantity > 0) {
                held = item->Quantity;
                break;
            }
        items.push_back(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, record->ID, held));
    }
    std::ranges::stable_sort(items, {}, [](const auto& item) { return int(item->ItemGrade()); });
    return items;
}

void CUITrustPresentLikePopup::Open(std::vector<Shared<CUIDisplayItem>> items, int64_t characterUID) {
    // Highest grade first, the reverse of LikedPresents. The sort is stable, so grades 1a, 1b, 3
    // become 3, 1a, 1b.
    std::ranges::stable_sort(items, std::greater{}, [](const auto& item) { return int(item->ItemGrade()); });
    // Spare slots are hidden and items beyond the last slot are left out; after the sort those are
    // the lowest grades.
    for (size_t i = 0; i < m_itemThumbnailSlots.size(); ++i) {
        const Handle<CUIItemThumbnailSlot>& slot = m_itemThumbnailSlots[i];
        slot->GetNode()->SetActive(i < items.size());
        if (i >= items.size()) continue;
        slot->SetData(items[i]);
        slot->SetCount(items[i]->m_nCount);
        // The handler holds its own shared item, since the list is gone once Open returns.
        slot->SetOnClick([item = items[i]] { CUIManager::Instance().GetUI<CUIItemInfoPopup>()->Open(item); });
    }
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    const auto taste = character ? TrustTables::Instance().GetTrustTemplet(character->ID()) : nullptr;
    // The first item names the liked kind; an empty list leaves the text as it was.
    const auto first = items.empty() ? nullptr : ItemTables::Instance().GetItemTemplet(items.front()->m_nTempletID);
    if (taste && first && !ItemTables::Instance().GetItemTempletEnumerator(taste->PresentTypeLike).empty())
        m_presentLikeText->SetText(
            GetML("SYS_TRUST_LIKE_PRESENT", character->Name(), CUtilUI::GetItemSubTypeName(first->ItemSubType)));
    OpenUI();
}
