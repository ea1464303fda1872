#pragma once

#include "ui/framework/window.h"

class CShopProductData;
class CUIItemThumbnailSlot;
class CUIShopBuyButton;
class RawImage;
class Text;

/// One package before it is bought: its name, picture, tag and contents, one buy button per product, and the legal
/// notes of the language. It answers with the id of the product to buy, and stays open while the purchase runs; its
/// opener closes it. Cancelling answers 0.
class CUIPackageBuyPopup : public PopupWindow, public IWindowResult<int> {
public:
    Shared<WindowResult<int>> Open(std::vector<Shared<CShopProductData>> products);

    void OnClickBuy(int productID);
    void OnClickCancel();
    void OnClickProb();
    void Close() override;

    /// The product that is sold in place of a transcendence pack while the player holds its voucher: the group's
    /// discounted step.
    static Shared<CShopProductData> VoucherReplacement(const CShopProductData& product);

protected:
    void OnOpen() override;

private:
    Handle<Text> m_ProductNameText;
    Handle<RawImage> m_PackageImage;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;
    Handle<Node> m_PropBtn;
    Handle<Text> m_PriceTextNext;
    std::vector<Handle<CUIShopBuyButton>> m_BuyButtons;
    Handle<Node> m_WithdrawalText;
    Handle<Node> m_DiscountObject;
    Handle<Node> m_TagImg;
    Handle<Text> m_TagText;
    std::vector<Shared<CShopProductData>> m_ShopProductDataList;

    REFLECT(CUIPackageBuyPopup, m_ProductNameText, m_PackageImage, m_ItemThumbnailSlots, m_PropBtn, m_PriceTextNext,
            m_BuyButtons, m_WithdrawalText, m_DiscountObject, m_TagImg, m_TagText, OnClickCancel, OnClickProb)
};
