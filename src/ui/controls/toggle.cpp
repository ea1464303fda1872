/*
 * Keeps a toggle's look, sounds and listeners in step with its value, and turns a set of toggles
 * into a tab bar. Code sets a value through SetToggleOn, which changes it silently and then
 * redraws everything that depends on it, while other changes arrive through OnValueChanged. The
 * group listens to its members once and passes on the index of the one that went on. Membership is
 * decided in one helper, since groups can be nested and hidden toggles may not have joined yet.
 */
#include "ui/controls/toggle.h"

#include "foundation/node_helpers.h"
#include "ui/controls/toggle_state.h"

void CUIToggle::SetToggleOn(bool on) {
    SetIsOnWithoutNotify(on);
    CUIToggleValueChanged(on);
    // The silent set skips the event these states subscribe to, so they are told directly. They
    // get IsOn() rather than on, to show the value the toggle really holds.
    for (const Handle<CUIToggleState>& state : GetComponentsInChildren<CUIToggleState>(true)) state->OnToggle(IsOn());
}

void CUIToggle::SetToggleOnAndBlock(bool on) {
    SetToggleOn(on);
    SetInteractable(!on);
}

void CUIToggle::AddValueChanged(std::function<void()> action) {
    // An empty action returns before the exchange, so it does not use up the one call that counts.
    if (!action || std::exchange(IsInit, true)) return;
    if (m_bUseCUIToggleValueChanged) IsCUIToggleChanged = true;
    OnValueChanged.Add([action = std::move(action)](bool) { action(); });
}

void CUIToggle::CUIToggleValueChanged(bool on) {
    if (on != IsOn()) return;
    CExtension::SetActive(m_OnObject, on);
    // When both fields hold the same node, it is shown only while on: with on false the line above
    // hides it, and a second call would show it again.
    if (m_OffObject != m_OnObject) CExtension::SetActive(m_OffObject, !on);
}

void CUIToggle::ShowValue() {
    Toggle::ShowValue();
    if (IsCUIToggleChanged) CUIToggleValueChanged(IsOn());
}

void CUIToggle::OnCreated() {
    Toggle::OnCreated();
    if (!IsCUIToggleChanged && m_bUseCUIToggleValueChanged) IsCUIToggleChanged = true;
    // With NONE the toggle uses a CUISound only if the node already has one; any other type adds
    // it where it is missing.
    m_ButtonSound =
        m_eUISoundType == UI_SOUND_TYPE::NONE ? GetComponent<CUISound>() : GetNode()->GetOrAddComponent<CUISound>();
    m_bUseToggleSound = bool(GetComponent<CUIToggleSound>());
}

void CUIToggle::OnEnable() {
    Toggle::OnEnable();
    UndoPress(GetNode());
}

void CUIToggle::OnPointerDown(const PointerEvent& event) {
    AnimatePress(GetNode(), true);
    Toggle::OnPointerDown(event);
}

void CUIToggle::OnPointerUp(const PointerEvent& event) {
    AnimatePress(GetNode(), false);
    Toggle::OnPointerUp(event);
}

void CUIToggle::OnPointerClick(const PointerEvent& event) {
    if (!Interactable() && m_UseDisableClick) m_OnClick(m_nIndex);
    Toggle::OnPointerClick(event);
    if (m_ButtonSound && !m_bUseToggleSound) m_ButtonSound->PlaySound(m_eUISoundType);
}

void CUIToggleGroup::Start() {
    ToggleGroup::Start();
    InitToggleGroup();
}

namespace {
bool IsMemberOf(const CUIToggle& toggle, const ToggleGroup* group) {
    // One that has never been shown has yet to join.
    if (!toggle.Group() && toggle.JoinsParentGroup)
        return toggle.GetComponentInParent<ToggleGroup>(true).Get() == group;
    return toggle.Group().Get() == group;
}
}  // namespace

std::vector<Handle<CUIToggle>> CUIToggleGroup::OwnToggles(bool includeInactive) const {
    std::vector<Handle<CUIToggle>> toggles = GetComponentsInChildren<CUIToggle>(includeInactive);
    std::erase_if(toggles, [this](Handle<CUIToggle> toggle) { return !IsMemberOf(*toggle, this); });
    return toggles;
}

std::vector<Handle<CUIToggle>> CUIToggleGroup::Toggles() {
    // The shown ones in the order of the tree, and not the group's own list: a window sets its tabs while it is still
    // hidden, when no tab has joined the group yet.
    m_CUIToggles = OwnToggles(false);
    std::erase_if(m_CUIToggles, [](Handle<CUIToggle> toggle) { return !toggle->IsEnabled(); });
    return m_CUIToggles;
}

void CUIToggleGroup::InitToggleGroup(std::function<void(int)> onTab) {
    if (!std::exchange(m_IsInit, true)) {
        for (const Handle<CUIToggle>& toggle : OwnToggles(true)) {
            toggle->OnValueChanged.Add(Guard([this, toggle](bool on) {
                // Moving from tab 0 to tab 1 changes both toggles, but only the one going on is
                // reported. The index is read at that moment, so it may be assigned after this
                // call.
                if (on) OnTabClick(toggle->m_nIndex);
            }));
        }
    }
    OnTabClick.Add(std::move(onTab));
}

void CUIToggleGroup::SetIsOnWithoutNotify(int index) {
    // The loop below runs in tree order, so the old tab may go off before the new one goes on, and
    // without a match all go off. The group must accept having none on until the end.
    const bool allowedSwitchOff = std::exchange(AllowSwitchOff, true);
    Handle<CUIToggle> chosen;
    for (const Handle<CUIToggle>& toggle : Toggles()) {
        // If several shown tabs share the index, the first one wins.
        if (!chosen && toggle->m_nIndex == index) chosen = toggle;
    }
    // Hidden tabs too: one that came back while on would take the selection over.
    for (const Handle<CUIToggle>& toggle : OwnToggles(true)) toggle->SetToggleOn(toggle == chosen);
    AllowSwitchOff = allowedSwitchOff;
}

// Includes the hidden ones, or toggles deactivated here could not be brought back by a second
// call.
void CUIToggleGroup::SetActiveToggles(bool active) { CExtension::SetActiveAll(OwnToggles(true), active); }

void CUIToggleGroup::SetInteractable(bool interactable) {
    for (const Handle<CUIToggle>& toggle : Toggles()) toggle->SetInteractable(interactable);
}

void CUIToggleGroup::SetInteractable(int index, bool interactable) {
    for (const Handle<CUIToggle>& toggle : Toggles()) {
        if (toggle->m_nIndex == index) toggle->SetInteractable(interactable);
    }
}

void CUIToggleSound::OnCreated() {
    m_Toggle = GetComponent<Toggle>();
    if (m_Toggle) m_ValueChanged = m_Toggle->OnValueChanged.Subscribe([this](bool on) { OnToggle(on); });
    m_ButtonSound = GetNode()->GetOrAddComponent<CUISound>();
}

void CUIToggleSound::OnToggle(bool on) {
    if (!m_ButtonSound) return;
    m_ButtonSound->SetSoundName(on ? m_OnSoundName : m_OffSoundName);
    m_ButtonSound->PlaySound(on ? m_eOnSoundType : m_eOffSoundType);
}

std::vector<Handle<CUIToggle>> CExtension::InitToggleGroup(Handle<ToggleGroup> group,
                                                           std::function<void(Handle<CUIToggle>)> onChanged) {
    if (!group) return {};
    std::vector<Handle<CUIToggle>> toggles = group->GetComponentsInChildren<CUIToggle>(true);
    for (const Handle<CUIToggle>& toggle : toggles) {
        if (!IsMemberOf(*toggle, group.Get())) continue;
        // This takes the toggle's single AddValueChanged, even when onChanged is empty. A toggle
        // that already has a listener from that method keeps the old one and ignores this.
        toggle->AddValueChanged([toggle, onChanged] {
            if (onChanged) onChanged(toggle);
        });
    }
    return toggles;
}
