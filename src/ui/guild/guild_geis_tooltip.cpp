/*
 * Shows one geis beside the thumbnail that asked for it and fades the popup in. Open places the
 * cell, keeps it within the popup's width and resets the fade; Update then raises the alpha every
 * frame and, for a long press, closes the popup once the touch has ended.
 */
#include "ui/guild/guild_geis_tooltip.h"

#include "engine/input/input.h"
#include "engine/scene/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/guild/guild_raid.h"

namespace {

constexpr float RightOfThumbnail = 145;
constexpr float EdgeMargin = 20;
constexpr float FadeSeconds = 0.2f;

}  // namespace

// The position is relative to the popup's centre. With half widths 500 and 100, x = 450 would
// reach 550, so it becomes 500 - 100 - 20 = 380.
float CUIGeisTooltipPopup::KeepInside(float x, float halfPopup, float halfCell) {
    if (x - halfCell < -halfPopup) return -halfPopup + halfCell + EdgeMargin;
    if (x + halfCell > halfPopup) return halfPopup - halfCell - EdgeMargin;
    return x;
}

void CUIGeisTooltipPopup::Open(Row<CGuildRaidGeisTemplet> geis, Vec3 worldPosition, bool bPointUpClose) {
    m_InfoItem->UpdateContent(geis);
    const auto cell = m_InfoItem->GetNode();
    cell->SetPosition(worldPosition);
    // The world position is set first so that the offset and the limit can be worked out in local
    // units.
    Vec3 local = cell->LocalPosition();
    local.x += RightOfThumbnail;
    local.z = 0;
    const auto& own = GetNode()->GetRect();
    const auto& cellRect = cell->GetRect();
    if (own && cellRect) local.x = KeepInside(local.x, own->Size().x / 2, cellRect->Size().x / 2);
    cell->SetLocalPosition(local);
    m_bIsPointUpClose = bPointUpClose;
    m_fFade = 0;
    m_ThisCanvasGroup->SetAlpha(0);
    OpenUI();
}

void CUIGeisTooltipPopup::Update() {
    if (m_fFade < FadeSeconds) {
        m_fFade += Time::UnscaledDelta();
        m_ThisCanvasGroup->SetAlpha(m_fFade / FadeSeconds);
    }
    // A long press shows it while the finger stays down; without a touch it stays until tapped away.
    if (!m_bIsPointUpClose || !IsOpen) return;
    const auto touches = Input::Touches();
    if (touches.empty() || touches.front().IsDown()) return;
    // Cleared before closing, so later frames do not close it a second time.
    m_bIsPointUpClose = false;
    Close();
}
