#include "ui/inventory/item_tooltip.h"

#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/display/display_item.h"
#include "ui/display/item_names.h"
#include "ui/display/number_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_preview_popup.h"
#include "ui/item_growth/equipment_growth_reset_popup.h"
#include "ui/thumbnails/item_thumbnail.h"

namespace {

std::string StatLines(const CItem& item) {
    std::string lines;
    for (const auto& option : item.m_MainOptionList) {
        if (!option || !option->Templet) continue;
        if (!lines.empty()) lines += "\n";
        lines += CUtilUI::GetStatTypeText(option->Templet->StatType, option->Templet->ApplyingType) + "  " +
                 CUtilUI::GetStatValue(*option);
    }
    for (const auto& option : item.m_SubOptionList) {
        if (!option || !option->Templet) continue;
        if (!lines.empty()) lines += "\n";
        lines += CUtilUI::GetStatTypeText(option->Templet->StatType, option->Templet->ApplyingType) + "  " +
                 CUtilUI::GetStatValue(*option);
    }
    return lines;
}

std::string KindLine(const CItem& item) {
    // The stars stand on the thumbnail beside it.
    std::string line = CUtilUI::GetItemSubTypeName(item.ItemSubType());
    if (item.EnchantLevel > 0) line += Format("  +{0}", item.EnchantLevel);
    return line;
}

}  // namespace

bool CUIItemToolTip::IsMaterialSellType(ITEM_SUB_TYPE type) {
    const int value = int(type);
    return value == 11 || value == 15 || value == 16 || (value >= 30 && value <= 34) || (value >= 38 && value <= 42) ||
           value == 45 || value == 49;
}

bool CUIItemToolTip::ShowsPreview(int itemTempletID) {
    const auto templet = ItemTables::Instance().GetItemTemplet(itemTempletID);
    if (!templet || templet->ItemType != ITEM_TYPE::IT_BOX || templet->MaterialValue <= 0 || !templet->PreviewUse)
        return false;
    using enum ITEM_SUB_TYPE;
    const ITEM_SUB_TYPE type = templet->ItemSubType;
    if (type != ITS_BOX_TYPE_RANDOM && type != ITS_BOX_TYPE_CHOICE_CHAR && type != ITS_BOX_TYPE_CHOICE_ITEM)
        return false;
    const auto reward = RewardTables::Instance().GetRewardTemplet(templet->MaterialValue);
    if (!reward) return false;
    if (reward->StaticGroupIDList.empty() && reward->RandomGroupIDList.empty()) return true;
    const auto& groups = RewardTables::Instance().RewardGroupData();
    for (const auto* list : {&reward->StaticGroupIDList, &reward->RandomGroupIDList}) {
        for (const int group : *list) {
            for (const auto& entry : groups.GetAllRewardItems(group)) {
                const bool character =
                    entry->Type == REWARD_ITEM_TYPE::RIT_CHARACTER || entry->Type == REWARD_ITEM_TYPE::RIT_PIECE;
                if (!character || !CPlayer::IsMaxPiece(entry->TypeID)) return true;
            }
        }
    }
    return false;
}

void CUIItemToolTip::Open(int64_t uid, bool showButtons, bool showLock) {
    m_ShowButtons = showButtons;
    const Shared<CItem> item = uid > 0 ? CPlayer::ItemInventory().GetItem(uid) : nullptr;
    if (!item) {
        m_ItemUID = 0;
        m_TempletID = 0;
        m_ContentObj->SetActive(false);
        m_EmptyObj->SetActive(true);
        return;
    }
    m_ShowLock = showLock;
    m_ItemUID = uid;
    ShowItem(*item);
}

void CUIItemToolTip::Open(const Shared<CItem>& item, const Shared<CCharacterData>&, bool showLock) {
    if (!item || !item->Templet) return Open(int64_t(0), false, false);
    m_ShowButtons = true;
    m_ShowLock = showLock;
    m_ItemUID = CPlayer::ItemInventory().GetItem(item->UID) ? item->UID : 0;
    ShowItem(*item);
}

void CUIItemToolTip::Open(const Shared<CUIDisplayItem>& item, bool showLock) {
    if (!item) return Open(int64_t(0), false, false);
    // An owned piece of equipment is shown whole, with what can be done to it.
    if (const Shared<CItem> owned = item->m_nItemUID > 0 ? CPlayer::ItemInventory().GetItem(item->m_nItemUID) : nullptr)
        return Open(owned, nullptr, showLock);

    m_ItemUID = 0;
    // Only items have places to be found; the shortcut stays hidden for the rest.
    m_TempletID = item->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_ITEM ? item->m_nTempletID : 0;
    m_RewardType = REWARD_ITEM_TYPE::RIT_ITEM;
    m_ShowButtons = false;
    m_ShowLock = false;
    m_EmptyObj->SetActive(false);
    m_ContentObj->SetActive(true);
    SetThumbnail([&](CUIItemThumbnail& thumbnail) { thumbnail.SetData(item); });
    m_NameText->SetText(item->DisplayNameStr());
    m_TypeText->SetText("");
    m_StatText->GetNode()->SetActive(false);
    m_DescText->SetText(item->DescNameStr());
    m_CountText->SetText(
        item->m_nCount > 0 ? Format(GetML("SYS_INVENTORY_CARD_OWNED"), CUtilUI::GetNumberText(item->m_nCount)) : "");
    ShowButtons(nullptr);
}

void CUIItemToolTip::Close() {
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
    m_ItemUID = 0;
    m_TempletID = 0;
}

void CUIItemToolTip::ShowItem(const CItem& item) {
    m_TempletID = item.ID();
    m_RewardType = REWARD_ITEM_TYPE::RIT_ITEM;
    m_EmptyObj->SetActive(false);
    m_ContentObj->SetActive(true);
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        const Shared<CItem> owned = CPlayer::ItemInventory().GetItem(item.UID);
        if (owned)
            thumbnail.SetData(owned);
        else
            thumbnail.SetData(item.ID());
    });
    m_NameText->SetText(item.Name());
    m_TypeText->SetText(KindLine(item));
    const std::string stats = StatLines(item);
    m_StatText->GetNode()->SetActive(!stats.empty());
    m_StatText->SetText(stats);
    m_DescText->SetText(item.Desc());
    m_CountText->SetText(
        item.CanStack() ? Format(GetML("SYS_INVENTORY_CARD_OWNED"), CUtilUI::GetNumberText(item.Quantity)) : "");
    ShowButtons(&item);
}

void CUIItemToolTip::ShowButtons(const CItem* item) {
    const bool owned = item && m_ItemUID > 0;
    const bool equipment = owned && item->ItemType() == ITEM_TYPE::IT_EQUIP;
    const bool preview = m_TempletID > 0 && ShowsPreview(m_TempletID);
    m_ButtonRoot->SetActive((m_ShowButtons && owned) || preview);
    m_PreviewButton->GetNode()->SetActive(preview);
    m_EnchantButton->GetNode()->SetActive(equipment && item->EnchantEnable());
    m_ReleaseButton->GetNode()->SetActive(equipment && item->CharacterUID != 0);
    const bool usable = owned && !equipment &&
                        (item->ItemType() == ITEM_TYPE::IT_BOX || IsMaterialSellType(item->ItemSubType()) ||
                         item->ItemSubType() == ITEM_SUB_TYPE::ITS_SWEEP_TICKET ||
                         item->ItemSubType() == ITEM_SUB_TYPE::ITS_PRESENT_MAX);
    m_UseButton->GetNode()->SetActive(usable);
    m_UseButton->SetButtonText(
        GetML(item && item->ItemType() == ITEM_TYPE::IT_BOX ? "SYS_INVENTORY_USE" : "SYS_INVENTORY_SELL_STACK"));

    m_LockButton->GetNode()->SetActive(m_ShowLock && equipment);
    m_LockButton->SetInteractable(m_LockAble);
    if (equipment) m_LockText->SetText(GetML(item->IsLock ? "SYS_INVENTORY_UNLOCK" : "SYS_INVENTORY_LOCK"));
    m_ShortcutButton->GetNode()->SetActive(OnClickShortcutAction && m_TempletID > 0 && !equipment);
    const bool mergeable = OnClickMergeAction && m_TempletID > 0 && !equipment &&
                           !ItemGrowthTables::Instance().GetItemMergeList(m_TempletID, true).empty();
    m_MergeButton->GetNode()->SetActive(m_ShowButtons && owned && mergeable);
    m_ResetButton->GetNode()->SetActive(m_ShowButtons && equipment && ShowsEnchantReset(*item));
}

bool CUIItemToolTip::ShowsEnchantReset(const CItem& item) {
    return item.UID > 0 && item.BasicStar() == 6 && item.ItemGrade() >= ITEM_GRADE::IG_RARE &&
           item.IsOrdinaryEquipment() && !item.IsPVPEquip() && item.SingularityStep == 0;
}

void CUIItemToolTip::SetThumbnail(const std::function<void(CUIItemThumbnail&)>& fill) {
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetItemThumbnail(m_ThumbnailParent);
    if (m_Thumbnail) fill(*m_Thumbnail);
}

void CUIItemToolTip::ChangeInteractable(bool interactable) {
    m_ShowButtons = interactable;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_ItemUID);
    ShowButtons(item ? &*item : nullptr);
}

void CUIItemToolTip::SetActiveButtonRoot(bool active) { m_ButtonRoot->SetActive(active); }

void CUIItemToolTip::SetLockAble(bool lockAble) {
    m_LockAble = lockAble;
    m_LockButton->SetInteractable(lockAble);
}

void CUIItemToolTip::OnClickUse() {
    if (const auto action = OnClickUseAction; action && m_ItemUID > 0) action(m_ItemUID);
}

void CUIItemToolTip::OnClickEnchant() {
    if (const auto action = OnClickEnchantAction; action && m_ItemUID > 0) action(m_ItemUID);
}

void CUIItemToolTip::OnClickRelease() {
    if (const auto action = OnClickReleaseAction; action && m_ItemUID > 0) action(m_ItemUID);
}

void CUIItemToolTip::OnClickShortcut() {
    if (const auto action = OnClickShortcutAction; action && m_TempletID > 0) action(m_TempletID, m_RewardType);
}

void CUIItemToolTip::OnClickPreview() {
    if (m_TempletID > 0) CUIManager::Instance().GetUI<CUIItemPreviewPopup>()->Open(m_TempletID);
}

void CUIItemToolTip::OnClickMerge() {
    if (const auto action = OnClickMergeAction; action && m_TempletID > 0) action(m_TempletID);
}

void CUIItemToolTip::OnClickEnchantReset() {
    if (m_ItemUID > 0) Run(CoEnchantReset(m_ItemUID));
}

Routine CUIItemToolTip::CoEnchantReset(int64_t uid) {
    if (!co_await CUIManager::Instance().GetUI<CUIEquipmentGrowthResetPopup>()->Open(uid)) co_return;
    // The card may show another item by now.
    if (const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_ItemUID); item && m_ItemUID == uid)
        ShowItem(*item);
    if (const auto action = OnEnchantResetAction) action(uid);
}

void CUIItemToolTip::OnClickLock() {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_ItemUID);
    if (!item || !m_LockAble) return;
    Run(CoLock(item->UID, !item->IsLock));
}

Routine CUIItemToolTip::CoLock(int64_t uid, bool lock) {
    CWebREQ_ItemLock request;
    request.ItemUID = std::to_string(uid);
    request.IsLock = lock;
    if (!co_await CNetwork::Request(request)) co_return;
    // The card may show another item by now.
    if (const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_ItemUID); item && m_ItemUID == uid)
        ShowItem(*item);
    if (const auto action = OnClickEquipLockAction) action(uid);
}
