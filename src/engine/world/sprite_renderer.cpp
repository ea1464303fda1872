/*
 * Draws a sprite as a textured quad that is rebuilt on each call to Place. A sprite with a source
 * texture uses it; any other is painted once, and the result is found again by the sprite's id
 * while somebody still holds it.
 */
#include "engine/world/sprite_renderer.h"

#include <map>

Shared<Texture> TextureOfSprite(const Sprite& sprite) {
    if (sprite.Source()) return sprite.Source();

    static std::map<uint32_t, Weak<Texture>> painted;
    if (const Shared<Texture> known = painted[sprite.Id()].Lock()) return known;

    // The cache holds weak references, so entries whose texture has gone are dropped before
    // another is added.
    std::erase_if(painted, [](const auto& entry) { return !entry.second; });
    const glm::ivec2 pixels = glm::clamp(sprite.Size() * 2.0f, 1.0f, 2048.0f);
    const auto texture = MakeShared<Texture>(sprite.Name(), sprite.Paint(pixels));
    painted[sprite.Id()] = texture;
    return texture;
}

PlacedMesh SpriteRenderer::Place(const Quat&) {
    const Shared<Sprite> sprite = GetSprite();
    if (!sprite) return {};

    if (std::exchange(m_Shown, sprite) != sprite) m_Picture = TextureOfSprite(*sprite);
    if (!SharedMaterial()) SetMaterial(Material::Create("Particle"));
    OwnMaterial()->SetTexture("_MainTex", m_Picture);

    const Vec2 size = sprite->Size() / PixelsPerUnit;
    const auto corner = [&](float x, float y) {
        // The texture's v runs against y, hence 1 - y.
        return MeshVertex{{(Vec2(x, y) - Pivot) * size, 0}, Axis::Back, {x, 1 - y}, Tint};
    };
    m_Quad.Vertices.clear();
    m_Quad.Indices.clear();
    m_Quad.AddQuad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));
    m_Quad.Changed();
    return AtNode(&m_Quad);
}
