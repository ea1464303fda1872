#pragma once

#include "engine/ui/layout.h"
#include "engine/ui/slider.h"

REFLECT_ENUM(ScrollMovement, int, Unrestricted, Elastic, Clamped)

/// Moves its content within a viewport by dragging, flinging and the wheel. It clips nothing itself, and needs a
/// graphic (a clear one will do) under the pointer.
class ScrollRect : public CanvasBehaviour, public DragHandler, public WheelHandler {
public:
    Handle<RectTransform> Content;
    /// This node's rectangle when not set.
    Handle<RectTransform> Viewport;
    bool Horizontal = false;
    bool Vertical = true;
    ScrollMovement Movement = ScrollMovement::Elastic;
    /// Roughly the seconds that springing back takes.
    float Elasticity = 0.1f;
    bool Inertia = true;
    /// What is left of a fling's speed after a second.
    float DecelerationRate = 0.135f;
    /// Units for each notch of the wheel.
    float ScrollSensitivity = 64;

    /// They run left to right and bottom to top, and are taken up when the view is enabled.
    Handle<Scrollbar> HorizontalScrollbar;
    Handle<Scrollbar> VerticalScrollbar;
    /// Hides a bar while everything fits.
    bool AutoHideScrollbars = true;

    /// Raised in the late update, with the normalised position, when the content or the view has moved or changed size.
    ControlEvent<Vec2> OnValueChanged;

    /// Units a second.
    Vec2 Velocity{0, 0};

    RectTransform* ViewRect() const { return Viewport ? Viewport.Get() : GetRect(); }
    bool IsDragging() const { return m_DragPointer.has_value(); }

    /// (0, 0) shows the lower left corner of the content, (1, 1) the upper right.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    virtual void StopMovement() { Velocity = {0, 0}; }

    void OnDragPossible(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnWheel(const PointerEvent& event) override;

protected:
    virtual void SetNormalizedPositionOnAxis(float value, int axis);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool Scrolls(int axis) const { return axis == 0 ? Horizontal : Vertical; }
    /// In the viewport's space, and grown about the content's pivot to at least the viewport's size.
    Rect ContentBounds() const;
    /// What would bring the content back inside its limits after a further move.
    Vec2 Correction(Vec2 move = {0, 0}) const;
    void MoveContent(Vec2 position);
    void Coast(float seconds);
    void UpdateScrollbar(Handle<Scrollbar> bar, int axis);

    std::optional<int> m_DragPointer;
    Vec2 m_LastPointer{0, 0};
    /// The content's place in the drag, before the edges resist.
    Vec2 m_DragPosition{0, 0};
    /// Where the drag left the content; a difference is a move by code, which the drag then carries on from.
    Vec2 m_DraggedTo{0, 0};
    Vec2 m_DraggedThisFrame{0, 0};
    Rect m_LastView;
    Rect m_LastBounds;
    /// Whether the bars show the view and bounds above; they stop following while scrolling is off.
    bool m_BarsCurrent = false;
    Subscription m_BarSubscriptions[2];

    REFLECT(ScrollRect, Optional(Content), Optional(Viewport), Horizontal, Vertical, Movement, Elasticity, Inertia,
            DecelerationRate, ScrollSensitivity, Optional(HorizontalScrollbar), Optional(VerticalScrollbar),
            AutoHideScrollbars, OnValueChanged)
};

/// Makes the scroll view of its node as tall as that view's content, up to `MaxHeight`, past which the content scrolls:
/// a frame around a short list stays short.
class ScrollFit : public CanvasBehaviour, public LayoutSource {
public:
    float MaxHeight() const { return m_MaxHeight; }
    void SetMaxHeight(float value) { Assign(m_MaxHeight, value); }

    LayoutSizes GetLayoutSizes(int axis) override;

protected:
    void OnEnable() override;
    void OnDisable() override { OnSettingChanged(); }
    void OnSettingChanged() override { MarkOwnLayoutDirty(); }

private:
    friend class ScrollFitContent;

    float m_MaxHeight = 0;

    REFLECT(ScrollFit, Property("MaxHeight", MaxHeight, SetMaxHeight))
};

/// Put on the content of a fitted scroll view: the content grows and shrinks with what code or its own layout puts into
/// it, outside the view's layout, and the view follows within the same pass.
class ScrollFitContent : public CanvasBehaviour {
public:
    Handle<ScrollFit> Fit;

protected:
    void OnRectChanged() override {
        if (Fit) Fit->MarkOwnLayoutDirty();
    }

    REFLECT(ScrollFitContent, Optional(Fit))
};
