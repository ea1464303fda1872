#pragma once

#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <string>

class AudioSource;
class CLimitedPersonalShopProductData;
class CShopProductData;
class CUIButton;
class CUIItemThumbnailSlot;
class CUIShopProductBuyPopup;
class CUILobbyLimitedPersonalShop;
class Image;
class Text;
struct CLimitedProductLevelTemplet;
struct CLimitedProductTemplet;

/// One slot of the limited shop: the goods at the server's discount, or the grade that opens the slot.
class CUILimitedPersonalShopScrollCell : public CUIReuseCell<Shared<CLimitedPersonalShopProductData>> {
public:
    void UpdateContent(const Shared<CLimitedPersonalShopProductData>& product) override;
    void OnClickInfo();

    /// The lock's line: the name of the first grade, by level, that opens the slot.
    static std::string LockText(int slot);
    /// The product group's extra line, or empty.
    static std::string SubText(const CShopProductData& product);

private:
    Handle<Node> m_Root;
    Handle<Node> m_LockObj;
    Handle<Text> m_RequireEnchantText;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_PieceObj;
    Handle<Text> m_ItemNameText;
    Handle<Image> m_PriceIconImage;
    Handle<Text> m_PriceText;
    Handle<Node> m_DiscountObj;
    Handle<Text> m_DiscountRateText;
    Handle<Text> m_DiscountPriceText;
    Handle<Node> m_DimImage;
    Handle<CUIButton> m_InfoBtn;
    Shared<CLimitedPersonalShopProductData> m_Data;

    REFLECT(CUILimitedPersonalShopScrollCell, m_Root, m_LockObj, m_RequireEnchantText, m_ItemThumbnailSlot,
            Optional(m_PieceObj), m_ItemNameText, m_PriceIconImage, m_PriceText, m_DiscountObj, m_DiscountRateText,
            m_DiscountPriceText, m_DimImage, m_InfoBtn, OnClickInfo)
};

class CUILimitedPersonalShopScrollView : public CUIReuseScrollView<Shared<CLimitedPersonalShopProductData>> {
    REFLECT(CUILimitedPersonalShopScrollView)
};

/// One grade of the limited shop in the grade list.
class CUILimitedPersonalShopDetailInfoScrollCell : public CUIReuseCell<Row<CLimitedProductLevelTemplet>> {
public:
    void UpdateContent(const Row<CLimitedProductLevelTemplet>& grade) override;

private:
    Handle<Text> m_TitleText;
    Handle<Text> m_DescText;

    REFLECT(CUILimitedPersonalShopDetailInfoScrollCell, m_TitleText, m_DescText)
};

class CUILimitedPersonalShopDetailInfoScrollView : public CUIReuseScrollView<Row<CLimitedProductLevelTemplet>> {
    REFLECT(CUILimitedPersonalShopDetailInfoScrollView)
};

/// Every grade of the limited shop, with what it opens.
class CUILimitedPersonalShopDetailInfoPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }

protected:
    void OnOpen() override;
    void OnClose() override {}

private:
    Handle<CUILimitedPersonalShopDetailInfoScrollView> m_ScrollView;

    REFLECT(CUILimitedPersonalShopDetailInfoPopup, m_ScrollView)
};

/// The limited shop of the home base: its keeper beside a few products that the server draws for the shop's grade,
/// a countdown to the next draw, and paid redraws for crystals.
class CUILimitedPersonalShopPopup : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void ReqProductData();
    void SetShopPage();
    void RefreshGrade();
    void OnClickShopItem(Shared<CLimitedPersonalShopProductData> product);
    void ReqBuyItem(Shared<CShopProductData> product, int count);
    void OnClickRefreshProduct();
    void OnClickGradeInfo();
    void OnClickFacility();
    void OnClickShopShortcut();
    void OnClickProb();
    void OnClickMovePersonalShop();

    /// The redraw question: it always shows the redraws left.
    static std::string RefreshQuestion(int remaining, int maximum);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoReqProductData();
    Routine CoSetTextTime();
    Routine CoBuy(Shared<CLimitedPersonalShopProductData> product, int count);
    Routine CoRefresh();
    void ShowKeeper(int characterID);
    /// Stands the keeper behind his place in the window once it is laid out, turned to the camera.
    Routine CoPlaceKeeper();
    /// The shops' buy popup and the grade list, which this window takes as its own.
    Handle<CUIShopProductBuyPopup> BuyPopup();
    Handle<CUILimitedPersonalShopDetailInfoPopup> DetailInfoPopup();

    Handle<RectTransform> m_RootNPCRectTrans;
    Handle<Text> m_TimeText;
    Handle<CUILimitedPersonalShopScrollView> m_ScrollView;
    Handle<CUILimitedPersonalShopDetailInfoPopup> m_DetailInfoPopup;
    Handle<CUIShopProductBuyPopup> m_ShopProductBuyPopup;
    Handle<Text> m_GradeText;
    Handle<Text> m_GradeLevelText;
    Row<CLimitedProductTemplet> m_CurLimitedProductTemplet;
    Row<CLimitedProductLevelTemplet> m_CurLimiteProductLevelTemplet;
    RoutineHandle m_CoTimer;
    bool m_IsRefeshLock = false;
    Handle<AudioSource> m_AudioSource;
    bool m_bRequesting = false;
    int m_Level = 0;

    REFLECT(CUILimitedPersonalShopPopup, Optional(m_RootNPCRectTrans), m_TimeText, m_ScrollView, m_GradeText,
            m_GradeLevelText, OnClickRefreshProduct, OnClickGradeInfo, OnClickFacility, OnClickShopShortcut,
            OnClickProb, OnClickMovePersonalShop)
};
