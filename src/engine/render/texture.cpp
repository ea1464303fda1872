/*
 * Keeps a picture's pixels in memory and uploads them when it is bound. SetPixels only raises a
 * version number and asks for a new frame; the next Bind sees that the uploaded version is behind.
 * The kept pixels also let a texture be filled again after the display reopens.
 */
#include "engine/render/texture.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/gl.h"

Texture::Texture(std::string name, glm::ivec2 size)
    : m_Object(std::make_unique<Gl::Object>(Gl::Object::Kind::Texture)), m_Name(std::move(name)), m_Size(size) {}

// The size is read before the body moves the bitmap away.
Texture::Texture(std::string name, Bitmap bitmap) : Texture(std::move(name), bitmap.Size) {
    m_Bitmap = std::move(bitmap);
}

Texture::~Texture() = default;

Shared<Texture> Texture::Decode(std::string name, std::string_view bytes) {
    try {
        // The name isn't moved here, as the handler still needs it. Errors other than
        // std::runtime_error pass through to the caller.
        return MakeShared<Texture>(name, Bitmap::Decode(bytes));
    } catch (const std::runtime_error& error) {
        Log::Error("Can't read the image {}: {}", name, error.what());
        return Placeholder(std::move(name));
    }
}

Shared<Texture> Texture::Placeholder(std::string name) {
    Shared<Texture> placeholder = MakeShared<Texture>(std::move(name), Bitmap::Placeholder());
    placeholder->m_IsPlaceholder = true;
    return placeholder;
}

const Shared<Texture>& Texture::White() {
    static const Shared<Texture> white = MakeShared<Texture>("White", Bitmap({1, 1}, glm::u8vec4(255)));
    return white;
}

void Texture::SetPixels(Bitmap bitmap) {
    m_Size = bitmap.Size;
    m_Bitmap = std::move(bitmap);
    m_IsPlaceholder = false;
    ++m_Version;
    // A video's frame or a picture that has come in: the screen may show it.
    FrameRenderer::Invalidate();
}

void Texture::Bind(int unit) {
    // Must come before BindObject, which creates the object and so makes Exists() true. At first
    // both versions are 0, and only the missing object triggers the upload.
    const bool stale = !m_Object->Exists() || m_UploadedVersion != m_Version;
    BindObject(unit, Mipmaps);
    if (!stale) return;

    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_Size.x, m_Size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_Bitmap.Pixels.data());
    // Mip levels are made only on upload, so Mipmaps should be set before the first Bind.
    if (Mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    m_UploadedVersion = m_Version;
}

void Texture::BindObject(int unit, bool mipmapped) {
    const GLint wrap = Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint filter = Smooth ? GL_LINEAR : GL_NEAREST;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, m_Object->Id());
    // Set on every bind because Repeat and Smooth are public and may change at any time.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped && Smooth ? GL_LINEAR_MIPMAP_LINEAR : filter);
}
