#pragma once

#include "ui/lists/reuse_cell.h"
#include "ui/shop/package_banner.h"

#include <vector>

class CUIDisplayItem;
class CUIItemThumbnailSlot;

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
    Handle<Text> m_DescText;
    std::vector<Shared<CUIDisplayItem>> m_PackageItemList;

    REFLECT(CUIPackagePopupBanner, ItemSlots, Optional(m_LimitCharacterObjects), Optional(m_TagImg),
            Optional(m_DescText))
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
