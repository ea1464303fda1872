#pragma once

// Private to the engine's drawing code.

#include "engine/render/gl.h"
#include "engine/render/render_target.h"
#include "engine/world/material.h"
#include "engine/world/mesh.h"

namespace detail {

inline GLenum GlFormat(TargetFormat format) { return format == TargetFormat::Hdr ? GL_RGBA16F : GL_RGBA8; }

/// Depth that can be drawn or copied into, and then read by shaders.
class DepthTexture : public Texture {
public:
    /// With `compares` it is read through a sampler2DShadow.
    DepthTexture(glm::ivec2 size, bool compares) : Texture("Depth", size), m_Compares(compares) {}

    bool IsRenderTarget() const override { return true; }
    void Bind(int unit = 0) override;

    /// Makes this the target of draws and copies; what is read from stays as it was.
    void Activate();

private:
    bool m_Compares;
    Gl::Object m_Framebuffer{Gl::Object::Kind::Framebuffer};
};

/// Draws meshes into the active target from one point of view.
class PassDrawer {
public:
    PassDrawer(const Mat4& view, const Mat4& projection, glm::ivec2 pixels, ShaderParameters values = {});
    PassDrawer(const PassDrawer&) = delete;
    PassDrawer& operator=(const PassDrawer&) = delete;
    /// Leaves depth testing, culling and blending off.
    ~PassDrawer();

    /// Places the meshes that follow. `mirrored` says that their triangles have been turned inside out.
    void Place(const Mat4& model, bool mirrored);

    /// Draws with each ordinary pass of the material.
    void Draw(const Mesh& mesh, size_t subMesh, const Material& material);
    void DrawPass(const Mesh& mesh, size_t subMesh, const Material& material, const ShaderPass& pass);

    /// Values that hold for every draw, over those of the materials.
    ShaderParameters Values;
    /// For flat work: no depth and no culling, whatever a pass asks for.
    bool Flat = false;

private:
    bool UseProgram(const Material& material, const ShaderPass& pass);
    void ApplyState(const Material& material, const ShaderPass& pass) const;

    bool m_ViewMirrored;
};

/// Covers 0 to 1 in x and y, and shows `source` the right way up.
const Mesh& CoveringQuad(const Texture& source);
const Material& CopyMaterial();

/// Draws a mesh that runs from 0 to 1 across the viewport, with `source` as "_MainTex".
void DrawFlat(const Mesh& mesh, const Shared<Texture>& source, glm::ivec2 pixels, const Material& material, int pass);

}  // namespace detail
