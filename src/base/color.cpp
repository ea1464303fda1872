/*
 * Converts colours to and from text and bytes. Parse yields either a full colour or nothing, and
 * both hex writers go through ChannelToByte, so channels outside 0 to 1 still give two digits
 * each.
 */
#include "base/color.h"

#include "base/numeric.h"
#include "base/strings.h"

#include <fmt/core.h>

std::optional<Color> Color::Parse(std::string_view text) {
    static constexpr std::pair<std::string_view, uint32_t> Names[] = {
        {"white", 0xFFFFFF},   {"black", 0x000000},     {"grey", 0x808080},    {"gray", 0x808080},
        {"silver", 0xC0C0C0},  {"red", 0xFF0000},       {"green", 0x008000},   {"lime", 0x00FF00},
        {"blue", 0x0000FF},    {"navy", 0x000080},      {"yellow", 0xFFFF00},  {"orange", 0xFFA500},
        {"cyan", 0x00FFFF},    {"aqua", 0x00FFFF},      {"teal", 0x008080},    {"magenta", 0xFF00FF},
        {"fuchsia", 0xFF00FF}, {"purple", 0x800080},    {"brown", 0xA52A2A},   {"maroon", 0x800000},
        {"olive", 0x808000},   {"lightblue", 0xADD8E6}, {"darkblue", 0x00008B}};
    if (!text.starts_with('#')) {
        for (const auto& [name, rgb] : Names) {
            if (EqualsIgnoreCase(text, name)) return FromRgb(rgb);
        }
        return std::nullopt;
    }

    std::string digits;
    // Short forms double each digit, so "#F80" becomes "FF8800"; the limit of 5 counts the "#". A
    // missing alpha is then filled in as opaque.
    for (const char digit : text.substr(1)) digits.append(text.size() <= 5 ? 2 : 1, digit);
    if (digits.size() == 6) digits += "FF";
    const auto rgba = ParseHex(digits);
    // Any other count of digits fails here, as do blanks at either end that would help make up the
    // eight.
    if (Trim(digits).size() != 8 || digits.size() != 8 || !rgba) return std::nullopt;
    return FromRgb(uint32_t(*rgba >> 8)).WithAlpha(float(*rgba & 255) / 255);
}

std::string Color::ToHexRgb() const { return ToHexRgba().substr(0, 6); }

std::string Color::ToHexRgba() const {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", ChannelToByte(r), ChannelToByte(g), ChannelToByte(b),
                       ChannelToByte(a));
}

// Rounds before clamping: 0.5 gives 128, and 1.5 gives 255.
uint8_t ChannelToByte(float channel) { return uint8_t(Clamp(RoundToInt(channel * 255), 0, 255)); }

Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
