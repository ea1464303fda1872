#pragma once

#include "ui/framework/window.h"

class CTweenGroupPlayer;
class CUIButton;
class Image;
class Text;

/// The announcement of a newly opened area, of a cleared remains floor (with its buttons) and of a new league season.
/// Closing an area announcement can lead straight into the new area.
class CUIOpenAreaPopup : public PopupWindow {
public:
    void OpenArea(int nAreaID);
    void OpenRemainResult(int nFloorID);
    void OpenPvpLeague(int nLeagueID);
    void OnClickClose() { Close(); }
    void OnClickRemainReset();

    /// The league's period as the season announcement shows it.
    static std::string LeaguePeriodText(DateTime start, DateTime end);
    /// Where closing the announcement of `area` leads; 0 for nowhere. Clears the flags that it acts on.
    int TakeAutoMoveTarget();

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void OpenPopup();
    Routine ResultAnimation();
    void UnlockReveal();
    void SendRemainReset(int floorID);
    void ShowForm(bool touchScreen, bool buttons, bool message1, bool leagueIcon);

    Handle<CTweenGroupPlayer> m_ResultAnimator;
    Handle<Text> m_TitleText;
    Handle<Text> m_MessageText_01;
    Handle<Text> m_MessageText_02;
    Handle<Node> m_TouchScreen;
    Handle<Node> m_Buttons;
    Handle<CUIButton> m_CloseBtn;
    Handle<CUIButton> m_RePalayBtn;
    Handle<Image> m_PvpLeagueIcon;
    int m_nFloorID = 0;
    int m_nAreaID = 0;
    bool m_bNextAreaOpenCheck = false;
    bool m_bRevealLocked = false;

    REFLECT(CUIOpenAreaPopup, Optional(m_ResultAnimator), m_TitleText, m_MessageText_01, m_MessageText_02,
            m_TouchScreen, m_Buttons, Optional(m_CloseBtn), m_RePalayBtn, m_PvpLeagueIcon, OnClickClose,
            OnClickRemainReset)
};
