#include "engine/pending.h"
#include "ui/battle/result_window.h"

void CUIResultWindow::OnBtnNextReward() { Pending("CUIResultWindow::OnBtnNextReward"); }
