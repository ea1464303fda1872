/*
 * Moves the battle camera by mode, plus a free-flying camera. In most modes the camera hangs under
 * a dummy node: `Frame` works out where the dummy belongs around the target, `Step` moves it
 * there, and the camera's own local pose is left for transfers and shakes. Attached modes put the
 * camera under the target itself. `SetCameraMode` clears the rotation, distance and look-at
 * offsets, so they have to be set after it. `LastKill` animates those offsets through tweens that
 * `Step` reads, then returns to the mode before.
 */
#include "presentation/camera/camera_controller.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "battle/units/unit_scene.h"
#include "data/battle/battle_records.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/tween/tweens.h"
#include "engine/world/camera.h"
#include "foundation/common_define.h"
#include "foundation/graphic_helpers.h"
#include "foundation/option.h"
#include "presentation/character/character.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_messages.h"

#include <algorithm>
#include <cmath>

namespace {

/// A random point inside the unit sphere, from the presentation stream.
Vec3 InsideUnitSphere() {
    // Draws points in a cube until one falls inside the sphere; about half do, so two draws are
    // typical. A corner such as (1, 1, 1) has a squared length of 3 and is dropped, as it would
    // make a shake stronger than its magnitude.
    RandomStream& random = Random::Presentation();
    while (true) {
        const Vec3 point(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        if (SqrLength(point) <= 1) return point;
    }
}

float ScreenAspectHeightOverWidth() {
    const glm::ivec2 size = Display::Size();
    // A width of 0 would divide by zero, so the ratio falls back to 1.
    return size.x > 0 ? float(size.y) / float(size.x) : 1.0f;
}

// Compares the squared length, so the limit is a length of 0.00001.
bool IsNonZero(Vec3 v) { return SqrLength(v) >= 1e-10f; }

}  // namespace

// The free flight

void CCameraController::CFreeCameraState::SetFromTransform(const Node& node) {
    // Keeps the angles as separate degrees per axis, so that mouse movement can be added to yaw or
    // pitch alone.
    const Vec3 angles = node.EulerAngles();
    pitch = angles.x;
    yaw = angles.y;
    roll = angles.z;
    const Vec3 position = node.Position();
    x = position.x;
    y = position.y;
    z = position.z;
}

void CCameraController::CFreeCameraState::Translate(Vec3 translation) {
    // Turns the step by the state's own angles, so that forward means where this state looks and
    // not the world's forward.
    const Vec3 turned = Euler(pitch, yaw, roll) * translation;
    x += turned.x;
    y += turned.y;
    z += turned.z;
}

void CCameraController::CFreeCameraState::LerpTowards(const CFreeCameraState& target, float positionShare,
                                                      float rotationShare) {
    // Angles blend as plain numbers, with no wrap at 360. That holds together because both states
    // start from the same pose and the mouse only adds to the target: from 350 to 370 is a turn of
    // 20 degrees, where a wrapped target of 10 would swing back by 340.
    const auto lerp = [](float from, float to, float t) { return from + (to - from) * t; };
    yaw = lerp(yaw, target.yaw, rotationShare);
    pitch = lerp(pitch, target.pitch, rotationShare);
    roll = lerp(roll, target.roll, rotationShare);
    x = lerp(x, target.x, positionShare);
    y = lerp(y, target.y, positionShare);
    z = lerp(z, target.z, positionShare);
}

void CCameraController::CFreeCameraState::UpdateTransform(Node& node) const {
    node.SetEulerAngles(Vec3(pitch, yaw, roll));
    node.SetPosition(Vec3(x, y, z));
}

namespace {

/// One step of the free flight, for both cameras that have it.
template <class Owner>
void FreeFlyStep(Owner& owner, Node& camera, float deltaTime) {
    // Input changes only the target state. The interpolating state follows it and is the one
    // written to the camera, which smooths the flight. The mouse turns the view only while the
    // right button is held.
    if (Input::IsHeld(MouseButton::Right)) {
        // The mouse's axes count a tenth of a pixel, as a stick would move.
        const Vec2 delta = Input::MouseDelta() * 0.1f;
        // The curve is read at the length of the movement, so the gain can differ between slow and
        // fast turns, and both axes share it.
        const float factor = owner.m_MouseSensitivityCurve.Evaluate(glm::length(delta));
        owner.m_TargetCameraState.yaw += delta.x * factor;
        owner.m_TargetCameraState.pitch -= delta.y * factor;
    }
    // The keys add up, so opposite ones cancel out.
    Vec3 direction(0);
    if (Input::IsHeld(Key::W)) direction += Axis::Forward;
    if (Input::IsHeld(Key::S)) direction += Axis::Back;
    if (Input::IsHeld(Key::A)) direction += Axis::Left;
    if (Input::IsHeld(Key::D)) direction += Axis::Right;
    if (Input::IsHeld(Key::Q)) direction += Axis::Down;
    if (Input::IsHeld(Key::E)) direction += Axis::Up;
    Vec3 translation = direction * deltaTime;
    if (Input::IsHeld(Key::Shift)) translation *= 10.0f;
    // The wheel changes an exponent that lasts between steps: five units add 1 and double the
    // speed, five back halve it again, and 0 leaves it unchanged. The speed can therefore never
    // reach zero or turn negative.
    owner.m_fBoost += Input::Wheel().y * 0.2f;
    translation *= std::pow(2.0f, owner.m_fBoost);
    owner.m_TargetCameraState.Translate(translation);

    // 4.605171 is the natural logarithm of 100, so 99% of the gap is closed after
    // `m_fPositionLerpTime` seconds, whatever the frame rate. With a time of 0.2 and a step of
    // 0.02 the exponent is -0.46, and the share about 0.37.
    const float positionShare =
        std::clamp(1 - std::exp(-4.605171f / owner.m_fPositionLerpTime * deltaTime), 0.0f, 1.0f);
    const float rotationShare =
        std::clamp(1 - std::exp(-4.605171f / owner.m_fRotationLerpTime * deltaTime), 0.0f, 1.0f);
    owner.m_InterpolatingCameraState.LerpTowards(owner.m_TargetCameraState, positionShare, rotationShare);
    owner.m_InterpolatingCameraState.UpdateTransform(camera);
}

}  // namespace

// Set-up

void CCameraController::OnCreated() {
    s_Instance = this;
    m_Camera = GetComponent<Camera>();
    DepthOfField = GetComponent<CDepthOfField>();
    PostEffect = GetComponent<CPostEffect>();
    if (m_Camera) CExtension::CheckSuperWorldWideResoultion(m_Camera);
    // A scene that brings no rig of its own gets a bare dummy beside the camera.
    if (!m_CameraDummy) m_CameraDummy = Node::Create("CameraDummy", GetNode()->Parent());
}

void CCameraController::Start() {
    // Sends a mode that was set beforehand through the regular change, so that the flight states
    // start from the camera's present pose.
    if (m_eCameraMode == CAMERA_MODE::FREE) SetCameraMode(CAMERA_MODE::FREE);
    m_fFOV = CCommonDefine::FOV_NORMAL();
}

// Changes the stored base value only; the camera shows it at the next `ResetFOV` or at a mode
// change that uses `m_fFOV`.
void CCameraController::ResetScreen() { m_fFOV = CCommonDefine::FOV_NORMAL(); }

// Takes over the framing values of a formation. `Frame` reads them at the next step, so the
// current mode glides to the new framing, while the field of view waits for the next call that
// applies `m_fFOV`.
void CCameraController::SetCameraParameter(const CFormationTemplet& formation) {
    CENTER_CAM_ROTATION = formation.vCenterCamRotation;
    CENTER_CAM_DISTANCE = formation.CenterCamDistance;
    MID_FOCUS_CAM_ROTATION = formation.vMidFocusCamRotation;
    MID_FOCUS_CAM_DISTANCE = formation.MidFocusCamDistance;
    MID_FOCUS_CAM_OFFSET_LEFT = formation.vMidFocusCamOffsetLeft;
    MID_FOCUS_CAM_OFFSET_RIGHT = formation.vMidFocusCamOffsetRight;
    FOCUS_CAM_ROTATION = formation.vFocusCamRotation;
    FOCUS_CAM_DISTANCE = formation.FocusCamDistance;
    FOCUS_CAM_OFFSET_LEFT = formation.vFocusCamOffsetLeft;
    FOCUS_CAM_OFFSET_RIGHT = formation.vFocusCamOffsetRight;
    // The move mode borrows the mid-focus framing, so these two lines have to follow the
    // assignments above.
    MOVE_CAM_ROTATION = MID_FOCUS_CAM_ROTATION;
    MOVE_CAM_DISTANCE = MID_FOCUS_CAM_DISTANCE;
    m_fFOV = formation.BasicFOV;
    // Widens the view on squarer screens. At 1920x1080 the ratio is 0.5625 and the factor 1; at
    // 2048x1536 it is 0.75 and the factor 1.333, so a base of 30 becomes 40.
    if (COption::IsTablet()) m_fFOV = m_fFOV * 1.7777778f * ScreenAspectHeightOverWidth();
}

// Modes

void CCameraController::SetCameraMode(CAMERA_MODE mode, Handle<Node> target, TEAM_TYPE teamType, float followDuration,
                                      bool lastKillComplete, Vec3 targetOffset) {
    // During the closing shot every change is refused unless `lastKillComplete` is set, which the
    // shot's own completion passes.
    if (m_eCameraMode == CAMERA_MODE::LAST_KILL && !lastKillComplete) {
        // The closing shot is not to be cut; a skill's own camera becomes where it ends.
        if (mode == CAMERA_MODE::CHARACTER_ANIMATION) {
            m_PrevTargetTransform = target;
            m_eCameraModePrev = CAMERA_MODE::CHARACTER_ANIMATION;
        }
        return;
    }
    // Otherwise the tweens of the old sequence would go on writing the offsets that the new mode
    // sets below.
    if (m_LastKillSequence) m_LastKillSequence.Kill();
    m_LastKillSequence = {};
    // Has to be saved before the mode is overwritten: the switch below looks at it, and the
    // closing shot returns to it.
    m_eCameraModePrev = m_eCameraMode;
    m_eCameraMode = mode;
    Node* camera = GetNode();
    camera->SetParent(nullptr, true);

    // The offset moves the target object itself, and is undone at the next change.
    if (IsNonZero(m_TargetTransformOffset) && m_TargetTransform)
        m_TargetTransform->SetPosition(m_TargetTransform->Position() - m_TargetTransformOffset);
    // The undo above works on the old `m_TargetTransform`, so it has to stay ahead of
    // `underDummy`, which replaces that handle.
    m_TargetTransformOffset = Vec3(0);
    if (IsNonZero(targetOffset) && target) {
        target->SetPosition(target->Position() + targetOffset);
        m_TargetTransformOffset = targetOffset;
    }

    // A new mode starts without the old one's offsets. Callers that want some, such as `LastKill`,
    // set them after this call.
    m_fDistanceOffset = 0;
    m_vRotationOffset = Vec3(0);
    m_vLookAtOffset = Vec3(0);
    camera->SetLocalScale(Vec3(1));
    // A value outside the known modes is still stored, but leaves the camera detached, with its
    // offsets cleared.
    if (int(mode) > int(CAMERA_MODE::PVP_REALTIME_ENTRY) || int(mode) < 0) return;

    const auto underDummy = [&] {
        m_TargetTransform = target;
        if (m_CameraDummy) camera->SetParent(m_CameraDummy, true);
    };
    switch (mode) {
        case CAMERA_MODE::FREE:
            SetFOV(m_fFOV, 0);
            m_TargetTransform = nullptr;
            // Both states start from the same pose; an old interpolating state would make the
            // camera sweep in from where the last flight ended.
            m_TargetCameraState.SetFromTransform(*camera);
            m_InterpolatingCameraState.SetFromTransform(*camera);
            return;
        case CAMERA_MODE::CENTER:
        case CAMERA_MODE::MOVE:
        case CAMERA_MODE::MID_FOCUS:
        case CAMERA_MODE::FOCUS: {
            SetFOV(m_fFOV, 0);
            underDummy();
            const bool user = teamType == TEAM_TYPE::USER;
            // The user's team is framed with the left offset, any other team with the right one.
            if (mode == CAMERA_MODE::MID_FOCUS)
                m_vLookAtOffset = user ? MID_FOCUS_CAM_OFFSET_LEFT : MID_FOCUS_CAM_OFFSET_RIGHT;
            if (mode == CAMERA_MODE::FOCUS) m_vLookAtOffset = user ? FOCUS_CAM_OFFSET_LEFT : FOCUS_CAM_OFFSET_RIGHT;
            // Normally `Step` lets the dummy glide over from where it stands. After these two
            // modes, or with a follow time, it is put at its frame at once, and `Transfer` settles
            // the camera on it.
            if (m_eCameraModePrev == CAMERA_MODE::SCENARIO || m_eCameraModePrev == CAMERA_MODE::CHARACTER_ANIMATION ||
                followDuration > 0)
                PlaceDummy();
            Transfer(followDuration, false, Vec3(0));
            return;
        }
        case CAMERA_MODE::SCENARIO:
            SetFOV(CCommonDefine::FOV_NORMAL(), 0);
            underDummy();
            // The scenario mode is a cut: the dummy goes straight to its frame and the camera sits
            // on it with no transfer.
            PlaceDummy();
            camera->SetLocalPosition(Vec3(0));
            camera->SetLocalRotation(IdentityRotation);
            return;
        case CAMERA_MODE::CHARACTER_ANIMATION:
            SetFOV(CCommonDefine::FOV_ANIMATION(), 0);
            if (target) camera->SetParent(target, true);
            // Set again after attaching, since joining a new parent can change the local scale.
            camera->SetLocalScale(Vec3(1));
            // Has to equal the end rotation passed to `Transfer`: once the transfer is over,
            // `Step` writes this offset as the local rotation, and another value would make the
            // view jump.
            m_vRotationOffset = Vec3(0, 180, 0);
            Transfer(followDuration, true, Vec3(0, 180, 0));
            return;
        case CAMERA_MODE::LAST_KILL:
        case CAMERA_MODE::RECRUIT:
            SetFOV(m_fFOV, 0);
            underDummy();
            PlaceDummy();
            Transfer(followDuration, false, Vec3(0));
            return;
        case CAMERA_MODE::PVP_REALTIME_ENTRY:
            // This mode has its own fixed field of view and leaves `m_fFOV` alone. `Step` skips
            // the mode, so after the transfer the camera simply rides on the target.
            SetFOV(30, 0);
            if (target) camera->SetParent(target, true);
            camera->SetLocalScale(Vec3(1));
            Transfer(followDuration, true, Vec3(0));
            return;
        default: return;
    }
}

void CCameraController::Transfer(float followDuration, bool scaled, Vec3 endRotation) {
    Node* camera = GetNode();
    // Without a duration the pose is set at once and `IsTransferring` is not raised, so `Step` may
    // write the local pose right away.
    if (followDuration <= 0) {
        camera->SetLocalPosition(Vec3(0));
        camera->SetLocalEulerAngles(endRotation);
        return;
    }
    // The attached modes take the same real time at any battle speed.
    const float duration = scaled && Time::Scale() > 0 ? followDuration / Time::Scale() : followDuration;
    // While this is set, `Step` keeps its hands off the camera's local pose, which would otherwise
    // fight the two tweens.
    IsTransferring = true;
    Tweens::MoveLocal(camera, Vec3(0), duration).SetEase(Ease::OutSine).OnComplete(Guard([this] {
        IsTransferring = false;
    }));
    Tweens::RotateLocal(camera, endRotation, duration).SetEase(Ease::OutSine);
}

// Works out the dummy's pose for the current mode and moves nothing. `immediate` tells a direct
// placement from the steady following, which matters for the closing shot and the recruit mode
// only. Without a target it returns false and leaves both outputs unset.
bool CCameraController::Frame(bool immediate, Vec3& position, Quat& rotation) const {
    if (!m_TargetTransform) return false;
    // The result for a mode that sets no framing here: the stage's yaw and no distance, so the
    // pose lies at the target plus the look-at offset.
    Vec3 angles(0, StageRotation, 0);
    float distance = 0;
    // Adds the current offsets to a mode's base values, so an offset of -1 brings the camera one
    // unit nearer. The scenario passes false for `stage`, which keeps its view independent of the
    // stage's rotation.
    const auto framed = [&](Vec2 pitchYaw, float baseDistance, bool stage) {
        angles = Vec3(pitchYaw.x, pitchYaw.y, 0) + m_vRotationOffset;
        distance = baseDistance + m_fDistanceOffset;
        if (stage && StageRotation != 0) angles.y += StageRotation;
    };
    switch (m_eCameraMode) {
        case CAMERA_MODE::CENTER: framed(CENTER_CAM_ROTATION, CENTER_CAM_DISTANCE, true); break;
        case CAMERA_MODE::MID_FOCUS: framed(MID_FOCUS_CAM_ROTATION, MID_FOCUS_CAM_DISTANCE, true); break;
        case CAMERA_MODE::FOCUS: framed(FOCUS_CAM_ROTATION, FOCUS_CAM_DISTANCE, true); break;
        case CAMERA_MODE::MOVE: framed(MOVE_CAM_ROTATION, MOVE_CAM_DISTANCE, true); break;
        case CAMERA_MODE::LAST_KILL:
            // Needed for the first placement only; afterwards `Step` frames this mode itself.
            if (immediate) framed(FOCUS_CAM_ROTATION, FOCUS_CAM_DISTANCE, true);
            break;
        case CAMERA_MODE::SCENARIO: framed(SCENARIO_CAM_ROTATION(), SCENARIO_CAM_DISTANCE, false); break;
        case CAMERA_MODE::RECRUIT:
            // When placed at once the dummy starts without the recruit distance, at the target
            // itself, and the following steps then draw it back.
            if (!immediate) framed(RECRUIT_CAM_ROTATION(), RECRUIT_CAM_DISTANCE, true);
            break;
        default: break;
    }
    rotation = Euler(angles);
    // Steps back from the target along the view. With no rotation, a distance of 10 and a target
    // at z = 5, the camera stands at z = -5. The look-at offset is added unrotated, so it runs
    // along the world's axes.
    position = m_TargetTransform->Position() + m_vLookAtOffset + rotation * Vec3(0, 0, -distance);
    return true;
}

void CCameraController::PlaceDummy() {
    Vec3 position;
    Quat rotation;
    // Without a dummy or a target the dummy stays where it is.
    if (!m_CameraDummy || !Frame(true, position, rotation)) return;
    m_CameraDummy->SetPosition(position);
    m_CameraDummy->SetRotation(rotation);
}

// Every step

void CCameraController::PhysicsUpdate() {
    // `IsFixedUpdate` picks one of the two callbacks, so the camera does not step in both.
    if (IsFixedUpdate) Step();
}

void CCameraController::LateUpdate() {
    if (!IsFixedUpdate) Step();
}

void CCameraController::Step() {
    // A pause stops every mode, the free flight included. `IsNull` is asked first, so that the
    // camera also steps where there is no time scale manager.
    if ((!CTimeScaleManager::IsNull() && CTimeScaleManager::Instance()->IsPause) ||
        m_eCameraMode == CAMERA_MODE::PVP_REALTIME_ENTRY)
        return;
    Node* camera = GetNode();
    switch (m_eCameraMode) {
        // Unscaled time keeps the flight's speed the same when the battle is slowed down.
        case CAMERA_MODE::FREE: FreeFlyStep(*this, *camera, Time::UnscaledDelta()); return;
        case CAMERA_MODE::CHARACTER_ANIMATION:
            if (!IsTransferring) {
                // The shake is added to the offset here, because this case returns before the
                // shared shake line at the end.
                camera->SetLocalPosition(m_vLookAtOffset + (IsShake ? m_vShake : Vec3(0)));
                camera->SetLocalEulerAngles(m_vRotationOffset);
            }
            return;
        case CAMERA_MODE::LAST_KILL:
            if (m_TargetTransform && m_CameraDummy) {
                // The dummy is set directly, without smoothing: the offsets already come eased
                // from the closing shot's tweens, and a second smoothing would lag behind its
                // quick cuts. The yaw is turned by the battle position's look-at node, if there is
                // one, instead of `StageRotation`.
                Vec3 angles = Vec3(FOCUS_CAM_ROTATION.x, FOCUS_CAM_ROTATION.y, 0) + m_vRotationOffset;
                if (const CBattlePosition* position = UnitScene::CurrentBattlePosition();
                    position && position->m_CameraLookAt)
                    angles.y += position->m_CameraLookAt->EulerAngles().y;
                const Quat rotation = Euler(angles);
                m_CameraDummy->SetRotation(rotation);
                m_CameraDummy->SetPosition(m_TargetTransform->Position() + m_vLookAtOffset +
                                           rotation * Vec3(0, 0, -(FOCUS_CAM_DISTANCE + m_fDistanceOffset)));
            }
            break;
        case CAMERA_MODE::CENTER:
        case CAMERA_MODE::MID_FOCUS:
        case CAMERA_MODE::FOCUS:
        case CAMERA_MODE::MOVE:
        case CAMERA_MODE::SCENARIO:
        case CAMERA_MODE::RECRUIT: {
            Vec3 position;
            Quat rotation;
            if (m_CameraDummy && Frame(false, position, rotation)) {
                // Covers a share of the remaining way at each step, so the dummy slows down as it
                // arrives. At a `MOVING_SPEED` of 5, a step of 0.02 seconds covers a tenth. The
                // clamp stops a long frame from overshooting the goal.
                const float t = std::clamp(Time::Delta() * MOVING_SPEED, 0.0f, 1.0f);
                m_CameraDummy->SetPosition(Lerp(m_CameraDummy->Position(), position, t));
                m_CameraDummy->SetRotation(Slerp(m_CameraDummy->Rotation(), rotation, Time::Delta() * MOVING_SPEED));
            }
            break;
        }
        default: return;
    }
    // The shake goes on the camera below the dummy, so it does not disturb the dummy's own
    // smoothing. During a transfer the tween owns this position.
    if (IsShake && !IsTransferring) camera->SetLocalPosition(m_vShake);
}

// Field of view, offsets and shakes

void CCameraController::SetFOV(float value, float duration, Ease ease) {
    // Two tweens would otherwise write the field of view in the same frames. An immediate change
    // has to end the running one as well.
    if (m_FovTweener) m_FovTweener.Kill();
    m_FovTweener = {};
    if (!m_Camera) return;
    if (duration > 0) {
        // A scale of 0 cannot be divided by, so the duration then stays as given. At a scale of 2,
        // a duration of 1 becomes 0.5.
        const float length = Time::Scale() > 0 ? duration / Time::Scale() : duration;
        Camera* camera = &*m_Camera;
        m_FovTweener = Tweens::To(
                           m_Camera, [camera] { return camera->FieldOfView; },
                           [camera](float fov) { camera->FieldOfView = fov; }, value, length)
                           .SetEase(ease);
        return;
    }
    m_Camera->FieldOfView = value;
}

void CCameraController::AddFOV(float amount, float duration) {
    // Builds on the value shown at this moment, not on `m_fFOV`: halfway through a change from 30
    // to 40, adding 5 aims at 40 and not at 45.
    SetFOV(GetCurrentFOV() + amount, duration, Ease::OutQuad);
}

void CCameraController::ResetFOV() { SetFOV(m_fFOV, 0, Ease::Linear); }

float CCameraController::GetCurrentFOV() const { return m_Camera ? m_Camera->FieldOfView : 0.0f; }

// Replaces the offsets rather than adding to them. The modes that use them pick them up at the
// next step, and the next mode change clears them.
void CCameraController::ChangeOffset(Vec3 rotationOffset, float distanceOffset, Vec3 lookAtOffset) {
    m_vRotationOffset = rotationOffset;
    m_fDistanceOffset = distanceOffset;
    m_vLookAtOffset = lookAtOffset;
}

void CCameraController::Shake(float startMagnitude, float endMagnitude, float duration, CAMERA_SHAKE_TYPE type) {
    if (!IsActiveAndEnabled()) return;
    // Only one shake may run: two would overwrite each other's `m_vShake`, and the first to finish
    // would clear `IsShake` for the other.
    m_ShakeCoroutine.Stop();
    m_ShakeCoroutine = Run(CoShake(startMagnitude, endMagnitude, duration, type));
}

Routine CCameraController::CoShake(float startMagnitude, float endMagnitude, float duration, CAMERA_SHAKE_TYPE type) {
    IsShake = true;
    float remaining = duration;
    while (remaining > 0) {
        // Fades in a straight line from start to end. From 0.3 to 0 over 0.3 seconds, with 0.1
        // seconds left, the magnitude is 0.1. The loop runs only with a positive duration, so the
        // division holds.
        const float magnitude =
            endMagnitude + (startMagnitude - endMagnitude) * std::clamp(remaining / duration, 0.0f, 1.0f);
        m_vShake = InsideUnitSphere() * magnitude;
        // Each of these types drops one screen axis; the depth component stays in both.
        if (type == CAMERA_SHAKE_TYPE::X) m_vShake.y = 0;
        if (type == CAMERA_SHAKE_TYPE::Y) m_vShake.x = 0;
        // Counts unscaled time, so a shake lasts just as long during the slow motion that
        // `LastKill` starts.
        remaining -= Time::UnscaledDelta();
        co_await NextFrame();
    }
    IsShake = false;
    m_vShake = Vec3(0);
}

// The closing shot

Tween CCameraController::TweenVector(Vec3 CCameraController::* member, Vec3 end, float duration, Ease ease) {
    // The member pointer lets one helper animate both the look-at and the rotation offset. The
    // tween changes just that field; the camera moves when `Step` reads it.
    return Tweens::To(
               Handle<Object>(this), [this, member] { return this->*member; },
               [this, member](Vec3 value) { this->*member = value; }, end, duration)
        .SetEase(ease);
}

// Animates the amount added to the mode's base distance, so negative ends move the camera in and
// positive ones move it out.
Tween CCameraController::TweenDistance(float end, float duration, Ease ease) {
    return Tweens::To(
               Handle<Object>(this), [this] { return m_fDistanceOffset; },
               [this](float value) { m_fDistanceOffset = value; }, end, duration)
        .SetEase(ease);
}

// Plays the closing shot in one of two ways. During a skill's own camera it only sways that
// camera's offsets and keeps the mode; otherwise it switches to the closing mode, runs one of four
// shots and goes back afterwards.
void CCameraController::LastKill(Handle<Node> target, CCharacter* attacker, CCharacter* defender) {
    CTimeScaleManager::Instance()->SetTimeScaleEffect(0, 1.5f, 0.5f, true);
    const auto finishHook = [] {
        const CDungeonScene* scene = CDungeonScene::Instance();
        if (scene && scene->Hud && scene->Hud->m_HudFinish) scene->Hud->m_HudFinish->Do();
    };

    if (m_eCameraMode == CAMERA_MODE::CHARACTER_ANIMATION) {
        // Kept in the member, so that the next mode change can kill it.
        m_LastKillSequence = Tweens::NewSequence(Handle<Object>(this));
        // Two yoyo loops of one second go out to 2 and back to the start, which makes the whole
        // sway last 2 seconds.
        m_LastKillSequence.Append(TweenVector(&CCameraController::m_vLookAtOffset, Vec3(0, 0, 2), 1, Ease::Linear)
                                      .SetLoops(2, LoopType::Yoyo));
        m_LastKillSequence.Join(
            TweenVector(&CCameraController::m_vRotationOffset, Vec3(0, 180, -6), 0.5f, Ease::OutSine));
        // The three rotation tweens must not overlap, as they write the same offset: they run from
        // 0 to 0.5, from 0.7 to 0.8 and from 0.8 to 1.8 seconds.
        m_LastKillSequence.Insert(
            0.7f, TweenVector(&CCameraController::m_vRotationOffset, Vec3(0, 178, -6), 0.1f, Ease::OutQuad));
        m_LastKillSequence.Insert(
            0.8f, TweenVector(&CCameraController::m_vRotationOffset, Vec3(0, 185, -6), 1, Ease::OutQuad));
        m_LastKillSequence.InsertCallback(1.0f, finishHook);
        m_LastKillSequence.OnComplete([this] {
            // Puts back the values with which the skill camera was entered, but only if that mode
            // is still on; another mode has offsets of its own.
            if (m_eCameraMode != CAMERA_MODE::CHARACTER_ANIMATION) return;
            m_vLookAtOffset = Vec3(0);
            m_vRotationOffset = Vec3(0, 180, 0);
        });
        return;
    }

    // Has to be saved before `SetCameraMode` below replaces the target, because the shot ends by
    // returning to it.
    m_PrevTargetTransform = m_TargetTransform;
    auto* attackerUnit = dynamic_cast<CCharacterBattle*>(attacker);
    // Both this and the letterbox last for the shot and are ended in its completion.
    if (attackerUnit) attackerUnit->EventCharacterVisibilityByType(VISIBILITY_TYPE::ENEMY);
    if (attacker) attacker->EventLetterboxStart();

    // Measures along the ground only, so height does not count: 3 apart in x and 1 in z is about
    // 3.16, which is near. With either character missing, the shot is chosen as from afar.
    bool near = false;
    if (attacker && defender) {
        const Vec3 a = attacker->GetNode()->Position();
        const Vec3 b = defender->GetNode()->Position();
        near = glm::length(Vec2(a.x - b.x, a.z - b.z)) < 3.5f;
    }
    // 1 or 2 up close, 3 or 4 from afar.
    const auto type = LAST_KILL_TYPE(near ? Random::Presentation().Range(1, 3) : Random::Presentation().Range(3, 5));
    // The far shots turn relative to the attacker: facing 90 degrees gives 0 here, and the third
    // shot then swings to 60. Without an attacker the base is -90.
    const float y = attacker ? attacker->GetNode()->EulerAngles().y - 90 : -90.0f;
    const auto shake = [this] { Shake(0.3f, 0, 0.3f, CAMERA_SHAKE_TYPE::RANDOM); };
    const auto rotate = [this](Vec3 end, float duration, Ease ease) {
        return TweenVector(&CCameraController::m_vRotationOffset, end, duration, ease);
    };

    // A local sequence, not `m_LastKillSequence`, because the `SetCameraMode` call in each case
    // below kills the one in the member.
    Sequence sequence = Tweens::NewSequence(Handle<Object>(this));
    switch (type) {
        case LAST_KILL_TYPE::TYPE_1:
            SetCameraMode(CAMERA_MODE::LAST_KILL, target, TEAM_TYPE::USER, 0.5f);
            // Set after the mode change, which clears the offset; the same order holds in the
            // other shots.
            m_vLookAtOffset = Vec3(0.5f, -0.2f, 0);
            sequence.Append(rotate(Vec3(-10, 180, 0), 1, Ease::OutCirc));
            sequence.Join(TweenDistance(-1, 1, Ease::OutCirc));
            // Ends at 360 and not at 0, so that the turn goes on in the same direction; from 180
            // to 0 it would swing back.
            sequence.Append(rotate(Vec3(5, 360, 0), 1, Ease::OutCirc));
            sequence.Join(TweenDistance(1, 1, Ease::OutCirc));
            break;
        case LAST_KILL_TYPE::TYPE_2:
            SetCameraMode(CAMERA_MODE::LAST_KILL, target, TEAM_TYPE::USER, 0);
            m_vLookAtOffset = Vec3(1, -0.3f, 0);
            sequence.Append(rotate(Vec3(-3, 0, 4), 0.05f, Ease::OutSine));
            // Each quick move ends with a shake when its distance tween lands, at 0.05, 0.65 and
            // 1.25 seconds. The last pause fills the shot up to 2 seconds.
            sequence.Join(TweenDistance(0, 0.05f, Ease::OutSine).OnComplete(shake));
            sequence.AppendInterval(0.55f);
            sequence.Append(rotate(Vec3(0, -25, 6), 0.05f, Ease::OutSine));
            sequence.Join(TweenDistance(4, 0.05f, Ease::OutSine).OnComplete(shake));
            sequence.AppendInterval(0.55f);
            sequence.Append(rotate(Vec3(-6, -15, -6), 0.05f, Ease::OutSine));
            sequence.Join(TweenDistance(-2, 0.05f, Ease::OutSine).OnComplete(shake));
            sequence.AppendInterval(0.75f);
            break;
        case LAST_KILL_TYPE::TYPE_3:
            SetCameraMode(CAMERA_MODE::LAST_KILL, target, TEAM_TYPE::USER, 0.2f);
            m_vLookAtOffset = Vec3(1.5f, -0.3f, 0);
            sequence.Append(rotate(Vec3(-10, y + 60, 0), 0.2f, Ease::OutSine));
            sequence.Join(TweenDistance(-1, 0.2f, Ease::OutSine));
            sequence.Append(rotate(Vec3(7, y - 60, -2), 1, Ease::InOutQuad));
            // Two loops of 0.5 seconds go from -1 to -5 and back, and so end together with the
            // one-second turn they are joined to.
            sequence.Join(TweenDistance(-5, 0.5f, Ease::OutSine).SetLoops(2, LoopType::Yoyo));
            sequence.Append(rotate(Vec3(10, y - 55, -2), 0.8f, Ease::OutSine));
            sequence.Join(TweenDistance(1, 0.8f, Ease::Linear));
            break;
        // Takes the fourth type, the only value left over.
        default:
            SetCameraMode(CAMERA_MODE::LAST_KILL, target, TEAM_TYPE::USER, 0.5f);
            m_vLookAtOffset = Vec3(0, -0.3f, 0);
            sequence.Append(rotate(Vec3(0, y + 110, 0), 0.5f, Ease::OutCirc));
            sequence.Join(TweenDistance(-3, 0.5f, Ease::OutCirc));
            sequence.AppendInterval(0.1f);
            // Turns without a distance tween, so the distance offset stays at -3 until the last
            // part.
            sequence.Append(rotate(Vec3(0, y + 300, 0), 0.5f, Ease::OutCirc));
            sequence.Append(rotate(Vec3(5, y + 330, 0), 0.9f, Ease::Linear));
            sequence.Join(TweenDistance(-2, 0.9f, Ease::Linear));
            break;
    }
    // Each of the four shots lasts 2 seconds, so this point lies inside all of them.
    sequence.InsertCallback(1.2f, finishHook);
    // The completion runs about 2 seconds later, when the character may be gone; the handle can be
    // tested then, a raw pointer could not.
    const Handle<CCharacter> attackerHandle = attacker;
    sequence.OnComplete([this, attackerHandle] {
        if (auto* unit = dynamic_cast<CCharacterBattle*>(attackerHandle.Get()))
            unit->EventCharacterVisibilityByType(VISIBILITY_TYPE::ALL);
        if (attackerHandle) attackerHandle->EventLetterboxEnd();
        // Returns to the mode before the shot, or to a skill's camera that was asked for meanwhile
        // and noted by `SetCameraMode`. The final true lifts the lock on mode changes.
        SetCameraMode(m_eCameraModePrev, m_PrevTargetTransform, TEAM_TYPE::USER, 0, true);
    });
}

// The small free camera

void CFreeCameraController::OnCreated() {
    s_Instance = this;
    m_Camera = GetComponent<Camera>();
    // Set before the mode change, which applies it to the camera.
    m_fFOV = CCommonDefine::FOV_NORMAL();
    SetCameraMode(CAMERA_MODE::FREE);
}

// Works without a dummy or transfers: the skill mode attaches the camera at once, and any other
// mode leaves it detached at its present pose.
void CFreeCameraController::SetCameraMode(CAMERA_MODE mode, Handle<Node> target) {
    m_eCameraMode = mode;
    Node* camera = GetNode();
    camera->SetParent(nullptr, true);
    camera->SetLocalScale(Vec3(1));
    if (mode == CAMERA_MODE::CHARACTER_ANIMATION) {
        if (m_Camera) m_Camera->FieldOfView = CCommonDefine::FOV_ANIMATION();
        if (target) camera->SetParent(target, true);
        camera->SetLocalScale(Vec3(1));
        // Sits right on the target, turned by half a circle like the battle camera in the same
        // mode.
        camera->SetLocalPosition(Vec3(0));
        camera->SetLocalEulerAngles(Vec3(0, 180, 0));
        return;
    }
    if (m_Camera) m_Camera->FieldOfView = m_fFOV;
    // Equal starting states keep the first step of the flight from jumping.
    m_TargetCameraState.SetFromTransform(*camera);
    m_InterpolatingCameraState.SetFromTransform(*camera);
}

void CFreeCameraController::LateUpdate() {
    // In the other modes nothing is written here, and an attached camera moves with its parent.
    if (m_eCameraMode == CAMERA_MODE::FREE) FreeFlyStep(*this, *GetNode(), Time::UnscaledDelta());
}
