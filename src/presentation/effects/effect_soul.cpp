/*
 * Steers the particles of a soul effect by hand, frame by frame, towards a point that the derived
 * class supplies. Initialize restarts the time limit and asks for the destination, Update moves
 * the particles while there is one, and OnDisable drops it so that a pooled instance keeps no old
 * target.
 */
#include "battle/flow/dungeon_scene.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "presentation/character/character.h"
#include "presentation/effects/effect.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_cp.h"

#include <algorithm>

void CEffectSoul::Initialize(CCharacter* owner, CCharacter* target) {
    CEffect::Initialize(owner, target);
    if (m_ParticleSystem) {
        // A system with no burst gets one first, so that front() has something to overwrite.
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
    // The first update is passed over. A system that has not emitted yet shows no live particles,
    // and the empty check below would stop it before it began.
    if (FirstUpdate) {
        FirstUpdate = false;
        return;
    }
    const float delta = Time::Delta();
    m_LimitLifeTime -= delta;
    const Vec3 point = Destination();
    if (!m_ParticleSystem) return;

    const std::span<Particle> live = m_ParticleSystem->Particles();
    const size_t count = std::min<size_t>(live.size(), MAX_PARTICLES);
    if (count == 0) {
        m_ParticleSystem->StopAndClear(true);
        return;
    }
    std::copy_n(live.begin(), count, m_Particles.begin());
    // The particles live in the system's own space unless it simulates in the world's.
    const Node* space = m_ParticleSystem->GetNode();
    const bool world = m_ParticleSystem->WorldSpace;
    for (size_t i = 0; i < count; ++i) {
        Particle& particle = m_Particles[i];
        const Vec3 position = world ? particle.Position : space->TransformPoint(particle.Position);
        // The step below covers a share of the remaining gap, so the particle slows down as it
        // nears and needs a cut-off distance. The time limit ends those that have not arrived.
        if (glm::distance(position, point) < 0.05f || m_LimitLifeTime < 0) {
            particle.RemainingLifetime = 0;
            continue;
        }
        // With speed 5 and a frame of 0.02 seconds the particle covers a tenth of the gap that is
        // left.
        const Vec3 moved = position + (point - position) * m_fSpeed * delta;
        particle.Position = world ? moved : space->InverseTransformPoint(moved);
    }
    // The loop worked on copies, so moves and deaths take effect only when written back.
    std::copy_n(m_Particles.begin(), count, live.begin());
}

Vec3 CEffectSoulBP::Destination() const { return m_TargetTransform->Position(); }

void CEffectSoulBP::SetDestination(CCharacter* owner) { m_TargetTransform = owner ? owner->m_CameraTarget : nullptr; }

Vec3 CEffectSoulCP::Destination() const { return CUIHud::ConvertScreenToWorldPosition(m_TargetTransform, 5); }

void CEffectSoulCP::SetDestination(CCharacter*) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    // Any missing link leaves the target empty, and Update then does nothing.
    m_TargetTransform = scene && scene->Hud && scene->Hud->m_HudCP ? scene->Hud->m_HudCP->m_RectTransform : nullptr;
}
