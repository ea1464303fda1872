#pragma once

#include "engine/scene/behaviour.h"
#include "foundation/shop_checks.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CShopProductData;
class CUIPackageBanner;
class CUIProgressBarGroup;
class CUIShopBuyBonusRewardScrollView;
class CUIShopScrollView;
class CUIText;
class Text;

/// One tab of a strip of products: named after the product's banner, or its sub text without one, with its red dot.
/// A tab chosen takes away the product's "New".
class CUIShopTabScrollCell : public CUIReuseCell<Shared<CShopProductData>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;
    void UpdateSelection() override;
    void Release() override { m_CurrentProductData = nullptr; }

    /// The tab's name: the banner's tab name, or the product's sub text.
    static std::string TabName(const CShopProductData& product);

private:
    Handle<Node> m_SelectObject;
    Handle<Node> m_NormalObject;
    Handle<Text> m_TitleText;
    Handle<Node> m_RedDotObj;
    Shared<CShopProductData> m_CurrentProductData;

    REFLECT(CUIShopTabScrollCell, Optional(m_SelectObject), Optional(m_NormalObject), m_TitleText, m_RedDotObj)
};

/// A strip of products with one of them selected; a tap hands the product to `OnClickAction`.
class CUIShopTabScrollView : public CUIReuseScrollView<Shared<CShopProductData>> {
public:
    using CUIReuseScrollView<Shared<CShopProductData>>::SetData;
    /// Nothing is selected until `SelectTab`.
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;
    void SelectTab(const Shared<CShopProductData>& product);

    int SelectedIndex() const { return m_CurrentSelectedIndex; }

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CShopProductData>>> cell) override;

private:
    int m_CurrentSelectedIndex = -1;

    REFLECT(CUIShopTabScrollView)
};

/// The banner of one product, taken from the pool of package banners under a parent and given back before the next.
class ShopBannerSlot {
public:
    /// Shows the product's banner, whose buy button hands the product to `onBuy`; a product without a banner of
    /// its own shows none.
    void Show(const Shared<CShopProductData>& product, const Handle<Node>& parent,
              std::function<void(Shared<CShopProductData>)> onBuy);
    void Return();
    const Handle<CUIPackageBanner>& Banner() const { return m_Banner; }

private:
    Handle<CUIPackageBanner> m_Banner;
};

/// The recommended products one banner at a time, under a tab for each, beside the package tab's purchase bonuses
/// drawn as a list, a count of purchases and a bar of their steps.
class CUIGeneralShopRecommend : public Behaviour {
public:
    void Open(int nTargetProductID, bool bManual);
    void OnOpen() {}
    void Close() { OnClose(); }
    void UpdateTop();
    void OnClickShopProduct(const Shared<CShopProductData>& product);
    void OnClickShopSubTab(int index);
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The recommended products, what can be bought first, then the new, then the rows' order.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all, CUtils::CurrentProductCache& cache);
    /// The purchases of the page's products.
    static int TotalBuyCount(const CUtils::ShopProductList& pageProducts);

    int SelectedTab() const { return m_SubTabIndex; }
    const Handle<CUIPackageBanner>& ShownBanner() const { return m_PackageBannerBoard.Banner(); }

protected:
    void OnCreated() override;
    void OnClose();

private:
    void SetShopData(int nTargetProductID);
    void SetShopProductPage(int nIndex);

    Handle<CUIShopTabScrollView> m_ScrollView_ShopTab;
    Handle<Node> m_PackageRootObj;
    Handle<CUIText> m_RecommandTotalBuyCountText;
    Handle<CUIProgressBarGroup> m_ProgressBarGroup;
    Handle<CUIShopBuyBonusRewardScrollView> m_ScrollView_BuyBonusReward;
    std::vector<int> m_ReceivedBonusRewardIDList;
    ShopBannerSlot m_PackageBannerBoard;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    int m_SubTabIndex = 0;

    REFLECT(CUIGeneralShopRecommend, m_ScrollView_ShopTab, m_PackageRootObj, m_RecommandTotalBuyCountText,
            m_ProgressBarGroup, m_ScrollView_BuyBonusReward)
};

/// The grow packages as banners: a tab for each, and the banner of the chosen one with its steps.
class CUIGeneralShopPackageMissionBanner : public Behaviour {
public:
    void Open(int nTargetProductID, bool bManual);
    void OnOpen() {}
    void Close() { OnClose(); }
    /// The shop's basic top bar.
    void UpdateTop();
    void OnClickShopSubTab(int index);
    void OnClickMissionShopProduct(const Shared<CShopProductData>& product);
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The grow packages that the page lists, in the rows' order.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all, CUtils::CurrentProductCache& cache);

    int SelectedTab() const { return m_SubTabIndex; }
    const Handle<CUIPackageBanner>& ShownBanner() const { return m_PackageBannerBoard.Banner(); }

protected:
    void OnCreated() override;
    void OnClose();

private:
    void SetShopData(int nTargetProductID, bool bManual);
    void SetShopProductPage(int nIndex);

    Handle<CUIShopTabScrollView> m_ScrollView_ShopMissionTab;
    Handle<Node> m_PackageMissionBannerRootObj;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    ShopBannerSlot m_PackageBannerBoard;
    int m_SubTabIndex = 0;

    REFLECT(CUIGeneralShopPackageMissionBanner, m_ScrollView_ShopMissionTab, m_PackageMissionBannerRootObj)
};

/// A page of the offers that the lobby does not show: what can be bought first, then the rows' order,
/// brought round to the offer asked for; an offer is bought through the package purchase.
class CUIGeneralShopPackagePopup : public Behaviour {
public:
    void Open(int nTargetProductID, bool bManual);
    void Close() { OnClose(); }
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The offers that the page holds, in the order they came.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all,
                                                CUtils::CurrentProductCache& groups);
    /// The page's offers as the list shows them.
    static CUtils::ShopProductList Sorted(CUtils::ShopProductList products);

    const CUtils::ShopProductList& Listed() const { return m_Listed; }

protected:
    void OnCreated() override;
    void OnClose();

private:
    void SetShopData(int nTargetProductID);
    static void UpdateTop();
    void SetShopProductPage(int nIndex);

    Handle<CUIShopScrollView> m_ScrollView_Popup;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_Listed;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;

    REFLECT(CUIGeneralShopPackagePopup, m_ScrollView_Popup)
};
