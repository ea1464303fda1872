/*
 * Places one effect, arms its hit, flies it and gives it back. Initialize works in stages, each
 * building on the node as the last one left it: parent, position, rotation, scale, hit, flight
 * direction. PhysicsUpdate then moves a projectile along that direction until a hit or a trigger
 * stops it. ReturnObject closes the attack and hands the effect to the manager; it is called here
 * when a particle system that does not loop has died, or when a hit removes the effect.
 */
#include "presentation/effects/effect.h"

#include "battle/rules/battle_position.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/attack_collider.h"
#include "battle/units/character_battle.h"
#include "battle/units/unit_scene.h"
#include "data/battle/battle_tables.h"
#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "foundation/debug.h"
#include "presentation/character/character.h"
#include "presentation/effects/effect_manager.h"

namespace {

Handle<Node> MainCameraNode() {
    const Handle<Camera> camera = Camera::Main();
    return camera ? Handle<Node>(camera->GetNode()) : nullptr;
}

/// The centre of one side of the current wave's battle position.
Handle<Node> SideCenter(bool left) {
    const CBattlePosition* position = UnitScene::CurrentBattlePosition();
    if (!position) return nullptr;
    return left ? position->m_CenterTransformLeft : position->m_CenterTransformRight;
}

}  // namespace

void CEffect::OnEnable() {
    m_ParticleRoot = GetComponent<ParticleSystem>();
    // Started on enabling, so an effect that is used again gets a new watch over its particles.
    Run(CoReturnWhenDead());
}

Routine CEffect::CoReturnWhenDead() {
    // A looping effect, or one without a particle system on its node, is not returned by this
    // routine.
    if (!m_ParticleRoot || m_ParticleRoot->Loop) co_return;
    while (true) {
        co_await EndOfFrame();
        // Pause clears the particles, which leaves the system without live ones. Without the
        // IsPaused test, pausing would return the effect.
        if (!IsPaused && m_ParticleRoot && !m_ParticleRoot->IsAlive(true)) {
            ReturnObject();
            co_return;
        }
    }
}

void CEffect::Initialize(CCharacter* owner, CCharacter* target) {
    m_OwnerCharacter = owner;
    IsCollision = false;
    Node* node = GetNode();
    Node* ownerNode = owner ? owner->GetNode() : nullptr;

    // The parent.
    std::optional<Handle<Node>> parent;
    // The optional has three outcomes. Unset means that nothing was resolved and the node keeps
    // its parent; set to an empty handle means no parent, as for WORLD or a bone that was not
    // found; otherwise it holds the new parent.
    switch (m_eParentType) {
        case EFFECT_PARENT_TYPE::WORLD: parent = Handle<Node>(); break;
        case EFFECT_PARENT_TYPE::PIVOT:
            if (ownerNode) parent = Handle<Node>(ownerNode);
            break;
        case EFFECT_PARENT_TYPE::BONE:
            if (ownerNode) parent = ownerNode->FindByName(m_strBoneName, true);
            break;
        case EFFECT_PARENT_TYPE::CAMERA: parent = MainCameraNode(); break;
        case EFFECT_PARENT_TYPE::TARGET_PIVOT:
            if (target) parent = Handle<Node>(target->GetNode());
            break;
        case EFFECT_PARENT_TYPE::PIVOT_PARENT:
            if (ownerNode) parent = ownerNode->Parent();
            break;
        default: break;
    }
    // The types that hang on the owner reset the local transform even when there is no owner.
    // TARGET_PIVOT without a target leaves both parent and transform as they were.
    const bool placed = parent.has_value() || m_eParentType == EFFECT_PARENT_TYPE::PIVOT ||
                        m_eParentType == EFFECT_PARENT_TYPE::BONE || m_eParentType == EFFECT_PARENT_TYPE::PIVOT_PARENT;
    if (parent) node->SetParent(*parent, false);
    if (placed) {
        node->SetLocalPosition(Vec3(0));
        node->SetLocalRotation(IdentityRotation);
    }
    // When this holds, there is no parent to supply the owner's placement, so the PIVOT and BONE
    // cases below read it from the owner in world space.
    const bool noParent = !node->Parent() || (parent && !*parent);

    // The position.
    switch (m_ePositionType) {
        case EFFECT_POSITION_TYPE::WORLD: node->SetPosition(m_vUsePosition); break;
        case EFFECT_POSITION_TYPE::PIVOT:
            if (noParent && ownerNode) {
                // The offset turns with the owner: for an owner at (5, 0, 0) turned 180 degrees
                // about Y, an offset of (0, 0, 1) gives (5, 0, -1).
                node->SetPosition(ownerNode->Position() + ownerNode->Rotation() * m_vUsePosition);
            } else {
                node->SetLocalPosition(node->LocalPosition() + m_vUsePosition);
            }
            break;
        case EFFECT_POSITION_TYPE::BONE:
            if (noParent && ownerNode) {
                if (const Handle<Node> bone = ownerNode->FindByName(m_strBoneName, true))
                    node->SetPosition(bone->Position());
            }
            // The offset is added with or without a parent. Without one it runs along the world's
            // axes, since only the bone's position was taken, not its rotation.
            node->SetLocalPosition(node->LocalPosition() + m_vUsePosition);
            break;
        case EFFECT_POSITION_TYPE::CAMERA: node->SetLocalPosition(node->LocalPosition() + m_vUsePosition); break;
        case EFFECT_POSITION_TYPE::TARGET:
            if (target) {
                const Node* targetNode = target->GetNode();
                node->SetPosition(targetNode->Position() + targetNode->Rotation() * m_vUsePosition);
            }
            break;
        case EFFECT_POSITION_TYPE::TEAM_CENTER:
        case EFFECT_POSITION_TYPE::ENEMY_CENTER: {
            const bool userSide = owner && owner->TeamType == TEAM_TYPE::USER;
            // User units have the left side. For an enemy owner TEAM_CENTER is therefore the right
            // side and ENEMY_CENTER the left; a missing owner counts as not being on the user's
            // side.
            const bool left = m_ePositionType == EFFECT_POSITION_TYPE::TEAM_CENTER ? userSide : !userSide;
            if (const Handle<Node> center = SideCenter(left)) node->SetPosition(center->Position() + m_vUsePosition);
            break;
        }
        default: break;
    }

    // The rotation.
    switch (m_eRotationType) {
        case EFFECT_ROTATION_TYPE::CAMERA: node->SetLocalEulerAngles(node->LocalEulerAngles() + m_vRotation); break;
        case EFFECT_ROTATION_TYPE::PIVOT:
            if (ownerNode && noParent) node->SetRotation(ownerNode->Rotation());
            // Mirroring in x reverses turns about y and z but not about x. A rotation of (10, 30,
            // 5) is thus added as (10, -30, -5).
            if (owner && owner->IsMirrored() && m_eParentType == EFFECT_PARENT_TYPE::WORLD) {
                const Vec3 angles = node->LocalEulerAngles();
                node->SetLocalEulerAngles(
                    Vec3(angles.x + m_vRotation.x, angles.y - m_vRotation.y, angles.z - m_vRotation.z));
            } else {
                node->SetLocalEulerAngles(node->LocalEulerAngles() + m_vRotation);
            }
            break;
        case EFFECT_ROTATION_TYPE::WORLD: node->SetEulerAngles(m_vRotation); break;
        default: break;
    }

    CheckScale(owner);

    // The hit.
    if (!m_strDamageEffectTempletID.empty()) {
        // Each failed check in this block leaves the method, so the flight direction further down
        // is not set either.
        if (!m_AttackCollider) {
            CDebug::LogError("Attack Collider not Found!!");
            return;
        }
        if (!owner) {
            CDebug::LogError("Owner is null!!");
            return;
        }
        m_DamageTemplet = BattleTables::Instance().GetDamageTemplet(m_strDamageEffectTempletID);
        if (!m_DamageTemplet) {
            CDebug::LogErrorFormat("DamageEffectTemplet not Found!! [{0}]", m_strDamageEffectTempletID);
            return;
        }
        // Stays unset when the owner has no skill manager, which BeginAttack can tell apart from
        // an empty list.
        std::optional<RowList<CBuffTemplet>> buffs;
        if (CSkillManager* skills = owner->SkillManager())
            buffs = skills->GetBuffListOnDamage(m_strDamageEffectTempletID);
        m_AttackCollider->BeginAttack(owner, owner->GetTargetLayerIndex(), m_DamageTemplet, std::move(buffs), 1);
    }

    // The flight.
    switch (m_eProjectileDirectionType) {
        case PROJECTILE_DIRECTION_TYPE::TARGET_ENEMY: {
            const auto* unit = dynamic_cast<CCharacterBattle*>(owner);
            CCharacter* aim = unit ? unit->TargetCharacter.Get() : nullptr;
            if (aim && aim->m_CameraTarget) {
                const Vec3 point = aim->m_CameraTarget->Position();
                const Vec3 offset = point - node->Position();
                // The direction has length 1, so that the speed alone sets the pace: an offset of
                // (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). The length test avoids dividing
                // by zero when the effect already sits on its aim.
                m_MovingDirection = glm::length(offset) < 0.00001f ? Vec3(0) : offset / glm::length(offset);
                node->LookAt(point);
            }
            break;
        }
        // Read here because it depends on the rotation stage above.
        case PROJECTILE_DIRECTION_TYPE::FORWARD: m_MovingDirection = node->Forward(); break;
        default: break;
    }
}

void CEffect::CheckScale(CCharacter* owner) {
    const bool mirroredParent = m_eParentType == EFFECT_PARENT_TYPE::PIVOT ||
                                m_eParentType == EFFECT_PARENT_TYPE::BONE ||
                                m_eParentType == EFFECT_PARENT_TYPE::CAMERA;
    // Under a parent mirrored in x, a local x scale of -1 cancels the mirroring. In all other
    // cases the scale is written as 1, which also clears a flip left from an earlier use.
    const bool flip = m_bDontUseMirror && owner && owner->IsMirrored() && mirroredParent;
    GetNode()->SetLocalScale(flip ? Vec3(-1, 1, 1) : Vec3(1));
}

void CEffect::PhysicsUpdate() {
    // A speed of 0 skips the hit handling below as well as the movement.
    if (m_fProjectileSpeed == 0) return;
    // A piercing projectile skips this block and flies on after a hit. One that neither pierces
    // nor is removed on a hit stays where it struck.
    if (m_AttackCollider && !m_bPierce && m_AttackCollider->IsHit()) {
        if (!m_bHitAndRemove) return;
        if (!m_strSubEffectName.empty())
            CEffectManager::Instance()->Play(m_strSubEffectName, nullptr, nullptr, GetNode()->Position(),
                                             GetNode()->EulerAngles());
        ReturnObject();
        return;
    }
    // A trigger stops piercing projectiles too, and the flag is cleared only by Initialize.
    if (IsCollision) return;
    const float step = m_fProjectileSpeed * Time::PhysicsStep;
    Node* node = GetNode();
    node->SetPosition(node->Position() + m_MovingDirection * step);
    // The turn is scaled by the distance moved, not by time alone. At speed 10 and a physics step
    // of 0.02 s the step is 0.2, so an angular speed of 90 turns the node by 18 in that step.
    node->SetLocalRotation(node->LocalRotation() * Euler(m_vAngularSpeed * step));
}

void CEffect::OnTriggerEnter(Handle<Collider>) { IsCollision = true; }

void CEffect::ReturnObject() {
    // The attack is ended before the effect is handed over, while the collider still belongs to
    // this use.
    if (!m_strDamageEffectTempletID.empty() && m_AttackCollider) m_AttackCollider->EndAttack();
    m_OwnerCharacter = nullptr;
    CEffectManager::Instance()->Return(Handle<CEffect>(this));
}

void CEffect::Pause(bool pause) {
    // Set before the particles are cleared, because CoReturnWhenDead relies on it.
    IsPaused = pause;
    if (!m_ParticleRoot) m_ParticleRoot = GetComponent<ParticleSystem>();
    if (!m_ParticleRoot) return;
    if (pause) {
        m_ParticleRoot->StopAndClear(true);
    } else {
        // The particles were cleared on pausing, so the system builds up again rather than going
        // on from where it stood.
        m_ParticleRoot->Play(true);
    }
}

void CEffect::SetColor(Color color) {
    if (!m_ParticleRoot) m_ParticleRoot = GetComponent<ParticleSystem>();
    // Colours a single renderer, the particle system's or else the node's own; renderers on child
    // nodes keep their colour.
    const Handle<Renderer> renderer = m_ParticleRoot ? m_ParticleRoot->GetRenderer() : GetComponent<Renderer>();
    if (!renderer || !renderer->SharedMaterial()) return;
    renderer->OwnMaterial()->SetColor("_Color", color);
}
