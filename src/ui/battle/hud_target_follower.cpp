/*
 * Keeps a marker at its target's screen position plus a fixed offset, set again at every late
 * update.
 */
#include "ui/battle/hud_target_follower.h"

#include "engine/ui/rect_transform.h"
#include "ui/battle/hud.h"

void CHudTargetFollower::Initialize(Handle<Node> target) {
    if (!m_Transform) m_Transform = Handle<RectTransform>(GetRect());
    m_TargetTransform = target;
    // Places the marker at once, before the next update.
    LateUpdate();
}

void CHudTargetFollower::LateUpdate() {
    if (m_TargetTransform && m_Transform)
        m_Transform->SetAnchoredPosition(CUIHud::ConvertWorldToScreenPosition(m_TargetTransform->Position()) +
                                         m_PositionOffset);
}
