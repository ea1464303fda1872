/*
 * Provides textures that can be drawn into, and a pool that lends them out for short use. Storage
 * and attachments are made when a target is first bound or activated in a context, so building one
 * touches no GL. The pool holds one reference to each of its targets, and a count above one means
 * that it is lent out.
 */
#include "engine/render/render_target.h"

#include <algorithm>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/gl.h"

namespace {

struct PooledTarget {
    Shared<RenderTarget> Target;
    int IdleFrames = 0;
};

constexpr int IdleFramesBeforeFreeing = 120;

std::vector<PooledTarget> targetPool;

}  // namespace

RenderTarget::RenderTarget(glm::ivec2 size, TargetFormat format)
    : Texture("RenderTarget", glm::max(size, 1)),
      m_Format(format),
      m_Framebuffer(std::make_unique<Gl::Object>(Gl::Object::Kind::Framebuffer)),
      m_Depth(std::make_unique<Gl::Object>(Gl::Object::Kind::Renderbuffer)) {}

// Defined here because the header only declares Gl::Object, and unique_ptr needs the full type to
// delete it.
RenderTarget::~RenderTarget() = default;

Shared<RenderTarget> RenderTarget::Temporary(glm::ivec2 size, TargetFormat format) {
    for (PooledTarget& pooled : targetPool) {
        // The size is raised to 1 as in the constructor, or a request for an empty size would
        // never match.
        if (pooled.Target.Std().use_count() > 1 || pooled.Target->Size() != glm::max(size, 1)) continue;
        if (pooled.Target->Format() != format) continue;
        pooled.IdleFrames = 0;
        return pooled.Target;
    }
    targetPool.push_back({MakeShared<RenderTarget>(size, format)});
    return targetPool.back().Target;
}

bool RenderTarget::Supports(TargetFormat format) {
    if (format == TargetFormat::Plain || !Display::IsDrawing()) return true;
    const std::string_view extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions.find("GL_EXT_color_buffer_float") != std::string_view::npos;
}

void RenderTarget::TrimPool() {
    for (PooledTarget& pooled : targetPool) {
        pooled.IdleFrames = pooled.Target.Std().use_count() > 1 ? 0 : pooled.IdleFrames + 1;
    }
    // Trimming runs with each drawing of the stages, so a target goes at its 121st idle drawing in
    // a row; still frames don't age it.
    std::erase_if(targetPool, [](const PooledTarget& pooled) { return pooled.IdleFrames > IdleFramesBeforeFreeing; });
}

void RenderTarget::Bind(int unit) {
    // Asked first, since BindObject creates the object. Storage from glTexStorage2D is fixed and
    // may be made only once.
    const bool exists = m_Object->Exists();
    BindObject(unit, false);
    if (!exists)
        glTexStorage2D(GL_TEXTURE_2D, 1, m_Format == TargetFormat::Hdr ? GL_RGBA16F : GL_RGBA8, Width(), Height());
}

void RenderTarget::Activate() {
    const bool exists = m_Framebuffer->Exists();
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer->Id());
    glViewport(0, 0, Width(), Height());
    // The attachments stay with the framebuffer, so they are set up once per context.
    if (exists) return;

    // A unit of its own, so that making the storage doesn't unbind what the caller is about to draw with.
    constexpr int SpareUnit = 15;
    Bind(SpareUnit);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Object->Id(), 0);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Depth->Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Depth->Id());
}

void RenderTarget::Clear(Color color) {
    Activate();
    // glClear obeys the depth mask, which an earlier pass may have left off.
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTarget::CopyTo(RenderTarget& destination) {
    // Activating the source first makes sure that it has storage to read from.
    Activate();
    destination.Activate();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer->Id());
    glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, destination.Width(), destination.Height(), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    destination.Activate();
}

Bitmap RenderTarget::Read() {
    Bitmap bitmap(Size());
    if (!Display::IsDrawing()) return bitmap;

    Activate();
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, bitmap.Pixels.data());
    // GL returns the bottom row first and a Bitmap starts at the top. With 5 rows, 0 swaps with 4
    // and 1 with 3, while 2 stays.
    for (int top = 0, bottom = Height() - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(&bitmap.At(0, top), &bitmap.At(0, top) + Width(), &bitmap.At(0, bottom));
    }
    return bitmap;
}
