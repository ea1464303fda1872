#pragma once

#include "base/geometry.h"
#include "engine/render/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// One glyph of a shaped run, measured in ems.
struct RunGlyph {
    uint32_t id = 0;
    /// The byte offset of its character in the run.
    uint32_t cluster = 0;
    float advance = 0;
    Vec2 offset;
};

/// White pixels whose alpha is the glyph's coverage.
struct GlyphImage {
    Bitmap bitmap;
    /// From the pen position to the top left corner, y up.
    glm::ivec2 bearing;
};

/// One typeface of a font file. It shapes text and draws glyphs.
class FontFace {
public:
    ~FontFace();

    /// From a collection, the face of that family, else the first. Both throw std::runtime_error for a damaged font.
    static std::shared_ptr<FontFace> Open(const std::filesystem::path& file, std::string_view family = {});
    static std::shared_ptr<FontFace> FromBytes(std::string_view bytes);

    /// The installed font file of that name, looked for in the user's and the system's XDG font folders. Null if none.
    static std::shared_ptr<FontFace> Installed(std::string_view fileName, std::string_view family = {});

    /// Unique for the life of the process.
    uint32_t Id() const { return m_Id; }
    bool Has(char32_t character) const;

    /// Left to right. Without ligatures, every character keeps a glyph of its own.
    std::vector<RunGlyph> Shape(std::string_view text, bool ligatures = false) const;

    /// The box around the glyph's ink, in ems from the pen position.
    Rect InkBox(uint32_t glyph) const;

    /// The glyph at `pixelsPerEm`, moved right by a fraction of a pixel and fattened by `outline` pixels.
    GlyphImage Draw(uint32_t glyph, float pixelsPerEm, float shift = 0, float outline = 0, bool hinted = true) const;

private:
    struct Handles;

    FontFace(std::unique_ptr<Handles> handles, std::string_view family);

    std::unique_ptr<Handles> m_Handles;
    uint32_t m_Id;
};
