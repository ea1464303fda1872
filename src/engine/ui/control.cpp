/*
 * Turns pointer and selection events into flags, from which `State` works out what `ShowState`
 * paints. The handlers store their flag and call `RefreshState`, which shows nothing unless the
 * control is created, active and enabled; `OnEnable` later shows what was stored meanwhile.
 * Selecting goes through the pointer system, and `m_Selected` follows in `OnSelect` and
 * `OnDeselect`.
 */
#include "engine/ui/control.h"

#include "engine/ui/canvas.h"

void Control::SetInteractable(bool interactable) {
    if (interactable == m_Interactable) return;
    m_Interactable = interactable;
    if (!interactable && m_Selected) GetSystem<PointerSystem>().Select(nullptr);
    RefreshState();
}

bool Control::IsInteractable() const { return m_Interactable && CanvasGroup::AllowsInteraction(*GetNode()); }

ControlState Control::State() const {
    if (!IsInteractable()) return ControlState::Disabled;
    // The first match wins: a selected control under the pointer is `Selected`, though `ShowState`
    // still gives it the highlighted tint.
    if (m_PointerDown) return ControlState::Pressed;
    if (m_Selected) return ControlState::Selected;
    return m_PointerInside ? ControlState::Highlighted : ControlState::Normal;
}

void Control::Select() { GetSystem<PointerSystem>().Select(GetNode()); }

void Control::OnPointerDown(const PointerEvent&) {
    // Stored even while the control is locked, so that one unlocked during the press shows as
    // pressed.
    m_PointerDown = true;
    if (IsInteractable()) Select();
    RefreshState();
}

void Control::OnPointerUp(const PointerEvent&) {
    m_PointerDown = false;
    RefreshState();
}

void Control::OnPointerEnter(const PointerEvent&) {
    m_PointerInside = true;
    RefreshState();
}

void Control::OnPointerExit(const PointerEvent&) {
    m_PointerInside = false;
    RefreshState();
}

void Control::OnSelect() {
    m_Selected = true;
    RefreshState();
}

void Control::OnDeselect() {
    m_Selected = false;
    RefreshState();
}

void Control::ShowState(ControlState state) {
    // These go by the control's own setting and not by `state`, so under a locked group they keep
    // an alpha of 1.
    for (const Handle<Graphic>& graphic : FadedGraphics) {
        if (graphic) graphic->SetStateTint(Color::White.WithAlpha(m_Interactable ? 1 : 0.45f));
    }

    if (!TargetGraphic) return;
    if (state == ControlState::Disabled)
        // Under a locked group the whole window is busy for a moment, and greying all of it would flicker.
        TargetGraphic->SetStateTint(m_Interactable ? Color::White : DisabledTint);
    else if (state == ControlState::Pressed)
        TargetGraphic->SetStateTint(PressedTint);
    else
        TargetGraphic->SetStateTint(m_PointerInside ? HighlightedTint : Color::White);
}

void Control::OnCreated() {
    CanvasBehaviour::OnCreated();
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();
}

void Control::OnDisable() {
    m_PointerDown = m_PointerInside = false;
    if (std::exchange(m_Selected, false)) GetSystem<PointerSystem>().Select(nullptr);
    // Reset directly, because `RefreshState` passes over a disabled control.
    if (TargetGraphic) TargetGraphic->SetStateTint(Color::White);
}

void Control::RefreshState() {
    if (IsCreated() && IsActiveAndEnabled()) ShowState(State());
}

void Button::OnPointerClick(const PointerEvent&) {
    // Checked at the click itself, so a button locked since the press does nothing.
    if (IsUsable()) OnClick();
}
