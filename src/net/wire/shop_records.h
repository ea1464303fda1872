#pragma once

#include <optional>

#include "data/enums/shop_enums.h"
#include "net/wire/item_records.h"
#include "net/wire/wire.h"

/// The player's purchase state of one shop product.
struct WSProductSimpleData {
    int ProductID = 0;
    int16_t BuyCount = 0;
    std::string ExpiryDate;  ///< a date
    std::string ResetTime;   ///< a date
    REFLECT(WSProductSimpleData, ProductID, BuyCount, ExpiryDate, ResetTime)
};

/// A product of a personal or guild shop.
struct WSProductPersonalSimpleData : WSProductSimpleData {
    uint8_t DiscountRate = 0;
    REFLECT(WSProductPersonalSimpleData, DiscountRate)
};

/// A product offered in a timed popup.
struct WSProductPopupData {
    int ProductID = 0;
    std::string StartTime;  ///< a date
    std::string EndTime;    ///< a date
    REFLECT(WSProductPopupData, ProductID, StartTime, EndTime)
};

/// A shop notice for the lobby.
struct WSShopNotiData {
    std::string tid;
    int ProductID = 0;
    REFLECT(WSShopNotiData, tid, ProductID)
};

/// What the service has closed of one category: some of its products, or with `State` 1 the whole of it.
struct WSShopIgnore {
    PRODUCT_CATEGORY ProductCategory{};
    std::vector<int> PIDList;
    uint8_t State = 0;
    REFLECT(WSShopIgnore, ProductCategory, PIDList, State)
};

/// The rewards chosen for a custom package.
struct WSShopCustomPackageData {
    int ProductID = 0;
    std::vector<int> RewardList;
    REFLECT(WSShopCustomPackageData, ProductID, RewardList)
};

/// The monthly spending of an age-limited account.
struct WSPurchaseMonthlyPriceData {
    int Price = 0;
    std::string BirthDay;  ///< a date
    REFLECT(WSPurchaseMonthlyPriceData, Price, BirthDay)
};

/// The rolled options of one item offered by a personal shop.
struct WSPersoanlShopItemData {
    int Num = 0;
    int ItemID = 0;
    std::vector<int> OptionList;
    std::vector<WSSubOption> SubOptionList;
    REFLECT(WSPersoanlShopItemData, Num, ItemID, OptionList, SubOptionList)
};

/// The state of the personal shop.
struct WSPersonalShopData {
    std::string RefreshTime;  ///< a date
    int16_t RefreshCount = 0;
    std::optional<std::vector<WSProductPersonalSimpleData>> ProductList;  ///< missing: the answer says nothing of them
    std::vector<WSPersoanlShopItemData> ItemOptionList;
    REFLECT(WSPersonalShopData, RefreshTime, RefreshCount, ProductList, ItemOptionList)
};

/// The state of the limited personal shop.
struct WSPersonalLimitShopData {
    int TotalBuyCount = 0;
    int RefreshCount = 0;
    uint8_t ShopLevel = 0;
    std::string RefreshTime;                                              ///< a date
    std::optional<std::vector<WSProductPersonalSimpleData>> ProductList;  ///< missing: the answer says nothing of them
    std::vector<WSPersoanlShopItemData> ItemOptionList;
    REFLECT(WSPersonalLimitShopData, TotalBuyCount, RefreshCount, ShopLevel, RefreshTime, ProductList, ItemOptionList)
};
