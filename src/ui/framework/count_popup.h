#pragma once

#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

class CTweenGroupPlayer;
class Slider;
class Text;

/// Asks how many, from nothing up to a maximum. The answer is the chosen count, or the count it opened with when the
/// player cancels.
///
///     const int count = co_await CUIManager::Instance().GetUI<CUICountPopup>()->Open(most, now);
class CUICountPopup : public PopupWindow, public IWindowResult<int> {
public:
    /// A maximum of 0 answers 0 at once and shows nothing.
    Shared<WindowResult<int>> Open(int nMaxCount, int nCurrentSelcetNum);

    void OnSliderChangeValue(float value);
    void OnClickMinus();
    void OnClickPlus();
    void OnClickPresent();
    void OnClickCancel();

    int SelectedCount() const { return m_nCurrentSelectNum; }

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    void UpdateText();

    Handle<Text> m_nSelectCountText;
    Handle<Slider> m_SelectCountSlider;
    // Plays its "Open" and "Close" groups; the popup's own player, which opening and closing use.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    int m_nMaxCount = 0;
    int m_nCurrentSelectNum = 0;
    int m_nCurrentNum = 0;

    REFLECT(CUICountPopup, m_nSelectCountText, m_SelectCountSlider, Optional(m_TweenGroupPlayer), OnSliderChangeValue,
            OnClickMinus, OnClickPlus, OnClickPresent, OnClickCancel)
};
