/*
 * Keeps a battle simulation's tallies on screen: wins and turns go up by one per call, and each
 * change rewrites its whole line of text.
 */
#include "ui/battle/simulator_panels.h"

#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

void CUIHudSimulator::Reset() {
    // The win counts stay as they are, so the score carries on from one battle to the next.
    TurnCountUser = TurnCountEnemy = 0;
    ShowTurns();
    m_LogText->SetText("");
}

void CUIHudSimulator::SetScore(TEAM_TYPE winner, int userMVP, int enemyMVP) {
    if (winner == TEAM_TYPE::ENEMY) ++WinCountEnemy;
    if (winner == TEAM_TYPE::USER) ++WinCountUser;
    m_ScoreText->SetText(Format("Score {0}:{1}", WinCountUser, WinCountEnemy));
    m_MVPText->SetText(Format("MVP: UserTeam[{0}] EnemyTeam[{1}]", userMVP, enemyMVP));
}

void CUIHudSimulator::SetTurnCount(TEAM_TYPE team) {
    if (team == TEAM_TYPE::USER) ++TurnCountUser;
    if (team == TEAM_TYPE::ENEMY) ++TurnCountEnemy;
    ShowTurns();
}

void CUIHudSimulator::ShowTurns() {
    m_TurnCountText->SetText(Format("Turn Count {0}:{1}", TurnCountUser, TurnCountEnemy));
}

std::string CUIHudSimulator::ColouredFormat(TEAM_TYPE team, std::string_view format) {
    // The tags go round the template before Log fills in its arguments, so a placeholder such as
    // {0} still works inside them.
    if (team == TEAM_TYPE::USER) return "<color=white>" + std::string(format) + "</color>";
    return "<color=red>" + std::string(format) + "</color>";
}

void CUIHudSimulator::AppendLog(const std::string& line) {
    m_LogText->SetText(m_LogText->GetText() + line + "\n");
    // Position 0 is the bottom, where the newest line stands.
    m_ScrollRect->SetVerticalNormalizedPosition(0);
}

void CUIHudSimulator::OnTglLog(bool on) { m_LogObject->SetActive(on); }
