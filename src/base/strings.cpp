/*
 * Trims, splits, joins and changes the case of text byte by byte. Splitting by one separator or by
 * a set of them shares the loop in SplitWhere and differs only in how the next separator is found;
 * SplitLines and Replace are built on top. Trimming returns views, whereas splitting returns
 * copies that outlive the text.
 */
#include "base/strings.h"

#include <algorithm>

namespace {

// ASCII cases differ only in bit 0x20: 'A' is 0x41 and 'a' is 0x61. Without the letter test, '['
// would turn into '{'.
char LowerAsciiLetter(char c) { return IsAsciiLetter(c) ? char(c | 0x20) : c; }

/// `find` gives the offset of the next separator from an offset on.
template <class Find>
std::vector<std::string> SplitWhere(std::string_view text, size_t separatorSize, EmptyParts empty, Find find) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        // An empty separator would match at `start` forever without advancing, so it is never
        // searched for and the whole text becomes one part.
        const size_t end = separatorSize > 0 ? find(start) : text.npos;
        // For the last part `end` is npos, and substr cuts the oversized length to what is left.
        const std::string_view part = text.substr(start, end - start);
        if (empty == EmptyParts::Keep || !part.empty()) parts.emplace_back(part);
        if (end == text.npos) return parts;
        // May land exactly on the end of the text, which substr allows: "a," gives "a" and an
        // empty part.
        start = end + separatorSize;
    }
}

}  // namespace

std::string_view Trim(std::string_view text, std::string_view characters) {
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string_view TrimStart(std::string_view text, std::string_view characters) {
    // If every character is trimmed the search gives npos, and substr would throw without the cap.
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view TrimEnd(std::string_view text, std::string_view characters) {
    // If every character is trimmed, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty) {
    return Split(text, std::string_view(&separator, 1), empty);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty) {
    return SplitWhere(text, separator.size(), empty, [&](size_t start) { return text.find(separator, start); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyParts empty) {
    return SplitWhere(text, 1, empty, [&](size_t start) { return text.find_first_of(separators, start); });
}

std::vector<std::string> SplitLines(std::string_view text) {
    // CR LF is reduced to LF first, as it would otherwise count as two breaks with an empty line
    // between.
    auto lines = SplitAny(Replace(text, "\r\n", "\n"), "\r\n");
    // "a\n" splits into "a" and an empty part that is no line. Empty parts are kept, so back()
    // always exists; an empty text ends up with no lines.
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // Matches are taken from left to right and inserted text is not searched again: replacing "aa"
    // with "b" in "aaa" gives "ba".
    return Join(Split(text, from), to);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, LowerAsciiLetter, LowerAsciiLetter);
}

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = LowerAsciiLetter(c);
    return result;
}

std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = IsAsciiLetter(c) ? char(c & ~0x20) : c;
    return result;
}
