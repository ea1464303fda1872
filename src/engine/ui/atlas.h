#pragma once

#include "engine/render/gl.h"
#include "engine/text/font_face.h"
#include "engine/ui/sprite.h"

#include <optional>
#include <unordered_map>
#include <vector>

/// Where a picture lies in a texture.
struct AtlasRegion {
    /// Null for the atlas's own page.
    Shared<Texture> texture;
    Vec2 uvTopLeft;
    Vec2 uvBottomRight;
    glm::ivec2 pixels;
    /// For a glyph: from the pen position to the top left corner.
    glm::ivec2 bearing;
    /// Every pixel is opaque, so that it hides what lies behind it.
    bool opaque = false;
};

/// One texture that holds the glyphs and the small sprites in use, each painted at the size at which it appears.
/// Private to the canvas batcher.
class Atlas {
public:
    /// The fractions of a pixel at which a narrow glyph can be placed.
    static constexpr int GlyphPhases = 3;

    const AtlasRegion& White();
    /// `scale` is the pixels wanted for each of the sprite's units. A large sprite gets a texture of its own.
    const AtlasRegion& Find(const Shared<Sprite>& sprite, float scale);
    const AtlasRegion& Find(const FontFace& face, uint32_t glyph, float pixelsPerEm, int phase, float outline);

    /// Whether something was turned away (it got an empty region) since the last `Reset`.
    bool HasOverflowed() const { return m_Overflowed; }
    /// Empties the page, which makes every region invalid.
    void Reset(bool grow);
    bool IsValid() const { return m_Page.Exists(); }

    void Bind();

private:
    struct Shelf {
        int top = 0;
        int height = 0;
        int used = 0;
    };

    struct LargeSprite {
        Weak<Sprite> owner;
        AtlasRegion region;
    };

    enum class Edge { Transparent, Extended };

    std::optional<glm::ivec2> Allocate(glm::ivec2 size);
    AtlasRegion Add(const Bitmap& bitmap, Edge edge);
    const AtlasRegion& FindLarge(const Shared<Sprite>& sprite, glm::ivec2 pixels);

    Gl::Object m_Page{Gl::Object::Kind::Texture};
    int m_Side = 2048;
    bool m_Overflowed = false;
    std::vector<Shelf> m_Shelves;
    std::optional<AtlasRegion> m_White;
    std::unordered_map<uint64_t, AtlasRegion> m_Sprites;
    std::unordered_map<uint64_t, AtlasRegion> m_Glyphs;
    std::unordered_map<uint32_t, LargeSprite> m_LargeSprites;
};
