/*
 * Switches that are on or off, alone or in a group where one going on turns the others off. Clicks
 * and setters end in Set, which changes the state first, then lets the group settle its members,
 * then updates the picture and at last tells listeners. A toggle stands in its group's member list
 * while enabled: OnEnable joins and OnDisable leaves.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

void Toggle::Set(bool on, bool notify) {
    if (on == m_IsOn) return;
    m_IsOn = on;
    if (m_Group && m_Group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // m_IsOn is already false here, so ActiveToggle finds another member or none; with none,
        // this one goes back on.
        if (!on && !m_Group->AllowSwitchOff && !m_Group->ActiveToggle()) m_IsOn = true;
        if (m_IsOn) m_Group->SwitchOffOthers(this, notify);
    }
    if (IsCreated()) ShowValue();
    if (notify) OnValueChanged(m_IsOn);
}

void Toggle::SetGroup(Handle<ToggleGroup> group) {
    LeaveGroup();
    m_Group = group;
    if (IsCreated() && IsActiveAndEnabled()) JoinGroup();
}

void Toggle::JoinGroup() {
    if (!m_Group || std::ranges::count(m_Group->m_Members, Handle(this)) != 0) return;
    m_Group->m_Members.emplace_back(this);
    if (m_IsOn && m_Group->IsActiveAndEnabled()) m_Group->SwitchOffOthers(this, true);
}

void Toggle::LeaveGroup() {
    if (m_Group) std::erase(m_Group->m_Members, this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsUsable()) SetIsOn(!m_IsOn);
}

void Toggle::ShowValue() {
    if (CheckGraphic) CheckGraphic->SetStateTint(m_IsOn ? Color::White : Color::Clear);
}

void Toggle::OnCreated() {
    Control::OnCreated();
    if (!m_Group && JoinsParentGroup) m_Group = GetComponentInParent<ToggleGroup>();
}

void Toggle::OnEnable() {
    Control::OnEnable();
    JoinGroup();
    ShowValue();
}

void Toggle::OnDisable() {
    LeaveGroup();
    Control::OnDisable();
}

Handle<Toggle> ToggleGroup::ActiveToggle() const {
    const auto found = std::ranges::find_if(m_Members, [](const Handle<Toggle>& member) { return member->IsOn(); });
    return found == m_Members.end() ? nullptr : *found;
}

void ToggleGroup::SetAllOff(bool notify) {
    // Without this the last member to go off would find no other on and turn itself back on in
    // Set.
    const bool allowed = std::exchange(AllowSwitchOff, true);
    SwitchOffOthers(nullptr, notify);
    AllowSwitchOff = allowed;
}

void ToggleGroup::Start() {
    if (!AllowSwitchOff && !m_Members.empty() && !ActiveToggle()) m_Members.front()->SetIsOn(true);
}

void ToggleGroup::SwitchOffOthers(const Toggle* kept, bool notify) {
    // Walks a copy, because a listener may enable or disable toggles and so change m_Members.
    for (const Handle<Toggle>& member : std::vector(m_Members)) {
        if (!member || member == kept) continue;
        notify ? member->SetIsOn(false) : member->SetIsOnWithoutNotify(false);
    }
}
