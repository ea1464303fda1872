#pragma once

#include <memory>

#include "engine/render/texture.h"

/// `Hdr` holds half floats, so colours may exceed 1.
enum class TargetFormat { Plain, Hdr };

/// A texture that can be drawn into, with a depth and stencil buffer. With drawing off it is only a size.
class RenderTarget : public Texture {
public:
    explicit RenderTarget(glm::ivec2 size, TargetFormat format = TargetFormat::Plain);
    ~RenderTarget() override;

    /// A pooled target with undefined content. It returns to the pool when the last reference to it is dropped.
    static Shared<RenderTarget> Temporary(glm::ivec2 size, TargetFormat format = TargetFormat::Plain);
    /// Frees the pooled targets that nobody has asked for in a while. Called once a frame.
    static void TrimPool();

    /// Whether the device can draw into that format. True with drawing off.
    static bool Supports(TargetFormat format);

    TargetFormat Format() const { return m_Format; }
    bool IsRenderTarget() const override { return true; }
    void Bind(int unit = 0) override;

    /// Makes this the target of the draws that follow, with the viewport covering it.
    void Activate();
    /// Activates it and clears colour, depth and stencil.
    void Clear(Color color);
    /// Copies the colour, stretched to fit, and leaves `destination` active.
    void CopyTo(RenderTarget& destination);

    /// What was drawn; blank with drawing off. Only for the plain format.
    Bitmap Read();

private:
    TargetFormat m_Format;
    std::unique_ptr<Gl::Object> m_Framebuffer;
    std::unique_ptr<Gl::Object> m_Depth;
};
