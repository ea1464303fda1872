#pragma once

#include "ui/framework/window.h"

class CTweenGroupPlayer;
class Text;

/// Reads every downloaded bundle again, and restarts the game, which downloads them anew, if any is damaged.
class CUIFileCheckPopup : public PopupWindow {
public:
    void CloseAndRestart();

protected:
    void OnOpen() override;

private:
    Routine CoCheck();

    Handle<Text> m_CountText;
    Handle<Text> m_ErrCount;
    /// Its "Open" and "Close" animations.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    /// The check under way; empty once it has ended.
    RoutineHandle m_Coroutine;

    REFLECT(CUIFileCheckPopup, m_CountText, Optional(m_ErrCount), m_TweenGroupPlayer)
};
