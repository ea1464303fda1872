#include "ui/battle/result_window.h"
#include "engine/pending.h"

void CUIResultWindow::OnOpen() { Pending("CUIResultWindow::OnOpen"); }

void CUIResultWindow::OnClose() { Pending("CUIResultWindow::OnClose"); }

void CUIResultWindow::Open(bool) { Pending("CUIResultWindow::Open: the battle's result screen"); }

void CUIResultWindow::SetRewardData(const CWebRES_DungeonComplete&) {
    Pending("CUIResultWindow::SetRewardData: the rewards of a completed dungeon");
}
