#pragma once

#include <functional>

#include "engine/ui/control_event.h"
#include "engine/ui/layout_groups.h"

/// A layout group whose children can be shifted, so that the few cells of a recycling list stand at their true place.
class MovableLayout {
public:
    virtual ~MovableLayout() = default;

    /// Positive is right and down.
    Vec2 offset() const { return m_Offset; }
    void SetOffset(Vec2 value) { Change(m_Offset, value); }

protected:
    template <class T>
    void Change(T& setting, T value) {
        if (std::exchange(setting, value) != value) MarkLayoutDirty(*dynamic_cast<LayoutGroup&>(*this).GetRect());
    }

    Vec2 m_Offset{0, 0};
    REFLECT(MovableLayout, m_Offset)
};

/// What the house row and column add to the engine's.
class CUIHorizontalOrVerticalLayoutGroup : public MovableLayout {
public:
    bool expandFitWidth() const { return m_ExpandFitWidth; }
    void SetExpandFitWidth(bool value) { Change(m_ExpandFitWidth, value); }
    bool expandFitHeight() const { return m_ExpandFitHeight; }
    void SetExpandFitHeight(bool value) { Change(m_ExpandFitHeight, value); }

private:
    bool m_ExpandFitWidth = false;
    bool m_ExpandFitHeight = false;
    REFLECT(CUIHorizontalOrVerticalLayoutGroup, m_ExpandFitWidth, m_ExpandFitHeight)
};

template <class Line>
class HouseLineLayout : public Line, public CUIHorizontalOrVerticalLayoutGroup {
public:
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

protected:
    /// The engine's placing, with this axis's offset and expand-fit.
    void SetCellsAlongAxis(int axis) {
        this->PlaceAlongAxis(axis, {m_Offset[axis], axis == 0 ? expandFitWidth() : expandFitHeight(), true});
    }
};

class CUIHorizontalLayoutGroup : public HouseLineLayout<RowLayoutGroup> {
    REFLECT(CUIHorizontalLayoutGroup)
};

class CUIVerticalLayoutGroup : public HouseLineLayout<ColumnLayoutGroup> {
    REFLECT(CUIVerticalLayoutGroup)
};

class CUIGridLayoutGroup : public GridLayoutGroup, public MovableLayout {
public:
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    /// Kept here by the recycling list; the grid itself doesn't read it.
    int m_CellCountPerLine = 1;

protected:
    /// The first pass sizes the cells; the second places them, shifted by the offset.
    void SetCellsAlongAxis(int axis) {
        if (axis == 0) return GridLayoutGroup::SetLayoutHorizontal();
        PlaceCells(m_Offset);
    }

    REFLECT(CUIGridLayoutGroup)
};

/// A column that reports each time it has placed its children.
class CUICustomVerticalLayout : public ColumnLayoutGroup {
public:
    void InitSetLayoutVerticalCallback(std::function<void()> action) { SetLayoutVerticalAction = std::move(action); }

    void SetLayoutVertical() override {
        ColumnLayoutGroup::SetLayoutVertical();
        if (const auto action = SetLayoutVerticalAction) action();
    }

private:
    std::function<void()> SetLayoutVerticalAction;
    REFLECT(CUICustomVerticalLayout)
};

/// A size fitter that reports each change of its size.
class CUIContentSizeFitter : public ContentSizeFitter {
public:
    std::function<void(Vec2 size)> m_OnRectTransformDimensionsChange;
    ControlEvent<Handle<RectTransform>> m_OnRectTransformDimensionsChangeEvent;

protected:
    void OnCreated() override {
        ContentSizeFitter::OnCreated();
        m_RectTransform = GetRect();
    }
    void OnRectChanged() override {
        ContentSizeFitter::OnRectChanged();
        if (!m_RectTransform) return;
        m_OnRectTransformDimensionsChangeEvent(m_RectTransform);
        if (const auto action = m_OnRectTransformDimensionsChange) action(m_RectTransform->Size());
    }

    Handle<RectTransform> m_RectTransform;

    REFLECT(CUIContentSizeFitter, m_OnRectTransformDimensionsChangeEvent)
};
