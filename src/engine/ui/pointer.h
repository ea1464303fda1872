#pragma once

#include "base/reflect.h"
#include "engine/input/input.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"

#include <vector>

/// Something under a screen position.
struct PointerHit {
    Handle<Node> Target;
    Vec3 WorldPosition{0, 0, 0};
    /// From the camera, for hits in the world.
    float Distance = 0;
};

/// The state of one finger, or of the mouse. Positions are screen pixels.
struct PointerEvent {
    /// The touch's id; the mouse is 0.
    int PointerId = 0;
    Vec2 Position{0, 0};
    Vec2 Delta{0, 0};
    Vec2 PressPosition{0, 0};
    Vec2 Wheel{0, 0};

    /// What is under the pointer now.
    PointerHit Hit;
    /// The node that took the press, and the one that was hit by it.
    Handle<Node> Pressed;
    Handle<Node> RawPressed;
    /// The node that has, or would get, the drag.
    Handle<Node> Dragged;
    bool Dragging = false;
    bool EligibleForClick = false;
};

// A component hears pointer events by deriving from these. An event goes up from the node that was hit to the first
// that has an enabled handler, and every handler there gets it. Only touches and the left button press.

class PressHandler {
public:
    virtual ~PressHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    /// Also when the press is cancelled, or another node's drag takes it over.
    virtual void OnPointerUp(const PointerEvent&) {}
};

class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    /// Follows the pointer-up in the same frame, if the pointer is still on the node.
    virtual void OnPointerClick(const PointerEvent&) = 0;
};

/// Unlike the others, these events reach every ancestor that the pointer enters or leaves.
class HoverHandler {
public:
    virtual ~HoverHandler() = default;
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// A press that may become this node's drag.
    virtual void OnDragPossible(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    /// With false the drag begins with the first movement.
    virtual bool UsesDragThreshold() const { return true; }
};

class DropHandler {
public:
    virtual ~DropHandler() = default;
    /// A drag ended over this node; comes before the dragged node's `OnEndDrag`.
    virtual void OnDrop(const PointerEvent&) = 0;
};

class WheelHandler {
public:
    virtual ~WheelHandler() = default;
    virtual void OnWheel(const PointerEvent&) = 0;
};

/// Hears when its own node gains or loses the selection. A press anywhere else takes the selection away.
class SelectionHandler {
public:
    virtual ~SelectionHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

/// Finds what lies in the world under a screen position. Such hits come after all of the canvases'.
class WorldRaycaster : public Behaviour {
public:
    virtual void Raycast(Vec2 position, std::vector<PointerHit>& hits) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    REFLECT(WorldRaycaster)
};

/// Turns touches and the mouse into pointer events, in the input phase.
class PointerSystem : public System {
public:
    PointerSystem();

    /// Everything that would catch a touch there, the topmost first; `throughGroups` as if no canvas group held
    /// touches back, which is what a screen held still for a moment will answer once it is free again.
    std::vector<PointerHit> RaycastAll(Vec2 position, bool throughGroups = false);
    /// The topmost; its target is null when there is none.
    PointerHit Raycast(Vec2 position);

    /// Whether that pointer was on anything, as of this frame's input.
    bool IsPointerOverObject(int pointerId = 0) const;

    /// The node that would hear a click on `hit`.
    static Handle<Node> ClickTarget(Handle<Node> hit);

    Handle<Node> Selected() const { return m_Selected; }
    void Select(Handle<Node> node);

    /// Disabling ends the presses in progress without a click.
    bool Enabled = true;
    /// The pixels that a press moves before it is a drag.
    float DragThreshold = 10;

private:
    friend class WorldRaycaster;

    struct Pointer {
        PointerEvent Event;
        Handle<Node> Clicked;
        /// The node under the pointer and its ancestors.
        std::vector<Handle<Node>> Hovered;
        bool Down = false;
    };

    void Process();
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    Pointer& PointerFor(int id);
    void Hover(Pointer& pointer, Handle<Node> target);
    void Press(Pointer& pointer);
    void Drag(Pointer& pointer);
    void Release(Pointer& pointer, bool canceled);
    void Collect(Vec2 position, bool firstOnly, bool throughGroups, std::vector<PointerHit>& hits);

    std::vector<Pointer> m_Pointers;
    std::vector<Handle<WorldRaycaster>> m_WorldRaycasters;
    std::vector<PointerHit> m_Hits;
    Handle<Node> m_Selected;
};
