#pragma once

#include "data/enums/shop_enums.h"
#include "features/shop/model/league_bundle.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CShopProductData;
class CUIButton;
class CUIItemThumbnailSlot;
class CUIShopScrollView;
class CUITabScrollView;
class RawImage;
class Text;
struct CProductSubCategoryTemplet;

/// One league bundle: its name and banner, the first goods of its products, and a button that opens the bundle while
/// anything of it can still be bought.
class CUIPVPLeagueBundleScrollCell : public CUIReuseCell<CUIPVPLeagueBundleData> {
public:
    void UpdateContent(const CUIPVPLeagueBundleData& bundle) override;

private:
    Handle<Text> m_TitleText;
    Handle<RawImage> m_ItemIamge;
    std::vector<Handle<CUIItemThumbnailSlot>> m_Product;
    Handle<CUIButton> m_ProductButton;
    Handle<Text> m_ProductButtonText;
    Handle<Node> m_DimObj;
    CUIPVPLeagueBundleData m_data;

    REFLECT(CUIPVPLeagueBundleScrollCell, m_TitleText, m_ItemIamge, m_Product, m_ProductButton, m_ProductButtonText,
            m_DimObj)
};

class CUIPVPLeagueBundleScroll : public CUIReuseScrollView<CUIPVPLeagueBundleData> {
    REFLECT(CUIPVPLeagueBundleScroll)
};

/// The arena goods, a tab for each of their sub-categories. The league sub-categories share one tab, which lists a
/// bundle for each league; a bundle opens the item choice, where one of its products is picked and bought. The
/// selected tab is kept while the host only hides the page.
class CUIGeneralShopPVPLeaugePageItem : public Behaviour {
public:
    void Open(bool resetList, int targetProductID);
    void OnClickShopSubTab(int subCategoryID);
    void OnClickItemSlot(const Shared<CShopProductData>& product);
    void OnClickBundle(const CUIPVPLeagueBundleData& bundle);
    void BuyProductItem(const Shared<CShopProductData>& product, int count);

    /// The tabs' rows: the league sub-categories give way to the first row of the league tab's group; by `Order`.
    static std::vector<Row<CProductSubCategoryTemplet>> TabRows(const CUtils::ShopProductList& products);
    /// One bundle for each league sub-category of the products, in the order met; those with something buyable
    /// first, then the higher league first.
    static std::vector<CUIPVPLeagueBundleData> Bundles(const CUtils::ShopProductList& products);

    int SelectedTab() const { return m_SubTabIndex; }
    const CUtils::ShopProductList& Listed() const { return m_CurrentSubCategortProductList; }

protected:
    void OnCreated() override;

private:
    void SetShopData(int target);
    void SetShopProductPage(int target);
    void InitList(const CUtils::ShopProductList& products, bool reset, int target);
    void UpdateTop();
    Routine CoBuyProductItem(Shared<CShopProductData> product, int count);

    Handle<CUITabScrollView> m_TabScroll;
    Handle<CUIShopScrollView> m_CommonShopScroll;
    Handle<CUIPVPLeagueBundleScroll> m_PVPScroll;
    Handle<Node> m_PVPImage;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_CurrentSubCategortProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    int m_SubTabIndex = 0;
    bool m_bResetList = false;

    REFLECT(CUIGeneralShopPVPLeaugePageItem, m_TabScroll, m_CommonShopScroll, m_PVPScroll, m_PVPImage)
};
