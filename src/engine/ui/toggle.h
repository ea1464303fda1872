#pragma once

#include "engine/ui/control.h"

class ToggleGroup;

class Toggle : public Control, public ClickHandler {
public:
    bool IsOn() const { return m_IsOn; }
    /// In a group the others go off, and their listeners hear it, first. The one member that is on, in a group that
    /// needs one, stays on, and its listeners hear that again.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Handle<ToggleGroup> Group() const { return m_Group; }
    void SetGroup(Handle<ToggleGroup> group);

    /// Seen only while on.
    Handle<Graphic> CheckGraphic;
    /// Joins the nearest group above it when created, unless it has one.
    bool JoinsParentGroup = true;
    ControlEvent<bool> OnValueChanged;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    /// Runs when the toggle is enabled and whenever its value changes, with or without notice.
    virtual void ShowValue();

    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void JoinGroup();
    void LeaveGroup();

    bool m_IsOn = false;
    Handle<ToggleGroup> m_Group;

    REFLECT(Toggle, Property("IsOn", IsOn, SetIsOnWithoutNotify), Property("Group", Group, SetGroup),
            Optional(CheckGraphic), JoinsParentGroup, OnValueChanged)
};

/// Keeps at most one of its toggles on.
class ToggleGroup : public CanvasBehaviour {
public:
    /// With false a click cannot switch the last one off, and the first goes on if none is when the group starts.
    bool AllowSwitchOff = false;

    /// The enabled members, in the order in which they joined.
    const std::vector<Handle<Toggle>>& Members() const { return m_Members; }
    /// Null when all are off.
    Handle<Toggle> ActiveToggle() const;

    /// Works whatever `AllowSwitchOff` says.
    void SetAllOff(bool notify = true);

protected:
    void Start() override;

private:
    friend class Toggle;

    void SwitchOffOthers(const Toggle* kept, bool notify);

    std::vector<Handle<Toggle>> m_Members;

    REFLECT(ToggleGroup, AllowSwitchOff)
};
