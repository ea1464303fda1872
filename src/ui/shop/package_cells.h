#pragma once

#include "data/table.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/shop/package_banner.h"

#include <functional>

#include <vector>

class CUIDisplayItem;
class CUIItemThumbnailSlot;
class CUIPackageLevel;
class RawImage;

/// The banner of an offer popup: besides the frame, the goods inside, the value tag, the description and, for a
/// transcendence pack that gives many pieces, the notice that says so.
class CUIPackagePopupBanner : public CUIPackageBanner {
public:
    void SetData(Shared<CShopProductData> product) override;

    /// Whether a transcendence pack gives enough pieces of one hero for its notice.
    static bool ShowsPieceNotice(const CProductTemplet& product);

private:
    std::vector<Handle<CUIItemThumbnailSlot>> ItemSlots;
    std::vector<Handle<Node>> m_LimitCharacterObjects;
    Handle<Image> m_TagImg;
    /// The offer's own tag line, which takes the place of the plain banner's.
    Handle<Text> m_TagText;
    Handle<Text> m_DescText;
    std::vector<Shared<CUIDisplayItem>> m_PackageItemList;

    REFLECT(CUIPackagePopupBanner, ItemSlots, Optional(m_LimitCharacterObjects), Optional(m_TagImg),
            Optional(m_TagText), Optional(m_DescText))
};

/// A title that shows a product's name.
class CUIPackageRecommandCommon : public Behaviour {
public:
    void SetData(int productID);

private:
    Handle<Text> m_TitleText;

    REFLECT(CUIPackageRecommandCommon, m_TitleText)
};

/// A tab of a strip of product sub-categories: the sub-category's name, its red dot while one of its products wants
/// one, and its mark while selected. Selecting it counts the new products on it as seen.
class CUIShopPackageTabScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& subCategoryID) override;
    void UpdateSelection() override;
    void Release() override { m_CurrentProductList.clear(); }

private:
    void ShowRedDot();

    Handle<Node> m_SelectObject;
    Handle<Node> m_NormalObject;
    Handle<Text> m_TitleText;
    Handle<Node> m_RedDotObj;
    std::vector<Shared<CShopProductData>> m_CurrentProductList;

    REFLECT(CUIShopPackageTabScrollCell, Optional(m_SelectObject), Optional(m_NormalObject), m_TitleText, m_RedDotObj)
};

/// One thumbnail for each thing that a package holds.
class CUIShopDisplayItemScrollCell : public CUIReuseCell<Shared<CUIDisplayItem>> {
public:
    void UpdateContent(const Shared<CUIDisplayItem>& item) override;
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;

    REFLECT(CUIShopDisplayItemScrollCell, m_ItemThumbnailSlot)
};

class CUIShopDisplayItemScrollView : public CUIReuseScrollView<Shared<CUIDisplayItem>> {
    REFLECT(CUIShopDisplayItemScrollView)
};

/// A number of a list of numbers, marked while it is the chosen one.
class CUIIntSelectScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& value) override;
    void UpdateSelection() override;

private:
    Handle<Text> m_Text;
    Handle<Node> m_SelectObject;

    REFLECT(CUIIntSelectScrollCell, m_Text, m_SelectObject)
};

class CUIIntSelectScrollView : public CUIReuseScrollView<int> {
public:
    void SetSelect(int value);
    int Selected() const { return m_nSelectInt; }

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    int m_nSelectInt = 0;

    REFLECT(CUIIntSelectScrollView)
};

/// A package told in words: its name, a line for each thing inside, the purchases left, the price and whether it can
/// be bought now.
class CUIPackageScrollCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;

    /// The lines of the package's contents, or the goods and their amount for a product that is not a package.
    static std::string ContentsText(const CProductTemplet& row);
    /// The purchases left out of the limit, in the words of the reset kind; empty without a reset.
    static std::string LimitText(const CShopProductData& product);
    /// The price as the cell writes it; `showIcon` tells whether the currency mark goes beside it.
    static std::string PriceText(const CProductTemplet& row, bool& showIcon);

private:
    Handle<Text> m_PackageNameText;
    Handle<Text> m_PackageDescText;
    Handle<Text> m_ResetCountText;
    Handle<Text> m_BuyCostText;
    Handle<RawImage> m_PackageImage;
    Handle<Image> m_BuyIconImages;
    Handle<Node> m_SlotDimObject;
    Handle<Node> m_RedDotObj;
    Shared<CShopProductData> m_CurrentProductData;

    REFLECT(CUIPackageScrollCell, m_PackageNameText, m_PackageDescText, m_ResetCountText, m_BuyCostText,
            Optional(m_PackageImage), m_BuyIconImages, m_SlotDimObject, Optional(m_RedDotObj))
};

/// The steps of a package sold one after the other: a mark for each, what the chosen step holds and a buy button.
/// The name and price stay those of the product it was given.
class CUIPackageStepUp : public Behaviour {
public:
    void SetData(int productID, std::function<void()> buy);
    void OnClickStep(int index);
    void OnClickBuy();

    int ChosenStep() const { return m_CurrentPackageNum; }
    const std::vector<Shared<CUIDisplayItem>>& StepItems() const { return packageItemList; }

private:
    void ShowStep(int index);

    Handle<RawImage> m_PackageImage;
    Handle<Text> m_PackageNameText;
    Handle<Text> m_BuyCostText;
    Handle<Image> m_BuyIconImages;
    Handle<CUIShopDisplayItemScrollView> m_ItemScrollView;
    std::vector<Handle<Node>> m_StepObjects;
    std::vector<Shared<CUIDisplayItem>> packageItemList;
    RowList<CProductTemplet> packageStepList;
    std::function<void()> m_BuyAction;
    int m_CurrentPackageNum = 0;

    REFLECT(CUIPackageStepUp, Optional(m_PackageImage), m_PackageNameText, m_BuyCostText, m_BuyIconImages,
            m_ItemScrollView, m_StepObjects, OnClickStep, OnClickBuy)
};

/// A row of a list of package banners, holding the banner kinds that a row may show.
class CUIPackageBannerScrollCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override { m_Info = product; }
    void OnClickBuy();

    std::function<void(Shared<CShopProductData>)> OnClickBuyAction;

private:
    Handle<CUIPackageRecommandCommon> m_Common;
    Handle<CUIPackageRecommandCommon> m_CommonRecruit;
    Handle<CUIPackageLevel> m_level;
    Handle<CUIPackageStepUp> m_StepUp;
    std::vector<Handle<Node>> m_SubObjects;
    Shared<CShopProductData> m_Info;

    REFLECT(CUIPackageBannerScrollCell, Optional(m_Common), Optional(m_CommonRecruit), Optional(m_level),
            Optional(m_StepUp), Optional(m_SubObjects))
};

class CUIPackageBannerScrollView : public CUIReuseScrollView<Shared<CShopProductData>> {
public:
    std::function<void(Shared<CShopProductData>)> OnClickBuy;

    REFLECT(CUIPackageBannerScrollView)
};
