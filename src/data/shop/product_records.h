#pragma once

#include "data/enums/item_enums.h"
#include "data/enums/shop_enums.h"
#include "data/record.h"

/// Anything that can be bought.
struct CProductTemplet {
    int ID = 0;
    PRODUCT_MAIN_CATEGORY ProductMainCategory{};
    PRODUCT_CATEGORY ProductCategory{};
    int ProductSubCategory = 0;
    int Order = 0;
    int ProductGroupID = 0;  ///< The products of a group are bought one after the other.
    int ProductGroupLevel = 0;
    int ProductLevel = 0;  ///< The level needed to buy.
    Symbol ProductNameSymbol;
    Symbol ProductSubTextIDSymbol;
    std::string ProductIcon;  ///< Empty or 0: the picture of the goods.
    PRODUCT_BUY_TYPE ProductBuyType{};
    int64_t ProductBuyID = 0;
    int PriceValue = 0;
    int PriceKRW = 0;
    int PriceJPY = 0;
    int PriceTWD = 0;
    float PriceUSD = 0;
    int MaxBuyCount = 0;   ///< Between two resets; 0 is no limit.
    int QuantityType = 0;  ///< 1 lets the player choose a count.
    PRODUCT_RESET_TYPE ProductResetType{};
    DateTime StartDateTime;
    DateTime EndDateTime;
    PRODUCT_GOODS_TYPE ProductGoodsType{};
    int ProductGoodsID = 0;
    int ProductGoodsValue = 0;
    PRODUCT_GOODS_TYPE ProductGoodsType2{};
    int ProductGoodsID2 = 0;
    int ProductGoodsValue2 = 0;
    int RewardGroupExpansionID = 0;
    std::vector<CUIEnums::UI_PACKAGE_TAG> TagImageList;
    bool UseMail = false;
    int MailID = 0;
    int ChargePopupShop = 0;  ///< Above 0, its place in the top-up popups.
    int PopupConditionID = 0;
    std::vector<int> IgnoreProductIDList;  ///< Buying any of these closes it.
    int DiscountRate = 0;                  ///< In percent, for the first DiscountLimitCount purchases.
    int DiscountLimitCount = 0;
    std::string Tag;
    int NeedCharacterID = 0;
    REFLECT(CProductTemplet, ID, ProductMainCategory, ProductCategory, ProductSubCategory, Order, ProductGroupID,
            ProductGroupLevel, ProductLevel, As("ProductNameID", ProductNameSymbol), ProductSubTextIDSymbol,
            ProductIcon, ProductBuyType, ProductBuyID, PriceValue, PriceKRW, PriceJPY, PriceTWD, PriceUSD, MaxBuyCount,
            QuantityType, ProductResetType, StartDateTime, EndDateTime, ProductGoodsType, ProductGoodsID,
            ProductGoodsValue, ProductGoodsType2, ProductGoodsID2, ProductGoodsValue2, RewardGroupExpansionID,
            As("RibbonImage", TagImageList), UseMail, MailID, ChargePopupShop, PopupConditionID, IgnoreProductIDList,
            DiscountRate, DiscountLimitCount, Tag, NeedCharacterID)

    std::string ProductName() const { return ProductNameSymbol.GetText(); }
    std::string ProductSubText() const { return ProductSubTextIDSymbol.GetText(); }
    std::string StartDate() const { return StartDateTime.ToString("G"); }
    std::string EndDate() const { return EndDateTime.ToString("G"); }
    /// The tags as the cell names them.
    std::string RibbonImage() const;

    /// The Tag if it is a percentage, which the Japanese display puts into words; otherwise empty.
    std::string GetEfficiency(bool isJapaneseDisplay) const;
};

/// One line of a package's contents.
struct CProductPackageGroupTemplet {
    int ID = 0;
    int GroupID = 0;
    REWARD_ITEM_TYPE Type{};
    int TypeID = 0;
    int Count = 0;
    int LineID = 0;  ///< In a custom package, the buyer picks one row of each.
    int RewardGroupExpansionID = 0;
    int Period = 0;  ///< The hours that a buff lasts.
    REFLECT(CProductPackageGroupTemplet, ID, GroupID, Type, TypeID, Count, LineID, RewardGroupExpansionID, Period)
};

/// A slot of the personal shop.
struct CPersonalProductTemplet {
    int ID = 0;
    int ProductLevel = 0;
    int ProductSlot = 0;
    int ProductGroupID = 0;
    int DiscountRateMin = 0;
    int DiscountRateMax = 0;
    std::string ProductItemSubText;
    REFLECT(CPersonalProductTemplet, ID, ProductLevel, ProductSlot, ProductGroupID, DiscountRateMin, DiscountRateMax,
            ProductItemSubText)
};

/// The daily hours of the limited personal shop.
struct CLimitedProductTemplet {
    int ID = 0;
    int LimitedShopOpenTime = 0;     ///< An hour of the day.
    int LimitedShopRunningTime = 0;  ///< Minutes.
    int LimitedShopPrepareTime = 0;  ///< Minutes.
    int LimitedShopCharID = 0;
    std::vector<Symbol> LimitedShopDescIDSymbolList;  ///< What the keeper may say.
    REFLECT(CLimitedProductTemplet, ID, LimitedShopOpenTime, LimitedShopRunningTime, LimitedShopPrepareTime,
            LimitedShopCharID, LimitedShopDescIDSymbolList)

    /// Of the server's today.
    DateTime LimitedShopOpenDateTime() const;
    DateTime LimitedShopEndDateTime() const { return LimitedShopOpenDateTime().AddMinutes(LimitedShopRunningTime); }
    DateTime LimitedShopPrepareDateTime() const {
        return LimitedShopOpenDateTime().AddMinutes(-LimitedShopPrepareTime);
    }
};

struct CLimitedProductLevelTemplet {
    int ID = 0;
    int LimitedProductLevel = 0;
    Symbol NameIDSymbol;
    Symbol DescIDSymbol;
    int AddProductSlot = 0;  ///< All the slots open at this level.
    int NextLevelBuyCount = 0;
    int NextLevelBuyTotalCount = 0;  ///< The purchases in all that end this level.
    REFLECT(CLimitedProductLevelTemplet, ID, LimitedProductLevel, NameIDSymbol, DescIDSymbol, AddProductSlot,
            NextLevelBuyCount, NextLevelBuyTotalCount)

    std::string Name() const { return NameIDSymbol.GetText(); }
    std::string Desc() const { return DescIDSymbol.GetText(); }
};
