/*
 * Keeps the products, refresh counts, refresh prices and red dot of the daily and the limited
 * personal shop. CoCheckInfo asks the server only while the shop facility is built, and the two
 * Set methods turn an answer into a product list in slot order. Opening, refresh allowance and
 * discount come from ShopFacility, which reads them from CFacilityManager on each call, so a new
 * upgrade takes effect without any update here.
 */
#include "features/home_base/personal_shops.h"

#include "base/format.h"
#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "data/shop/product_tables.h"
#include "engine/io/preferences.h"
#include "features/home_base/personal_shop_product.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "foundation/conversions.h"
#include "net/network.h"
#include "player/player.h"
#include "player/server_dates.h"

#include <algorithm>

namespace {

// The user's id is part of the key, so that accounts on one device keep their last looks apart.
std::string ShopViewedKey() { return Format("PersonalShopCheckDateTime_{0}", CPlayer::UserUID()); }

// Both shops share this list. Its index is the number of refreshes already made, so entry 0 prices
// the first one.
const std::vector<int>& ShopRefreshPrices() {
    return GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::PERSONAL_SHOP_REFRESH_COST);
}

/// A blank one where the answer lacks it.
WSPersoanlShopItemData OfferedItem(const std::vector<WSPersoanlShopItemData>& items, size_t index) {
    return index < items.size() ? items[index] : WSPersoanlShopItemData();
}

}  // namespace

CPersonalShopProductData::CPersonalShopProductData(const WSProductPersonalSimpleData& product,
                                                   const WSPersoanlShopItemData& item, int slot)
    : CShopProductData(product),
      DiscountRate(product.DiscountRate),
      Slot(slot),
      Num(item.Num),
      ItemID(item.ItemID),
      OptionList(item.OptionList),
      SubOptionList(item.SubOptionList) {}

// Multiplies in 64 bits before dividing, and drops the fraction: 30 per cent off 999 is 70 * 999 /
// 100, which gives 699.
int CPersonalShopProductData::Price() const { return int(int64_t(100 - DiscountRate) * Templet->PriceValue / 100); }

UI_REWARD_ITEM_TYPE CPersonalShopProductData::GetUIItemType() const {
    switch (Templet->ProductGoodsType) {
        case PRODUCT_GOODS_TYPE::PGT_ITEM: return UI_REWARD_ITEM_TYPE::UIT_ITEM;
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE: return UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE;
        default: return UI_REWARD_ITEM_TYPE::UIT_NONE;
    }
}

bool ShopFacility::IsOpen() const {
    return CFacilityManager::Instance().HasEnchanted(FACILITY_ENCHANT_TYPE::FET_SHOP_OPEN);
}

int ShopFacility::MaxRefreshCount() const {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PERSONAL_SHOP_BASIC_REFRESH_COUNT) +
           CFacilityManager::EnchantValue(FACILITY_ENCHANT_TYPE::FET_SHOP_REFRESH_INC_COUNT);
}

// The division comes last, because 85 / 100 alone would already be 0 in whole numbers. With a
// discount of 15, a price of 50 becomes 4250 / 100, so 42.
int ShopFacility::DiscountedRefreshPrice(int price) {
    return (100 - CFacilityManager::EnchantValue(FACILITY_ENCHANT_TYPE::FET_SHOP_REFRESH_DISCOUNT)) * price / 100;
}

// Writes the copy in memory as well as the one on the device, so IsNotice sees the new look
// without reading it back.
void ShopFacility::SetShowShopDatemTime(DateTime time) {
    m_CheckDateTime = time;
    Preferences().SetString(ShopViewedKey(), time.ToString("yyyy-MM-ddTHH:mm:ss.fffZ"));
}

bool ShopFacility::IsNotice() const {
    // For a shop that is not built yet, the dot means that the player can pay for it.
    if (!IsOpen()) return CFacilityManager::Instance().IsEnableOpenPrice(FACILITY_CATEGORY_TYPE::FCT_SHOP);

    // A last look that cannot be read is a date that never comes, and so a dot on all but the last day of the year.
    if (!m_CheckDateTime) m_CheckDateTime = CExtension::ParseDateTime(Preferences().GetString(ShopViewedKey()), true);
    return m_CheckDateTime->DayOfYear() != CPlayer::ServerTime_RealTime().DayOfYear();
}

void CFacilityManager::CPersonalShop::Release() {
    RefreshCount = 0;
    // Until the next answer arrives, this makes RefreshRemainTime negative.
    RefreshTime = DateTime::Min();
    ProductList.clear();
}

Routine CFacilityManager::CPersonalShop::CoCheckInfo() {
    if (IsOpen()) co_await CNetwork::Request(CWebREQ_PersonalShopInfo());
}

void CFacilityManager::CPersonalShop::SetPersonalShop(const std::optional<WSPersonalShopData>& info) {
    // An answer without a product list is dropped whole, time and count included. The limited shop
    // still takes the time from such an answer.
    if (!info || !info->ProductList) return;

    // The next change is worked out from the daily reset, not read from the answer, so the reset
    // time has to be current when the answer is handled.
    RefreshTime = CPlayer::m_ResetTimeDaily.AddDays(1);
    // GetRefreshCost casts the count to an unsigned index. A count of -1 would turn into a huge
    // one and select the last price.
    RefreshCount = std::max<int>(info->RefreshCount, 0);
    ProductList.clear();
    for (const WSProductPersonalSimpleData& product : *info->ProductList) {
        // Empty slots are added too, which keeps the numbers in step with the answer: if the
        // second of three products is missing, the third still gets slot 3 and the options at
        // index 2.
        const int slot = int(ProductList.size()) + 1;
        ProductList.push_back(product.ProductID > 0 ? MakeShared<CPersonalShopProductData>(
                                                          product, OfferedItem(info->ItemOptionList, slot - 1), slot)
                                                    : MakeShared<CPersonalShopProductData>(slot));
    }
}

TimeSpan CFacilityManager::CPersonalShop::RefreshRemainTime() const {
    return RefreshTime - CPlayer::ServerTime_RealTime();
}

int CFacilityManager::CPersonalShop::GetRefreshCost() const {
    const std::vector<int>& prices = ShopRefreshPrices();
    // With prices of 10, 20 and 30, no refresh so far selects 10, and both two and seven refreshes
    // select 30. The empty list is handled first because size() - 1 would wrap around.
    return prices.empty() ? 0 : DiscountedRefreshPrice(prices[std::min(size_t(RefreshCount), prices.size() - 1)]);
}

void CFacilityManager::CLimitedPersonalShop::Release() {
    RefreshTime = DateTime::Min();
    ProductList.clear();
}

Routine CFacilityManager::CLimitedPersonalShop::CoCheckInfo() {
    if (IsOpen()) co_await CNetwork::Request(CWebREQ_PersonalLimitShopInfo());
}

void CFacilityManager::CLimitedPersonalShop::SetLimitedPersonalShop(
    const std::optional<WSPersonalLimitShopData>& info) {
    if (!info) return;

    RefreshTime = ParseServerDate(info->RefreshTime);
    // Without a product list the answer keeps the shop's counts and products as they are.
    if (!info->ProductList) return;
    m_TotalBuyCount = info->TotalBuyCount;
    // A negative count would raise RemainRefreshCount above the maximum, and would become a huge
    // index in RefreshPrice.
    m_RefreshCount = std::max(info->RefreshCount, 0);
    ProductList.clear();
    for (const WSProductPersonalSimpleData& product : *info->ProductList) {
        const int slot = int(ProductList.size()) + 1;
        CLimitedPersonalShopProductDataBuilder builder;
        builder.SetSlot(slot);
        // An empty slot is built from its number alone.
        if (product.ProductID > 0) {
            const WSPersoanlShopItemData item = OfferedItem(info->ItemOptionList, slot - 1);
            builder.SetBase(product)
                .SetDiscountRate(product.DiscountRate)
                .SetOptionList(item.OptionList)
                .SetSubOptionList(item.SubOptionList)
                .SetItemID(item.ItemID)
                .SetNum(item.Num);
        }
        ProductList.push_back(builder.Build());
    }
}

// The building itself counts as the first level: an open shop without a level upgrade looks up
// level 1, and one with a value of 2 looks up level 3.
Row<CLimitedProductLevelTemplet> CFacilityManager::CLimitedPersonalShop::CurLevelTemplet() const {
    return ProductTables::Instance().GetLimitedProductLevelTempletByLevel(ShopLevel());
}

int CFacilityManager::CLimitedPersonalShop::RemainRefreshCount() const { return MaxRefreshCount() - m_RefreshCount; }

int CFacilityManager::CLimitedPersonalShop::RefreshPrice() const {
    const std::vector<int>& prices = ShopRefreshPrices();
    return size_t(m_RefreshCount) < prices.size() ? DiscountedRefreshPrice(prices[m_RefreshCount]) : 0;
}

Row<CLimitedProductTemplet> CFacilityManager::CLimitedPersonalShop::GetShowLimitedProductTemplet() const {
    if (m_ShowLimitedProductTemplet) return m_ShowLimitedProductTemplet;
    const auto rows = ProductTables::Instance().GetLimitedProductTemplets().All();
    // While the table has no rows the member stays empty, so the next call looks again.
    if (!rows.empty()) m_ShowLimitedProductTemplet = rows.front();
    return m_ShowLimitedProductTemplet;
}

DateTime CFacilityManager::CLimitedPersonalShop::EndPrepareTime() const {
    const auto featured = GetShowLimitedProductTemplet();
    return featured ? featured->LimitedShopOpenDateTime() : DateTime::Min();
}

DateTime CFacilityManager::CLimitedPersonalShop::EndDateTime() const {
    const auto featured = GetShowLimitedProductTemplet();
    return featured ? featured->LimitedShopEndDateTime() : DateTime::Min();
}
