#pragma once

#include "engine/particles/particle_system.h"
#include "engine/ui/graphic.h"
#include "engine/world/renderer.h"

/// Shows the particles of the system on its node to cameras. The system adds it.
class ParticleRenderer : public Renderer {
public:
    Bounds WorldBounds() override;
    PlacedMesh Place(const Quat& viewRotation) override;

protected:
    void OnCreated() override;

private:
    Mesh m_Quads;
    Shared<Sprite> m_Shown;

    REFLECT(ParticleRenderer)
};

/// Shows them on a canvas instead, in sibling order and under its groups and clips.
class ParticleGraphic : public Graphic {
public:
    /// Gives the node an enabled one while it lies below a canvas.
    static void AddOrRemove(Node& node);

protected:
    void BuildMesh(CanvasMesh& mesh) override;

private:
    void LateUpdate() override;

    bool m_HadParticles = false;

    REFLECT(ParticleGraphic)
};

/// White, in the figure's shape.
Shared<Sprite> SpriteOfFigure(ParticleFigure figure);
