#pragma once

#include "engine/ui/sprite.h"
#include "engine/world/renderer.h"

/// A sprite that stands in the world, in its node's x-y plane. Without a material it is drawn unlit and blended.
class SpriteRenderer : public Renderer {
public:
    Shared<Sprite> GetSprite() const { return Shared<Sprite>(m_Sprite.Share()); }
    void SetSprite(Shared<Sprite> sprite) { m_Sprite = sprite.Std(); }

    PlacedMesh Place(const Quat&) override;

    Color Tint = Color::White;
    float PixelsPerUnit = 100;
    /// The point that lies on the node, from (0, 0) at the lower left to (1, 1).
    Vec2 Pivot{0.5f, 0.5f};

private:
    Asset<Sprite> m_Sprite;
    Mesh m_Quad;
    Shared<Sprite> m_Shown;
    Shared<Texture> m_Picture;

    REFLECT(SpriteRenderer, As("Sprite", m_Sprite), As("Color", Tint), PixelsPerUnit, Pivot)
};

/// The sprite as a texture of its own, shared by all who hold it.
Shared<Texture> TextureOfSprite(const Sprite& sprite);
