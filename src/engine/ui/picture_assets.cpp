// How sprites, textures and fonts are loaded by name.

#include "engine/ui/picture_assets.h"

#include "base/strings.h"
#include "engine/assets/assets.h"
#include "engine/log.h"
#include "engine/scene/jobs.h"
#include "engine/text/font.h"
#include "engine/ui/icons.h"
#include "engine/ui/sprite.h"
#include "engine/ui/theme.h"

#include <algorithm>
#include <filesystem>
#include <optional>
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

/// The large pictures decoded last, by source, file and stamp: a window's backdrop or portraits are given back when
/// the window closes, and reading and decoding them again when the window opens again would cost several frames. The
/// stamp tells a file changed under the same name (a bundle patched) without reading it.
class DecodedPictures {
public:
    static DecodedPictures& Get() {
        static DecodedPictures pictures;
        return pictures;
    }

    /// The picture kept of that file, if its content is the one decoded. A drawing's pixels are for textures only: a
    /// sprite of a drawing stays a drawing.
    std::optional<Bitmap> Find(const AssetSource& source, const std::string& path, bool forSprite) {
        const std::optional<FileStamp> stamp = source.Stamp(path);
        if (!stamp) return std::nullopt;
        const auto isIt = [&](const Decoded& decoded) {
            return decoded.Stamp == *stamp && decoded.Path == path && decoded.Source == source.Name() &&
                   !(forSprite && decoded.IsDrawing);
        };
        const auto found = std::ranges::find_if(m_Decoded, isIt);
        if (found == m_Decoded.end()) return std::nullopt;
        std::rotate(m_Decoded.begin(), found, found + 1);
        return m_Decoded.front().Picture;
    }

    Bitmap Decode(const AssetFile& file) {
        Bitmap bitmap = Bitmap::Decode(file.Bytes);
        const std::optional<FileStamp> stamp = file.Source.Stamp(file.Path);
        if (stamp && int64_t(bitmap.Size.x) * bitmap.Size.y >= SmallestKept)
            Keep({file.Source.Name(), file.Path, *stamp, Bitmap::IsSvg(file.Bytes), bitmap});
        return bitmap;
    }

    struct Decoded {
        std::string Source;
        std::string Path;
        FileStamp Stamp;
        bool IsDrawing = false;
        Bitmap Picture;
    };

    /// Whether it keeps the picture of that content of the file.
    bool Holds(const AssetSource& source, const std::string& path, const FileStamp& stamp) const {
        return std::ranges::any_of(m_Decoded, [&](const Decoded& decoded) {
            return decoded.Stamp == stamp && decoded.Path == path && decoded.Source == source.Name();
        });
    }

    /// In front; the oldest go past `KeptPixels`. Of any size: one decoded ahead is wanted soon.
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

private:
    /// Smaller pictures are decoded again: they take less than a millisecond.
    static constexpr int64_t SmallestKept = 256 * 256;
    /// The pixels of ten full-screen backdrops.
    static constexpr int64_t KeptPixels = 10 * 1600 * 900;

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

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

/// A picture kept decoded needs no reading.
std::shared_ptr<Texture> RecallTexture(const AssetSource& source, const std::string& path) {
    std::optional<Bitmap> kept = DecodedPictures::Get().Find(source, path, false);
    return kept ? std::make_shared<Texture>(StemOf(path), std::move(*kept)) : nullptr;
}

std::shared_ptr<Sprite> RecallSprite(const AssetSource& source, const std::string& path) {
    std::optional<Bitmap> kept = DecodedPictures::Get().Find(source, path, true);
    return kept ? Sprite::FromTexture(MakeShared<Texture>(StemOf(path), std::move(*kept))).Std() : nullptr;
}

std::shared_ptr<Texture> LoadTexture(const AssetFile& file) {
    return std::make_shared<Texture>(file.Name, DecodedPictures::Get().Decode(file));
}

const AssetLoader<Sprite> SpriteLoader(
    PictureExtensions, LoadSprite, [] { return Sprite::Placeholder("Placeholder").Std(); }, ProvideSprite,
    RecallSprite);

const AssetLoader<Texture> TextureLoader(
    PictureExtensions, LoadTexture, [] { return Texture::Placeholder("Placeholder").Std(); }, ProvideTexture,
    RecallTexture);

const AssetLoader<Font> FontLoader(
    {".ttf", ".otf", ".font"}, LoadFont, [] { return Font::Installed().Std(); }, ProvideFont);

}  // namespace

void DecodePictureAhead(std::shared_ptr<const AssetSource> source, std::string path, std::function<void(bool)> then) {
    const auto tell = [then = std::move(then)](bool kept) {
        if (then) then(kept);
    };
    // Stamped before it is read: a file patched meanwhile then no longer matches what is kept, and is decoded anew.
    const std::optional<FileStamp> stamp = source->Stamp(path);
    if (!stamp) return tell(false);
    if (DecodedPictures::Get().Holds(*source, path, *stamp)) return tell(true);
    RunOnWorker([source, path] {
        const std::string bytes = source->Read(path);
        return std::pair(Bitmap::Decode(bytes), Bitmap::IsSvg(bytes));
    })
        .Then(
            [source, path, stamp = *stamp, tell](std::pair<Bitmap, bool> decoded) {
                DecodedPictures::Get().Keep({source->Name(), path, stamp, decoded.second, std::move(decoded.first)});
                tell(true);
            },
            [tell](std::exception_ptr) { tell(false); });
}
