#pragma once

#include "ui/framework/window.h"

#include <functional>
#include <string>

class CUIButton;
class Text;

/// Asks whether to spend stamina, shows what the player has against the cost, and leads to the stamina purchase.
class CUIStaminaUseConfirmPopup : public PopupWindow, public IWindowResult<bool> {
public:
    /// A negative cost counts as none.
    Shared<WindowResult<bool>> Open(std::string title, std::string content, int cost,
                                    std::function<void()> onConfirm = {}, std::function<void()> onCancel = {},
                                    std::string confirmText = {});

    /// "{have}/{cost}", the stamina in warning red when it falls short.
    static std::string StaminaText(int have, int cost);

    void OnClickConfirm();
    void OnClickCancel();
    void OnClickStamina();

    Handle<Text> m_TitleText;
    Handle<Text> m_ContentText;
    Handle<Text> m_StaminaText;
    Handle<CUIButton> m_ConfirmButton;
    std::function<void()> m_OnClickConfirm;
    std::function<void()> m_OnClickCancel;
    std::string m_strTitle;
    std::string m_strContent;
    std::string m_strConfirmButtonText;
    int m_nStaminaCost = 0;

protected:
    void OnClose() override;
    bool OnTopSubMenuBackStep() override {
        OnClickCancel();
        return true;
    }

    REFLECT(CUIStaminaUseConfirmPopup, m_TitleText, m_ContentText, m_StaminaText, m_ConfirmButton, OnClickConfirm,
            OnClickCancel, OnClickStamina)
};
