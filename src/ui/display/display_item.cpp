/*
 * Makes the records that reward, shop and material slots draw from, with one factory for each kind
 * of source, and answers questions about a finished record. The factories build on each other:
 * OfTicket goes through OfType, OfTemplet and OfMaterial, and each step adds to or overrides what
 * the step before it set. Fields that a factory leaves alone keep their class defaults. The name,
 * description and grade functions look up the item's record on each call and store nothing.
 */
#include "ui/display/display_item.h"

#include "data/items/item_tables.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "player/items/item.h"
#include "ui/display/asset_names.h"

Shared<CUIDisplayItem> CUIDisplayItem::OfOwned(int templetID, int64_t uid, bool enchant, bool isLock) {
    const auto item = MakeShared<CUIDisplayItem>();
    item->m_nTempletID = templetID;
    item->m_nItemUID = uid;
    item->m_bEnchant = enchant;
    item->m_bIsLock = isLock;
    item->m_bVisibleCount = false;
    return item;
}

Shared<CUIDisplayItem> CUIDisplayItem::OfItem(const CItem& owned) {
    const auto item = MakeShared<CUIDisplayItem>();
    item->m_nItemUID = owned.UID;
    item->m_nTempletID = owned.ID();
    item->m_nCount = owned.Quantity;
    // Experience of 0 leaves the mark off, and 1 is already enough to set it.
    item->m_bEnchant = owned.EnchantExp > 0;
    item->m_bIsLock = owned.IsLock;
    return item;
}

// With count 0 and useCount 5 the use stays hidden. With count 3 it shows, although 3 would not
// cover the 5.
Shared<CUIDisplayItem> CUIDisplayItem::OfUse(int templetID, int64_t count, int64_t useCount, bool enchant) {
    const auto item = OfMaterial(templetID, count, enchant);
    item->m_nUseCount = useCount;
    // Nothing held means nothing to set the use against.
    item->m_bVisibleUseCount = count > 0;
    return item;
}

Shared<CUIDisplayItem> CUIDisplayItem::OfOwnedPiece(int64_t uid, int templetID, int64_t count) {
    const auto item = MakeShared<CUIDisplayItem>();
    item->m_nItemUID = uid;
    item->m_nTempletID = templetID;
    item->m_nCount = count;
    item->m_bCharacterPiece = true;
    return item;
}

Shared<CUIDisplayItem> CUIDisplayItem::OfAsset(UI_ASSET_TYPE asset, int64_t count, bool rewardAsset, bool rewardCount) {
    const auto item = MakeShared<CUIDisplayItem>();
    item->m_eAssetType = asset;
    item->m_nCount = count;
    item->m_bRewardAsset = rewardAsset;
    item->m_bRewardCount = rewardCount;
    // The kind is derived from the asset here, so a caller that needs another kind has to
    // overwrite it afterwards.
    item->m_eRewardItemType = CExtension::ConvertToRewardItemType(asset);
    return item;
}

Shared<CUIDisplayItem> CUIDisplayItem::OfTicket(TICKET_TYPE ticket, int64_t count, bool isReward) {
    // The id is 0, so only the kind and m_eTicketType tell which ticket this is.
    const auto item = OfType(CExtension::ConverToRewardItemType(ticket), 0, count);
    item->m_eTicketType = ticket;
    item->m_bRewardCount = isReward;
    return item;
}

Shared<CUIDisplayItem> CUIDisplayItem::OfTemplet(int templetID, int64_t count) {
    const auto item = OfMaterial(templetID, count, false);
    // Has to come after OfMaterial, whose records show their count. OfType and OfTicket inherit
    // the hidden count from here.
    item->m_bVisibleCount = false;
    return item;
}

Shared<CUIDisplayItem> CUIDisplayItem::OfMaterial(int templetID, int64_t count, bool enchant) {
    const auto item = MakeShared<CUIDisplayItem>();
    item->m_nTempletID = templetID;
    item->m_nCount = count;
    item->m_bEnchant = enchant;
    return item;
}

Shared<CUIDisplayItem> CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE type, int templetID, int64_t count) {
    const auto item = OfTemplet(templetID, count);
    item->m_eRewardItemType = type;
    return item;
}

std::string CUIDisplayItem::DisplayNameStr() const {
    if (m_eAssetType != UI_ASSET_TYPE::NONE) return CUtilUI::GetAssetName(m_eAssetType);
    const Row<CItemTemplet> record = ItemTables::Instance().GetItemTemplet(m_nTempletID);
    return record ? GetML(record->NameIDSymbol) : std::string();
}

std::string CUIDisplayItem::DescNameStr() const {
    if (m_eAssetType != UI_ASSET_TYPE::NONE) return CUtilUI::GetAssetDescription(m_eAssetType);
    const Row<CItemTemplet> record = ItemTables::Instance().GetItemTemplet(m_nTempletID);
    return record ? GetML(record->DescIDSymbol) : std::string();
}

ITEM_GRADE CUIDisplayItem::ItemGrade() const {
    // The id belongs to the item table only for this kind. For another kind the same number could
    // match an unrelated item, so the lookup is not tried.
    if (m_eRewardItemType != UI_REWARD_ITEM_TYPE::UIT_ITEM) return ITEM_GRADE::IG_NORMAL;
    const Row<CItemTemplet> record = ItemTables::Instance().GetItemTemplet(m_nTempletID);
    return record ? record->ItemGrade : ITEM_GRADE::IG_NORMAL;
}

bool CUIDisplayItem::IsRewardItemTypeOnly() const {
    using enum UI_REWARD_ITEM_TYPE;
    return IsAnyOf(m_eRewardItemType, UIT_DISPLAY_ONLY_ITEM, UIT_DISPLAY_ONLY_CHARACTER,
                   UIT_DISPLAY_ONLY_CHARACTER_PICE);
}
