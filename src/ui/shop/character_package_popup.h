#pragma once

#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

class CPopupPackageData;
class CShopProductData;
class CUIPackageBanner;
class Text;

/// The lines over a hero's offer: which hero brought it up, the pack's name and how long it stays on sale.
class CUICharacterPackageInfo : public Behaviour {
public:
    /// Without an offer the lines are hidden.
    void SetData(const Shared<CPopupPackageData>& offer);

private:
    int m_ProductID = 0;
    bool m_PackageItemLeft = false;
    Handle<Text> m_CharTitleText;
    Handle<Text> m_ProductTitleText;
    Handle<Text> m_ProductDescText;
    Handle<Text> m_PeriodText;

    REFLECT(CUICharacterPackageInfo, m_ProductID, m_PackageItemLeft, m_CharTitleText, m_ProductTitleText,
            Optional(m_ProductDescText), m_PeriodText)
};

/// The offer that pops up once a hero is obtained or grown: the offer's own banner, whose buy button leads to the
/// shop's transcendence tab with the offer's pack in view.
class CUICharacterPackagePopup : public PopupWindow, public IWindowResult<> {
public:
    /// Nothing opens without an offer.
    Shared<WindowResult<>> Open(const Shared<CPopupPackageData>& offer);
    void MoveToShop(const Shared<CShopProductData>& product);
    void OnClickMoveToShop() { MoveToShop(m_CurrentProductData); }

    const Shared<CShopProductData>& CurrentProduct() const { return m_CurrentProductData; }
    Handle<CUIPackageBanner> Banner() const { return m_PackageBanner; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void ShowBanner();
    void ReturnBanner();

    Handle<Node> m_PackageRoot;
    Shared<CPopupPackageData> m_CurrentPopupData;
    Shared<CShopProductData> m_CurrentProductData;
    Handle<CUIPackageBanner> m_PackageBanner;

    REFLECT(CUICharacterPackagePopup, m_PackageRoot, OnClickMoveToShop)
};
