#pragma once

#include "base/geometry.h"
#include "engine/text/font.h"
#include "engine/text/rich_text.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct ShapedGlyph {
    const FontFace* face = nullptr;
    uint32_t id = 0;
    /// The byte offset of its character in the source, tags included.
    size_t source = 0;
    /// In ems.
    float advance = 0;
    Vec2 offset;
    TextMarkup markup;
    bool isBlank = false;
    bool endsLine = false;
    bool mayBreakBefore = false;

    float Size(float fontSize) const { return markup.size > 0 ? markup.size : fontSize; }
};

/// Turns text into glyphs. This is the costly step, and it depends on neither the size nor the width.
/// The glyphs refer to the font, which must outlive them.
std::vector<ShapedGlyph> ShapeText(std::string_view source, const Font& font, bool rich);

struct TextLine {
    /// Its glyphs, with the blanks and the line break that end it.
    size_t first = 0;
    size_t end = 0;
    /// Without trailing blanks.
    float width = 0;
    /// Downwards from the top of the first line.
    float top = 0;
    float height = 0;

    /// Puts the middle of capitals and of Han characters in the middle of the line.
    float Baseline() const { return top + height * 0.792f; }
};

/// A line's height for each unit of font size.
inline constexpr float LineHeightFactor = 1.3f;

struct TextBlock {
    /// Never empty: an empty text has one empty line.
    std::vector<TextLine> lines;
    Vec2 size;
    /// A word was too long for a line of its own.
    bool splitsWord = false;
};

/// Breaks lines where the text says so and where they would pass `maxWidth`: between words if possible.
TextBlock BreakLines(const std::vector<ShapedGlyph>& glyphs, float fontSize, float lineSpacing, float maxWidth);
