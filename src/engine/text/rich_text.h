#pragma once

#include "base/color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What the tags around a stretch of text ask for.
struct TextMarkup {
    std::optional<Color> color;
    /// 0 for the text's own size.
    float size = 0;
    bool bold = false;
};

/// A stretch of the source between two tags, in bytes.
struct TextSpan {
    size_t begin = 0;
    size_t end = 0;
    TextMarkup markup;
};

/// Reads nested `<color=…>`, `<size=…>` and `<b>` tags. One left open runs to the end. Anything else in angle
/// brackets, a bad value and a closing tag without its opening one are ordinary text.
std::vector<TextSpan> ParseRichText(std::string_view source);

/// The text as the player reads it.
std::string StripRichText(std::string_view source);

/// Text from outside (a player's name) made safe to put into a rich-text format: its tags read as what they are.
std::string EscapeRichText(std::string_view source);
