/*
 * Casts the spheres of an open attack through the physics world and passes the units they touch to
 * CBattleManager::ProcessDamage. BeginAttack stores the damage row, the buffs, the layer mask and
 * the starting positions; PhysicsUpdate then sweeps the points one after another in each step
 * until EndAttack. The points share one damage instance, whose list of damaged characters also
 * carries the multi-hit intervals.
 */
#include "battle/units/attack_collider.h"

#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"

#include <algorithm>

namespace {

constexpr Vec3 WORLD_FORWARD{0, 0, 1};

/// The Euler angles, from 0 to 360, of a rotation that looks along the direction.
Vec3 LookAngles(Vec3 direction) {
    // A zero vector cannot be normalized, so it gives zero angles.
    if (glm::dot(direction, direction) <= 0) return Vec3(0);
    return EulerAngles(LookRotation(glm::normalize(direction)));
}

}  // namespace

void CAttackCollider::RunDownMultiHit(CDamageInstance& instance, float delta) {
    if (!instance.m_DamageTemplet || !instance.m_DamageTemplet->MultiHit) return;
    for (CDamagedCharacter& damaged : instance.m_DamagedCharacterList) damaged.m_fMultiHitInterval -= delta;
    // With an interval of 0.1 and a delta of 0.04, the third call brings it to -0.02 and drops the
    // entry.
    std::erase_if(instance.m_DamagedCharacterList,
                  [](const CDamagedCharacter& damaged) { return damaged.m_fMultiHitInterval <= 0; });
}

Vec3 CAttackCollider::PointPosition(const CAttackPoint& point) {
    return point.m_AttackRoot ? point.m_AttackRoot->TransformPoint(point.m_vOffset) : Vec3(0);
}

void CAttackCollider::BeginAttack(CCharacter* owner, int targetLayer, Row<CDamageTemplet> damage,
                                  std::optional<RowList<CBuffTemplet>> buffs, float scale) {
    m_Owner = owner;
    m_TargetLayers = Layers::Mask(targetLayer);
    m_bAttack = true;
    m_fScale = scale;
    m_DamageInstance.Reset();
    m_DamageInstance.m_DamageTemplet = std::move(damage);
    m_DamageInstance.m_BuffTempletList = std::move(buffs);
    m_bIsHit = false;
    // The first sweep starts where the spheres stand.
    m_vPreviousPositions.assign(m_AttackPoints.size(), Vec3(0));
    for (size_t i = 0; i < m_AttackPoints.size(); ++i) m_vPreviousPositions[i] = PointPosition(m_AttackPoints[i]);
}

void CAttackCollider::EndAttack() {
    m_bAttack = false;
    m_fScale = 1;
    m_DamageInstance.Reset();
    m_bIsHit = false;
}

void CAttackCollider::PhysicsUpdate() {
    if (!m_bAttack) return;
    // Runs before the sweeps, so a unit whose interval ends in this step can be hit again in the
    // same step.
    RunDownMultiHit(m_DamageInstance, Time::PhysicsStep);
    // Keeps the index in Sweep within range if the list of points changed while the attack was
    // open.
    if (m_vPreviousPositions.size() != m_AttackPoints.size()) m_vPreviousPositions.resize(m_AttackPoints.size());
    // The flag is tested again for each point, and in Sweep for each hit, so an attack that is
    // closed during damage processing stops at once.
    for (size_t i = 0; i < m_AttackPoints.size() && m_bAttack; ++i) Sweep(i);
}

void CAttackCollider::Sweep(size_t index) {
    const CAttackPoint& point = m_AttackPoints[index];
    if (!point.m_AttackRoot) return;
    const Vec3 current = PointPosition(point);
    Vec3 movement = current - m_vPreviousPositions[index];
    // A sphere that stands still still casts a hair's breadth forward, so it hits what stands in it.
    if (glm::length(movement) < 0.001f) movement = WORLD_FORWARD * 0.0001f;
    const float distance = glm::length(movement);
    // The substitute movement is 0.0001 long, above this limit, so a still sphere also gets a
    // direction of length 1.
    const Vec3 direction = distance > 0.00001f ? movement / distance : Vec3(0);

    CBattleManager* manager = CBattleManager::Instance().Get();
    if (!manager) return;
    // The sphere sweeps the stretch ahead of where it stands that equals the way it came.
    const int count = Physics::SphereCast(Ray{current, direction}, point.m_fRadius * m_fScale, distance,
                                          manager->m_RaycastHitCache, m_TargetLayers, Triggers::Ignore);
    // Null when the owner is unset or is not a CCharacterBattle; hits are still passed on then.
    auto* attacker = dynamic_cast<CCharacterBattle*>(m_Owner.Get());
    for (int i = 0; i < count && m_bAttack; ++i) {
        // Copied, because the cache belongs to the manager and not to this sweep.
        const RaycastHit hit = manager->m_RaycastHitCache[size_t(i)];
        if (!hit.Collider) continue;
        Vec3 hitPoint = hit.Point;
        // Takes out the part along z, so the direction lies in the x-y plane: (0.6, 0, 0.8)
        // becomes (0.6, 0, 0).
        Vec3 hitDirection = direction - glm::dot(direction, WORLD_FORWARD) * WORLD_FORWARD;
        const Bounds bounds = hit.Collider->WorldBounds();
        // A sphere that starts inside the collider reports no point of its own.
        if (hitPoint == Vec3(0)) hitPoint = bounds.ClosestPoint(current);
        // Nothing is left of a movement along z alone, as with the cast of a still sphere, so the
        // direction to the collider's centre is used.
        if (hitDirection == Vec3(0)) hitDirection = bounds.center - current;
        const Handle<CCharacterBattle> defender = hit.Collider->GetComponentInParent<CCharacterBattle>();
        if (!defender) continue;
        if (CBattleManager::ProcessDamage(m_DamageInstance, attacker, defender.Get(), hitPoint,
                                          LookAngles(hitDirection)))
            m_bIsHit = true;
    }
    m_vPreviousPositions[index] = current;
}
