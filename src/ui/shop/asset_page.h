#pragma once

#include "data/enums/shop_enums.h"
#include "features/shop/model/league_bundle.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window_types.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CShopProductData;
class CUIPVPLeagueBundleScroll;
class CUIShopScrollView;
class CUIToggle;
class CUIToggleGroup;
class Text;

/// One tab of a strip of product categories: the category's name, and a red dot while one of its products has one.
class CUIShopCategoryTabScrollCell : public CUIReuseCell<PRODUCT_CATEGORY>, public IReuseCellSelect {
public:
    void UpdateContent(const PRODUCT_CATEGORY& category) override;
    void UpdateSelection() override;
    void Release() override { m_ProductList.clear(); }
    /// The toggle's own report: a tab switched on is a tap.
    void OnClickTab(bool on);

private:
    Handle<CUIToggle> m_TabToggle;
    Handle<Text> m_TitleText;
    Handle<Node> m_RedDotObj;
    CUtils::ShopProductList m_ProductList;

    REFLECT(CUIShopCategoryTabScrollCell, m_TabToggle, m_TitleText, m_RedDotObj, OnClickTab)
};

/// A strip of product categories with one of them selected; a tap hands the category to `OnClickAction`. The tabs'
/// toggles are one group.
class CUIShopCategoryTabScrollView : public CUIReuseScrollView<PRODUCT_CATEGORY> {
public:
    using CUIReuseScrollView<PRODUCT_CATEGORY>::SetData;
    /// Nothing is selected until `SelectTab`.
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;
    void SelectTab(PRODUCT_CATEGORY category);
    /// Brings the selected tab to the front of the strip.
    void MoveTab();

    int SelectedIndex() const { return m_CurrentSelectedIndex; }

protected:
    void InitializeCell(Handle<CUIReuseCell<PRODUCT_CATEGORY>> cell) override;

private:
    Handle<CUIToggleGroup> m_TabToggleGroup;
    int m_CurrentSelectedIndex = -1;

    REFLECT(CUIShopCategoryTabScrollView, m_TabToggleGroup)
};

namespace GeneralShopAssetPVPLeague {

/// The league bundles of the asset page: one for each league, what can still be bought first, then the higher league.
/// A bundle opens the item choice, where one of its products is bought.
class CUIGeneralShopAssetPVPLeague : public Behaviour {
public:
    using BuyCallback = std::function<void(Shared<CShopProductData>, int count)>;

    void Open(const CUtils::ShopProductList& products, bool reset, int targetProductID, BuyCallback onBuy);

    /// One bundle for each sub-category of the league goods that has a row, in the order first met; those with
    /// something to buy first, then the higher `Order` first.
    static std::vector<CUIPVPLeagueBundleData> Bundles(const CUtils::ShopProductList& products);

private:
    Handle<CUIPVPLeagueBundleScroll> m_Scroll;
    BuyCallback m_OnBuy;

    REFLECT(CUIGeneralShopAssetPVPLeague, m_Scroll)
};

}  // namespace GeneralShopAssetPVPLeague

using GeneralShopAssetPVPLeague::CUIGeneralShopAssetPVPLeague;

/// The goods paid with the game's currencies on one page: a strip of their categories, the chosen category's goods,
/// or the league bundles for the league category, with the category's currencies on the top bar.
class CUIGeneralShopAsset : public Behaviour {
public:
    /// The categories of the strip, in its order.
    static const std::vector<PRODUCT_CATEGORY> CATEGORY_LIST;

    /// A category of 0 keeps the one chosen before; a product asked for picks its own category and is centred.
    void Open(PRODUCT_CATEGORY category, int targetProductID);
    void Close();
    void OnClickShopSubTab(PRODUCT_CATEGORY category);
    void OnClickItemSlot(const Shared<CShopProductData>& product);
    void BuyProductItem(const Shared<CShopProductData>& product, int count);

    /// The products of one category that the page lists, those that can be bought first. `groups` is the page's
    /// cache of the product now on sale in each group.
    static CUtils::ShopProductList CategoryProducts(const CUtils::ShopProductList& listed,
                                                    const CUtils::ShopProductList& all, PRODUCT_CATEGORY category,
                                                    CUtils::CurrentProductCache& groups);
    /// The top bar's counters for a category, beyond the shop's basic ones. `demiurge` says whether the page sells
    /// anything for demiurge crystals.
    static std::vector<TOPMENU_MASKTYPE> TopCounters(PRODUCT_CATEGORY category, bool demiurge);

    PRODUCT_CATEGORY Category() const { return m_ProductCategory; }

protected:
    void OnCreated() override;

private:
    void SetShopProductPage(PRODUCT_CATEGORY category);
    void UpdateTop(PRODUCT_CATEGORY category);
    Routine CoBuyProductItem(Shared<CShopProductData> product, int count);

    Handle<CUIShopCategoryTabScrollView> m_TabScrollView;
    Handle<CUIShopScrollView> m_ScrollView;
    Handle<CUIGeneralShopAssetPVPLeague> m_PVPLeague;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    bool m_bResetList = true;
    PRODUCT_CATEGORY m_ProductCategory = PRODUCT_CATEGORY::PC_NORMAL;
    int m_TargetProductID = 0;

    REFLECT(CUIGeneralShopAsset, m_TabScrollView, m_ScrollView, m_PVPLeague)
};
