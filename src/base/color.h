/*
 * A plain value type for colours with float channels, with its arithmetic and a few constants. The
 * operators treat alpha like the other channels and clamp nothing, so intermediate results may
 * leave the range; ChannelToByte brings them back when bytes are needed.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Channels from 0 to 1, not premultiplied.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    // Only declared here, because Color is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color White, Black, Clear, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    // The bytes are not clamped, so 510 gives a channel of 2.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {float(r) / 255, float(g) / 255, float(b) / 255, float(a) / 255};
    }

    /// An opaque colour from 0xRRGGBB.
    static constexpr Color FromRgb(uint32_t rgb) { return FromBytes(rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255); }

    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common name such as "red".
    static std::optional<Color> Parse(std::string_view text);

    /// "RRGGBB" and "RRGGBBAA", in capitals and without "#".
    std::string ToHexRgb() const;
    std::string ToHexRgba() const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(Color other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    // Scales alpha too: White * 0.5f is half transparent. WithAlpha can restore it.
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::Red{1, 0, 0, 1};
// Full green, which Parse calls "lime"; its "green" is the darker 0x008000.
inline constexpr Color Color::Green{0, 1, 0, 1};
inline constexpr Color Color::Blue{0, 0, 1, 1};
inline constexpr Color Color::Yellow{1, 1, 0, 1};
inline constexpr Color Color::Cyan{0, 1, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1, 1};

/// A channel as the nearest byte, clamped.
uint8_t ChannelToByte(float channel);
Color Lerp(Color from, Color to, float t);
// A t outside 0 to 1 runs past the ends: from 0.2 to 0.6, a t of 2 gives 1.
constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
