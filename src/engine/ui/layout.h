#pragma once

#include "engine/ui/canvas_behaviour.h"

// Layout works on one axis at a time, 0 (widths) before 1 (heights): sizes are gathered from the leaves up, then handed
// out from the top down. Only what was marked is looked at again.

/// What a rectangle asks for on one axis. A negative value leaves that wish to the node's other components.
struct LayoutSizes {
    float Min = -1;
    float Preferred = -1;
    /// Its share of the space left over.
    float Flexible = -1;
};

/// A component that has wishes about its rectangle's size. It calls `MarkLayoutDirty` when they change.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;

    virtual void CalculateLayoutInputHorizontal() {}
    /// The widths are final by now.
    virtual void CalculateLayoutInputVertical() {}
    virtual LayoutSizes GetLayoutSizes(int axis) = 0;
    /// Of a node's sources the highest priority counts, and among equals the largest wish.
    virtual int LayoutPriority() const { return 0; }
};

/// A component that sizes its own rectangle or places its children.
class LayoutController {
public:
    virtual ~LayoutController() = default;

    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    /// Those that size their own rectangle run first.
    virtual bool ControlsChildren() const = 0;
};

/// The combined wishes of the node's enabled sources: none negative, and preferred at least the minimum.
LayoutSizes QueryLayoutSizes(const RectTransform& rect, int axis);

/// Has the rectangle, and the groups that hold it, laid out before the next picture.
void MarkLayoutDirty(RectTransform& rect);

/// Lays out the rectangle and all that it controls, at once.
void RebuildLayoutNow(Handle<RectTransform> rect);

/// Does now what the frame's layout phase would: fits the canvases to the screen and lays out all that is marked.
void UpdateCanvasLayouts();

/// How many times a controller has run, for tests and benchmarks.
int64_t LayoutPassCount();

namespace detail {
void MarkLayoutResized(RectTransform& rect);
/// Lays out all that is marked.
void FlushLayouts();
}  // namespace detail

/// Overrides the wishes of the node's other components, or takes the node out of its parent's layout.
class LayoutElement : public CanvasBehaviour, public LayoutSource {
public:
    bool IgnoreLayout() const { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool value) { Assign(m_IgnoreLayout, value); }
    float MinWidth() const { return m_MinWidth; }
    void SetMinWidth(float value) { Assign(m_MinWidth, value); }
    float MinHeight() const { return m_MinHeight; }
    void SetMinHeight(float value) { Assign(m_MinHeight, value); }
    float PreferredWidth() const { return m_PreferredWidth; }
    void SetPreferredWidth(float value) { Assign(m_PreferredWidth, value); }
    float PreferredHeight() const { return m_PreferredHeight; }
    void SetPreferredHeight(float value) { Assign(m_PreferredHeight, value); }
    float FlexibleWidth() const { return m_FlexibleWidth; }
    void SetFlexibleWidth(float value) { Assign(m_FlexibleWidth, value); }
    float FlexibleHeight() const { return m_FlexibleHeight; }
    void SetFlexibleHeight(float value) { Assign(m_FlexibleHeight, value); }

    LayoutSizes GetLayoutSizes(int axis) override;
    int LayoutPriority() const override { return 1; }

protected:
    void OnEnable() override { OnSettingChanged(); }
    void OnDisable() override { OnSettingChanged(); }
    void OnSettingChanged() override;

private:
    bool m_IgnoreLayout = false;
    float m_MinWidth = -1;
    float m_MinHeight = -1;
    float m_PreferredWidth = -1;
    float m_PreferredHeight = -1;
    float m_FlexibleWidth = -1;
    float m_FlexibleHeight = -1;

    REFLECT(LayoutElement, Property("IgnoreLayout", IgnoreLayout, SetIgnoreLayout),
            Property("MinWidth", MinWidth, SetMinWidth), Property("MinHeight", MinHeight, SetMinHeight),
            Property("PreferredWidth", PreferredWidth, SetPreferredWidth),
            Property("PreferredHeight", PreferredHeight, SetPreferredHeight),
            Property("FlexibleWidth", FlexibleWidth, SetFlexibleWidth),
            Property("FlexibleHeight", FlexibleHeight, SetFlexibleHeight))
};

REFLECT_ENUM(FitMode, int, Unconstrained, MinSize, PreferredSize)

/// Gives its rectangle the size that the node asks for.
class ContentSizeFitter : public CanvasBehaviour, public LayoutController {
public:
    FitMode HorizontalFit() const { return m_HorizontalFit; }
    void SetHorizontalFit(FitMode value) { Assign(m_HorizontalFit, value); }
    FitMode VerticalFit() const { return m_VerticalFit; }
    void SetVerticalFit(FitMode value) { Assign(m_VerticalFit, value); }

    void SetLayoutHorizontal() override { Fit(RectAxis::Horizontal, m_HorizontalFit); }
    void SetLayoutVertical() override { Fit(RectAxis::Vertical, m_VerticalFit); }
    bool ControlsChildren() const override { return false; }

protected:
    void OnEnable() override { OnSettingChanged(); }
    void OnSettingChanged() override;

private:
    void Fit(RectAxis axis, FitMode mode);

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;

    REFLECT(ContentSizeFitter, Property("HorizontalFit", HorizontalFit, SetHorizontalFit),
            Property("VerticalFit", VerticalFit, SetVerticalFit))
};
