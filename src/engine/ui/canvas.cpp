/*
 * Fits screen-covering root canvases to the display, converts world positions to screen pixels,
 * and tells the canvas system when the structure changes. A fit takes its factor from the scaler,
 * then sets the root's size, scale, rotation and position, and remembers a key of what it saw and
 * left so that the next call can return early. Nested canvases defer to their root for mode and
 * scale. Groups answer questions by a walk up the tree, and notify the behaviours below them when
 * an answer may have changed.
 */
#include "engine/ui/canvas.h"

#include "engine/render/display.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/pointer.h"
#include "engine/world/camera.h"

#include <cmath>

namespace {

/// Whether every enabled group at and above a node, up to one that ignores its parents, says yes.
bool AllGroupsSay(const Node& start, bool (CanvasGroup::*setting)() const) {
    for (const Node* node = &start; node; node = node->Parent().Get()) {
        const Handle<CanvasGroup> group = node->GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, so its IgnoreParentGroups doesn't end the walk
        // either.
        if (!group || !group->IsEnabled()) continue;
        if (!(*group.*setting)()) return false;
        if (group->IgnoreParentGroups()) break;
    }
    return true;
}

float HeightInView(const Camera& camera, float distance) {
    // OrthographicSize is half the height. In perspective, a field of view of 60 degrees at
    // distance 10 gives 2 * 10 * tan(30°), about 11.5.
    return 2 * (camera.Orthographic ? camera.OrthographicSize : distance * std::tan(camera.FieldOfView * DegToRad / 2));
}

}  // namespace

void Canvas::SetWorldCamera(Handle<Camera> camera) { Assign(m_WorldCamera, camera); }

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on to the top, so the last canvas found wins, whether or not it is enabled.
    for (const Node* node = GetNode()->Parent().Get(); node; node = node->Parent().Get()) {
        if (const Handle<Canvas> above = node->GetComponent<Canvas>()) root = above.Get();
    }
    return root;
}

Mat4 Canvas::WorldToScreenMatrix() const {
    const Canvas& root = *RootCanvas();
    if (root.m_Mode != CanvasMode::World) {
        if (root.m_Mode == CanvasMode::Overlay || !root.m_WorldCamera) return Mat4(1);
        // The fit puts the node's origin at the middle of the view, so local units times the scale
        // factor count from the screen's centre: at 1920x1080 and a factor of 1.5, local (100, 0)
        // lands on (1110, 540).
        const Vec3 centre(Vec2(Display::Size()) / 2.0f, 0);
        return Trs(centre, IdentityRotation, Vec3(root.m_ScaleFactor)) * root.GetNode()->WorldToLocal();
    }

    const Handle<Camera> camera = root.m_WorldCamera ? root.m_WorldCamera : Camera::Main();
    if (!camera) return Mat4(1);
    const Rect pixels = camera->PixelRect();
    const Mat4 toPixels = Trs(Vec3(pixels.Center(), 0), IdentityRotation, Vec3(pixels.Size() / 2.0f, 1));
    return toPixels * camera->ProjectionMatrix() * camera->ViewMatrix();
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    const Vec4 point = WorldToScreenMatrix() * Vec4(world, 1);
    return Vec2(point) / point.w;
}

Canvas::FitKey Canvas::FitKeyNow(Vec2 screen) const {
    FitKey key{.StructureVersion = GetSystem<CanvasSystem>().StructureVersion(),
               .Screen = screen,
               .PlaneDistance = m_PlaneDistance,
               .TransformVersion = GetNode()->TransformVersion(),
               .Size = GetRect() ? GetRect()->Size() : Vec2(0)};
    // The camera counts only in the mode that follows it; otherwise its fields keep their defaults
    // and its movement causes no new fit. The scaler's settings have no field here, which is why
    // CanvasScaler calls ForgetFit.
    if (const Camera* camera = m_Mode == CanvasMode::ScreenCamera ? m_WorldCamera.Get() : nullptr) {
        key.Eye = m_WorldCamera.Id();
        key.EyeVersion = camera->GetNode()->TransformVersion();
        key.View = {camera->FieldOfView, camera->OrthographicSize, camera->Orthographic ? 1.0f : 0.0f};
    }
    return key;
}

void Canvas::FitToScreen() {
    const Vec2 screen(Display::Size());
    if (m_Mode == CanvasMode::World || screen.x <= 0 || screen.y <= 0) return;
    // Whether it is a root changes only with the canvases' structure, which the key holds.
    if (m_Fitted && *m_Fitted == FitKeyNow(screen)) return;
    // A nested canvas has nothing to fit, but stores the key so that later calls return before the
    // walk to the root.
    if (!IsRoot()) {
        m_Fitted = FitKeyNow(screen);
        return;
    }

    const Handle<CanvasScaler> scaler = GetComponent<CanvasScaler>();
    m_ScaleFactor = scaler && scaler->IsEnabled() ? scaler->ScaleFor(screen) : 1;

    Node& node = *GetNode();
    float scale = m_ScaleFactor;
    Vec3 position(screen / 2.0f, 0);
    Quat rotation = IdentityRotation;
    if (m_Mode == CanvasMode::ScreenCamera && m_WorldCamera) {
        const Node& eye = *m_WorldCamera->GetNode();
        // A canvas that carries its own camera would chase it for ever.
        const bool carried = eye.IsChildOf(&node);
        position = carried ? Vec3(0) : eye.Position() + eye.Forward() * m_PlaneDistance;
        rotation = carried ? IdentityRotation : eye.Rotation();
        // World units per pixel at the plane. With an orthographic size of 5, a screen height of
        // 1080 and a factor of 1.5, the scale is 1.5 * 10 / 1080; times the canvas height of 720
        // units that is 10, the full view.
        scale *= HeightInView(*m_WorldCamera, m_PlaneDistance) / screen.y;
    }

    GetRect()->SetSize(screen / m_ScaleFactor);
    if (node.LocalScale() != Vec3(scale)) node.SetLocalScale(Vec3(scale));
    if (node.Rotation() != rotation) node.SetRotation(rotation);
    if (node.Position() != position) node.SetPosition(position);
    // The key includes the node's own transform version and size, so it has to be taken after the
    // writes above. Taken earlier, it would be out of date at once and cause another fit.
    m_Fitted = FitKeyNow(screen);
}

void Canvas::OnEnable() {
    GetSystem<CanvasSystem>().m_Canvases.emplace_back(this);
    GetSystem<PointerSystem>();
    OnSettingChanged();
}

void Canvas::OnDisable() {
    std::erase(GetSystem<CanvasSystem>().m_Canvases, this);
    CanvasSystem::StructureChanged();
}

void Canvas::OnAncestryChanged() { CanvasSystem::StructureChanged(); }

void Canvas::OnSettingChanged() {
    CanvasSystem::StructureChanged();
    if (IsCreated() && IsActiveAndEnabled()) FitToScreen();
}

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
    const Vec2 ratio = screenSize / glm::max(m_ReferenceResolution, Vec2(1));
    if (m_MatchWidthOrHeight < 0) return std::min(ratio.x, ratio.y);
    const float match = Clamp01(m_MatchWidthOrHeight);
    // A geometric blend of the two ratios. A 1600x720 screen against 1280x720 has ratios 1.25 and
    // 1: a match of 0 gives 1.25, 1 gives 1, and 0.5 gives about 1.12. A negative match took the
    // smaller one, 1, above.
    return std::pow(ratio.x, 1 - match) * std::pow(ratio.y, match);
}

void CanvasScaler::OnSettingChanged() {
    const Handle<Canvas> canvas = GetComponent<Canvas>();
    // Forgetting has to come first, or FitToScreen would find its key unchanged and return.
    if (canvas) canvas->ForgetFit();
    if (canvas && IsCreated()) canvas->FitToScreen();
}

void CanvasScaler::OnDisable() {
    if (const Handle<Canvas> canvas = GetComponent<Canvas>()) canvas->ForgetFit();
}

bool CanvasGroup::AllowsInteraction(const Node& node) { return AllGroupsSay(node, &CanvasGroup::Interactable); }

bool CanvasGroup::AllowsHits(const Node& node) { return AllGroupsSay(node, &CanvasGroup::BlocksRaycasts); }

void CanvasGroup::OnEnable() {
    CanvasSystem::StructureChanged();
    // An interactable group that doesn't ignore its parents changes no answer of AllowsInteraction
    // by coming or going, so the walk over the subtree is spared. OnDisable shares this, as the
    // same answers are affected.
    if (!m_Interactable || m_IgnoreParentGroups) OnSettingChanged();
}

void CanvasGroup::OnDisable() { OnEnable(); }

void CanvasGroup::OnSettingChanged() {
    if (!GetNode()->IsActiveInTree()) return;
    for (const Handle<CanvasBehaviour>& below : GetComponentsInChildren<CanvasBehaviour>()) {
        if (below && below->IsCreated()) below->OnGroupChanged();
    }
}

void RectClip::OnEnable() { CanvasSystem::StructureChanged(); }

void RectClip::OnDisable() { CanvasSystem::StructureChanged(); }
