#pragma once

#include "base/color.h"
#include "base/geometry.h"
#include "base/handle.h"
#include "base/reflect.h"
#include "battle/units/attack_collider.h"
#include "data/table.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/behaviour.h"

#include <array>
#include <string>

class CCharacter;
class RectTransform;
struct CDamageTemplet;

/// Where an effect is hung.
REFLECT_ENUM(EFFECT_PARENT_TYPE, int, WORLD = 0, PIVOT = 1, BONE = 2, CAMERA = 3, TARGET_PIVOT = 4, PIVOT_PARENT = 5)
/// How an effect is placed.
REFLECT_ENUM(EFFECT_POSITION_TYPE, int, WORLD = 0, PIVOT = 1, BONE = 2, CAMERA = 3, TARGET = 4, TEAM_CENTER = 5,
             ENEMY_CENTER = 6)
REFLECT_ENUM(EFFECT_ROTATION_TYPE, int, WORLD = 0, PIVOT = 1, CAMERA = 2)
REFLECT_ENUM(PROJECTILE_DIRECTION_TYPE, int, NONE = 0, FORWARD = 1, TARGET_ENEMY = 2)

/// The root of every effect: it places the effect on its owner, its target, the world or the camera, flies it as a
/// projectile when it has a speed, and gives itself back to the pool once its particles have died.
class CEffect : public Behaviour, public TriggerListener {
public:
    /// Places the effect for this play, and arms its hit when it deals damage.
    virtual void Initialize(CCharacter* owner, CCharacter* target);
    /// Ends its hit and gives it back to the effect manager.
    void ReturnObject();
    void Pause(bool pause);
    /// "_Color" of the effect's renderer, when it has one.
    void SetColor(Color color);

    // Set on the asset.
    EFFECT_PARENT_TYPE m_eParentType = EFFECT_PARENT_TYPE::PIVOT;
    EFFECT_POSITION_TYPE m_ePositionType = EFFECT_POSITION_TYPE::PIVOT;
    EFFECT_ROTATION_TYPE m_eRotationType = EFFECT_ROTATION_TYPE::PIVOT;
    std::string m_strBoneName;
    Vec3 m_vPosition{0};
    Vec3 m_vRotation{0};
    bool m_bDontUseMirror = false;
    Handle<CAttackCollider> m_AttackCollider;
    std::string m_strDamageEffectTempletID;
    PROJECTILE_DIRECTION_TYPE m_eProjectileDirectionType = PROJECTILE_DIRECTION_TYPE::NONE;
    float m_fProjectileSpeed = 0;  ///< 0: not a projectile.
    Vec3 m_vAngularSpeed{0};       ///< Degrees a unit of flight.
    bool m_bPierce = false;
    bool m_bHitAndRemove = false;
    std::string m_strSubEffectName;

    // Set for each play.
    Vec3 m_MovingDirection{0};
    Vec3 m_vUsePosition{0};
    Row<CDamageTemplet> m_DamageTemplet;
    Handle<CCharacter> m_OwnerCharacter;
    bool IsCollision = false;
    bool IsPaused = false;

protected:
    void OnEnable() override;
    void OnTriggerEnter(Handle<Collider> other) override;

    Handle<ParticleSystem> m_ParticleRoot;  ///< The particle system on the root, if any.

private:
    void PhysicsUpdate() override;
    void CheckScale(CCharacter* owner);
    /// Gives the effect back once its particles have died; a looping one lives until the game returns it.
    Routine CoReturnWhenDead();

    REFLECT(CEffect, m_eParentType, m_ePositionType, m_eRotationType, m_strBoneName, m_vPosition, m_vRotation,
            m_bDontUseMirror, Optional(m_AttackCollider), m_strDamageEffectTempletID, m_eProjectileDirectionType,
            m_fProjectileSpeed, m_vAngularSpeed, m_bPierce, m_bHitAndRemove, m_strSubEffectName)
};

/// The common part of the two soul effects: one particle that flies to a point and dies there.
class CEffectSoul : public CEffect {
public:
    static constexpr float LIMIT_LIFE_TIME = 1.0f;
    static constexpr int MAX_PARTICLES = 10;

    void Initialize(CCharacter* owner, CCharacter* target) override;

    Handle<ParticleSystem> m_ParticleSystem;
    float m_fSpeed = 5;
    std::array<Particle, MAX_PARTICLES> m_Particles{};  ///< Reused every frame.
    float m_LimitLifeTime = 0;
    bool FirstUpdate = false;

protected:
    void OnDisable() override;
    void Update() override;
    virtual bool HasDestination() const { return false; }
    virtual Vec3 Destination() const { return Vec3(0); }
    virtual void SetDestination(CCharacter*) {}
    virtual void ClearDestination() {}

    REFLECT(CEffectSoul, Optional(m_ParticleSystem), m_fSpeed)
};

/// A soul that flies to its owner's camera-target point.
class CEffectSoulBP : public CEffectSoul {
public:
    Handle<Node> m_TargetTransform;

protected:
    bool HasDestination() const override { return static_cast<bool>(m_TargetTransform); }
    Vec3 Destination() const override;
    void SetDestination(CCharacter* owner) override;
    void ClearDestination() override { m_TargetTransform = nullptr; }

    REFLECT(CEffectSoulBP)
};

/// A soul that flies to the chain gauge of the heads-up display.
class CEffectSoulCP : public CEffectSoul {
public:
    Handle<RectTransform> m_TargetTransform;

protected:
    bool HasDestination() const override { return static_cast<bool>(m_TargetTransform); }
    Vec3 Destination() const override;
    void SetDestination(CCharacter* owner) override;
    void ClearDestination() override { m_TargetTransform = nullptr; }

    REFLECT(CEffectSoulCP)
};
