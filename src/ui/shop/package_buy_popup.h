#pragma once

#include "ui/framework/window.h"

#include <vector>

class CShopProductData;
class CTweenGroupPlayer;
class CUIButton;
class CUIDisplayItemScrollView;
class CUIItemThumbnailSlot;
class CUIShopBuyButton;
class Image;
class RawImage;
class Text;
class Texture;

/// One package before it is bought: its name, picture, tag and contents, one buy button per product, and the legal
/// notes of the language. It answers with the id of the product to buy, and stays open while the purchase runs; its
/// opener closes it. Cancelling answers 0.
class CUIPackageBuyPopup : public PopupWindow, public IWindowResult<int> {
public:
    Shared<WindowResult<int>> Open(std::vector<Shared<CShopProductData>> products);

    void OnClickBuy(int productID);
    void OnClickCancel();
    void OnClickProb();
    void OnClickOrderCancellationBtn() { Show(m_OrderCancellationObject, true); }
    void CloseOrderCancellationBtn() { Show(m_OrderCancellationObject, false); }
    void OnClickJapanPolicyBtn(int index) { ShowJapanPolicy(index, true); }
    void CloseJapanPolicyBtn(int index) { ShowJapanPolicy(index, false); }
    void Close() override;
    void Release() override;

    /// Whether the pack shown is a transcendence pack whose voucher the player does not hold.
    bool HasDiscountWithoutVoucher() const { return m_bHaveDiscountNoHaveItem; }

    /// The product that is sold in place of a transcendence pack while the player holds its voucher: the group's
    /// discounted step.
    static Shared<CShopProductData> VoucherReplacement(const CShopProductData& product);

protected:
    void OnOpen() override;
    void OnClose() override;
    /// The step of a transcendence pack that its voucher buys, if the shop sells it.
    static Shared<CShopProductData> DiscountedStep(int groupID);

private:
    static void Show(const Handle<Node>& node, bool shown) {
        if (node) node->SetActive(shown);
    }
    void ShowJapanPolicy(int index, bool shown);
    /// The odds button, for a package that holds a random box.
    void SetPropBtn();

    Handle<Node> m_PackagePopupObject;
    Handle<Node> m_OrderCancellationObject;
    std::vector<Handle<Node>> m_JapanPolicyObjects;
    std::vector<Handle<CUIButton>> m_ButtonsJapanPolicy;
    Handle<Text> m_ProductNameText;
    /// The remaining-time and price lines are the template's own: the popup leaves them as they are.
    Handle<Node> m_RemainTimeObj;
    Handle<Text> m_RemainTimeText;
    Handle<Image> m_PriceImage;
    Handle<Text> m_PriceText;
    Handle<RawImage> m_PackageImage;
    Handle<CUIDisplayItemScrollView> m_ScrollView;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;
    Handle<Node> m_PropBtn;
    Handle<Text> m_PriceTextNext;
    std::vector<Handle<CUIShopBuyButton>> m_BuyButtons;
    Handle<Node> m_WithdrawalText;
    Handle<Node> m_DiscountObject;
    Handle<Node> m_TagImg;
    Handle<Text> m_TagText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    std::vector<Shared<CShopProductData>> m_ShopProductDataList;
    bool m_bHaveDiscountNoHaveItem = false;
    int m_nDiscountItemID = 0;
    /// The remaining-time line's state; the line shows what its template holds, so these stay empty.
    Shared<Texture> m_ProductTexture;
    DateTime m_RemainTime;
    RoutineHandle m_TimeCheckCorutin;

    REFLECT(CUIPackageBuyPopup, Optional(m_PackagePopupObject), Optional(m_OrderCancellationObject),
            Optional(m_JapanPolicyObjects), Optional(m_ButtonsJapanPolicy), m_ProductNameText,
            Optional(m_RemainTimeObj), Optional(m_RemainTimeText), Optional(m_PriceImage), Optional(m_PriceText),
            m_PackageImage, Optional(m_ScrollView), m_ItemThumbnailSlots, m_PropBtn, m_PriceTextNext, m_BuyButtons,
            m_WithdrawalText, m_DiscountObject, m_TagImg, m_TagText, Optional(m_TweenGroupPlayer), OnClickCancel,
            OnClickProb, OnClickOrderCancellationBtn, CloseOrderCancellationBtn, OnClickJapanPolicyBtn,
            CloseJapanPolicyBtn)
};
