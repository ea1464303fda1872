#pragma once

#include "engine/scene/behaviour.h"
#include "foundation/shop_checks.h"

class CShopProductData;
class CUIShopScrollView;
class CUITabScrollView;

/// The costume tab: the costumes under a strip of their sub-categories, what can be bought first, then the new, then
/// the table's order. A costume asked for selects its sub-category and is brought to the middle of the list; a
/// costume is bought through the package purchase.
class CUIGeneralShopCostume : public Behaviour {
public:
    void Open(int targetProductID, bool manual);
    /// The page draws itself when its products arrive, not when it is shown.
    void OnOpen() {}
    void Close() { OnClose(); }
    static void UpdateTop();
    void OnClickShopSubTab(int subCategoryID);
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The costumes that the page lists, those that can be bought first.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all, CUtils::CurrentProductCache& cache);
    /// The sub-categories that the costumes name, in the order of their records.
    static std::vector<int> SubCategories(const CUtils::ShopProductList& pageProducts);
    /// The costumes of one sub-category, in the page's order.
    static CUtils::ShopProductList TabProducts(const CUtils::ShopProductList& pageProducts,
                                               const CUtils::ShopProductList& all, int subCategoryID,
                                               CUtils::CurrentProductCache& cache);

    int SelectedTab() const { return m_SubTabIndex; }
    const CUtils::ShopProductList& Listed() const { return m_Listed; }

protected:
    void OnCreated() override;
    void OnClose();

private:
    void SetShopData(int targetProductID);
    void SetShopProductPage(int targetProductID);

    Handle<CUITabScrollView> m_ScrollView_PackageTab;
    Handle<CUIShopScrollView> m_ScrollView_Costume;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_Listed;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    bool m_bResetList = true;
    int m_SubTabIndex = 0;

    REFLECT(CUIGeneralShopCostume, m_ScrollView_PackageTab, m_ScrollView_Costume)
};
