#pragma once

class Account;
struct CProductTemplet;

/// The infiltrate board's goods, which the shop's buy request sells like any other and grants into the board.
namespace InfiltrateShop {

/// Refuses more than the board may hold; a ward or a stimulant replaces the one held.
void CheckPurchase(Account& account, const CProductTemplet& product, int count);

}  // namespace InfiltrateShop
