/*
 * Paints the built-in particle figures and turns live particles into textured quads, either as a
 * world-space mesh for cameras or as part of a canvas mesh. Both routes take their sprite from
 * `SpriteOf` and their corner positions from `QuadLayout`; they differ in the space that they lay
 * the quads out in. The two keep out of each other's way: `Place` yields nothing while an enabled
 * `ParticleGraphic` is on the node, and `BuildMesh` yields nothing while the renderer is disabled.
 * The simulation belongs to `ParticleSystem`, which is read here for positions, sizes and colors.
 */
#include "engine/particles/particle_drawing.h"

#include "engine/ui/canvas.h"
#include "engine/world/sprite_renderer.h"

#include <array>
#include <cmath>
#include <map>

namespace {

constexpr float FigureSize = 64;

// `from` may be the larger of the two, which gives a falling edge: `Ramp(1, 0.94f, radius)` is 0
// at the rim, a half at 0.97 and 1 at 0.94.
float Ramp(float from, float to, float value) { return SmoothStep(0, 1, InverseLerp(from, to, value)); }

/// How solid a figure is at a point from -1 to 1, y up.
float FigureCoverage(ParticleFigure figure, float x, float y) {
    const float radius = std::hypot(x, y);
    // The test on the radius matters in the corners, where it reaches 1.41 and the square would
    // start to rise again.
    const float glow = radius < 1 ? (1 - radius) * (1 - radius) : 0;
    switch (figure) {
        case ParticleFigure::Glow: return glow * 1.5f;
        case ParticleFigure::Disc: return Ramp(1, 0.94f, radius);
        case ParticleFigure::Ring: return Ramp(0.6f, 0.94f, radius) * Ramp(1, 0.94f, radius);
        // The square roots give four points on the axes with hollow sides between them: the
        // outline runs through (1, 0) but also through (0.25, 0.25), as 0.5 + 0.5 = 1.
        case ParticleFigure::Star: return Ramp(1, 0.75f, std::sqrt(std::abs(x)) + std::sqrt(std::abs(y))) + glow / 2;
        case ParticleFigure::Smoke: {
            const float turn = std::atan2(y, x);
            // The rim wobbles with the angle between 0.73 and 0.99, so it stays inside the bitmap.
            // The angle is multiplied by whole numbers, without which a seam would show on the
            // left, where `atan2` jumps from pi to -pi.
            return Ramp(0.86f + 0.08f * std::sin(turn * 5) + 0.05f * std::sin(turn * 3 + 1), 0.3f, radius);
        }
        // A disc with a second disc, 0.25 lower, cut out of it. At the top (0, 0.9) the distance
        // to the lower centre is 1.15 and the point is solid; at the bottom (0, -0.9) it is 0.65
        // and nothing is left.
        case ParticleFigure::Arc: return Ramp(1, 0.95f, radius) * Ramp(0.95f, 1.15f, std::hypot(x, y + 0.25f));
        default: return 1;
    }
}

// Only alpha carries the shape. The clear pixels stay white, so filtering across the edge brings
// in no dark fringe.
Bitmap PaintFigure(ParticleFigure figure, glm::ivec2 pixels) {
    Bitmap bitmap(pixels, {255, 255, 255, 0});
    for (int row = 0; row < pixels.y; ++row) {
        for (int column = 0; column < pixels.x; ++column) {
            // Samples at pixel centres, which keeps the figure symmetric: with 64 columns, x runs
            // from -0.984 to 0.984. Row 0 is the top, hence the reversed sign for y.
            const float x = float(2 * column + 1) / float(pixels.x) - 1;
            const float y = 1 - float(2 * row + 1) / float(pixels.y);
            bitmap.At(column, row).a = ChannelToByte(FigureCoverage(figure, x, y));
        }
    }
    return bitmap;
}

Shared<Sprite> SpriteOf(const ParticleSystem& system) {
    return system.Picture ? Shared<Sprite>(system.Picture.Share()) : SpriteOfFigure(system.Figure);
}

/// Lays out a system's particles in some space, which is seen along its z axis after `viewRotation`.
class QuadLayout {
public:
    QuadLayout(const ParticleSystem& system, const Mat4& worldToSpace, const Quat& viewRotation) : m_System(system) {
        const Mat4 nodeToSpace = worldToSpace * system.GetNode()->LocalToWorld();
        // World-space particles are stored in world coordinates already, so the node's matrix must
        // not be applied to them again.
        m_ToSpace = system.WorldSpace ? worldToSpace : nodeToSpace;
        m_Forward = viewRotation * Axis::Forward;
        if (system.Facing == ParticleFacing::Ground || system.Facing == ParticleFacing::Node) {
            // Matrix columns are the node's axes in the target space, with scale and mirroring
            // included, so these two facings need no view and no `mirror`.
            m_Right = nodeToSpace[0];
            m_Up = nodeToSpace[system.Facing == ParticleFacing::Ground ? 2 : 1];
            return;
        }
        // The effects of a mirrored owner are mirrored too.
        const float mirror = glm::determinant(glm::mat3(nodeToSpace)) < 0 ? -1.0f : 1.0f;
        // The length of a column is the node's scale on that axis but has lost its sign. The sign
        // goes back on one axis alone, since flipping both would be a half turn and not a mirror
        // image.
        m_Right = viewRotation * Axis::Right * glm::length(Vec3(nodeToSpace[0])) * mirror;
        m_Up = viewRotation * Axis::Up * glm::length(Vec3(nodeToSpace[1]));
    }

    /// Upper left, upper right, lower right, lower left.
    std::array<Vec3, 4> Corners(const Particle& particle) const {
        const float half = m_System.SizeOf(particle) / 2;
        const float sine = std::sin(particle.Angle * DegToRad) * half;
        const float cosine = std::cos(particle.Angle * DegToRad) * half;
        // Turns the two axes within their plane. At 90 degrees `right` becomes the old up and `up`
        // the old left, a counterclockwise turn.
        Vec3 right = m_Right * cosine + m_Up * sine;
        Vec3 up = m_Up * cosine - m_Right * sine;
        if (m_System.Facing == ParticleFacing::Velocity) {
            const Vec3 flight = ProjectOnPlane(TransformVector(m_ToSpace, particle.Velocity), m_Forward);
            // A particle that stands still, or flies straight along the view, has no direction on
            // screen and keeps the plain quad. Otherwise the flight sets the direction and the
            // roll no longer turns the quad.
            if (const Vec3 along = Normalized(flight) * glm::length(up); along != Vec3()) {
                right = glm::cross(along, m_Forward);
                // Half of the stretch goes to each end. With size 1, speed 10 and `Stretch` 0.05,
                // `up` grows from 0.5 to 0.75 and the quad from 1 to 1.5 long.
                up = along + flight * m_System.Stretch / 2.0f;
            }
        }
        const Vec3 center = TransformPoint(m_ToSpace, particle.Position);
        return {center - right + up, center + right + up, center + right - up, center - right - up};
    }

private:
    const ParticleSystem& m_System;
    Mat4 m_ToSpace;
    Vec3 m_Right;
    Vec3 m_Up;
    Vec3 m_Forward;
};

}  // namespace

Shared<Sprite> SpriteOfFigure(ParticleFigure figure) {
    static std::map<ParticleFigure, Shared<Sprite>> made;
    // Each figure is made once and then shared, so systems with the same figure get the same
    // sprite. The painter is handed the pixel size, so the figure is computed at that resolution
    // and not scaled from a fixed bitmap.
    Shared<Sprite>& sprite = made[figure];
    if (!sprite) {
        sprite = MakeShared<Sprite>(EnumName(figure), Vec2(FigureSize), Vec4(0),
                                    [figure](glm::ivec2 pixels) { return PaintFigure(figure, pixels); });
    }
    return sprite;
}

void ParticleRenderer::OnCreated() {
    const Handle<ParticleSystem> system = GetComponent<ParticleSystem>();
    // A material that was assigned beforehand is kept as it is, blend mode included.
    if (SharedMaterial() || !system) return;
    SetMaterial(Material::Create("Particle"));
    OwnMaterial()->SetBlendMode(system->Additive ? BlendMode::Additive : BlendMode::Alpha);
}

// Boxes the particle centres and then widens the box by the largest reach of a particle. Without
// particles it is a single point at the node.
Bounds ParticleRenderer::WorldBounds() {
    const Handle<ParticleSystem> system = GetComponent<ParticleSystem>();
    if (!system || system->Particles().empty()) return {GetNode()->Position()};

    Bounds centers{system->Particles().front().Position};
    float reach = 0;
    for (const Particle& particle : system->Particles()) {
        centers.Encapsulate(particle.Position);
        // The whole size, not half of it, and the full stretch, so that roll and facing need not
        // be looked at. Size 1 at speed 10 with `Stretch` 0.05 gives 1.5.
        reach = std::max(reach, system->SizeOf(particle) + glm::length(particle.Velocity) * system->Stretch);
    }
    if (!system->WorldSpace) centers = centers.Transformed(GetNode()->LocalToWorld());
    return {centers.center, centers.extents + reach * glm::length(GetNode()->WorldScale())};
}

// The quads depend on the view, so they are rebuilt on each call. The result points at `m_Quads`,
// which the next call overwrites.
PlacedMesh ParticleRenderer::Place(const Quat& viewRotation) {
    const Handle<ParticleSystem> system = GetComponent<ParticleSystem>();
    const Handle<ParticleGraphic> graphic = GetComponent<ParticleGraphic>();
    if (!system || system->Particles().empty() || (graphic && graphic->IsEnabled())) return {};

    const Shared<Sprite> sprite = SpriteOf(*system);
    // The exchange comes first so that the sprite is remembered whatever the other conditions say.
    // The texture is looked up again only after the sprite has changed.
    if (std::exchange(m_Shown, sprite) != sprite && sprite && SharedMaterial())
        OwnMaterial()->SetTexture("_MainTex", TextureOfSprite(*sprite));

    const QuadLayout layout(*system, Mat4(1), viewRotation);
    const Vec3 normal = viewRotation * Axis::Back;
    m_Quads.Vertices.clear();
    m_Quads.Indices.clear();
    for (const Particle& particle : system->Particles()) {
        const std::array<Vec3, 4> corners = layout.Corners(particle);
        const Color color = system->ColorOf(particle);
        // `Corners` runs clockwise from the upper left, while the quad is handed over
        // counterclockwise from the lower left. Texture v is 0 at the top.
        m_Quads.AddQuad({corners[3], normal, {0, 1}, color}, {corners[2], normal, {1, 1}, color},
                        {corners[1], normal, {1, 0}, color}, {corners[0], normal, {0, 0}, color});
    }
    m_Quads.Changed();
    return {&m_Quads};
}

// Despite the name nothing is removed: away from a canvas an existing graphic is disabled, ready
// to be enabled again when the node returns. It is never a raycast target, so particles do not
// catch the pointer.
void ParticleGraphic::AddOrRemove(Node& node) {
    const bool onCanvas = bool(node.GetComponentInParent<Canvas>(true));
    const Handle<ParticleGraphic> graphic =
        onCanvas ? node.GetOrAddComponent<ParticleGraphic>() : node.GetComponent<ParticleGraphic>();
    if (!graphic) return;
    graphic->SetRaycastTarget(false);
    graphic->SetEnabled(onCanvas);
}

void ParticleGraphic::LateUpdate() {
    const Handle<ParticleSystem> system = GetComponent<ParticleSystem>();
    const bool hasParticles = system && !system->Particles().empty();
    // Rebuilds in each frame with particles and once more after the last has gone; without that
    // extra time its quad would stay on the canvas.
    if (std::exchange(m_HadParticles, hasParticles) || hasParticles) SetVerticesDirty();
}

void ParticleGraphic::BuildMesh(CanvasMesh& mesh) {
    const Handle<ParticleSystem> system = GetComponent<ParticleSystem>();
    // A node flattened to zero scale has no inverse, which the layout below needs.
    if (!system || !system->GetRenderer()->IsEnabled() || glm::determinant(GetNode()->LocalToWorld()) == 0) return;

    mesh.PictureSprite = SpriteOf(*system);
    // The largest size that a particle can reach: a `StartSize.Max` of 40 with `Growth` 2 asks for
    // 80, with `Growth` 0.5 still for 40.
    mesh.SpriteSize = Vec2(Clamp(system->StartSize.Max * std::max(system->Growth, 1.0f), 8, 256));
    // The mesh is in the node's own space. World-space particles are brought back into it, while
    // for the others the two matrices cancel out.
    const QuadLayout layout(*system, GetNode()->WorldToLocal(), IdentityRotation);
    for (const Particle& particle : system->Particles()) {
        mesh.AddQuad({0, 0, 1, 1}, system->ColorOf(particle) * GetColor());
        const std::array<Vec3, 4> corners = layout.Corners(particle);
        for (size_t i = 0; i < 4; ++i) mesh.Vertices[mesh.Vertices.size() - 4 + i].Position = corners[i];
    }
}
