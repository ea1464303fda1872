#pragma once

#include "base/geometry.h"
#include "base/reflect.h"
#include "engine/scene/node.h"

#include <array>

REFLECT_ENUM(RectAxis, int, Horizontal, Vertical)

/// Numbered row by row.
REFLECT_ENUM(Alignment, int, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
             LowerCenter, LowerRight)

/// 0, 0.5 or 1: from the left on axis 0, from the top on axis 1.
inline float AlignmentFraction(Alignment alignment, int axis) {
    return float(axis == 0 ? int(alignment) % 3 : int(alignment) / 3) * 0.5f;
}

/// The point of a space's z = 0 plane that appears at a screen position.
std::optional<Vec2> ScreenToPlane(const Mat4& localToScreen, Vec2 screen);

/// A node's rectangle, placed by anchors within its parent's; y is up. It drives the x and y of the node's local
/// position, and follows when that is set. Scale and rotation are the node's.
class RectTransform final : public Component {
public:
    /// The node's rectangle, added if it has none.
    static Handle<RectTransform> Of(Handle<Node> node);
    /// A new node with a rectangle.
    static Handle<RectTransform> Create(std::string name, Handle<Node> parent = nullptr, bool active = true);

    /// Fractions of the parent's rectangle.
    Vec2 AnchorMin() const { return m_AnchorMin; }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);

    /// The fraction of this rectangle at which the node's origin lies.
    Vec2 Pivot() const { return m_Pivot; }
    void SetPivot(Vec2 pivot);

    /// The pivot's distance from the matching point between the anchors.
    Vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(Vec2 position);

    /// The size beyond the span of the anchors.
    Vec2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta);

    /// The lower left and upper right corners, each from its anchor.
    Vec2 OffsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
    Vec2 OffsetMax() const { return m_AnchoredPosition + m_SizeDelta * (1.0f - m_Pivot); }
    void SetOffsetMin(Vec2 offset) { SetOffsets(offset, OffsetMax()); }
    void SetOffsetMax(Vec2 offset) { SetOffsets(OffsetMin(), offset); }
    void SetOffsets(Vec2 min, Vec2 max);

    /// Sets all four at once, with one notification.
    void Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);
    /// Covers the parent, less an inset on every side.
    void Stretch(float inset = 0);

    Vec2 Size() const { return m_Size; }
    float Width() const { return m_Size.x; }
    float Height() const { return m_Size.y; }
    /// These keep the anchors.
    void SetSize(Vec2 size);
    void SetSize(RectAxis axis, float length);

    /// In the node's own space.
    Rect LocalRect() const { return {-m_Pivot.x * m_Size.x, -m_Pivot.y * m_Size.y, m_Size.x, m_Size.y}; }
    /// Lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> WorldCorners() const;
    /// The box around this rectangle in another node's space.
    Rect BoundsIn(const Node& space) const;

    // Screen positions are pixels from the bottom left corner, as seen through the rectangle's canvas.

    /// The box around the rectangle.
    Rect ScreenRect() const;
    Vec2 LocalToScreen(Vec2 local) const;
    /// Nothing when the rectangle's plane is seen edge on, or is scaled to nothing.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    std::optional<Vec3> ScreenToWorld(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    /// Null when the parent has none.
    RectTransform* ParentRect() const;

private:
    friend class LayoutQueue;

    void OnAttached() override;
    void OnTransformChanged() override;
    void OnParentChanging() override;
    void OnParentChanged(bool keptPlace) override;
    void OnChildrenChanged() override;

    Rect ParentArea() const;
    /// Where the pivot lies in the parent's space with no anchored position.
    Vec2 AnchorPoint() const;
    void Apply();
    void ApplyToChildren();

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition{0, 0};
    Vec2 m_SizeDelta{100, 100};

    Vec2 m_Size{100, 100};
    Rect m_AppliedRect{-50, -50, 100, 100};
    Vec2 m_AppliedPosition{0, 0};
    bool m_Reparenting = false;
    bool m_LayoutStale = true;
    bool m_LayoutQueued = false;

    REFLECT(RectTransform, Property("AnchorMin", AnchorMin, SetAnchorMin),
            Property("AnchorMax", AnchorMax, SetAnchorMax), Property("Pivot", Pivot, SetPivot),
            Property("AnchoredPosition", AnchoredPosition, SetAnchoredPosition),
            Property("SizeDelta", SizeDelta, SetSizeDelta))
};
