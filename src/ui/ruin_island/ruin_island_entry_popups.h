/*
 * Declares the two purchase popups of the island and the data that the subscription popup is
 * opened with. Callers gather a product and its list in the builder and pass the result to Open;
 * the exploration popup needs only an order id. Each popup keeps the handle of its running
 * purchase so that a new click replaces it.
 */
#pragma once

#include "foundation/shop_checks.h"
#include "ui/framework/window.h"

class CShopProductData;
class CUIButton;
class CUIItemThumbnailSlot;
class CUIShopBuyButton;
class Text;

/// The subscription products of the general shop that are on sale and paid day by day.
CUtils::ShopProductList RuinIslandSubscriptionList();

/// One more exploration today, bought through the order that sells it.
class CUIExplorationBuyCountPopup : public PopupWindow {
public:
    // Stores the order id, which OnClickOk relies on later; an unknown id still opens the popup,
    // with buying disabled.
    void Open(int orderID);
    void OnClickOk();

protected:
    // Forgets the order, so a later purchase needs Open to name it again.
    void OnClose() override { m_ExplorationOrderTempletID = 0; }

private:
    Routine CoRequest();

    Handle<Text> m_BuyCountText;
    Handle<Node> m_BuyCountInfo;
    // Shown in place of the count and price while the event buff is active, together with
    // m_OkCloseBtn.
    Handle<Node> m_BuyCountPackText;
    Handle<CUIButton> m_OkBtn;
    Handle<Node> m_CloseBtn;
    Handle<Node> m_OkCloseBtn;
    Handle<CUIItemThumbnailSlot> m_CUIItemThumbnailSlot;
    int m_ExplorationOrderTempletID = 0;
    RoutineHandle m_CoReqeust;

    REFLECT(CUIExplorationBuyCountPopup, m_BuyCountText, m_BuyCountInfo, m_BuyCountPackText, m_OkBtn, m_CloseBtn,
            m_OkCloseBtn, m_CUIItemThumbnailSlot, OnClickOk)
};

struct CUIRuinIslandSubScribeBuyPopupData {
    Shared<CShopProductData> m_ProductData;
    CUtils::ShopProductList m_ProductList;
};

// The setters return the builder itself for chaining, and Build hands out a copy, so one builder
// can serve several times.
class CUIRuinIslandSubScribeBuyPopupDataBuilder {
public:
    CUIRuinIslandSubScribeBuyPopupDataBuilder& SetProductData(Shared<CShopProductData> product) {
        m_SubScribeBuyPopupData.m_ProductData = std::move(product);
        return *this;
    }
    CUIRuinIslandSubScribeBuyPopupDataBuilder& SetProductListData(const CUtils::ShopProductList& list) {
        m_SubScribeBuyPopupData.m_ProductList = list;
        return *this;
    }
    CUIRuinIslandSubScribeBuyPopupData Build() const { return m_SubScribeBuyPopupData; }

    CUIRuinIslandSubScribeBuyPopupData m_SubScribeBuyPopupData;
};

/// The island's subscription: what it gives each day, and the days left of one already bought.
class CUIRuinIslandSubScribeBuyPopup : public PopupWindow {
public:
    void Open(CUIRuinIslandSubScribeBuyPopupData data);
    void OnClickBuy(int productID);

private:
    Routine CoBuy();

    // Filled in list order; null entries are skipped and still use up their index.
    std::vector<Handle<CUIItemThumbnailSlot>> ItemThumbnailSlots;
    Handle<Text> m_TitleText;
    Handle<Text> m_DescText;
    Handle<CUIShopBuyButton> m_ShopBuyBtn;
    // Visible only with at least one whole day left.
    Handle<Text> m_RemainText;
    CUIRuinIslandSubScribeBuyPopupData m_Data;
    RoutineHandle m_CoBuy;

    REFLECT(CUIRuinIslandSubScribeBuyPopup, ItemThumbnailSlots, m_TitleText, m_DescText, m_ShopBuyBtn, m_RemainText)
};
