/*
 * Packs glyphs and small sprites into one shared GL texture, the page, and hands out regions that
 * say where they lie. A look-up that misses paints the picture, finds it a place on a shelf and
 * uploads it with a rim and premultiplied alpha. Large sprites and render targets get regions on
 * textures of their own instead. When the page is full, the picture gets an empty region and the
 * overflow flag stays up until Reset, after which regions on the page have to be looked up again.
 */
#include "engine/ui/atlas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int LargestAtlasSide = 4096;
constexpr int LargestAtlasSprite = 400;
constexpr float LargestPaintedSide = 4096;

/// Small sprites are painted at their exact size. Larger ones go up in steps, so that a size that is being animated
/// doesn't paint a new picture every frame.
glm::ivec2 PaintedSize(const Sprite& sprite, float scale) {
    constexpr float ExactUpTo = 128;
    constexpr float StepsPerDoubling = 4;

    const float side = std::max({sprite.Size().x, sprite.Size().y, 1.0f});
    if (side * scale > ExactUpTo && !sprite.HasBorder()) {
        // Rounds the scale up to a quarter of a doubling: for 1.1, log2 times 4 is 0.55, which
        // goes up to one step, or about 1.19. The 0.01 keeps a scale that already sits on a step
        // from slipping to the next through rounding error.
        scale = std::exp2(std::ceil(std::log2(scale) * StepsPerDoubling - 0.01f) / StepsPerDoubling);
    }
    scale = std::min(scale, sprite.Source() ? 1.0f : LargestPaintedSide / side);
    return glm::max(glm::ivec2(glm::round(sprite.Size() * scale)), 1);
}

/// Blending in gamma space makes light text on a dark ground look thin; this gives the weight back.
void Embolden(Bitmap& glyph) {
    // Built once, on first use. It leaves 0 and 255 as they are and lifts an alpha of 128 to about
    // 142.
    static const auto curve = [] {
        std::array<uint8_t, 256> table{};
        for (size_t i = 0; i < table.size(); ++i) table[i] = ChannelToByte(std::pow(float(i) / 255, 0.85f));
        return table;
    }();
    for (glm::u8vec4& pixel : glyph.Pixels) pixel.a = curve[pixel.a];
}

}  // namespace

const AtlasRegion& Atlas::White() {
    if (!m_White) m_White = Add(Bitmap({2, 2}, glm::u8vec4(255)), Edge::Extended);
    return *m_White;
}

namespace {

bool IsOpaque(const Bitmap& bitmap) {
    return !bitmap.Pixels.empty() &&
           std::ranges::all_of(bitmap.Pixels, [](glm::u8vec4 pixel) { return pixel.a == 255; });
}

}  // namespace

const AtlasRegion& Atlas::Find(const Shared<Sprite>& sprite, float scale) {
    const glm::ivec2 pixels = PaintedSize(*sprite, scale);
    const bool isLive = sprite->Source() && sprite->Source()->IsRenderTarget();
    if (isLive || std::max(pixels.x, pixels.y) > LargestAtlasSprite) return FindLarge(sprite, pixels);

    // Neither side exceeds 400 here, so both fit their 16 bits of the key. An empty region from a
    // full page is kept as well, until Reset.
    const auto [entry, isNew] = m_Sprites.try_emplace(uint64_t(sprite->Id()) << 32 | pixels.x << 16 | pixels.y);
    if (isNew) entry->second = Add(sprite->Paint(pixels), Edge::Extended);
    return entry->second;
}

const AtlasRegion& Atlas::FindLarge(const Shared<Sprite>& sprite, glm::ivec2 pixels) {
    const auto found = m_LargeSprites.find(sprite->Id());
    // A picture that is wide enough also serves smaller requests, so a shrinking sprite isn't
    // painted again.
    if (found != m_LargeSprites.end() && found->second.region.pixels.x >= pixels.x) return found->second.region;

    std::erase_if(m_LargeSprites, [](const auto& entry) { return !entry.second.owner; });
    const Shared<Texture> texture =
        sprite->Source() ? sprite->Source() : MakeShared<Texture>(sprite->Name(), sprite->Paint(pixels));
    // Row 0 is the bottom of a render target but the top of an uploaded picture, so v runs the
    // other way.
    const float top = texture->IsRenderTarget() ? 1 : 0;
    // What a camera draws into a target may change; a picture's pixels are known.
    const bool opaque = !texture->IsRenderTarget() && IsOpaque(texture->Pixels());
    return (m_LargeSprites[sprite->Id()] = {sprite, {texture, {0, top}, {1, 1 - top}, texture->Size(), {}, opaque}})
        .region;
}

const AtlasRegion& Atlas::Find(const FontFace& face, uint32_t glyph, float pixelsPerEm, int phase, float outline) {
    // Size and outline are kept in quarter pixels and the glyph is drawn from the rounded values,
    // so requests that share a key share a picture: 12.3 becomes 49 quarters, drawn at 12.25.
    const auto size = uint64_t(std::lround(pixelsPerEm * 4)) & 0xFFFF;
    const auto stroke = uint64_t(std::min(std::lround(outline * 4), 255L));
    // From the low end: 2 bits of phase, 8 of outline, 16 of size, 18 of glyph, 20 of face. A
    // value wider than its field would run into the next.
    const uint64_t key = uint64_t(face.Id()) << 44 | uint64_t(glyph) << 26 | size << 10 | stroke << 2 | uint64_t(phase);

    const auto [entry, isNew] = m_Glyphs.try_emplace(key);
    if (!isNew) return entry->second;

    GlyphImage image = face.Draw(glyph, float(size) / 4, float(phase) / GlyphPhases, float(stroke) / 4);
    // A glyph without ink, such as a space, keeps its empty entry and isn't drawn again.
    if (image.bitmap.Pixels.empty()) return entry->second;

    Embolden(image.bitmap);
    entry->second = Add(image.bitmap, Edge::Transparent);
    entry->second.bearing = image.bearing;
    return entry->second;
}

std::optional<glm::ivec2> Atlas::Allocate(glm::ivec2 size) {
    constexpr int ShelfStep = 8;
    const int height = (size.y + ShelfStep - 1) / ShelfStep * ShelfStep;

    // A shelf may be at most a quarter taller than the rounded height, so that low pictures don't
    // waste tall shelves: 35 rounds to 40 and may go on a shelf of 40 or 48, but not 56.
    auto shelf = std::ranges::find_if(m_Shelves, [&](const Shelf& candidate) {
        return candidate.height >= height && candidate.height <= height * 5 / 4 && candidate.used + size.x <= m_Side;
    });
    if (shelf == m_Shelves.end()) {
        const int top = m_Shelves.empty() ? 0 : m_Shelves.back().top + m_Shelves.back().height;
        if (top + height > m_Side || size.x > m_Side) return std::nullopt;
        shelf = m_Shelves.insert(m_Shelves.end(), {top, height, 0});
    }
    return glm::ivec2(std::exchange(shelf->used, shelf->used + size.x), shelf->top);
}

AtlasRegion Atlas::Add(const Bitmap& bitmap, Edge edge) {
    // A rim of one pixel keeps the neighbours out of the filter.
    Bitmap padded(bitmap.Size + 2);
    const std::optional<glm::ivec2> place = Allocate(padded.Size);
    if (!place) {
        m_Overflowed = true;
        return {};
    }

    const int rim = edge == Edge::Extended ? 1 : 0;
    for (int y = -rim; y < bitmap.Size.y + rim; ++y) {
        const glm::u8vec4* from = &bitmap.At(0, std::clamp(y, 0, bitmap.Size.y - 1));
        glm::u8vec4* to = &padded.At(1, y + 1);
        for (int x = -rim; x < bitmap.Size.x + rim; ++x) {
            const glm::u8vec4& pixel = from[x < 0 ? 0 : x < bitmap.Size.x ? x : x - 1];
            // The page holds premultiplied colour, so the rim and filtered edges blend without
            // fringes. WritePicture relies on this when it chooses straightAlpha.
            to[x] = {pixel.r * pixel.a / 255, pixel.g * pixel.a / 255, pixel.b * pixel.a / 255, pixel.a};
        }
    }

    Bind();
    glTexSubImage2D(GL_TEXTURE_2D, 0, place->x, place->y, padded.Size.x, padded.Size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                    padded.Pixels.data());
    return {nullptr,
            Vec2(*place + 1) / float(m_Side),
            Vec2(*place + 1 + bitmap.Size) / float(m_Side),
            bitmap.Size,
            {},
            IsOpaque(bitmap)};
}

void Atlas::Reset(bool grow) {
    if (grow) m_Side = std::min(m_Side * 2, LargestAtlasSide);
    m_Overflowed = false;
    m_Shelves.clear();
    m_White.reset();
    m_Sprites.clear();
    m_Glyphs.clear();

    // Storage from glTexStorage2D can't be resized, so the old texture has to go first. The large
    // sprites stay, as their regions don't lie on the page.
    m_Page.Reset();
    Bind();
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, m_Side, m_Side);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Atlas::Bind() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Page.Id());
}
