#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "foundation/shop_checks.h"

#include <vector>

class CShopProductData;
class CUIShopScrollView;
class CUITabScrollView;
class Text;

/// A page of packages: the packages of the package sub-categories under a strip of those
/// sub-categories, what can be bought first, then the new, then the table's order, with the time left of the first
/// timed package of the tab. A package is bought through the package purchase.
class CUIGeneralShopNormal : public Behaviour {
public:
    void Open(int targetProductID, bool manual);
    /// The page draws itself when its products arrive, not when it is shown.
    void OnOpen() {}
    void Close() { OnClose(); }
    void OnClickShopSubTab(int subCategoryID);
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The packages that the page holds, in the order they came.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all, CUtils::CurrentProductCache& cache);
    /// The sub-categories that the packages name, in the order of their records.
    static std::vector<int> SubCategories(const CUtils::ShopProductList& pageProducts);
    /// The packages of one sub-category, in the page's order.
    static CUtils::ShopProductList TabProducts(const CUtils::ShopProductList& pageProducts, int subCategoryID);
    /// The package of the tab whose time left is shown: the first on sale for a time, in the order of what can be
    /// bought and then the new; none when no package of the tab is timed.
    static Shared<CShopProductData> TimedProduct(const CUtils::ShopProductList& pageProducts, int subCategoryID);

    int SelectedTab() const { return m_SubTabIndex; }
    const CUtils::ShopProductList& Listed() const { return m_Listed; }

protected:
    void OnCreated() override;
    void OnClose();

private:
    void SetShopData(int targetProductID);
    static void UpdateTop();
    void SetShopProductPage(int subCategoryID);
    Routine CoCheckRemainTIme(Shared<CShopProductData> product, Handle<Text> label);

    Handle<CUITabScrollView> m_ScrollView_PackageTab;
    Handle<CUIShopScrollView> m_ScrollView_Package;
    Handle<Text> m_TextRemainTime;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_Listed;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    RoutineHandle m_CoCheckTime;
    int m_SubTabIndex = 0;

    REFLECT(CUIGeneralShopNormal, m_ScrollView_PackageTab, m_ScrollView_Package, m_TextRemainTime)
};
