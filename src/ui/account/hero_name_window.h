#pragma once

#include "ui/framework/window.h"

class Button;
class InputField;
class Text;

/// Asks for the hero's name. An accepted name locks the button; what follows is the caller's.
class CUIHeroNameWindow : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void LockOKButton(bool lock);
    std::string HeroName() const;

protected:
    void OnOpen() override { LockOKButton(false); }

private:
    void OnBtnOK();

    Handle<InputField> m_NameInput;
    Handle<Button> m_OKButton;

    REFLECT(CUIHeroNameWindow, m_NameInput, m_OKButton, OnBtnOK)
};

/// A loading screen's line with the voice actor of one character.
class CUILoadingCVName : public Behaviour {
protected:
    void OnEnable() override;

private:
    Handle<Text> m_CvNameText;
    int m_nCharID = 0;

    REFLECT(CUILoadingCVName, m_CvNameText, m_nCharID)
};
