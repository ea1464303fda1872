#pragma once

#include "engine/ui/layout.h"

#include <vector>

struct Margins {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;

    /// Left or top.
    int Leading(int axis) const { return axis == 0 ? Left : Top; }
    int Total(int axis) const { return axis == 0 ? Left + Right : Top + Bottom; }
    bool operator==(const Margins&) const = default;

    REFLECT(Margins, Left, Right, Top, Bottom)
};

/// Places a rectangle's active children. Positions are distances from its left edge, or down from its top edge.
class LayoutGroup : public CanvasBehaviour, public LayoutSource, public LayoutController {
public:
    Margins Padding() const { return m_Padding; }
    void SetPadding(Margins value) { Assign(m_Padding, value); }
    Alignment ChildAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(Alignment value) { Assign(m_ChildAlignment, value); }

    /// Collects the children; an override calls it first.
    void CalculateLayoutInputHorizontal() override;
    LayoutSizes GetLayoutSizes(int axis) override { return m_Totals[axis]; }
    bool ControlsChildren() const override { return true; }

protected:
    void OnEnable() override { OnSettingChanged(); }
    void OnDisable() override { OnSettingChanged(); }

    void OnSettingChanged() override;

    /// Where something of that length starts, by the margins and the alignment.
    float StartOffset(int axis, float requiredLength) const;

    /// Anchors the child at the top left corner and places it; without `length` it keeps its own.
    static void PlaceChild(RectTransform& child, int axis, float position, std::optional<float> length,
                           float scale = 1);

    /// The children that take part, as last collected.
    std::vector<Handle<RectTransform>> m_Children;
    /// What the group itself asks for, margins included.
    LayoutSizes m_Totals[2] = {{0, 0, 0}, {0, 0, 0}};

private:
    Margins m_Padding;
    Alignment m_ChildAlignment = Alignment::UpperLeft;

    REFLECT(LayoutGroup, Property("Padding", Padding, SetPadding),
            Property("ChildAlignment", ChildAlignment, SetChildAlignment))
};

/// A row or a column.
class LineLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float value) { Assign(m_Spacing, value); }

    /// Whether the group sizes its children by their wishes; otherwise they keep their own size.
    bool ControlChildWidth() const { return m_ControlChildWidth; }
    void SetControlChildWidth(bool value) { Assign(m_ControlChildWidth, value); }
    bool ControlChildHeight() const { return m_ControlChildHeight; }
    void SetControlChildHeight(bool value) { Assign(m_ControlChildHeight, value); }

    /// Makes every child flexible.
    bool ForceExpandWidth() const { return m_ForceExpandWidth; }
    void SetForceExpandWidth(bool value) { Assign(m_ForceExpandWidth, value); }
    bool ForceExpandHeight() const { return m_ForceExpandHeight; }
    void SetForceExpandHeight(bool value) { Assign(m_ForceExpandHeight, value); }

    /// Children without a size of their own cover the line's breadth. Unlike forced expansion, this doesn't make the
    /// group itself flexible.
    bool StretchAcross() const { return m_StretchAcross; }
    void SetStretchAcross(bool value) { Assign(m_StretchAcross, value); }

    /// Whether a child's scale counts in the room that it takes.
    bool UseChildScaleWidth() const { return m_UseChildScaleWidth; }
    void SetUseChildScaleWidth(bool value) { Assign(m_UseChildScaleWidth, value); }
    bool UseChildScaleHeight() const { return m_UseChildScaleHeight; }
    void SetUseChildScaleHeight(bool value) { Assign(m_UseChildScaleHeight, value); }

    bool ReverseArrangement() const { return m_ReverseArrangement; }
    void SetReverseArrangement(bool value) { Assign(m_ReverseArrangement, value); }

    /// 0 for a row, 1 for a column.
    virtual int MainAxis() const = 0;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalculateAlongAxis(1); }
    void SetLayoutHorizontal() override { PlaceAlongAxis(0); }
    void SetLayoutVertical() override { PlaceAlongAxis(1); }

protected:
    /// What a subclass may vary in the arrangement.
    struct Variation {
        /// Added to the positions. On the main axis it counts only when there is room to spare and nothing flexible.
        float Offset = 0;
        /// Shares out the spare room as if there were one flexible child less, and aligns none within its share.
        bool ExpandFit = false;
        /// Divides the spare room by no less than one flexible share, so that children flexible by less than one
        /// altogether don't take it all.
        bool AtLeastOneShare = false;
    };

    LayoutSizes GetChildSizes(const RectTransform& child, int axis) const;
    void CalculateAlongAxis(int axis);
    void PlaceAlongAxis(int axis) { PlaceAlongAxis(axis, Variation()); }
    void PlaceAlongAxis(int axis, Variation variation);

private:
    bool Controls(int axis) const { return axis == 0 ? m_ControlChildWidth : m_ControlChildHeight; }
    float ChildScale(const RectTransform& child, int axis) const;
    void PlaceAcross(int axis, float offset);
    void PlaceInLine(int axis, Variation variation);

    float m_Spacing = 0;
    bool m_ControlChildWidth = true;
    bool m_ControlChildHeight = true;
    bool m_ForceExpandWidth = false;
    bool m_ForceExpandHeight = false;
    bool m_UseChildScaleWidth = false;
    bool m_UseChildScaleHeight = false;
    bool m_ReverseArrangement = false;
    bool m_StretchAcross = false;

    REFLECT(LineLayoutGroup, Property("Spacing", Spacing, SetSpacing),
            Property("ControlChildWidth", ControlChildWidth, SetControlChildWidth),
            Property("ControlChildHeight", ControlChildHeight, SetControlChildHeight),
            Property("ForceExpandWidth", ForceExpandWidth, SetForceExpandWidth),
            Property("ForceExpandHeight", ForceExpandHeight, SetForceExpandHeight),
            Property("UseChildScaleWidth", UseChildScaleWidth, SetUseChildScaleWidth),
            Property("UseChildScaleHeight", UseChildScaleHeight, SetUseChildScaleHeight),
            Property("StretchAcross", StretchAcross, SetStretchAcross),
            Property("ReverseArrangement", ReverseArrangement, SetReverseArrangement))
};

class RowLayoutGroup : public LineLayoutGroup {
public:
    int MainAxis() const override { return 0; }

    REFLECT(RowLayoutGroup)
};

class ColumnLayoutGroup : public LineLayoutGroup {
public:
    int MainAxis() const override { return 1; }

    REFLECT(ColumnLayoutGroup)
};

REFLECT_ENUM(GridCorner, int, UpperLeft, UpperRight, LowerLeft, LowerRight)

REFLECT_ENUM(GridConstraint, int, Flexible, FixedColumnCount, FixedRowCount)

/// Cells of one size.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vec2 value) { Assign(m_CellSize, value); }
    Vec2 Spacing() const { return m_Spacing; }
    void SetSpacing(Vec2 value) { Assign(m_Spacing, value); }
    GridCorner StartCorner() const { return m_StartCorner; }
    void SetStartCorner(GridCorner value) { Assign(m_StartCorner, value); }
    RectAxis StartAxis() const { return m_StartAxis; }
    void SetStartAxis(RectAxis value) { Assign(m_StartAxis, value); }
    GridConstraint Constraint() const { return m_Constraint; }
    void SetConstraint(GridConstraint value) { Assign(m_Constraint, value); }
    int ConstraintCount() const { return m_ConstraintCount; }
    void SetConstraintCount(int value) { Assign(m_ConstraintCount, value); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override { PlaceCells({0, 0}); }

protected:
    /// A positive offset moves the cells right and down.
    void PlaceCells(Vec2 offset);

private:
    /// How many columns (axis 0) or rows there is room for, or the constraint demands.
    int CellCount(int axis) const;
    float Span(int axis, int cells) const;

    Vec2 m_CellSize{100, 100};
    Vec2 m_Spacing{0, 0};
    GridCorner m_StartCorner = GridCorner::UpperLeft;
    RectAxis m_StartAxis = RectAxis::Horizontal;
    GridConstraint m_Constraint = GridConstraint::Flexible;
    int m_ConstraintCount = 2;

    REFLECT(GridLayoutGroup, Property("CellSize", CellSize, SetCellSize), Property("Spacing", Spacing, SetSpacing),
            Property("StartCorner", StartCorner, SetStartCorner), Property("StartAxis", StartAxis, SetStartAxis),
            Property("Constraint", Constraint, SetConstraint),
            Property("ConstraintCount", ConstraintCount, SetConstraintCount))
};
