#pragma once

#include "base/format.h"
#include "battle/rules/team_type.h"
#include "engine/scene/behaviour.h"

#include <string>

class ScrollRect;
class Text;
class Toggle;

/// Stands in for the skill deck in the developer build while a user unit chooses its command.
class CUIHudDev : public Behaviour {
public:
    static Handle<CUIHudDev> Instance() { return s_Instance; }

    void Show() { GetNode()->SetActive(true); }
    void Hide() { GetNode()->SetActive(false); }

protected:
    void OnCreated() override { s_Instance = Handle<CUIHudDev>(this); }

private:
    static inline Handle<CUIHudDev> s_Instance;

    REFLECT(CUIHudDev)
};

/// The battle simulator's score board: wins and turns of each side, and a log of every skill played.
class CUIHudSimulator : public Behaviour {
public:
    static Handle<CUIHudSimulator> Instance() { return s_Instance; }

    void Reset();
    void SetScore(TEAM_TYPE winner, int userMVP, int enemyMVP);
    void SetTurnCount(TEAM_TYPE team);
    /// Appends a line, white for the user's side and red for the enemy's, and scrolls to it.
    template <class... Args>
    void Log(TEAM_TYPE team, std::string_view format, const Args&... args) {
        // A line of neither side stays blank.
        const bool side = team == TEAM_TYPE::USER || team == TEAM_TYPE::ENEMY;
        AppendLog(side ? Format(ColouredFormat(team, format), args...) : std::string());
    }
    void OnTglLog(bool on);

    int WinCountUser = 0;
    int WinCountEnemy = 0;
    int TurnCountUser = 0;
    int TurnCountEnemy = 0;

protected:
    void OnCreated() override { s_Instance = Handle<CUIHudSimulator>(this); }

private:
    static std::string ColouredFormat(TEAM_TYPE team, std::string_view format);
    void AppendLog(const std::string& line);
    void ShowTurns();

    static inline Handle<CUIHudSimulator> s_Instance;

    Handle<Text> m_ScoreText;
    Handle<Text> m_TurnCountText;
    Handle<Text> m_MVPText;
    Handle<Text> m_LogText;
    Handle<Node> m_LogObject;
    Handle<ScrollRect> m_ScrollRect;

    REFLECT(CUIHudSimulator, m_ScoreText, m_TurnCountText, m_MVPText, m_LogText, m_LogObject, m_ScrollRect, OnTglLog)
};
