/*
 * Applies received item data to the player's stock and keeps the wearers, the presets, the new
 * marks and the two material counts in step with it. Items sit in `m_Places`; `m_PlaceOfUID` leads
 * from a UID to its index, and `m_FreePlaces` holds the indexes that removals left empty. The list
 * and simple-data forms come down to the single-item methods, where that bookkeeping is done. The
 * equip methods take an item off its wearer before they put it on the next, then have the new
 * wearer check its stats.
 */
#include "player/items/item_inventory.h"

#include "base/numeric.h"
#include "data/items/item_tables.h"
#include "features/archive/archive_manager.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

namespace {

// A CharacterUID of 0 means that nobody wears the item. The character may also not be found, so
// callers test the result for null.
Shared<CCharacterData> WearerOf(const CItem& item) {
    return item.CharacterUID > 0 ? CPlayer::CharacterInventory().GetCharacter(item.CharacterUID) : nullptr;
}

// Sets both sides of the link: the item names the character, and the character takes the item.
// Stats are left to the caller, which runs CheckStatDirty after its last change.
void PutOn(const Shared<CCharacterData>& character, const Shared<CItem>& item) {
    item->CharacterUID = character->UID;
    character->Equip(item);
}

/// Has the wearer, if there is one, take the item as it now is into its stats.
void RefreshWearer(const Shared<CItem>& item) {
    if (item->ItemType() != ITEM_TYPE::IT_EQUIP || !(item->IsOrdinaryEquipment() || item->GetIsSpecialItem())) return;

    if (const auto wearer = WearerOf(*item)) {
        wearer->Equip(item);
        wearer->CheckStatDirty();
    }
}

/// Gives the one who wore it.
Shared<CCharacterData> TakeOff(const Shared<CItem>& item) {
    const auto wearer = WearerOf(*item);
    if (wearer) wearer->UnEquip(item);
    return wearer;
}

}  // namespace

void CItemInventory::CreateItems(const std::vector<WSItemData>& items) {
    for (const WSItemData& item : items) CreateItem(item);
}

Shared<CItem> CItemInventory::CreateItem(const WSItemData& data, bool markNew) {
    // A UID that is already held must not get a second place, or the first would stay in
    // `m_Places` with no entry leading to it. A quantity below 1 removes the item here.
    if (m_PlaceOfUID.contains(data.ItemUID)) {
        UpdateItem(data);
        return nullptr;
    }
    if (data.Quantity < 1) return nullptr;

    const auto item = MakeShared<CItem>(data);
    if (!item->Templet) return nullptr;

    RefreshWearer(item);
    // Reuses the place freed last, or appends one. With places 0 to 3 taken, removing the items at
    // 1 and then 2 leaves {1, 2}: the next item goes to 2, the one after it to 1, and a third to
    // the new place 4.
    if (m_FreePlaces.empty()) {
        m_FreePlaces.push_back(m_Places.size());
        m_Places.emplace_back();
    }
    m_Places[m_FreePlaces.back()] = item;
    m_PlaceOfUID[item->UID] = m_FreePlaces.back();
    m_FreePlaces.pop_back();

    CountMaterial(*item, +1);
    if (markNew) MarkNew(item);
    CArchiveManager::Instance().AddArchiveItem(item->ID());
    return item;
}

void CItemInventory::UpdateItem(int64_t uid, int quantity) {
    // An unknown UID is logged on this path, by RemoveItem, but passed over silently when the
    // quantity is 1 or more.
    if (quantity < 1) return RemoveItem(uid);

    if (const auto item = GetItem(uid)) {
        item->Quantity = quantity;
        RefreshWearer(item);
    }
}

void CItemInventory::UpdateSimpleData(const WSItemSimpleData& data) {
    const auto uid = ParseInt64(data.ItemUID);
    if (!uid) return CDebug::LogErrorFormat("Item not found!! [{0}]", data.ItemUID);
    UpdateItem(*uid, data.Quantity);
}

void CItemInventory::UpdateItems(const std::vector<WSItemData>& items) {
    for (const WSItemData& item : items) UpdateItem(item);
}

void CItemInventory::UpdateItems(const std::vector<WSItemSimpleData>& items) {
    for (const WSItemSimpleData& item : items) UpdateSimpleData(item);
}

void CItemInventory::UpdateEquipItem(const WSItemData& data) {
    if (data.Quantity < 1) return RemoveItem(data.ItemUID);

    const auto item = GetItem(data.ItemUID);
    if (!item) return;
    if (!ItemTables::Instance().GetItemTemplet(data.ItemID)) {
        return CDebug::LogErrorFormat("Not found Item : {0}", data.ItemID);
    }

    // Has to come before Initialize, because TakeOff finds the old wearer through the CharacterUID
    // still in the item. An item going from character 7 to 9 leaves 7 here and reaches 9 through
    // RefreshWearer.
    if (item->CharacterUID != data.CharUID) TakeOff(item);
    // Counted out under the old subtype and in again under the new one, so the counts hold even if
    // the refill changes it.
    CountMaterial(*item, -1);
    item->Initialize(data);
    CountMaterial(*item, +1);
    RefreshWearer(item);
}

void CItemInventory::RemoveItem(int64_t uid) {
    const auto item = GetItem(uid);
    if (!item) return CDebug::LogErrorFormat("Item not found!! [{0}]", uid);

    TakeOff(item);
    DeletePresetEquipUID(uid);
    RemoveNewItem(item);
    CountMaterial(*item, -1);

    // The place is nulled and not erased: erasing would shift the later items and make their
    // indexes in `m_PlaceOfUID` wrong.
    m_FreePlaces.push_back(m_PlaceOfUID.at(uid));
    m_Places[m_FreePlaces.back()] = nullptr;
    m_PlaceOfUID.erase(uid);
}

void CItemInventory::RemoveItemUIDs(const std::vector<int64_t>& uids) {
    for (const int64_t uid : uids) RemoveItem(uid);
}

void CItemInventory::RemoveAll() {
    m_Places.clear();
    m_FreePlaces.clear();
    m_PlaceOfUID.clear();
    m_NewItemDic.clear();
    // With no places left, the recount sets both counts to 0.
    UpdateEnchantItemCount();
}

void CItemInventory::CountMaterial(const CItem& item, int change) {
    if (item.ItemSubType() == ITEM_SUB_TYPE::ITS_MATERIAL_EQUIP_ENCHANT) EquipEnchantItemCount += change;
    if (item.ItemSubType() == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL) CharacterLevelItemCount += change;
}

void CItemInventory::UpdateEnchantItemCount() {
    EquipEnchantItemCount = CharacterLevelItemCount = 0;
    for (const auto& item : m_Places) {
        if (item) CountMaterial(*item, +1);
    }
}

void CItemInventory::SetEquip(int64_t characterUID, int64_t itemUID) {
    const auto item = GetItem(itemUID);
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    if (!item || !character)
        return CDebug::LogErrorFormat("Cannot put item {0} on character {1}", itemUID, characterUID);

    // Without this, a former wearer would go on holding an item that names someone else.
    TakeOff(item);
    PutOn(character, item);
    character->CheckStatDirty();
}

void CItemInventory::SetEquipChange(int64_t currentItemUID, int64_t newItemUID) {
    const auto current = GetItem(currentItemUID);
    const auto next = GetItem(newItemUID);
    const auto wearer = current ? WearerOf(*current) : nullptr;
    if (!wearer || !next) return CDebug::LogErrorFormat("Cannot swap item {0} for {1}", currentItemUID, newItemUID);

    // The new item may come from another character, whose stats then change too.
    if (const auto other = TakeOff(next)) other->CheckStatDirty();
    TakeOff(current);
    PutOn(wearer, next);
    wearer->CheckStatDirty();
}

void CItemInventory::UpdateEquipItems(int64_t characterUID, const std::vector<int64_t>& toEquip,
                                      const std::vector<int64_t>& toInventory,
                                      const std::vector<WSItemUnEquipData>& unEquip) {
    // Acts only if the named character still wears the item, so an entry for one that has moved on
    // does nothing.
    const auto takeOffFrom = [&](int64_t wearerUID, int64_t itemUID) {
        const auto item = GetItem(itemUID);
        if (item && item->CharacterUID == wearerUID) TakeOff(item);
    };
    // Comes before the character check, as these entries name their own wearers and apply even if
    // `characterUID` is unknown.
    for (const WSItemUnEquipData& entry : unEquip) takeOffFrom(entry.CharUID, entry.ItemUID);

    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    if (!character) return CDebug::LogErrorFormat("Cannot equip character {0}, who is not owned", characterUID);

    for (const int64_t uid : toInventory) takeOffFrom(characterUID, uid);

    bool equipped = false;
    for (const int64_t uid : toEquip) {
        const auto item = GetItem(uid);
        if (!item) continue;
        TakeOff(item);
        PutOn(character, item);
        equipped = true;
    }
    character->CheckStatDirty();

    CTaskContents task;
    // The mission is processed even if nothing was put on, with 0 in place of the character's id.
    task.CustomTask[CONTENT_TASK_TYPE::CTT_CHARACTER_EQUIP] = equipped ? character->ID() : 0;
    CContentTaskManager::Instance().ProcessMission(task);
}
