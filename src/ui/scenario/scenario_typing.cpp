#include "ui/scenario/scenario_typing.h"

#include "base/strings.h"

#include <regex>

namespace ScenarioTyping {

namespace {

constexpr std::string_view HiddenOpen = "<color=#ffffff00>";
constexpr std::string_view ColourClose = "</color>";

/// The bytes of the UTF-8 character that begins at `at`.
size_t CharacterLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 1;
    return std::min(length, text.size() - at);
}

bool StartsWithIgnoreCase(std::string_view text, size_t at, std::string_view prefix) {
    return at + prefix.size() <= text.size() && EqualsIgnoreCase(text.substr(at, prefix.size()), prefix);
}

}  // namespace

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
        if (close == std::string::npos) break;
        const std::string tag = text.substr(at, close - at + 1);
        std::smatch match;
        if (std::regex_search(tag, match, ColourOpen)) {
            const std::string colour = match[1].str();
            runs.push_back({visible, visible, colour.size() == 6 ? colour : std::string(ownColour.substr(0, 6))});
            open.push_back(runs.size() - 1);
        } else if (EqualsIgnoreCase(tag, ColourClose) && !open.empty()) {
            runs[open.back()].End = visible;
            open.pop_back();
        }
        at = close + 1;
    }
    return runs;
}

std::string GetSelectColorValue(const std::vector<ColourRun>& runs, size_t index, std::string_view ownColour) {
    for (const ColourRun& run : runs)
        if (run.Start <= index && index < run.End) return run.Colour;
    return std::string(ownColour.substr(0, 6));
}

std::string Hidden(std::string_view line) {
    static const std::regex ColourTags("<color(?:[=#0-9a-z]+)?>|</color>", std::regex::icase);
    return std::string(HiddenOpen) + std::regex_replace(std::string(line), ColourTags, "") + std::string(ColourClose);
}

std::vector<std::string> Steps(std::string_view line, std::string_view ownColour) {
    const std::vector<ColourRun> runs = CreateIndexColorDic(line, ownColour);
    const std::string alpha = ownColour.size() >= 8 ? std::string(ownColour.substr(6, 2)) : "ff";
    std::string builder = Hidden(line);
    std::vector<std::string> steps;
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
        builder.erase(cursor, length);
        if (EqualsIgnoreCase(current, previous) && cursor >= ColourClose.size() &&
            StartsWithIgnoreCase(builder, cursor - ColourClose.size(), ColourClose)) {
            // The same colour as the character before: it joins that one's run.
            builder.insert(cursor - ColourClose.size(), character);
            cursor += length;
        } else {
            const std::string run = "<color=#" + current + alpha + ">" + character + std::string(ColourClose);
            builder.insert(cursor, run);
            cursor += run.size();
        }
        steps.push_back(builder);
    }
    return steps;
}

}  // namespace ScenarioTyping
