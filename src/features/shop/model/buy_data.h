#pragma once

#include "data/shop/product_records.h"
#include "features/shop/model/product_data.h"

#include <functional>

struct CWebRES_ShopBuy;

/// What a window hands to `CShopManager` to start a purchase. Fill them with designated initialisers.
namespace CShopBuyDatas {

struct CShopBuyDataForItemSlot {
    Shared<CShopProductData> m_ProductData{};
    /// Runs when the player confirms a count. It is the one that sends the purchase.
    std::function<void(Shared<CShopProductData>, int count)> m_ShopProductBuyPopupBuyEndCallBack{};
};

/// Fills a `CShopBuyDataForItemSlot` one setter at a time.
class CShopBuyDataForItemSlotBuilder {
public:
    CShopBuyDataForItemSlotBuilder& SetProductData(Shared<CShopProductData> product) {
        m_Data.m_ProductData = std::move(product);
        return *this;
    }
    CShopBuyDataForItemSlotBuilder& SetShopProductBuyPopupBuyEndCallBack(
        std::function<void(Shared<CShopProductData>, int)> action) {
        m_Data.m_ShopProductBuyPopupBuyEndCallBack = std::move(action);
        return *this;
    }
    CShopBuyDataForItemSlot Build() const { return m_Data; }

private:
    CShopBuyDataForItemSlot m_Data;
};

struct CShopBuyDataForPackage {
    int m_ProductID = 0;
    Shared<CShopProductData> m_ProductData{};
    std::vector<Shared<CShopProductData>> m_ProductList{};  ///< Those offered together with it.
    /// Runs when the purchase has ended, told whether it went through: a refused or cancelled payment buys nothing.
    std::function<void(bool bought)> m_PackageBuyEndCallBack{};
    std::function<void(Shared<CShopProductData>, int count, Shared<CWebRES_ShopBuy>)>
        m_ShopProductBuyPopupBuyEndCallBack{};
    int m_Count = 1;
};

/// Fills a `CShopBuyDataForPackage` one setter at a time, for callers that gather its parts in several places.
class CShopBuyDataForPackageBuilder {
public:
    CShopBuyDataForPackageBuilder& SetProductID(int id) { return Set(m_BuyData.m_ProductID, id); }
    CShopBuyDataForPackageBuilder& SetProductData(Shared<CShopProductData> product) {
        return Set(m_BuyData.m_ProductData, std::move(product));
    }
    /// Appends to those already given.
    CShopBuyDataForPackageBuilder& SetProductList(const std::vector<Shared<CShopProductData>>& products) {
        m_BuyData.m_ProductList.insert(m_BuyData.m_ProductList.end(), products.begin(), products.end());
        return *this;
    }
    CShopBuyDataForPackageBuilder& SetCount(int count) { return Set(m_BuyData.m_Count, count); }
    CShopBuyDataForPackageBuilder& SetPackageBuyEndCallBack(std::function<void(bool bought)> action) {
        return Set(m_BuyData.m_PackageBuyEndCallBack, std::move(action));
    }
    /// For a caller that redraws whatever the outcome.
    CShopBuyDataForPackageBuilder& SetPackageBuyEndCallBack(std::function<void()> action) {
        if (!action) return Set(m_BuyData.m_PackageBuyEndCallBack, nullptr);
        return Set(m_BuyData.m_PackageBuyEndCallBack, [action = std::move(action)](bool) { action(); });
    }
    CShopBuyDataForPackageBuilder& SetShopProductBuyPopupBuyEndCallBack(
        std::function<void(Shared<CShopProductData>, int, Shared<CWebRES_ShopBuy>)> action) {
        return Set(m_BuyData.m_ShopProductBuyPopupBuyEndCallBack, std::move(action));
    }
    CShopBuyDataForPackage Build() const { return m_BuyData; }

private:
    template <class T, class V>
    CShopBuyDataForPackageBuilder& Set(T& member, V&& value) {
        member = std::forward<V>(value);
        return *this;
    }

    CShopBuyDataForPackage m_BuyData;
};

struct CShopBuyDataForBattlePass {
    int m_ProductID = 0;
    std::function<void(bool bought)> m_BuyEndCallBack{};
    Row<CProductTemplet> m_PremiumProduct{};
};

/// Fills a `CShopBuyDataForBattlePass` one setter at a time.
class CShopBuyDataForBattlePassBuilder {
public:
    CShopBuyDataForBattlePassBuilder& SetProductID(int productID) {
        m_Data.m_ProductID = productID;
        return *this;
    }
    CShopBuyDataForBattlePassBuilder& SetPackageBuyEndCallBack(std::function<void(bool bought)> action) {
        m_Data.m_BuyEndCallBack = std::move(action);
        return *this;
    }
    CShopBuyDataForBattlePassBuilder& SetPremiumProduct(Row<CProductTemplet> row) {
        m_Data.m_PremiumProduct = row;
        return *this;
    }
    CShopBuyDataForBattlePass Build() const { return m_Data; }

private:
    CShopBuyDataForBattlePass m_Data;
};

}  // namespace CShopBuyDatas
