#include "engine/pending.h"
#include "ui/battle/result_window.h"

void CUIResultWindow::OnBtnExit() { Pending("CUIResultWindow::OnBtnExit"); }

void CUIResultWindow::OnBtnRetry() { Pending("CUIResultWindow::OnBtnRetry"); }

void CUIResultWindow::OnBtnNextDungeon() { Pending("CUIResultWindow::OnBtnNextDungeon"); }

void CUIResultWindow::OnClickNextArea() { Pending("CUIResultWindow::OnClickNextArea"); }

void CUIResultWindow::OnClickHome() { Pending("CUIResultWindow::OnClickHome"); }

void CUIResultWindow::OnBtnMoveCharacterInfo() { Pending("CUIResultWindow::OnBtnMoveCharacterInfo"); }

void CUIResultWindow::OnBtnMoveRecruit() { Pending("CUIResultWindow::OnBtnMoveRecruit"); }

void CUIResultWindow::OnClickHideUI() { Pending("CUIResultWindow::OnClickHideUI"); }

void CUIResultWindow::OnClickBattleWinResultToggle() { Pending("CUIResultWindow::OnClickBattleWinResultToggle"); }

bool CUIResultWindow::OnTopMenuBackStep() {
    Pending("CUIResultWindow::OnTopMenuBackStep");
    return true;
}
