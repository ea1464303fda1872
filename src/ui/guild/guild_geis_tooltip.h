#pragma once

#include "base/reflect.h"
#include "data/guild/guild_records.h"
#include "ui/framework/window.h"

class CanvasGroup;
class CUIGuildRaidSelectGeisInfoScrollCell;

/// One geis explained beside the thumbnail that asked for it; a tap anywhere closes it, or the end of the touch that
/// opened it with a long press.
class CUIGeisTooltipPopup : public PopupWindow {
public:
    void Open(Row<CGuildRaidGeisTemplet> geis, Vec3 worldPosition, bool bPointUpClose);
    /// The cell's centre, pulled inside the popup with a margin when it would stick out of either side.
    static float KeepInside(float x, float halfPopup, float halfCell);

protected:
    void Update() override;

private:
    Handle<CUIGuildRaidSelectGeisInfoScrollCell> m_InfoItem;
    Handle<CanvasGroup> m_ThisCanvasGroup;
    bool m_bIsPointUpClose = false;
    float m_fFade = 1;  ///< Seconds into the fade-in.

    REFLECT(CUIGeisTooltipPopup, m_InfoItem, m_ThisCanvasGroup)
};
