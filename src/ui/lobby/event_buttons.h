#pragma once

#include "engine/scene/behaviour.h"

#include <functional>
#include <set>

/// One of the lobby's offer buttons. It decides by itself whether it shows; the lobby asks it with `SetData`.
class CUIEventButton : public Behaviour {
public:
    virtual void SetData() = 0;
    virtual void OnClickEvent() = 0;
    /// What the lobby may run at its entry for a button that asks for it.
    virtual Routine ShowLobbyPopup();

    void OnClickButton();
    bool IsActive() const { return GetNode()->IsActive(); }

    std::function<void()> OnClickAction;
    bool IsShowLobbyPopup = false;

protected:
    void Show(bool show) { GetNode()->SetActive(show); }

    REFLECT(CUIEventButton, OnClickButton)
};

/// The reward for a first purchase, until it is taken.
class CUIFirstBuyButton : public CUIEventButton {
public:
    static constexpr int FirstBuyTaskID = 1100001;

    void SetData() override;
    void OnClickEvent() override;
    Routine ShowLobbyPopup() override;

private:
    Handle<Node> m_NoticeObj;

    REFLECT(CUIFirstBuyButton, Optional(m_NoticeObj))
};

/// The offer of a product banner group: the first of its packages that is on offer and can be bought.
class CUIPackageOfferButton : public CUIEventButton {
public:
    void SetData() override { SetProduct(); }
    void OnClickEvent() override;
    /// Looks for the offer again; false without one.
    bool SetProduct();
    int CurrentProductID() const { return m_CurrentProductID; }

protected:
    virtual int BannerGroupID() const = 0;
    Routine ShowPopup();

    int m_CurrentProductID = 0;

    REFLECT(CUIPackageOfferButton)
};

class CUINewUserPackageButton : public CUIPackageOfferButton {
public:
    static constexpr int NEW_USER_PRODUCT_GROUP_ID = 350;

    Routine ShowLobbyPopup() override { return ShowPopup(); }

protected:
    int BannerGroupID() const override { return NEW_USER_PRODUCT_GROUP_ID; }

    REFLECT(CUINewUserPackageButton)
};

class CUIZezivadiPackageButton : public CUIPackageOfferButton {
public:
    static constexpr int NEW_USER_PRODUCT_GROUP_ID = 141;

protected:
    int BannerGroupID() const override { return NEW_USER_PRODUCT_GROUP_ID; }

    REFLECT(CUIZezivadiPackageButton)
};

/// The step-up packages whose sale runs and whose group has a banner.
class CUIStepUpPackageButton : public CUIEventButton {
public:
    void SetData() override;
    void OnClickEvent() override;

    const std::set<int>& ProductGroups() const { return m_ProductGroupIDSet; }

private:
    Handle<Node> m_RedDotObj;
    std::set<int> m_ProductGroupIDSet;

    REFLECT(CUIStepUpPackageButton, Optional(m_RedDotObj), OnClickEvent)
};
