// How sprites, textures and fonts are loaded by name.

#include "base/strings.h"
#include "engine/assets/assets.h"
#include "engine/log.h"
#include "engine/text/font.h"
#include "engine/ui/icons.h"
#include "engine/ui/sprite.h"
#include "engine/ui/theme.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const std::vector<std::string> PictureExtensions = {".png", ".jpg", ".jpeg", ".svg"};

/// The sprites that are no files: bare glyphs, the theme's shapes and the lines of the icon lists.
std::shared_ptr<Sprite> ProvideSprite(std::string_view name) {
    constexpr std::string_view GlyphPrefix = "glyph:";
    if (name.starts_with(GlyphPrefix)) return IconList::Glyph(name.substr(GlyphPrefix.size()));
    if (auto sprite = Theme::Current()->MakeSprite(name)) return sprite;

    for (const std::string& path : Assets::Paths<IconList>()) {
        const Asset<IconList> list = Assets::Load<IconList>(path);
        if (auto sprite = list ? list->Find(name) : nullptr) return sprite;
    }
    return nullptr;
}

std::shared_ptr<Texture> ProvideTexture(std::string_view name) {
    const std::shared_ptr<Sprite> sprite = ProvideSprite(name);
    return sprite ? std::make_shared<Texture>(sprite->Name(), sprite->Paint(sprite->Size() * 2.0f)) : nullptr;
}

std::shared_ptr<Font> ProvideFont(std::string_view name) {
    if (name == "Regular") return Font::Installed(FontWeight::Regular).Std();
    if (name == "Bold") return Font::Installed(FontWeight::Bold).Std();
    return nullptr;
}

/// A ".font" file stands for an installed font, so that a language's bundle need not carry one: "Bold JP".
std::shared_ptr<Font> LoadFont(const AssetFile& file) {
    if (!file.Path.ends_with(".font")) return Font::Decode(file.Name, file.Bytes).Std();

    constexpr std::string_view Regions[] = {"KR", "JP", "SC", "TC"};
    const std::vector<std::string> words = SplitAny(file.Bytes, AsciiBlanks, EmptyParts::Skip);
    const std::shared_ptr<Font> font = words.size() == 2 ? ProvideFont(words[0]) : nullptr;
    const auto* region = font ? std::ranges::find(Regions, words[1]) : std::end(Regions);
    if (region == std::end(Regions)) throw std::runtime_error("expected Regular or Bold, then KR, JP, SC or TC");
    return Font::Installed(font->Weight(), FontRegion(region - Regions)).Std();
}

/// The large pictures decoded last, by file and content: a window's backdrop or portraits are given back when the
/// window closes, and drawing or decoding them again when the window opens again would cost several frames.
class DecodedPictures {
public:
    static DecodedPictures& Get() {
        static DecodedPictures pictures;
        return pictures;
    }

    Bitmap Decode(const AssetFile& file) {
        const auto isIt = [&](const Decoded& decoded) {
            return decoded.Path == file.Path && decoded.Bytes == file.Bytes;
        };
        if (const auto found = std::ranges::find_if(m_Decoded, isIt); found != m_Decoded.end()) {
            std::rotate(m_Decoded.begin(), found, found + 1);
            return m_Decoded.front().Picture;
        }
        Bitmap bitmap = Bitmap::Decode(file.Bytes);
        if (int64_t(bitmap.Size.x) * bitmap.Size.y >= SmallestKept) Keep({file.Path, file.Bytes, bitmap});
        return bitmap;
    }

private:
    struct Decoded {
        std::string Path;
        std::string Bytes;
        Bitmap Picture;
    };

    /// Smaller pictures are decoded again: they take less than a millisecond.
    static constexpr int64_t SmallestKept = 256 * 256;
    /// The pixels of ten full-screen backdrops.
    static constexpr int64_t KeptPixels = 10 * 1600 * 900;

    void Keep(Decoded decoded) {
        m_Decoded.insert(m_Decoded.begin(), std::move(decoded));
        int64_t pixels = 0;
        for (auto kept = m_Decoded.begin(); kept != m_Decoded.end(); ++kept) {
            pixels += int64_t(kept->Picture.Size.x) * kept->Picture.Size.y;
            if (pixels > KeptPixels && kept != m_Decoded.begin()) {
                m_Decoded.erase(kept, m_Decoded.end());
                return;
            }
        }
    }

    /// The latest first.
    std::vector<Decoded> m_Decoded;
};

/// A drawing stays a drawing, painted at the size at which it appears; other pictures are decoded at once.
std::shared_ptr<Sprite> LoadSprite(const AssetFile& file) {
    if (Bitmap::IsSvg(file.Bytes)) return Sprite::Decode(file.Name, file.Bytes).Std();
    try {
        return Sprite::FromTexture(MakeShared<Texture>(file.Name, DecodedPictures::Get().Decode(file))).Std();
    } catch (const std::runtime_error& error) {
        Log::Error("Can't read the image {}: {}", file.Name, error.what());
        return Sprite::Placeholder(file.Name).Std();
    }
}

const AssetLoader<Sprite> SpriteLoader(
    PictureExtensions, LoadSprite, [] { return Sprite::Placeholder("Placeholder").Std(); }, ProvideSprite);

const AssetLoader<Texture> TextureLoader(
    PictureExtensions,
    [](const AssetFile& file) { return std::make_shared<Texture>(file.Name, DecodedPictures::Get().Decode(file)); },
    [] { return Texture::Placeholder("Placeholder").Std(); }, ProvideTexture);

const AssetLoader<Font> FontLoader(
    {".ttf", ".otf", ".font"}, LoadFont, [] { return Font::Installed().Std(); }, ProvideFont);

}  // namespace
