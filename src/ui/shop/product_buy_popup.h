#pragma once

#include "ui/framework/window.h"

#include <functional>

class CShopProductData;
class CUIButton;
class CUIItemThumbnailSlot;
class Image;
class Slider;
class Text;

/// Confirms the purchase of one product and, for one sold in quantities, how many. It sends nothing: the opener's
/// callback checks the purchase again and sends it.
class CUIShopProductBuyPopup : public PopupWindow {
public:
    using BuyCallback = std::function<void(Shared<CShopProductData>, int count)>;

    void Open(Shared<CShopProductData> product, BuyCallback onBuy);

    void OnClickBuy();
    void OnClickSlider(float value) { UpdateCount(int(value)); }
    void OnClickLeftCount() { UpdateCount(m_nCurrentCount - 1); }
    void OnClickRightCount() { UpdateCount(m_nCurrentCount + 1); }
    void OnClickMinCount() { UpdateCount(1); }
    void OnClickMaxCount() { UpdateCount(m_nMaxCount); }

    /// Whether the count layout is used: a product sold in quantities with at least two left, or without a limit.
    static bool IsSoldInQuantities(const CShopProductData& product);
    /// The most that may be chosen: what the limit leaves, and what the player can pay for, and at least 1.
    static int MaxCount(const CShopProductData& product);

    int CurrentCount() const { return m_nCurrentCount; }
    int MaxCount() const { return m_nMaxCount; }

protected:
    void OnClose() override;

private:
    void SetNormalPopup();
    void SetCountPopup();
    void UpdateCount(int count);

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot2;
    Handle<Node> m_NormalInfo;
    Handle<Text> m_NameText;
    Handle<CUIButton> m_OkButton;
    Handle<Text> m_BuyCostText;
    Handle<Image> m_BuyIconImages;
    Handle<Text> m_MessageText;
    Handle<CUIButton> m_DiscountButton;
    Handle<Image> m_DiscountBuyIconImage;
    Handle<Text> m_DiscountBeforePriceText;
    Handle<Text> m_DiscountAfterPriceText;
    Handle<Text> m_DiscountRemainCountText;
    Handle<Node> m_MultiInfo;
    Handle<CUIItemThumbnailSlot> m_MultiThumbnailSlot;
    Handle<CUIButton> m_MultiOkButton;
    Handle<Text> m_MultiNameText;
    Handle<Text> m_MultiCurrentCountText;
    Handle<Text> m_MultiMessageText;
    Handle<Text> m_MultiCurrentPriceText;
    Handle<Slider> m_MultiCountSlider;
    Handle<Text> m_MultiDiscriptionText;
    Handle<Image> m_MultiBuyIconImages;
    std::vector<Handle<Node>> m_PriceDiscountObjs;
    Handle<Text> m_DiscountRateText;

    BuyCallback m_BuyCallBack;
    Shared<CShopProductData> m_ProductData;
    int m_nCurrentCount = 1;
    int m_nMaxCount = 1;

    REFLECT(CUIShopProductBuyPopup, m_ItemThumbnailSlot, m_ItemThumbnailSlot2, m_NormalInfo, m_NameText, m_OkButton,
            m_BuyCostText, m_BuyIconImages, m_MessageText, m_DiscountButton, m_DiscountBuyIconImage,
            m_DiscountBeforePriceText, m_DiscountAfterPriceText, m_DiscountRemainCountText, m_MultiInfo,
            m_MultiThumbnailSlot, m_MultiOkButton, m_MultiNameText, m_MultiCurrentCountText, m_MultiMessageText,
            m_MultiCurrentPriceText, m_MultiCountSlider, m_MultiDiscriptionText, m_MultiBuyIconImages,
            m_PriceDiscountObjs, m_DiscountRateText, OnClickBuy, OnClickSlider, OnClickLeftCount, OnClickRightCount,
            OnClickMinCount, OnClickMaxCount)
};
