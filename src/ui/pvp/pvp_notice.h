#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"

class Text;

/// Stands while the opponent of a live match is away, counting the seconds since it opened. Only the match closes it.
class CUIPvpRealtimeNoticePopup : public PopupWindow {
public:
    static constexpr float TickSeconds = 0.1f;

    /// `order` lifts it over what the caller stands on (the loading canvas).
    void Open(int order = 0);
    bool OnTopSubMenuBackStep() override { return true; }

    /// For the battle's screens: open while the opponent is away, except while the player's own action is still on its
    /// way to the server; closed once they are back or the match has ended.
    static void ShowForWait(bool wait);
    static void CloseIfOpen();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoReconnectWait();

    Handle<Text> m_ReconnectTimeText;
    double m_ReconnectTime = 0;
    RoutineHandle m_CoReconnectWait;

    REFLECT(CUIPvpRealtimeNoticePopup, m_ReconnectTimeText)
};
