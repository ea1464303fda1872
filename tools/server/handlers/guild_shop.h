#pragma once

class Account;
struct CProductTemplet;
struct CWebRES_ShopBuy;

/// The guild shop's goods, which the shop's buy request reaches: the daily and weekly goods that a member buys with
/// guild coins, and the master's goods that the guild pays for with its medals and that arrive by mail.
namespace GuildShop {

bool Sells(const CProductTemplet& product);
/// Checks the guild, the rank, the shop level, the period and the limit from the server's own records, then pays and
/// grants.
void Buy(Account& account, const CProductTemplet& product, int count, CWebRES_ShopBuy& answer);

}  // namespace GuildShop
