#pragma once

#include "ui/framework/window.h"

#include <cstdint>
#include <functional>

class CItem;
class CPersonalShopProductData;
class CShopProductData;
class CUIButton;
class CUIFaceIcon;
class CUIItemThumbnailSlot;
class Image;
class Slider;
class Text;

/// What the shops hand the buy popup: the product, a discount that the opening shop grants on it over the product's
/// own, the exact item on sale when it carries options of its own, and what to do once the player confirms.
struct CUIShopProductBuyPopupData {
    using BuyCallback = std::function<void(Shared<CShopProductData>, int count)>;

    Shared<CShopProductData> m_ProductData;
    uint8_t m_DiscountRate = 0;  ///< In per cent; 0 grants none.
    Shared<CItem> m_CItem;
    BuyCallback m_PreBuyCallBack;
    BuyCallback m_BuyEndCallBack;
};

/// Fills a `CUIShopProductBuyPopupData` one setter at a time.
class CUIShopProductBuyPopupDataBuilder {
public:
    CUIShopProductBuyPopupDataBuilder& SetProductData(Shared<CShopProductData> product) {
        m_PopupData->m_ProductData = std::move(product);
        return *this;
    }
    CUIShopProductBuyPopupDataBuilder& SetDiscountRate(uint8_t rate) {
        m_PopupData->m_DiscountRate = rate;
        return *this;
    }
    CUIShopProductBuyPopupDataBuilder& SetCItem(Shared<CItem> item) {
        m_PopupData->m_CItem = std::move(item);
        return *this;
    }
    CUIShopProductBuyPopupDataBuilder& SetEndBuyCallBack(CUIShopProductBuyPopupData::BuyCallback onBuy) {
        m_PopupData->m_BuyEndCallBack = std::move(onBuy);
        return *this;
    }
    Shared<CUIShopProductBuyPopupData> Build() const { return m_PopupData; }

private:
    Shared<CUIShopProductBuyPopupData> m_PopupData = MakeShared<CUIShopProductBuyPopupData>();
};

/// Confirms the purchase of one product and, for one sold in quantities, how many. It sends nothing: the opener's
/// callback checks the purchase again and sends it.
class CUIShopProductBuyPopup : public PopupWindow {
public:
    using BuyCallback = std::function<void(Shared<CShopProductData>, int count)>;

    /// The shops' road: the data's discount shows beside the price, and its item stands for the item goods.
    void Open(const Shared<CUIShopProductBuyPopupData>& data);
    /// The road of the other features' shops and point purchases.
    void Open(Shared<CShopProductData> product, BuyCallback onBuy);
    /// The personal shop's road: its product's price is already discounted, and it is bought one at a time.
    void Open(Shared<CPersonalShopProductData> product, BuyCallback onBuy);

    void OnClickBuy();
    void OnClickSlider(float value) { UpdateCount(int(value)); }
    void OnClickLeftCount() { UpdateCount(m_nCurrentCount - 1); }
    void OnClickRightCount() { UpdateCount(m_nCurrentCount + 1); }
    void OnClickMinCount() { UpdateCount(1); }
    void OnClickMaxCount() { UpdateCount(m_nMaxCount); }

    /// Whether the count layout is used: a product sold in quantities with at least two left, or without a limit.
    static bool IsSoldInQuantities(const CShopProductData& product);
    /// The most that may be chosen: what the limit leaves, and what the player can pay for, and at least 1. A
    /// bingo point product opened from its board offers no more than the points still worth buying.
    static int MaxCount(const CShopProductData& product, bool bingoPoints = false);
    /// What the buy limit leaves: for pieces, what the hero can still use. 64 bits, as a limit of none is large.
    static int64_t GetLimitCount(const CShopProductData& product);

    int CurrentCount() const { return m_nCurrentCount; }
    /// The slot that shows the goods in the layout open now.
    const Handle<CUIItemThumbnailSlot>& ItemSlot() const {
        return m_MultiInfo && m_MultiInfo->IsActive() ? m_MultiThumbnailSlot : m_ItemThumbnailSlot;
    }
    int MaxCount() const { return m_nMaxCount; }

protected:
    void OnClose() override;

private:
    void SetNormalPopup();
    void SetCountPopup();
    void SetPrice();
    void UpdateCount(int count);
    void Open(Shared<CShopProductData> product, BuyCallback onBuy, Shared<CUIShopProductBuyPopupData> data,
              bool personalShop);
    void SetItemThumbnail(const Handle<CUIItemThumbnailSlot>& slot);
    void SetItemThumbnail2(const Handle<CUIItemThumbnailSlot>& slot);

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
    Handle<Text> m_DiscountPriceText;

    BuyCallback m_BuyCallBack;
    Shared<CShopProductData> m_ProductData;
    /// What the shops' road gave; none on the other roads.
    Shared<CUIShopProductBuyPopupData> m_OpenData;
    std::string m_strLoadedIcon;
    Handle<CUIFaceIcon> m_FaceIcon;
    int m_nCurrentCount = 1;
    int m_nMaxCount = 1;
    int m_nPriceValue = 0;  ///< the unit price of the count layout
    bool m_bPersonalShop = false;

    REFLECT(CUIShopProductBuyPopup, m_ItemThumbnailSlot, m_ItemThumbnailSlot2, m_NormalInfo, m_NameText, m_OkButton,
            m_BuyCostText, m_BuyIconImages, m_MessageText, m_DiscountButton, m_DiscountBuyIconImage,
            m_DiscountBeforePriceText, m_DiscountAfterPriceText, m_DiscountRemainCountText, m_MultiInfo,
            m_MultiThumbnailSlot, m_MultiOkButton, m_MultiNameText, m_MultiCurrentCountText, m_MultiMessageText,
            m_MultiCurrentPriceText, m_MultiCountSlider, m_MultiDiscriptionText, m_MultiBuyIconImages,
            m_PriceDiscountObjs, m_DiscountRateText, Optional(m_DiscountPriceText), OnClickBuy, OnClickSlider,
            OnClickLeftCount, OnClickRightCount, OnClickMinCount, OnClickMaxCount)
};
