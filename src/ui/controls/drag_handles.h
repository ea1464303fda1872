#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"

/// What a drag handle and a drag slot share: an object that is lifted onto a canvas in front while it is dragged.
class DragLifter : public Behaviour, public DragHandler {
public:
    /// Set by the owner, to tell it from the others.
    int m_nIndex = 0;
    bool IsDrag = false;

protected:
    void OnEnable() override;

    void Lift();
    Vec3 WorldPointOf(Vec2 screen) const;
    void MoveTo(Vec2 world);

    Handle<Canvas> m_DragCanvas;
    Handle<Node> m_DragObject;
    Handle<Camera> m_UICamera;
    /// Where the object was before the drag.
    int m_nSiblingIndex = 0;
    Vec3 m_LocalPosition{0, 0, 0};
    /// The last place the drag gave it, in the world.
    Vec3 m_DragPosition{0, 0, 0};

    REFLECT(DragLifter, m_nIndex, m_DragCanvas, Optional(m_DragObject), Optional(m_UICamera))
};

/// Drags a panel about, keeping all of it on the screen. The panel stays where it is left.
class CUIDragHandle : public DragLifter {
public:
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    Vec3 m_DragBeginPosition{0, 0, 0};
    Vec3 m_DragBeginPositionObject{0, 0, 0};

    REFLECT(CUIDragHandle)
};

/// A slot whose content can be dropped on another slot.
class CUIDragSlot : public DragLifter, public DropHandler {
public:
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDrop(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    /// Without it the slot neither starts a drag nor takes a drop.
    bool IsDragEnable = false;

protected:
    virtual void BeginDragSlot(Handle<CUIDragSlot>) {}
    /// Called on the slot that is dropped on.
    virtual void ChangeSlot([[maybe_unused]] Handle<CUIDragSlot> dragged,
                            [[maybe_unused]] Handle<CUIDragSlot> entered) {}

    REFLECT(CUIDragSlot)
};
