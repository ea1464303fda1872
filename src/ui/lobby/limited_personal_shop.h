#pragma once

#include "data/shop/product_records.h"
#include "engine/scene/behaviour.h"

class CUIButton;
class Text;
struct CLimitedProductTemplet;

/// Announces the home base's limited shop: a speech bubble while it prepares, the time left while it is open.
class CUILobbyLimitedPersonalShop : public Behaviour {
public:
    void Open();
    void Close();
    void Refresh();
    void OnClickMovePersonalShop();
    void OnClickChangeBubble();

    Row<CLimitedProductTemplet> ShownTemplet() const { return m_LimitedProductTemplet; }

protected:
    virtual void SetupUIForPrepare(bool prepare);
    virtual void SetupUIForShopOpen(bool open);

    Handle<CUIButton> m_Button;
    Handle<Text> m_TimeText;
    Handle<Text> m_InfoText;
    Handle<Node> m_ShopOpen;
    Handle<Node> m_ShopOff;
    Handle<Node> m_ShopPrepare;
    Handle<Node> m_BubbleObj;
    Handle<Text> m_BubbleText;
    Row<CLimitedProductTemplet> m_LimitedProductTemplet;
    RoutineHandle m_CoTimer;

private:
    void SetClick(void (CUILobbyLimitedPersonalShop::*handler)());
    Routine CoSetTextTime();

    REFLECT(CUILobbyLimitedPersonalShop, m_Button, Optional(m_TimeText), Optional(m_InfoText), Optional(m_ShopOpen),
            Optional(m_ShopOff), Optional(m_ShopPrepare), Optional(m_BubbleObj), Optional(m_BubbleText),
            OnClickMovePersonalShop, OnClickChangeBubble)
};

/// The same shop as a plain button, lit while the shop is open.
class CUILobbyLimitedPersonalShopButton : public CUILobbyLimitedPersonalShop {
protected:
    void SetupUIForPrepare(bool) override {}
    void SetupUIForShopOpen(bool open) override;

    REFLECT(CUILobbyLimitedPersonalShopButton)
};
