#pragma once

#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/world/material.h"

/// Sunlight along its node's z axis. The one enabled last lights the world; without any, a plain one from above does.
class Light : public Component {
public:
    Color Tint = Color::White;
    float Intensity = 1;
    /// How much of the light its shadows take away; 0 for no shadows.
    float ShadowStrength = 0.8f;

protected:
    void OnEnable() override;
    void OnDisable() override;

    REFLECT(Light, As("Color", Tint), Intensity, ShadowStrength)
};

/// A scene's sky, ambient light and fog. The one enabled last holds.
class Atmosphere : public Component {
public:
    static constexpr Color DefaultAmbient{0.56f, 0.58f, 0.66f, 1};

    /// Null if there is none.
    static Handle<Atmosphere> Current();

    Asset<Material> Sky;
    Color Ambient = DefaultAmbient;
    /// Its alpha is the most that fog hides, at `FogEnd` and beyond.
    Color FogColor = Color::Clear;
    float FogStart = 20;
    float FogEnd = 100;

protected:
    void OnEnable() override;
    void OnDisable() override;

    REFLECT(Atmosphere, Sky, Ambient, FogColor, FogStart, FogEnd)
};
