/*
 * Centres a dimming panel on its root canvas and resizes it each time it is enabled; a tap hides
 * it, then runs the caller's action.
 */
#include "ui/controls/full_screen_dim.h"

#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/rect_transform.h"

namespace {
/// Beyond the canvas on every side, so that no edge shows through while the window moves in.
constexpr float DimMargin = 10;
}  // namespace

void CUIAutoFullScreenDim::OnCreated() {
    if (!m_RootWindowCanvas) return;
    m_Button = GetComponent<Button>();
    m_RectTm = GetRect();
    m_RectTm->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    m_RectTm->SetPivot({0.5f, 0.5f});
    m_RootRectTm = m_RootWindowCanvas->GetRect();
    if (m_Button) m_Button->OnClick.Add(Guard([this] { OnButtonClick(); }));
}

void CUIAutoFullScreenDim::OnEnable() {
    if (!m_RootWindowCanvas || !m_RootRectTm) return;
    m_RectTm->GetNode()->SetPosition(m_RootRectTm->GetNode()->Position());
    // With both anchors at one point the size delta is the whole size: a 1280 by 720 canvas gives
    // 1290 by 730, 5 over at each edge.
    m_RectTm->SetSizeDelta(m_RootRectTm->Size() + Vec2(DimMargin, DimMargin));
}

void CUIAutoFullScreenDim::OnButtonClick() {
    GetNode()->SetActive(false);
    // Copied, so that the action may set another one while it runs.
    if (const std::function<void()> action = m_OnClickAction) action();
}
