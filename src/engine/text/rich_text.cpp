/*
 * Splits text with tags into spans of plain text and the markup that applies to each.
 * `ParseRichText` finds the brackets and `OpenTags` decides whether what they hold is a tag,
 * keeping the state of the open ones. Spans hold offsets into the source, not copies, and leave
 * out only the tags that were accepted.
 */
#include "engine/text/rich_text.h"

#include "base/strings.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr float LargestTagSize = 500;

// Colours, sizes and bold are tracked apart, so tags of different kinds may close in any order.
class OpenTags {
public:
    /// `tag` is what stands between the brackets. False if it is no tag.
    bool Apply(std::string_view tag) {
        if (tag == "/color") return Pop(m_Colors);
        if (tag == "/size") return Pop(m_Sizes);
        if (tag == "/b" && m_BoldDepth > 0) {
            --m_BoldDepth;
            return true;
        }
        if (tag == "b") {
            ++m_BoldDepth;
            return true;
        }
        if (tag.starts_with("color=")) return PushColor(Trim(tag.substr(6), "\"' "));
        if (tag.starts_with("size=")) return PushSize(Trim(tag.substr(5), "\"' "));
        return false;
    }

    TextMarkup Markup() const {
        // The innermost open tag of each kind wins.
        return {m_Colors.empty() ? std::nullopt : std::optional(m_Colors.back()), m_Sizes.empty() ? 0 : m_Sizes.back(),
                m_BoldDepth > 0};
    }

private:
    static bool Pop(auto& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    bool PushColor(std::string_view value) {
        const std::optional<Color> color = Color::Parse(value);
        if (color) m_Colors.push_back(*color);
        return color.has_value();
    }

    bool PushSize(std::string_view value) {
        float size = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The whole value must be a number, so "12px" is refused; the negated comparison refuses
        // NaN too.
        if (error != std::errc() || end != value.data() + value.size() || !(size >= 0)) return false;
        // At least 1, because 0 in the markup means the text's own size.
        m_Sizes.push_back(std::clamp(size, 1.0f, LargestTagSize));
        return true;
    }

    std::vector<Color> m_Colors;
    std::vector<float> m_Sizes;
    int m_BoldDepth = 0;
};

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view source) {
    std::vector<TextSpan> spans;
    OpenTags tags;
    size_t begin = 0;
    for (size_t open = source.find('<'); open != source.npos; open = source.find('<', open + 1)) {
        const size_t close = source.find_first_of("<>", open + 1);
        if (close == source.npos) break;

        // Read before `Apply` changes it, since the text in front of the tag has the old markup.
        // In "a<b>c" the spans are 0 to 1 plain and 4 to 5 bold.
        const TextMarkup before = tags.Markup();
        // A refused tag leaves `begin` alone, so its characters stay in the current span. In "1 <
        // 2 <b>" the first bracket meets another '<' and the search goes on from there.
        if (source[close] == '<' || !tags.Apply(source.substr(open + 1, close - open - 1))) continue;
        if (open > begin) spans.push_back({begin, open, before});
        begin = close + 1;
    }
    if (begin < source.size()) spans.push_back({begin, source.size(), tags.Markup()});
    return spans;
}

std::string StripRichText(std::string_view source) {
    std::string text;
    for (const TextSpan& span : ParseRichText(source)) text += source.substr(span.begin, span.end - span.begin);
    return text;
}

std::string EscapeRichText(std::string_view source) {
    // A word joiner after each '<' turns a tag into ordinary text and draws nothing.
    std::string text;
    // A '<' at the very end gets its joiner too, so text appended later can't complete a tag.
    for (const char c : source) {
        text += c;
        if (c == '<') text += "\u2060";
    }
    return text;
}
