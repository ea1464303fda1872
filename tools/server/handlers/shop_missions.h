#pragma once

#include "data/enums/shop_enums.h"

class Account;

// The shop tabs' buy-count missions: the server counts the purchases, so that a claim needs the purchases made.
namespace ShopMissions {

/// Adds one purchase of a product of the category to the counters of the tasks that count that category.
void CountPurchase(Account& account, PRODUCT_CATEGORY category);

/// Whether the account has bought a package whose paid line of missions is the group.
bool OwnsMissionPackage(Account& account, int missionGroupID);

}  // namespace ShopMissions
