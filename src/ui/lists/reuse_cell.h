#pragma once

#include <array>
#include <functional>

#include "engine/ui/canvas_behaviour.h"
#include "engine/ui/pointer.h"
#include "ui/lists/cell_control.h"

/// A cell with a look for being selected.
class IReuseCellSelect {
public:
    virtual ~IReuseCellSelect() = default;

    bool IsSelected() const;
    virtual void UpdateSelection() = 0;

    /// Set by the list.
    std::function<bool(int dataIndex)> IsSelectFunc;
};

/// A cell that can be held. It calls `LongPressStart` on pointer-down and `LongPressEnd` on pointer-up.
class IReuseCellPress : public PressHandler {
public:
    std::function<void(int dataIndex)> OnLongPressAction;
};

/// All of `CUIReuseCell` that doesn't depend on the type of the entries.
class ReuseCell : public CanvasBehaviour, public IReuseCellBase {
public:
    /// Runs once, when the list makes the cell.
    virtual void Initialize() {}
    /// Gives back whatever the cell has borrowed from pools.
    virtual void Release() {}
    virtual void OnCellClick();

    bool Active() const { return IsActiveAndEnabled(); }
    void SetActive(bool active) { GetNode()->SetActive(active); }

    float Width() const { return rectTransform()->SizeDelta().x; }
    float Height() const { return rectTransform()->SizeDelta().y; }
    void SetWidth(float width) { rectTransform()->SetSizeDelta({width, Height()}); }
    void SetHeight(float height) { rectTransform()->SetSizeDelta({Width(), height}); }

    // The anchored position plus a corner of the cell's own rectangle, y up.
    float Left() const { return rectTransform()->AnchoredPosition().x + LocalCorner(0).x; }
    float Top() const { return rectTransform()->AnchoredPosition().y + LocalCorner(1).y; }
    float Right() const { return rectTransform()->AnchoredPosition().x + LocalCorner(2).x; }
    float Bottom() const { return rectTransform()->AnchoredPosition().y + LocalCorner(3).y; }

    std::function<void(int dataIndex)> OnClickAction;

private:
    /// Lower left, upper left, upper right, lower right, in the cell's own space.
    mutable std::array<Vec3, 4> m_vCorners{};

    const Vec3& LocalCorner(int corner) const;

protected:
    /// Looked up on first use.
    mutable Handle<RectTransform> m_RectTransform;

    RectTransform* rectTransform() const;

public:
    /// Both are -1 while the cell is pooled.
    int DataIndex = -1;
    int LineIndex = -1;

protected:
    /// Fires after `delay`, then again and again; with `accelerate` each wait is half the last.
    void LongPressStart(float delay, bool once = false, bool accelerate = true);
    void LongPressEnd();

    void OnDisable() override { LongPressEnd(); }

    /// From the first firing of a long press until it ends.
    bool m_IsPressed = false;
    /// From the first firing of a long press until the next press or click.
    bool m_LongPressFired = false;

private:
    Routine CoLongPress(float delay, bool once, bool accelerate);

    float m_LongPressTime = 0;
    RoutineHandle m_CoLongPress;

    REFLECT(ReuseCell, OnCellClick)
};

/// Draws one entry of a `CUIReuseScrollView<T>`, and is then used for another: `UpdateContent` sets everything.
template <class T>
class CUIReuseCell : public ReuseCell {
public:
    virtual void UpdateContent(const T& data) = 0;
};
