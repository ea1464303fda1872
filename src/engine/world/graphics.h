#pragma once

#include "engine/render/render_target.h"
#include "engine/world/material.h"
#include "engine/world/mesh.h"

struct GraphicsQuality {
    int Level = 0;         ///< Which of the game's quality presets is in use.
    int AntiAliasing = 4;  ///< Samples a pixel, as far as the device has them; 0 for none.
    bool Shadows = true;
    float ShadowDistance = 35;
};

/// Settings of the 3D picture, and the drawing that image effects do. With drawing off the draws do nothing.
namespace Graphics {

GraphicsQuality& Quality();

/// Values for the parameters that a material doesn't have itself, and keywords for all materials.
ShaderParameters& Globals();

/// Stretches `source` over `destination`.
void Blit(const Shared<Texture>& source, RenderTarget& destination);

/// The same through one pass of a material, to which the source is "_MainTex" and (1/width, 1/height, width, height)
/// is "_MainTex_TexelSize".
void Blit(const Shared<Texture>& source, RenderTarget& destination, const Material& material, int pass = 0);

/// Like Blit, with a mesh whose x and y run from 0 to 1 across the destination.
void DrawMesh(const Mesh& mesh, const Shared<Texture>& source, RenderTarget& destination, const Material& material,
              int pass = 0);

}  // namespace Graphics
