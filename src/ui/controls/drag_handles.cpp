/*
 * Moves UI objects with the pointer by lifting them onto a separate canvas and placing them in
 * world space. `DragLifter` records where the object was and reparents it. The handle leaves its
 * panel on that canvas, while the slot uses the record to put its content back when the drag ends.
 */
#include "ui/controls/drag_handles.h"

#include "engine/render/display.h"
#include "engine/world/camera.h"
#include "ui/framework/ui_manager.h"

void DragLifter::OnEnable() {
    if (!m_UICamera) m_UICamera = CUIManager::UICamera();
}

void DragLifter::Lift() {
    IsDrag = true;
    // Index and local position are relative to the parent, so they are read before it changes.
    m_nSiblingIndex = m_DragObject->SiblingIndex();
    m_LocalPosition = m_DragObject->LocalPosition();
    m_DragObject->SetParent(m_DragCanvas->GetNode());
}

Vec3 DragLifter::WorldPointOf(Vec2 screen) const { return m_UICamera->ScreenToWorldPoint({screen, 0}); }

void DragLifter::MoveTo(Vec2 world) {
    m_DragPosition = {world, -0.1f};
    m_DragObject->SetPosition(m_DragPosition);
}

void CUIDragHandle::OnBeginDrag(const PointerEvent& event) {
    if (!m_DragObject) return;
    m_DragBeginPosition = WorldPointOf(event.Position);
    m_DragBeginPositionObject = m_DragObject->Position();
    Lift();
}

void CUIDragHandle::OnDrag(const PointerEvent& event) {
    if (!m_DragObject) return;
    // Keeps the grip: a panel at x 5, gripped at 2, goes to 6 when the pointer reaches 3.
    const Vec2 wanted = WorldPointOf(event.Position) - m_DragBeginPosition + m_DragBeginPositionObject;
    MoveTo(wanted);

    // The corners are measured after the move, so the overshoot is that of the wanted place. A
    // left edge at -3 on a screen that starts at -2 is pushed back by 1.
    const auto corners = m_DragObject->GetRect()->WorldCorners();
    const Vec2 belowScreen = WorldPointOf({0, 0}) - corners[0],
               beyondScreen = corners[2] - WorldPointOf(Display::Size());
    MoveTo(wanted + glm::max(belowScreen, 0.0f) - glm::max(beyondScreen, 0.0f));
}

void CUIDragSlot::OnBeginDrag(const PointerEvent&) {
    if (!IsDragEnable || !m_DragObject) return;
    Lift();
    BeginDragSlot(this);
}

void CUIDragSlot::OnDrag(const PointerEvent& event) {
    if (IsDragEnable && IsDrag) MoveTo(WorldPointOf(event.Position));
}

// Runs on the receiving slot, and needs the other's `IsDrag` still set, so before that slot's
// `OnEndDrag`.
void CUIDragSlot::OnDrop(const PointerEvent& event) {
    if (!IsDragEnable || !event.Dragged || event.Dragged == GetNode()) return;
    const Handle<CUIDragSlot> dragged = event.Dragged->GetComponent<CUIDragSlot>();
    if (dragged && dragged->IsDrag) ChangeSlot(dragged, this);
}

void CUIDragSlot::OnEndDrag(const PointerEvent&) {
    // Also when the drop has just disabled this slot: what was lifted must come down.
    if (!std::exchange(IsDrag, false) || !m_DragObject) return;
    // The parent comes first, as the index and position count within it.
    m_DragObject->SetParent(GetNode());
    m_DragObject->SetSiblingIndex(m_nSiblingIndex);
    m_DragObject->SetLocalPosition(m_LocalPosition);
}
