// What a slot does when tapped, and what it shows once a reward has turned into something else.

#include "ui/thumbnails/item_slot.h"

#include "battle/rules/skill_manager.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "data/events/event_game_records.h"
#include "data/events/event_game_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/modes/irregular_records.h"
#include "data/modes/irregular_tables.h"
#include "foundation/debug.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"

namespace {

// The sell and dissolve choices of the item inventory's conversion option.
enum class RewardConversion : uint8_t { Dissolve = 1, Sell = 2 };

// The guild and tower tickets are never shown as a reward's count, whatever the slot was told.
bool IsRewardTicket(TICKET_TYPE ticket) {
    // The answer is combined with the slot's own reward flag, so false here overrides it: a guild
    // raid ticket in a reward slot still opens as an ordinary ticket. A kind that is not listed
    // follows the slot.
    switch (ticket) {
        case TICKET_TYPE::TICKET_GUILD_DUNGEON:
        case TICKET_TYPE::TICKET_GUILD_RAID:
        case TICKET_TYPE::TICKET_TOWER_VERY_HARD:
        case TICKET_TYPE::TICKET_IRREGULAR_CHASE: return false;
        default: return true;
    }
}

// An ID without a record counts as not being equipment, so callers treat it like a stack.
bool IsEquipmentRecord(int itemID) {
    const Row<CItemTemplet> item = ItemTables::Instance().GetItemTemplet(itemID);
    return item && item->ItemType == ITEM_TYPE::IT_EQUIP;
}

// The UID is tried first because it names one exact item. A UID of 0, or one the inventory no
// longer holds, falls back to the templet ID, and the result is null when that finds nothing
// either.
Shared<CItem> OwnedItem(int64_t uid, int templetID) {
    const CItemInventory& inventory = CPlayer::ItemInventory();
    const Shared<CItem> byUID = uid != 0 ? inventory.GetItem(uid) : nullptr;
    return byUID ? byUID : inventory.GetItemFromTempleteID(templetID);
}

}  // namespace

void CUIItemThumbnailSlot::OnBtnClick() {
    using enum UI_REWARD_ITEM_TYPE;
    // The handler is copied before it runs, so it may replace or clear m_OnClick without
    // destroying the function being executed. Because this comes first, a handler also takes the
    // tap of a slot that waits for its change.
    if (const auto onClick = m_OnClick) return onClick();
    // A reward on its way to becoming something else has nothing to tell yet.
    if (m_bChangeReward) return;
    // Kinds that convert to an asset entry end here; the switch below sees only those for which
    // the conversion gave null.
    if (const auto asset =
            CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(ItemType, ItemCount, EVENT_GAME_TYPE::EGT_NONE))
        return void(CUIManager::Instance().GetUI<CUIItemInfoPopup>()->Open(asset));

    switch (ItemType) {
        case UIT_ITEM:
            // The held item wins over the bare templet ID, since it can be opened with its wearer
            // and its own state. With neither, the tap does nothing.
            if (m_TempItemData) return OpenHeldItem();
            if (ItemTempleteID != 0) return OpenItemRecord();
            return;
        case UIT_CHARACTER:
        case UIT_RECRUIT_CHARACTER:
        case UIT_DISPLAY_ONLY_CHARACTER: return OpenCharacter();
        case UIT_CHARACTER_PIECE: return OpenPiece(false);
        case UIT_CHARACTER_BREAK_PIECE: return OpenPiece(true);
        default: return OpenOtherKind(ItemType, ItemTempleteID, ItemCount);
    }
}

void CUIItemThumbnailSlot::OpenOtherKind(UI_REWARD_ITEM_TYPE type, int templetID, int64_t count) {
    using enum UI_REWARD_ITEM_TYPE;
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    const auto shown = [&] { return CUIDisplayItem::OfType(type, templetID, count); };
    // The title, board item and event game cards show the entry as a reward when the slot is one.
    const auto plain = [&](int recordID) {
        const auto item = CUIDisplayItem::OfMaterial(recordID, count, false);
        // The entry is built as a material, so its real type has to be put back before a card
        // reads it.
        item->m_eRewardItemType = type;
        item->m_bRewardCount = m_IsRewardItem;
        return item;
    };
    switch (type) {
        // Public pieces are counted under character ID 0, and the card shows what the player
        // holds, not the count drawn on the slot.
        case UIT_PUBLIC_PIECE: return popup->OpenPublicPiece(CPlayer::CharacterInventory().GetPieceCount(0));
        case UIT_FRAME: return popup->OpenUserFrame(templetID);
        case UIT_COSTUME: return popup->OpenCostume(templetID);
        case UIT_BUFF: {
            const auto buff = shown();
            buff->m_bVisibleCount = false;
            return popup->OpenBuff(buff);
        }
        case UIT_USER_TITLE: return popup->OpenAdventureLicenseTitle(plain(templetID));
        case UIT_AT_IRREGULAR_ITEM: {
            // A random buff is bought as a product, and its card names what that product gives.
            const auto record = IrregularTables::Instance().GetInfiltrateItemTemplet(templetID);
            const bool product = record && record->ItemType == INFILTRATE_ITEM_TYPE::IIT_RANDOM_BUFF;
            return popup->OpenInfiltrateItem(plain(templetID), product ? ProductTempletID : 0, false);
        }
        case UIT_EVENT_GAME_POINT: {
            // A point entry names its event game; the card shows the points of that game's kind.
            const RowList<CEventGameTemplet> games = EventGameTables::Instance().GetEventGameTempletList();
            // If no game has this ID, the ID itself is passed on as the kind. For example, entry 7
            // whose game has kind 3 opens the card for 3; without such a game it opens the card
            // for 7.
            const auto game = std::ranges::find(games, templetID, &CEventGameTemplet::ID);
            return popup->OpenEventGame(plain(game != games.end() ? int((*game)->EventGameType) : templetID));
        }
        default:
            // TICKET_TYPE_MAX stands for a type that is no ticket, and then nothing opens.
            if (const TICKET_TYPE ticket = CExtension::ConvertToTicketType(type);
                ticket != TICKET_TYPE::TICKET_TYPE_MAX)
                popup->OpenTicket(CUIDisplayItem::OfTicket(ticket, count, IsRewardTicket(ticket) && m_IsRewardItem));
            return;
    }
}

// Needs m_TempItemData to be set, which OnBtnClick checks before coming here.
void CUIItemThumbnailSlot::OpenHeldItem() {
    // A stack in a list may be older than the inventory.
    if (!IsEquipmentRecord(ItemTempleteID)) {
        const Shared<CItem> owned = CPlayer::ItemInventory().GetItemFromTempleteID(ItemTempleteID);
        // A stack that is gone from the inventory is shown as 0. Equipment skips this step and
        // keeps its quantity.
        m_TempItemData->UpdateQuantity(owned ? owned->Quantity : 0);
    }
    // A card of its own, which may stand over an item card already open.
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>(true);
    if (!popup) return;
    popup->Open(m_TempItemData, m_TempCharacterData, CUIItemInfoPopup::OffersHeldItemButtons(*m_TempItemData),
                m_bShowItemToolTipLock);
    if (m_bShowItemToolTipLock) {
        // Where the lock is offered, so is taking the piece off; the slot redraws after either.
        popup->m_OnLockEquipItem = Guard([this] { RefreshSlot(); });
        popup->OfferRelease(Guard([this](int64_t uid) { OnReleaseAction(uid); }));
    }
    OfferMaterialActions(popup);
}

void CUIItemThumbnailSlot::OfferMaterialActions(Handle<CUIItemInfoPopup> popup) {
    if (IsMergeMenu) {
        // The popup is tested again inside the callback, because the card may be gone by the time
        // the merge is done.
        popup->OfferMerge(Guard([this, popup] {
            // The merge changed how many are held: the card, the slot and its owner show the new count.
            const Shared<CItem> owned = OwnedItem(ItemUID, ItemTempleteID);
            const int held = owned ? owned->Quantity : 0;
            if (popup) popup->SetItemCount(held);
            // The held item is brought in line too, so that a redraw from it shows the same number
            // as the card. If a merge leaves 20 of 30, both get 20.
            if (m_TempItemData && !IsEquipmentRecord(ItemTempleteID)) m_TempItemData->UpdateQuantity(held);
            if (const auto action = m_Action) action();
        }));
    }
    if (IsCheckInventory) popup->ShowCheckInventory();
}

// Used when the slot knows only a templet ID. The growth reward's ID goes along, as the card has
// no held item to read from.
void CUIItemThumbnailSlot::OpenItemRecord() {
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    popup->OpenItemRecord(ItemTempleteID, ItemCount, ItemUID, IsMergeMenu, RewardGroupExpansionID);
    OfferMaterialActions(popup);
}

void CUIItemThumbnailSlot::OpenPiece(bool isBreakPiece) {
    const CCharacterInventory& characters = CPlayer::CharacterInventory();
    // When the UID belongs to an owned hero, that hero's ID replaces the slot's, so the count
    // below is for the right character.
    if (const Shared<CCharacterData> owned = ItemUID != 0 ? characters.GetCharacter(ItemUID) : nullptr)
        ItemTempleteID = owned->ID();
    // This overwrites the public count: a slot drawn with 5 pieces while the player holds 42 has
    // an ItemCount of 42 after the tap.
    ItemCount = isBreakPiece ? characters.GetBreakPieceCount(ItemTempleteID) : characters.GetPieceCount(ItemTempleteID);
    // The card of pieces of the hero of that UID, with how many are held.
    const auto pieces = CUIDisplayItem::OfOwnedPiece(ItemUID, ItemTempleteID, ItemCount);
    pieces->m_bCharacterPiece = !isBreakPiece;
    pieces->m_bCharacterBreakPiece = isBreakPiece;
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    popup->Open(pieces);
    if (!IsCheckInventory) return;
    popup->ShowCheckInventory();
    if (isBreakPiece) popup->SetActiveButtonRoot(true);
}

// The sources are tried from most to least exact: the owned hero, then the growth reward's values,
// then level 1 with no stars and no skills. Level and stars of a growth reward are narrowed to
// uint8_t, so they must stay within 0 to 255.
void CUIItemThumbnailSlot::OpenCharacter() {
    const Handle<CUICharacterInfoPopup> popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    if (const Shared<CCharacterData> owned =
            ItemUID != 0 ? CPlayer::CharacterInventory().GetCharacter(ItemUID, false) : nullptr)
        return popup->Open(owned->ID(), owned->Level(), owned->Star(), owned->SkillManager().GetSkillLevelList());
    // A hero that a growth reward hands out comes at that reward's level, stars and skills.
    if (const auto expansion = GrowthTables::Instance().GetCharacterExpansionTemplet(RewardGroupExpansionID))
        return popup->Open(ItemTempleteID, uint8_t(expansion->Level), uint8_t(expansion->TransStar),
                           expansion->GetSkillLevelByteList());
    popup->Open(ItemTempleteID, 1, 0, {});
}

void CUIItemThumbnailSlot::OnReleaseAction(int64_t itemUID) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(itemUID);
    // An item that has left the inventory, or that nobody wears, sends no request.
    if (!item || item->CharacterUID == 0) return;

    CWebREQ_ItemEquip request;
    request.CharUID = std::to_string(item->CharacterUID);
    // Zero means that no other item is put on in place of the one taken off.
    request.ToEquipUID = "0";
    request.ToInvenUID = std::to_string(item->UID);
    // The slot is redrawn before the card is opened again, so the card is built from the refreshed
    // item. The second step is a full tap, so a handler set by SetOnClick would run instead of the
    // card.
    CNetwork::Request(request, Guard([this](const Shared<CWebRES_ItemEquip>&) {
                          RefreshSlot();
                          OnBtnClick();
                      }));
}

// Conversion

bool CUIItemThumbnailSlot::ChangeRewardItemSlot() {
    using enum UI_REWARD_ITEM_TYPE;
    switch (ItemType) {
        case UIT_EARLY_CLAER_CREDIT:
        case UIT_KILL_GOLD_MASK: Redraw(UIT_CREDIT, ItemTempleteID, ItemUID, ItemCount); return true;
        case UIT_KILL_EXP:
        case UIT_KILL_BOSSEXP: {
            const Shared<CItem> owned = CPlayer::ItemInventory().GetItemFromTempleteID(ItemTempleteID);
            // Both values are copied because the redraw replaces the members, and the count must
            // be set after it, as a draw resets the counts.
            const int templetID = ItemTempleteID;
            const int64_t count = ItemCount;
            Redraw(UIT_ITEM, templetID, owned ? owned->UID : ItemUID, count);
            SetRewardCount(UIT_ITEM, templetID, count);
            return true;
        }
        case UIT_ITEM: {
            // Only equipment is sold or dissolved as it drops; a material stays what it is.
            const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(ItemTempleteID);
            // An entry with a UID is an item that already exists, so it is kept as it is; only a
            // drop named by its templet alone is converted.
            if (ItemUID != 0 || !templet || templet->ItemType != ITEM_TYPE::IT_EQUIP) return false;
            // Cleared here because several paths of the conversion end without a redraw, and the
            // slot would otherwise stay deaf to taps.
            m_bChangeReward = false;
            return ConvertEquipment();
        }
        default: return false;
    }
}

// Returns true on every path, even when the picture is left alone: the caller has already settled
// that this kind can change.
bool CUIItemThumbnailSlot::ConvertEquipment() {
    using enum UI_REWARD_ITEM_TYPE;
    const std::optional<WSItemConvertOptionData>& option = CPlayer::ItemInventory().ItemConvertOption;
    const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(ItemTempleteID);
    if (!option || !templet) return true;

    // The stored number is cast unchecked, so a value other than 1 or 2 reaches the default and
    // leaves the slot as drawn.
    switch (RewardConversion(option->ConvertType)) {
        case RewardConversion::Dissolve: {
            if (!templet->CanDissolve) {
                CDebug::LogFormat("{0} CanDissolve=false", templet->ID);
                Redraw(UIT_ITEM, 0, 0, 0);
                return true;
            }
            const DisplayItemList rewards =
                CUtilUI::GetDisplayItemListFromRewardID(templet->DissolveRewardID, false, true);
            // Only the first reward is shown, and it must be an item. With 12 of one material
            // followed by 3 of another, the slot shows the 12.
            if (rewards.empty() || !rewards.front() || rewards.front()->m_eRewardItemType != UIT_ITEM) {
                CDebug::LogFormat("{0} reward is empty or invalid", templet->ID);
                return true;
            }
            const CUIDisplayItem& first = *rewards.front();
            Redraw(first.m_eRewardItemType, first.m_nTempletID, first.m_nItemUID, first.m_nCount);
            return true;
        }
        case RewardConversion::Sell:
            if (!templet->CanSell) CDebug::LogFormat("{0} CanSell=false", templet->ID);
            // The price becomes the count of credits: a piece that sells for 350 turns into 350
            // credits, and one that cannot be sold into 0.
            Redraw(UIT_CREDIT, 0, 0, templet->CanSell ? templet->SellPrice : 0);
            return true;
        default: return true;
    }
}

// The arguments are taken by value, so callers may pass the slot's own members although the draw
// overwrites them. Everything not named here takes its default, so the new entry has no marks and
// no longer waits for a change.
void CUIItemThumbnailSlot::Redraw(UI_REWARD_ITEM_TYPE type, int templetID, int64_t uid, int64_t count) {
    SetData({.Type = type, .TempletID = templetID, .UID = uid, .Count = count});
}
