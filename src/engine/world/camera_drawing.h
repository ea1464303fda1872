#pragma once

// Private to engine/world.

#include "engine/world/camera.h"
#include "engine/world/pass_drawing.h"
#include "engine/world/renderer.h"

#include <array>
#include <list>

namespace detail {

class WorldSystem;

class Frustum {
public:
    explicit Frustum(const Mat4& worldToClip);

    /// May also be true for a box just outside a corner.
    bool Touches(const Bounds& box) const;

private:
    std::array<Vec4, 6> m_Planes;
};

/// What cameras need besides their targets, kept from frame to frame.
struct CameraBuffers {
    /// For the cameras that draw one size and kind of picture.
    struct Set {
        glm::ivec2 Size;
        TargetFormat Format;
        int Samples;
        int IdleFrames = 0;
        Shared<DepthTexture> Depth;
        Gl::Object SampledFramebuffer{Gl::Object::Kind::Framebuffer};
        Gl::Object SampledColor{Gl::Object::Kind::Renderbuffer};
        Gl::Object SampledDepth{Gl::Object::Kind::Renderbuffer};

        /// Makes the anti-aliased buffers the target of draws.
        void ActivateSampled();
    };

    Set& For(glm::ivec2 size, TargetFormat format, int samples);
    /// Frees the sets that have not been used for a while. Called once a frame.
    void Trim();

    std::list<Set> Sets;
    Shared<DepthTexture> ShadowMap;
};

/// Draws the shadows, the renderers and the sky, runs the image effects, and puts the result in the camera's viewport.
void DrawThroughCamera(WorldSystem& world, CameraBuffers& buffers, Camera& camera,
                       const std::vector<Handle<Renderer>>& visible, RenderTarget& destination);

}  // namespace detail
