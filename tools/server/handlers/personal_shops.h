#pragma once

class Account;
struct CProductTemplet;
struct CWebREQ_ShopBuy;
struct CWebRES_ShopBuy;

/// The two shops of the home base's shop building, whose goods the shop's buy request reaches by the slot that the
/// server drew them into.
namespace PersonalShops {

bool Sells(const CProductTemplet& product);
/// Checks the slot, its draw, that it is open and not bought out, then pays the slot's own discounted price and grants.
void Buy(Account& account, const CProductTemplet& product, const CWebREQ_ShopBuy& request, CWebRES_ShopBuy& answer);

}  // namespace PersonalShops
