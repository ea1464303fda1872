#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "base/reflect.h"
#include "battle/rules/damage_instance.h"
#include "engine/physics/layers.h"
#include "engine/scene/behaviour.h"

#include <optional>
#include <vector>

class CCharacter;
class Node;

/// One sphere of an attack, carried by a node of the effect.
struct CAttackPoint {
    float m_fRadius = 0;        ///< In world units, before the attack's scale.
    Vec3 m_vOffset{0};          ///< In the root's own space.
    Handle<Node> m_AttackRoot;  ///< A point without a root does nothing.

    REFLECT(CAttackPoint, m_fRadius, m_vOffset, Optional(m_AttackRoot))
};

/// The hitting part of an effect: a slash, a projectile, an explosion. While its attack is open, every physics step
/// sweeps its spheres over the way they came and hands each unit they touch to the damage road.
class CAttackCollider : public Behaviour {
public:
    /// `targetLayer` is the layer of the units that can be hit: the owner's opponents'.
    void BeginAttack(CCharacter* owner, int targetLayer, Row<CDamageTemplet> damage,
                     std::optional<RowList<CBuffTemplet>> buffs, float scale = 1);
    void EndAttack();

    /// The open attack has hit at least once.
    bool IsHit() const { return m_bIsHit; }
    bool IsAttack() const { return m_bAttack; }
    /// Where the point stands now: the root's position and the offset as the root turns and scales it.
    static Vec3 PointPosition(const CAttackPoint& point);
    /// Counts down the intervals of a multi-hit attack; a unit whose interval has run out may be hit again.
    static void RunDownMultiHit(CDamageInstance& instance, float delta);

    std::vector<CAttackPoint> m_AttackPoints;
    std::vector<Vec3> m_vPreviousPositions;  ///< One for each attack point, made when the attack opens.
    Handle<CCharacter> m_Owner;
    LayerMask m_TargetLayers = 0;
    bool m_bAttack = false;
    float m_fScale = 1;
    CDamageInstance m_DamageInstance;

protected:
    void PhysicsUpdate() override;

private:
    void Sweep(size_t index);

    bool m_bIsHit = false;

    REFLECT(CAttackCollider, m_AttackPoints)
};
