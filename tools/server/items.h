#pragma once

#include "data/items/item_tables.h"
#include "net/wire/deck_records.h"
#include "net/wire/item_records.h"
#include "server/account.h"
#include "server/records.h"
#include "server/refusal.h"

struct CProductTemplet;
struct CWebRES_ShopBuy;

/// The equipment slots that the shop sells, step by step.
namespace ServerSlots {
WSSlotData& Of(Account& account, SLOT_TYPE type);
/// The slots that the account has now; for the saved teams, the game's three and those bought.
int Count(Account& account, SLOT_TYPE type);
/// Sells the next step of a slot chain, and no other.
void Buy(Account& account, const CProductTemplet& product, int buyCount, CWebRES_ShopBuy& answer);
/// How often the step of a slot chain has been bought: once when the chain has reached it, else never.
int TimesBought(Account& account, const CProductTemplet& product);
}  // namespace ServerSlots

/// The record of an item; refuses one that has none.
inline Row<CItemTemplet> TempletOf(const WSItemData& item) {
    return Require(ItemTables::Instance().GetItemTemplet(item.ItemID), "the item has no record");
}

/// Weapons to shoes, which grow in every way; signature gear and talismans have ways of their own.
inline bool IsOrdinaryEquipment(ITEM_SUB_TYPE type) {
    return type >= ITEM_SUB_TYPE::ITS_EQUIP_WEAPON && type <= ITEM_SUB_TYPE::ITS_EQUIP_SHOES;
}

inline bool IsSpecialEquipment(ITEM_SUB_TYPE type) {
    return type == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE || type == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
}

/// The heroes of a team as they stand now, each with the items they wear, as a kept run of a boss shows them. An empty
/// or unknown place stays empty.
inline std::vector<WSDungeonClearDeckCharAndItemData> TeamSnapshot(Account& account, const std::vector<int64_t>& uids) {
    std::vector<WSDungeonClearDeckCharAndItemData> list;
    const auto& items = account.Get<InventoryRecord>().Items;
    for (const int64_t uid : uids) {
        auto& slot = list.emplace_back();
        const WSCharacterData* character = uid ? account.FindCharacter(uid) : nullptr;
        if (!character) continue;
        slot.CharData = *character;
        for (const WSItemData& item : items)
            if (item.CharUID == uid) slot.ItemList.push_back(item);
    }
    return list;
}

/// Dresses a hero again in the items a kept team recorded them wearing, as far as the player still owns those items
/// and the hero may wear them; items worn by other heroes move over. Gives the moves as an equip-all answer does, or
/// an empty entry for a hero who is not owned.
WSItemEquipAllData WearRecorded(Account& account, int64_t characterUID, const std::vector<WSItemData>& recorded);
