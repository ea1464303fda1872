/*
 * Turns anchors, pivot, anchored position and size delta into a node's local position and size,
 * and converts between its plane and the screen. The setters that change the placement go through
 * `Place` or straight to `Apply`, which moves the node and, when its rect changed, goes on to the
 * children and then tells the listeners. The other direction works too: when the node is moved
 * directly or gets another parent, the callbacks at the end recompute the stored values from where
 * it is.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/caught.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/layout.h"

#include <cmath>

namespace {

Canvas* NearestCanvas(const Node* node) {
    for (; node; node = node->Parent().Get()) {
        for (Component* component : node->ComponentList()) {
            if (auto* canvas = dynamic_cast<Canvas*>(component)) return canvas;
        }
    }
    return nullptr;
}

// Without a canvas above the node, world coordinates are taken as screen coordinates.
Mat4 LocalToScreenMatrix(const Node& node) {
    const Canvas* canvas = NearestCanvas(&node);
    return canvas ? canvas->WorldToScreenMatrix() * node.LocalToWorld() : node.LocalToWorld();
}

std::array<Vec2, 4> CornersOf(const Rect& rect) {
    return {rect.Min(), Vec2(rect.x, rect.YMax()), rect.Max(), Vec2(rect.XMax(), rect.y)};
}

// The division by w matters for canvases seen in perspective; otherwise w is 1.
Vec2 ProjectPoint(const Mat4& matrix, Vec2 point) {
    const Vec4 projected = matrix * Vec4(point, 0, 1);
    return Vec2(projected) / projected.w;
}

// The upright box around all four projected corners, since a rotation can make any of them the
// outermost: a square of 100 turned by 45 degrees gives a box of about 141.
Rect ProjectedBox(const Mat4& matrix, const Rect& rect) {
    Vec2 min(Infinity);
    Vec2 max(-Infinity);
    for (const Vec2& corner : CornersOf(rect)) {
        const Vec2 point = ProjectPoint(matrix, corner);
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::FromMinMax(min, max);
}

}  // namespace

// Adds a `RectTransform` to a node that has none, so asking can change the node.
RectTransform* CanvasBehaviour::GetRect() const {
    RectTransform* rect = GetNode()->GetRect().Get();
    return rect ? rect : RectTransform::Of(GetNode()).Get();
}

Canvas* CanvasBehaviour::GetCanvas() const { return NearestCanvas(GetNode()); }

Handle<RectTransform> RectTransform::Of(Handle<Node> node) {
    return node->GetRect() ? node->GetRect() : node->AddComponent<RectTransform>();
}

Handle<RectTransform> RectTransform::Create(std::string name, Handle<Node> parent, bool active) {
    return Of(Node::Create(std::move(name), parent, active));
}

void RectTransform::SetAnchorMin(Vec2 anchor) { SetAnchors(anchor, m_AnchorMax); }
void RectTransform::SetAnchorMax(Vec2 anchor) { SetAnchors(m_AnchorMin, anchor); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) { Place(min, max, m_AnchoredPosition, m_SizeDelta); }
void RectTransform::SetAnchoredPosition(Vec2 position) { Place(m_AnchorMin, m_AnchorMax, position, m_SizeDelta); }
void RectTransform::SetSizeDelta(Vec2 sizeDelta) { Place(m_AnchorMin, m_AnchorMax, m_AnchoredPosition, sizeDelta); }

void RectTransform::SetPivot(Vec2 pivot) {
    m_Pivot = pivot;
    Apply();
}

// The offsets are the distances of the rect's corners from the anchors' corners. The anchored
// position belongs to the pivot, so it lies between them by the pivot's share: -20 and 60 with
// pivot 0.25 give position 0 and size delta 80.
void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    Place(m_AnchorMin, m_AnchorMax, min + (max - min) * m_Pivot, max - min);
}

void RectTransform::Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
    if (anchorMin == m_AnchorMin && anchorMax == m_AnchorMax && anchoredPosition == m_AnchoredPosition &&
        sizeDelta == m_SizeDelta)
        return;
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    m_AnchoredPosition = anchoredPosition;
    m_SizeDelta = sizeDelta;
    Apply();
}

// With inset 10 and pivot 0 the position is 10 and the size delta -20, so in a parent 200 wide it
// covers 10 to 190. With a centred pivot the position is 0.
void RectTransform::Stretch(float inset) { Place({0, 0}, {1, 1}, inset * (1.0f - 2.0f * m_Pivot), Vec2(-2 * inset)); }

// Solves the size formula of `Apply` for the size delta: in a parent 400 wide, anchors 0.25 and
// 0.75 already span 200, so a width of 300 needs a delta of 100. The size holds for the parent's
// present size; with anchors apart it changes along with the parent.
void RectTransform::SetSize(Vec2 size) { SetSizeDelta(size - ParentArea().Size() * (m_AnchorMax - m_AnchorMin)); }

void RectTransform::SetSize(RectAxis axis, float length) {
    const int i = int(axis);
    Vec2 sizeDelta = m_SizeDelta;
    sizeDelta[i] = length - ParentArea().Size()[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
    SetSizeDelta(sizeDelta);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    std::array<Vec3, 4> corners;
    std::ranges::transform(CornersOf(LocalRect()), corners.begin(),
                           [this](Vec2 corner) { return GetNode()->TransformPoint(Vec3(corner, 0)); });
    return corners;
}

Rect RectTransform::BoundsIn(const Node& space) const {
    // Going up the tree is exact, and works while an ancestor of `space` is scaled to nothing.
    Mat4 matrix(1);
    const Node* node = GetNode();
    for (; node && node != &space; node = node->Parent().Get())
        matrix = Trs(node->LocalPosition(), node->LocalRotation(), node->LocalScale()) * matrix;
    // If the walk passed the root without meeting `space`, the matrix leads to the world and still
    // has to be brought into `space`.
    return ProjectedBox(node ? matrix : space.WorldToLocal() * matrix, LocalRect());
}

Rect RectTransform::ScreenRect() const { return ProjectedBox(LocalToScreenMatrix(*GetNode()), LocalRect()); }

Vec2 RectTransform::LocalToScreen(Vec2 local) const { return ProjectPoint(LocalToScreenMatrix(*GetNode()), local); }

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
    return ScreenToPlane(LocalToScreenMatrix(*GetNode()), screen);
}

// A point (x, y) of the plane lands on `screen` when x * right + y * up = target, where each
// column has the screen position times its w taken off, which removes the perspective division.
// Cramer's rule solves this. With scale 2 and offset (100, 50), screen (140, 90) gives right (2,
// 0), up (0, 2) and target (40, 40), hence (20, 20).
std::optional<Vec2> ScreenToPlane(const Mat4& localToScreen, Vec2 screen) {
    const auto offScreen = [&](int column) { return Vec2(localToScreen[column]) - screen * localToScreen[column].w; };
    const auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    const Vec2 right = offScreen(0);
    const Vec2 up = offScreen(1);
    const Vec2 target = -offScreen(3);

    const Vec2 local = Vec2(cross(target, up), cross(right, target)) / cross(right, up);
    // A plane seen edge-on or scaled to nothing makes the divisor zero, and the result infinite or
    // not a number.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
    // Such a solution lies behind the viewer, where the projection would mirror it onto the
    // screen.
    if ((localToScreen * Vec4(local, 0, 1)).w <= 0) return std::nullopt;
    return local;
}

std::optional<Vec3> RectTransform::ScreenToWorld(Vec2 screen) const {
    const std::optional<Vec2> local = ScreenToLocal(screen);
    if (!local) return std::nullopt;
    return GetNode()->TransformPoint(Vec3(*local, 0));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const std::optional<Vec2> local = ScreenToLocal(screen);
    return local && LocalRect().Contains(*local);
}

RectTransform* RectTransform::ParentRect() const {
    const Node* parent = GetNode()->Parent().Get();
    return parent ? parent->GetRect().Get() : nullptr;
}

Rect RectTransform::ParentArea() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->LocalRect() : Rect();
}

// The point in the parent from which the anchored position counts: in a parent from 0 to 400,
// anchors 0.25 and 0.75 with pivot 0.5 give 200.
Vec2 RectTransform::AnchorPoint() const {
    const Rect area = ParentArea();
    return area.Min() + area.Size() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
}

void RectTransform::Apply() {
    Node& node = *GetNode();
    m_Size = ParentArea().Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    // Stored before the node is moved, so that `OnTransformChanged` recognises the move as this
    // one and leaves the anchored position alone.
    m_AppliedPosition = AnchorPoint() + m_AnchoredPosition;
    if (Vec2(node.LocalPosition()) != m_AppliedPosition)
        node.SetLocalPosition(Vec3(m_AppliedPosition, node.LocalPosition().z));

    // A mere move ends here, since children are placed by this rect and not by the node's
    // position. The new rect is stored before anyone is told, so a listener that causes another
    // `Apply` does not start the same round again.
    if (LocalRect() == m_AppliedRect) return;
    m_AppliedRect = LocalRect();
    detail::MarkLayoutResized(*this);
    ApplyToChildren();

    // By index, since a listener may add or remove components.
    for (size_t i = 0; i < node.ComponentList().size(); ++i) {
        auto* listener = detail::ComponentAs<CanvasBehaviour>(node.ComponentList()[i]);
        if (listener && listener->IsCreated() && listener->IsActiveAndEnabled())
            CallCaught(listener, [&] { listener->OnRectChanged(); });
    }
}

// Deeper levels follow through each child's own `Apply`. A child without a rect ends the descent
// on its branch.
void RectTransform::ApplyToChildren() {
    const std::vector<Node*>& children = GetNode()->ChildList();
    for (size_t i = 0; i < children.size(); ++i) {
        if (RectTransform* child = children[i]->GetRect().Get()) child->Apply();
    }
}

void RectTransform::OnAttached() {
    GetNode()->AttachRect(this);
    m_AnchoredPosition = Vec2(GetNode()->LocalPosition());
    Apply();
    // Needed even if `Apply` stopped early: the children had no parent rect until now, and their
    // anchors refer to this one from here on.
    ApplyToChildren();
    if (RectTransform* parent = ParentRect()) MarkLayoutDirty(*parent);
}

void RectTransform::OnTransformChanged() {
    // Between leaving one parent and reaching the next, the anchor point has no steady meaning;
    // `OnParentChanged` settles the values afterwards.
    if (m_Reparenting) return;

    const Vec2 position(GetNode()->LocalPosition());
    if (position == m_AppliedPosition) return;
    m_AppliedPosition = position;
    // Somebody else moved the node: the move goes into the anchored position, or the next `Apply`
    // would put the node back.
    m_AnchoredPosition = position - AnchorPoint();
}

void RectTransform::OnParentChanging() { m_Reparenting = true; }

void RectTransform::OnParentChanged(bool keptPlace) {
    m_Reparenting = false;
    // Position and size are solved for the new parent's area, so that `Apply` arrives at the same
    // place and size. Otherwise the stored values stay and place the node afresh in its new
    // parent.
    if (keptPlace) {
        m_AnchoredPosition = Vec2(GetNode()->LocalPosition()) - AnchorPoint();
        m_SizeDelta = m_Size - ParentArea().Size() * (m_AnchorMax - m_AnchorMin);
    }
    Apply();
    MarkLayoutDirty(*this);
    CanvasSystem::StructureChanged();
}

void RectTransform::OnChildrenChanged() {
    MarkLayoutDirty(*this);
    CanvasSystem::StructureChanged();
}
