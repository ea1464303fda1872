// How sprites, textures and fonts are loaded by name.

#include "base/strings.h"
#include "engine/assets/assets.h"
#include "engine/text/font.h"
#include "engine/ui/icons.h"
#include "engine/ui/sprite.h"
#include "engine/ui/theme.h"

#include <algorithm>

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

const AssetLoader<Sprite> SpriteLoader(
    PictureExtensions, [](const AssetFile& file) { return Sprite::Decode(file.Name, file.Bytes).Std(); },
    [] { return Sprite::Placeholder("Placeholder").Std(); }, ProvideSprite);

const AssetLoader<Texture> TextureLoader(
    PictureExtensions,
    [](const AssetFile& file) { return std::make_shared<Texture>(file.Name, Bitmap::Decode(file.Bytes)); },
    [] { return Texture::Placeholder("Placeholder").Std(); }, ProvideTexture);

const AssetLoader<Font> FontLoader(
    {".ttf", ".otf", ".font"}, LoadFont, [] { return Font::Installed().Std(); }, ProvideFont);

}  // namespace
