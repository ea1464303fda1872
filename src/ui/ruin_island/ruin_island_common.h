#pragma once

#include "base/date_time.h"
#include "base/pointers.h"

#include <string>

class CShopProductData;

/// The hours of the day, minutes and seconds left, as the island's clocks read: whole days are not shown. A time
/// passed reads as zero.
std::string RuinIslandCountdown(TimeSpan left);

/// The island's subscription among the general shop's products, or null.
Shared<CShopProductData> RuinIslandSubscription();
/// At least one whole day of it is left.
bool IsRuinIslandSubscribed();
