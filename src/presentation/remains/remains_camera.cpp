/*
 * Moves the board's camera by tracking a looked-at point, m_TargetPosition, and a zoom distance
 * held by the remains data manager. Update applies input, limits the zoom, moves the point by
 * following or springing back, and computes the eye position; LateUpdate then adds any shake and
 * writes it to the node. While IsMoveCamMode is set, both leave the node's position to the flight
 * routine, which must hand back consistent positions before clearing the flag. Both frame steps do
 * nothing until Initialize has run.
 */
#include "presentation/remains/remains_camera.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"
#include "features/remains/remains_data_manager.h"
#include "presentation/camera/camera_shake.h"
#include "presentation/remains/hexagonal_grid.h"
#include "presentation/remains/remains_character.h"
#include "presentation/remains/remains_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

namespace {

/// How fast the target comes back into the touch area: a share of the way each frame, by the frame time.
constexpr float BoundPullRate = 20;
/// A finger's pixels to world units, before the drag speed.
constexpr float TouchPanScale = 0.02f;
// This scales the squared distance between the fingers, which is why it is so small: 500 pixels
// apart gives 250000 * 0.000005 = 1.25 before the other factors.
constexpr float PinchScale = 0.000005f;

// The reference leads straight to the data manager's value, so every write through it changes the
// stored zoom; the camera keeps no copy.
float& ZoomDistance() { return CPveRemainsDataManager::Instance().m_fTargetDistance; }

/// A zoom outside the board's limits comes back to their middle, and is kept.
float CorrectedZoom(const CPveRemainsManager& board) {
    float& zoom = ZoomDistance();
    // With limits 4 and 10, a stored 0 becomes 7 here, whereas the clamp in Update would make it
    // 4.
    if (zoom > board.m_fZoomOut || zoom < board.m_fZoomIn)
        zoom = board.m_fZoomIn + (board.m_fZoomOut - board.m_fZoomIn) * 0.5f;
    return zoom;
}

}  // namespace

void CPveRemainsCamera::OnCreated() { s_Instance = this; }

void CPveRemainsCamera::OnDestroy() {
    // Another camera may have taken over as the instance by now, and its registration must survive
    // this one's destruction.
    if (s_Instance == this) s_Instance = nullptr;
}

Vec3 CPveRemainsCamera::EyePosition(Vec3 point, Vec3 lookAtOffset, Vec2 rotation, float distance) {
    // Only the distance vector is rotated; the offset is added in world axes. With no rotation or
    // offset, looking at (3, 0, 5) from distance 10 puts the eye at (3, 0, -5).
    return Euler(rotation.x, rotation.y, 0) * Vec3(0, 0, -distance) + lookAtOffset + point;
}

Vec3 CPveRemainsCamera::SoftBound(Vec3 target, const Bounds& box, float limitX, float limitZ, float frameTime) {
    const float lowX = box.center.x - box.extents.x + limitX;
    const float highX = box.center.x + box.extents.x - limitX;
    const float lowZ = box.center.z - box.extents.z + limitZ;
    const float highZ = box.center.z + box.extents.z - limitZ;
    Vec3 wanted = target;
    bool outside = false;
    // The high side is tested on the unclamped value, and wins when the area is narrower than its margins.
    if (target.x <= lowX) wanted.x = lowX, outside = true;
    if (target.x >= highX) wanted.x = highX, outside = true;
    if (target.z <= lowZ) wanted.z = lowZ, outside = true;
    if (target.z >= highZ) wanted.z = highZ, outside = true;
    if (!outside) return target;
    // Only a share of the way is covered each frame. With a high limit of 8, a target at 12 and a
    // frame of 0.02 s, the share is 0.4 and the target moves to 10.4. From 0.05 s upward the share
    // is 1 and it lands on the limit. Height is never changed.
    const float share = std::clamp(frameTime * BoundPullRate, 0.0f, 1.0f);
    return {target.x + (wanted.x - target.x) * share, target.y, target.z + (wanted.z - target.z) * share};
}

Vec3 CPveRemainsCamera::FollowStep(Vec3 target, Vec3 pivot, float frameTime, float speed) {
    float share = frameTime * speed;
    if (glm::distance(target, pivot) > 1) share *= 2;
    // The step is a share of the remaining gap, so the approach slows as it closes: a gap of 1 at
    // speed 1 and 0.02 s moves 0.02. The clamp keeps a long frame from overshooting the pivot.
    return target + (pivot - target) * std::clamp(share, 0.0f, 1.0f);
}

Handle<Node> CPveRemainsCamera::Pivot() const {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (!board || !board->m_CurrentCharacter) return nullptr;
    const Handle<CPveRemainsCharacter>& walker = board->m_CurrentCharacter;
    // A walker without a camera pivot of its own is followed by its node. The result is null while
    // there is no board or current character, so callers check it.
    return walker->m_CameraPivot ? walker->m_CameraPivot : Handle<Node>(walker->GetNode());
}

void CPveRemainsCamera::Initialize(Handle<CPveRemainsManager> board, bool bPlace) {
    const float zoomOut = board ? board->m_fZoomOut : 0.0f;
    m_CurrentPosition = Vec3(0, zoomOut, 0);
    if (board) m_CurrentCollider = board->m_Collider;
    if (bPlace) {
        IsFollowCharacter = false;
        // This replaces the provisional position set above, provided there is a walker to stand
        // over.
        SetPositionImmediately(Pivot());
    }
    IsMoveCamMode = false;
    m_bInit = true;
}

Vec3 CPveRemainsCamera::GetPositionImmediately(Handle<Node> target) {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (!target || !board) return m_TargetPosition;
    // More than a query: CorrectedZoom may rewrite the stored zoom on the way.
    return EyePosition(target->Position(), board->m_LookAtOffsetPos, board->m_Rotation, CorrectedZoom(*board));
}

void CPveRemainsCamera::SetPositionImmediately(Handle<Node> target) {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (!target || !board) return;
    m_TargetPosition = target->Position();
    const Vec3 position = GetPositionImmediately(target);
    GetNode()->SetPosition(position);
    GetNode()->SetRotation(Euler(board->m_Rotation.x, board->m_Rotation.y, 0));
    // LateUpdate writes m_CurrentPosition to the node, so it has to match, or the camera would be
    // put back at its earlier place.
    m_CurrentPosition = position;
}

void CPveRemainsCamera::SetMoveTargetCell(Handle<Node> cell) {
    if (cell) m_TargetPosition = cell->Position();
}

void CPveRemainsCamera::Update() {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (!m_bInit || IsMoveCamMode || !board) return;

    GetNode()->SetLocalRotation(Euler(board->m_Rotation.x, board->m_Rotation.y, 0));
    // Input comes before the clamp and the pull, so a drag or zoom past the limits is already
    // corrected in the same frame. An open notification blocks input but not following or
    // springing back.
    if (!CUIManager::IsOpenNotification()) TakeInput(*board);

    float& zoom = ZoomDistance();
    // std::clamp requires m_fZoomIn to be no greater than m_fZoomOut.
    zoom = std::clamp(zoom, board->m_fZoomIn, board->m_fZoomOut);
    if (m_CurrentCollider) {
        // Following and the touch area exclude each other: while the point follows the walker, the
        // bounds are not applied. Any pan or zoom in TakeInput clears the flag and brings the
        // bounds back.
        if (IsFollowCharacter) {
            if (const Handle<Node> pivot = Pivot())
                m_TargetPosition =
                    FollowStep(m_TargetPosition, pivot->Position(), Time::Delta(), m_fFollwCharacterSpeed);
        } else {
            m_TargetPosition = SoftBound(m_TargetPosition, m_CurrentCollider->WorldBounds(), board->m_fDragBoundLimitX,
                                         board->m_fDragBoundLimitZ, Time::Delta());
        }
    }
    m_CurrentPosition = EyePosition(m_TargetPosition, board->m_LookAtOffsetPos, board->m_Rotation, zoom);
}

void CPveRemainsCamera::TakeInput(CPveRemainsManager&) {
    float& zoom = ZoomDistance();
    const std::span<const Touch> touches = Input::Touches();
    if (!Input::HasMouse() && !touches.empty()) {
        // IsFieldDrag is set by CPveRemainsBackground, so only a drag that reached the board's
        // ground pans. The movement is subtracted so that the ground goes along with the finger.
        if (touches[0].Phase == TouchPhase::Moved && IsFieldDrag) {
            m_TargetPosition.x -= touches[0].Delta.x * m_fDragSpeed * TouchPanScale;
            m_TargetPosition.z -= touches[0].Delta.y * m_fDragSpeed * TouchPanScale;
            IsFollowCharacter = false;
        }
        if (touches.size() >= 2) {
            const Vec2 apart = touches[0].Position - touches[1].Position;
            const float scale = CUIRoot::Height / float(std::max(1, Display::Size().y));
            // Because the distance is squared, the same spread counts for more when the fingers
            // are already wide: 100 to 200 pixels adds 30000, 200 to 300 adds 50000.
            const float measure = scale * (m_fTouchZoomSpeed * glm::dot(apart, apart) * PinchScale);
            if (touches[1].Phase == TouchPhase::Began) {
                // The second finger's landing only records the starting measure; without it the
                // first movement would be compared with the previous pinch and the zoom would
                // jump.
                m_fTouchDist = measure;
            } else if (touches[0].Phase == TouchPhase::Moved || touches[1].Phase == TouchPhase::Moved) {
                // Spreading the fingers brings the camera closer.
                zoom -= measure - m_fTouchDist;
                IsFollowCharacter = false;
                m_fTouchDist = measure;
            }
        }
        return;
    }
    if (Input::IsHeld(MouseButton::Left) && IsFieldDrag) {
        // The mouse's axes are its movement in hundredths of the screen's height.
        const Vec2 axes = Input::MouseDelta() * (100.0f / float(std::max(1, Display::Size().y)));
        // On a screen 1080 pixels high, a movement of 108 pixels gives 10, which at the default
        // drag speed of 0.25 moves the point by 2.5.
        m_TargetPosition.x -= axes.x * m_fDragSpeed;
        m_TargetPosition.z -= axes.y * m_fDragSpeed;
        IsFollowCharacter = false;
    }
    // Unlike panning, the wheel needs no drag on the ground. A positive turn shortens the
    // distance.
    if (const float wheel = Input::Wheel().y; wheel != 0) {
        zoom -= wheel * m_fDragSpeed;
        IsFollowCharacter = false;
    }
}

void CPveRemainsCamera::LateUpdate() {
    if (!m_bInit) return;
    // Outside move mode, Update rebuilds m_CurrentPosition each frame, so the shake offset does
    // not build up.
    if (IsShake) m_CurrentPosition += m_vShake;
    if (!IsMoveCamMode) GetNode()->SetPosition(m_CurrentPosition);
}

void CPveRemainsCamera::StartMoveCamMode(Handle<Node> target, float moveTime, float focusTime, float backTime,
                                         std::function<void()> onArrive, std::function<void()> onEnd) {
    // The flag is set before the routine starts, so Update and LateUpdate stop competing for the
    // node's position at once.
    IsMoveCamMode = true;
    Run(CoMoveCam(target, moveTime, focusTime, backTime, std::move(onArrive), std::move(onEnd)));
}

Routine CPveRemainsCamera::CoMoveCam(Handle<Node> target, float moveTime, float focusTime, float backTime,
                                     std::function<void()> onArrive, std::function<void()> onEnd) {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    const Handle<CHexagonalGrid> grid = board ? board->CurrentGrid() : nullptr;
    // When the current node has no cell on the grid there is no flight, yet both callbacks still
    // run, so a caller waiting on them can go on.
    if (!grid || !grid->GetCell(board->CurrentNodeID())) {
        IsMoveCamMode = false;
        if (onArrive) onArrive();
        if (onEnd) onEnd();
        co_return;
    }
    // A flight leaves the walker: the camera follows it again once the board asks it to.
    IsFollowCharacter = false;
    const Vec3 goal = GetPositionImmediately(target);
    if (moveTime > 0) {
        const Tween move = Tweens::Move(GetNode(), goal, moveTime);
        co_await Until([move] { return !move.KeepWaiting(); });
    } else {
        GetNode()->SetPosition(goal);
    }
    if (onArrive) onArrive();
    if (focusTime > 0) co_await WaitSeconds(focusTime);

    if (backTime < 0) {
        // Move mode stays on here. Storing the target and the goal lets Update carry on from this
        // place once the caller clears the flag.
        if (target) m_TargetPosition = target->Position();
        m_CurrentPosition = goal;
        if (onEnd) onEnd();
        co_return;
    }
    // The pivot is read only after the flight and the pause, so the camera returns to where the
    // walker stands by then.
    const Handle<Node> pivot = Pivot();
    const Vec3 pivotPoint = pivot ? pivot->Position() : m_TargetPosition;
    const Vec3 back = EyePosition(pivotPoint, board->m_LookAtOffsetPos, board->m_Rotation, ZoomDistance());
    if (backTime > 0) {
        const Tween move = Tweens::Move(GetNode(), back, backTime);
        co_await Until([move] { return !move.KeepWaiting(); });
    }
    // Both positions must be in place before move mode ends, or the next Update would start from
    // the point looked at before the flight. Setting the node as well completes the return when
    // the back time is 0.
    m_TargetPosition = pivotPoint;
    m_CurrentPosition = back;
    GetNode()->SetPosition(back);
    IsMoveCamMode = false;
    // The callback comes last so that a new flight started from it keeps its move mode instead of
    // having the flag cleared afterwards.
    if (onEnd) onEnd();
}

void CPveRemainsCamera::Shake(float magnitude, float duration) {
    if (!GetNode()->IsActiveInTree() || !IsEnabled()) return;
    // An earlier shake is stopped first, so two routines never drive the same offset.
    m_ShakeCoroutine.Stop();
    m_ShakeCoroutine = Run(CoShake(magnitude, duration));
}

Routine CPveRemainsCamera::CoShake(float magnitude, float duration) {
    // LateUpdate reads the two members passed here, m_vShake and IsShake; nothing else in this
    // class writes them.
    return ShakeCamera(magnitude, duration, m_vShake, IsShake);
}

void CPveRemainsBackground::OnDrag(const PointerEvent&) {
    // The flag stays set between drag events until OnEndDrag, and TakeInput reads it each frame to
    // decide whether movement pans.
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->IsFieldDrag = true;
}

void CPveRemainsBackground::OnEndDrag(const PointerEvent&) {
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->IsFieldDrag = false;
}
