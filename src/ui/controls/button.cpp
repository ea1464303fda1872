/*
 * Lets one pointer at a time press a button, and carries the button's state to the graphics below
 * it. A press takes the shared pointer claim, and release and click are accepted just from the
 * pointer that holds it. Click, release and disabling each give the claim back.
 */
#include "ui/controls/button.h"

#include "engine/ui/canvas.h"
#include "foundation/text_setters.h"
#include "foundation/touch_ownership.h"
#include "ui/controls/toggle_state.h"
#include "ui/framework/ui_root.h"

void CUIButton::SetButtonText(std::string_view words) { CExtension::SetText(m_ButtonText, words); }

void CUIButton::SetButtonText(TextHash key) { CExtension::SetText(m_ButtonText, key); }

void CUIButton::SetButtonSelect(bool selected) {
    m_IsSelected = selected;
    ShowToggleStates();
}

void CUIButton::OnCreated() {
    Button::OnCreated();
    m_ButtonSound =
        m_eUISoundType == UI_SOUND_TYPE::NONE ? GetComponent<CUISound>() : GetNode()->GetOrAddComponent<CUISound>();
    m_InteractableCtrs = GetComponentsInChildren<CUIInteractableCtr>(true);
    m_ToggleStates = GetComponentsInChildren<CUIToggleState>(true);
    // A button nested below this one has toggle graphics of its own; they follow that button's
    // selection, so they are dropped here.
    std::erase_if(m_ToggleStates, [this](Handle<CUIToggleState> state) {
        return state->GetComponentInParent<CUIButton>(true) != this;
    });
}

void CUIButton::OnEnable() {
    Button::OnEnable();
    // A button disabled in mid-press gets no release of its own, so the pressed scale is undone
    // here.
    UndoPress(GetNode());
}

void CUIButton::OnDisable() {
    PointerClaim::Release();
    Button::OnDisable();
}

bool CUIButton::TakesPresses() const { return IsActiveAndEnabled() && (IsInteractable() || m_UseDisableClick); }

void CUIButton::OnPointerDown(const PointerEvent& event) {
    // The order matters: a button that takes no presses must not acquire the claim and block the
    // others.
    if (!TakesPresses() || !PointerClaim::TryAcquire(*this, event)) return;
    AnimatePress(GetNode(), true);
    Button::OnPointerDown(event);
}

void CUIButton::OnPointerUp(const PointerEvent& event) {
    // `TakesPresses` is not asked here, so a button that was switched off while held still returns
    // to its normal scale.
    if (!PointerClaim::Holds(event)) return;
    AnimatePress(GetNode(), false);
    Button::OnPointerUp(event);
    // `OnPointerClick` also tests the claim, so it has to outlast this call.
    PointerClaim::ReleaseNextFrame();
}

void CUIButton::OnPointerClick(const PointerEvent& event) {
    if (!TakesPresses() || !PointerClaim::Holds(event) || !CUIInputTouchManager::IsValidPointer(GetNode(), event))
        return;

    // After the listeners and the sound, and also when a listener throws: the pointer never stays held by a click.
    struct ReleaseAfterClick {
        PointerClaim& pointer;
        ~ReleaseAfterClick() { pointer.Release(); }
    } release{*this};
    if (!m_CheckClickDelay || CUIRoot::Instance()->IsEnableClick()) OnClick();
    if (m_ButtonSound) m_ButtonSound->PlaySound(m_eUISoundType);
}

void CUIButton::ShowState(ControlState state) {
    Button::ShowState(state);
    // Hover, press and selection leave the state graphics as they are.
    if (state != ControlState::Normal && state != ControlState::Disabled) return;
    ShowToggleStates();
    for (const Handle<CUIInteractableCtr>& part : m_InteractableCtrs) {
        if (part) part->OnInteractable(Interactable());
    }
}

void CUIButton::ShowToggleStates() {
    for (const Handle<CUIToggleState>& state : m_ToggleStates) {
        if (state) state->OnToggle(m_IsSelected, Interactable());
    }
}
