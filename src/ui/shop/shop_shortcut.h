#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"

#include <vector>

class CUIButton;
class Text;

/// The shops that the shortcuts lead to; templates name them.
REFLECT_ENUM(SHOP_SHORTCUT_TYPE, int, GENERAL = 0, AGIT = 1, GUILD = 2, EVENT = 3);

/// A way to another shop: its lock while the player cannot go there, a mark when it is the shop the player is in, and
/// the move button.
class CUIShopShortcutSlot : public Behaviour {
public:
    void SetData(SHOP_SHORTCUT_TYPE current);
    void OnClickBtn();
    void Release() {}

    SHOP_SHORTCUT_TYPE Type() const { return m_Type; }

private:
    SHOP_SHORTCUT_TYPE m_Type = SHOP_SHORTCUT_TYPE::GENERAL;
    Handle<Node> m_LockObject;
    Handle<Node> m_CurrentObject;
    Handle<Text> m_DescText;
    Handle<Text> m_EventLockText;
    Handle<CUIButton> m_MoveButtonObj;
    SHOP_SHORTCUT_TYPE m_bCurrentShop = SHOP_SHORTCUT_TYPE::GENERAL;

    REFLECT(CUIShopShortcutSlot, m_Type, m_LockObject, m_CurrentObject, Optional(m_DescText), Optional(m_EventLockText),
            m_MoveButtonObj, OnClickBtn)
};

/// The popup of ways from the shop the player is in to the other shops.
class CUIShopShortcut : public PopupWindow {
public:
    void Open(SHOP_SHORTCUT_TYPE current) {
        m_currentShop = current;
        OpenUI();
    }
    /// Closes at once, without a closing tween.
    void Close() override { CloseUI(); }

protected:
    void OnOpen() override;

private:
    std::vector<Handle<CUIShopShortcutSlot>> m_ShortSlots;
    SHOP_SHORTCUT_TYPE m_currentShop = SHOP_SHORTCUT_TYPE::GENERAL;

    REFLECT(CUIShopShortcut, m_ShortSlots)
};

/// The shops' panel of ways to the other shops.
class CUIGeneralShopAnotherShopList : public Behaviour {
public:
    void Open() {
        GetNode()->SetActive(true);
        OnOpen();
    }
    void OnOpen();
    void Close() { OnClose(); }
    void OnClose() { GetNode()->SetActive(false); }

private:
    std::vector<Handle<CUIShopShortcutSlot>> m_ShortSlots;

    REFLECT(CUIGeneralShopAnotherShopList, m_ShortSlots)
};
