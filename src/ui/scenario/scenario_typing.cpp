/*
 * Turns a story line into the successive texts a label shows while it is typed, and also centres,
 * breaks and scrolls label text. For typing, the colour tags are first read into runs measured in
 * visible characters and then stripped. The rest is put inside one transparent tag and walked
 * character by character, each looked up by its visible index and wrapped in its colour. This
 * works because both walks skip tags and count characters alike. The layout helpers keep no state
 * between calls and do not depend on the typing.
 */
#include "ui/scenario/scenario_typing.h"

#include "base/strings.h"
#include "base/unicode.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>

namespace ScenarioTyping {

namespace {

constexpr std::string_view HiddenOpen = "<color=#ffffff00>";
constexpr std::string_view ColourClose = "</color>";

/// The bytes of the UTF-8 character that begins at `at`.
size_t CharacterLength(std::string_view text, size_t at) {
    // The high bits of the first byte give the length: 0xE3 shifted right by 4 is 0xE, so three
    // bytes. A byte that cannot begin a character counts as one, and a character cut off by the
    // end of the text is clamped to what is left. `at` must lie inside the text.
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 1;
    return std::min(length, text.size() - at);
}

bool StartsWithIgnoreCase(std::string_view text, size_t at, std::string_view prefix) {
    // The length test comes first because `substr` throws when `at` lies past the end.
    return at + prefix.size() <= text.size() && EqualsIgnoreCase(text.substr(at, prefix.size()), prefix);
}

}  // namespace

// In a line of five letters with the second and third inside a colour tag, the run has Start 1 and
// End 3.
std::vector<ColourRun> CreateIndexColorDic(std::string_view line, std::string_view ownColour) {
    static const std::regex SizeTags("<size=(\\d+)>|</size>", std::regex::icase);
    static const std::regex ColourOpen("^<color=#([0-9a-z]+)>", std::regex::icase);
    const std::string text = std::regex_replace(std::string(line), SizeTags, "");

    std::vector<ColourRun> runs;
    std::vector<size_t> open;  // indexes into `runs` of the runs not closed yet
    size_t visible = 0;
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '<') {
            ++visible;
            at += CharacterLength(text, at);
            continue;
        }
        const size_t close = text.find('>', at);
        // A `<` that is never closed ends the scan, and runs still open at that point stay empty.
        if (close == std::string::npos) break;
        const std::string tag = text.substr(at, close - at + 1);
        std::smatch match;
        if (std::regex_search(tag, match, ColourOpen)) {
            const std::string colour = match[1].str();
            // The run starts empty and gets its end at the closing tag, so a colour left unclosed
            // holds no character. An eight-digit colour, with alpha, also falls back to the
            // label's own.
            runs.push_back({visible, visible, colour.size() == 6 ? colour : std::string(ownColour.substr(0, 6))});
            open.push_back(runs.size() - 1);
        } else if (EqualsIgnoreCase(tag, ColourClose) && !open.empty()) {
            // Tags nest, so a closing tag ends the run that was opened last.
            runs[open.back()].End = visible;
            open.pop_back();
        }
        at = close + 1;
    }
    return runs;
}

std::string GetSelectColorValue(const std::vector<ColourRun>& runs, size_t index, std::string_view ownColour) {
    // Runs stand in the order in which their tags open, so where colours nest the outer one is
    // found first and wins.
    for (const ColourRun& run : runs)
        if (run.Start <= index && index < run.End) return run.Colour;
    return std::string(ownColour.substr(0, 6));
}

std::string Hidden(std::string_view line) {
    // An inner colour tag would override the transparent one and show text that is not typed yet.
    // Size tags stay, as they decide the layout.
    static const std::regex ColourTags("<color(?:[=#0-9a-z]+)?>|</color>", std::regex::icase);
    return std::string(HiddenOpen) + std::regex_replace(std::string(line), ColourTags, "") + std::string(ColourClose);
}

float TypingDuration(std::string_view line, float secondsPerCharacter) {
    return static_cast<float>(CodePointCount(line)) * secondsPerCharacter;
}

float SecondsPerStep(std::string_view line, float duration) {
    // The hidden form has 25 characters of its own, 17 in the opening tag and 8 in the closing
    // one, so the divisor is not zero even for an empty line.
    return duration / static_cast<float>(CodePointCount(Hidden(line)));
}

std::vector<std::string> Steps(std::string_view line, std::string_view ownColour, std::vector<size_t>* cursors) {
    const std::vector<ColourRun> runs = CreateIndexColorDic(line, ownColour);
    const std::string alpha = ownColour.size() >= 8 ? std::string(ownColour.substr(6, 2)) : "ff";
    std::string builder = Hidden(line);
    std::vector<std::string> steps;
    // Although this starts as the label's own colour, the first character still gets a new run,
    // because no closing colour tag stands before it.
    std::string current(ownColour.substr(0, 6));
    size_t visible = 0;
    bool inTag = false;
    for (size_t cursor = 0; cursor < builder.size();) {
        const char c = builder[cursor];
        if (inTag || c == '<') {
            inTag = c != '>';
            ++cursor;
            continue;
        }
        const size_t length = CharacterLength(builder, cursor);
        const std::string character = builder.substr(cursor, length);
        const std::string previous = current;
        current = GetSelectColorValue(runs, visible++, ownColour);
        // The character leaves the hidden text before it comes back coloured, so the text never
        // holds it twice. Joining needs the previous run to end exactly here: a size tag in
        // between forces a new run even in the same colour, so that colour tags do not straddle
        // it.
        builder.erase(cursor, length);
        if (EqualsIgnoreCase(current, previous) && cursor >= ColourClose.size() &&
            StartsWithIgnoreCase(builder, cursor - ColourClose.size(), ColourClose)) {
            // The same colour as the character before: it joins that one's run.
            builder.insert(cursor - ColourClose.size(), character);
            cursor += length;
        } else {
            const std::string run = "<color=#" + current + alpha + ">" + character + std::string(ColourClose);
            builder.insert(cursor, run);
            // The cursor now stands after the run's closing tag, at the next hidden character.
            cursor += run.size();
        }
        steps.push_back(builder);
        // Where the typed character's run ends in the text, which is what keeps the line in view.
        if (cursors) cursors->push_back(cursor - length);
    }
    return steps;
}

}  // namespace ScenarioTyping

namespace ScenarioTyping {
namespace {

/// Every tag but those whose name begins with "s", as the centring keeps the size tags.
std::string WithoutOtherTags(std::string text) {
    static const std::regex other("<(?!/s|s).*?>");
    // A pass that changes anything shortens the text, so the loop ends.
    for (std::string next; (next = std::regex_replace(text, other, "")) != text;) text = std::move(next);
    return text;
}

/// The size that a size tag names, or -1 for any other tag.
int SizeTagValue(std::string_view tag) {
    static const std::regex size("<size=(\\d+)>");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(tag.begin(), tag.end(), match, size)) return -1;
    return std::atoi(match[1].str().c_str());
}

/// The length of the tag at `offset`, or 0 where no tag starts.
size_t TagLength(std::string_view text, size_t offset) {
    if (text[offset] != '<') return 0;
    const size_t close = text.find('>', offset);
    // An unclosed `<` also gives 0 and is then measured as an ordinary character.
    return close == std::string_view::npos ? 0 : close - offset + 1;
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::pair<int, float>> CenterLineShifts(std::string_view source, float rectWidth, int fontSize,
                                                    const Advance& advance) {
    const std::string text = WithoutOtherTags(std::string(source));
    int lastSize = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const size_t length = TagLength(text, i)) {
            if (const int size = SizeTagValue(std::string_view(text).substr(i, length)); size >= 0) lastSize = size;
            i += length - 1;
        }
    }
    const int plainSize = std::max(fontSize, lastSize);

    std::vector<std::pair<int, float>> lines;
    int count = 0;
    int rangeSize = -1;  // inside a size tag's range
    float width = 0;
    // With a width of 100 and characters 10 wide, "ab" over "c" gives (2, 40) and then (3, 45):
    // the count runs on across lines while the width starts again. A line wider than the rectangle
    // gets a negative shift.
    const auto endLine = [&] { lines.emplace_back(count, rectWidth / 2 - width / 2); };
    for (size_t offset = 0; offset < text.size();) {
        if (const size_t length = TagLength(text, offset)) {
            const std::string_view tag = std::string_view(text).substr(offset, length);
            if (const int size = SizeTagValue(tag); size >= 0) rangeSize = size;
            // Sizes are not stacked: a closing tag returns to the plain size even inside an outer
            // size tag.
            if (tag == "</size>") rangeSize = -1;
            offset += length;
            continue;
        }
        const char32_t c = NextCodePoint(text, offset);
        if (c == '\n') {
            endLine();
            width = 0;
            continue;
        }
        width += advance(c, rangeSize >= 0 ? rangeSize : plainSize);
        if (!IsBlank(c)) ++count;
    }
    // The last line has no break to end it. Text that ends in a break gets one more, empty line,
    // shifted by half the width.
    if (!text.empty()) endLine();
    return lines;
}

std::string InsertLineBreaks(std::string_view text, float rectWidth, int size, const Advance& advance) {
    std::string result;
    float width = 0;
    bool inTag = false;
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        const char32_t c = NextCodePoint(text, offset);
        result.append(text.substr(start, offset - start));
        if (c == '<') inTag = true;
        if (c == '>') inTag = false;  // the closing mark itself takes room
        if (inTag) continue;
        if (c == '\n') {
            width = 0;
            continue;
        }
        width += advance(c, size);
        // With a width of 50 and characters 10 wide, the space in "ab cdef" brings the line to 30
        // and the word would bring it to 70, so the break goes after the space. The look-ahead
        // also counts the space or break that ends the word.
        float wanted = width;
        if (c == ' ') {
            // A word that would overflow goes to the next line whole.
            bool wordTag = false;
            for (size_t next = offset; next < text.size();) {
                const char32_t w = NextCodePoint(text, next);
                if (w == '<') wordTag = true;
                if (w == '>') wordTag = false;
                if (wordTag) continue;
                wanted += advance(w, size);
                if (w == ' ' || w == '\n') break;
            }
        }
        if (wanted >= rectWidth) {
            result += '\n';
            width = 0;
        }
    }
    return result;
}

void AutoScrollText(Text& label, ScrollRect& scroll, size_t cursor) {
    scroll.SetVerticalNormalizedPosition(1);
    const std::vector<size_t> lines = label.LineOffsets();
    if (lines.empty()) return;
    const float viewport = RectTransform::Of(scroll.GetNode())->Size().y;
    const float step = std::trunc(label.LineSpacing() * label.CaretRect(lines.front()).height);
    const float content = std::max(RectTransform::Of(label.GetNode())->Size().y, step * float(lines.size()));
    // A step of zero or less gives no usable line height, and the content height is a divisor
    // below. The view then stays at the top.
    if (step <= 0 || content <= 0) return;
    float sum = 0;
    std::optional<size_t> threshold;
    for (const size_t first : lines) {
        sum += step;
        // From the first line that fills the viewport on, each line is a threshold, and the last
        // one the cursor has reached sets the position. With a viewport of 100, a step of 30 and a
        // content of 180, reaching the fourth line gives 1 - 120 / 180, about 0.33, and the sixth
        // gives 0.
        if (sum >= viewport) threshold = first;
        if (threshold && cursor >= *threshold) scroll.SetVerticalNormalizedPosition(1 - sum / content);
    }
}

}  // namespace ScenarioTyping
