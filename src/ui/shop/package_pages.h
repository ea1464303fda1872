#pragma once

#include "data/enums/shop_enums.h"
#include "foundation/shop_checks.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CShopProductData;
class CUIPackageBanner;
class CUIItemThumbnailSlot;
class CUIShopBuyButton;
class CUIShopScrollView;
class Image;
class RawImage;
class Text;

/// One package of a package list: its name, what is left of its limit, its tags, the goods inside, its picture, the
/// dimming of what cannot be bought, the red dot of a free one and, for a package sold for money, its price. A period
/// package whose group sells two lengths offers both on buttons of their own.
class CUIShopScrollPackageCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;
    void Release() override;
    virtual void SetLimitCount(const Shared<CShopProductData>& product);

    void OnCellClickDayIndex(int index);
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The limit line of a package: empty when none is written; `shown` says whether its frame is.
    static std::string LimitText(const CShopProductData& product, bool& shown);

    const Shared<CShopProductData>& Product() const { return m_ProductData; }

protected:
    const Handle<Text>& ResetCountText() const { return m_ResetCountText; }

private:
    Handle<Text> m_NameText;
    Handle<Text> m_ResetCountText;
    Handle<RawImage> m_ProductIconImage;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;
    Handle<Node> m_SlotDim;
    Handle<Node> m_RedDotObj;
    Handle<Node> m_RibbonObj;
    Handle<Text> m_RibbonText;
    Handle<Image> m_TagImage;
    Handle<Node> m_LimitObj;
    Handle<CUIShopBuyButton> m_ShopBuyButton;
    Handle<CUIShopBuyButton> m_BuyButtonDay1;
    Handle<CUIShopBuyButton> m_BuyButtonDay7;
    std::vector<Shared<CShopProductData>> m_ProductList;
    Shared<CShopProductData> m_ProductData;

    REFLECT(CUIShopScrollPackageCell, m_NameText, Optional(m_ResetCountText), m_ProductIconImage, m_ItemThumbnailSlots,
            m_SlotDim, Optional(m_RedDotObj), Optional(m_RibbonObj), Optional(m_RibbonText), m_TagImage, m_LimitObj,
            m_ShopBuyButton, Optional(m_BuyButtonDay1), Optional(m_BuyButtonDay7), OnCellClickDayIndex)
};

/// One offer or transcendence pack of the offer list: as the package cell, with a picture of its own for an offer and
/// for the other packs, and the mark of a pack that its voucher sells for less.
class CUIShopScrollPopupCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;
    void Release() override;

    const Shared<CShopProductData>& Product() const { return Data; }

private:
    Handle<Text> m_NameText;
    Handle<Text> m_ResetCountText;
    Handle<RawImage> m_PopupProductIconImage;
    Handle<RawImage> m_TranscendentProductIconImage;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;
    Handle<Node> m_SlotDim;
    Handle<Node> m_RedDotObj;
    Handle<Node> m_RibbonObj;
    Handle<Image> m_TagImage;
    Handle<Node> m_LimitObj;
    Handle<CUIShopBuyButton> m_ShopBuyButton;
    Handle<Node> m_DiscountItemObject;
    Shared<CShopProductData> Data;

    REFLECT(CUIShopScrollPopupCell, m_NameText, Optional(m_ResetCountText), m_PopupProductIconImage,
            m_TranscendentProductIconImage, m_ItemThumbnailSlots, m_SlotDim, Optional(m_RedDotObj),
            Optional(m_RibbonObj), Optional(m_TagImage), Optional(m_LimitObj), m_ShopBuyButton,
            Optional(m_DiscountItemObject))
};

/// One costume or costume set of the costume tabs: its picture, name, price and what is left of its limit, dimmed
/// when it cannot be bought; its preview shows the costume that the package holds.
class CUICostumeShopScrollCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;
    void Preview();

    int CostumeID() const { return m_CostumeID; }
    const Shared<CShopProductData>& Product() const { return m_ProductData; }

private:
    Handle<RawImage> m_ProductTexture;
    Handle<Text> m_NameText;
    Handle<Node> m_DimImage;
    Handle<CUIShopBuyButton> m_ShopBuyButton;
    Handle<Node> m_LimitObj;
    Handle<Text> m_ResetCountText;
    int m_CostumeID = 0;
    Shared<CShopProductData> m_ProductData;

    REFLECT(CUICostumeShopScrollCell, m_ProductTexture, m_NameText, m_DimImage, m_ShopBuyButton, m_LimitObj,
            m_ResetCountText, Preview)
};

/// The costume and costume set tabs: what can be bought first, then the new, then the table's order. A costume is
/// bought through the package purchase; a product asked for is centred and offered at once.
class CUIGeneralShopCostumePageItem : public Behaviour {
public:
    void Open(PRODUCT_CATEGORY category, int targetProductID, bool manual);
    /// The page draws itself when its products arrive, not when it is shown.
    void OnOpen() {}
    void Close();
    void OnClose();
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The page's products: the valid ones of that category, those that can be bought first.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all, PRODUCT_CATEGORY category);
    /// The order of the list: what can be bought, then what is new, then the rows' order.
    static CUtils::ShopProductList ListOrder(const CUtils::ShopProductList& pageProducts);
    const CUtils::ShopProductList& Listed() const { return m_CurrentPageProductList; }

protected:
    void OnCreated() override;

private:
    void SetShopData(int targetProductID);
    static void UpdateTop();
    void SetShopProductPage();

    Handle<CUIShopScrollView> m_ScrollView_Costume;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    bool m_bResetList = true;
    int m_nTargetID = 0;

    REFLECT(CUIGeneralShopCostumePageItem, m_ScrollView_Costume)
};

/// The package list of the special, seasonal and equipment tabs: what can be bought first, then the new, then the
/// table's order; a package is bought through the package purchase.
class CUIGeneralShopPackagePageItem : public Behaviour {
public:
    void Open(std::vector<PRODUCT_CATEGORY> categories, int targetProductID, bool manual);
    void Close();
    void OnClose();
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The packages of those categories that the page lists, in its order; `groups` caches each chain's current step.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all,
                                                const std::vector<PRODUCT_CATEGORY>& categories,
                                                CUtils::CurrentProductCache& groups);
    const CUtils::ShopProductList& Listed() const { return m_CurrentPageProductList; }
    /// The top bar of the shop's package pages.
    static void UpdateTop();

protected:
    void OnCreated() override;

private:
    void SetShopData(int targetProductID);

    Handle<CUIShopScrollView> m_ScrollView;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    std::vector<PRODUCT_CATEGORY> m_Categories;

    REFLECT(CUIGeneralShopPackagePageItem, m_ScrollView)
};

/// The offers of the shop's offer tab, which open in the offer popup, and the transcendence packs, bought through the
/// package purchase at the price that the player's voucher gives.
class CUIGeneralShopPopupPackagePageItem : public Behaviour {
public:
    void Open(PRODUCT_CATEGORY category, int targetProductID, bool manual);
    void Close();
    void OnClose();
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all, PRODUCT_CATEGORY category,
                                                CUtils::CurrentProductCache& groups);
    const CUtils::ShopProductList& Listed() const { return m_CurrentPageProductList; }

protected:
    void OnCreated() override;

private:
    void SetShopData(int targetProductID);
    static void UpdateTop();

    Handle<CUIShopScrollView> m_ScrollView;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    PRODUCT_CATEGORY m_eProductCategory = PRODUCT_CATEGORY::PC_POPUP;

    REFLECT(CUIGeneralShopPopupPackagePageItem, m_ScrollView)
};

/// A cell of the recommend page: the banner of one product.
class CUIGeneralShopRecommendPageScrollCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;
    void Release() override;

private:
    Handle<CUIPackageBanner> m_PackageBanner;

    REFLECT(CUIGeneralShopRecommendPageScrollCell, m_PackageBanner)
};

class CUIGeneralShopBuyCountReward;
class CUIShopBuyBonusRewardScrollView;

class CUIGeneralShopRecommendPageScrollView : public CUIReuseScrollView<Shared<CShopProductData>> {
protected:
    /// A tap on a banner hands its product to the list's click action.
    void InitializeCell(Handle<CUIReuseCell<Shared<CShopProductData>>> cell) override;

    REFLECT(CUIGeneralShopRecommendPageScrollView)
};

/// The page of the recommended category's package tab: the recommended products and the current packages, as banners.
class CUIGeneralShopRecommendPageItem : public Behaviour {
public:
    void Open(int targetProductID, bool manual);
    void Close();
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The recommended products that may be shown, and each package chain's current step: what can be bought first,
    /// then what is new, then in the rows' order.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all,
                                                CUtils::CurrentProductCache& groups);
    /// The purchases that the tab's bonuses count: those of every recommended product and package, in their periods.
    static int64_t TotalBuyCount(const CUtils::ShopProductList& all);

protected:
    void OnCreated() override;

private:
    void SetShopData(int targetProductID);
    void OnClose();
    static void UpdateTop();

    Handle<CUIGeneralShopRecommendPageScrollView> m_GoodsScrollView;
    Handle<CUIGeneralShopBuyCountReward> m_GeneralShopBuyCountReward;
    Handle<CUIShopBuyBonusRewardScrollView> m_ScrollView_BuyBonusReward;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;

    REFLECT(CUIGeneralShopRecommendPageItem, m_GoodsScrollView, m_GeneralShopBuyCountReward,
            m_ScrollView_BuyBonusReward)
};
