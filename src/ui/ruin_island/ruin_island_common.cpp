/*
 * Finds the island's pack by product id among the general shop's products, and judges from its
 * remaining time whether the subscription counts as running; the clock text is a separate helper.
 */
#include "ui/ruin_island/ruin_island_common.h"

#include "base/format.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/shop_checks.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"

std::string RuinIslandCountdown(TimeSpan left) {
    if (left < TimeSpan::Zero()) left = TimeSpan::Zero();
    return Format("{0:D2}:{1:D2}:{2:D2}", left.Hours(), left.Minutes(), left.Seconds());
}

Shared<CShopProductData> RuinIslandSubscription() {
    for (const auto& product : CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP))
        if (product && product->ProductID == CShopManager::m_RuinIslandPackID) return product;
    return nullptr;
}

bool IsRuinIslandSubscribed() {
    const auto product = RuinIslandSubscription();
    // No product means not subscribed. With 23 hours left the total is under 1, so the last
    // part-day already counts as lapsed.
    return product && CUtils::GetSubScripbeRemainTime(product).TotalDays() >= 1;
}
