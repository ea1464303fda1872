#pragma once

#include "data/enums/item_enums.h"
#include "net/wire/wire_enums.h"
#include "ui/framework/window.h"

#include <vector>

class CSlotData;
class Image;
class Slider;
class Text;

/// Buys the next steps of the equipment slots, one product a step, in the order of their chain. The answer is true
/// once anything was bought.
class CUIInventoryExpandPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(SLOT_TYPE type);

    void OnClickMinus() { SetIndex(std::max(m_CurrentIndex - 1, 1)); }
    void OnClickPlus() { SetIndex(std::min(m_CurrentIndex + 1, m_MaxIndex)); }
    void OnClickMin() { SetIndex(1); }
    void OnClickMax() { SetIndex(m_MaxIndex); }
    void OnSliderCount(float value);
    void OnClickBuy();
    void OnClickCancel() { TweenClose(); }
    /// Plays the closing tween, then closes and gives the answer.
    void TweenClose() { CloseAfterTween(); }

    int CurrentIndex() const { return m_CurrentIndex; }
    const std::vector<int>& BuyProducts() const { return m_BuyProductList; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void SetIndex(int index);
    void SetData(int steps);
    Routine CoBuy();

    Handle<Text> m_SlotCountText;
    Handle<Text> m_BuyCountText;
    Handle<Slider> m_SlotCountSlider;
    Handle<Text> m_PriceText;
    Handle<Image> m_BuyAssetTypeImage;
    int m_CurrentIndex = 0;
    int m_MaxIndex = 0;
    int m_nPriceValue = 0;
    int m_nAddSlotCount = 0;
    std::vector<int> m_BuyProductList;
    Shared<CSlotData> m_SlotData;
    ASSET_TYPE m_BuyAssetType = ASSET_TYPE::AT_GOLD;

    REFLECT(CUIInventoryExpandPopup, m_SlotCountText, m_BuyCountText, m_SlotCountSlider, m_PriceText,
            m_BuyAssetTypeImage, OnClickMinus, OnClickPlus, OnClickMin, OnClickMax, OnSliderCount, OnClickBuy,
            OnClickCancel)
};
