/*
 * Picks a font face for each character, from a font's own face to ever more general fallbacks. A
 * `Font` comes either from the installed Noto Sans CJK or from the bytes of a file. Both may leave
 * it without a face, and `FaceFor` then goes on to the installed fonts. The installed fonts and
 * the last-resort faces are static, so they are opened on first use and kept.
 */
#include "engine/text/font.h"

#include "engine/log.h"
#include "engine/text/font_face.h"

#include <array>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

std::shared_ptr<FontFace> OpenNotoSansCjk(const std::string& weight, FontRegion region) {
    constexpr std::array Families = {"KR", "JP", "SC", "TC"};
    constexpr std::array FileParts = {"kr", "jp", "sc", "tc"};
    const std::string family = std::string("Noto Sans CJK ") + Families.at(size_t(region));

    // A system may have the collection, which holds every region in one file and needs the family
    // name to pick one, or a separate file for each region. For Korea in bold these are
    // "NotoSansCJK-Bold.ttc" and "NotoSansCJKkr-Bold.otf".
    if (auto face = FontFace::Installed("NotoSansCJK-" + weight + ".ttc", family)) return face;
    if (auto face = FontFace::Installed(fmt::format("NotoSansCJK{}-{}.otf", FileParts.at(size_t(region)), weight))) {
        return face;
    }
    Log::Error("The font {} {} isn't installed (on Debian it is in fonts-noto-cjk)", family, weight);
    return nullptr;
}

/// Whatever the machine has for the odd character in a chat message or a name.
const std::vector<std::shared_ptr<FontFace>>& LastResortFaces() {
    static const auto faces = [] {
        std::vector<std::shared_ptr<FontFace>> found;
        for (const char* file : {"NotoSans-Regular.ttf", "NotoSansSymbols2-Regular.ttf", "DejaVuSans.ttf"}) {
            if (auto face = FontFace::Installed(file)) found.push_back(std::move(face));
        }
        return found;
    }();
    return faces;
}

}  // namespace

Font::Font(std::string name, std::shared_ptr<FontFace> face, FontWeight weight, FontRegion region)
    : m_Name(std::move(name)), m_Face(std::move(face)), m_Weight(weight), m_Region(region) {}

Shared<Font> Font::Installed(FontWeight weight, FontRegion region) {
    static std::map<std::pair<FontWeight, FontRegion>, Shared<Font>> fonts;
    Shared<Font>& font = fonts[{weight, region}];
    // A font without a face is stored too, so a failed search isn't repeated and its error is
    // logged once for each weight and region.
    if (!font) {
        const std::string name = weight == FontWeight::Bold ? "Bold" : "Regular";
        font = MakeShared<Font>(name, OpenNotoSansCjk(name, region), weight, region);
    }
    return font;
}

Shared<Font> Font::Decode(std::string name, std::string_view bytes) {
    std::shared_ptr<FontFace> face;
    try {
        face = FontFace::FromBytes(bytes);
    } catch (const std::runtime_error& error) {
        Log::Error("Can't read the font {}: {}", name, error.what());
    }
    return MakeShared<Font>(std::move(name), std::move(face), FontWeight::Regular, FontRegion::Korea);
}

const FontFace* Font::FaceFor(char32_t character) const {
    if (m_Face && m_Face->Has(character)) return m_Face.get();

    // For a font that is itself an installed one this is the same face again, which costs only a
    // second lookup.
    const FontFace* installed = Installed(m_Weight, m_Region)->m_Face.get();
    if (installed && installed->Has(character)) return installed;

    for (const auto& face : LastResortFaces()) {
        if (face->Has(character)) return face.get();
    }
    // Nobody has the character, so the main face is returned to draw its own sign for a missing
    // glyph.
    return m_Face ? m_Face.get() : installed;
}
