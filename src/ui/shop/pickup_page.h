#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "foundation/shop_checks.h"

#include <vector>

class CShopProductData;
class CUIShopScrollView;
class CUITabScrollView;
class Text;

/// A page of pick-up packages: the packages and custom packages of the pick-up sub-categories
/// under a strip of those sub-categories, with the time left of the first of the tab's packages to leave sale. A
/// tab that holds a custom package is drawn in the custom list, whose packages are composed before they are bought.
class CUIGeneralShopPickUp : public Behaviour {
public:
    void Open(int targetProductID, bool manual);
    void OnOpen() {}
    void Close();
    void UpdateTop();
    void OnClickShopSubTab(int subCategoryID);
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);
    void OnClickCustomPackage(const Shared<CShopProductData>& product);

    /// The packages that the page may hold: the packages, then the custom packages, of the pick-up sub-categories.
    static CUtils::ShopProductList Candidates();
    /// The sub-categories of the packages, by their ids.
    static std::vector<int> TabIDs(const CUtils::ShopProductList& products);
    /// The packages of one sub-category, what can be bought first, then the new, then the table's order.
    static CUtils::ShopProductList TabProducts(const CUtils::ShopProductList& products, int subCategoryID);
    /// The package whose time left is shown: of those on sale for a time that can be bought, the first to end.
    static Shared<CShopProductData> TimedProduct(const CUtils::ShopProductList& tabProducts);

    int SelectedTab() const { return m_SubTabIndex; }
    const CUtils::ShopProductList& Listed() const { return m_CurrentPageProductList; }
    bool ShowsCustomList() const;

protected:
    void OnCreated() override;

private:
    void SetShopProductList(int subCategoryID);
    void SetProductScrollView(const CUtils::ShopProductList& products, bool reset);
    void SetRemainTime(const Shared<CShopProductData>& product);
    Routine CoCheckRemainTIme(Shared<CShopProductData> product);
    Routine CoCompose(Shared<CShopProductData> product);

    Handle<CUITabScrollView> m_ScrollView_PackageTab;
    Handle<CUIShopScrollView> m_ScrollView_Package;
    Handle<CUIShopScrollView> m_ScrollView_Custom;
    Handle<Text> m_TextRemainTime;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    RoutineHandle m_CoCheckTime;
    int m_SubTabIndex = 0;

    REFLECT(CUIGeneralShopPickUp, m_ScrollView_PackageTab, m_ScrollView_Package, m_ScrollView_Custom, m_TextRemainTime)
};
