#pragma once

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

struct CShopBuyDataForPackage {
    int m_ProductID = 0;
    Shared<CShopProductData> m_ProductData{};
    std::vector<Shared<CShopProductData>> m_ProductList{};  ///< Those offered together with it.
    std::function<void()> m_PackageBuyEndCallBack{};        ///< Bought or not.
    std::function<void(Shared<CShopProductData>, int count, Shared<CWebRES_ShopBuy>)>
        m_ShopProductBuyPopupBuyEndCallBack{};
    int m_Count = 1;
};

struct CShopBuyDataForBattlePass {
    int m_ProductID = 0;
    std::function<void()> m_BuyEndCallBack{};
    Row<CProductTemplet> m_PremiumProduct{};
};

}  // namespace CShopBuyDatas
