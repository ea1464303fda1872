/*
 * Swings bones by simulating the position of each bone's tip and turning the bone to point at it.
 * The manager drives everything: Update sets the wind and gravity force on its bones, then
 * LateUpdate steps them in list order. Its IsEnabled flag lasts for one LateUpdate after enabling
 * and makes the bones start again from their current pose.
 */
#include "presentation/character/jiggle_bone.h"

#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "foundation/debug.h"

#include <glm/gtc/noise.hpp>

namespace {

/// The unit vector, or zero for one too short to have a direction.
Vec3 Unit(Vec3 v) { return glm::length(v) <= 1e-5f ? Vec3(0) : v / glm::length(v); }

/// Smooth noise from 0 to 1.
float Noise01(float x, float y) { return (glm::perlin(Vec2(x, y)) + 1) * 0.5f; }

}  // namespace

// A bone

// The model names the child; a bone without one stands still.
void CJiggleBone::OnCreated() {
    if (!m_ChildBone) return;
    const Node* node = GetNode();
    m_fTargetDistance = glm::distance(node->Position(), m_ChildBone->Position());
    m_LocalRotation = node->LocalRotation();
    m_vCurrTipPos = m_vPrevTipPos = m_ChildBone->Position();
    if (const Handle<CJiggleBoneManager> manager = FindManager(*node)) {
        // Collected once, so a collider that is inactive or disabled at this point is not
        // considered later.
        for (const Handle<CJiggleBoneCollider>& collider :
             manager->GetNode()->GetComponentsInChildren<CJiggleBoneCollider>()) {
            if (collider->IsActiveAndEnabled()) m_Colliders.push_back(collider);
        }
    }
}

Handle<CJiggleBoneManager> CJiggleBone::FindManager(const Node& node) {
    return node.GetComponentInParent<CJiggleBoneManager>(true);
}

void CJiggleBone::ResetChild() {
    if (GetNode()->ChildCount() > 0) {
        m_ChildBone = GetNode()->Child(0);
    } else {
        CDebug::LogError("Child not Exist!!");
    }
}

void CJiggleBone::UpdateJiggleBone(float ignoreDistance, bool noAnimation, bool reset) {
    if (!m_ChildBone) return;
    Node* node = GetNode();
    if (reset) m_vCurrTipPos = m_vPrevTipPos = m_ChildBone->Position();
    // Must come before the force and the final turn, which both build on the node's current
    // rotation.
    if (noAnimation) node->SetLocalRotation(m_LocalRotation);

    const Vec3 bone = node->Position();
    const Vec3 force = node->Rotation() * (m_vBoneAxis * m_fStiffness);
    // The last movement stands in for velocity: with a damping of 0.4, a move of 0.1 carries on as
    // 0.06. The forces are added as distance per call, without frame time.
    Vec3 tip = m_vCurrTipPos + (m_vCurrTipPos - m_vPrevTipPos) * (1 - m_fDamping) + force + m_vGravityForce;
    tip = bone + Unit(tip - bone) * m_fTargetDistance;
    // Compared with the tip from two steps back; too large a jump gives up the simulated tip for
    // the child's actual position.
    if (glm::distance(tip, m_vPrevTipPos) > ignoreDistance) tip = m_ChildBone->Position();
    for (const Handle<CJiggleBoneCollider>& collider : m_Colliders) {
        if (!collider) continue;
        const Vec3 center = collider->GetNode()->Position();
        const float reach = m_fRadius + collider->m_fRadius;
        if (glm::distance(tip, center) > reach) continue;
        tip = center + Unit(tip - center) * reach;
        // Pushing the tip out changes the bone's length, so the length is restored for each
        // collider before the next is tested.
        tip = bone + Unit(tip - bone) * m_fTargetDistance;
    }
    // The old tip has to be kept before it is overwritten, since the difference between the two is
    // the next step's velocity.
    m_vPrevTipPos = m_vCurrTipPos;
    m_vCurrTipPos = tip;

    const Vec3 axis = node->Rotation() * m_vBoneAxis;
    node->SetRotation(FromToRotation(axis, tip - bone) * node->Rotation());
}

// The manager

void CJiggleBoneManager::OnEnable() { IsEnabled = true; }

void CJiggleBoneManager::Start() { Run(RandomChange()); }

void CJiggleBoneManager::SetMirror(bool mirror) {
    for (const Handle<CJiggleBone>& bone : m_JiggleBones) {
        if (bone) bone->m_vBoneAxis = mirror ? Vec3(0) : Vec3(-1, 0, 0);
    }
}

void CJiggleBoneManager::ResetWind() {
    for (const Handle<CJiggleBone>& bone : m_JiggleBones) {
        if (bone) bone->m_vGravityForce = Vec3(0, m_fGravity * -0.001f, 0);
    }
}

void CJiggleBoneManager::Update() {
    if (!m_bActivateWind) return;
    // Noise of 0.5 with a power of 4 gives 0.002, or -0.002 when m_bMinus is set.
    const float wind = Noise01(float(Time::Now()) * m_fWave, 0) * m_fWindPower * (m_bMinus ? -0.001f : 0.001f);
    const Vec3 force = GetNode()->Rotation() * Vec3(wind, m_fGravity * -0.001f, 0);
    for (const Handle<CJiggleBone>& bone : m_JiggleBones) {
        if (bone) bone->m_vGravityForce = force;
    }
}

void CJiggleBoneManager::LateUpdate() {
    // Each bone reads its world position as it is stepped, so parents should be listed before
    // their children.
    for (const Handle<CJiggleBone>& bone : m_JiggleBones) {
        if (bone) bone->UpdateJiggleBone(m_fIgnoreDistance, m_bNoAnimation, IsEnabled);
    }
    IsEnabled = false;
}

Routine CJiggleBoneManager::RandomChange() {
    while (true) {
        // A higher threshold makes the negative wind direction rarer.
        m_bMinus = Random::Presentation().Value() > m_fDirectionThreshold;
        co_await WaitSeconds(m_fDirectionChangeInterval);
    }
}
