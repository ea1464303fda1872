#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"

#include <functional>
#include <string>

class Text;

/// Asked before a main boss battle: the geis bonus of the attack, with a way to the geis and one into the battle.
class CUIGuildRaidEnterConfirmPopup : public PopupWindow {
public:
    void Open(std::string content, std::function<void()> onGeis, std::function<void()> onEnter);

    void OnClickGiesButton();
    void OnClickEnterButton();
    void OnClickClose() { Close(); }

private:
    Handle<Text> m_ContentText;
    std::function<void()> m_OnClickGiesButton;
    std::function<void()> m_OnClickEnterButton;

    REFLECT(CUIGuildRaidEnterConfirmPopup, m_ContentText, OnClickGiesButton, OnClickEnterButton, OnClickClose)
};
