/*
 * Steers the field camera from a target point, a rotation and a distance. Update takes drags,
 * wheel and pinch into target and distance, limits both and computes m_CurrentPosition; LateUpdate
 * adds the shake and places the node. Rotation, offset, distance and limits live in
 * CInfiltrateScene, so nothing is steered without it. A camera move or a scenario takes the node
 * over through IsMoveCamMode and IsScenario, which halt that path, and Initialize must have run
 * before it starts.
 */
#include "scenes/infiltrate/infiltrate_camera.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"
#include "presentation/camera/camera_shake.h"
#include "presentation/remains/remains_manager.h"
#include "scenes/infiltrate/infiltrate_node_item.h"
#include "scenes/infiltrate/infiltrate_scene.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

namespace {

/// How fast the target comes back into the box: a share of the way each frame, by the frame time.
constexpr float BoundPullRate = 20;
/// A finger's pixels to world units, before the drag speed.
constexpr float TouchPanScale = 0.02f;
// Small because it scales the squared distance between the fingers: 200 pixels apart is 40000,
// which gives 0.2 before the zoom speed and the screen ratio.
constexpr float PinchScale = 0.000005f;

}  // namespace

void CInfiltrateCamera::OnCreated() { s_Instance = this; }

void CInfiltrateCamera::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

// Steps back from the point along the view direction. With no rotation and a distance of 10, the
// camera stands at point plus offset, moved by -10 in z.
Vec3 CInfiltrateCamera::Framing(Vec3 point, Vec3 lookAtOffset, Vec2 rotation, float distance) {
    return point + lookAtOffset + Euler(rotation.x, rotation.y, 0) * Vec3(0, 0, -distance);
}

// Pulls a target outside the box part of the way back on x and z; y is kept. With centre 0, extent
// 10 and limit 2, x may run from -8 to 8. A target at 12 with a frame time of 0.02 has a share of
// 0.4 and comes back to 10.4.
Vec3 CInfiltrateCamera::SoftBound(Vec3 target, const Bounds& box, float limitX, float limitZ, float frameTime) {
    const float lowX = box.center.x - box.extents.x + limitX;
    const float highX = box.center.x + box.extents.x - limitX;
    const float lowZ = box.center.z - box.extents.z + limitZ;
    const float highZ = box.center.z + box.extents.z - limitZ;
    Vec3 clamped = target;
    bool outside = false;
    // The high side is tested on the unclamped value, and wins when the box is narrower than its insets.
    if (target.x <= lowX) clamped.x = lowX, outside = true;
    if (target.x >= highX) clamped.x = highX, outside = true;
    if (target.z <= lowZ) clamped.z = lowZ, outside = true;
    if (target.z >= highZ) clamped.z = highZ, outside = true;
    if (!outside) return target;

    // Capped at 1, which is reached at 0.05 seconds, so a long frame lands on the edge instead of
    // overshooting it.
    const float share = std::min(1.0f, std::max(0.0f, frameTime * BoundPullRate));
    return {target.x + (clamped.x - target.x) * share, target.y, target.z + (clamped.z - target.z) * share};
}

// A null collider keeps the earlier one. The start height lasts only until a focus or the first
// steered Update replaces the position.
void CInfiltrateCamera::Initialize(Handle<Collider> dragCollider, float startHeight, bool placeAtFocus) {
    m_CurrentPosition = Vec3(0, startHeight, 0);
    if (dragCollider) m_CurrentCollider = dragCollider;
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (placeAtFocus && scene && scene->FocusTargetNodeItem())
        SetPositionImmediately(scene->FocusTargetNodeItem()->GetNode());
    IsScenario = false;
    IsMoveCamMode = false;
    m_bInit = true;
}

void CInfiltrateCamera::Initialize(Handle<CPveRemainsManager> remains, bool placeAtFocus) {
    if (remains) Initialize(remains->m_Collider, remains->m_fZoomOut, placeAtFocus);
}

// Moves nothing, but can change the scene's distance: with a range of 10 to 30, a distance of 50
// becomes 20.
Vec3 CInfiltrateCamera::GetPositionImmediately(Handle<Node> target) {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (!target || !scene) return m_TargetPosition;
    // A distance outside the range comes back to its middle.
    if (scene->m_fTargetDistance > scene->m_fZoomOut || scene->m_fTargetDistance < scene->m_fZoomIn)
        scene->m_fTargetDistance = (scene->m_fZoomOut - scene->m_fZoomIn) / 2 + scene->m_fZoomIn;
    return Framing(target->Position(), scene->m_LookAtOffsetPos, scene->m_Rotation, scene->m_fTargetDistance);
}

void CInfiltrateCamera::SetPositionImmediately(Handle<Node> target) {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (!target || !scene) return;
    // The target is stored along with the position, or the next Update would frame the old target
    // and take the camera back there.
    m_TargetPosition = target->Position();
    const Vec3 position = GetPositionImmediately(target);
    GetNode()->SetPosition(position);
    GetNode()->SetRotation(Euler(scene->m_Rotation.x, scene->m_Rotation.y, 0));
    m_CurrentPosition = position;
}

// Changes only the target; the next steered Update frames it in one step, without easing.
void CInfiltrateCamera::SetMoveTargetCell(Handle<Node> target) {
    if (target) m_TargetPosition = target->Position();
}

void CInfiltrateCamera::SetFocusZoom(Handle<Node> target) {
    SetMoveTargetCell(target);
    // Update still holds this distance to the scene's zoom range.
    if (const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance()) scene->m_fTargetDistance = 20;
}

void CInfiltrateCamera::Update() {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (!m_bInit || IsMoveCamMode || IsScenario || !scene) return;

    GetNode()->SetLocalRotation(Euler(scene->m_Rotation.x, scene->m_Rotation.y, 0));
    const Vec2 rotation = scene->m_Rotation;
    const Vec3 offset = scene->m_LookAtOffsetPos;
    // Input comes before the limits, so that what it adds is limited in the same frame.
    if (!CUIManager::IsOpenNotification()) TakeInput();

    // The near end is tested first, so a template whose ends are swapped still gives a distance.
    if (scene->m_fTargetDistance < scene->m_fZoomIn)
        scene->m_fTargetDistance = scene->m_fZoomIn;
    else if (scene->m_fTargetDistance > scene->m_fZoomOut)
        scene->m_fTargetDistance = scene->m_fZoomOut;
    if (m_CurrentCollider)
        m_TargetPosition = SoftBound(m_TargetPosition, m_CurrentCollider->WorldBounds(), scene->m_fDragBoundLimitX,
                                     scene->m_fDragBoundLimitZ, Time::Delta());
    m_CurrentPosition = Framing(m_TargetPosition, offset, rotation, scene->m_fTargetDistance);
}

void CInfiltrateCamera::TakeInput() {
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    const std::span<const Touch> touches = Input::Touches();
    // Touches count only where there is no mouse, and the mouse code below is then not reached.
    if (!Input::HasMouse() && !touches.empty()) {
        if (touches[0].Phase == TouchPhase::Moved && IsFieldDrag) {
            // Subtracted so that the field follows the finger: a drag to the right moves the
            // target to the left.
            m_TargetPosition.x -= touches[0].Delta.x * m_fDragSpeed * TouchPanScale;
            m_TargetPosition.z -= touches[0].Delta.y * m_fDragSpeed * TouchPanScale;
        }
        if (touches.size() >= 2) {
            const Vec2 apart = touches[0].Position - touches[1].Position;
            const float screenHeight = float(std::max(1, Display::Size().y));
            const float measure =
                CUIRoot::Height / screenHeight * m_fTouchZoomSpeed * glm::dot(apart, apart) * PinchScale;
            // The second finger's landing only stores the measure, so a new pinch does not jump by
            // the difference from the last one. With zoom speed and screen ratio at 1, spreading
            // from 200 to 300 pixels raises it from 0.2 to 0.45 and takes 0.25 off the distance.
            if (touches[1].Phase == TouchPhase::Began) {
                m_fTouchDist = measure;
            } else if (touches[0].Phase == TouchPhase::Moved || touches[1].Phase == TouchPhase::Moved) {
                // Spreading the fingers brings the camera closer.
                scene->m_fTargetDistance -= measure - m_fTouchDist;
                m_fTouchDist = measure;
            }
        }
        return;
    }
    if (Input::IsHeld(MouseButton::Left) && IsFieldDrag) {
        // The mouse's axes are its movement in hundredths of the screen's height.
        const Vec2 axes = Input::MouseDelta() * (100.0f / float(std::max(1, Display::Size().y)));
        // On a screen 1080 pixels high, a movement of 54 pixels gives 5 units before the drag
        // speed.
        m_TargetPosition.x -= axes.x * m_fDragSpeed;
        m_TargetPosition.z -= axes.y * m_fDragSpeed;
    }
    // The wheel needs no drag on the field and shares the drag speed.
    if (const float wheel = Input::Wheel().y; wheel != 0) scene->m_fTargetDistance -= wheel * m_fDragSpeed;
}

void CInfiltrateCamera::LateUpdate() {
    if (!m_bInit) return;
    // Added after Update has rebuilt the position, so under normal steering the offsets do not
    // pile up from frame to frame.
    if (IsShake) m_CurrentPosition += m_vShake;
    if (!IsMoveCamMode && !IsScenario) GetNode()->SetPosition(m_CurrentPosition);
}

void CInfiltrateCamera::StartMoveCamMode(Handle<Node> target, float moveDuration, float pause, float returnDuration,
                                         std::function<void()> onArrive, std::function<void()> onEnd) {
    // Set before the routine starts, so that LateUpdate does not write the node against the tween.
    IsMoveCamMode = true;
    Run(CoMoveCam(target, moveDuration, pause, returnDuration, std::move(onArrive), std::move(onEnd)));
}

Routine CInfiltrateCamera::CoMoveCam(Handle<Node> target, float moveDuration, float pause, float returnDuration,
                                     std::function<void()> onArrive, std::function<void()> onEnd) {
    const Vec3 result = GetPositionImmediately(target);
    if (moveDuration > 0) {
        const Tween move = Tweens::Move(GetNode(), result, moveDuration);
        co_await Until([move] { return !move.KeepWaiting(); });
    } else {
        GetNode()->SetPosition(result);
    }
    if (onArrive) onArrive();
    if (pause > 0) co_await WaitSeconds(pause);

    // A negative return time means staying: the place reached becomes target and position, and
    // IsMoveCamMode stays set, so steering remains halted until something such as Initialize
    // clears it. Zero means jumping back at once.
    if (returnDuration < 0) {
        if (target) m_TargetPosition = target->Position();
        m_CurrentPosition = result;
        if (onEnd) onEnd();
        co_return;
    }

    // The focus is read only now, so a change made by onArrive or during the pause decides where
    // the camera returns.
    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    const Handle<CInfiltrateNodeItem> focus = scene ? scene->FocusTargetNodeItem() : nullptr;
    const Vec3 focusPoint = focus ? focus->GetNode()->Position() : m_TargetPosition;
    const Vec3 back =
        scene ? Framing(focusPoint, scene->m_LookAtOffsetPos, scene->m_Rotation, scene->m_fTargetDistance) : result;
    if (returnDuration > 0) {
        const Tween move = Tweens::Move(GetNode(), back, returnDuration);
        co_await Until([move] { return !move.KeepWaiting(); });
    }
    // Target and position are stored before steering resumes, so the next Update carries on from
    // the same view.
    m_TargetPosition = focusPoint;
    m_CurrentPosition = back;
    GetNode()->SetPosition(back);
    // Cleared before onEnd, so that a new move started from there keeps its flag.
    IsMoveCamMode = false;
    if (onEnd) onEnd();
}

void CInfiltrateCamera::Shake(float magnitude, float duration) {
    if (!GetNode()->IsActiveInTree() || !IsEnabled()) return;
    // Both shakes would write m_vShake and IsShake, so the running one is stopped first.
    m_ShakeCoroutine.Stop();
    m_ShakeCoroutine = Run(CoShake(magnitude, duration));
}

Routine CInfiltrateCamera::CoShake(float magnitude, float duration) {
    return ShakeCamera(magnitude, duration, m_vShake, IsShake);
}

void CInfiltrateCamera::SetScenario(Handle<Node> lookAt) {
    // Set even without a node to follow: the camera then stays where it is, with steering halted.
    IsScenario = true;
    if (!lookAt) return;
    GetNode()->SetParent(lookAt, false);
    GetNode()->SetLocalPosition(Vec3(0));
    GetNode()->SetRotation(IdentityRotation);
}

void CInfiltrateCamera::ReleaseScenario() {
    // Keeps the place in the world while leaving the parent. Steering then returns to the target,
    // which the scenario did not change.
    GetNode()->SetParent(nullptr, true);
    IsScenario = false;
}

void CInfiltrateBackground::OnBeginDrag(const PointerEvent&) {
    // TakeInput pans only while this flag is set, so a drag has to begin on this background to
    // move the field.
    if (const Handle<CInfiltrateCamera> camera = CInfiltrateCamera::Instance()) camera->IsFieldDrag = true;
}

void CInfiltrateBackground::OnEndDrag(const PointerEvent&) {
    if (const Handle<CInfiltrateCamera> camera = CInfiltrateCamera::Instance()) camera->IsFieldDrag = false;
}
