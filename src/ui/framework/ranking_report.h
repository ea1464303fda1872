#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

#include <map>
#include <string>

class CUIButton;
class Text;

/// The report button of the ranking report: locked for an hour after the player's last report, with the time left on
/// its label.
class CUIRankingReportCooldown : public Behaviour {
public:
    /// Draws again only when the seconds left have changed.
    void Refresh();

    /// "00:00:30", or an empty text once the lock is over.
    static std::string RemainingText(int seconds);

protected:
    void OnEnable() override;

private:
    void Update() override { Refresh(); }

    Handle<CUIButton> m_ReportButton;
    Handle<Text> m_RemainingTimeText;
    int m_LastRemainingSeconds = -1;

    REFLECT(CUIRankingReportCooldown, Optional(m_ReportButton), Optional(m_RemainingTimeText))
};

/// Fits the ranker panel that carries the report area into its viewport, never above its own size, and takes away
/// the room of its footer while the footer is hidden.
class CUIRankingReportLayout : public Behaviour {
public:
    void Fit();
    /// The panel's scale in a viewport: 16 units of room on every side.
    static float FitScale(Vec2 panel, Vec2 viewport);

    Handle<RectTransform> m_Panel;
    Handle<RectTransform> m_Viewport;
    Handle<RectTransform> m_CollapsibleFooter;
    float m_FooterGap = 18;

protected:
    void OnEnable() override { Fit(); }

private:
    void LateUpdate() override { Fit(); }
    void UpdateFooterLayout();

    Handle<RectTransform> m_CachedPanel;
    float m_ExpandedHeight = 0;
    std::vector<std::pair<Handle<RectTransform>, Vec2>> m_BottomPositions;

    REFLECT(CUIRankingReportLayout, m_Panel, m_Viewport, Optional(m_CollapsibleFooter), m_FooterGap)
};
