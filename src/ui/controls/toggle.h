#pragma once

#include "engine/ui/toggle.h"
#include "ui/controls/press_scale.h"
#include "ui/framework/ui_sound.h"

#include <functional>

/// The tab, check box and filter chip of every window.
class CUIToggle : public Toggle, public PressScale {
public:
    /// Tells no listener, but redraws all that follows the value.
    void SetToggleOn(bool on);
    /// The same, and a toggle that is on cannot be clicked.
    void SetToggleOnAndBlock(bool on);
    /// Only the first call counts, so a reused cell may make it again.
    void AddValueChanged(std::function<void()> action);
    void CUIToggleValueChanged(bool on);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    /// What the group reports for this tab.
    int m_nIndex = 0;
    /// A click while the toggle is not interactable raises `m_OnClick` with the index.
    bool m_UseDisableClick = false;
    ControlEvent<int> m_OnClick;
    UI_SOUND_TYPE m_eUISoundType = UI_SOUND_TYPE::TAB;
    Handle<Node> m_OffObject;
    Handle<Node> m_OnObject;
    bool m_bUseCUIToggleValueChanged = true;
    bool IsInit = false;
    /// The on and off objects follow the value from creation on.
    bool IsCUIToggleChanged = false;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void ShowValue() override;

private:
    Handle<CUISound> m_ButtonSound;
    bool m_bUseToggleSound = false;

    REFLECT(CUIToggle, As("Index", m_nIndex), m_UseDisableClick, As("OnDisabledClick", m_OnClick),
            As("Sound", m_eUISoundType), Optional(m_OffObject), Optional(m_OnObject), m_bUseCUIToggleValueChanged)
};

/// A tab bar. A window hears it through `InitToggleGroup` or the template's `tabClick`; on opening, it picks the first
/// tab with `SetIsOnWithoutNotify` and draws that page itself. All of this works while the window is still hidden.
class CUIToggleGroup : public ToggleGroup {
public:
    /// Every call adds its handler. A click on the current tab reports it again.
    void InitToggleGroup(std::function<void(int index)> onTab = {});
    /// With an index that no shown tab has, all go off.
    void SetIsOnWithoutNotify(int index);
    void SetActiveToggles(bool active);
    void SetInteractable(bool interactable);
    void SetInteractable(int index, bool interactable);

    /// The members that are not hidden within the group.
    std::vector<Handle<CUIToggle>> Toggles();

    ControlEvent<int> OnTabClick;

protected:
    void Start() override;

private:
    std::vector<Handle<CUIToggle>> OwnToggles(bool includeInactive) const;

    /// What `Toggles` last found.
    std::vector<Handle<CUIToggle>> m_CUIToggles;
    bool m_IsInit = false;

    REFLECT(CUIToggleGroup, OnTabClick)
};

/// Gives the toggle on its node one sound for going on and another for going off, in place of its click.
class CUIToggleSound : public Component {
public:
    void OnToggle(bool on);

protected:
    void OnCreated() override;

private:
    UI_SOUND_TYPE m_eOnSoundType = UI_SOUND_TYPE::TAB;
    std::string m_OnSoundName;
    UI_SOUND_TYPE m_eOffSoundType = UI_SOUND_TYPE::NONE;
    std::string m_OffSoundName;
    Handle<Toggle> m_Toggle;
    Handle<CUISound> m_ButtonSound;
    Subscription m_ValueChanged;

    REFLECT(CUIToggleSound, m_eOnSoundType, m_OnSoundName, m_eOffSoundType, m_OffSoundName)
};

namespace CExtension {

/// Hears every change, on and off, of each `CUIToggle` of a plain group, and gives all the toggles under it, those of
/// groups nested inside too. None for a missing group.
std::vector<Handle<CUIToggle>> InitToggleGroup(Handle<ToggleGroup> group,
                                               std::function<void(Handle<CUIToggle>)> onChanged);

}  // namespace CExtension
