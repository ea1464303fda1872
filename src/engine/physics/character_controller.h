#pragma once

#include "engine/physics/collider.h"

/// An upright capsule that walks: solid colliders stop it, and it slides along them. Characters do not stop each
/// other, and nothing pulls it down; both are for whoever moves it to decide.
class CharacterController : public CapsuleCollider {
public:
    /// The steepest slope that it walks up, in degrees.
    float SlopeLimit = 45;
    /// The highest ledge that it steps on to.
    float StepOffset = 0.3f;

    /// Moves the node by as much of `motion` as there is room for. Does nothing while disabled.
    void Move(Vec3 motion);

    /// Whether the last move ended pressed on to something.
    bool IsGrounded() const { return m_IsGrounded; }

    bool IsCharacter() const override { return true; }

    REFLECT(CharacterController, SlopeLimit, StepOffset)

protected:
    void Measure(detail::PhysicsShape& shape, Vec3 scale) const override;

private:
    bool IsStillResting(Vec3 motion) const;

    bool m_IsGrounded = false;
    // As they were after the last move, so that standing still costs no sweep.
    Handle<Collider> m_Ground;
    detail::PhysicsShape m_GroundShape;
    detail::PhysicsShape m_RestingShape;
};
