#pragma once

#include "data/enums/shop_enums.h"

class Account;
struct CProductTemplet;

// The shop tabs' buy-count missions: the server counts the purchases, so that a claim needs the purchases made.
namespace ShopMissions {

/// Adds one purchase of the product to the counters of the tasks that count its category, and of the step-up
/// rewards of its group.
void CountPurchase(Account& account, const CProductTemplet& product);

/// Counts a package bought towards the first-purchase reward; goods of the shop's lists bought for the game's
/// currencies do not count.
void CountFirstPurchase(Account& account);

/// Whether the account has bought a package whose paid line of missions is the group.
bool OwnsMissionPackage(Account& account, int missionGroupID);

}  // namespace ShopMissions
