/*
 * Declares the battle scene's camera and a smaller free camera, each reached through its own
 * static handle. The battle camera keeps its mode, target and target offset apart from the shake
 * and from the rotation, distance and look-at offsets, so a framing can be altered for a while
 * without losing the values it started from. Frame is const and hands its pose back through
 * references, while PlaceDummy and Transfer are the members that may change state. Both classes
 * use the same flight pose type and each holds two of them, a target and an interpolating one.
 */
#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "base/reflect.h"
#include "battle/rules/team_type.h"
#include "data/battle/battle_records.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

// The header uses these types only in handles, pointers and references, so declarations are
// enough; code that reaches into them must include their own headers.
class CCharacter;
class CDepthOfField;
class CPostEffect;
class Camera;
struct CFormationTemplet;

// The values are written out, so a new mode in the middle does not renumber the others.
// CFreeCameraController has an enum of the same name in which CHARACTER_ANIMATION is 1 and not 6,
// so numbers must not be passed between the two.
REFLECT_ENUM(CAMERA_MODE, int, FREE = 0, CENTER = 1, MID_FOCUS = 2, FOCUS = 3, MOVE = 4, SCENARIO = 5,
             CHARACTER_ANIMATION = 6, LAST_KILL = 7, RECRUIT = 8, PVP_REALTIME_ENTRY = 9)
REFLECT_ENUM(CAMERA_SHAKE_TYPE, int, RANDOM = 0, X = 1, Y = 2)
REFLECT_ENUM(LAST_KILL_TYPE, int, NONE = 0, TYPE_1 = 1, TYPE_2 = 2, TYPE_3 = 3, TYPE_4 = 4, MAX = 5)

/// The battle scene's one camera. Everything that moves it goes through here: the framing modes of the states and the
/// turn loop, the units' focus, field-of-view and shake events, and the last-kill presentation. The camera hangs under
/// a dummy that orbits the followed target, or in the attached modes under a character's camera bone.
class CCameraController : public Behaviour {
public:
    static constexpr float MOVING_SPEED = 8.0f;
    static constexpr float SCENARIO_CAM_DISTANCE = 3.0f;
    static constexpr float RECRUIT_CAM_DISTANCE = 6.5f;
    static Vec2 SCENARIO_CAM_ROTATION() { return {5, 0}; }
    static Vec2 RECRUIT_CAM_ROTATION() { return {1.5f, 0}; }

    /// The pose of the free-flying camera of development.
    struct CFreeCameraState {
        float yaw = 0;
        float pitch = 0;
        float roll = 0;
        float x = 0;
        float y = 0;
        float z = 0;

        void SetFromTransform(const Node& node);
        void Translate(Vec3 translation);
        // Position and rotation take separate shares, which lets one settle faster than the other.
        void LerpTowards(const CFreeCameraState& target, float positionShare, float rotationShare);
        void UpdateTransform(Node& node) const;
    };

    // The handle starts out empty, so code that may run without a battle camera has to test it
    // first.
    static Handle<CCameraController> Instance() { return s_Instance; }

    // Called with the mode alone, this passes a null target, the USER team, a follow duration of 0
    // and no offset.
    void SetCameraMode(CAMERA_MODE mode, Handle<Node> target = nullptr, TEAM_TYPE teamType = TEAM_TYPE::USER,
                       float followDuration = 0, bool lastKillComplete = false, Vec3 targetOffset = Vec3(0));
    void SetCameraParameter(const CFormationTemplet& formation);
    void SetFOV(float value, float duration, Ease ease = Ease::Linear);
    void AddFOV(float amount, float duration);
    void ResetFOV();
    float GetCurrentFOV() const;
    void ResetScreen();
    void ChangeOffset(Vec3 rotationOffset, float distanceOffset, Vec3 lookAtOffset);
    void Shake(float startMagnitude, float endMagnitude, float duration, CAMERA_SHAKE_TYPE type);
    /// The closing shot when a boss falls to a skill.
    void LastKill(Handle<Node> target, CCharacter* attacker, CCharacter* defender);

    // The state behind these getters is private, so outside code can read it here but has to go
    // through the methods above to change it.
    CAMERA_MODE Mode() const { return m_eCameraMode; }
    CAMERA_MODE PreviousMode() const { return m_eCameraModePrev; }
    const Handle<Node>& Target() const { return m_TargetTransform; }
    Vec3 ShakeOffset() const { return m_vShake; }
    bool Shaking() const { return IsShake; }
    bool Transferring() const { return IsTransferring; }
    Vec3 RotationOffset() const { return m_vRotationOffset; }
    float DistanceOffset() const { return m_fDistanceOffset; }
    Vec3 LookAtOffset() const { return m_vLookAtOffset; }

    float m_fFOV = 20;
    Handle<Camera> m_Camera;
    bool IsFixedUpdate = false;
    Handle<CPostEffect> PostEffect;
    Handle<CDepthOfField> DepthOfField;
    Handle<Node> m_CameraDummy;
    // Framings: (pitch, yaw) and distance.
    Vec2 CENTER_CAM_ROTATION{12, 0};
    // The nearer the framing, the flatter the view: pitch 12 at distance 17.5, 10 at 13.5 and 6 at
    // 10.
    float CENTER_CAM_DISTANCE = 17.5f;
    Vec2 MID_FOCUS_CAM_ROTATION{10, 0};
    float MID_FOCUS_CAM_DISTANCE = 13.5f;
    Vec3 MID_FOCUS_CAM_OFFSET_LEFT{0};
    Vec3 MID_FOCUS_CAM_OFFSET_RIGHT{0};
    Vec2 FOCUS_CAM_ROTATION{6, 0};
    float FOCUS_CAM_DISTANCE = 10;
    Vec3 FOCUS_CAM_OFFSET_LEFT{0};
    Vec3 FOCUS_CAM_OFFSET_RIGHT{0};
    Vec2 MOVE_CAM_ROTATION{10, 0};
    float MOVE_CAM_DISTANCE = 13.5f;
    float StageRotation = 0;
    // The free flight of development.
    float m_fBoost = 2;
    float m_fPositionLerpTime = 0.2f;
    float m_fRotationLerpTime = 0.01f;
    Curve m_MouseSensitivityCurve{{0, 0.5f, 0, 5}, {1, 2.5f, 0, 0}};
    CFreeCameraState m_TargetCameraState;
    CFreeCameraState m_InterpolatingCameraState;

protected:
    void OnCreated() override;
    void Start() override;

private:
    void PhysicsUpdate() override;
    void LateUpdate() override;
    void Step();
    /// Where the dummy goes for the present mode and target; false when there is no target to frame.
    bool Frame(bool immediate, Vec3& position, Quat& rotation) const;
    void PlaceDummy();
    void Transfer(float followDuration, bool scaled, Vec3 endRotation);
    Routine CoShake(float startMagnitude, float endMagnitude, float duration, CAMERA_SHAKE_TYPE type);
    // The member pointer picks the Vec3 field to move, so several offsets can share this helper;
    // the distance offset is a float and needs the one below.
    Tween TweenVector(Vec3 CCameraController::* member, Vec3 end, float duration, Ease ease);
    Tween TweenDistance(float end, float duration, Ease ease);

    // Both modes start as FREE, so a previous mode of FREE does not prove that a switch has taken
    // place.
    CAMERA_MODE m_eCameraModePrev = CAMERA_MODE::FREE;
    CAMERA_MODE m_eCameraMode = CAMERA_MODE::FREE;
    RoutineHandle m_ShakeCoroutine;
    Vec3 m_vShake{0};
    bool IsShake = false;
    bool IsTransferring = false;
    Handle<Node> m_TargetTransform;
    Vec3 m_TargetTransformOffset{0};
    Handle<Node> m_PrevTargetTransform;
    Vec3 m_vRotationOffset{0};
    float m_fDistanceOffset = 0;
    Vec3 m_vLookAtOffset{0};
    Sequence m_LastKillSequence;
    Tween m_FovTweener;

    static inline Handle<CCameraController> s_Instance;

    // The left and right offsets of the two focus framings are not in this list, so they stay at
    // zero unless code sets them.
    REFLECT(CCameraController, m_fFOV, IsFixedUpdate, Optional(m_CameraDummy), StageRotation, CENTER_CAM_ROTATION,
            CENTER_CAM_DISTANCE, MID_FOCUS_CAM_ROTATION, MID_FOCUS_CAM_DISTANCE, FOCUS_CAM_ROTATION, FOCUS_CAM_DISTANCE,
            MOVE_CAM_ROTATION, MOVE_CAM_DISTANCE)
};

/// A smaller camera with only the free flight and the character-animation mode, for scenes that place it.
class CFreeCameraController : public Behaviour {
public:
    // Inside this class the name hides the battle camera's enum, so SetCameraMode below takes only
    // these two modes.
    REFLECT_NESTED_ENUM(CAMERA_MODE, int, FREE = 0, CHARACTER_ANIMATION = 1)

    using CFreeCameraState = CCameraController::CFreeCameraState;

    static Handle<CFreeCameraController> Instance() { return s_Instance; }

    void SetCameraMode(CAMERA_MODE mode, Handle<Node> target = nullptr);

    Handle<Camera> m_Camera;
    CAMERA_MODE m_eCameraMode = CAMERA_MODE::FREE;
    float m_fFOV = 20;
    // These flight values equal the battle camera's defaults but are separate members; a change to
    // one class does not reach the other.
    float m_fBoost = 2;
    float m_fPositionLerpTime = 0.2f;
    float m_fRotationLerpTime = 0.01f;
    Curve m_MouseSensitivityCurve{{0, 0.5f, 0, 5}, {1, 2.5f, 0, 0}};
    CFreeCameraState m_TargetCameraState;
    CFreeCameraState m_InterpolatingCameraState;

protected:
    void OnCreated() override;

private:
    void LateUpdate() override;

    static inline Handle<CFreeCameraController> s_Instance;

    REFLECT(CFreeCameraController, m_fFOV)
};
