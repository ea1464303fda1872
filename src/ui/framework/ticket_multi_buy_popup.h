#pragma once

#include "ui/framework/window.h"

#include <deque>
#include <functional>
#include <vector>

class CShopProductData;
class Image;
class Slider;
class Text;

/// Buys several extra entries at once: a slider picks how many of the one-entry products on offer to buy, and they are
/// bought one request after another.
class CUITicketMultiBuyPopUp : public PopupWindow {
public:
    REFLECT_NESTED_ENUM(MULTI_BUY_TYPE, int, DUNGEON_PIECE)

    void Open(MULTI_BUY_TYPE type, std::function<void()> onClose = {});

    void OnClickMinus();
    void OnClickPlus();
    void OnClickMin();
    void OnClickMax();
    void OnSliderChangeValue(float value);
    void OnClickBuy();

    /// The count that the slider stands for.
    int Count() const;
    /// What the first `count` products cost together.
    int64_t PriceOf(int count) const;
    /// What the player holds of the currency that they are paid in.
    int64_t Owned() const;

    Handle<Text> m_TitleText;
    Handle<Text> m_AllEnterCountText;
    Handle<Text> m_BuyCountText;
    Handle<Text> m_BuyInfoText;
    Handle<Text> m_PriceText;
    Handle<Image> m_PriceImage;
    Handle<Slider> m_CountSlider;
    std::vector<Shared<CShopProductData>> m_CurrentProductList;
    std::deque<Shared<CShopProductData>> m_CurrentProductQueue;
    MULTI_BUY_TYPE m_eBuyType = MULTI_BUY_TYPE::DUNGEON_PIECE;
    int m_nMinCount = 0;
    int m_nMaxCount = 0;
    std::function<void()> m_OnClose;

protected:
    void OnOpen() override;
    void Release() override;

private:
    void Redraw();
    void SetSlider(float value);
    void BuyNext();

    REFLECT(CUITicketMultiBuyPopUp, m_TitleText, m_AllEnterCountText, m_BuyCountText, Optional(m_BuyInfoText),
            m_PriceText, m_PriceImage, m_CountSlider, OnClickMinus, OnClickPlus, OnClickMin, OnClickMax,
            OnSliderChangeValue, OnClickBuy)
};
