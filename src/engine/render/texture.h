#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/pointers.h"
#include "engine/render/bitmap.h"

namespace Gl {
class Object;
}

/// A picture that can be drawn. It stays in memory and reaches the graphics card when first bound, so everything
/// but Bind works with drawing off.
class Texture {
public:
    Texture(std::string name, Bitmap bitmap);
    virtual ~Texture();

    /// From the bytes of a PNG, JPEG or SVG file. A damaged one is an error that names it, and gives a placeholder.
    static Shared<Texture> Decode(std::string name, std::string_view bytes);
    static Shared<Texture> Placeholder(std::string name);
    static const Shared<Texture>& White();

    const std::string& Name() const { return m_Name; }
    glm::ivec2 Size() const { return m_Size; }
    int Width() const { return m_Size.x; }
    int Height() const { return m_Size.y; }
    bool IsPlaceholder() const { return m_IsPlaceholder; }

    /// Empty for a render target.
    const Bitmap& Pixels() const { return m_Bitmap; }
    void SetPixels(Bitmap bitmap);
    /// Grows whenever the pixels are replaced.
    int Version() const { return m_Version; }

    /// Pictures have their top row at v = 0 and straight alpha; render targets have their bottom row there.
    virtual bool IsRenderTarget() const { return false; }

    virtual void Bind(int unit = 0);

    bool Repeat = false;
    bool Smooth = true;
    /// Turn off for a picture that is replaced every frame.
    bool Mipmaps = true;

protected:
    Texture(std::string name, glm::ivec2 size);

    void BindObject(int unit, bool mipmapped);

    std::unique_ptr<Gl::Object> m_Object;

private:
    std::string m_Name;
    glm::ivec2 m_Size;
    Bitmap m_Bitmap;
    bool m_IsPlaceholder = false;
    int m_Version = 0;
    int m_UploadedVersion = 0;
};
