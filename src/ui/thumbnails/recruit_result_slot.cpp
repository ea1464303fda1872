/*
 * Draws one reward as a card face and opens the matching information window when it is tapped. The
 * SetData overloads all lead to the one with seven arguments, which stores type, id, UID and
 * count, then sets the grade look, the icon and the equipment marks. OnBtnClick later reads those
 * stored fields, so they decide what a tap opens. A held item is also kept whole, with its wearer,
 * and OpenItem prefers it to the stored id. Release drops these and hands back the borrowed
 * thumbnail and face icon.
 */
#include "ui/thumbnails/recruit_result_slot.h"

#include "assets/resource_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/character_pictures.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/icons.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_thumbnail.h"

namespace {

// An empty name gives no sprite and skips the lookup.
Shared<Sprite> SpriteOf(RESOURCE_TYPE atlas, const std::string& name) {
    return name.empty() ? nullptr : CResourceManager::Instance()->GetSprite(atlas, name);
}

// Also switches the image on, since SetData turns the class and option images off before deciding
// whether they are needed.
void ShowSprite(const Handle<Image>& image, const std::string& name) {
    image->SetSprite(SpriteOf(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name));
    image->GetNode()->SetActive(true);
}

}  // namespace

// What `templetID` names depends on `type`: an item, a frame, a costume, a character and so on.
// The two unnamed flags have no effect here. The fields are stored before any check, so they are
// set even when the item record is not found.
void CUIItemRecuritResultSlot::SetData(UI_REWARD_ITEM_TYPE type, int templetID, int64_t itemUID, int64_t count, bool,
                                       bool, bool changeReward) {
    CExtension::SetActive(m_CharacterThumbnail, false);
    ItemTempleteID = templetID;
    ItemType = type;
    ItemUID = itemUID;
    m_bChangeReward = changeReward;
    ItemCount = count;

    // Whatever the kind, an id that names an item record gives the look of its grade.
    const Row<CItemTemplet> item = ItemTables::Instance().GetItemTemplet(templetID);
    if (item) {
        // The grade itself is the index into frames and backgrounds. An id without an item record
        // leaves the look of the grade as it was.
        const int grade = int(item->ItemGrade);
        CExtension::SetActiveAll(m_FrameImages, grade, false);
        CExtension::SetActiveAll(m_BGImages, grade, false);
        SetStartEffect(item->ItemGrade);
    }
    // Must come before SetIcon, which reads the item record for this type without a check.
    if (type == UI_REWARD_ITEM_TYPE::UIT_ITEM && !item) {
        CDebug::LogError(Format("Item Templet not Found!! [{0}]", templetID));
        return;
    }
    SetIcon(type, templetID);

    // Cleared for every kind, so a slot that showed equipment before keeps no stars or marks when
    // it now shows something else.
    CExtension::SetActiveAll(m_StarObjects, false);
    CExtension::SetActive(m_ClassImage, false);
    CExtension::SetActive(m_OptionImage, false);
    if (!item || item->ItemType != ITEM_TYPE::IT_EQUIP) return;
    // With a `BasicStar` of 3, the objects 0, 1 and 2 light up and the rest go dark.
    for (int i = 0; i < int(m_StarObjects.size()); ++i) m_StarObjects[i]->SetActive(i < item->BasicStar);
    if (item->ClassLimit != CHARACTER_CLASS_TYPE::CCT_NONE)
        ShowSprite(m_ClassImage, CUtilUI::GetFixedClassIconName(item->ClassLimit));
    if (const std::string option = ItemOptionIconName(*item); !option.empty()) ShowSprite(m_OptionImage, option);
}

// Tries the kinds in order, and a type with a fixed sprite of its own wins first. A frame or
// costume without a record, and a user title, leave `sprite` null, which is still assigned so that
// the previous icon does not stay.
void CUIItemRecuritResultSlot::SetIcon(UI_REWARD_ITEM_TYPE type, int templetID) {
    using enum UI_REWARD_ITEM_TYPE;
    Shared<Sprite> sprite;
    if (CExtension::HasRTSprite(type)) {
        sprite = SpriteOf(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, CUtilUI::GetFixedRewardIconName(type));
    } else if (type == UIT_ITEM) {
        sprite = SpriteOf(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM,
                          ItemTables::Instance().GetItemTemplet(templetID)->IconName);
    } else if (type == UIT_FRAME) {
        if (const Row<CFrameTemplet> frame = ItemTables::Instance().GetFrameTemplet(templetID))
            sprite = SpriteOf(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_CHARACTER, frame->ImageName);
    } else if (type == UIT_COSTUME) {
        if (const Row<CCostumeTemplet> costume = CharacterTables::Instance().GetCostumeTemplet(templetID))
            sprite = SpriteOf(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_COSTUME, costume->RewardCostumeIcon);
    } else if (type != UIT_USER_TITLE) {
        // Any other kind falls back to the fixed icon of its type; a title is left without one.
        sprite = SpriteOf(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, CUtilUI::GetFixedRewardIconName(type));
    }
    m_ImageItem->SetSprite(sprite);
}

// Turns the two general types into the exact ticket or asset type first, because both the icon and
// the tap go by the type. `value` is still passed on as the id.
void CUIItemRecuritResultSlot::SetData(UI_REWARD_ITEM_TYPE type, int value, int64_t count, int64_t itemUID) {
    if (type == UI_REWARD_ITEM_TYPE::UIT_TICKET) type = CExtension::ConverToRewardItemType(TICKET_TYPE(value));
    if (type == UI_REWARD_ITEM_TYPE::UIT_ASSET) type = CExtension::ConvertToRewardItemType(ASSET_TYPE(value));
    SetData(type, value, itemUID, count, false, false, false);
}

// If the inventory gives no item for this UID, the call changes nothing and the slot keeps what it
// showed.
void CUIItemRecuritResultSlot::SetData(int64_t itemUID) { SetData(CPlayer::ItemInventory().GetItem(itemUID), nullptr); }

// Keeps the item itself, so that a tap opens this very item with its wearer and not just its
// record.
void CUIItemRecuritResultSlot::SetData(const Shared<CItem>& item, const Shared<CCharacterData>& wearer) {
    if (!item) return;
    m_TempItemData = item;
    m_TempCharacterData = wearer;
    SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, item->ID(), item->UID, item->Quantity, false, false, false);
}

void CUIItemRecuritResultSlot::SetData(const Shared<CUIDisplayItem>& item) {
    if (!item) return;
    RewardGroupExpansionID = item->m_RewardGroupExpansionID;
    // The count stays 64 bits wide: a draw of currency may give more than two billion.
    SetData(item->m_eRewardItemType, item->m_nTempletID, item->m_nCount, item->m_nItemUID);
}

// Passes the type on as it is, without the ticket and asset conversion that the display item goes
// through.
void CUIItemRecuritResultSlot::SetData(const Shared<CUIRewardItemSlotData>& reward) {
    if (!reward) return;
    RewardGroupExpansionID = reward->RewardGroupExpansionID;
    SetData(reward->ItemType, reward->ItemId, reward->ItemUID, reward->Count, false, false, false);
    IsMergeMenu = reward->IsMergeMenu;
}

// The effect lists have no entry for the plain grade, so they are indexed one lower than the
// frames: grade 2 uses frame 2 but effect 1.
void CUIItemRecuritResultSlot::SetStartEffect(ITEM_GRADE grade) {
    CExtension::SetActiveAll(m_StartEffects, int(grade) - 1, false);
    CExtension::SetActiveAll(m_LoopEffects, int(grade) - 1, false);
}

// The character thumbnail is optional, and Release empties its handle, so this and the next two
// calls do nothing without one.
void CUIItemRecuritResultSlot::SetVisibleLevelText(bool show) {
    if (m_CharacterThumbnail) m_CharacterThumbnail->SetVisbleLevel(show);
}

void CUIItemRecuritResultSlot::SetNewCharacter(bool isNew) {
    if (m_CharacterThumbnail) m_CharacterThumbnail->SetNew(isNew);
}

void CUIItemRecuritResultSlot::SetCharacterOnlyIcon() {
    if (m_CharacterThumbnail) m_CharacterThumbnail->SetOnlyIcon();
}

// Keeps id, UID and count and swaps only the type, then draws the slot again. The flag passed as
// false lets taps through from then on. A second call returns false, since neither UIT_ITEM nor
// UIT_CREDIT is a kind that changes.
bool CUIItemRecuritResultSlot::ChangeRewardItemSlot() {
    using enum UI_REWARD_ITEM_TYPE;
    UI_REWARD_ITEM_TYPE changed;
    switch (ItemType) {
        case UIT_KILL_EXP:
        case UIT_KILL_BOSSEXP: changed = UIT_ITEM; break;
        case UIT_EARLY_CLAER_CREDIT:
        case UIT_KILL_GOLD_MASK: changed = UIT_CREDIT; break;
        default: return false;
    }
    SetData(changed, ItemTempleteID, ItemUID, ItemCount, false, false, false);
    return true;
}

void CUIItemRecuritResultSlot::OnBtnClick() {
    using enum UI_REWARD_ITEM_TYPE;
    if (m_bChangeReward) return;
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    // Assets are tried before the switch: if the type converts to a display item, that is opened
    // with its count and the cases below are not reached.
    if (const auto asset =
            CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(ItemType, ItemCount, EVENT_GAME_TYPE::EGT_NONE))
        return popup->Open(asset);
    switch (ItemType) {
        case UIT_ITEM: return OpenItem();
        case UIT_CHARACTER:
        case UIT_RECRUIT_CHARACTER: return CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(ItemTempleteID);
        case UIT_CHARACTER_PIECE: {
            const CCharacterInventory& characters = CPlayer::CharacterInventory();
            // For pieces the stored UID is looked up as that of an owned character. If one is
            // found, its id replaces the stored one, and the piece count is then taken for that
            // id.
            if (const Shared<CCharacterData> owned = characters.GetCharacter(ItemUID)) ItemTempleteID = owned->ID();
            return popup->Open(
                CUIDisplayItem::OfOwnedPiece(ItemUID, ItemTempleteID, characters.GetPieceCount(ItemTempleteID)));
        }
        case UIT_PUBLIC_PIECE: return popup->OpenPublicPiece(ItemCount);
        case UIT_FRAME: return popup->OpenUserFrame(ItemTempleteID);
        case UIT_COSTUME: return popup->OpenCostume(ItemTempleteID);
        case UIT_USER_TITLE:
            return popup->OpenAdventureLicenseTitle(CUIDisplayItem::OfType(ItemType, ItemTempleteID, ItemCount));
        default:
            // The remaining types open a window only if they stand for a ticket; for others the
            // tap does nothing.
            if (const TICKET_TYPE ticket = CExtension::ConvertToTicketType(ItemType);
                ticket != TICKET_TYPE::TICKET_TYPE_MAX)
                popup->OpenTicket(CUIDisplayItem::OfTicket(ticket, ItemCount, false));
            return;
    }
}

// Without a held item the window is opened from the stored id, count and UID, and an id of zero
// opens nothing.
void CUIItemRecuritResultSlot::OpenItem() {
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    if (!m_TempItemData) {
        if (ItemTempleteID != 0)
            popup->OpenItemRecord(ItemTempleteID, ItemCount, ItemUID, IsMergeMenu, RewardGroupExpansionID);
        return;
    }
    popup->Open(m_TempItemData, m_TempCharacterData, CUIItemInfoPopup::OffersHeldItemButtons(*m_TempItemData), false);
}

// Until this runs, OpenItem goes on preferring the held item over the stored id. Handles are
// emptied after their objects are handed back, so a second call does not return them twice. Type,
// id, UID and count stay as they are.
void CUIItemRecuritResultSlot::Release() {
    if (m_CharacterThumbnail) {
        // The scale is reset before the thumbnail is handed back, so that a size set for this card
        // does not go with it.
        m_CharacterThumbnail->GetNode()->SetLocalScale({1, 1, 1});
        CExtension::ReturnObject(m_CharacterThumbnail);
        m_CharacterThumbnail = nullptr;
    }
    m_strLoadedIcon.clear();
    if (m_FaceIcon) {
        CUIFaceIcon::Return(m_FaceIcon);
        m_FaceIcon = nullptr;
    }
    m_TempItemData = nullptr;
    m_TempCharacterData = nullptr;
}
