#pragma once

#include "engine/scene/behaviour.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window.h"

class CShopProductData;
class CUIShopScrollView;
class CUITabScrollView;

/// The crystal tab: every crystal product in one list, those that can be bought first. A product that another
/// screen asks for is brought to the middle of the list; it is bought through the package purchase.
class CUIGeneralShopEhter : public Behaviour {
public:
    void Open(int targetProductID, bool manual);
    void OnOpen() {}
    void Close() { OnClose(); }
    /// The shop's basic top bar.
    void UpdateTop();
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The crystal products that the page lists, in its order.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all, CUtils::CurrentProductCache& cache);
    /// Where the target stands in the list: 0 without a target, -1 when the list does not hold it.
    static int TargetPosition(const CUtils::ShopProductList& listed, int targetProductID);
    const CUtils::ShopProductList& Listed() const { return m_CurrentPageProductList; }

protected:
    void OnCreated() override;
    void OnClose();

private:
    void SetShopData(int targetProductID);
    void SetShopProductPage(int position);

    Handle<CUIShopScrollView> m_ScrollView_Ether;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    bool m_bResetList = true;

    REFLECT(CUIGeneralShopEhter, m_ScrollView_Ether)
};

/// The limited crystal tab: the products of the first sub-category, those that can be bought first, each bought
/// through the buy popup, which asks for a quantity where the product allows one.
class CUIGeneralShopLimit : public Behaviour {
public:
    void Open(bool manual);
    /// The page draws itself when its products arrive, not when it is shown.
    void OnOpen() {}
    void Close() { OnClose(); }
    void OnClickShopSubTab(int subCategoryID) { SetShopProductPage(subCategoryID); }
    void OnClickItemSlot(const Shared<CShopProductData>& product);
    void BuyProductItem(const Shared<CShopProductData>& product, int count);

    /// The sub-category that the page shows: the first in order among those the products name, or 0 (the products
    /// on no sub-category) when they name none.
    static int FirstSubCategory(const CUtils::ShopProductList& pageProducts);
    /// The products of one sub-category that the page lists, in its order.
    static CUtils::ShopProductList SubCategoryProducts(const CUtils::ShopProductList& pageProducts,
                                                       const CUtils::ShopProductList& all, int subCategoryID,
                                                       CUtils::CurrentProductCache& cache);
    const CUtils::ShopProductList& Listed() const { return m_Listed; }

protected:
    void OnCreated() override;
    void OnClose();

private:
    void SetShopData();
    void SetShopProductPage(int subCategoryID);
    static void UpdateTop();
    Routine CoBuyProductItem(Shared<CShopProductData> product, int count);

    Handle<CUITabScrollView> m_ScrollView_PackageTab;
    Handle<CUIShopScrollView> m_ScrollView;
    Handle<CUIWindow> m_LockWindow;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_Listed;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    bool m_bResetList = true;

    REFLECT(CUIGeneralShopLimit, Optional(m_ScrollView_PackageTab), m_ScrollView, Optional(m_LockWindow))
};
