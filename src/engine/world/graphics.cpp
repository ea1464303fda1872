/*
 * Draws a texture over a render target through one pass of a material, and hands out the quality
 * settings and global parameters that the world system holds. Blit picks a covering quad to suit
 * its source and goes on through DrawMesh, which activates the destination before DrawFlat sets
 * the projection and parameters and draws.
 */
#include "engine/world/graphics.h"

#include "engine/render/display.h"
#include "engine/world/pass_drawing.h"
#include "engine/world/world_system.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace {

Shared<Mesh> MakeCoveringQuad(bool topRowFirst) {
    const auto corner = [&](float x, float y) {
        // With topRowFirst the corners at y = 1 get v = 0, where a picture has its top row;
        // otherwise v rises with y.
        return MeshVertex{{x, y, 0}, Axis::Back, {x, topRowFirst ? 1 - y : y}};
    };
    const auto mesh = MakeShared<Mesh>();
    mesh->AddQuad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));
    mesh->Changed();
    return mesh;
}

}  // namespace

const Mesh& detail::CoveringQuad(const Texture& source) {
    static const Shared<Mesh> forTargets = MakeCoveringQuad(false);
    static const Shared<Mesh> forPictures = MakeCoveringQuad(true);
    return source.IsRenderTarget() ? *forTargets : *forPictures;
}

void detail::DrawFlat(const Mesh& mesh, const Shared<Texture>& source, glm::ivec2 pixels, const Material& material,
                      int pass) {
    const Shader& shader = *material.GetShader();
    // The projection spreads x and y from 0 to 1 over the whole target, so (0.5, 0.5) lands in its
    // centre.
    PassDrawer drawer(Mat4(1), glm::orthoLH_NO(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f), pixels);
    drawer.Flat = true;
    drawer.Values.SetTexture("_MainTex", source);
    // A source of 200 by 100 pixels gives (0.005, 0.01, 200, 100).
    drawer.Values.SetVector("_MainTex_TexelSize", {1.0f / Vec2(source->Size()), Vec2(source->Size())});
    // A shader that isn't supported is drawn with its first pass, whichever was asked for.
    drawer.DrawPass(mesh, 0, material, shader.Passes().at(shader.IsSupported() ? size_t(pass) : 0));
}

const Material& detail::CopyMaterial() {
    static const Material copy(Shader::Builtin("Copy"));
    return copy;
}

namespace Graphics {

GraphicsQuality& Quality() { return GetSystem<detail::WorldSystem>().Quality; }

ShaderParameters& Globals() { return GetSystem<detail::WorldSystem>().Globals; }

void Blit(const Shared<Texture>& source, RenderTarget& destination) {
    Blit(source, destination, detail::CopyMaterial());
}

void Blit(const Shared<Texture>& source, RenderTarget& destination, const Material& material, int pass) {
    DrawMesh(detail::CoveringQuad(*source), source, destination, material, pass);
}

void DrawMesh(const Mesh& mesh, const Shared<Texture>& source, RenderTarget& destination, const Material& material,
              int pass) {
    if (!Display::IsDrawing()) return;
    destination.Activate();
    detail::DrawFlat(mesh, source, destination.Size(), material, pass);
}

}  // namespace Graphics
