#include "ui/display/icons.h"

#include "base/format.h"
#include "engine/particles/particle_system.h"

std::string CUtilUI::GetRuinIslandBossIconName(int modelID) { return Format("IG_Island_{0}", modelID); }

float CUtilUI::GetTotalParticlesDuration(Handle<Node> effect) {
    if (!effect) return 0;
    const Handle<ParticleSystem> particles = effect->GetComponent<ParticleSystem>();
    return particles ? particles->Duration : 0;
}
