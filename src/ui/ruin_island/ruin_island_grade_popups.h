#pragma once

#include "ui/framework/window.h"

class Text;

/// The exploration is over: the grade just explored, and what the next one asks for. The player explores it again or
/// goes on.
class CUIRuinIslandExplorationCompletePopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void OnClickRetry();
    void OnClickNext();

protected:
    void OnOpen() override;

private:
    Handle<Text> m_GradeInfoText;
    Handle<Text> m_BattlePowerText;
    Handle<Node> m_NextGradeBtn;

    REFLECT(CUIRuinIslandExplorationCompletePopup, m_GradeInfoText, m_BattlePowerText, m_NextGradeBtn, OnClickRetry,
            OnClickNext)
};

/// Asks to move the island to another grade, with the changes left today.
class CUIRuinIslandExplorationGradePopup : public Behaviour {
public:
    void Open(int grade);
    void Close() { GetNode()->SetActive(false); }
    void OnClickChangeGrade();

    int m_SelectedGrade = 1;

private:
    Handle<Text> m_TitleGradeText;
    Handle<Text> m_ChangeGradeText;

    REFLECT(CUIRuinIslandExplorationGradePopup, m_TitleGradeText, m_ChangeGradeText, OnClickChangeGrade, Close)
};
