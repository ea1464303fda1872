#pragma once

#include "engine/ui/control_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

enum class ControlState { Normal, Highlighted, Pressed, Selected, Disabled };

/// The base of what the player can work. It shows its state by tinting a graphic: its own, unless given another.
class Control : public CanvasBehaviour, public PressHandler, public HoverHandler, public SelectionHandler {
public:
    /// The control's own setting.
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    /// Its own setting together with the canvas groups above it.
    bool IsInteractable() const;

    ControlState State() const;
    void Select();

    Handle<Graphic> TargetGraphic;
    Color HighlightedTint{1.1f, 1.1f, 1.1f, 1};
    Color PressedTint{0.8f, 0.8f, 0.8f, 1};
    Color DisabledTint{0.55f, 0.55f, 0.6f, 0.7f};

    /// Its caption and glyph, which fade while it is not interactable.
    std::vector<Handle<Graphic>> FadedGraphics;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    /// Runs when the control is enabled, and whenever its state or its own interactable setting may have changed.
    virtual void ShowState(ControlState state);

    /// Active, enabled and interactable.
    bool IsUsable() const { return IsActiveAndEnabled() && IsInteractable(); }

    void OnCreated() override;
    void OnEnable() override { RefreshState(); }
    void OnDisable() override;
    void OnGroupChanged() override { RefreshState(); }
    void OnAncestryChanged() override { RefreshState(); }

private:
    void RefreshState();

    bool m_Interactable = true;
    bool m_PointerDown = false;
    bool m_PointerInside = false;
    bool m_Selected = false;

    REFLECT(Control, Property("Interactable", Interactable, SetInteractable), Optional(TargetGraphic), HighlightedTint,
            PressedTint, DisabledTint, FadedGraphics)
};

class Button : public Control, public ClickHandler {
public:
    ControlEvent<> OnClick;

    void OnPointerClick(const PointerEvent& event) override;

    REFLECT(Button, OnClick)
};
