#pragma once

#include "base/date_time.h"
#include "ui/framework/window.h"
#include "ui/lists/cell_control.h"

#include <string>

class CTweenGroupPlayer;
class RawImage;
class Text;

/// One offer whose condition the player has met: the package's picture, name, contents, price and the time left.
class CUIConditionalPackagePopup : public PopupWindow, public IUIRelease {
public:
    /// `conditionID` names a popup-condition record.
    void Open(int conditionID, DateTime endDate);
    /// Always in won, whatever else the product costs.
    static std::string PriceText(int priceValue);

    void Close() override;
    void Release() override;

    void OnCheckButton();
    /// The purchase is made from the shop; this button only shows the price.
    void OnClickBuy() {}

    bool IsChecked() const { return m_bCheck; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<Text> m_TitleText;
    Handle<Text> m_PeriodText;
    Handle<Text> m_PriceText;
    Handle<Text> m_PackageGoodsText;
    Handle<Node> m_CheckObject;
    Handle<RawImage> m_PackageBGImage;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    int m_ProductConditionID = 0;
    bool m_bCheck = false;

    REFLECT(CUIConditionalPackagePopup, m_TitleText, m_PeriodText, m_PriceText, m_PackageGoodsText, m_CheckObject,
            m_PackageBGImage, m_TweenGroupPlayer, OnCheckButton, OnClickBuy)
};
