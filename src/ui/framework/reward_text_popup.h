#pragma once

#include "ui/framework/window.h"

#include <functional>
#include <string>

class CUIButton;
class Image;
class Text;

/// A title and a text about a reward, closed by a touch anywhere, or by one of up to two buttons once they are set.
class CUIRewardTextPopup : public CUIWindow {
public:
    void Open(std::string title, std::string content, std::function<void()> onClose = {});
    /// Takes the place of the touch anywhere.
    void SetButtons(bool activeLeft, std::string left, std::function<void()> onClickLeft, bool activeRight,
                    std::string right, std::function<void()> onClickRight);

    void OnClickLeftButton() { RunAndClose(m_OnClickLeft); }
    void OnClickRightButton() { RunAndClose(m_OnClickRight); }
    void Close() override;
    /// While a button is shown, the back key goes no further back than this popup.
    bool OnTopMenuBackStep() override;

private:
    void RunAndClose(const std::function<void()>& action);

    Handle<Text> m_TitleText;
    Handle<Text> m_ContentText;
    Handle<Node> m_BGTouchObject;
    Handle<CUIButton> m_LeftButton;
    Handle<CUIButton> m_RightButton;
    Handle<Image> m_DimImage;
    std::function<void()> m_OnClose;
    std::function<void()> m_OnClickLeft;
    std::function<void()> m_OnClickRight;

    REFLECT(CUIRewardTextPopup, m_TitleText, m_ContentText, m_BGTouchObject, m_LeftButton, m_RightButton, m_DimImage,
            OnClickLeftButton, OnClickRightButton)
};
