#pragma once

#include "data/enums/shop_enums.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window.h"

#include <vector>

class CShopProductData;
class CUIPolicyCommon;
class CUIShopScrollView;
class CUITabScrollView;
class Text;
struct CProductSubCategoryTemplet;

/// The goods of the event dungeons, one tab for each event that the products of the tab's category name. A timed
/// event's end date stands in the host's policy bar; an always-open event loses its tab once the player has finished
/// it. The selected tab is kept while the host only hides the page.
class CUIGeneralShopEventPageItem : public Behaviour {
public:
    void Open(int subTabIndex, int targetProductID, PRODUCT_CATEGORY category, Handle<CUIPolicyCommon> policyBar,
              bool manual);
    void Close();
    void OnClose() { Close(); }
    void OnClickShopSubTab(int subCategoryID);
    void OnClickItemSlot(const Shared<CShopProductData>& product);
    void BuyProductItem(const Shared<CShopProductData>& product, int count);

    /// The tabs' sub-categories in order, without those of the always-open events that the player has finished.
    static std::vector<int> GetSubCategoryIDList(const std::vector<Row<CProductSubCategoryTemplet>>& rows,
                                                 CUtils::CurrentProductCache& cache);

    int SelectedTab() const { return m_SubTabIndex; }
    const CUtils::ShopProductList& Listed() const { return m_CurrentSubCategortProductList; }

protected:
    void OnCreated() override;

    /// The end date of the selected tab's event, or an empty text for none: here in the host's policy bar.
    virtual void SetEndDate(const std::string& text);

private:
    void SetShopData(int subTab, int target);
    void SetShopProductPage(int target);
    void UpdateTop();
    Routine CoBuyProductItem(Shared<CShopProductData> product, int count);

    Handle<CUITabScrollView> m_ScrollView_PackageTab;
    Handle<CUIShopScrollView> m_ScrollView;
    Handle<CUIWindow> m_LockWindow;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_CurrentSubCategortProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    PRODUCT_CATEGORY m_eCategory = PRODUCT_CATEGORY::PC_EVENT_1;
    bool m_bResetList = true;
    int m_SubTabIndex = 0;
    Handle<CUIPolicyCommon> m_PolicyCommon;

    REFLECT(CUIGeneralShopEventPageItem, m_ScrollView_PackageTab, m_ScrollView, Optional(m_LockWindow))
};

/// The event goods of the timed events as a page that writes its event's end date on its own line, for a host
/// without a policy bar.
class CUIGeneralShopEvent : public CUIGeneralShopEventPageItem {
public:
    void Open(int subTabIndex, int targetProductID, bool manual) {
        CUIGeneralShopEventPageItem::Open(subTabIndex, targetProductID, PRODUCT_CATEGORY::PC_EVENT_1, {}, manual);
    }
    /// Nothing to do beyond `Open`.
    void OnOpen() {}

protected:
    void SetEndDate(const std::string& text) override;

private:
    Handle<Text> m_TextRemainTime;

    REFLECT(CUIGeneralShopEvent, m_TextRemainTime)
};
