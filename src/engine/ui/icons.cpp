/*
 * Turns the text of an icon list into sprites that paint themselves from an icon font. A line is
 * split into words, its glyph, colour and optional plate are looked up at once, and the result is
 * a sprite holding a paint callback. Unknown names therefore fail while parsing, whereas drawing
 * waits until a picture of some pixel size is wanted. The callbacks capture copies of what they
 * need, so they don't depend on the list staying alive.
 */
#include "engine/ui/icons.h"

#include "base/strings.h"
#include "engine/assets/assets.h"
#include "engine/log.h"
#include "engine/text/font.h"
#include "engine/text/font_face.h"
#include "engine/ui/theme.h"

#include <stdexcept>

namespace {

constexpr float IconSide = 64;
// The glyph's side as a share of the plate's height.
constexpr float GlyphShareOfPlate = 0.56f;

const FontFace& IconFace() {
    // Looked up once. A missing font is remembered as null, so later calls throw again without
    // another lookup.
    static const auto face = FontFace::Installed("MaterialIcons-Regular.ttf");
    if (!face) throw std::runtime_error("the icon font isn't installed (fonts-material-design-icons-iconfont)");
    return *face;
}

/// The font has a ligature for each icon's name.
std::optional<uint32_t> FindIconGlyph(std::string_view name) {
    const std::vector<RunGlyph> glyphs = IconFace().Shape(name, true);
    // A known name shapes into a single glyph. A one-letter name would do so without being an
    // icon, hence the length test.
    return glyphs.size() == 1 && name.size() > 1 ? std::optional(glyphs[0].id) : std::nullopt;
}

/// Draws the glyph's square, `side` pixels wide, in the middle of the picture, shading from `top` to `bottom`.
void DrawIconGlyph(Bitmap& picture, uint32_t glyph, int side, Color top, Color bottom, int drop = 0) {
    GlyphImage image = IconFace().Draw(glyph, float(side), 0, 0, false);
    for (int y = 0; y < image.bitmap.Size.y; ++y) {
        const Color color = Lerp(top, bottom, float(y) / float(image.bitmap.Size.y));
        const glm::u8vec4 ink(ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b), 0);
        for (int x = 0; x < image.bitmap.Size.x; ++x) {
            glm::u8vec4& pixel = image.bitmap.At(x, y);
            // The glyph's alpha is its coverage. Scaling it by the colour's alpha lets the same
            // code draw both solid glyphs and faint shadows.
            pixel = {ink.r, ink.g, ink.b, uint8_t(float(pixel.a) * color.a)};
        }
    }
    // The baseline lies on the square's lower edge. With a side of 36 in a picture of 64 by 64 the
    // square starts at 14, and a glyph with a bearing of 30 starts at row 14 + 36 - 30 = 20.
    picture.Blend(image.bitmap, (picture.Size - side) / 2 + glm::ivec2(image.bearing.x, side - image.bearing.y + drop));
}

std::shared_ptr<Sprite> MakeBareIcon(std::string name, uint32_t glyph, Color color) {
    const Color top = Lerp(color, Color::White, 0.35f);
    return std::make_shared<Sprite>(std::move(name), Vec2(IconSide), Vec4(), [=](glm::ivec2 pixels) {
        Bitmap picture(pixels);
        DrawIconGlyph(picture, glyph, pixels.y, top, color);
        return picture;
    });
}

std::shared_ptr<Sprite> MakePlatedIcon(std::string name, uint32_t glyph, Color color, std::shared_ptr<Sprite> plate) {
    const Color shadow = Lerp(color, Color::Black, 0.7f).WithAlpha(0.55f);
    const Color bottom = Lerp(color, Color::White, 0.8f);
    return std::make_shared<Sprite>(std::move(name), plate->Size(), Vec4(), [=](glm::ivec2 pixels) {
        Bitmap picture = plate->Paint(pixels);
        // An even margin keeps the glyph in the very middle.
        const int side = pixels.y - 2 * int(std::lround(float(pixels.y) * (1 - GlyphShareOfPlate) / 2));
        // The shadow goes first, so that the glyph covers all but its lower rim. At 64 pixels the
        // margin is 14 and the side 36; the drop is 64 / 36 = 1, and smaller pictures still get
        // one pixel.
        DrawIconGlyph(picture, glyph, side, shadow, shadow, std::max(1, pixels.y / 36));
        DrawIconGlyph(picture, glyph, side, Color::White, bottom);
        return picture;
    });
}

std::shared_ptr<Sprite> MakeListedIcon(const std::vector<std::string>& words, const Theme& theme) {
    if (words.size() < 2 || words.size() > 4) throw std::runtime_error("expected: name glyph [colour [plate]]");

    const std::optional<uint32_t> glyph = FindIconGlyph(words[1]);
    if (!glyph) throw std::runtime_error("unknown glyph '" + words[1] + "'");
    // Without a third word the colour is white, so the error below can't read a word that isn't
    // there.
    const std::optional<Color> color = words.size() > 2 ? theme.FindColor(words[2]) : Color::White;
    if (!color) throw std::runtime_error("unknown colour '" + words[2] + "'");
    if (words.size() < 4) return MakeBareIcon(words[0], *glyph, *color);

    std::shared_ptr<Sprite> plate = theme.MakeSprite("plate_" + words[3], *color);
    if (!plate) throw std::runtime_error("unknown plate '" + words[3] + "'");
    return MakePlatedIcon(words[0], *glyph, *color, std::move(plate));
}

const AssetLoader<IconList> IconListLoader({".icons"},
                                           [](const AssetFile& file) { return IconList::Parse(file.Bytes); });

}  // namespace

std::shared_ptr<IconList> IconList::Parse(std::string_view text) {
    const auto theme = Theme::Current();
    auto list = std::make_shared<IconList>();
    int number = 0;
    for (const std::string& line : SplitLines(text)) {
        // Counted before blank lines and comments are skipped, so that errors name the line as an
        // editor shows it.
        ++number;
        const std::vector<std::string> words = SplitAny(line, AsciiBlanks, EmptyParts::Skip);
        if (words.empty() || words[0].starts_with('#')) continue;

        try {
            // Keys are in lower case, so names that differ just in case count as duplicates.
            if (!list->m_Sprites.emplace(ToLowerAscii(words[0]), MakeListedIcon(words, *theme)).second) {
                throw std::runtime_error("'" + words[0] + "' is listed twice");
            }
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(fmt::format("line {}: {}", number, error.what()));
        }
    }
    return list;
}

std::shared_ptr<Sprite> IconList::Find(std::string_view name) const {
    const auto found = m_Sprites.find(ToLowerAscii(name));
    return found == m_Sprites.end() ? nullptr : found->second;
}

std::shared_ptr<Sprite> IconList::Glyph(std::string_view name) {
    // Unlike the names in a list, this one reaches the font with its case unchanged.
    const std::optional<uint32_t> glyph = FindIconGlyph(name);
    return glyph ? MakeBareIcon("glyph:" + std::string(name), *glyph, Color::White) : nullptr;
}
