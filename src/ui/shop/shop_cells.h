#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class CPopupPackageData;
class CShopProductData;
class CUIButton;
class CUIFaceIcon;
class CUIItemThumbnailSlot;
class Image;
class RawImage;
class Text;
struct CProductTemplet;
enum class ITEM_GRADE : int;
enum class PRODUCT_GOODS_TYPE : int;

/// The price button of one product: the price and its currency, or the store's price for money; pressable while the
/// product can be bought, with the time left of a timed one. A press hands the product's id to the holder.
class CUIShopBuyButton : public Behaviour {
public:
    void Setup(const Shared<CShopProductData>& product);
    /// The price alone.
    void Setup(Row<CProductTemplet> product);
    /// The currency icon with a price that the holder words.
    void Setup(Row<CProductTemplet> product, const std::string& priceText);
    void OnClickBuy();

    std::function<void(int productID)> OnClickBuyAction;
    int ProductID() const { return m_ProductID; }

private:
    Routine CoCheckTime(Shared<CShopProductData> product);
    bool CanBuy(const CShopProductData& product) const;

    Handle<Text> m_NameText;
    Handle<Image> m_PriceImage;
    Handle<Text> m_PriceText;
    Handle<CUIButton> m_BuyButton;
    Handle<Node> m_LimitObj;
    Handle<Text> m_LimitTimeText;
    int m_ProductID = 0;
    bool m_bProductAvailable = true;
    /// The wait for the store's prices. The stand-in store knows them all from the start, so nothing waits yet.
    RoutineHandle m_CoFetchProduct;
    RoutineHandle m_CoCheckTime;
    /// The pop-up offer that sells the product, when one does.
    Shared<CPopupPackageData> m_CurrentPackageData;

    REFLECT(CUIShopBuyButton, Optional(m_NameText), m_PriceImage, m_PriceText, Optional(m_BuyButton),
            Optional(m_LimitObj), Optional(m_LimitTimeText), OnClickBuy)
};

/// One product of a shop page: name, what is left of its limit or its discount, tag and ribbon, goods picture, the
/// dimming of what cannot be bought, the hero that it needs, the red dot of a free one and its price. Every field is
/// set on each bind, since the list hands the cell to another product when it scrolls.
class CUIShopScrollCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;
    void Release() override;

    /// The limit line: empty when none is shown.
    static std::string LimitLabel(const CShopProductData& product, bool& frameShown);
    /// The price after the product's own discount, as the cell and the buy popup show it.
    static int DiscountedPrice(const CProductTemplet& product);

private:
    static std::string DiscountCountText(const CShopProductData& product);
    /// The goods' thumbnail; false, with the slot left hidden, for goods without one.
    static bool SetItemThumbnail(const Handle<CUIItemThumbnailSlot>& slot, const CShopProductData& product);
    void SetPrice(const Shared<CShopProductData>& product);
    /// The cell is the product's buy button: a tap on it buys.
    void SetBuyInteractable(bool interactable);
    Routine CoCheckLimitTIme(Shared<CShopProductData> product);

    Handle<Text> m_NameText;
    Handle<Text> m_ResetCountText;
    Handle<Text> m_BuyCostText;
    /// A price line of some templates that the cell leaves as it is.
    Handle<Text> m_PriceText;
    Handle<Text> m_DiscountBeforePriceText;
    Handle<Text> m_DiscountAfterPriceText;
    Handle<RawImage> m_ProductIconImage;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Image> m_BuyIconImages;
    Handle<Node> m_SlotDim;
    Handle<Node> m_RedDotObj;
    Handle<Node> m_LockObj;
    Handle<Text> m_LockText;
    Handle<Node> m_RibbonObj;
    Handle<Text> m_RibbonText;
    Handle<Image> m_TagImage;
    Handle<Node> m_LimitObj;
    Handle<Node> m_BuyButton;
    Handle<CUIShopBuyButton> m_ShopBuyButton;
    Handle<Node> m_ShopBuyDiscountButton;
    Handle<Node> m_LimitTimeObj;
    Handle<Text> m_LimitTimeText;
    Handle<Node> m_LimitTimeObj_02;  ///< the arena goods' countdown
    Handle<Text> m_LimitTimeText_02;
    Handle<Node> m_DiscountRateObj;
    Handle<Text> m_DiscountRateText;
    RoutineHandle m_CoCheckTime;

    REFLECT(CUIShopScrollCell, m_NameText, m_ResetCountText, m_BuyCostText, Optional(m_PriceText),
            m_DiscountBeforePriceText, m_DiscountAfterPriceText, m_ProductIconImage, m_ItemThumbnailSlot,
            m_BuyIconImages, m_SlotDim, m_RedDotObj, m_LockObj, m_LockText, m_RibbonObj, m_RibbonText, m_TagImage,
            m_LimitObj, m_BuyButton, m_ShopBuyButton, m_ShopBuyDiscountButton, Optional(m_LimitTimeObj),
            Optional(m_LimitTimeText), Optional(m_LimitTimeObj_02), Optional(m_LimitTimeText_02), m_DiscountRateObj,
            m_DiscountRateText)
};

/// The product list of every shop page.
class CUIShopScrollView : public CUIReuseScrollView<Shared<CShopProductData>> {
public:
    void Release() override;
    void SelectCell(const Shared<CShopProductData>& product);
    void ClearSelectCells();

    int m_CurrentSelectIndex = -1;

protected:
    /// A cell with a selected look is selected when it shows the product chosen last.
    void InitializeCell(Handle<CUIReuseCell<Shared<CShopProductData>>> cell) override;
    /// A banner or a header of the page's template stands before the cells.
    int IgnoreSiblingIndex() const override { return int(m_IgnoreSiblingObjs.size()); }

private:
    std::vector<Handle<Node>> m_IgnoreSiblingObjs;

    REFLECT(CUIShopScrollView, Optional(m_IgnoreSiblingObjs))
};

/// One product on its own: its name, the purchases left, the pieces held of a hero sold in pieces, the goods in a box
/// of their grade, and the price with its currency mark.
class CUIShopProductSlot : public Behaviour {
public:
    void SetData(const Shared<CShopProductData>& product);
    void SetBox(PRODUCT_GOODS_TYPE goodsType, ITEM_GRADE grade);
    void Release();

    /// The box drawn for goods of that kind and grade: 0 for anything but an item, else the grade's place after it.
    static int BoxIndex(PRODUCT_GOODS_TYPE goodsType, ITEM_GRADE grade);

protected:
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    std::vector<Handle<Node>> m_BoxBg;
    std::vector<Handle<Node>> m_BoxGradient;
    Handle<Text> m_NameText;
    Handle<Text> m_ResetCountText;
    Handle<Text> m_InventoryCountText;
    Handle<Text> m_BuyCostText;
    Handle<Image> m_ThumbnailImage;
    Handle<Node> m_PieceTm;
    std::vector<Handle<Image>> m_BuyImages;
    Handle<Node> m_SlotDim;
    Handle<Node> m_RedDotObj;
    std::string m_strLoadedIcon;
    Handle<CUIFaceIcon> m_FaceIcon;

    REFLECT(CUIShopProductSlot, m_BoxBg, m_BoxGradient, m_NameText, m_ResetCountText, m_InventoryCountText,
            m_BuyCostText, m_ThumbnailImage, m_PieceTm, m_BuyImages, m_SlotDim, m_RedDotObj)
};
