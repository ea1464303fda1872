// Drawing a slot: what it is told to show picks the pooled view that shows it.

#include "ui/thumbnails/item_slot.h"

#include "base/format.h"
#include "data/archive/archive_records.h"
#include "data/archive/archive_tables.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_records.h"
#include "data/events/event_game_records.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/loader/table_loader.h"
#include "data/modes/irregular_records.h"
#include "data/modes/irregular_tables.h"
#include "data/shop/product_records.h"
#include "engine/log.h"
#include "features/arena/pvp_manager.h"
#include "features/shop/model/product_data.h"
#include "foundation/conversions.h"
#include "foundation/node_helpers.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_character.h"
#include "ui/display/display_lists.h"
#include "ui/display/item_names.h"
#include "ui/display/reward_slots.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

// An id without a record counts as no equipment, so callers that need a real item must check for
// the record themselves.
bool IsEquipment(int itemID) {
    const Row<CItemTemplet> item = ItemTables::Instance().GetItemTemplet(itemID);
    return item && item->ItemType == ITEM_TYPE::IT_EQUIP;
}

struct LevelAndStar {
    int Level = 1;
    int Star = 0;
};

// A reward may say at which level and stars it brings a character.
LevelAndStar ExpandedCharacter(int expansionID, int basicStar) {
    // For a character of three basic stars, an expansion id without a record gives level 1 and 3
    // stars; with a record, both numbers come from that record and the basic stars are ignored.
    if (const auto expansion = GrowthTables::Instance().GetCharacterExpansionTemplet(expansionID))
        return {expansion->Level, expansion->TransStar};
    return {1, basicStar};
}

/// By the event game's id, or by its type as the reward lines of an answer name it.
std::string EventGamePointSprite(int eventGameID) {
    const Row<CEventGameTemplet> game = TableLoader::GetTemplet<CEventGameTemplet>(eventGameID);
    // When no game has this id, the number itself is read as the type. Both ways of naming a game
    // thus end in the same comparison below.
    const auto type = game ? game->EventGameType : EVENT_GAME_TYPE(eventGameID);
    if (type == EVENT_GAME_TYPE::EGT_GLOBAL) return "TI_Item_WholeArea_Coin";
    if (type == EVENT_GAME_TYPE::EGT_BINGO) return "TI_Item_Dice_Point";
    return {};
}

// Wraps the count in a rich text colour tag, so that one text can show two colours, as the held
// and needed counts of a piece do.
std::string ColoredCount(Color color, std::string_view count) {
    return Format("<color=#{0}>{1}</color>", CExtension::ColorToHex(color), count);
}

}  // namespace

// Filling

void CUIItemThumbnailSlot::SetData(const ItemSlotEntry& entry) {
    // What the slot held was given for another draw.
    m_TempItemData = nullptr;
    // Both must go before Draw, since DrawItem falls back on m_TempItemData and would otherwise
    // show the item of an earlier fill.
    m_TempCharacterData = nullptr;
    Draw(entry, nullptr);
}

void CUIItemThumbnailSlot::SetData(UI_REWARD_ITEM_TYPE type, int value, int64_t count, int64_t itemUID, int skipCount,
                                   bool isCheckObj) {
    // Only the type may be exchanged here; TempletID keeps the value as it was given. The fills
    // that build their own entry skip this exchange.
    SetData({.Type = CUtilUI::ReplaceAssetOrTicket(type, value),
             .TempletID = value,
             .UID = itemUID,
             .Count = count,
             .SkipCount = skipCount,
             .IsCheckObj = isCheckObj});
}

void CUIItemThumbnailSlot::SetMergeData(UI_REWARD_ITEM_TYPE type, int value, int64_t count, bool mergeMenu) {
    // Without mergeMenu the flag keeps its earlier value, as the fill below does not touch it
    // either.
    if (mergeMenu) IsMergeMenu = ItemGrowthTables::Instance().IsMergeItem(value);
    SetData(type, value, count);
}

void CUIItemThumbnailSlot::SetData(Shared<CItem> item, Shared<CCharacterData> wearer) {
    // Without an item or its record the slot keeps what it showed before.
    if (!item || !item->Templet) return;
    // Item and wearer are stored before the draw because DrawItem reads m_TempItemData. Draw is
    // called directly, since SetData with an entry would clear both again.
    m_TempItemData = item;
    m_TempCharacterData = std::move(wearer);
    Draw({.Type = UI_REWARD_ITEM_TYPE::UIT_ITEM, .TempletID = item->ID(), .UID = item->UID, .Count = item->Quantity},
         nullptr);
}

void CUIItemThumbnailSlot::SetData(int64_t itemUID) {
    // A UID that the inventory does not hold leaves the slot unchanged, not empty.
    if (const Shared<CItem> item = CPlayer::ItemInventory().GetItem(itemUID)) SetData(item);
}

void CUIItemThumbnailSlot::SetData(const Shared<CUIDisplayItem>& item, int skipCount) {
    if (!item) return;
    // Must be set before the fill, because the character draw reads it to find the level and
    // stars. It then stays until another such fill or Release changes it.
    RewardGroupExpansionID = item->m_RewardGroupExpansionID;
    SetData(item->m_eRewardItemType, item->m_nTempletID, item->m_nCount, item->m_nItemUID, skipCount,
            item->m_bIsCheckObj);
}

void CUIItemThumbnailSlot::SetData(const Shared<CUIRewardItemSlotData>& reward) {
    if (!reward) return;
    RewardGroupExpansionID = reward->RewardGroupExpansionID;
    SetData({.Type = reward->ItemType,
             .TempletID = reward->ItemId,
             .UID = reward->ItemUID,
             .Count = reward->Count,
             .FirstReward = reward->IsFirst,
             .GetReward = reward->IsRewarded,
             .DailyBonus = reward->IsDailyBouns,
             .Random = reward->IsRandom,
             .MaxPiece = reward->IsMaxPiece,
             .BuffEvent = reward->IsBuffIcon});
    // Runs after the draw to correct its count: a received reward loses the count, and a plain
    // item gets the full number, even where the draw's skip would apply.
    SetRewardCount(reward->ItemType, reward->ItemId, reward->Count, reward->IsRewarded);
    IsMergeMenu = reward->IsMergeMenu;
}

// Draws from the display record itself. Passing the record on makes Draw keep ProductTempletID,
// lets the display-only kinds use the record's own face, stars and texts, and applies its skip
// count in place of the usual one.
void CUIItemThumbnailSlot::SetDataV2(const Shared<CUIDisplayItem>& item) {
    if (!item) return;
    m_TempItemData = nullptr;
    m_TempCharacterData = nullptr;
    Draw({.Type = item->m_eRewardItemType,
          .TempletID = item->m_nTempletID,
          .UID = item->m_nItemUID,
          .Count = item->m_nCount,
          .FirstReward = item->m_bFirstReward,
          .GetReward = item->m_bGetReward,
          .ChangeReward = item->m_bChangeReward,
          .DailyBonus = item->m_bDailyBouns,
          .Random = item->m_bRandom,
          .MaxPiece = item->m_bMaxPiece,
          .BuffEvent = item->m_bBuffEvent,
          .SkipCount = item->m_nSkipCount,
          .IsCheckObj = item->m_bIsCheckObj},
         item);
}

void CUIItemThumbnailSlot::SetProductData(const CShopProductData& product) {
    const Row<CProductTemplet> templet = product.Templet;
    // A product without a record, or with a goods type not listed below, leaves the slot as it
    // was.
    if (!templet) return;
    using enum UI_REWARD_ITEM_TYPE;
    const int id = templet->ProductGoodsID;
    const int64_t value = templet->ProductGoodsValue;
    // Hands the entry over with the type as given, whereas the cases that call SetData with three
    // arguments also pass through ReplaceAssetOrTicket.
    const auto draw = [this](UI_REWARD_ITEM_TYPE type, int templetID, int64_t count) {
        SetData({.Type = type, .TempletID = templetID, .Count = count});
    };

    switch (templet->ProductGoodsType) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: return draw(UIT_CREDIT, 0, value);
        case PRODUCT_GOODS_TYPE::PGT_CRYSTAL: return draw(UIT_CRISTAL_FREE, 0, value);
        case PRODUCT_GOODS_TYPE::PGT_EFFECTION: return draw(UIT_EFFECTION, 0, value);
        case PRODUCT_GOODS_TYPE::PGT_ITEM:
            // Checked before anything is drawn, so an unknown item is logged while the slot still
            // shows its earlier content.
            if (!ItemTables::Instance().GetItemTemplet(id)) return Log::Error("Item Templet not Found!! [{}]", id);
            return draw(UIT_ITEM, id, value);
        case PRODUCT_GOODS_TYPE::PGT_IRREGULAR_INFILTRATE_ITEM: return SetData(UIT_AT_IRREGULAR_ITEM, id, 1);
        // For tickets the goods id is a ticket type. It is converted to the matching reward type,
        // so the entry needs no id of its own.
        case PRODUCT_GOODS_TYPE::PGT_TICKET: return draw(CExtension::ConverToRewardItemType(TICKET_TYPE(id)), 0, value);
        // The count of zero makes DrawPiece hide the number, as it shows one only from 1 up.
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE: return draw(UIT_CHARACTER_PIECE, id, 0);
        case PRODUCT_GOODS_TYPE::PGT_FRAME: return SetData(UIT_FRAME, id, 1);
        case PRODUCT_GOODS_TYPE::PGT_ADVENTURE_TITLE: return SetData(UIT_USER_TITLE, id, 1);
        default: return;
    }
}

void CUIItemThumbnailSlot::SetMergeMenu(bool merge) {
    // Judges the item that the slot holds now, so call it after a fill. An empty slot, with id 0,
    // never gets the flag.
    IsMergeMenu = merge && ItemTempleteID != 0 && ItemGrowthTables::Instance().IsMergeItem(ItemTempleteID);
}

void CUIItemThumbnailSlot::SetItemDataWithNeedCount(int itemID, int needCount) {
    // An owned item is drawn with its real state and quantity, while one that is not owned is
    // drawn from its record with a count of 0. Either way ItemCount then holds the amount owned,
    // which SetHaveCount compares with the need.
    if (const Shared<CItem> owned = CPlayer::ItemInventory().GetItemFromTempleteID(itemID))
        SetData(owned);
    else
        SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, itemID, 0);
    SetHaveCount(needCount, ItemCount);
}

void CUIItemThumbnailSlot::RefreshSlot([[maybe_unused]] int64_t itemUID) {
    // Redraws only a slot that was filled with an item object; after a fill by id or by entry
    // m_TempItemData is null and nothing happens. The UID passed in plays no part.
    if (const Shared<CItem> held = m_TempItemData) SetData(held);
}

// The draw

void CUIItemThumbnailSlot::Draw(const ItemSlotEntry& entry, const Shared<CUIDisplayItem>& record) {
    HideAll();
    m_IsRewardItem = false;
    // A fill from a display record keeps the product id that was set on the slot; every other draw
    // through here drops it.
    if (!record) ProductTempletID = 0;
    // The members are set before DrawEntry because the draw helpers read the id, UID, type and
    // count from them and not from the entry.
    ItemTempleteID = entry.TempletID;
    ItemType = entry.Type;
    ItemUID = entry.UID;
    m_bChangeReward = entry.ChangeReward;
    ItemCount = entry.Count;
    // The marks are skipped only when an item or character id has no record. A missing thumbnail
    // still counts as drawn, so its marks are set.
    if (DrawEntry(entry, record)) DrawMarks(entry);
}

void CUIItemThumbnailSlot::SetRewardViewData(const std::string& icon, ITEM_GRADE grade, int minStar, int maxStar,
                                             int itemID) {
    HideAll();
    // This path does not go through Draw and its marks step, so the three marks that HideAll
    // leaves alone are cleared here, and the identifying members below are set by hand.
    for (const Handle<Node>& mark : {m_FirstRewardObj, m_GetRewardObj, m_CheckObj}) CExtension::SetActive(mark, false);
    m_IsRewardItem = false;
    m_bChangeReward = false;
    ProductTempletID = 0;
    ItemTempleteID = itemID;
    ItemType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
    ItemUID = 0;
    ItemCount = 1;
    if (!TakeItemThumbnail()) return;
    // Needed when the slot already held a thumbnail: HideAll has just hidden it, and
    // TakeItemThumbnail shows only one that it newly fetched.
    ShowItemThumbnail();
    m_ItemThumbnail->SetRewardViewData(icon, RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, ITEM_TYPE::IT_EQUIP, grade,
                                       minStar, maxStar);
}

// Hides the thumbnails but keeps hold of them, so the next draw can reuse them without asking the
// pool. Only Release gives them back.
void CUIItemThumbnailSlot::HideAll() {
    CExtension::SetActive(m_CharacterThumbnail, false);
    CExtension::SetActive(m_ItemThumbnail, false);
    // The first-clear, received and check marks are the marks step's to set: a draw that stops short leaves them.
    for (const Handle<Node>& mark :
         {m_PieceObj, m_BonusRewardObj, m_RandomObj, m_PieceDimObj, m_PieceCheckObj, m_PieceRareObj, m_PieceMaxDimObj,
          m_BuffEventIconObj, m_PieceSelectObj, m_DisableObj})
        CExtension::SetActive(mark, false);
    HidePieceBackgrounds();
}

// Returns whether the marks may follow. Cases that cannot get a thumbnail or lack an optional
// record still return true; only DrawItem and DrawCharacter report an unknown id with false. The
// order inside a case matters: take the thumbnail, fill it, show it, then settle the count.
bool CUIItemThumbnailSlot::DrawEntry(const ItemSlotEntry& entry, const Shared<CUIDisplayItem>& record) {
    using enum UI_REWARD_ITEM_TYPE;
    const bool fromRecord = record != nullptr;
    // A record says how much of its count to hide; the main draw hides a count of one.
    const int64_t skip = fromRecord ? entry.SkipCount : 1;

    // Asked before the switch, so a type with such a sprite never reaches its own case below.
    if (CExtension::HasRTSprite(entry.Type)) {
        if (!TakeItemThumbnail()) return true;
        DrawSprite(CUtilUI::GetFixedRewardIconName(entry.Type));
        ShowAndUndim();
        DrawCount(0);
        // Follows DrawCount, so that hiding the count has the last word for a changed reward.
        if (m_bChangeReward) SetShowCount(false);
        return true;
    }

    switch (entry.Type) {
        case UIT_ITEM: return DrawItem(entry, fromRecord);
        case UIT_CHARACTER:
        case UIT_RECRUIT_CHARACTER: return DrawCharacter(fromRecord);
        // Without a record this kind is drawn like an ordinary character, from the table.
        case UIT_DISPLAY_ONLY_CHARACTER: return fromRecord ? DrawDisplayCharacter(*record) : DrawCharacter(false);
        case UIT_CHARACTER_PIECE: DrawPiece(false, fromRecord); return true;
        case UIT_CHARACTER_BREAK_PIECE: DrawPiece(true, fromRecord); return true;

        case UIT_DISPLAY_ONLY_CHARACTER_PICE:
            // Leaving the switch here, and not the function, lets an entry without a record end in
            // the fixed icon drawn at the bottom.
            if (!record) break;
            CExtension::SetActive(m_ItemThumbnail, false);
            // A display-only piece always takes its face afresh, scaled to this slot; it is remembered by its name so
            // that a later piece of another face does not keep this one.
            ReturnFaceIcon();
            // The number shows only above the skip: a skip of 1 hides a count of 1 but shows a
            // count of 5. The printed number is ItemCount, which Draw took from the same record.
            DrawPieceLook(record->m_FaceIconName, false, record->m_nBaseStar, record->m_nSkipCount < record->m_nCount,
                          true);
            return true;

        case UIT_DISPLAY_ONLY_ITEM:
            if (!record) break;
            if (!TakeItemThumbnail()) return true;
            // A pooled picture may come back dimmed from its last use; the record's fill leaves the cover alone.
            ShowAndUndim();
            m_ItemThumbnail->SetDataV2(record);
            // A record with its own count text keeps it; drawing the number here would replace it.
            if (record->m_CountText.empty()) DrawCount(entry.SkipCount);
            return true;

        case UIT_PUBLIC_PIECE:
        case UIT_GUILD_MEDAL:
            if (!TakeItemThumbnail()) return true;
            DrawSprite(CUtilUI::GetFixedRewardIconName(entry.Type));
            ShowAndUndim();
            // These two always show the full number, with no skip applied.
            SetCount(ItemCount);
            return true;

        case UIT_FRAME: {
            // Without its record the entry shows nothing: a picture of earlier use stays hidden.
            if (!TakeItemThumbnail()) return true;
            if (const Row<CFrameTemplet> frame = ItemTables::Instance().GetFrameTemplet(ItemTempleteID)) {
                DrawSprite(frame->ImageName, frame->ItemGrade, RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_CHARACTER);
                ShowAndUndim();
            }
            return true;
        }

        case UIT_COSTUME: {
            if (!TakeItemThumbnail()) return true;
            if (const Row<CCostumeTemplet> costume = CharacterTables::Instance().GetCostumeTemplet(ItemTempleteID)) {
                DrawSprite(costume->RewardCostumeIcon, costume->ItemGrade, RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_COSTUME);
                SetShowCount(false);
                ShowAndUndim();
            }
            return true;
        }

        case UIT_BUFF: {
            if (!TakeItemThumbnail()) return true;
            const auto buffs = EventTables::Instance().GetBuffSystemTemplets(ItemTempleteID);
            if (!buffs.empty()) {
                DrawSprite(buffs.front()->IconName);
                SetShowCount(false);
                ShowAndUndim();
            }
            return true;
        }

        case UIT_USER_TITLE: {
            const auto title = ArchiveTables::Instance().GetUserNickNameTemplet(ItemTempleteID);
            // The record is checked first, so an unknown title does not take a thumbnail from the
            // pool for nothing.
            if (!title || !TakeItemThumbnail()) return true;
            DrawSprite(title->RewardIcon);
            ShowAndUndim();
            // A display record shows a title without any number, while the main draw hides only a
            // count of one.
            fromRecord ? SetShowCount(false) : DrawCount(1);
            return true;
        }

        case UIT_AT_IRREGULAR_ITEM: {
            const auto item = IrregularTables::Instance().GetInfiltrateItemTemplet(ItemTempleteID);
            if (!item || !TakeItemThumbnail()) return true;
            DrawSprite(item->IconName, item->ItemGrade);
            ShowAndUndim();
            fromRecord ? SetShowCount(false) : DrawCount(1);
            return true;
        }

        case UIT_EVENT_GAME_POINT:
            if (!TakeItemThumbnail()) return true;
            DrawSprite(EventGamePointSprite(ItemTempleteID));
            ShowAndUndim();
            DrawCount(skip);
            return true;

        default: break;
    }

    // Serves every kind without a case of its own, and the display-only kinds that came without a
    // record: a fixed icon by type with its count.
    if (!TakeItemThumbnail()) return true;
    DrawSprite(CUtilUI::GetFixedRewardIconName(entry.Type));
    ShowAndUndim();
    DrawCount(skip);
    // Has to come after DrawCount, whose text it replaces with the number and a trailing tilde.
    if (entry.Type == UIT_EARLY_CLAER_CREDIT) m_ItemThumbnail->SetCountText(Format("{0:N0}~", ItemCount));
    if (m_bChangeReward) SetShowCount(false);
    return true;
}

// Looks for the real item in order: by UID in the defence deck or the inventory, then the item
// handed to the slot, and last the bare record, which knows nothing of an owned item's state.
bool CUIItemThumbnailSlot::DrawItem(const ItemSlotEntry& entry, bool fromRecord) {
    const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(ItemTempleteID);
    if (!templet) {
        Log::Error("Item Templet not Found!! [{}]", ItemTempleteID);
        return false;
    }
    if (!TakeItemThumbnail()) return true;

    Shared<CItem> owned;
    if (ItemUID != 0) {
        // The deck's own item list is searched only for an entry marked as a deck item and not
        // drawn from a display record; otherwise the UID is looked up in the player's inventory.
        if (entry.PVPDeckItem && !fromRecord) {
            for (const Shared<CItem>& item : CPVPManager::Instance().m_PVPDefenceDeckUseItemDataList)
                if (item && item->UID == ItemUID) owned = item;
        } else {
            owned = CPlayer::ItemInventory().GetItem(ItemUID);
        }
    }
    if (!owned) owned = m_TempItemData;

    if (owned)
        m_ItemThumbnail->SetData(owned);
    else
        m_ItemThumbnail->SetData(templet);
    // Equipment shows no stack count, so its texts are left as the fill above made them.
    if (templet->ItemType != ITEM_TYPE::IT_EQUIP) DrawCount(entry.SkipCount);
    ShowAndUndim();
    return true;
}

bool CUIItemThumbnailSlot::DrawCharacter(bool fromRecord) {
    const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(ItemTempleteID);
    if (!templet) {
        Log::Error("Character Templet not Found!! [{}]", ItemTempleteID);
        return false;
    }
    if (!ShowCharacterThumbnail(fromRecord)) return true;

    // A display record describes a character to be shown, so its UID is not looked up among the
    // owned ones. In the main draw a UID of 0 means there is nothing to look up.
    const Shared<CCharacterData> owned =
        !fromRecord && ItemUID != 0 ? CPlayer::CharacterInventory().GetCharacter(ItemUID) : nullptr;
    if (owned) {
        m_CharacterThumbnail->SetData(owned);
    } else {
        const LevelAndStar shown = ExpandedCharacter(RewardGroupExpansionID, templet->BasicStar);
        // The two zeros stand for costume and fusion, and the last one for battle power: a
        // character that is not owned has none of them to show.
        m_CharacterThumbnail->SetData(templet, 0, 0, shown.Level, shown.Star, 0);
    }
    return true;
}

// Takes the basic stars from the record and not from the character table. The expansion, if there
// is one, overrides the level and the shown stars, but not the basic stars.
bool CUIItemThumbnailSlot::DrawDisplayCharacter(const CUIDisplayItem& record) {
    if (!ShowCharacterThumbnail(true)) return true;
    const LevelAndStar shown = ExpandedCharacter(RewardGroupExpansionID, record.m_nStar);
    m_CharacterThumbnail->SetData(CUIDisplayCharacterBuilder()
                                      .SetTempletID(record.m_nTempletID)
                                      .SetLevel(shown.Level)
                                      .SetStar(shown.Star)
                                      .SetBasicStar(uint8_t(record.m_nBaseStar))
                                      .Build());
    return true;
}

void CUIItemThumbnailSlot::DrawPiece(bool isBreakPiece, bool fromRecord) {
    CExtension::SetActive(m_ItemThumbnail, false);
    const Shared<CCharacterData> owned = ItemUID != 0 ? CPlayer::CharacterInventory().GetCharacter(ItemUID) : nullptr;
    // When the UID belongs to an owned character, that character's record wins over the id in the
    // entry.
    const Row<CCharacterTemplet> templet =
        owned ? owned->Templet : CharacterTables::Instance().GetCharacterTemplet(ItemTempleteID);
    if (!templet) return;
    DrawPieceLook(CUtilUI::GetFaceIconName(templet), isBreakPiece, templet->BasicStar, ItemCount >= 1, fromRecord);
}

// Draws a piece on the slot's own nodes and not on a pooled thumbnail. That is why the counts,
// covers and checks of a piece are handled apart from those of an item throughout this class.
void CUIItemThumbnailSlot::DrawPieceLook(const std::string& faceName, bool isBreakPiece, int basicStar, bool showCount,
                                         bool scaled) {
    CExtension::SetActive(m_PieceObj, true);
    CExtension::SetActive(m_PieceFrontObj, !isBreakPiece);
    CExtension::SetActive(m_BreakPieceFrontObj, isBreakPiece);

    // The same face stays; the pool is asked only for another.
    if (!m_FaceIcon || m_strLoadedIcon != faceName) {
        ReturnFaceIcon();
        // Stored after ReturnFaceIcon, which clears the name. If the pool gives no icon, the empty
        // handle makes the next draw try again.
        m_strLoadedIcon = faceName;
        m_FaceIcon = CUIManager::GetFaceIcon(faceName, isBreakPiece ? FACE_TYPE::BREAK_PIECE : FACE_TYPE::PIECE,
                                             m_PieceFaceTm, {0, 0});
        if (m_FaceIcon) {
            const Handle<Node> face = m_FaceIcon->GetNode();
            face->SetActive(true);
            face->SetAsFirstSibling();
            // Worked out only for a newly fetched face; a face that is kept also keeps the scale
            // it has.
            const float scale = m_BasePieceImgScale * V2Scale();
            if (scaled && m_UseItemThumbNailV2) face->SetLocalScale({scale, scale, 1});
        }
    }

    CExtension::SetActive(m_PieceCountText, showCount);
    if (showCount) m_PieceCountText->SetText(std::to_string(ItemCount));
    // Basic stars count from 1 and the backgrounds from 0, so three stars light entry 2. With 0
    // stars the index is -1 and no background shows.
    for (int i = 0; i < int(m_PieceBGObjs.size()); ++i) CExtension::SetActive(m_PieceBGObjs.at(i), i == basicStar - 1);
    CExtension::SetActive(m_PieceRareObj, basicStar == 3);
}

void CUIItemThumbnailSlot::DrawSprite(const std::string& name, ITEM_GRADE grade, RESOURCE_TYPE atlas) {
    // Every picture drawn by name is passed as a material, whatever the entry's kind, so it is not
    // treated as equipment.
    m_ItemThumbnail->SetData(name, atlas, ITEM_TYPE::IT_MATERIAL, grade);
}

void CUIItemThumbnailSlot::DrawCount(int64_t skipCount) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetSkipCountText(ItemCount, skipCount);
}

void CUIItemThumbnailSlot::DrawMarks(const ItemSlotEntry& entry) {
    CExtension::SetActive(m_BonusRewardObj, entry.DailyBonus);
    CExtension::SetActive(m_FirstRewardObj, entry.FirstReward);
    CExtension::SetActive(m_RandomObj, entry.Random);
    CExtension::SetActive(m_PieceMaxDimObj, entry.MaxPiece);
    CExtension::SetActive(m_BuffEventIconObj, entry.BuffEvent);
    // Relies on the picture being filled already: for a received reward it removes the stars and
    // the count that the fill has just set.
    SetRewardComplete(entry.GetReward);
    CExtension::SetActive(m_CheckObj, entry.IsCheckObj);
    // Each finished draw clears this flag, so a caller that wants it has to set it after filling.
    IsCheckInventory = false;
}

// Fetches a thumbnail once and keeps it until Release. True means m_ItemThumbnail can be used; one
// that was already held may still be hidden by HideAll, so callers show it after filling it.
bool CUIItemThumbnailSlot::TakeItemThumbnail() {
    if (m_ItemThumbnail) return true;
    m_ItemThumbnail = CUIManager::Instance().GetItemThumbnail(m_ItemThumbnailTm, m_UseItemThumbNailV2);
    if (!m_ItemThumbnail) {
        Log::Error("{}: no item thumbnail to draw with", Describe());
        return false;
    }
    ShowItemThumbnail();
    return true;
}

void CUIItemThumbnailSlot::ShowItemThumbnail() {
    const Handle<Node> thumbnail = m_ItemThumbnail->GetNode();
    // A slot smaller than the picture shrinks it to fit, rather than letting it spill over its neighbours.
    if (!m_UseItemThumbNailV2) {
        const float room = GetNode()->GetRect()->Size().x;
        const float drawn = thumbnail->GetRect()->Size().x;
        // A slot 80 wide shrinks a picture 100 wide to 0.8, while one 120 wide leaves it at 1. A
        // slot without a width yet also gives 1, as the ratio would make the picture vanish.
        const float scale = room > 0 && drawn > room ? room / drawn : 1;  // pooled pictures come back scaled
        thumbnail->SetLocalScale({scale, scale, 1});
    }
    thumbnail->SetActive(true);
}

// The held thumbnail may carry the cover of an earlier draw, so a new draw lifts it. The marks
// step can put it back afterwards for a received reward.
void CUIItemThumbnailSlot::ShowAndUndim() {
    ShowItemThumbnail();
    m_ItemThumbnail->SetSimpleDim(false);
}

bool CUIItemThumbnailSlot::ShowCharacterThumbnail(bool scaled) {
    // The item thumbnail is hidden but not returned, so a slot that switches between items and
    // characters keeps one of each.
    CExtension::SetActive(m_ItemThumbnail, false);
    if (!m_CharacterThumbnail) m_CharacterThumbnail = CUIManager::Instance().GetCharacterThumbnail(GetNode());
    if (!m_CharacterThumbnail) {
        Log::Error("{}: no character thumbnail to draw with", Describe());
        return false;
    }
    const float scale = scaled ? V2Scale() : 1;
    const Handle<Node> thumbnail = m_CharacterThumbnail->GetNode();
    // Set on every draw, even to 1, because the same thumbnail may have been scaled by an earlier
    // record draw.
    thumbnail->SetLocalScale({scale, scale, 1});
    thumbnail->SetSiblingIndex(1);
    thumbnail->SetActive(true);
    return true;
}

void CUIItemThumbnailSlot::ReturnFaceIcon() {
    CUIFaceIcon::Return(m_FaceIcon);
    // Forgetting the name as well makes the next piece ask for a face again, even when it is the
    // same one.
    m_strLoadedIcon.clear();
}

float CUIItemThumbnailSlot::V2Scale() const {
    if (!m_UseItemThumbNailV2 || m_BaseHeight <= 0) return 1;
    // The slot's width is measured against m_BaseHeight: a slot 150 wide with a base of 100 scales
    // by 1.5. The guard above keeps a base of 0 from being divided by.
    return GetNode()->GetRect()->Size().x / float(m_BaseHeight);
}

// Covers the two kinds that DrawPiece draws; a display-only piece is not counted here.
bool CUIItemThumbnailSlot::IsPiece() const {
    return ItemType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE ||
           ItemType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER_BREAK_PIECE;
}

// Counts

void CUIItemThumbnailSlot::SetHaveCount(int64_t needCount, int64_t haveCount) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetCountText(needCount, haveCount);
    // Holding exactly the needed amount is enough: 5 of 5 counts as enough, 4 of 5 does not.
    const bool enough = haveCount >= needCount;
    if (IsPiece()) {
        const Color color = enough ? CUtilUI::TEXT_ITEM_ENOUGH_COLOR : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR;
        // A piece has its own text node, so it gets the pair there, as in 3/5, with only the held
        // number coloured.
        m_PieceCountText->SetText(ColoredCount(color, std::to_string(haveCount)) + "/" + std::to_string(needCount));
    }
    // The cover goes over a material once enough of it is held.
    SetDim(enough);
}

void CUIItemThumbnailSlot::SetCount(int64_t count) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetCountText(Format("{0:N0}", count));
}

void CUIItemThumbnailSlot::SetCount(int64_t count, bool enough) {
    if (!m_ItemThumbnail) return;
    const Color color = enough ? CUtilUI::TEXT_ITEM_ENOUGH_COLOR : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR;
    m_ItemThumbnail->SetCountText(ColoredCount(color, Format("{0:N0}", count)));
}

void CUIItemThumbnailSlot::SetUseCount(int64_t useCount, int64_t count) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetCountText(Format("<color=#42F43E>{0}</color>/{1}", useCount, count));
}

void CUIItemThumbnailSlot::SetMinMaxCount(int64_t minCount, int64_t maxCount) {
    // Equal bounds leave the text as it is, since a range such as 5~5 says no more than the number
    // already drawn. Bounds of 3 and 5 give 3~5.
    if (minCount != maxCount && m_ItemThumbnail)
        m_ItemThumbnail->SetCountText(Format("{0:N0}~{1:N0}", minCount, maxCount));
}

void CUIItemThumbnailSlot::SetRewardCount(UI_REWARD_ITEM_TYPE type, int itemID, int64_t count, bool isRewarded) {
    if (!m_ItemThumbnail) return;
    if (isRewarded) return m_ItemThumbnail->SetShowCountText(false);
    // Only stackable items are rewritten. The separate record check is needed because IsEquipment
    // also answers false for an unknown id. Other types keep the count that the draw gave them.
    if (type == UI_REWARD_ITEM_TYPE::UIT_ITEM && !IsEquipment(itemID) && ItemTables::Instance().GetItemTemplet(itemID))
        SetCount(count);
}

void CUIItemThumbnailSlot::SetShowCount(bool show) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetShowCountText(show);
}

// Marks

void CUIItemThumbnailSlot::SetSetOptionIcon(bool show) {
    // A setter with this guard never fetches a thumbnail; before the first fill it does nothing.
    // Call such setters after the fill, which redraws the picture.
    if (m_ItemThumbnail) m_ItemThumbnail->SetSetOptionIcon(show);
}

void CUIItemThumbnailSlot::SetUniqueOptionIcon(bool show) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetUniqueOptionIcon(show);
}

void CUIItemThumbnailSlot::SetDim(bool dim) {
    // A character piece lies on the slot's own nodes, so its cover is one of them; other kinds use
    // the cover of the item thumbnail.
    if (ItemType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE) return CExtension::SetActive(m_PieceDimObj, dim);
    if (m_ItemThumbnail) m_ItemThumbnail->SetSimpleDim(dim);
}

void CUIItemThumbnailSlot::SetSelect(bool selected) {
    if (IsPiece()) return CExtension::SetActive(m_PieceSelectObj, selected);
    if (m_ItemThumbnail) m_ItemThumbnail->SetSelectOnly(selected);
}

void CUIItemThumbnailSlot::SetCheck(bool checked) {
    // A character slot uses the slot's own check mark. If the template has none, the call goes on
    // to the item thumbnail, if one is held.
    if (ItemType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER && m_CheckObj) return m_CheckObj->SetActive(checked);
    if (ItemType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE) return CExtension::SetActive(m_PieceCheckObj, checked);
    if (m_ItemThumbnail) m_ItemThumbnail->SetCheck(checked);
}

// Runs with false as well, on every draw that reaches the marks, and so clears the cover and check
// of a reward received earlier.
void CUIItemThumbnailSlot::SetRewardComplete(bool received) {
    // In a template without the received mark the whole step is skipped, including the cover, the
    // check and the hidden count.
    if (!m_GetRewardObj) return;
    m_GetRewardObj->SetActive(received);
    if (ItemType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE) {
        CExtension::SetActive(m_PieceDimObj, received);
        CExtension::SetActive(m_PieceCheckObj, received);
        // Only hidden here and never shown again: a piece that is not received keeps whatever
        // DrawPieceLook decided about its number.
        if (received) CExtension::SetActive(m_PieceCountText, false);
        return;
    }
    if (!m_ItemThumbnail) return;
    m_ItemThumbnail->SetDimOnly(received);
    m_ItemThumbnail->SetCheck(received);
    // Stars and count are removed but not restored here; a later fill brings them back.
    if (!received) return;
    m_ItemThumbnail->SetStarGrade(0, 0, 0);
    m_ItemThumbnail->SetShowCountText(false);
}

// Unlike SetDim, this acts on the piece's cover whatever type the slot holds.
void CUIItemThumbnailSlot::SetPieceDim(bool dim) { CExtension::SetActive(m_PieceDimObj, dim); }
void CUIItemThumbnailSlot::SetPieceCheck(bool checked) { CExtension::SetActive(m_PieceCheckObj, checked); }
void CUIItemThumbnailSlot::SetMaxPieceDimActive(bool dim) { CExtension::SetActive(m_PieceMaxDimObj, dim); }
// Every draw hides this mark and the marks step does not bring it back, so set it after the fill.
void CUIItemThumbnailSlot::SetDisableObj(bool disabled) { CExtension::SetActive(m_DisableObj, disabled); }

void CUIItemThumbnailSlot::SetEquip(bool show) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetEquip(show);
}

void CUIItemThumbnailSlot::SetPVPEquip(bool show) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetPVPEquip(show);
}

void CUIItemThumbnailSlot::SetItemThumbnailSlotBGActive(bool show) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetSlotBGActive(show);
}

void CUIItemThumbnailSlot::HidePieceBackgrounds() {
    for (const Handle<Node>& background : m_PieceBGObjs) CExtension::SetActive(background, false);
}

void CUIItemThumbnailSlot::SetBreakLimitMark(int count) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetBreakLimitMark(count);
}

void CUIItemThumbnailSlot::SetStar(int star) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetStarGrade(star, 0, 0);
}

void CUIItemThumbnailSlot::AllDeactiveAllFrames() {
    if (m_ItemThumbnail) m_ItemThumbnail->AllDeactiveAllFrames();
}

void CUIItemThumbnailSlot::SetFrameImage(ITEM_GRADE grade, int singularityStep) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetFrameImage(grade, singularityStep);
}

void CUIItemThumbnailSlot::SetBonus(int percent) { m_ItemThumbnail->SetBonus(percent); }

void CUIItemThumbnailSlot::SetSpeicalitemEnchantIcon(int64_t itemUID) {
    m_ItemThumbnail->SetSpeicalitemEnchantIcon(itemUID);
}

void CUIItemThumbnailSlot::SetNewCharacter(bool isNew) {
    // HideAll only hides the character thumbnail, so the setters for it also reach one that is
    // held but not on show. They are meant for after a character fill, which resets these marks.
    if (m_CharacterThumbnail) m_CharacterThumbnail->SetNew(isNew);
}

void CUIItemThumbnailSlot::SetCharacterOnlyIcon() {
    if (m_CharacterThumbnail) m_CharacterThumbnail->SetOnlyIcon();
}

void CUIItemThumbnailSlot::SetVisibleLevelText(bool show) {
    if (m_CharacterThumbnail) m_CharacterThumbnail->SetVisbleLevel(show);
}

void CUIItemThumbnailSlot::SetCharacterLevelText(std::string_view level) {
    if (m_CharacterThumbnail) m_CharacterThumbnail->SetLevelText(level);
}

// Release

void CUIItemThumbnailSlot::Release() {
    if (const Handle<CUICharacterThumbnail> character = std::exchange(m_CharacterThumbnail, nullptr)) {
        // A record draw may have scaled the thumbnail, so its size is put back before the pool
        // hands it to another user.
        character->GetNode()->SetLocalScale({1, 1, 1});
        CExtension::ReturnObject(character);
    }
    ReturnFaceIcon();
    // The member is emptied in the same step as the return, so the slot keeps no handle to a
    // thumbnail that the pool may give to someone else.
    CExtension::ReturnObject(std::exchange(m_ItemThumbnail, nullptr));
    m_TempItemData = nullptr;
    m_TempCharacterData = nullptr;
    m_Action = nullptr;
    // Left standing, it would give the next character drawn here the level and stars of an old
    // reward. The id, type, UID and count of the last entry are not reset.
    RewardGroupExpansionID = 0;
    m_bShowItemToolTipLock = false;
}

namespace CExtension {

void SetSlots(std::span<const Handle<CUIItemThumbnailSlot>> slots, const DisplayItemList& items) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const Handle<CUIItemThumbnailSlot>& slot = slots[i];
        if (!slot) continue;
        // With five slots and three items, the first three are filled and the last two are
        // switched off. A null item switches off its own slot, and items beyond the last slot are
        // not shown.
        const bool shown = i < items.size() && items[i];
        slot->GetNode()->SetActive(shown);
        // Slots that are switched off are not filled or released, so they keep their thumbnails
        // until Release is called for them.
        if (shown) slot->SetData(items[i], 1);
    }
}

void SetSlots(std::span<const Handle<CUIItemThumbnailSlot>> slots, int rewardID) {
    SetSlots(slots, CUtilUI::GetDisplayItemListFromRewardID(rewardID));
}

// Gives back what the slots hold but leaves their nodes on or off as they are. Empty handles are
// skipped, as in SetSlots.
void Release(std::span<const Handle<CUIItemThumbnailSlot>> slots) {
    for (const Handle<CUIItemThumbnailSlot>& slot : slots)
        if (slot) slot->Release();
}

}  // namespace CExtension
