#pragma once

#include "base/date_time.h"
#include "data/shop/product_records.h"
#include "features/home_base/facility_manager.h"

class CLimitedPersonalShopProductData;
class CPersonalShopProductData;
struct CLimitedProductLevelTemplet;
struct CLimitedProductTemplet;
struct WSPersonalLimitShopData;
struct WSPersonalShopData;

/// What the two shops of the shop facility share.
class ShopFacility : public CFacilityManager::CFacility {
public:
    bool IsOpen() const override;
    int MaxRefreshCount() const;

    /// Notes when the player last looked, which puts the red dot out for that day.
    void SetShowShopDatemTime(DateTime time);
    bool IsNotice() const;

    DateTime RefreshTime;  ///< When the products change next.

protected:
    static int DiscountedRefreshPrice(int price);

    mutable std::optional<DateTime> m_CheckDateTime;  ///< Read from the device when it is first needed.
};

/// Its products change with the daily reset.
class CFacilityManager::CPersonalShop : public ShopFacility {
public:
    Routine CoCheckInfo() override;
    void Release() override;

    void SetPersonalShop(const std::optional<WSPersonalShopData>& info);

    int ShopLevel() const { return EnchantValue(FACILITY_ENCHANT_TYPE::FET_SHOP_LEVEL); }
    int ShopSlotCount() const { return EnchantValue(FACILITY_ENCHANT_TYPE::FET_SHOP_EXPAND) + 3; }
    TimeSpan RefreshRemainTime() const;
    /// Past the end of the price list, the last price holds.
    int GetRefreshCost() const;

    int RefreshCount = 0;
    std::vector<Shared<CPersonalShopProductData>> ProductList;  ///< One for each slot, also for an empty one.
};

/// It has a refresh time and a level of its own.
class CFacilityManager::CLimitedPersonalShop : public ShopFacility {
public:
    Routine CoCheckInfo() override;
    /// The products go; the counts, the featured row and the last look stay.
    void Release() override;

    void SetLimitedPersonalShop(const std::optional<WSPersonalLimitShopData>& info);

    int ShopLevel() const { return int(IsOpen()) + EnchantValue(FACILITY_ENCHANT_TYPE::FET_SHOP_LEVEL); }
    Row<CLimitedProductLevelTemplet> CurLevelTemplet() const;
    int RemainRefreshCount() const;
    /// 0 past the end of the price list.
    int RefreshPrice() const;

    /// The featured row, and its hours; `DateTime::Min()` without one.
    Row<CLimitedProductTemplet> GetShowLimitedProductTemplet() const;
    DateTime EndPrepareTime() const;
    DateTime EndDateTime() const;

    bool IsLimitedPersonalShopLock() const { return !IsOpen(); }
    bool IsLimitedPersonalShopOpen() const { return GetShowLimitedProductTemplet() && IsOpen(); }

    // The shop has no preparation phase.
    bool IsPrepare() const { return false; }
    bool IsLimitedPersonalShopPrepare() const { return false; }

    int m_TotalBuyCount = 0;
    int m_RefreshCount = 0;
    std::vector<Shared<CLimitedPersonalShopProductData>> ProductList;  ///< One for each slot, also for an empty one.

private:
    mutable Row<CLimitedProductTemplet> m_ShowLimitedProductTemplet;  ///< Taken from the table on first asking.
};
