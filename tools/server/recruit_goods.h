#pragma once

#include "server/account.h"

struct CProductTemplet;
struct CWebRES_ShopBuy;

/// The recruit's mileage goods, which the shop's purchase hands over: heroes bought with the marks of draws.
namespace RecruitGoods {
/// A product paid in one of the recruit's kinds of mileage.
bool IsMileageProduct(const CProductTemplet& product);
/// Sells a hero that the mileage can buy now, or its pieces when it is owned; refuses anything else unchanged.
void Buy(Account& account, const CProductTemplet& product, int buyCount, CWebRES_ShopBuy& answer);
}  // namespace RecruitGoods
