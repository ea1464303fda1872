/*
 * Tracks which items still carry a new mark, in two sets of lists by type and subtype. MarkNew
 * adds to both; seeing a category takes it out of `m_NewItemDic` alone, so the snapshot in
 * `m_NewItemDicClone` goes on showing it. CloneNewItemDic then compares the two, clears the flags
 * of what was seen and copies the live lists over the snapshot. `m_NewItemsOfClone` has to change
 * along with the snapshot.
 */
#include "player/items/item_inventory.h"

// Only boxes and equipment of rare or unique grade get a mark. A new item enters the snapshot at
// once, without waiting for the next refresh.
void CItemInventory::MarkNew(const Shared<CItem>& item) {
    const bool isPrized = item->ItemGrade() == ITEM_GRADE::IG_RARE || item->ItemGrade() == ITEM_GRADE::IG_UNIQUE;
    item->IsNew = item->ItemType() == ITEM_TYPE::IT_BOX || (item->ItemType() == ITEM_TYPE::IT_EQUIP && isPrized);
    if (!item->IsNew) return;

    m_NewItemDic[item->ItemType()][item->ItemSubType()].push_back(item);
    m_NewItemDicClone[item->ItemType()][item->ItemSubType()].push_back(item);
    m_NewItemsOfClone.insert(item.Get());
}

bool CItemInventory::CheckIsNewInventoryCategory(ITEM_TYPE type, bool snapshot) const {
    const auto* lists = (snapshot ? m_NewItemDicClone : m_NewItemDic).Find(type);
    return lists && std::ranges::any_of(lists->Keys(), [&](ITEM_SUB_TYPE subType) {
               return CheckIsNewInventoryCategory(type, subType, snapshot);
           });
}

bool CItemInventory::CheckIsNewInventoryCategory(ITEM_TYPE type, ITEM_SUB_TYPE subType, bool snapshot) const {
    const auto* lists = (snapshot ? m_NewItemDicClone : m_NewItemDic).Find(type);
    const auto* items = lists ? lists->Find(subType) : nullptr;
    // A list alone proves nothing: RemoveItemIsNew clears the flags but leaves the items in the
    // snapshot, and RemoveNewItem can leave a list empty.
    return items && std::ranges::any_of(*items, [](const auto& item) { return item->IsNew; });
}

bool CItemInventory::CheckIsNewItem(const Shared<CItem>& item) const {
    // The set is keyed by address, so the held object is looked up by UID first; a different
    // object with the same UID then gives the same answer.
    const Shared<CItem> held = GetItem(item->UID);
    return held && m_NewItemsOfClone.contains(held.Get());
}

bool CItemInventory::IsNotiInventoryTab(INVENTORY_TAB_TYPE tab, bool snapshot) const {
    using enum ITEM_SUB_TYPE;
    const auto hasNew = [&](ITEM_TYPE type) { return CheckIsNewInventoryCategory(type, snapshot); };
    // Walks the enum values from first to last, both included, so the subtypes of a tab have to be
    // consecutive.
    const auto hasNewEquipment = [&](ITEM_SUB_TYPE first, ITEM_SUB_TYPE last) {
        for (int subType = int(first); subType <= int(last); ++subType) {
            if (CheckIsNewInventoryCategory(ITEM_TYPE::IT_EQUIP, ITEM_SUB_TYPE(subType), snapshot)) return true;
        }
        return false;
    };

    switch (tab) {
        case INVENTORY_TAB_TYPE::EQUIPMENT: return hasNewEquipment(ITS_EQUIP_WEAPON, ITS_EQUIP_SHOES);
        case INVENTORY_TAB_TYPE::SPECIAL_EQUIP: return hasNewEquipment(ITS_EQUIP_EXCLUSIVE, ITS_EQUIP_OOPARTS);
        case INVENTORY_TAB_TYPE::GEM: return CheckIsNewInventoryCategory(ITEM_TYPE::IT_GEM, ITS_GEM, snapshot);
        case INVENTORY_TAB_TYPE::MATERIAL: return hasNew(ITEM_TYPE::IT_MATERIAL) || hasNew(ITEM_TYPE::IT_PRESENT);
        case INVENTORY_TAB_TYPE::CONSUMABLE: return hasNew(ITEM_TYPE::IT_BOX);
    }
    return false;
}

bool CItemInventory::IsNotiLobbyInventory() const {
    // CONSUMABLE has to stay the last tab, or those after it would not be asked.
    for (int tab = 0; tab <= int(INVENTORY_TAB_TYPE::CONSUMABLE); ++tab) {
        if (IsNotiInventoryTab(INVENTORY_TAB_TYPE(tab), false)) return true;
    }
    return false;
}

void CItemInventory::RemoveNewItemType(ITEM_TYPE type, ITEM_SUB_TYPE subType) {
    if (auto* lists = m_NewItemDic.Find(type)) lists->erase(subType);
}

void CItemInventory::RemoveNewItemType(ITEM_TYPE type) { m_NewItemDic.erase(type); }

void CItemInventory::RemoveNewItem(const Shared<CItem>& item) {
    for (NewItems* marks : {&m_NewItemDic, &m_NewItemDicClone}) {
        auto* lists = marks->Find(item->ItemType());
        if (auto* items = lists ? lists->Find(item->ItemSubType()) : nullptr) std::erase(*items, item);
    }
    // The set does not own its items. An address left behind could later belong to another item,
    // which would then show a mark.
    m_NewItemsOfClone.erase(item.Get());
    item->IsNew = false;
}

void CItemInventory::RemoveItemIsNew() {
    for (const auto& [type, lists] : m_NewItemDicClone) {
        const auto* unseen = m_NewItemDic.Find(type);
        for (const auto& [subType, items] : lists) {
            // A category that is still in the live lists has not been seen, so its items keep
            // their flags.
            if (unseen && unseen->contains(subType)) continue;
            for (const auto& item : items) item->IsNew = false;
        }
    }
}

void CItemInventory::CloneNewItemDic() {
    // Must run before the copy: afterwards both sides are equal, and no category would count as
    // seen.
    RemoveItemIsNew();
    m_NewItemDicClone = m_NewItemDic;
    m_NewItemsOfClone.clear();
    for (const auto& [type, lists] : m_NewItemDicClone)
        for (const auto& [subType, items] : lists)
            for (const Shared<CItem>& item : items) m_NewItemsOfClone.insert(item.Get());
}
