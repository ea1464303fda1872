#pragma once

class Account;
struct CProductTemplet;
struct CWebRES_ShopBuy;

/// The paid pass of the chase's point exchange, which the general shop sells once a season.
namespace IrregularPass {

bool Bought(Account& account);
void Buy(Account& account, const CProductTemplet& product, int count, CWebRES_ShopBuy& answer);

}  // namespace IrregularPass
