#pragma once

#include "foundation/observer.h"
#include "ui/framework/window.h"

#include <vector>

class CPopupPackageData;
class CShopProductData;
class CTweenGroupPlayer;
class CUIPackageBanner;
class CUIText;
class CUIToggleGroup;

/// The packages of one banner group, a tab each, with the banner of the chosen one and its buy button. After a
/// purchase it moves on to the next tab.
class CUINewUserPackagePopup : public PopupWindow, public IEventHandler, public IWindowResult<> {
public:
    /// Opens on the offer's own package; nothing opens without an offer.
    Shared<WindowResult<>> Open(const Shared<CPopupPackageData>& offer);
    /// Draws the page again, once the offers of the group have been opened on the server.
    void UpdateSetPopupPage() { SetPopupPage(m_CurrentPageIndex); }

    void OnClickTab(int index);
    void OnClickBuyPackage(Shared<CShopProductData> product);
    void OnClickCancel();

    void HandleEvent(IEventType type, const EventArgs& args) override;

    int CurrentPageIndex() const { return m_CurrentPageIndex; }
    int CurrentProductID() const { return m_CurrentProductID; }
    const std::vector<int>& ProductIDs() const { return m_ProductIDList; }
    Handle<CUIPackageBanner> Banner() const { return m_PackageBanner; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetPopupPage(int index);
    void ReturnBanner();

    Handle<CUIToggleGroup> m_TabToggleGroup;
    std::vector<Handle<CUIText>> m_TabNameTexts;
    Handle<Node> m_PackageRootTrans;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUIPackageBanner> m_PackageBanner;
    std::vector<int> m_ProductIDList;
    int m_CurrentPageIndex = -1;
    int m_CurrentProductID = 0;

    REFLECT(CUINewUserPackagePopup, m_TabToggleGroup, m_TabNameTexts, m_PackageRootTrans, m_TweenGroupPlayer,
            OnClickCancel)
};
