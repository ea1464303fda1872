/*
 * Each frame, every touch and the mouse is matched to a stored pointer, raycast against the
 * canvases and then the world, and turned into hover, press, drag, click, drop and wheel calls. A
 * pointer keeps its state between frames: a press records which nodes would take the click and the
 * drag, and movement and release act on that record. Handlers are found by walking up from the
 * node that was hit. They may destroy nodes or change the selection while an event is sent, so
 * nodes are held by handle and state is updated with that in mind.
 */
#include "engine/ui/pointer.h"

#include "engine/scene/caught.h"
#include "engine/ui/canvas_system.h"

#include <algorithm>

namespace {

template <class Handler>
Handler* AsHandler(Component* component) {
    return component && component->IsActiveAndEnabled() ? dynamic_cast<Handler*>(component) : nullptr;
}

template <class Handler>
Handler* FirstHandlerOn(const Node& node) {
    for (Component* component : node.ComponentList()) {
        if (Handler* handler = AsHandler<Handler>(component)) return handler;
    }
    return nullptr;
}

// The nearest node, from `node` upwards, with an enabled handler of this kind; null if the walk
// passes the root.
template <class Handler>
Handle<Node> HandlingNode(Handle<Node> node) {
    while (node && !FirstHandlerOn<Handler>(*node)) node = node->Parent();
    return node ? node : nullptr;
}

template <class Handler, class... Args>
void SendTo(Handle<Node> node, void (Handler::*hook)(const Args&...), const Args&... event) {
    if (!node || !FirstHandlerOn<Handler>(*node)) return;

    // The handlers are chosen first: one that closes its window must not rob the next of the event.
    std::vector<Handle<Component>> listeners;
    for (Component* component : node->ComponentList()) {
        if (AsHandler<Handler>(component)) listeners.emplace_back(component);
    }
    // A component destroyed by an earlier listener yields null here and is skipped. One that was
    // merely disabled meanwhile still hears the event.
    for (const Handle<Component>& listener : listeners) {
        if (auto* handler = dynamic_cast<Handler*>(listener.Get()))
            CallCaught(listener.Get(), [&] { (handler->*hook)(event...); });
    }
}

// A raycaster that is found but disabled blocks the hit; no other one is looked for.
bool HasEnabledRaycaster(const Node& start) {
    const Handle<GraphicRaycaster> raycaster = start.GetComponentInParent<GraphicRaycaster>();
    return raycaster && raycaster->IsEnabled();
}

// Tests one drawn item, with the cheap checks before the matrix work and the walks up the tree.
// The position is carried back onto the item's own plane, so rotated and scaled items are hit by
// their real shape and not by their screen box.
std::optional<PointerHit> HitItem(const CanvasLayer& layer, const CanvasItem& item, Vec2 position, bool throughGroups) {
    if (!item.Drawn->RaycastTarget() || (item.Clip && !item.Clip->Contains(position))) return std::nullopt;

    Node& node = *item.Drawn->GetNode();
    const std::optional<Vec2> local = ScreenToPlane(layer.WorldToScreen * node.LocalToWorld(), position);
    if (!local || !item.Drawn->GetRect()->LocalRect().Contains(*local)) return std::nullopt;
    if ((!throughGroups && !CanvasGroup::AllowsHits(node)) || !HasEnabledRaycaster(node)) return std::nullopt;
    return PointerHit{&node, node.TransformPoint(Vec3(*local, 0))};
}

}  // namespace

// The order of enabling is the order in which raycasters are asked, and it decides between world
// hits at equal distances.
void WorldRaycaster::OnEnable() { GetSystem<PointerSystem>().m_WorldRaycasters.emplace_back(this); }

void WorldRaycaster::OnDisable() { std::erase(GetSystem<PointerSystem>().m_WorldRaycasters, this); }

PointerSystem::PointerSystem() {
    // The input system's own hook has to exist before the first frame that this one runs in.
    Input::TouchCount();
    Hook(Phase::Input, [this] { Process(); }, 10);
}

// Appends hits from the topmost down: layers and their items are stored in drawing order, hence
// both loops run backwards. With `firstOnly` a canvas hit ends the search before any world
// raycaster is asked.
void PointerSystem::Collect(Vec2 position, bool firstOnly, bool throughGroups, std::vector<PointerHit>& hits) {
    const std::span<const CanvasLayer> layers = GetSystem<CanvasSystem>().Layers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto item = layer->Items.rbegin(); item != layer->Items.rend(); ++item) {
            const std::optional<PointerHit> hit = HitItem(*layer, *item, position, throughGroups);
            if (!hit) continue;
            hits.push_back(*hit);
            if (firstOnly) return;
        }
    }

    // World hits are gathered in full even for `firstOnly`, since the nearest is known only after
    // sorting. The sort starts behind the canvas hits, whose distance stays 0 and says nothing
    // about their order.
    const size_t onCanvases = hits.size();
    for (const Handle<WorldRaycaster>& raycaster : m_WorldRaycasters) raycaster->Raycast(position, hits);
    if (hits.size() > onCanvases + 1)
        std::ranges::stable_sort(hits.begin() + onCanvases, hits.end(), {}, &PointerHit::Distance);
}

std::vector<PointerHit> PointerSystem::RaycastAll(Vec2 position, bool throughGroups) {
    std::vector<PointerHit> hits;
    Collect(position, false, throughGroups, hits);
    return hits;
}

PointerHit PointerSystem::Raycast(Vec2 position) {
    // The member is only a buffer, reused so that a raycast per pointer and frame need not
    // allocate.
    m_Hits.clear();
    Collect(position, true, false, m_Hits);
    return m_Hits.empty() ? PointerHit() : m_Hits.front();
}

bool PointerSystem::IsPointerOverObject(int pointerId) const {
    return std::ranges::any_of(m_Pointers, [&](const Pointer& pointer) {
        return pointer.Event.PointerId == pointerId && pointer.Event.Hit.Target;
    });
}

Handle<Node> PointerSystem::ClickTarget(Handle<Node> hit) { return HandlingNode<ClickHandler>(hit); }

void PointerSystem::Select(Handle<Node> node) {
    if (node == m_Selected) return;
    // The new selection is stored before the old node hears of its loss. If that handler selects
    // something else, the check below fails and this node gets no `OnSelect` for a selection it no
    // longer has.
    SendTo(std::exchange(m_Selected, node), &SelectionHandler::OnDeselect);
    if (node == m_Selected) SendTo(node, &SelectionHandler::OnSelect);
}

// Adding a pointer can move the others in the vector, so a returned reference holds only until
// another new id is asked for.
PointerSystem::Pointer& PointerSystem::PointerFor(int id) {
    const auto found =
        std::ranges::find(m_Pointers, id, [](const Pointer& pointer) { return pointer.Event.PointerId; });
    if (found != m_Pointers.end()) return *found;
    return m_Pointers.emplace_back(Pointer{.Event = {.PointerId = id}});
}

void PointerSystem::Process() {
    for (Pointer& pointer : m_Pointers) {
        // Runs before the hit is cleared, so that the handlers of a cancelled press still see the
        // last one.
        if (!Enabled && pointer.Down) Release(pointer, true);
        if (!Enabled) Hover(pointer, nullptr);
        // A pointer without input this frame thereby counts as over nothing.
        pointer.Event.Hit = {};
    }
    if (!Enabled) return;

    for (const Touch& touch : Input::Touches()) ProcessTouch(touch);
    if (Input::HasMouse()) ProcessMouse();
}

void PointerSystem::ProcessTouch(const Touch& touch) {
    Pointer& pointer = PointerFor(touch.Id);
    pointer.Event.Position = touch.Position;
    pointer.Event.Delta = touch.Delta;
    pointer.Event.Hit = Raycast(touch.Position);
    // Hovering comes before the press, so a node hears that the pointer entered before it hears
    // pointer-down.
    Hover(pointer, pointer.Event.Hit.Target);

    if (touch.Phase == TouchPhase::Began) Press(pointer);
    if (pointer.Down && touch.Delta != Vec2(0)) Drag(pointer);
    if (touch.IsDown()) return;

    if (pointer.Down) Release(pointer, touch.Phase == TouchPhase::Canceled);
    // A lifted finger hovers over nothing. Pointer 0 is shared with the mouse, which stays where
    // it is after its button goes up.
    if (touch.Id != 0 || !Input::HasMouse()) Hover(pointer, nullptr);
}

void PointerSystem::ProcessMouse() {
    Pointer& pointer = PointerFor(0);
    // While the left button is held, and in the frame of its release, pointer 0 keeps the position
    // and hit that touch 0 gave it.
    if (!Input::IsHeld(MouseButton::Left) && !Input::WentUp(MouseButton::Left)) {
        pointer.Event.Position = Input::MousePosition();
        pointer.Event.Delta = Input::MouseDelta();
        pointer.Event.Hit = Raycast(pointer.Event.Position);
        Hover(pointer, pointer.Event.Hit.Target);
    }

    pointer.Event.Wheel = Input::Wheel();
    if (pointer.Event.Wheel != Vec2(0))
        SendTo(HandlingNode<WheelHandler>(pointer.Event.Hit.Target), &WheelHandler::OnWheel, pointer.Event);
}

// `Hovered` runs from the target to the root, so comparing its front is enough to see that nothing
// changed. Otherwise only the difference is told, exits first: going from a button's label to the
// button itself sends an exit to the label and nothing to the button.
void PointerSystem::Hover(Pointer& pointer, Handle<Node> target) {
    if (pointer.Hovered.empty() ? !target : pointer.Hovered.front() == target) return;

    std::vector<Handle<Node>> now;
    for (Handle<Node> node = target; node; node = node->Parent()) now.push_back(node);
    const std::vector<Handle<Node>> before = std::exchange(pointer.Hovered, now);

    for (const Handle<Node>& node : before) {
        if (std::ranges::count(now, node) == 0) SendTo(node, &HoverHandler::OnPointerExit, pointer.Event);
    }
    for (const Handle<Node>& node : now) {
        if (std::ranges::count(before, node) == 0) SendTo(node, &HoverHandler::OnPointerEnter, pointer.Event);
    }
}

void PointerSystem::Press(Pointer& pointer) {
    PointerEvent& event = pointer.Event;
    const Handle<Node> hit = event.Hit.Target;
    // A press on the selected node or its descendants keeps the selection, unless a nearer
    // selection handler lies between. Pressing never selects by itself; handlers call `Select`.
    if (HandlingNode<SelectionHandler>(hit) != m_Selected) Select(nullptr);

    pointer.Down = true;
    pointer.Clicked = ClickTarget(hit);
    event.PressPosition = event.Position;
    event.EligibleForClick = true;
    event.RawPressed = hit;
    event.Pressed = HandlingNode<PressHandler>(hit);
    // A node that only handles clicks still counts as pressed, though the call below then reaches
    // nobody.
    if (!event.Pressed) event.Pressed = pointer.Clicked;
    SendTo(event.Pressed, &PressHandler::OnPointerDown, event);

    event.Dragged = HandlingNode<DragHandler>(hit);
    SendTo(event.Dragged, &DragHandler::OnDragPossible, event);
}

void PointerSystem::Drag(Pointer& pointer) {
    PointerEvent& event = pointer.Event;
    // Looked up anew on each move, since the node may have been destroyed or its handler disabled
    // since the press.
    const DragHandler* handler = event.Dragged ? FirstHandlerOn<DragHandler>(*event.Dragged) : nullptr;
    if (!handler) return;

    if (!event.Dragging) {
        // Measured from the press point, not per frame: with a threshold of 10, moves of 6 and
        // then 5 pixels in one direction begin the drag on the second.
        if (handler->UsesDragThreshold() && glm::distance(event.Position, event.PressPosition) < DragThreshold) return;
        event.Dragging = true;
        SendTo(event.Dragged, &DragHandler::OnBeginDrag, event);
    }
    // The drag takes the press away from another node, as when a list is scrolled by one of its
    // buttons: the button gets its pointer-up now and no click later. If the same node handles
    // both, the press stays and may still end in a click.
    if (event.EligibleForClick && event.Pressed != event.Dragged) {
        event.EligibleForClick = false;
        SendTo(event.Pressed, &PressHandler::OnPointerUp, event);
        event.Pressed = event.RawPressed = nullptr;
    }
    SendTo(event.Dragged, &DragHandler::OnDrag, event);
}

// Ends a press in a fixed order: pointer-up, click, drop, end of drag. Cancelling leaves out the
// click and the drop, but the other two still come, so that handlers can undo what they began.
void PointerSystem::Release(Pointer& pointer, bool canceled) {
    PointerEvent& event = pointer.Event;
    pointer.Down = false;
    if (canceled) event.EligibleForClick = false;
    SendTo(event.Pressed, &PressHandler::OnPointerUp, event);

    // Click targets are compared, not the nodes hit: pressing a button's label and releasing on
    // its icon is still a click.
    if (event.EligibleForClick && pointer.Clicked == ClickTarget(event.Hit.Target))
        SendTo(pointer.Clicked, &ClickHandler::OnPointerClick, event);
    if (event.Dragging && !canceled) SendTo(HandlingNode<DropHandler>(event.Hit.Target), &DropHandler::OnDrop, event);
    if (event.Dragging) SendTo(event.Dragged, &DragHandler::OnEndDrag, event);

    // Cleared last, because the handlers above read these from the event.
    event.Pressed = event.RawPressed = event.Dragged = pointer.Clicked = nullptr;
    event.Dragging = event.EligibleForClick = false;
}
