#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ScrollRect;
class Text;

// How a story line is typed without breaking its colour markup: the whole line is laid out invisible from the start,
// so that it never reflows, and each visible character in turn is wrapped in its own colour.
namespace ScenarioTyping {

/// A run of visible characters, counted without any tag, from `Start` up to but not including `End`.
struct ColourRun {
    size_t Start = 0;
    size_t End = 0;
    std::string Colour;  ///< Six hex digits.
};

/// The colour runs of a line. A colour that is not six digits long is `ownColour`, the label's own.
std::vector<ColourRun> CreateIndexColorDic(std::string_view line, std::string_view ownColour);

/// The colour of one visible character: that of the first run that holds it, else `ownColour`.
std::string GetSelectColorValue(const std::vector<ColourRun>& runs, size_t index, std::string_view ownColour);

/// The line without its colour tags, inside one transparent colour tag.
std::string Hidden(std::string_view line);

/// How long a line types: every character of it, markup included, takes `secondsPerCharacter`. Characters, not bytes.
float TypingDuration(std::string_view line, float secondsPerCharacter);

/// The wait after each visible character of a line that types in `duration`: the duration spread over the characters of
/// its hidden form, so the markup's share of the time is spent too.
float SecondsPerStep(std::string_view line, float duration);

/// What the label shows after each visible character. `ownColour` is six hex digits, optionally with two of alpha.
/// `cursors`, when given, receives for each step the typing's place in that text (bytes, markup included).
std::vector<std::string> Steps(std::string_view line, std::string_view ownColour,
                               std::vector<size_t>* cursors = nullptr);

/// The width of one character at a font size.
using Advance = std::function<float(char32_t character, int size)>;

/// For each line of a centred label: where it ends, counted in characters other than spaces and tabs across all lines,
/// and how far it moves right to stand in the middle of `rectWidth`. Only size tags change the width; a character
/// outside them is as wide as at the larger of `fontSize` and the text's last size tag.
std::vector<std::pair<int, float>> CenterLineShifts(std::string_view text, float rectWidth, int fontSize,
                                                    const Advance& advance);

/// The text with a line break wherever a line, measured at `size`, reaches `rectWidth`: after the character that
/// reaches it, or after a space when the next word would. Markup takes no room.
std::string InsertLineBreaks(std::string_view text, float rectWidth, int size, const Advance& advance);

/// Scrolls the view of a typing label so that the line the cursor has reached stays in sight; the view starts at the
/// top. `cursor` is the typing's place in the label's text, in bytes with the markup.
void AutoScrollText(Text& label, ScrollRect& scroll, size_t cursor);

}  // namespace ScenarioTyping
