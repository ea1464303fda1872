#pragma once

#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <vector>

class CPopupPackageData;
struct CProductTemplet;
class CShopProductData;
class CTweenGroupPlayer;
class CUIItemThumbnailSlot;
class CUIShopBuyButton;
class Text;

/// The lobby's offers, one at a time: name, time left, tag line, picture and contents, with its price; the player
/// pages through them and buys the one shown. The result is the id of the package bought, or 0.
class CUIIntelligencePackagePopup : public PopupWindow, public IWindowResult<int> {
public:
    Shared<WindowResult<int>> Open(const Shared<CPopupPackageData>& offer,
                                   std::vector<Shared<CPopupPackageData>> offers = {});

    void OnClickLeftButton();
    void OnClickRightButton();
    void OnClickBuy(int productID);
    /// Completes the result with the offer shown, buying nothing.
    void OnClickBuyDummy(int productID);
    void OnClickClose();

    const Shared<CPopupPackageData>& Shown() const { return m_CurrentPopupData; }
    bool IsPurchaseRunning() const { return m_bPurchasing; }

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void ShowOffer();
    Routine TimeChecker();
    Routine CoBuy(int productID);
    /// A premium pass bought from an offer shows what its package holds.
    void ShowPassRewards(const CProductTemplet& product);

    Handle<Text> m_TextPruductName;
    Handle<Text> m_TextPruductRemainTime;
    Handle<Text> m_TextRate;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlot;
    std::vector<Handle<Node>> m_Images;
    Handle<CUIShopBuyButton> m_BuyButton;
    std::vector<Handle<Node>> m_MoveButtons;
    Handle<Node> m_OpenEffectObject;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    Shared<CPopupPackageData> m_CurrentPopupData;
    Shared<CShopProductData> m_CurrentProductData;
    std::vector<Shared<CPopupPackageData>> m_PopupDatas;
    int m_nCurrentIndex = 0;
    /// Set for a second after each tap taken.
    bool m_bRunPurchase = false;
    /// Set from the tap until the purchase has ended: a payment may outlast that second, and must not run twice.
    bool m_bPurchasing = false;
    RoutineHandle m_TimeChecker;

    REFLECT(CUIIntelligencePackagePopup, m_TextPruductName, m_TextPruductRemainTime, m_TextRate, m_ItemThumbnailSlot,
            m_Images, m_BuyButton, m_MoveButtons, Optional(m_OpenEffectObject), m_TweenGroupPlayer, OnClickLeftButton,
            OnClickRightButton, OnClickClose)
};
