#pragma once

#include "data/items/item_tables.h"
#include "server/account.h"
#include "server/refusal.h"

struct CProductTemplet;
struct CWebRES_ShopBuy;

/// The equipment slots that the shop sells, step by step.
namespace ServerSlots {
WSSlotData& Of(Account& account, SLOT_TYPE type);
/// The slots that the account has now.
int Count(Account& account, SLOT_TYPE type);
/// Sells the next step of a slot chain, and no other.
void Buy(Account& account, const CProductTemplet& product, int buyCount, CWebRES_ShopBuy& answer);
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
