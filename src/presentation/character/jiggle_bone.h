#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"

#include <vector>

class CJiggleBoneManager;

/// A sphere that the tips of the spring bones stay out of.
class CJiggleBoneCollider : public Behaviour {
public:
    float m_fRadius = 0.05f;

    REFLECT(CJiggleBoneCollider, m_fRadius)
};

/// A bone of hair or cloth whose tip swings as a damped point mass after the body's motion.
class CJiggleBone : public Behaviour {
public:
    /// One step, which does not depend on the frame's length. With `reset` the tip starts again on the child.
    void UpdateJiggleBone(float ignoreDistance, bool noAnimation, bool reset);
    /// The manager on the node or on its nearest ancestor.
    static Handle<CJiggleBoneManager> FindManager(const Node& node);
    void ResetChild();

    Handle<Node> m_ChildBone;
    Vec3 m_vBoneAxis{-1, 0, 0};
    float m_fTargetDistance = 0;
    float m_fRadius = 0.05f;
    float m_fStiffness = 0.02f;
    float m_fDamping = 0.3f;
    Vec3 m_vGravityForce{0, -0.0001f, 0};
    std::vector<Handle<CJiggleBoneCollider>> m_Colliders;
    Quat m_LocalRotation = IdentityRotation;
    Vec3 m_vCurrTipPos{0};
    Vec3 m_vPrevTipPos{0};

protected:
    void OnCreated() override;

    REFLECT(CJiggleBone, Optional(m_ChildBone), m_vBoneAxis, m_fRadius, m_fStiffness, m_fDamping, m_vGravityForce)
};

/// Steps a model's spring bones after its animation each frame, blows a gentle wind through them, and mirrors them
/// with the model.
class CJiggleBoneManager : public Behaviour {
public:
    void SetMirror(bool mirror);
    void ResetWind();

    bool m_bNoAnimation = false;
    float m_fIgnoreDistance = 20;
    std::vector<Handle<CJiggleBone>> m_JiggleBones;
    /// From being enabled until the next step, which puts every tip back on its child.
    bool IsEnabled = false;
    bool m_bActivateWind = false;
    float m_fDirectionThreshold = 0.5f;
    float m_fDirectionChangeInterval = 5;
    float m_fWindPower = 1;
    float m_fWave = 1;
    float m_fGravity = 0.98f;
    bool m_bMinus = false;

protected:
    void OnEnable() override;
    void Start() override;

private:
    void Update() override;
    void LateUpdate() override;
    Routine RandomChange();

    REFLECT(CJiggleBoneManager, m_bNoAnimation, m_fIgnoreDistance, m_JiggleBones, m_bActivateWind,
            m_fDirectionThreshold, m_fDirectionChangeInterval, m_fWindPower, m_fWave, m_fGravity)
};
