#pragma once

#include "engine/scene/behaviour.h"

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
