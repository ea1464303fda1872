#include "engine/pending.h"
#include "ui/battle/result_window.h"

void CUIResultWindow::OnBtnWorldBossSave() { Pending("CUIResultWindow::OnBtnWorldBossSave"); }

void CUIResultWindow::OnBtnWorldBossClear() { Pending("CUIResultWindow::OnBtnWorldBossClear"); }

void CUIResultWindow::OnClickWorldBossSaveDeck() { Pending("CUIResultWindow::OnClickWorldBossSaveDeck"); }

void CUIResultWindow::OnClickSingularitySave() { Pending("CUIResultWindow::OnClickSingularitySave"); }

void CUIResultWindow::OnClickSingularityClear() { Pending("CUIResultWindow::OnClickSingularityClear"); }

void CUIResultWindow::OnClickSingularitySaveDeck() { Pending("CUIResultWindow::OnClickSingularitySaveDeck"); }

void CUIResultWindow::OnBtnGuildRaidBattleRecord() { Pending("CUIResultWindow::OnBtnGuildRaidBattleRecord"); }

void CUIResultWindow::OnBtnChaseBattleRecord() { Pending("CUIResultWindow::OnBtnChaseBattleRecord"); }

void CUIResultWindow::OnClickContribution() { Pending("CUIResultWindow::OnClickContribution"); }
