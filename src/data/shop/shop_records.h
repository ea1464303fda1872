#pragma once

#include "data/enums/shop_enums.h"
#include "data/missions/mission_records.h"
#include "data/record.h"

/// A tab of a main category, and the products that it lists.
struct CProductShopTabGroupTemplet {
    int ID = 0;
    PRODUCT_MAIN_CATEGORY ProductMainCategory{};
    SHOP_TAB_TYPE ShopTabType{};
    int Order = 0;
    std::vector<PRODUCT_CATEGORY> ProductCategoryList;
    REFLECT(CProductShopTabGroupTemplet, ID, ProductMainCategory, ShopTabType, Order, ProductCategoryList)
};

/// A page inside a tab.
struct CProductSubCategoryTemplet {
    int ID = 0;
    Symbol NameIDSymbol;
    CUIEnums::PRODUCT_SUBCATEGORY_GROUP CategoryGroup{};
    int ShowBannerID = 0;
    int Order = 0;
    int EventDungeonID = 0;
    REFLECT(CProductSubCategoryTemplet, ID, As("Name", NameIDSymbol), CategoryGroup, ShowBannerID, Order,
            EventDungeonID)

    std::string Name() const { return NameIDSymbol.GetText(); }
};

/// A shop window.
struct CProductCategoryGroupTemplet {
    int ID = 0;
    std::vector<PRODUCT_MAIN_CATEGORY> ProductMainCategoryList;
    std::string CategoryNameID;
    std::string CategoryDescID;
    std::string CategoryIMG;
    std::string CategoryIconIMG;
    std::string PopupName;  ///< The class of the window.
    REFLECT(CProductCategoryGroupTemplet, ID, ProductMainCategoryList, CategoryNameID, CategoryDescID, CategoryIMG,
            CategoryIconIMG, PopupName)
};

/// How a product is advertised.
struct CProductBannerTemplet {
    int ID = 0;
    int SortID = 0;
    int GroupID = 0;
    int ProductID = 0;
    std::string ProductIcon;
    std::string PopupPrefab;
    std::string BannerPrefab;
    std::string BannerImage;
    std::vector<std::string> BannerTextIDList;
    Symbol TabNameIDSymbol;
    bool ShowBanner = false;
    int PopupCharacterImage = 0;  ///< Which of the popup's pictures, from 1.
    bool ShowLobbyIcon = false;
    REFLECT(CProductBannerTemplet, ID, SortID, GroupID, ProductID, ProductIcon, PopupPrefab, BannerPrefab, BannerImage,
            BannerTextIDList, TabNameIDSymbol, ShowBanner, PopupCharacterImage, ShowLobbyIcon)

    std::string TabNameID() const { return TabNameIDSymbol.GetText(); }
};

/// The task that brings up an offer.
struct CProductPopupConditionTemplet : CBaseTaskTemplet {
    int NotificationPreiod = 0;
    int ProductID = 0;
    REFLECT(CProductPopupConditionTemplet, NotificationPreiod, ProductID)
};

/// A reward for a number of purchases in a tab.
struct CProductBuyBonusRewardTemplet {
    int ID = 0;
    int BuyCount = 0;
    int RewardID = 0;
    SHOP_TAB_TYPE ShopTabType{};
    REFLECT(CProductBuyBonusRewardTemplet, ID, BuyCount, RewardID, ShopTabType)
};

/// One view of a rewarded video.
struct CAdMobTemplet {
    int ID = 0;
    int AdmobID = 0;       ///< The place that offers it.
    int Count = 0;         ///< Which view of the period, from 1.
    int IntervalTime = 0;  ///< Seconds until the next.
    int RewardID = 0;
    REFLECT(CAdMobTemplet, ID, AdmobID, Count, IntervalTime, RewardID)
};
