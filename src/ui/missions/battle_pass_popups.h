#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CShopProductData;
class CUIItemThumbnailSlot;
class CUIShopBuyButton;
class Image;
class RawImage;
class Slider;
class Text;
struct CProductTemplet;

/// Buys packs of pass points for the game's currency: the player picks how many and sees the level they would reach.
/// It answers true once points have been bought.
class CUIBattlePassBuyPointPopup : public PopupWindow, public IWindowResult<bool> {
public:
    static constexpr int m_nMaxcount = 100;

    Shared<WindowResult<bool>> Open(int battlePassID, int productID);
    void OnClickMinus();
    void OnClickPlus();
    void OnSliderChangeValue();
    void OnClickBuy();
    void Close() override;

    bool IsPurchasable(int count) const;
    static std::string GetlackColorText(std::string_view text);

protected:
    void OnOpen() override;
    /// However it closes (at once without a season, or by the manager), the opener hears its answer.
    void OnClose() override;

private:
    void SetSlideCount();
    void SetLevelExp();
    void SetPrice();
    Routine CoBuy();

    Handle<Text> m_LvText;
    Handle<Text> m_ExpText;
    Handle<Text> m_Desc;
    Handle<Text> m_BuyPriceText;
    Handle<Image> m_BuyPriceImage;
    Handle<Slider> m_SelectCountSlider;
    Handle<CUIItemThumbnailSlot> m_ItemThumnailSlot;
    int m_nBuyProductID = 0;
    int m_nBattlePassID = 0;
    Row<CBattlePassTemplet> m_CurrentBattlePass;
    Row<CProductTemplet> m_PremiumProduct;
    int m_nCurrentSelectNum = 1;

    REFLECT(CUIBattlePassBuyPointPopup, m_LvText, m_ExpText, m_Desc, m_BuyPriceText, m_BuyPriceImage,
            m_SelectCountSlider, m_ItemThumnailSlot, OnClickMinus, OnClickPlus, OnSliderChangeValue, OnClickBuy)
};

class CUIBattlePassPremiumScrollCell : public CUIReuseCell<Shared<CBattlePassGradeRewardData>> {
public:
    void UpdateContent(const Shared<CBattlePassGradeRewardData>& row) override;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumnailSlot;
    REFLECT(CUIBattlePassPremiumScrollCell, m_ItemThumnailSlot)
};

class CUIBattlePassPremiumScrollView : public CUIReuseScrollView<Shared<CBattlePassGradeRewardData>> {
    REFLECT(CUIBattlePassPremiumScrollView)
};

/// The premium pass beside the season's bundle. It answers the id of the product that was bought, or 0.
class CUIBattlePassPremiumBuyPopup : public PopupWindow, public IWindowResult<int> {
public:
    Shared<WindowResult<int>> Open(int battlePassID);
    void OnClickBuy(int productID);
    void OnClickCancel();
    void Close() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void SetSpecialProduct(const std::vector<Shared<CShopProductData>>& products, int specialID);

    Handle<CUIBattlePassPremiumScrollView> m_ScrollView;
    Handle<CUIShopBuyButton> m_PremiumBuyButton;
    Handle<Node> m_SpecialPopupObj;
    Handle<Text> m_SpecialTitleText;
    Handle<RawImage> m_BattlePassImage;
    std::vector<Handle<CUIItemThumbnailSlot>> m_SpecialRewardItems;
    Handle<CUIShopBuyButton> m_SpecialBuyButton;
    Handle<Text> m_DiscountPriceText;
    Handle<Text> m_PremiumNameText;
    DateTime m_PremiumRemainTime;
    Row<CBattlePassTemplet> m_CurrentBattlePass;
    int m_nBattlePassID = 0;
    /// A countdown of the offer, when one runs; it ends with the popup.
    RoutineHandle m_TimeCheckCorutin;
    Row<CProductTemplet> m_PremiumProduct;
    bool m_Buying = false;

    REFLECT(CUIBattlePassPremiumBuyPopup, m_ScrollView, m_PremiumBuyButton, m_SpecialPopupObj, m_SpecialTitleText,
            m_BattlePassImage, m_SpecialRewardItems, m_SpecialBuyButton, m_DiscountPriceText, m_PremiumNameText,
            OnClickCancel)
};
