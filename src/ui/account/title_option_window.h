#pragma once

#include "ui/framework/window.h"

class Dropdown;

/// The title screen's settings: the text language, which changes at once, and the voice language.
class CUITitleOptionWindow : public PopupWindow {
public:
    void Open() { OpenUI(); }
    /// Its close sound belongs to the close step, after the animation.
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::NONE); }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void SetGameOption();
    Routine OnDropdownLanguage(int index);
    Routine OnDropdownVoiceLanguage(int index);
    void OnBtnOK() { Close(); }
    void OnClickClose() { Close(); }

    Handle<Dropdown> m_LanguageDropdown;
    Handle<Dropdown> m_VoiceLanguageDropdown;

    REFLECT(CUITitleOptionWindow, m_LanguageDropdown, m_VoiceLanguageDropdown, OnDropdownLanguage,
            OnDropdownVoiceLanguage, OnBtnOK, OnClickClose)
};
