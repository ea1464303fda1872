#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

class CCharacter;

/// Marks the lights of the cel rig.
class CCelLight : public Behaviour {
    REFLECT(CCelLight)
};

/// The two-light rig that lights the characters in place of the scene's lights. It turns with the camera's yaw, so
/// that the characters look the same from every side, unless someone holds it at a direction of their own.
class CCelLightController : public Behaviour {
public:
    static Handle<CCelLightController> Instance() { return s_Instance; }

    /// Across the character's own side-to-side axis, flattened.
    static Vec3 MirrorDirectionInCharacterLocal(const Node* root, Vec3 direction);
    /// Whether the character sees the anchor more along `lightForward` than against it.
    static bool NeedYaw180_ByAnchorPosition(const Node* anchor, Vec3 characterPosition, Vec3 lightForward);

    /// Turns the rig to Euler angles, or with `isFlip` to a direction taken from the camera and mirrored in the
    /// character's frame. Durations are in game time.
    void SetRotation(CCharacter* character, Vec3 angles, float duration, bool isFlip);
    void RotateImmediate();

    Handle<Node> m_BodyLight;
    Handle<Node> m_FaceLight;
    Vec3 m_BodyLightDir{0};
    Vec3 m_FaceLightDir{0};
    float m_fFollowSpeed = 2;
    bool m_bDontMove = false;
    Handle<Node> m_MainCamera;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Update() override;
    void LateUpdate() override;
    void TweenTo(Quat rotation, float duration);

    Tween m_RotationTween;
    static inline Handle<CCelLightController> s_Instance;

    REFLECT(CCelLightController, Optional(m_BodyLight), Optional(m_FaceLight), m_fFollowSpeed, m_bDontMove,
            Optional(m_MainCamera))
};
