#include "ui/battle/result_window.h"
#include "engine/pending.h"

void CUIResultWindow::OnOpen() { Pending("CUIResultWindow::OnOpen"); }

void CUIResultWindow::OnClose() { Pending("CUIResultWindow::OnClose"); }
