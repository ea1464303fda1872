/*
 * Enabled lights and atmospheres add themselves to the end of the world system's lists and leave
 * them when disabled, so the last entry is the one enabled most recently.
 */
#include "engine/world/lighting.h"

#include "engine/world/world_system.h"

void Light::OnEnable() { GetSystem<detail::WorldSystem>().Lights.push_back(this); }

void Light::OnDisable() { std::erase(GetSystem<detail::WorldSystem>().Lights, this); }

Handle<Atmosphere> Atmosphere::Current() {
    const auto* world = FindSystem<detail::WorldSystem>();
    // Disabling the newest makes the one enabled before it current again.
    return world && !world->Atmospheres.empty() ? world->Atmospheres.back() : nullptr;
}

void Atmosphere::OnEnable() { GetSystem<detail::WorldSystem>().Atmospheres.push_back(this); }

void Atmosphere::OnDisable() { std::erase(GetSystem<detail::WorldSystem>().Atmospheres, this); }
