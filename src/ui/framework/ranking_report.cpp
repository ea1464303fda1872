#include "ui/framework/ranking_report.h"

#include "base/format.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/button.h"

std::string CUIRankingReportCooldown::RemainingText(int seconds) {
    if (seconds < 1) return {};
    return Format("{0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void CUIRankingReportCooldown::OnEnable() {
    m_LastRemainingSeconds = -1;
    Refresh();
}

void CUIRankingReportCooldown::Refresh() {
    const int remaining = CPlayer::GetRankingReportRemainingSeconds(CPlayer::ServerTime_RealTime());
    if (std::exchange(m_LastRemainingSeconds, remaining) == remaining) return;

    if (m_ReportButton) {
        m_ReportButton->SetInteractable(remaining < 1);
        m_ReportButton->SetButtonText(remaining < 1 ? GetML("SYS_REPORT") : RemainingText(remaining));
    }
    if (m_RemainingTimeText) m_RemainingTimeText->SetText(GetML("SYS_REPORT_COOLDOWN_NOTICE"));
}
