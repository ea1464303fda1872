#pragma once

#include "ui/framework/window.h"

#include <functional>
#include <string>
#include <utility>

class CUIButton;
class Text;

/// A question with a check box, such as "don't ask again". The answer is (confirmed, checked); a popup that goes
/// without one answers with what it had, (false, false) after opening.
class CUIMessageCheckBoxPopup : public PopupWindow, public IWindowResult<std::pair<bool, bool>> {
public:
    Shared<WindowResult<std::pair<bool, bool>>> Open(std::string title, std::string content, std::string check,
                                                     std::function<void(bool, bool)> onClose = {});
    void SetButton(bool showCancel, bool showConfirm);

    void OnClickCheck();
    void OnClickConfirm() { Answer(true); }
    void OnClickClose() { Answer(false); }

protected:
    void OnClose() override { m_Result->Done(); }

private:
    void Answer(bool confirmed);

    Handle<Text> m_TitleText;
    Handle<Text> m_ContentText;
    Handle<Text> m_CheckText;
    Handle<Node> m_CheckObject;
    Handle<CUIButton> m_CancelButton;
    Handle<CUIButton> m_ConfirmButton;
    std::function<void(bool, bool)> m_OnClose;
    bool m_bCheck = false;

    REFLECT(CUIMessageCheckBoxPopup, m_TitleText, m_ContentText, m_CheckText, m_CheckObject, m_CancelButton,
            m_ConfirmButton, OnClickCheck, OnClickConfirm, OnClickClose)
};

/// A long text under a title, in a scroll view.
class CUIScrolledMessageBox : public PopupWindow {
public:
    void Open(std::string title, std::string content);

private:
    Handle<Text> m_TitleText;
    Handle<Text> m_ConentText;

    REFLECT(CUIScrolledMessageBox, m_TitleText, m_ConentText)
};
