/*
 * Makes sprites from textures, image bytes or a painting function, and paints them on request. A
 * sprite stores a painter that runs at the pixel size asked for, so an SVG is decoded anew for
 * each size, while a texture's pixels are resized.
 */
#include "engine/ui/sprite.h"

#include "engine/log.h"

#include <stdexcept>

namespace {

uint32_t lastSpriteId = 0;

}  // namespace

Sprite::Sprite(std::string name, Vec2 size, Vec4 border, Painter painter)
    : m_Name(std::move(name)), m_Size(size), m_Border(border), m_Painter(std::move(painter)), m_Id(++lastSpriteId) {}

Shared<Sprite> Sprite::FromTexture(Shared<Texture> texture, Vec4 border) {
    auto sprite = MakeShared<Sprite>(texture->Name(), Vec2(texture->Size()), border,
                                     [texture](glm::ivec2 pixels) { return texture->Pixels().Resized(pixels); });
    sprite->m_IsPlaceholder = texture->IsPlaceholder();
    sprite->m_Source = std::move(texture);
    return sprite;
}

Shared<Sprite> Sprite::Decode(std::string name, std::string_view bytes, Vec4 border) {
    if (!Bitmap::IsSvg(bytes)) return FromTexture(Texture::Decode(std::move(name), bytes), border);

    try {
        // The name is copied, not moved, because the handler below still needs it if reading the
        // size throws. The painter owns a copy of the bytes, as the view may not outlive this
        // call.
        return MakeShared<Sprite>(
            name, Bitmap::SvgSize(bytes), border,
            [document = std::string(bytes)](glm::ivec2 pixels) { return Bitmap::DecodeSvg(document, pixels); });
    } catch (const std::runtime_error& error) {
        Log::Error("Can't read the image {}: {}", name, error.what());
        return Placeholder(std::move(name));
    }
}

Shared<Sprite> Sprite::Placeholder(std::string name) { return FromTexture(Texture::Placeholder(std::move(name))); }

Bitmap Sprite::Paint(glm::ivec2 pixels) const {
    try {
        return m_Painter(pixels);
    } catch (const std::runtime_error& error) {
        Log::Error("Can't draw the image {}: {}", m_Name, error.what());
        return Bitmap::Placeholder().Resized(pixels);
    }
}
