/*
 * Fills one reusable item card for whatever it is opened on: held items, templates, reward
 * entries, currencies, tickets, pieces, costumes and other things without an item record. An
 * opener clears the previous card with Reset, stores the item's UID, template ID and flags, and
 * hands over to a Set method that fills picture, texts and buttons. These stored fields are shared
 * state: the shortcut list, the red dot and the click handlers read them later, so they must be
 * set after Reset and before the card is filled. A UID of 0 means that the player does not hold
 * the thing, which disables the actions on it. Clicks mostly go to callbacks supplied by the host,
 * while locking, previewing and the enchant reset are carried out here. The last part draws a
 * single special option as an icon with a name.
 */
#include "ui/inventory/item_tooltip.h"
#include "ui/equipment/drop_equip_tooltip.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/archive/archive_tables.h"
#include "data/characters/character_tables.h"
#include "data/events/event_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "data/modes/irregular_tables.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "features/events/event_game_manager.h"
#include "features/trust/trust.h"
#include "foundation/bundle_readiness.h"
#include "foundation/node_helpers.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/scene_manager.h"
#include "ui/account/service_migration.h"
#include "ui/character/character_info.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/controls/text_gradient.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_item.h"
#include "ui/display/item_names.h"
#include "ui/display/number_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/display/time_texts.h"
#include "ui/equipment/character_equips.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"
#include "ui/inventory/item_preview_popup.h"
#include "ui/inventory/item_use_popups.h"
#include "ui/item_growth/equipment_growth_reset_popup.h"
#include "ui/item_growth/item_growth.h"
#include "ui/pvp/pvp_tactics.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/thumbnails/option_lines.h"
#include "ui/thumbnails/set_option_text.h"
#include "ui/thumbnails/stat_lines.h"

namespace {

// Indexed by the number of the grade, so the order must follow ITEM_GRADE.
constexpr std::array<const char*, 4> GradeKeys = {"SYS_ITEM_GRADE_NORMAL", "SYS_ITEM_GRADE_MAGIC",
                                                  "SYS_ITEM_GRADE_RARE", "SYS_ITEM_GRADE_UNIQUE"};
// Indexed by the sub type less 2, so the order must follow the equipment sub types.
constexpr std::array<const char*, 8> SlotKeys = {"SYS_EQUIP_WEAPON",    "SYS_EQUIP_ACCESSORY", "SYS_EQUIP_HELMET",
                                                 "SYS_EQUIP_ARMOR",     "SYS_EQUIP_GLOVES",    "SYS_EQUIP_SHOES",
                                                 "SYS_EQUIP_EXCLUSIVE", "SYS_EQUIP_OOPARTS"};
constexpr std::array<const char*, 5> ClassKeys = {"SYS_CLASS_DEFENDER", "SYS_CLASS_ATTACKER", "SYS_CLASS_RANGER",
                                                  "SYS_CLASS_MAGE", "SYS_CLASS_PRIEST"};

// A grade outside the four names gives an empty string. The unsigned index turns a negative number
// into a very large one, so one comparison covers both ends.
std::string TooltipGradeName(ITEM_GRADE grade) {
    const size_t index = size_t(grade);
    return index < GradeKeys.size() ? GetML(GradeKeys[index]) : std::string();
}

/// The grade name and the slot name with a blank between; a slot without a name of its own keeps the grade alone.
std::string TooltipGradeLine(ITEM_GRADE grade, ITEM_SUB_TYPE type) {
    const int slot = int(type) - 2;  // weapon is sub type 2, and the slots follow it in order
    // Sub type 3 gives slot 1, the accessory, and sub type 9 gives slot 7, the last with a name.
    // Sub type 10 gives 8, which is past the end, so the grade stands alone.
    if (slot < 0 || slot >= int(SlotKeys.size())) return TooltipGradeName(grade);
    return TooltipGradeName(grade) + " " + GetML(SlotKeys[size_t(slot)]);
}

/// Classes are numbered from 1; 0 is no limit.
std::string TooltipClassLimit(CHARACTER_CLASS_TYPE type) {
    // Type 1 becomes index 0, the defender. Type 0 becomes -1 and returns an empty text, by which
    // SetEquip knows to hide the line.
    const int index = int(type) - 1;
    if (index < 0 || index >= int(ClassKeys.size())) return {};
    return GetML(ClassKeys[size_t(index)]) + " " + GetML("SYS_EQUIP_LIMITS");
}

// Tolerates an empty handle, so parts that a card's layout does not have can be switched without a
// test at each call.
void TooltipShow(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// For components the whole node is switched, not just the component on it.
template <typename T>
void TooltipShow(const Handle<T>& component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

}  // namespace

// Works on the raw numbers of the sub types with both ends of the ranges included: 34 and 38 sell,
// 35 does not. Renumbering ITEM_SUB_TYPE would change the answer. It speaks for the kind alone;
// the caller also asks whether the item itself can be sold.
bool CUIItemToolTip::IsMaterialSellType(ITEM_SUB_TYPE type) {
    const int value = int(type);
    return value == 11 || value == 15 || value == 16 || (value >= 30 && value <= 34) || (value >= 38 && value <= 42) ||
           value == 45 || value == 49;
}

// Decides whether a box offers a look at its contents. The template must be a box of one of four
// kinds, allow previews and name an existing reward; after that the contents decide.
bool CUIItemToolTip::ShowsPreview(int itemTempletID) {
    const auto templet = ItemTables::Instance().GetItemTemplet(itemTempletID);
    // For a box, the material value is the ID of its reward, which is why it must be above 0
    // before it is looked up below.
    if (!templet || templet->ItemType != ITEM_TYPE::IT_BOX || templet->MaterialValue <= 0 || !templet->PreviewUse)
        return false;
    using enum ITEM_SUB_TYPE;
    const ITEM_SUB_TYPE type = templet->ItemSubType;
    if (type != ITS_BOX_TYPE_RANDOM && type != ITS_BOX_TYPE_CHOICE_CHAR && type != ITS_BOX_TYPE_CHOICE_ITEM &&
        type != ITS_BOX_TYPE_CHOICE_CHAR_MAX)
        return false;
    const auto reward = RewardTables::Instance().GetRewardTemplet(templet->MaterialValue);
    if (!reward) return false;
    if (type == ITS_BOX_TYPE_CHOICE_CHAR_MAX) {
        // A box of fully grown heroes is worth a look while one of them can still be chosen.
        for (const int group : reward->StaticGroupIDList) {
            for (const auto& entry : RewardTables::Instance().RewardGroupData().GetAllRewardItems(group)) {
                // A single hero that can still be chosen settles the question, so the search stops
                // there.
                if (entry->Type == REWARD_ITEM_TYPE::RIT_CHARACTER_MAX &&
                    CPlayer::IsEnableMaxSelectCharacter(entry->TypeID))
                    return true;
            }
        }
        return false;
    }
    // For the other kinds the preview is offered unless the whole content consists of heroes whose
    // pieces are already at their maximum.
    return !CheckRewardTemplets(&*reward);
}

// Finds the picture of a lobby background that a box gives. The first entry of the first static
// group is the one examined; when it is anything but a background the result is empty and no
// picture is shown.
std::string CUIItemToolTip::BoxPreviewPicture(int itemTempletID) {
    const auto templet = ItemTables::Instance().GetItemTemplet(itemTempletID);
    if (!templet || templet->ItemType != ITEM_TYPE::IT_BOX) return {};
    const auto reward = RewardTables::Instance().GetRewardTemplet(templet->MaterialValue);
    if (!reward || reward->StaticGroupIDList.empty()) return {};
    const auto& first = RewardTables::Instance().RewardGroupData().GetAllRewardItems(reward->StaticGroupIDList.front());
    if (first.empty() || !first.front() || first.front()->Type != REWARD_ITEM_TYPE::RIT_BACKGROUND) return {};
    const auto background = ItemTables::Instance().GetLobbyCustomResourceTemplet(first.front()->TypeID);
    return background ? background->PreviewThumbnail : std::string();
}

// True when the contents hold nothing but characters or pieces that are already at their piece
// maximum. A missing reward or one without groups gives false, and ShowsPreview negates the
// result, so such a box keeps its preview.
bool CUIItemToolTip::CheckRewardTemplets(const CRewardTemplet* reward) {
    if (!reward || (reward->StaticGroupIDList.empty() && reward->RandomGroupIDList.empty())) return false;
    const auto& groups = RewardTables::Instance().RewardGroupData();
    // Both lists are walked, since a random group may hold something useful even when the static
    // ones do not.
    for (const auto* list : {&reward->StaticGroupIDList, &reward->RandomGroupIDList}) {
        for (const int group : *list) {
            for (const auto& entry : groups.GetAllRewardItems(group)) {
                const bool character =
                    entry->Type == REWARD_ITEM_TYPE::RIT_CHARACTER || entry->Type == REWARD_ITEM_TYPE::RIT_PIECE;
                // One entry of another type, or one hero below the maximum, ends the search at
                // once.
                if (!character || !CPlayer::IsMaxPiece(entry->TypeID)) return false;
            }
        }
    }
    return true;
}

// Returns the text key for the use button, where an empty key means that no use button is wanted.
// Boxes are answered first, without regard to the merge.
std::string CUIItemToolTip::UseButtonKey(const CItem& item, bool mergeOffered) {
    using enum ITEM_SUB_TYPE;
    if (item.ItemType() == ITEM_TYPE::IT_BOX) return "SYS_ITEMUPGRADE_USE";
    const ITEM_SUB_TYPE type = item.ItemSubType();
    std::string key;
    if (mergeOffered) {
        key.clear();  // The merge stands in the use button's place.
    } else if (type == ITS_MATERIAL_CHAR_LEVEL_SPECIAL || type == ITS_MATERIAL_CHAR_EVO_SPECIAL) {
        key = "SYS_ITEMUPGRADE_USE";
    } else if (type == ITS_SWEEP_TICKET) {
        key = "SYS_ITEMFIX_SELL";
    } else if (type == ITS_PRESENT_MAX && item.CanSell()) {
        // A gift for the most trusted: it sells once its character's trust can grow no further.
        const auto character = CPlayer::CharacterInventory().GetCharacterByID(item.CharacterLimit());
        // Without the character there is no trust to read, and the gift then gets no sale key
        // here.
        const auto trust = character ? character->GetTrust() : nullptr;
        if (trust && trust->Level() >= CTrustData::MaxLevel) key = "SYS_ITEMFIX_SELL";
    }
    // Stands after the chain and not inside it, so it is tested whichever branch was taken above.
    if (IsMaterialSellType(type) && item.CanSell()) key = "SYS_ITEMFIX_SELL";
    return key;
}

// --- Opening

void CUIItemToolTip::OnCreated() {
    // Setup runs once: the exchange returns the old flag and sets the new one in the same step.
    if (std::exchange(m_bInit, true)) return;
    // The buttons reach their handlers through the template.
    m_strType = GetML("SYS_ITEM_TOOLTIP_TYPE");
    m_bShowEquipLockBtn = false;
    SetPriceActive(false);
}

// Returns the card to a neutral state before it is filled for something else. Openers must set
// their own flags after this call, because it also clears the UID, the template ID, the piece
// flags and the merge permission.
void CUIItemToolTip::Reset() {
    // SetPrivewBtn and OnClickPreview look at the costume first, so one left over would take the
    // place of the next item's preview.
    m_CostumeTemplet = nullptr;
    // Close switches the whole card off, so it has to be switched on again here.
    GetNode()->SetActive(true);
    TooltipShow(m_CustomCraftRoot, false);
    TooltipShow(m_ShortcutRoot, false);
    TooltipShow(m_PreviewButton, false);
    m_ClassLimitText->SetText("");
    TooltipShow(m_ClassLimitText, false);
    for (const auto& button :
         {m_ChangeButton, m_ReleaseButton, m_EnchantButton, m_GemEquipButton, m_LockButton, m_CheckInventoryButton,
          m_MergeButton, m_UseButton, m_GemManageButton, m_PreviewButton, m_ResetButton, m_TacticsButton})
        TooltipShow(button, false);
    TooltipShow(m_EnchantRedDot, false);
    SetPriceActive(false);
    // What the last card was opened on answers for nothing on this one.
    m_nItemUID = 0;
    m_nTempletID = 0;
    m_nDisplayItemCount = 0;
    m_nOriginItemUID = 0;
    m_bSimpleEquipItem = false;
    m_bCharacterPiece = false;
    m_bCharacterBreakPiece = false;
    // Openers that allow merging set this back to true after the reset; one that does not mention
    // it gets a card without the merge.
    IsMergeMenu = false;
    TooltipShow(m_BoxImagePreview, false);
    HideRewardSetOptions();
    // Covers a card that is opened before OnCreated has fetched the label.
    if (m_strType.empty()) m_strType = GetML("SYS_ITEM_TOOLTIP_TYPE");
    // The piece face stays loaded, hidden with its plate, for the next piece of the same character.
    CExtension::SetActive(m_PieceObj, false);
    for (const auto& mark : m_LockObj) mark->SetActive(false);
}

// Opens the card on a held item by its UID. A UID of 0 or below, or one no longer in the
// inventory, shows the empty notice.
void CUIItemToolTip::Open(int64_t uid, bool showButtons, bool showLock) {
    Reset();
    m_bShowEquipLockBtn = showLock;
    IsMergeMenu = true;
    const Shared<CItem> item = uid > 0 ? CPlayer::ItemInventory().GetItem(uid) : nullptr;
    if (!item) return SetNoItem();
    // Must be set before SetData, since the reset button, the enchant buttons and the red dot are
    // decided from it.
    m_nItemUID = uid;
    SetData(item, nullptr, showButtons);
}

void CUIItemToolTip::Open(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, bool showLock) {
    // The cast picks the overload that takes a UID, and 0 leads to the empty card.
    if (!item || !item->Templet) return Open(int64_t(0), false, false);
    Reset();
    m_bShowEquipLockBtn = showLock;
    IsMergeMenu = true;
    // A piece that is not the player's own (another player's, one on offer) is shown, but nothing is done to it by
    // its UID: not its lock, not its growth.
    m_nItemUID = CPlayer::ItemInventory().GetItem(item->UID) ? item->UID : 0;
    // The buttons are asked for just when the UID was found among the player's own items.
    SetData(item, wearer, m_nItemUID > 0);
}

void CUIItemToolTip::OpenTempletID(int templetID, bool showButtons) {
    Reset();
    IsMergeMenu = true;
    // Stored ahead of the lookup, so the shortcut list on the empty card can still find places for
    // this ID.
    m_nTempletID = templetID;
    if (!ItemTables::Instance().GetItemTemplet(templetID)) return SetNoItem();
    // The player's own stack, when there is one, shows what is held.
    Shared<CItem> item = CPlayer::ItemInventory().GetItemFromTempleteID(templetID);
    // Reset has just set the count to 0, so an item that is not held appears with a quantity of 0.
    if (!item) item = MakeShared<CItem>(templetID, int(m_nDisplayItemCount));
    SetData(item, nullptr, showButtons);
    // Has to follow SetData, because an equipment card switches several of these buttons on.
    for (const auto& button :
         {m_ChangeButton, m_ReleaseButton, m_EnchantButton, m_GemEquipButton, m_LockButton, m_CheckInventoryButton})
        TooltipShow(button, false);
}

// Shows a reward that may be anything between two equipment records. The card is first filled as
// simple equipment from the higher record; afterwards the title, the main options, the grade text
// and the unique option are overwritten with the range of both.
void CUIItemToolTip::OpenRewardView(const Symbol& titleSymbol, const std::string& iconName, int minItemID,
                                    int maxItemID, const std::vector<int>& setOptionIDs) {
    Reset();
    m_bShowEquipLockBtn = false;
    m_nTempletID = maxItemID;
    // Makes SetEquip take its short form, which describes the sub options in one line instead of
    // listing them.
    m_bSimpleEquipItem = true;
    const auto& items = ItemTables::Instance();
    const auto low = items.GetItemTemplet(minItemID);
    const auto high = items.GetItemTemplet(maxItemID);
    if (!low || !high) return SetNoItem();
    // The reward's own picture, with the stars it may come with.
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetRewardViewData(iconName, RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, ITEM_TYPE::IT_EQUIP,
                                    high->ItemGrade, low->BasicStar, high->BasicStar);
        thumbnail.SetEnableQuantityText(false);
    });
    CExtension::SetActive(m_PieceObj, false);
    const auto shown = MakeShared<CItem>(maxItemID, 0);
    SetEquip(shown, nullptr);
    m_TitleText->SetText(GetML(titleSymbol));
    // The two records may have lists of different length; a line missing in one of them asks for
    // group 0.
    const auto mainOption = [&](const Row<CItemTemplet>& item, size_t i) {
        return GetMainOption(i < item->MainOptionGroupIDList.size() ? item->MainOptionGroupIDList[i] : 0);
    };
    // The higher record decides how many lines are shown.
    const size_t lines = high->MainOptionGroupIDList.size();
    for (size_t i = 0; i < m_MainTexts.size(); ++i) {
        TooltipShow(m_MainTexts[i], i < lines);
        if (i < lines) m_MainTexts[i]->SetMainOptionMinMaxData(mainOption(low, i), mainOption(high, i));
    }
    if (m_RandomStatsButton) m_RandomStatsButton->SetActive(false);
    // Grades count from 0 and the text from 1, so grades 1 and 3 are passed as 2 and 4. The line
    // is rewritten just when SetEquip left it visible, which it does not for gear with gem slots.
    if (low->ItemGrade != high->ItemGrade && m_SimpleSubText->GetNode()->IsActive())
        m_SimpleSubText->SetText(GetML("SYS_ITEM_RANDOM_OPTION_02", int(low->ItemGrade) + 1, int(high->ItemGrade) + 1));
    TooltipShow(m_SetOptionText, false);
    // The unique option runs from the lower record's first to the higher one's.
    const auto firstUnique = [](const Row<CItemTemplet>& item) {
        return item->UniqueOptionIDList.empty() ? 0 : item->UniqueOptionIDList.front();
    };
    const bool unique = firstUnique(low) != 0 || firstUnique(high) != 0;
    m_SpecialRoot->SetActive(unique);
    if (unique) m_SpecialOptionText->SetMinMaxTextUniqueDesc(firstUnique(low), firstUnique(high));
    // SetEquip adds 172 for a set option, whose text has just been hidden. Without a unique option
    // to use the room, it is taken back.
    if (!unique && high->SetOptionID > 0) fSize -= 172;
    m_SingularityText->SetData(shown);
    // Three IDs add 44 × 3 + 55 = 187 to the height.
    if (SetRewardSetOptions(setOptionIDs)) fSize += 44.f * float(setOptionIDs.size()) + 55.f;
    // The range card always takes the height of its sections.
    ApplyCalculatedSize(true);
    m_NoticeObj->SetActive(false);
    m_InfoObj->SetActive(true);
    // SetEquip ends with equipment buttons switched on; nothing can be done to a range, so they
    // are hidden here.
    ChangeInteractable(false, false);
}

// Shows the piece that would be put on. The UID of the piece it would replace is kept, and
// SetEquip uses it to set the stats of the two against each other.
void CUIItemToolTip::OpenChangeEquipment(int64_t originUID, int64_t changeUID, bool showLock) {
    Reset();
    m_bShowEquipLockBtn = showLock;
    m_nOriginItemUID = originUID;
    const Shared<CItem> item = changeUID > 0 ? CPlayer::ItemInventory().GetItem(changeUID) : nullptr;
    if (!item) return SetNoItem();
    m_nItemUID = changeUID;
    SetData(item, nullptr, false);
}

void CUIItemToolTip::Open(const Shared<CUIDisplayItem>& item, bool disableQuantity, bool showLock) {
    if (!item) return Open(int64_t(0), false, false);
    // The kinds that have cards of their own.
    switch (item->m_eRewardItemType) {
        // These cards clear the state themselves, so they are left to it before the common Reset
        // below.
        case UI_REWARD_ITEM_TYPE::UIT_COSTUME: return SetCostume(item->m_nTempletID);
        case UI_REWARD_ITEM_TYPE::UIT_FRAME: return SetUserFrame(item->m_nTempletID);
        case UI_REWARD_ITEM_TYPE::UIT_BUFF: return SetBuff(item);
        case UI_REWARD_ITEM_TYPE::UIT_USER_TITLE: return OpenAdventureLicenseTitle(item);
        case UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_ITEM: return OpenInfiltrateItem(item, 0, false);
        default: break;
    }
    Reset();
    m_bShowEquipLockBtn = showLock;
    IsMergeMenu = true;
    const bool displayOnly = item->IsRewardItemTypeOnly();
    if (displayOnly)
        OpenDisplayOnly(item);
    else
        OpenDisplayItem(item);
    // The cards for currencies, tickets and pieces do not go through SetData, so the shortcut list
    // is brought up to date here for all paths that reach this point.
    InitItemShortcutScrollView();
    // A thing that is not held offers only a look at what it holds, and a merge where the giver allows one.
    if (m_nItemUID == 0) {
        const bool keepRow = m_PreviewButton->GetNode()->IsActive() || (!displayOnly && IsMergeMenu);
        if (!keepRow) m_ButtonRoot->SetActive(false);
        ChangeInteractable(false, false);
    }
    // Done after the card is filled, because SetData switches the quantity on the picture off and
    // would undo an earlier setting.
    if (m_ItemThumbnail && displayOnly) {
        m_ItemThumbnail->SetEnableQuantityText(!item->m_bDisableQuantity);
        m_ItemThumbnail->SetSpeicalitemEnchantIcon(item->m_nItemUID);
    }
    // The caller can suppress the quantity on an ordinary entry; display-only entries decided it
    // above by their own flag.
    if (m_ItemThumbnail && !displayOnly && disableQuantity) m_ItemThumbnail->SetEnableQuantityText(false);
    TooltipShow(m_CheckInventoryButton, false);
}

// Chooses the card for an ordinary reward entry. The order matters: things without an item record
// are sorted out first, then pieces, and what remains is treated as an item.
void CUIItemToolTip::OpenDisplayItem(const Shared<CUIDisplayItem>& item) {
    using enum UI_REWARD_ITEM_TYPE;
    const UI_REWARD_ITEM_TYPE type = item->m_eRewardItemType;
    if (item->m_eAssetType != UI_ASSET_TYPE::NONE) return SetAsset(item);
    // A ticket, the public piece and event points are no items: each has its card.
    if (item->m_eTicketType != TICKET_TYPE::TICKET_TYPE_MAX) return SetTicket(item);
    if (type == UIT_PUBLIC_PIECE) return SetPublicPiece(item->m_nCount);
    if (type == UIT_EVENT_GAME_POINT) return SetEventGame(item);
    // The IDs are taken over after the cards above. Those leave the template ID at 0, so no
    // shortcut list is searched for them.
    TakeDisplayItem(*item);
    // For a piece the template ID is the ID of the character it belongs to.
    if (item->m_bCharacterPiece || type == UIT_CHARACTER_PIECE)
        return SetPiece(m_nTempletID, m_nDisplayItemCount, false);
    if (item->m_bCharacterBreakPiece || type == UIT_CHARACTER_BREAK_PIECE)
        return SetPiece(m_nTempletID, m_nDisplayItemCount, true);
    // Set before the card is filled, because SetMaterial reads it to decide on the merge button.
    IsMergeMenu = item->IsMergeMenu;
    return ShowDisplayedItem(item, m_nDisplayItemCount);
}

void CUIItemToolTip::OpenDisplayOnly(const Shared<CUIDisplayItem>& item) {
    using enum UI_REWARD_ITEM_TYPE;
    // An entry marked as stamina that also names a ticket is shown as the ticket, so this test has
    // to come before the general one for assets.
    if (item->m_eAssetType == UI_ASSET_TYPE::STAMINA && item->m_eTicketType != TICKET_TYPE::TICKET_TYPE_MAX)
        return SetTicket(item);
    if (item->m_eAssetType != UI_ASSET_TYPE::NONE) return SetAsset(item);
    TakeDisplayItem(*item);
    m_nDisplayItemCount = int32_t(item->m_nCount);
    if (item->m_bCharacterPiece || item->m_eRewardItemType == UIT_DISPLAY_ONLY_CHARACTER_PICE)
        return SetPiece(m_nTempletID, m_nDisplayItemCount, false);
    // These entries carry a separate count for the card, which may differ from the one on their
    // picture.
    return ShowDisplayedItem(item, item->m_nToolTipCount);
}

// Copies what later steps and the buttons need from the entry; the entry itself is not kept.
void CUIItemToolTip::TakeDisplayItem(const CUIDisplayItem& item) {
    m_nItemUID = item.m_nItemUID;
    m_nTempletID = item.m_nTempletID;
    m_nDisplayItemCount = item.m_nCount;
    m_bSimpleEquipItem = item.m_bSimpleEquipItem;
}

// Fills the card in one of three ways: from the held item when there is a UID, from plain texts
// when the ID is not that of an item, and otherwise from a record made up for the occasion.
void CUIItemToolTip::ShowDisplayedItem(const Shared<CUIDisplayItem>& shown, int64_t quantity) {
    const CUIDisplayItem& item = *shown;
    if (m_nItemUID > 0) {
        // A stack spent or a piece given up since the entry was made is gone: the card says so.
        const Shared<CItem> owned = CPlayer::ItemInventory().GetItem(m_nItemUID);
        return owned ? SetData(owned, nullptr, false) : SetNoItem();
    }
    // With the ID set to 0 in this branch, neither the shortcut list nor the buttons that work by
    // template ID can mistake it for an item's.
    if (!ItemTables::Instance().GetItemTemplet(m_nTempletID)) {
        // Any other kind of reward: its name, kind and what it is.
        m_nTempletID = 0;
        HideSimpleCardButtons();
        SetTitle(item.DisplayNameStr(), ITEM_GRADE{}, 0);
        SetThumbnail([&](CUIItemThumbnail& thumbnail) { thumbnail.SetData(shown); });
        // A count of 0 is passed as an empty text, which makes SetOther hide the second line.
        SetOther("", "", "SYS_ITEM_TOOLTIP_REWARDCOUNT",
                 item.m_nCount > 0 ? CUtilUI::GetNumberText(item.m_nCount) : std::string(), item.DescNameStr());
        return;
    }
    const auto record = MakeShared<CItem>(m_nTempletID, int(quantity));
    // A reward that comes with its options fixed shows them in full rather than as a likely range.
    if (const int expansionID = item.m_RewardGroupExpansionID; expansionID > 0) {
        std::vector<int> mainIDs;
        std::vector<WSSubOption> subOptions;
        if (const auto fixed = RewardTables::Instance().GetRewardGroupExpansionTemplet(expansionID)) {
            // Simple cards describe the sub options in one line; clearing the flag lets SetEquip
            // list the fixed ones.
            m_bSimpleEquipItem = false;
            mainIDs = fixed->MainOptionIDList;
            for (size_t i = 0; i < fixed->SubOptionIDList.size(); ++i) {
                // The list of levels may be shorter than that of the options: with three options
                // and two levels, the third gets level 0. The same number serves as current and as
                // base level.
                const auto level = uint8_t(i < fixed->SubOptionLevelList.size() ? fixed->SubOptionLevelList[i] : 0);
                subOptions.push_back({.OptionID = fixed->SubOptionIDList[i], .Level = level, .BaseLevel = level});
            }
        }
        record->InitializeOptionData(mainIDs, subOptions, 0);
    }
    SetData(record, nullptr, false);
}

void CUIItemToolTip::Close() {
    // The picture is given back for reuse and the handle emptied, so that SetThumbnail fetches a
    // new one at the next opening.
    if (m_ItemThumbnail) CExtension::ReturnObject(m_ItemThumbnail);
    m_ItemThumbnail = nullptr;
    CUIFaceIcon::Return(m_WearerFace);
    // The piece face stays loaded on its hidden plate, for the next card of the same hero's piece.
    if (m_SingularityText) m_SingularityText->Release();
    m_bCharacterPiece = false;
    m_bCharacterBreakPiece = false;
    m_nItemUID = 0;
    m_nTempletID = 0;
    // A closed card is gone from its host's screen, not left showing what it held without its picture.
    GetNode()->SetActive(false);
}

// --- The cards

void CUIItemToolTip::SetNoItem() {
    // The information and the notice take turns: SetData, SetOther and the range card switch them
    // the other way round.
    m_InfoObj->SetActive(false);
    m_NoticeObj->SetActive(true);
    CUIFaceIcon::Return(m_WearerFace);
    m_WearerRoot->GetNode()->SetActive(false);
    for (const auto& button : {m_MergeButton, m_UseButton, m_GemManageButton, m_LockButton, m_CheckInventoryButton,
                               m_ResetButton, m_TacticsButton})
        TooltipShow(button, false);
    TooltipShow(m_BoxImagePreview, false);
    // Nothing of the card shown before may stand over the empty one.
    SetTitle("", ITEM_GRADE{}, 0);
    m_ButtonRoot->SetActive(false);
    ChangeInteractable(false, true);
    InitItemShortcutScrollView();
}

// The else branch and the gradient switch are both needed because the card is reused: a plain item
// shown after a piece with a singularity step must lose the gradient and get its grade's colour
// back.
void CUIItemToolTip::SetTitle(const std::string& name, ITEM_GRADE grade, int singularityStep) {
    if (singularityStep != 0) {
        m_TitleText->SetText(GetML("SYS_SINGULAR_ENHANCE_COMPLETE_ADD_NAME", name));
        m_TitleText->SetColor(CUICommonSprites::GetColor(ITEM_GRADE{}));
    } else {
        m_TitleText->SetText(name);
        m_TitleText->SetColor(CUICommonSprites::GetColor(grade));
    }
    if (m_TitleGradient) m_TitleGradient->SetEnabled(singularityStep != 0);
}

// Fills the card from an item record, held or made up. The common parts come first, then the
// method for the item's type, and last the parts that depend on which buttons ended up visible.
void CUIItemToolTip::SetData(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, bool visibleButton) {
    // Openers that know just the UID have no template ID yet; the buttons and the shortcut list
    // need it.
    m_nTempletID = item->ID();
    const bool equipment = item->ItemType() == ITEM_TYPE::IT_EQUIP;
    TooltipShow(m_LockButton, m_bShowEquipLockBtn && equipment);
    // Reset leaves this permission alone, so a host's choice made through SetLockAble is applied
    // again to each item.
    m_LockButton->SetInteractable(IsLockAble);
    if (equipment) m_LockText->SetText(GetML(item->IsLock ? "SYS_INVENTORY_UNLOCK" : "SYS_INVENTORY_LOCK"));
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        // The piece as it stands, another player's too: its growth shows on its picture.
        thumbnail.SetData(item);
        thumbnail.SetSelect(false);
        // The count stands on the card itself.
        thumbnail.SetEnableQuantityText(false);
    });
    CExtension::SetActive(m_PieceObj, false);
    // Cleared before the type's own method runs, so a method need not know which card was shown
    // before it.
    for (const auto& button : {m_UseButton, m_MergeButton, m_GemManageButton, m_CheckInventoryButton, m_PreviewButton,
                               m_ResetButton, m_TacticsButton})
        TooltipShow(button, false);
    TooltipShow(m_BoxImagePreview, false);
    switch (item->ItemType()) {
        case ITEM_TYPE::IT_EQUIP: SetEquip(item, wearer); break;
        case ITEM_TYPE::IT_BOX:
            SetMaterial(item, visibleButton);
            // SetMaterial passes no use key for a box and may therefore hide the row; it is
            // switched on again here. This block has to stay behind that call.
            m_ButtonRoot->SetActive(true);
            m_UseButton->SetInteractable(true);
            TooltipShow(m_UseButton, visibleButton);
            SetUseButtonText("SYS_ITEMUPGRADE_USE");
            SetPrivewBtn(m_nTempletID);
            break;
        case ITEM_TYPE::IT_GEM: SetGem(item); break;
        default: SetMaterial(item, visibleButton); break;
    }
    m_InfoObj->SetActive(true);
    m_NoticeObj->SetActive(false);
    // A card of its own height keeps no empty row of buttons.
    if (m_bCalculateSize) {
        // The test runs after the type's method has decided on the buttons, as it looks at their
        // present state.
        const auto active = [](const Handle<CUIButton>& button) { return button && button->GetNode()->IsActive(); };
        TooltipShow(m_UseButton->GetNode()->Parent(),
                    active(m_UseButton) || active(m_MergeButton) || active(m_GemManageButton));
    }
    // Equipment does not get the button that opens the list of places.
    ShowShortcutButton(equipment);
    InitItemShortcutScrollView();
}

// The button needs a host callback, a template ID, something other than equipment, and a shortcut
// group for that ID. The group is searched under the reward type, so a piece's character ID is not
// mistaken for an item ID.
void CUIItemToolTip::ShowShortcutButton(bool equipment) {
    // Only what names places of its own offers to go and find it.
    m_ShortcutButton->GetNode()->SetActive(
        OnShortcutPopupAction && m_nTempletID > 0 && !equipment &&
        ItemTables::Instance().GetItemShortcutGroupTemplet(m_nTempletID, GetRewardItemType()) != nullptr);
}

// Also hides the whole button row. A card that wants a button after this, such as the costume's,
// must switch the row on again afterwards.
void CUIItemToolTip::HideSimpleCardButtons() {
    CExtension::SetActive(m_PieceObj, false);
    m_ButtonRoot->SetActive(false);
    for (const auto& button : {m_MergeButton, m_UseButton, m_GemManageButton, m_ResetButton, m_TacticsButton})
        TooltipShow(button, false);
    TooltipShow(m_BoxImagePreview, false);
}

// Fills the equipment card. Gear with gem slots shows those in place of the sub options, and the
// simple form used for rewards describes the sub options in one line.
void CUIItemToolTip::SetEquip(const Shared<CItem>& item, const Shared<CCharacterData>& wearer) {
    // The height is added up section by section: 220 to begin with, 50 for the simple or 130 for
    // the full form, and 172 each for a set option and a unique option. A full card with both
    // comes to 220 + 130 + 172 + 172 = 694.
    fSize = 220;
    if (m_ItemThumbnail) {
        m_ItemThumbnail->SetEquip(false);
        m_ItemThumbnail->SetPVPEquip(false);
    }
    TooltipShow(m_MergeButton, false);
    TooltipShow(m_UseButton, false);
    HideRewardSetOptions();
    TooltipShow(m_GemManageButton, false);
    TooltipShow(m_BoxImagePreview, false);
    // The reset is offered on held pieces alone; the second test checks the piece itself.
    TooltipShow(m_ResetButton, m_nItemUID != 0 && ShowsEnchantReset(*item));
    TooltipShow(m_TacticsButton, false);
    SetLockState(item->IsLock);
    m_ButtonRoot->SetActive(true);
    m_EquipObj->SetActive(true);
    m_OtherObj->SetActive(false);
    TooltipShow(m_CountText, false);
    SetTitle(item->Name(), item->ItemGrade(), item->SingularityStep);
    m_EquipNameText->SetText(TooltipGradeLine(item->ItemGrade(), item->ItemSubType()));
    m_EquipNameText->SetColor(CUICommonSprites::GetColor(item->ItemGrade()));
    TooltipShow(m_EquipNameText, true);
    const std::string limit = TooltipClassLimit(item->ClassLimit());
    m_ClassLimitText->SetText(limit);
    TooltipShow(m_ClassLimitText, !limit.empty());
    if (m_TypeText) {
        m_TypeText->SetText(Format(m_strColorFormat0, m_strType, CUtilUI::GetItemSubTypeName(item->ItemSubType())));
        // A gem's card hides the line, which is equipment's.
        TooltipShow(m_TypeText, true);
    }

    // A record that is not owned shows the ranges its main options may roll in.
    if (item->UID == 0 && item->m_MainOptionList.empty()) {
        // The ranges are written into the record that was passed in. The test for an empty list
        // above keeps a second call from adding them twice.
        for (const int group : item->Templet->MainOptionGroupIDList) {
            // Group numbers below 1 mark a line that is not used.
            if (group < 1) continue;
            const auto choices = ItemTables::Instance().GetItemOptionTempletFromGroup(group);
            if (!choices.empty()) item->m_MainOptionList.push_back(MakeShared<CItemMainOption>(choices));
        }
    }
    // In the change view the stats are set against those of the piece that would come off.
    std::optional<CUIItemStatText::Options> mainOrigin;
    // Both stay without a value unless the piece to be replaced is found. That is different from
    // an empty list, which stands for a piece without stats.
    std::optional<CUIItemStatText::Options> subOrigin;
    if (const Shared<CItem> origin =
            m_nOriginItemUID > 0 ? CPlayer::ItemInventory().GetItem(m_nOriginItemUID) : nullptr) {
        // Options that are not stats are left out of the comparison.
        const auto isStat = [](const CItemOption& option) {
            return option.Templet && option.Templet->OptionType == ITEM_OPTION_TYPE::IOT_STAT;
        };
        mainOrigin.emplace();
        subOrigin.emplace();
        for (const auto& option : origin->m_MainOptionList)
            if (option && isStat(*option)) mainOrigin->push_back(option);
        for (const auto& option : origin->m_SubOptionList)
            if (option && isStat(*option)) subOrigin->push_back(option);
    }
    for (size_t i = 0; i < m_MainTexts.size(); ++i) {
        // The card has a fixed number of lines; those beyond the item's options are hidden, and
        // options beyond the lines are not shown.
        const bool shown = i < item->m_MainOptionList.size();
        TooltipShow(m_MainTexts[i], shown);
        if (!shown) continue;
        m_MainTexts[i]->SetMainData(item->m_MainOptionList[i], mainOrigin);
        // The list of possible rolls is fed line by line here, so the question further down
        // whether it has rows must come after this loop.
        if (m_RandomStatsDescToolTip) m_RandomStatsDescToolTip->SetMainRandom(item->m_MainOptionList[i]);
    }
    // The list of what a main option may roll opens by its own button, offered only when it lists something.
    if (m_RandomStatsDescToolTip) TooltipShow(m_RandomStatsDescToolTip, false);
    if (m_RandomStatsButton)
        m_RandomStatsButton->SetActive(m_RandomStatsDescToolTip && m_RandomStatsDescToolTip->HasRows());

    const bool special = item->GetIsSpecialItem();
    if (m_bSimpleEquipItem) {
        // The grade counts from 0 and the text from 1, so a rare piece, index 2, passes 3.
        m_SimpleSubText->SetText(GetML("SYS_ITEM_RANDOM_OPTION_01", int(item->ItemGrade()) + 1));
        TooltipShow(m_SimpleSubText, !special);
        m_SubRoot->SetActive(false);
        m_GemRoot->SetActive(special);
        // The locked places of gear that a special enchant grows say at which level they open.
        const bool enchantable = item->IsSpecialItemEnchantable();
        // With a slot count of 3, the places 0 to 2 are open and those from 3 on are locked. The
        // gem ID is 0 throughout, since a reward holds no gems yet.
        for (size_t i = 0; i < m_GemSlotTexts.size(); ++i)
            m_GemSlotTexts[i]->SetData(0, int(i) >= item->GetGemSlotCount(), enchantable);
        fSize += 50;
    } else {
        fSize += 130;
        TooltipShow(m_SimpleSubText, false);
        m_SubRoot->SetActive(!special);
        m_GemRoot->SetActive(special);
        if (special) {
            const int open = item->GetGemSlotCount();
            for (size_t i = 0; i < m_GemSlotTexts.size(); ++i) {
                const bool locked = int(i) >= open;
                // A locked place passes 0 instead of asking the item for a gem in a slot it does
                // not have.
                m_GemSlotTexts[i]->SetData(locked ? 0 : item->GetEquipGemID(int(i)), locked, false);
            }
        }
        for (size_t i = 0; i < m_SubTexts.size(); ++i) {
            const bool shown = i < item->m_SubOptionList.size();
            TooltipShow(m_SubTexts[i], shown);
            if (shown) m_SubTexts[i]->SetSubData(item->m_SubOptionList[i], subOrigin);
        }
    }

    const bool set = item->SetOptionID() > 0;
    // The set option needs the wearer as well as the item, so the wearer handed to SetData is
    // passed through to here.
    TooltipShow(m_SetOptionText, set);
    if (set) m_SetOptionText->SetData(item, wearer, item->BreakLimitCount, false);
    if (set) fSize += 172;
    const bool unique = !item->m_UniqueOptionList.empty();
    m_SpecialRoot->SetActive(unique);
    if (unique) {
        m_SpecialOptionText->SetData(item);
        fSize += 172;
        // The options' lines are measured now, so that their scroll area knows its length in this frame.
        if (const auto content = RectTransform::Of(m_SpecialOptionText->GetNode()->Parent())) RebuildLayoutNow(content);
    }

    // The exclusive piece names its stat in the option group of its own id; grey until it is rolled.
    bool exclusive = false;
    // The option group is looked up under the item's own ID. If it is empty, or its first option
    // names no stat, the section stays hidden.
    if (item->ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE) {
        const auto options = ItemTables::Instance().GetItemOptionTempletFromGroup(item->ID());
        const auto first = options.empty() ? nullptr : options.front();
        exclusive = first && first->StatType != STAT_TYPE::ST_NONE;
        // A rolled stat shows its own value in white; without one, the first option's factor is
        // shown in grey.
        if (exclusive && item->m_ExclusiveStatOption) {
            m_ExclusiveText->SetText(Format("{0}+{1}", CUtilUI::GetStatTypeText(first->StatType, first->ApplyingType),
                                            CUtilUI::GetStatValue(*item->m_ExclusiveStatOption)));
            m_ExclusiveText->SetColor(Color{1, 1, 1, 1});
        } else if (exclusive) {
            m_ExclusiveText->SetText(
                Format("{0}+{1}", CUtilUI::GetStatTypeText(first->StatType, first->ApplyingType),
                       CUtilUI::GetStatValue(first->StatType, first->ApplyingType, first->OptionFactor)));
            m_ExclusiveText->SetColor(Color{0.5f, 0.5f, 0.5f, 1});
        }
        if (exclusive && m_ExclusiveIcon) m_ExclusiveIcon->SetSprite(CUICommonSprites::GetIcon(first->StatType));
    }
    m_ExclusiveRoot->SetActive(exclusive);
    m_SingularityText->SetData(item);
    m_DescriptionText->SetText(item->Desc());
    TooltipShow(m_DescriptionText, !item->Desc().empty());
    // Has to come before the buttons below, because it calls ChangeInteractable, which disables
    // them and shows the change and release buttons.
    SetWearer(*item, wearer);
    // Change and release act on a worn piece from anywhere but its wearer's own screen, which offers them itself.
    const bool fromElsewhere = item->CharacterUID > 0 && !wearer;
    // A piece that nobody wears has nothing to take off, and with a wearer passed in the
    // character's own screen is the host; both leave the two buttons disabled.
    if (m_ChangeButton) m_ChangeButton->SetInteractable(fromElsewhere);
    m_ReleaseButton->SetInteractable(fromElsewhere);
    ToggleEnchantButton(true);
    m_GemEquipButton->SetInteractable(true);
    m_EquipObj->SetActive(true);
    m_OtherObj->SetActive(false);
    const bool specialItem = item->GetIsSpecialItem();
    // A special piece takes gems and ordinary gear is enchanted, so exactly one of the two buttons
    // is shown.
    TooltipShow(m_EnchantButton, !specialItem);
    TooltipShow(m_GemEquipButton, specialItem);
    // Asked again now that the button's visibility is settled; the call inside ToggleEnchantButton
    // saw the state from before.
    ShowEnchantRedDot(!specialItem && m_EnchantButton->Interactable());
    ApplyCalculatedSize();
}

void CUIItemToolTip::HideRewardSetOptions() {
    TooltipShow(m_RewardSetOptionRoot, false);
    for (const auto& image : m_RewardSetOptions) TooltipShow(image, false);
    for (const auto& text : m_RewardSetOptionTexts) TooltipShow(text, false);
}

// Fills the row of set pictures from the IDs by position. An ID of 0 leaves its place hidden, and
// IDs beyond the number of places are ignored. The result tells the range card whether to add
// height for the row.
bool CUIItemToolTip::SetRewardSetOptions(const std::vector<int>& setOptionIDs) {
    HideRewardSetOptions();
    bool any = false;
    for (size_t i = 0; i < m_RewardSetOptions.size(); ++i) {
        if (i >= setOptionIDs.size() || setOptionIDs[i] == 0) continue;
        any = true;
        const auto option = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(setOptionIDs[i]);
        if (!option || !m_RewardSetOptions[i]) continue;
        TooltipShow(m_RewardSetOptions[i], true);
        if (i < m_RewardSetOptionTexts.size() && m_RewardSetOptionTexts[i]) {
            m_RewardSetOptionTexts[i]->SetText(GetML(option->NameIDSymbol));
            TooltipShow(m_RewardSetOptionTexts[i], true);
        }
        Image& image = *m_RewardSetOptions[i];
        const Shared<Sprite> previous = image.GetSprite();
        // The sprite is exchanged just when the name differs. The old one is given back to the
        // resource manager first, which keeps its loans balanced when the card is reused.
        if (!previous || previous->Name() != option->IconName) {
            if (previous) CResourceManager::Instance()->ReturnSprite(previous);
            image.SetSprite(
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, option->IconName));
        }
    }
    TooltipShow(m_RewardSetOptionRoot, any);
    return any;
}

void CUIItemToolTip::ApplyCalculatedSize(bool always) {
    // A card laid out by its template keeps the height the layout gives it.
    if (!m_bCalculateSize && !always) return;
    // The width is kept as it is; the height alone comes from the sum that SetEquip started.
    if (const Handle<RectTransform> rect = GetNode()->GetComponent<RectTransform>())
        rect->SetSizeDelta(Vec2{rect->SizeDelta().x, fSize});
}

// Shows the face of the character who wears the piece. When the caller passes a wearer, no face
// appears, as the card then stands on that character's own screen.
void CUIItemToolTip::SetWearer(const CItem& item, const Shared<CCharacterData>& wearer) {
    // The previous face is given back before a new one is fetched, since the card keeps a single
    // handle for it.
    CUIFaceIcon::Return(m_WearerFace);
    m_WearerRoot->GetNode()->SetActive(false);
    ChangeInteractable(false, true);
    Shared<CCharacterData> character;
    // The owner is looked up by UID. If that fails, the face stays empty and the place for it is
    // hidden.
    if (item.CharacterUID > 0 && !wearer) character = CPlayer::CharacterInventory().GetCharacter(item.CharacterUID);
    if (character)
        m_WearerFace = CUIFaceIcon::GetFaceIconModelCheck(nullptr, *character, FACE_TYPE::EQUIP, m_WearerRoot);
    if (m_WearerFace) {
        if (const Handle<RectTransform> rect = m_WearerFace->GetNode()->GetComponent<RectTransform>())
            rect->SetSizeDelta(Vec2{0, 0});
        // Makes the face the first child of its place, ahead of whatever else is there.
        m_WearerFace->GetNode()->SetSiblingIndex(0);
    }
    m_WearerRoot->GetNode()->SetActive(m_WearerFace != nullptr);
}

// Fills the card for a gem. It borrows the equipment layout and puts the gem's stats in the main
// option lines, so the parts that belong to gear have to be switched off one by one.
void CUIItemToolTip::SetGem(const Shared<CItem>& item) {
    if (m_ItemThumbnail) m_ItemThumbnail->SetEquip(false);
    TooltipShow(m_MergeButton, false);
    TooltipShow(m_UseButton, false);
    HideRewardSetOptions();
    m_EquipObj->SetActive(true);
    m_OtherObj->SetActive(false);
    CUIFaceIcon::Return(m_WearerFace);
    m_WearerRoot->GetNode()->SetActive(false);
    m_ExclusiveRoot->SetActive(false);
    TooltipShow(m_ResetButton, false);
    TooltipShow(m_TacticsButton, false);
    m_ButtonRoot->SetActive(true);
    SetTitle(item->Name(), item->ItemGrade(), 0);
    m_EquipNameText->SetText(GetML("SYS_IT_GEM"));
    m_EquipNameText->SetColor(CUICommonSprites::GetColor(item->ItemGrade()));
    TooltipShow(m_EquipNameText, true);
    // The slot kind line is equipment's; a gem is named by the grade line.
    TooltipShow(m_TypeText, false);
    // The count is shown for gems that stack; for others the line is emptied and hidden.
    m_CountText->SetText(
        item->CanStack() ? Format(GetML("SYS_INVENTORY_CARD_OWNED"), CUtilUI::GetNumberText(item->Quantity)) : "");
    TooltipShow(m_CountText, item->CanStack());
    // A gem's stats are its sub options. One that is not owned has none yet: it shows what each of its record's
    // option groups may give, or the one option that the id names where no group has it.
    std::vector<Shared<CItemOption>> stats(item->m_SubOptionList.begin(), item->m_SubOptionList.end());
    // A held gem keeps its own options; the ranges are for a record made up from a template.
    if (item->UID == 0 && stats.empty()) {
        const ItemTables& tables = ItemTables::Instance();
        for (const int group : item->Templet->SubOptionGroupIDList) {
            if (group < 1) continue;
            RowList<CItemOptionTemplet> choices = tables.GetItemOptionTempletFromGroup(group);
            // The number may name a single option instead of a group, so it is tried as an option
            // ID when no group answers.
            if (choices.empty())
                if (const auto single = tables.GetItemOptionTemplet(group)) choices.push_back(single);
            if (!choices.empty()) stats.push_back(MakeShared<CItemMainOption>(choices));
        }
    }
    for (size_t i = 0; i < m_MainTexts.size(); ++i) {
        const bool shown = i < stats.size();
        TooltipShow(m_MainTexts[i], shown);
        if (shown) m_MainTexts[i]->SetMainData(stats[i]);
    }
    TooltipShow(m_SimpleSubText, false);
    // Everything from here to the notice buttons may still be visible from a piece of equipment
    // shown before on the same card.
    m_SubRoot->SetActive(false);
    m_GemRoot->SetActive(false);
    m_SpecialRoot->SetActive(false);
    TooltipShow(m_SetOptionText, false);
    TooltipShow(m_SingularityText, false);
    m_ExclusiveRoot->SetActive(false);
    if (m_RandomStatsDescToolTip) TooltipShow(m_RandomStatsDescToolTip, false);
    if (m_RandomStatsButton) m_RandomStatsButton->SetActive(false);
    for (const auto& button :
         {m_ChangeButton, m_ReleaseButton, m_EnchantButton, m_GemEquipButton, m_LockButton, m_CheckInventoryButton})
        TooltipShow(button, false);
    TooltipShow(m_EnchantRedDot, false);
    // Managing gems is the host's business: without a callback there is nothing to offer.
    TooltipShow(m_GemManageButton, OnGemManageAction != nullptr);
    m_DescriptionText->SetText(item->Desc());
    TooltipShow(m_DescriptionText, true);
}

// Common layout for whatever is not equipment or a gem: two lines of label and value, and a
// description. Labels are text keys that are translated here, while values and the description
// arrive as finished text. An empty string hides its part.
void CUIItemToolTip::SetOther(const std::string& label1, const std::string& value1, const std::string& label2,
                              const std::string& value2, const std::string& desc) {
    // Switches between the two layouts and from the notice to the information, so callers need not
    // do it themselves.
    m_EquipObj->SetActive(false);
    m_OtherObj->SetActive(true);
    m_NoticeObj->SetActive(false);
    m_InfoObj->SetActive(true);
    TooltipShow(m_CountText, false);
    CUIFaceIcon::Return(m_WearerFace);
    m_WearerRoot->GetNode()->SetActive(false);
    // The grade-and-slot line is equipment's and a gem's: the other cards have no line there.
    m_EquipNameText->SetText("");
    TooltipShow(m_EquipNameText, false);
    // The slot kind line belongs to equipment: a card shown after a piece of equipment must not keep it.
    if (m_TypeText) m_TypeText->SetText("");
    TooltipShow(m_TypeText, false);
    m_Main1Text->SetText(label1.empty() ? std::string() : GetML(label1));
    m_MainValue1Text->SetText(value1);
    TooltipShow(m_Main1Text, !label1.empty());
    TooltipShow(m_MainValue1Text, !value1.empty());
    // The second line's root depends on the value alone; its label is switched separately below.
    m_Main2Root->SetActive(!value2.empty());
    m_Main2Text->SetText(label2.empty() ? std::string() : GetML(label2));
    TooltipShow(m_Main2Text, !label2.empty());
    m_MainValue2Text->SetText(value2);
    m_DescriptionText->SetText(desc);
    TooltipShow(m_DescriptionText, !desc.empty());
}

// Fills the card for materials, boxes and other stackable things, then decides which of merge, use
// and sale is offered.
void CUIItemToolTip::SetMaterial(const Shared<CItem>& item, bool visibleButton) {
    m_ButtonRoot->SetActive(true);
    SetTitle(item->Name(), item->ItemGrade(), 0);
    // The first label is left empty because SetOther expects a key, while the name of the kind is
    // finished text. It is written directly below, along with the value that replaces the one
    // passed here.
    SetOther("", CUtilUI::GetItemTypeName(item->ItemType()), "SYS_ITEM_TOOLTIP_COUNT",
             CUtilUI::GetNumberText(int64_t(item->Quantity)), item->Desc());
    // The kind is the label, its sub kind the value.
    m_Main1Text->SetText(CUtilUI::GetItemTypeName(item->ItemType()));
    const std::string subKind = CUtilUI::GetItemSubTypeName(item->ItemSubType());
    m_MainValue1Text->SetText(subKind);
    TooltipShow(m_Main1Text, true);
    // Most boxes and many materials have no sub kind with a name: the kind stands alone then.
    TooltipShow(m_MainValue1Text, !subKind.empty());
    SetBoxImagePreview(*item);
    m_MainValue2Text->SetFontSize(20);
    // Hides the buttons that belong to equipment, including the one for managing gems.
    ChangeInteractable(false, false);

    // A material of a family that combines offers the merge in the use button's place, in the lobby only and where
    // the host allows it; else the use or sale its kind allows, and with neither the button row goes.
    const bool merge = ItemGrowthTables::Instance().IsMergeItem(item->ID()) &&
                       CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY && IsMergeMenu;
    // OnClickMerge passes this ID to the host.
    if (merge) m_nTempletID = item->ID();
    TooltipShow(m_MergeButton, merge);
    // A box gets no key here, because SetData sets up its use button after this method returns.
    const std::string useKey = item->ItemType() == ITEM_TYPE::IT_BOX ? std::string() : UseButtonKey(*item, merge);
    // The most trusted's gift keeps its row while its hero's trust still grows; only its sale waits for that.
    const bool trustGift = item->ItemSubType() == ITEM_SUB_TYPE::ITS_PRESENT_MAX && item->CanSell();
    if (!merge && useKey.empty() && !trustGift) m_ButtonRoot->SetActive(false);
    if (useKey.empty()) return;
    // Switched on once more, since an earlier card may have left the row hidden.
    m_ButtonRoot->SetActive(true);
    // The caller decides whether the button is seen; the row and the text are prepared either way.
    TooltipShow(m_UseButton, visibleButton);
    m_UseButton->SetInteractable(true);
    SetUseButtonText(useKey);
}

void CUIItemToolTip::SetBoxImagePreview(const CItem& item) {
    // The picture is an optional part of a card's layout.
    if (!m_BoxImagePreview) return;
    const std::string picture = BoxPreviewPicture(item.ID());
    const auto texture =
        picture.empty() ? nullptr : CResourceManager::Instance()->GetTexture(BundleNames::Tex_LobbyCustom, picture);
    // A missing picture also replaces the old texture, so none from a previous box remains behind
    // the hidden node.
    m_BoxImagePreview->SetTexture(texture);
    TooltipShow(m_BoxImagePreview, texture != nullptr);
}

// Fills the card for a character's piece or break piece. The callers keep the character's ID in
// the template ID, and the two flags set here tell GetRewardItemType how to read it.
void CUIItemToolTip::SetPiece(int characterID, int64_t count, bool breakPiece) {
    m_bCharacterPiece = !breakPiece;
    m_bCharacterBreakPiece = breakPiece;
    HideSimpleCardButtons();
    if (m_ItemThumbnail) {
        m_ItemThumbnail->SetEquip(false);
        m_ItemThumbnail->SetPVPEquip(false);
    }
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const std::string name = character ? GetML(character->NameIDSymbol) : std::string();
    SetTitle(breakPiece ? CUtilUI::GetBreakPieceName(characterID) : CUtilUI::GetPieceName(characterID), ITEM_GRADE{},
             0);
    SetOther("SYS_IT_MATERIAL", GetML("SYS_ITS_MATERIAL_CHAR_CLASS"), count > 0 ? "SYS_ITEM_TOOLTIP_COUNT" : "",
             CUtilUI::GetNumberText(count),
             GetML(breakPiece ? "SYS_ASSET_CHARACTER_BREAK_PIECE_DESC" : "SYS_CHARACTER_PIECE_DESC", name));
    // The picture is hidden but kept; SetThumbnail shows it again for the next card that needs
    // one.
    if (m_ItemThumbnail) m_ItemThumbnail->GetNode()->SetActive(false);
    // The face sits on the plate of the hero's star, in the picture's place; a card without that plate shows it
    // where a wearer would stand.
    const Handle<RectTransform> faceParent = m_PieceTm ? m_PieceTm : m_WearerRoot;
    const FACE_TYPE faceType = breakPiece ? FACE_TYPE::BREAK_PIECE : FACE_TYPE::PIECE;
    // The face already held is passed in along with the wanted character, and the result replaces
    // it.
    m_FaceIcon = CUIFaceIcon::GetFaceIcon(m_FaceIcon, characterID, faceType, faceParent);
    m_strLoadedIcon = m_FaceIcon ? CUtilUI::GetFaceIconName(character) : std::string();
    if (m_FaceIcon) {
        // A face kept from a piece card may now stand on a break piece's, or the other way round.
        m_FaceIcon->SetType(faceType);
        m_FaceIcon->GetNode()->SetSiblingIndex(0);
    }
    // The place for a wearer is used for the face just when the card has no plate for pieces.
    m_WearerRoot->GetNode()->SetActive(!m_PieceTm && m_FaceIcon != nullptr);
    const int basicStar = character ? character->BasicStar : 0;
    CExtension::SetActive(m_PieceObj, true);
    CExtension::SetActive(m_PieceFrontObj, !breakPiece);
    CExtension::SetActive(m_BreakPieceFrontObj, breakPiece);
    // A hero of basic star 3 lights index 2. An unknown character counts as star 0, which gives -1
    // and lights none.
    for (int i = 0; i < int(m_PieceGrades.size()); ++i) CExtension::SetActive(m_PieceGrades[i], i == basicStar - 1);
    CExtension::SetActive(m_PieceRareObj, basicStar == 3);
    ChangeInteractable(false, true);
    m_ButtonRoot->SetActive(false);
}

// Fills the card for a currency or similar amount, which has no item record: name, description and
// icon come from its asset type.
void CUIItemToolTip::SetAsset(const Shared<CUIDisplayItem>& shown) {
    const CUIDisplayItem& item = *shown;
    SetTitle(CUtilUI::GetAssetName(item.m_eAssetType), ITEM_GRADE{}, 0);
    std::string value = CUtilUI::GetNumberText(item.m_nCount);
    // For this credit an amount of 0 does not mean nothing: it is shown as a random pick.
    if (item.m_eAssetType == UI_ASSET_TYPE::KILL_GOLD_BOX_CREDIT && item.m_nCount == 0)
        value = GetML("SYS_PGT_RANDOMPICK");
    // The amount is written with a trailing mark, so 5 appears as "5~".
    if (item.m_eAssetType == UI_ASSET_TYPE::EARLY_CLAER_CREDIT) value = Format("{0}~", item.m_nCount);
    // The label tells an amount to be received from one that is held; an amount of 0 gets no
    // label.
    const char* countKey =
        item.m_nCount > 0 ? (item.m_bRewardCount ? "SYS_ITEM_TOOLTIP_REWARDCOUNT" : "SYS_ITEM_TOOLTIP_COUNT") : "";
    SetOther("SYS_DISC_ASSET",
             item.m_bRewardAsset ? GetML("SYS_DISC_REWARD_ASSET") : CUtilUI::GetAssetName(item.m_eAssetType), countKey,
             value, CUtilUI::GetAssetDescription(item.m_eAssetType));
    // The asset's own icon; the amount stands beside it.
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetData(CUtilUI::GetFixedRewardIconName(item.m_eAssetType), ITEM_TYPE::IT_MATERIAL, ITEM_GRADE{});
        thumbnail.SetEnableQuantityText(false);
    });
    HideSimpleCardButtons();
}

// Works like the asset card, with the name serving as title and as value of the first line.
void CUIItemToolTip::SetTicket(const Shared<CUIDisplayItem>& shown) {
    const CUIDisplayItem& item = *shown;
    const std::string name = CUtilUI::GetTicketName(item.m_eTicketType);
    SetTitle(name, ITEM_GRADE{}, 0);
    const char* countKey =
        item.m_nCount > 0 ? (item.m_bRewardCount ? "SYS_ITEM_TOOLTIP_REWARDCOUNT" : "SYS_ITEM_TOOLTIP_COUNT") : "";
    SetOther("SYS_IT_TICKET", name, countKey, CUtilUI::GetNumberText(item.m_nCount),
             CUtilUI::GetTicketDescription(item.m_eTicketType));
    // A ticket has no item record: its picture is the fixed icon of the reward it stands for.
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetData(CUtilUI::GetFixedRewardIconName(CExtension::ConverToRewardItemType(item.m_eTicketType)),
                          ITEM_TYPE::IT_MATERIAL, ITEM_GRADE{});
        thumbnail.SetEnableQuantityText(false);
    });
    HideSimpleCardButtons();
}

// Fills the card for pieces that belong to no particular character. It clears the card again,
// which also leaves the merge permission off.
void CUIItemToolTip::SetPublicPiece(int64_t count) {
    Reset();
    m_bShowEquipLockBtn = false;
    SetTitle(GetML("SYS_CHARACTER_PIECE_COMMON_NAME"), ITEM_GRADE{}, 0);
    SetOther("SYS_IT_MATERIAL", GetML("SYS_ITS_MATERIAL_CHAR_CLASS"), count > 0 ? "SYS_ITEM_TOOLTIP_COUNT" : "",
             CUtilUI::GetNumberText(count), GetML("SYS_CHARACTER_PIECE_COMMON_DESC"));
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetData(CUtilUI::GetFixedRewardIconName(UI_REWARD_ITEM_TYPE::UIT_PUBLIC_PIECE),
                          ITEM_TYPE::IT_MATERIAL, ITEM_GRADE{});
        thumbnail.SetSelect(false);
        thumbnail.SetSimpleDim(false);
        // Here the count is put on the picture as well, while most of the other simple cards keep
        // it off.
        thumbnail.SetCountText(CUtilUI::GetNumberText(count));
        thumbnail.SetShowCountText(true);
    });
    HideSimpleCardButtons();
    ChangeInteractable(false, true);
}

void CUIItemToolTip::SetEventGame(const Shared<CUIDisplayItem>& shown) {
    // The entry's template ID carries the number of the event game, not that of an item.
    const auto game = EVENT_GAME_TYPE(shown->m_nTempletID);
    const std::string name = CEventGameManager::GetPointName(game);
    SetTitle(name, ITEM_GRADE{}, 0);
    SetOther("SYS_DISC_ASSET", name, shown->m_nCount > 0 ? "SYS_ITEM_TOOLTIP_REWARDCOUNT" : "",
             CUtilUI::GetNumberText(shown->m_nCount), CEventGameManager::GetPointDesc(game));
    // Two games have a picture of their own; the others pass an empty name.
    const std::string icon = game == EVENT_GAME_TYPE::EGT_BINGO    ? "TI_Item_Dice_Point"
                             : game == EVENT_GAME_TYPE::EGT_GLOBAL ? "TI_Item_WholeArea_Coin"
                                                                   : "";
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetData(icon, ITEM_TYPE::IT_MATERIAL, ITEM_GRADE{});
        thumbnail.SetEnableQuantityText(false);
    });
    HideSimpleCardButtons();
}

void CUIItemToolTip::OpenTicket(const Shared<CUIDisplayItem>& item, bool) {
    if (!item) return Open(int64_t(0), false, false);
    Reset();
    m_bShowEquipLockBtn = false;
    // A reward thumbnail knows its ticket only by its reward type.
    Shared<CUIDisplayItem> shown = item;
    if (item->m_eTicketType == TICKET_TYPE::TICKET_TYPE_MAX) {
        // Tries the ticket types in order and takes the first whose reward type matches the entry.
        // The entry is replaced by one made for that ticket, keeping the count and its kind.
        for (int value = 0; value < int(TICKET_TYPE::TICKET_TYPE_MAX); ++value) {
            if (CExtension::ConverToRewardItemType(TICKET_TYPE(value)) != item->m_eRewardItemType) continue;
            shown = CUIDisplayItem::OfTicket(TICKET_TYPE(value), item->m_nCount, item->m_bRewardCount);
            break;
        }
    }
    // No ticket type matched, so there is nothing to describe.
    if (shown->m_eTicketType == TICKET_TYPE::TICKET_TYPE_MAX) return SetNoItem();
    SetTicket(shown);
    m_ButtonRoot->SetActive(false);
}

// Direct way to the event point card; unlike the path through a display entry, it does not touch
// the shortcut list.
void CUIItemToolTip::OpenEventGame(const Shared<CUIDisplayItem>& item, bool) {
    if (!item) return Open(int64_t(0), false, false);
    Reset();
    m_bShowEquipLockBtn = false;
    SetEventGame(item);
    m_ButtonRoot->SetActive(false);
}

void CUIItemToolTip::OpenAdventureLicenseTitle(const Shared<CUIDisplayItem>& item, bool) {
    Reset();
    m_bShowEquipLockBtn = false;
    // A missing entry and an unknown title both end as a null record and lead to the empty card.
    const auto title = item ? ArchiveTables::Instance().GetUserNickNameTemplet(item->m_nTempletID) : nullptr;
    if (!title) return SetNoItem();
    const std::string name = GetML(title->RewardNameID);
    SetTitle(name, ITEM_GRADE{}, 0);
    // The empty second label and value make SetOther hide the count line, as a title has no
    // quantity.
    SetOther("SYS_ADVENTURE_NICKNAME", name, "", "", GetML(title->RewardDescID));
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetData(title->RewardIcon, ITEM_TYPE::IT_MATERIAL, ITEM_GRADE{});
        thumbnail.SetEnableQuantityText(false);
    });
    HideSimpleCardButtons();
    m_ButtonRoot->SetActive(false);
}

void CUIItemToolTip::OpenInfiltrateItem(const Shared<CUIDisplayItem>& item, int productTempletID, bool showOwnedCount) {
    Reset();
    m_bShowEquipLockBtn = false;
    const auto record = item ? IrregularTables::Instance().GetInfiltrateItemTemplet(item->m_nTempletID) : nullptr;
    if (!record) return SetNoItem();
    std::string name = GetML(record->NameID);
    std::string desc = GetML(record->DescID);
    // A product of the board's shop may stand for the item under its own name and words.
    if (productTempletID != 0) {
        if (const auto product = ProductTables::Instance().GetProductTemplet(productTempletID)) {
            const std::string_view subText = product->ProductSubTextIDSymbol.Str();
            // The product's texts are used just when its sub text is really set: an empty one or
            // "0" keeps the item's own name and description.
            if (product->ProductSubTextIDSymbol && !subText.empty() && subText != "0") {
                desc = product->ProductSubText();
                name = product->ProductName();
            }
        }
    }
    SetTitle(name, record->ItemGrade, 0);
    // The count is a plain number: the board's stacks are small.
    const std::string label = !record->CanStack ? ""
                              : showOwnedCount  ? "SYS_ITEM_TOOLTIP_COUNT"
                                                : "SYS_ITEM_TOOLTIP_REWARDCOUNT";
    // The label's key is put together from the enum's name, so renaming a value of that type also
    // needs a matching text key.
    SetOther(Format("SYS_{0}", EnumName(record->ItemType)), "", label,
             record->CanStack ? std::to_string(item->m_nCount) : std::string(), desc);
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetData(record->IconName, ITEM_TYPE::IT_MATERIAL, record->ItemGrade);
    });
    HideSimpleCardButtons();
    m_ButtonRoot->SetActive(false);
}

void CUIItemToolTip::SetBuff(const Shared<CUIDisplayItem>& item) {
    const int group = item ? item->m_nTempletID : 0;
    const auto buffs = EventTables::Instance().GetBuffSystemTemplets(group);
    // This return comes before Reset, so the card keeps what it showed until then.
    if (buffs.empty()) {
        CDebug::LogError(Format("Not found buffSystemTemplet : GroupID : {0}", group));
        return;
    }
    // The first record speaks for the whole group.
    const auto buff = buffs.front();
    Reset();
    m_bShowEquipLockBtn = false;
    SetTitle(GetML(buff->Title), ITEM_GRADE{}, 0);
    // Without a text of its own, the buff gets a description made from its type and value.
    const std::string desc = buff->Desc.empty() ? CUtilUI::GetSystemBuffDesc(buff->BuffType, buff->BuffValue)
                                                : GetML(buff->Desc, buff->BuffValue);
    // The count of a buff reward is the hours it lasts.
    SetOther("SYS_IT_BUFF", GetML("SYS_IT_BUFF_SYSTEM"), "SYS_TOOLTIP_REWARD_DATE",
             CUtilUI::GetRemainTimeText(TimeSpan::FromHours(double(item->m_nCount))), desc);
    // SetOther ties this line to its value; here it is shown in either case.
    m_Main2Root->SetActive(true);
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetData(buff->IconName, ITEM_TYPE::IT_MATERIAL, ITEM_GRADE{});
        thumbnail.SetEnableQuantityText(false);
        thumbnail.SetSelect(false);
        thumbnail.SetSimpleDim(false);
    });
    HideSimpleCardButtons();
    ChangeInteractable(false, true);
}

// Shows a profile frame. Its picture comes from the character thumbnails, so the resource type is
// given explicitly.
void CUIItemToolTip::SetUserFrame(int frameID) {
    Reset();
    m_bShowEquipLockBtn = false;
    const auto frame = ItemTables::Instance().GetFrameTemplet(frameID);
    if (!frame) {
        CDebug::LogWarning(Format("frameTemplet is null. frame id : {0}", frameID));
        return SetNoItem();
    }
    SetTitle(GetML(frame->Name), ITEM_GRADE{}, 0);
    SetOther("SYS_PGT_FRAME", "", "", "", frame->DescID.empty() ? std::string() : GetML(frame->DescID));
    TooltipShow(m_Main1Text, true);
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetData(frame->ImageName, RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_CHARACTER, ITEM_TYPE::IT_MATERIAL,
                          frame->ItemGrade);
        thumbnail.SetEnableQuantityText(false);
        thumbnail.SetSimpleDim(false);
    });
    HideSimpleCardButtons();
    m_ButtonRoot->SetActive(false);
}

void CUIItemToolTip::SetCostume(int costumeID) {
    Reset();
    m_bShowEquipLockBtn = false;
    // Kept in the card and not just in a local variable, because OnClickPreview needs the costume
    // later. Reset has to come first, as it clears this field.
    m_CostumeTemplet = CharacterTables::Instance().GetCostumeTemplet(costumeID);
    if (!m_CostumeTemplet) {
        CDebug::LogWarning(Format("costumeTemplet is null. costume id : {0}", costumeID));
        return SetNoItem();
    }
    const CCostumeTemplet& costume = *m_CostumeTemplet;
    SetTitle(costume.CostumeNameIDSymbol.GetText(), ITEM_GRADE{}, 0);
    SetOther("SYS_PGT_COSTUME", "", "", "", costume.DescIDSymbol.GetText());
    TooltipShow(m_Main1Text, true);
    m_ExclusiveRoot->SetActive(false);
    SetThumbnail([&](CUIItemThumbnail& thumbnail) {
        thumbnail.SetData(costume.RewardCostumeIcon, RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_COSTUME, ITEM_TYPE::IT_MATERIAL,
                          costume.ItemGrade);
        thumbnail.SetEnableQuantityText(false);
        thumbnail.SetSimpleDim(false);
    });
    // Only the look on its hero is offered.
    HideSimpleCardButtons();
    for (const auto& button : {m_UseButton, m_MergeButton, m_GemManageButton, m_CheckInventoryButton, m_ShortcutButton,
                               m_LockButton, m_ResetButton})
        TooltipShow(button, false);
    // HideSimpleCardButtons has hidden the row, so both the button and the row must be switched on
    // after it.
    TooltipShow(m_PreviewButton, true);
    m_ButtonRoot->SetActive(true);
}

// Shows a piece about to be crafted, with confirm and cancel in place of the usual buttons. The
// craft parts are switched on after Open, whose Reset hides them.
void CUIItemToolTip::SetCustomCraft(const Shared<CItem>& item, std::function<void(bool)> action) {
    Open(item, nullptr, false);
    m_ButtonRoot->SetActive(false);
    TooltipShow(m_CustomCraftRoot, true);
    if (m_CustomCraftCountText) m_CustomCraftCountText->SetText(GetML("SYS_CRAFT_DETAILS_CONFIRM", 1, 1));
    // One callback serves both buttons: confirm passes true and cancel passes false.
    OnCraftAction = std::move(action);
}

void CUIItemToolTip::SetPriceActive(bool active) {
    TooltipShow(m_PriceObj, active);
    // The title gives up room while a price stands beside it and takes it back when the price
    // goes.
    if (const Handle<LayoutElement> layout = m_TitleText->GetNode()->GetComponent<LayoutElement>())
        layout->SetPreferredWidth(active ? m_TitleWidthWithPrice : m_TitleWidthWithoutPrice);
}

// Has to be called after the card is opened, because Reset hides the price again. A layout without
// a price part ignores the call.
void CUIItemToolTip::SetPrice(ASSET_TYPE asset, int64_t price) {
    if (!m_PriceObj) return;
    SetPriceActive(true);
    if (m_PriceAssetIcon) m_PriceAssetIcon->SetSprite(CUICommonSprites::GetIcon(asset));
    if (m_PriceText) m_PriceText->SetText(Format("{0:N0}", price));
}

// Says how the template ID is to be read: as a character's for the two kinds of piece, otherwise
// as an item's. Lookups by ID pass this along.
REWARD_ITEM_TYPE CUIItemToolTip::GetRewardItemType() const {
    if (m_bCharacterPiece) return REWARD_ITEM_TYPE::RIT_PIECE;
    if (m_bCharacterBreakPiece) return REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE;
    return REWARD_ITEM_TYPE::RIT_ITEM;
}

// --- Buttons

void CUIItemToolTip::SetLockState(bool locked) {
    // The first mark stands for unlocked and the second for locked. Both stay hidden when the card
    // was opened without the lock.
    if (m_LockObj.size() >= 2) {
        m_LockObj[0]->SetActive(m_bShowEquipLockBtn && !locked);
        m_LockObj[1]->SetActive(m_bShowEquipLockBtn && locked);
    }
}

void CUIItemToolTip::SetPrivewBtn(int templetID) {
    // A costume is looked at on its hero; a box shows what it may give.
    m_PreviewButton->GetNode()->SetActive(m_CostumeTemplet || (templetID > 0 && ShowsPreview(templetID)));
}

void CUIItemToolTip::SetUseButtonText(const std::string& key) { m_UseButton->SetButtonText(GetML(key)); }

// The reset is offered for a held six-star piece of rare grade or better that is ordinary
// equipment, not for PvP, and has no singularity step yet.
bool CUIItemToolTip::ShowsEnchantReset(const CItem& item) {
    return item.UID > 0 && item.BasicStar() == 6 && item.ItemGrade() >= ITEM_GRADE::IG_RARE &&
           item.IsOrdinaryEquipment() && !item.IsPVPEquip() && item.SingularityStep == 0;
}

// Fetches the picture the first time it is needed and reuses it until Close gives it back. The
// callback runs before this method returns, so callers may capture their local variables by
// reference.
void CUIItemToolTip::SetThumbnail(const std::function<void(CUIItemThumbnail&)>& fill) {
    if (!m_ItemThumbnail) m_ItemThumbnail = CUIManager::Instance().GetItemThumbnail(m_ThumbnailParent);
    if (!m_ItemThumbnail) return;
    m_ItemThumbnail->GetNode()->SetActive(true);
    fill(*m_ItemThumbnail);
}

void CUIItemToolTip::InitItemShortcutScrollView() {
    // Hidden first, so that each of the early returns below leaves the list out of sight.
    ShowShortcutScrollView(false);
    if (m_nTempletID == 0) return;
    const auto group = ItemTables::Instance().GetItemShortcutGroupTemplet(m_nTempletID, GetRewardItemType());
    if (!group) return;
    std::vector<ItemShortcutData> entries;
    for (const auto shortcut : ItemTables::Instance().GetItemShortcutTemplet(group->ShortcutIDList))
        entries.push_back({.ShortcutID = shortcut->ID});
    if (entries.empty()) return;
    // Not where the player is already buying or recruiting, nor in battle.
    CUIManager& ui = CUIManager::Instance();
    const Handle<CUIWindow> top = ui.GetCurrentUsedTopMenuWindow(0);
    const std::string topName = top ? top->Name() : std::string();
    // The windows are recognised by their names as text, so renaming one of them would let the
    // list appear there.
    if (topName == "CUIRecruit" || topName == "CUIGeneralShop" || topName == "CUIContentsShop") return;
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::DUNGEON) return;
    if (ui.IsOpen<CUIServiceMigration>()) return;
    ShowShortcutScrollView(true);
    m_ItemShortcutScrollView->SetData(entries, false, true);
    m_ItemShortcutScrollView->ScrollEnable(false);
}

// On cards of their own height, the description gets 640 without the list and 280 with it, which
// leaves 360 for the list.
void CUIItemToolTip::ShowShortcutScrollView(bool show) {
    m_ShortcutRoot->SetActive(show);
    // A card of its own height gives the description the room of the list while the list is hidden.
    if (!m_bCalculateSize) return;
    if (const Handle<RectTransform> rect = m_DescriptionText->GetNode()->GetComponent<RectTransform>())
        rect->SetSizeDelta(Vec2{rect->SizeDelta().x, show ? 280.f : 640.f});
}

// Sets the equipment buttons together. (true, either) shows and enables them, (false, true) shows
// them disabled, and (false, false) hides them. The gem management button is hidden by the last
// case but is not brought back by the others.
void CUIItemToolTip::ChangeInteractable(bool interactable, bool show) {
    if (interactable || show) {
        // A piece not held counts as ordinary equipment.
        const Shared<CItem> held = m_nItemUID > 0 ? CPlayer::ItemInventory().GetItem(m_nItemUID) : nullptr;
        const bool special = held && held->GetIsSpecialItem();
        TooltipShow(m_ChangeButton, true);
        TooltipShow(m_ReleaseButton, true);
        TooltipShow(m_EnchantButton, !special);
        TooltipShow(m_GemEquipButton, special);
    } else {
        for (const auto& button :
             {m_ChangeButton, m_ReleaseButton, m_EnchantButton, m_GemEquipButton, m_GemManageButton})
            TooltipShow(button, false);
    }
    // On cards of their own height, the row holding the change button is hidden whatever was asked
    // for above.
    if (m_bCalculateSize && m_ChangeButton) TooltipShow(m_ChangeButton->GetNode()->Parent(), false);
    if (m_ChangeButton) m_ChangeButton->SetInteractable(interactable);
    m_ReleaseButton->SetInteractable(interactable);
    m_GemEquipButton->SetInteractable(interactable);
    // Goes through this method rather than setting the button directly, so that the red dot
    // follows it.
    ToggleEnchantButton(interactable);
}

void CUIItemToolTip::SetActiveButtonRoot(bool active) { m_ButtonRoot->SetActive(active); }

void CUIItemToolTip::SetReleaseButton(bool active) {
    TooltipShow(m_ReleaseButton, active);
    if (!active) return;
    const Shared<CItem> item = m_nItemUID > 0 ? CPlayer::ItemInventory().GetItem(m_nItemUID) : nullptr;
    // Releasing makes sense for a piece that someone wears; otherwise the button is visible but
    // disabled.
    m_ReleaseButton->SetInteractable(item && item->CharacterUID > 0);
}

void CUIItemToolTip::ToggleChangeButton(bool interactable) {
    if (m_ChangeButton) m_ChangeButton->SetInteractable(interactable);
}

void CUIItemToolTip::ToggleReleaseButton(bool interactable) { m_ReleaseButton->SetInteractable(interactable); }

void CUIItemToolTip::ToggleGemEquipButton(bool interactable) { m_GemEquipButton->SetInteractable(interactable); }

// The dot appears just when the button is both usable and visible, so callers should settle the
// visibility first.
void CUIItemToolTip::ToggleEnchantButton(bool interactable) {
    m_EnchantButton->SetInteractable(interactable);
    ShowEnchantRedDot(interactable && m_EnchantButton->GetNode()->IsActive());
}

void CUIItemToolTip::ShowEnchantRedDot(bool shown) {
    if (!m_EnchantRedDot) return;
    // The dot says whether the shown piece can grow with the materials held.
    TooltipShow(m_EnchantRedDot, shown);
    if (!shown) return;
    // The dot checks the piece by the UID stored on the card, which must be up to date by now.
    m_EnchantRedDot->SetManualCheck(m_nItemUID);
    m_EnchantRedDot->UpdateManual();
}

// Lets the host replace the count after the card is filled. The second line is switched on too, as
// it may have been hidden for want of a value.
void CUIItemToolTip::SetItemCount(int count) {
    m_MainValue2Text->SetText(CUtilUI::GetNumberText(int64_t(count)));
    m_MainValue2Text->SetFontSize(20);
    TooltipShow(m_MainValue2Text, true);
    m_Main2Root->SetActive(true);
}

// Asks for the state within the whole tree: a card that is itself on but sits under a hidden
// parent does not count as open.
bool CUIItemToolTip::IsOpen() const { return GetNode()->IsActiveInTree(); }

// Wraps the options of a group in one main option, which then stands for the range they span and
// not for a rolled value.
Shared<CItemMainOption> CUIItemToolTip::GetMainOption(int groupID) {
    return MakeShared<CItemMainOption>(ItemTables::Instance().GetItemOptionTempletFromGroup(groupID));
}

// Lets the host allow or withdraw the merge after the card was opened. Equipment and gems are left
// alone, and the same conditions as in SetMaterial apply.
void CUIItemToolTip::SetMergeMenu(bool merge) {
    IsMergeMenu = merge;
    const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(m_nTempletID);
    if (!templet || templet->ItemType == ITEM_TYPE::IT_EQUIP || templet->ItemType == ITEM_TYPE::IT_GEM) return;
    const bool offered = merge && ItemGrowthTables::Instance().IsMergeItem(m_nTempletID) &&
                         CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY;
    TooltipShow(m_MergeButton, offered);
    // The row is switched on when needed but not off, since other buttons may be using it.
    if (offered) m_ButtonRoot->SetActive(true);
}

// To be called after opening, because both Reset and the filling of the card hide this button.
void CUIItemToolTip::SetActiveCheckInventory() {
    TooltipShow(m_CheckInventoryButton, true);
    if (!m_ButtonRoot->IsActive()) m_ButtonRoot->SetActive(true);
}

void CUIItemToolTip::SetLockAble(bool lockAble) {
    // Remembered beyond the present item: Reset does not clear it, and SetData applies it again.
    IsLockAble = lockAble;
    m_LockButton->SetInteractable(lockAble);
}

void CUIItemToolTip::OnClickUse() {
    // The callback is copied before the call, so it stays alive even if it replaces or clears the
    // member. Without a held item the click does nothing.
    if (const auto action = OnUseAction; action && m_nItemUID > 0) action(m_nItemUID);
}

void CUIItemToolTip::OnClickEnchant() {
    if (const auto action = m_EnchantAction; action && m_nItemUID > 0) action(m_nItemUID);
}

void CUIItemToolTip::OnClickRelease() {
    if (const auto action = m_ReleaseAction; action && m_nItemUID > 0) action(m_nItemUID);
}

void CUIItemToolTip::OnClickRandomStatsDescToolTip() {
    if (m_RandomStatsDescToolTip) TooltipShow(m_RandomStatsDescToolTip, true);
}

void CUIItemToolTip::OnCloseRandomStatsDescToolTip() {
    if (m_RandomStatsDescToolTip) TooltipShow(m_RandomStatsDescToolTip, false);
}

void CUIItemToolTip::OnClickChange() {
    if (const auto action = m_ChangeAction; action && m_nItemUID > 0) action(m_nItemUID);
}

void CUIItemToolTip::OnClickGemManage() {
    // Needs no UID, since managing gems does not concern the one shown.
    if (const auto action = OnGemManageAction) action();
}

void CUIItemToolTip::OnClickGemEquip() {
    if (const auto action = m_GemEquipAction; action && m_nItemUID > 0) action(m_nItemUID);
}

void CUIItemToolTip::OnClickShortCutPopup() {
    // The reward type travels with the ID, so that a piece's character ID is searched as a piece.
    if (const auto action = OnShortcutPopupAction; action && m_nTempletID > 0)
        action(m_nTempletID, GetRewardItemType());
}

void CUIItemToolTip::OnClickPreview() {
    if (m_CostumeTemplet) {
        // The look is tried on the hero in the preview scene, once its model is here; the cards over the screen make
        // way.
        const int costumeID = m_CostumeTemplet->ID;
        // The ID is captured by value because the card may show something else by the time the
        // bundles are ready.
        return CUtils::EnsureCostumeTestBundles(costumeID, [costumeID] {
            CUIManager::MoveWindow(MENU_STATE::COSTUME_PREVIEW, costumeID, false);
            CUIManager::Instance().CloseAllNotification();
        });
    }
    if (m_nTempletID <= 0) return;
    const auto templet = ItemTables::Instance().GetItemTemplet(m_nTempletID);
    // This kind of box opens the selection popup, with 0 passed ahead of the template ID; the
    // other kinds open the preview.
    if (templet && templet->ItemSubType == ITEM_SUB_TYPE::ITS_BOX_TYPE_CHOICE_CHAR_MAX)
        CUIManager::Instance().GetUI<CUIItemSelectPopup>()->OpenItem(0, m_nTempletID);
    else
        CUIManager::Instance().GetUI<CUIItemPreviewPopup>()->Open(m_nTempletID);
}

void CUIItemToolTip::OnClickCheckInventory() {
    // A held choice box that can give the thing asks whether to go and open it; only without one is the player told
    // that there is none.
    if (m_nTempletID > 0 && CPlayer::ItemInventory().CheckItemConsumableInventory(m_nTempletID, GetRewardItemType()))
        return;
    CUIManager::Instance().SimpleMessage(GetML("SYS_MATERIAL_NOTICE_NOT_EXIST"));
}

// Confirming needs room in the inventory and leaves the card as it is when there is none;
// cancelling skips that check.
void CUIItemToolTip::OnClickCraftConfirmButton() {
    // No piece is made into a full bag; the bag says so itself.
    if (CPlayer::ItemInventory().IsInventoryFull()) return;
    if (const auto action = OnCraftAction) action(true);
}

void CUIItemToolTip::OnClickCraftCancelButton() {
    if (const auto action = OnCraftAction) action(false);
}

void CUIItemToolTip::OnClickTacticsPresetChange() {
    const auto templet = ItemTables::Instance().GetItemTemplet(m_nTempletID);
    // The preset popup opens for the same sub type as the shown piece, and just when the tactics
    // window is open. The card closes in either case.
    if (const auto tactics = CUIManager::Instance().FindOpen<CUIPvpRealtimeTactics>(); tactics && templet)
        tactics->OnClickPresetChangePopup(templet->ItemSubType);
    Close();
}

void CUIItemToolTip::OnClickMerge() {
    // Merging concerns the kind of material and not one stack, so the template ID is passed
    // instead of the UID.
    if (const auto action = OnMergeAction; action && m_nTempletID > 0) action(m_nTempletID);
}

void CUIItemToolTip::OnClickEnchantReset() {
    // The UID is handed over by value and names the piece for the popup, however long that stays
    // open.
    if (m_nItemUID > 0) Run(CoEnchantReset(m_nItemUID));
}

Routine CUIItemToolTip::CoEnchantReset(int64_t uid) {
    // The routine waits here until the popup is done. A false result means that nothing was reset,
    // so nothing is drawn again.
    if (!co_await CUIManager::Instance().GetUI<CUIEquipmentGrowthResetPopup>()->Open(uid)) co_return;
    // Every screen that shows the piece draws it again as it now stands.
    CUIManager& ui = CUIManager::Instance();
    if (const auto inventory = ui.FindOpen<CUIInventory>()) inventory->ResetScrollView(false);
    if (const auto info = ui.FindOpen<CUICharacterInfo>()) {
        const auto page = info->PageOf(CUICharacterInfo::CHARACTER_TAB_TYPE::EQUIPMENT);
        if (const auto equips = page.As<CUICharacterEquips>()) equips->RefreshEquipItem(m_nItemUID);
        // Open takes the UID by value, so the number survives although Reset clears the member it
        // came from.
        Open(m_nItemUID, true, true);
    }
    if (const auto growth = ui.FindOpen<CUIItemGrowth>()) {
        Open(m_nItemUID, true, true);
        growth->SetItem(m_nItemUID);
        // Selecting the present tab again makes the growth screen rebuild it for the piece just
        // set.
        growth->OnClickTab(int(growth->GetItemGrowthTabtype()));
    }
}

// Asks the server to turn the lock round. The card changes when the answer arrives, in
// OnLockApplied, and not at the click.
void CUIItemToolTip::OnClickEquipLock() {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_nItemUID);
    if (!item || !IsLockAble) return;
    const int64_t uid = item->UID;
    const bool lock = !item->IsLock;
    CWebREQ_ItemLock request;
    request.ItemUID = std::to_string(uid);
    request.IsLock = lock;
    // UID and wanted state are captured by value, since the card may have moved on to another item
    // before the answer comes.
    CNetwork::Request(request, Guard([this, uid, lock](auto) { OnLockApplied(uid, lock); }));
}

void CUIItemToolTip::OnLockApplied(int64_t uid, bool lock) {
    CUIManager::Instance().SimpleMessage(GetML(lock ? "SYS_ITEMLOCK_LOCK" : "SYS_ITEMLOCK_UNLOCK"), 2);
    // The card may show another item by now.
    if (const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_nItemUID); item && m_nItemUID == uid) {
        // The marks, the picture and the button text are read from the inventory's item. The text
        // names the opposite action: a locked piece offers to unlock.
        SetLockState(item->IsLock);
        if (m_ItemThumbnail) m_ItemThumbnail->SetLock(item->IsLock);
        m_LockText->SetText(GetML(item->IsLock ? "SYS_INVENTORY_UNLOCK" : "SYS_INVENTORY_LOCK"));
    }
    // The host is told in either case, with the UID of the request, so its list can be refreshed
    // even if the card shows something else.
    if (const auto action = OnEquipLockAction) action(uid);
}

// --- One special option as a line

void CUIItemSpecialOptionText::RestartEffect() {
    if (!m_EffectObject) return;
    // Switching on a node that is already active changes nothing, so it is switched off first to
    // make the effect play from the start.
    m_EffectObject->SetActive(false);
    m_EffectObject->SetActive(true);
}

void CUIItemSpecialOptionText::HideEffect() const {
    if (m_EffectObject) m_EffectObject->SetActive(false);
}

void CUIItemSpecialOptionText::SetIcon(const std::string& iconName) {
    const Shared<Sprite> previous = m_Icon->GetSprite();
    // The same icon is kept, which saves a return and a new fetch each time the line is filled
    // again.
    if (previous && previous->Name() == iconName) return;
    // The sprite was borrowed from the resource manager, so it is given back before its successor
    // is set.
    if (previous) CResourceManager::Instance()->ReturnSprite(previous);
    m_Icon->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, iconName));
}

void CUIItemSpecialOptionText::SetSpecialOption(const Shared<CItemSpecialOption>& option) {
    // The effect restarts before the option is tested, so it plays even when there is nothing to
    // show and the old text stays.
    RestartEffect();
    if (!option || !option->Templet) return;
    SetIcon(option->Templet->IconName);
    // The level follows the name after a blank, so an option at level 2 reads as its name and "2".
    m_NameText->SetText(Format("{0} {1}", GetML(option->Templet->NameIDSymbol), int(option->BuffLevel)));
}

// Same line for a set option, found by its ID. It has no level here, so the name stands alone; an
// unknown ID leaves icon and text unchanged.
void CUIItemSpecialOptionText::SetSetOption(int setOptionID) {
    RestartEffect();
    const auto templet = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(setOptionID);
    if (!templet) return;
    SetIcon(templet->IconName);
    m_NameText->SetText(GetML(templet->NameIDSymbol));
}
