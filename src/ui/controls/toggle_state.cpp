/*
 * Works out which look a toggle's state calls for and applies it to one graphic. Value changes
 * come from the subscription or straight from the toggle, and pass through the overloads until a
 * single state is left. A caller may also name the state itself, which needs no toggle.
 */
#include "ui/controls/toggle_state.h"

#include "engine/ui/text.h"
#include "foundation/graphic_helpers.h"
#include "ui/controls/toggle.h"

Handle<CUIToggle> CUIToggleState::GetToggle() {
    if (!m_Toggle) m_Toggle = GetComponentInParent<CUIToggle>(true);
    return m_Toggle;
}

void CUIToggleState::OnCreated() {
    if (!GetToggle()) return;
    m_ValueChanged = m_Toggle->OnValueChanged.Subscribe([this](bool isOn) { OnToggle(isOn); });
    OnToggle(m_Toggle->IsOn());
}

void CUIToggleState::OnToggle(bool isOn) {
    if (GetToggle()) OnToggle(isOn, m_Toggle->Interactable());
}

void CUIToggleState::OnToggle(bool isOn, bool isInteractable) {
    using enum CUIEnums::UI_TOGGLE_STATE;
    // Disabled wins over selected: a toggle that is on but not interactable gives DISABLED, and so
    // option 2.
    OnToggle(!isInteractable ? DISABLED : isOn ? SELECTED : NORMAL);
}

void CUIToggleState::OnToggle(CUIEnums::UI_TOGGLE_STATE state) {
    using enum CUIEnums::UI_TOGGLE_STATE;
    // The option is chosen by its position in the array; its State field is not consulted.
    SetGraphic(m_ToggleOptions.at(state == DISABLED ? 2 : state == SELECTED ? 1 : 0));
}

void CExtension::SetToggleState(std::span<const Handle<CUIToggleState>> states, CUIEnums::UI_TOGGLE_STATE state) {
    for (const Handle<CUIToggleState>& each : states) each->OnToggle(state);
}

void CUIToggleState::SetGraphic(const CUIToggleOption& option) {
    if (!m_Graphic) m_Graphic = GetComponent<Graphic>();
    CExtension::SetColor(m_Graphic, option.Color);
    CExtension::SetSprite(m_Graphic.As<Image>(), option.Sprite);

    const Handle<Text> label = m_Graphic.As<Text>();
    if (!label || option.FontSize <= 0) return;
    label->SetFontSize(option.FontSize);
    // Best fit chooses a size up to its maximum, so the maximum has to follow the new size.
    if (label->BestFit()) label->SetBestFitMax(option.FontSize);
}

void CUIToggleImage::Set(int index) {
    if (index >= 0 && index < std::ssize(m_ToggleSprites)) m_TargetImage->SetSprite(m_ToggleSprites[index]);
}
