#include "engine/particles/particle_system.h"
#include "engine/pending.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "presentation/character/character.h"
#include "presentation/effects/effect.h"

#include <algorithm>

void CEffectSoul::Initialize(CCharacter* owner, CCharacter* target) {
    CEffect::Initialize(owner, target);
    if (m_ParticleSystem) {
        if (m_ParticleSystem->Bursts.empty()) m_ParticleSystem->Bursts.emplace_back();
        m_ParticleSystem->Bursts.front() = {0, 1};
    }
    m_LimitLifeTime = LIMIT_LIFE_TIME;
    FirstUpdate = true;
    SetDestination(owner);
}

void CEffectSoul::OnDisable() { ClearDestination(); }

void CEffectSoul::Update() {
    if (!HasDestination()) return;
    if (FirstUpdate) {
        FirstUpdate = false;
        return;
    }
    const float delta = Time::Delta();
    m_LimitLifeTime -= delta;
    const Vec3 point = Destination();
    if (!m_ParticleSystem) return;

    const std::span<Particle> particles = m_ParticleSystem->Particles();
    if (particles.empty()) {
        m_ParticleSystem->StopAndClear(true);
        return;
    }
    // The particles live in the system's own space unless it simulates in the world's.
    const Node* space = m_ParticleSystem->GetNode();
    const bool world = m_ParticleSystem->WorldSpace;
    const size_t count = std::min<size_t>(particles.size(), MAX_PARTICLES);
    for (size_t i = 0; i < count; ++i) {
        Particle& particle = particles[i];
        const Vec3 position = world ? particle.Position : space->TransformPoint(particle.Position);
        if (glm::distance(position, point) < 0.05f || m_LimitLifeTime < 0) {
            particle.RemainingLifetime = 0;
            continue;
        }
        const Vec3 moved = position + (point - position) * m_fSpeed * delta;
        particle.Position = world ? moved : space->InverseTransformPoint(moved);
    }
}

Vec3 CEffectSoulBP::Destination() const { return m_TargetTransform->Position(); }

void CEffectSoulBP::SetDestination(CCharacter* owner) { m_TargetTransform = owner ? owner->m_CameraTarget : nullptr; }

Vec3 CEffectSoulCP::Destination() const {
    Pending("the world point of the battle display's chain gauge");
    return GetNode()->Position();
}

void CEffectSoulCP::SetDestination(CCharacter*) { Pending("the chain gauge of the battle display"); }
