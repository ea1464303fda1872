#pragma once

#include "base/geometry.h"
#include "base/pointers.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// A picture for the canvas, measured in canvas units. It has no fixed resolution: it is painted into the atlas at
/// the size at which it appears, so that it is sharp in any window.
class Sprite {
public:
    using Painter = std::function<Bitmap(glm::ivec2 pixels)>;

    Sprite(std::string name, Vec2 size, Vec4 border, Painter painter);

    /// One unit a pixel. Later changes to the texture show in the sprite only if it is too large for the atlas.
    static Shared<Sprite> FromTexture(Shared<Texture> texture, Vec4 border = {});
    /// From the bytes of a PNG, JPEG or SVG file. A damaged one is an error that names it, and gives a placeholder.
    static Shared<Sprite> Decode(std::string name, std::string_view bytes, Vec4 border = {});
    /// The neutral picture that stands in for a missing one.
    static Shared<Sprite> Placeholder(std::string name);

    const std::string& Name() const { return m_Name; }
    Vec2 Size() const { return m_Size; }
    /// The widths of the left, bottom, right and top edges, which nine-slice drawing doesn't stretch.
    Vec4 Border() const { return m_Border; }
    bool HasBorder() const { return m_Border != Vec4(0); }
    bool IsPlaceholder() const { return m_IsPlaceholder; }

    /// The pixels that it was made from; null for a drawn sprite, which is sharp at any size.
    const Shared<Texture>& Source() const { return m_Source; }
    /// Unique for the life of the process.
    uint32_t Id() const { return m_Id; }

    Bitmap Paint(glm::ivec2 pixels) const;

private:
    std::string m_Name;
    Vec2 m_Size;
    Vec4 m_Border;
    Painter m_Painter;
    Shared<Texture> m_Source;
    uint32_t m_Id;
    bool m_IsPlaceholder = false;
};
