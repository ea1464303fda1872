#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/geometry.h"

#include <glm/ext/vector_uint4_sized.hpp>

/// A picture in memory: RGBA with straight alpha, top row first.
struct Bitmap {
    glm::ivec2 Size{0};
    std::vector<glm::u8vec4> Pixels;

    Bitmap() = default;
    explicit Bitmap(glm::ivec2 size, glm::u8vec4 fill = {0, 0, 0, 0});
    // The size's own copy is not declared free of throwing, so without these a list of pictures that grows would copy
    // every pixel of every picture in it.
    Bitmap(const Bitmap&) = default;
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(const Bitmap&) = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;

    /// Reads PNG, JPEG or SVG. Throws std::runtime_error for anything else, or anything damaged.
    static Bitmap Decode(std::string_view bytes);
    /// Draws an SVG document at exactly that many pixels. Throws like Decode.
    static Bitmap DecodeSvg(std::string_view document, glm::ivec2 size);
    /// The size that an SVG document gives itself, found without drawing it. Throws like Decode.
    static Vec2 SvgSize(std::string_view document);
    static bool IsSvg(std::string_view bytes);

    /// The neutral picture that stands in for a missing or damaged one.
    static Bitmap Placeholder();

    glm::u8vec4& At(int x, int y) { return Pixels[std::size_t(y) * Size.x + x]; }
    const glm::u8vec4& At(int x, int y) const { return Pixels[std::size_t(y) * Size.x + x]; }

    /// Lays `over` on this picture with its top left corner at `position`.
    void Blend(const Bitmap& over, glm::ivec2 position);

    /// Each new pixel is the average of those it covers; meant for shrinking.
    Bitmap Resized(glm::ivec2 size) const;
    /// The part of the picture whose top left corner is at `position`, clamped to the picture.
    Bitmap Cropped(glm::ivec2 position, glm::ivec2 size) const;

    /// Throws std::runtime_error if the file can't be written.
    void SavePng(const std::filesystem::path& path) const;
    /// Without alpha, at a quality from 0 to 100. Throws like SavePng.
    void SaveJpeg(const std::filesystem::path& path, int quality) const;
};

static_assert(std::is_nothrow_move_constructible_v<Bitmap>);
