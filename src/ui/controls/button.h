#pragma once

#include "engine/ui/control.h"
#include "foundation/symbol.h"
#include "ui/controls/pointer_claim.h"
#include "ui/controls/press_scale.h"
#include "ui/framework/ui_sound.h"

#include <string_view>

class CUIToggleState;
class Text;

/// Its node is shown only while the button above it is interactable.
class CUIInteractableCtr : public Component {
public:
    void OnInteractable(bool interactable) { GetNode()->SetActive(interactable); }

    REFLECT(CUIInteractableCtr)
};

/// The button of every window. It scales while pressed, clicks with a sound, and never shares the screen with a second
/// finger.
class CUIButton : public Button, public PressScale, private PointerClaim {
public:
    void SetButtonText(std::string_view words);
    /// The hash 0 leaves the caption as it is.
    void SetButtonText(TextHash key);
    /// Shows in the `CUIToggleState` graphics below the button.
    void SetButtonSelect(bool selected);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    /// Against double submission: such buttons take one click in half a second between them.
    bool m_CheckClickDelay = false;
    /// The button clicks even while it is not interactable, for instance to say why not.
    bool m_UseDisableClick = false;
    bool UseDisableClick() const { return m_UseDisableClick; }
    void UseDisableClick(bool use) { m_UseDisableClick = use; }
    UI_SOUND_TYPE m_eUISoundType = UI_SOUND_TYPE::NORMAL;
    Handle<Text> m_ButtonText;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    void ShowState(ControlState state) override;

private:
    bool TakesPresses() const;
    void ShowToggleStates();

    std::vector<Handle<CUIToggleState>> m_ToggleStates;
    std::vector<Handle<CUIInteractableCtr>> m_InteractableCtrs;
    Handle<CUISound> m_ButtonSound;
    bool m_IsSelected = false;

    REFLECT(CUIButton, m_CheckClickDelay, m_UseDisableClick, As("Sound", m_eUISoundType), Optional(m_ButtonText))
};
