#pragma once

#include "server/account.h"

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
