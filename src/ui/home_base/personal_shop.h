#pragma once

#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"

#include <string>

class CPersonalShopProductData;
class CShopProductData;
class CUIButton;
class CUIItemThumbnailSlot;
class CUIShopProductBuyPopup;
class CUIShopScrollView;
class Image;
class Text;

/// One slot of the personal shop: the goods with their discount and price, dimmed once bought, or the lock with the
/// facility upgrade that opens the slot.
class CUIPersonalShopScrollCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;

    /// The name of the shop expansion that opens this slot, or empty when no upgrade does.
    static std::string RequiredEnchantName(int slot);

private:
    Handle<Node> m_Root;
    Handle<Node> m_LockObj;
    Handle<Text> m_RequireEnchantText;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<Node> m_PieceObj;
    Handle<Text> m_ItemNameText;
    Handle<Image> m_PriceIconImage;
    Handle<Text> m_PriceText;
    Handle<Node> m_DiscountObj;
    Handle<Text> m_DiscountRateText;
    Handle<Text> m_DiscountPriceText;
    Handle<Node> m_DimImage;

    REFLECT(CUIPersonalShopScrollCell, m_Root, m_LockObj, m_RequireEnchantText, m_ItemThumbnail, Optional(m_PieceObj),
            m_ItemNameText, m_PriceIconImage, m_PriceText, m_DiscountObj, m_DiscountRateText, m_DiscountPriceText,
            m_DimImage)
};

/// The personal shop over the home base: a few products drawn by the server at a discount, bought one slot at a time;
/// the whole draw is redone for crystals a few times a day, and for free at the daily reset.
class CUIPersonalShop : public CUIWindow {
public:
    void ReqProductData();
    void SetShopPage();
    void OnClickShopItem(Shared<CShopProductData> product);
    void ReqBuyItem(Shared<CShopProductData> product, int count);
    void OnClickRefresh();
    void OnClickFacility();
    void OnClickShopShortcut();
    void OnClickProb();
    void OnClickMoveLimitedPersonalShop();

    /// The redraw button's label: with the paid redraws left, unless there are more than 99.
    static std::string RefreshButtonText(int remaining, int maximum);
    /// The countdown: the hours, minutes and seconds of the span, the days left out.
    static std::string RemainText(TimeSpan remaining);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override {}

private:
    Routine CoReqProductData();
    Routine CheckRefreshTime();
    Routine CoBuy(Shared<CPersonalShopProductData> product, int count);
    Routine CoRefresh(int cost);
    /// The shops' buy popup, which this window takes as its own.
    Handle<CUIShopProductBuyPopup> BuyPopup();

    Handle<CUIShopScrollView> m_ScrollView;
    Handle<CUIButton> m_RefreshButton;
    Handle<Text> m_RefreshButtonText;
    Handle<Text> m_RefreshRemainText;
    Handle<CUIShopProductBuyPopup> m_ShopProductBuyPopup;
    Handle<CUIButton> m_LimitedPersonalShopBtn;
    bool m_IsRefeshLock = false;
    bool m_bRequesting = false;
    RoutineHandle m_CoRefresh;

    REFLECT(CUIPersonalShop, m_ScrollView, m_RefreshButton, m_RefreshButtonText, m_RefreshRemainText,
            m_LimitedPersonalShopBtn, OnClickRefresh, OnClickFacility, OnClickShopShortcut, OnClickProb,
            OnClickMoveLimitedPersonalShop)
};
