/*
 * Keeps a report button's cooldown text up to date, and fits the ranking report panel into its
 * viewport. Both parts compare before they write, so a repeated call with nothing changed does
 * little work. Fit settles the footer first, because hiding it changes the panel height that the
 * scale is worked out from.
 */
#include "ui/framework/ranking_report.h"

#include "base/format.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/button.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::string CUIRankingReportCooldown::RemainingText(int seconds) {
    if (seconds < 1) return {};
    // 3725 seconds give 01:02:05.
    return Format("{0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void CUIRankingReportCooldown::OnEnable() {
    // Forgets the last count shown, so the button is redrawn on enabling even when the remaining
    // time has not changed.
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

namespace {

constexpr float FitMargin = 32;

bool Differs(Vec2 a, Vec2 b) { return glm::dot(a - b, a - b) >= 1e-10f; }
bool Differs(Vec3 a, Vec3 b) { return glm::dot(a - b, a - b) >= 1e-10f; }

bool NearlyEqual(float a, float b) {
    // The tolerance is a millionth of the larger value, about 0.001 at 1000. The tiny floor
    // matters at zero, where the strict comparison would otherwise call 0 and 0 different.
    return std::abs(a - b) <
           std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

}  // namespace

// The margin is taken once from each axis. A viewport of 832 by 632 leaves 800 by 600, so a panel
// of 1000 by 600 gets 0.8; a smaller panel stays at 1 and is not enlarged. 0 means that there is
// nothing to fit, and Fit then leaves the scale alone.
float CUIRankingReportLayout::FitScale(Vec2 panel, Vec2 viewport) {
    const Vec2 room = viewport - FitMargin;
    if (panel.x <= 0 || panel.y <= 0 || room.x <= 0 || room.y <= 0) return 0;
    return std::min({room.x / panel.x, room.y / panel.y, 1.f});
}

void CUIRankingReportLayout::Fit() {
    if (!m_Panel || !m_Viewport) return;
    UpdateFooterLayout();

    const float scale = FitScale(m_Panel->Size(), m_Viewport->Size());
    if (scale <= 0) return;
    const Vec3 fitted{scale, scale, 1};
    if (Differs(m_Panel->GetNode()->LocalScale(), fitted)) m_Panel->GetNode()->SetLocalScale(fitted);
    if (Differs(m_Panel->AnchoredPosition(), Vec2{0, 0})) m_Panel->SetAnchoredPosition({0, 0});
}

void CUIRankingReportLayout::UpdateFooterLayout() {
    if (!m_CollapsibleFooter) return;

    // The first look at a panel is taken as its full height, with the footer shown.
    if (m_CachedPanel != m_Panel) {
        m_CachedPanel = m_Panel;
        m_ExpandedHeight = m_Panel->Height();
        m_BottomPositions.clear();
        for (const Handle<Node>& child : m_Panel->GetNode()->Children()) {
            const Handle<RectTransform> rect = RectTransform::Of(child);
            if (!rect || rect == m_CollapsibleFooter) continue;
            // Only children anchored to the bottom edge are moved later.
            if (rect->AnchorMin().y == 0 && rect->AnchorMax().y == 0)
                m_BottomPositions.emplace_back(rect, rect->AnchoredPosition());
        }
    }

    // Worked out from the stored height and positions, so repeated calls do not add up. With a
    // height of 800, a footer of 120 and a gap of 10, hiding the footer gives 670, and a child at
    // 150 moves to 20.
    const float collapse =
        m_CollapsibleFooter->GetNode()->IsActive() ? 0 : m_CollapsibleFooter->Height() + std::max(m_FooterGap, 0.f);
    const float height = std::max(m_ExpandedHeight - collapse, 1.f);
    if (!NearlyEqual(height, m_Panel->Height())) m_Panel->SetSize(RectAxis::Vertical, height);
    for (const auto& [rect, position] : m_BottomPositions)
        if (rect) rect->SetAnchoredPosition({position.x, position.y - collapse});
}
