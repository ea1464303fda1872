/*
 * Answers questions about the items that the player holds and about how many slots they may fill.
 * Most lookups hand a condition to Where or First, which walk the places in order and skip the
 * empty ones, so results come in place order; a lookup by UID goes through an index instead. Slot
 * sizes come from the player's slot data, and their upper limit from the shop's slot products. The
 * items are not changed here, but the choice box check puts a question to the player, and the
 * check for a full inventory can open a message.
 */
#include "data/items/reward_tables.h"
#include "data/shop/product_tables.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/display/growth_checks.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

// Break pieces have a choice box kind of their own. Any other wanted type, whatever it is, is
// matched against the same three kinds.
bool IsChoiceBoxFor(const CItem& box, REWARD_ITEM_TYPE wanted) {
    using enum ITEM_SUB_TYPE;
    const ITEM_SUB_TYPE kind = box.ItemSubType();
    if (wanted == REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE) return kind == ITS_BOX_TYPE_CHOICE_CHAR_BREAK_PIECE;
    return kind == ITS_BOX_TYPE_CHOICE_CHAR || kind == ITS_BOX_TYPE_CHOICE_ITEM || kind == ITS_BOX_TYPE_CHOICE_CHAR_MAX;
}

// The box's MaterialValue is the id of a reward record, and an entry in any of that record's
// static groups will do. Entries are compared by TypeID alone; narrowing by kind of box is left to
// IsChoiceBoxFor, which the caller runs first.
bool BoxOffers(const CItem& box, int id) {
    // A character is only a material for a player who already owns it.
    if (box.ItemSubType() == ITEM_SUB_TYPE::ITS_BOX_TYPE_CHOICE_CHAR &&
        !CPlayer::CharacterInventory().GetCharacterByID(id)) {
        return false;
    }

    const auto reward = RewardTables::Instance().GetRewardTemplet(box.MaterialValue());
    if (!reward) return false;
    return std::ranges::any_of(reward->StaticGroupIDList, [&](int group) {
        return std::ranges::any_of(CRewardGroupData::Instance().GetAllRewardItems(group),
                                   [&](auto entry) { return entry->TypeID == id; });
    });
}

}  // namespace

SharedItems CItemInventory::Datas() const {
    return Where([](const CItem&) { return true; });
}

// Empty places are null and are dropped before the condition runs, so a condition can take its
// item by reference. The list is built anew on every call, but the items in it are the inventory's
// own.
SharedItems CItemInventory::Where(const std::function<bool(const CItem&)>& matches) const {
    SharedItems items;
    for (const auto& item : m_Places) {
        if (item && matches(*item)) items.push_back(item);
    }
    return items;
}

Shared<CItem> CItemInventory::First(const std::function<bool(const CItem&)>& matches) const {
    for (const auto& item : m_Places) {
        if (item && matches(*item)) return item;
    }
    return nullptr;
}

// The index gives a position in m_Places, so the two must be changed together: a position left
// behind after a move would return another item or null. An unknown UID gives null.
Shared<CItem> CItemInventory::GetItem(int64_t uid) const {
    const auto found = m_PlaceOfUID.find(uid);
    return found == m_PlaceOfUID.end() ? nullptr : m_Places[found->second];
}

Shared<CItem> CItemInventory::FindItemByTempletID(int itemID) const {
    return First([&](const CItem& item) { return item.ID() == itemID; });
}

SharedItems CItemInventory::FindItemsByTempletID(int itemID) const {
    return Where([&](const CItem& item) { return item.ID() == itemID; });
}

SharedItems CItemInventory::FindItemsBySubType(ITEM_SUB_TYPE subType) const {
    return Where([&](const CItem& item) { return item.ItemSubType() == subType; });
}

// A star of 0 means any star, so 0 returns every gem.
SharedItems CItemInventory::GetGemIncludeGrade(uint8_t star) const {
    return Where([&](const CItem& item) {
        return item.ItemType() == ITEM_TYPE::IT_GEM && (star == 0 || item.BasicStar() == star);
    });
}

// Here 0 means that nothing is excluded. With gems of 3, 4 and 5 stars, a star of 4 gives those of
// 3 and 5, while 0 gives all three, just as GetGemIncludeGrade does.
SharedItems CItemInventory::GetGemExcludeGrade(uint8_t star) const {
    return Where([&](const CItem& item) {
        return item.ItemType() == ITEM_TYPE::IT_GEM && (star == 0 || item.BasicStar() != star);
    });
}

// Unworn equipment has a CharacterUID of 0, so passing 0 lists what nobody wears.
SharedItems CItemInventory::GetEquipItem(int64_t characterUID) const {
    return Where(
        [&](const CItem& item) { return item.ItemType() == ITEM_TYPE::IT_EQUIP && item.CharacterUID == characterUID; });
}

Shared<CItem> CItemInventory::GetEquipItem(int64_t characterUID, ITEM_SUB_TYPE subType) const {
    for (const auto& item : GetEquipItem(characterUID)) {
        if (item->ItemSubType() == subType) return item;
    }
    return nullptr;
}

// The record id finds the character and is matched against the item's limit, while wearing goes by
// the character's UID; the two must not be swapped. The answer is false for a character the player
// does not own, and for one who already wears an exclusive item.
bool CItemInventory::GetIsEnableEquipExclusiveItem(int characterID) const {
    const auto character = CPlayer::CharacterInventory().GetCharacterByID(characterID);
    if (!character || GetEquipItem(character->UID, ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE)) return false;

    return bool(First([&](const CItem& item) {
        return item.ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE && item.CharacterLimit() == characterID &&
               item.CharacterUID == 0 && item.GetIsEnableEquipExclusiveItem(character->UID);
    }));
}

// Returns true as soon as the question is put, not when it is answered, so the result says only
// that a matching box exists. On false nothing has been shown.
bool CItemInventory::CheckItemConsumableInventory(int id, REWARD_ITEM_TYPE type) const {
    const auto box = First([&](const CItem& item) { return IsChoiceBoxFor(item, type) && BoxOffers(item, id); });
    if (!box) return false;

    // The callback holds the box's UID by value, so it needs neither the item nor the locals of
    // this call to be alive when the answer comes.
    CUIManager::Instance().MessageBoxQuestion(
        GetML("SYS_MATERIAL_NOTICE_POPUP_TITLE"), GetML("SYS_MATERIAL_NOTICE_POPUP_DESC"),
        [uid = box->UID](bool confirmed) {
            if (!confirmed) return;
            if (const auto info = CUIManager::Instance().FindLoaded("CUIItemInfoPopup"); info && info->IsOpen)
                info->Close();
            // Set before the window is changed, so that the selection is already in place when the
            // inventory opens.
            CPlayer::SelectItemUID = uid;
            constexpr int ConsumableTab = 4;
            CUIManager::MoveWindow(MENU_STATE::INVENTORY, ConsumableTab, false);
        });
    return true;
}

int CItemInventory::GetInventoryEquipItemCount() const { return int(Where(&CItem::IsOrdinaryEquipment).size()); }

int CItemInventory::GetInventorySpecialItemCount() const { return int(Where(&CItem::GetIsSpecialItem).size()); }

// Ordinary and special equipment fill separate slots, and either being full makes the whole answer
// true, even if nothing is to be added to that kind.
bool CItemInventory::IsInventoryFull(bool showMessage, int normalToAdd, int specialToAdd) const {
    const auto isFull = [&](SLOT_TYPE slots, int held, int toAdd, INVENTORY_TAB_TYPE tab, const char* textKey) {
        // At least one more item is always reckoned with, so adding 0 asks whether there is room
        // for one. With 100 slots, 99 held passes (99 + 1 <= 100) and 100 held is full.
        if (held + std::max(toAdd, 1) <= GetSlotCount(slots)) return false;
        if (showMessage) CUtilUI::OpenInventoryFullMessage(GetML(textKey), tab);
        return true;
    };
    // The special slots are looked at only if the ordinary ones have room, so at most one message
    // opens.
    return isFull(SLOT_TYPE::ST_INVENTORY_EQUIP, GetInventoryEquipItemCount(), normalToAdd,
                  INVENTORY_TAB_TYPE::EQUIPMENT, "SYS_INVENTORY_FULL_MES") ||
           isFull(SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL, GetInventorySpecialItemCount(), specialToAdd,
                  INVENTORY_TAB_TYPE::SPECIAL_EQUIP, "SYS_INVENTORY_SPECIAL_FULL_MES");
}

// Without slot data the count is 0, which IsInventoryFull then reports as full.
int CItemInventory::GetSlotCount(SLOT_TYPE type) const {
    const auto slots = CPlayer::GetSlotData(type);
    return slots ? slots->CurrentSlotCount : 0;
}

int CItemInventory::GetSlotLevel(SLOT_TYPE type) const {
    const auto slots = CPlayer::GetSlotData(type);
    return slots ? slots->SlotLevel : 0;
}

// The starting size plus every slot product sold for this type; a product's ProductGoodsID is the
// number of the slot type it enlarges. A start of 100 and three products of 10 give 130.
int CItemInventory::GetMaxSlotCount(SLOT_TYPE type) const {
    int count = DefaultSlotCount(type);
    for (const auto product : ProductTables::Instance().GetProductTemplets(PRODUCT_GOODS_TYPE::PGT_SLOT)) {
        if (product->ProductGoodsID == int(type)) count += product->ProductGoodsValue;
    }
    return count;
}

// Other types start from 0, so their maximum is made up of shop products alone.
int CItemInventory::DefaultSlotCount(SLOT_TYPE type) const {
    // The same starting size as the slot data, which the server counts from the game constants.
    return type == SLOT_TYPE::ST_INVENTORY_EQUIP || type == SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL
               ? CSlotData::DefaultSlotCount(type)
               : 0;
}
