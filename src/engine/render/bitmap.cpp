/*
 * Turns PNG, JPEG and SVG bytes into RGBA pixels, edits those and writes them out as PNG or JPEG.
 * Decode picks a loader by content, and the loaders' surfaces end in TakeSurface, which checks the
 * size, converts the format and copies the rows into a Bitmap. An SVG first has its size read from
 * the XML and is then drawn at that size, rounded up. Saving goes the other way, through a surface
 * that borrows the bitmap's pixels.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>
#include <sstream>
#include "base/geometry.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

constexpr int LargestBitmapSide = 16384;

// The stream reads `bytes` in place, so they must outlive it. SDL refuses a buffer of length 0,
// hence the message.
Stream OpenBytes(std::string_view bytes) {
    Stream stream(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), SDL_RWclose);
    if (!stream) throw std::runtime_error("the file is empty");
    return stream;
}

// Owns `loaded` from here on, also when it throws. Null means that the loader failed and SDL holds
// the reason.
Bitmap TakeSurface(SDL_Surface* loaded) {
    const Surface source(loaded, SDL_FreeSurface);
    if (!source) throw std::runtime_error(SDL_GetError());
    if (std::min(source->w, source->h) < 1 || std::max(source->w, source->h) > LargestBitmapSide) {
        throw std::runtime_error("the picture has no usable size");
    }

    const Surface rgba(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) throw std::runtime_error(SDL_GetError());

    Bitmap bitmap({rgba->w, rgba->h});
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond four bytes per pixel.
        const auto* row = static_cast<const char*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        std::copy_n(row, rgba->w * 4, reinterpret_cast<char*>(&bitmap.At(0, y)));
    }
    return bitmap;
}

}  // namespace

Bitmap::Bitmap(glm::ivec2 size, glm::u8vec4 fill) : Size(size), Pixels(std::size_t(size.x) * size.y, fill) {}

bool Bitmap::IsSvg(std::string_view bytes) {
    const std::size_t start = bytes.find_first_not_of("\xEF\xBB\xBF \t\r\n");
    return start != bytes.npos && bytes[start] == '<' && bytes.find("<svg") != bytes.npos;
}

Bitmap Bitmap::Decode(std::string_view bytes) {
    const Stream stream = OpenBytes(bytes);
    // The format tests put the stream back where it was, so the loader reads from the start. The
    // loaders leave the stream open, and its owner closes it.
    if (IMG_isPNG(stream.get())) return TakeSurface(IMG_LoadPNG_RW(stream.get()));
    if (IMG_isJPG(stream.get())) return TakeSurface(IMG_LoadJPG_RW(stream.get()));
    if (IsSvg(bytes)) return DecodeSvg(bytes, glm::ceil(SvgSize(bytes)));
    throw std::runtime_error("not a PNG, JPEG or SVG picture");
}

Vec2 Bitmap::SvgSize(std::string_view document) {
    // The rasteriser itself never complains: it would draw whatever part of a damaged document it can read.
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(document.data(), document.size());
    if (!parsed) throw std::runtime_error(parsed.description());

    const pugi::xml_node root = xml.child("svg");
    Vec2 size(root.attribute("width").as_float(), root.attribute("height").as_float());
    // Without a positive width and height, the third and fourth numbers of the viewBox give the
    // size.
    if (size.x <= 0 || size.y <= 0) {
        Vec2 origin;
        std::istringstream(root.attribute("viewBox").value()) >> origin.x >> origin.y >> size.x >> size.y;
    }
    // Stated positively so that NaN is refused as well.
    if (!(size.x >= 1 && size.y >= 1 && std::max(size.x, size.y) <= LargestBitmapSide)) {
        throw std::runtime_error("the picture has no usable size");
    }
    return size;
}

Bitmap Bitmap::DecodeSvg(std::string_view document, glm::ivec2 size) {
    // The rasteriser keeps the document's proportions and rounds its size up, which can leave an empty last line.
    Bitmap bitmap = TakeSurface(IMG_LoadSizedSVG_RW(OpenBytes(document).get(), size.x, size.y));
    if (bitmap.Size == size) return bitmap;
    const glm::ivec2 excess = bitmap.Size - size;
    // A single row or column too many is cut off: 100 x 51 for a wanted 100 x 50 loses its last
    // row. Any other difference is scaled away.
    if (std::min(excess.x, excess.y) < 0 || std::max(excess.x, excess.y) > 1) return bitmap.Resized(size);

    Bitmap trimmed(size);
    for (int y = 0; y < size.y; ++y) std::copy_n(&bitmap.At(0, y), size.x, &trimmed.At(0, y));
    return trimmed;
}

Bitmap Bitmap::Placeholder() {
    constexpr int Side = 64;
    Bitmap bitmap({Side, Side}, {70, 78, 104, 255});
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            if ((x + y) / 8 % 2 == 0) bitmap.At(x, y) = {82, 91, 120, 255};
        }
    }
    return bitmap;
}

void Bitmap::Blend(const Bitmap& over, glm::ivec2 position) {
    const glm::ivec2 first = glm::max(position, 0);
    const glm::ivec2 end = glm::min(position + over.Size, Size);
    for (int y = first.y; y < end.y; ++y) {
        for (int x = first.x; x < end.x; ++x) {
            const glm::u8vec4 top = over.At(x - position.x, y - position.y);
            if (top.a == 0) continue;

            glm::u8vec4& bottom = At(x, y);
            // The part of the bottom's alpha that shows through the top. With 128 over 255, 127 is
            // kept and the sum is 255; red 200 over red 100 then gives (200 * 128 + 100 * 127) /
            // 255 = 150. The sum can't be 0, as clear top pixels were skipped.
            const int kept = bottom.a * (255 - top.a) / 255;
            const int alpha = top.a + kept;
            bottom.r = std::uint8_t((top.r * top.a + bottom.r * kept) / alpha);
            bottom.g = std::uint8_t((top.g * top.a + bottom.g * kept) / alpha);
            bottom.b = std::uint8_t((top.b * top.a + bottom.b * kept) / alpha);
            bottom.a = std::uint8_t(alpha);
        }
    }
}

Bitmap Bitmap::Resized(glm::ivec2 size) const {
    Bitmap result(size);
    for (int y = 0; y < size.y; ++y) {
        const int top = y * Size.y / size.y;
        // Shrinking 5 rows to 2 averages rows 0 to 1 and 2 to 4, without gap or overlap. The
        // maximum keeps at least one source row when enlarging.
        const int bottom = std::max(top + 1, (y + 1) * Size.y / size.y);
        for (int x = 0; x < size.x; ++x) {
            const int left = x * Size.x / size.x;
            const int right = std::max(left + 1, (x + 1) * Size.x / size.x);

            // Weighted by alpha, or the colour of transparent pixels would fringe the edges.
            std::uint64_t red = 0, green = 0, blue = 0, alpha = 0;
            for (int row = top; row < bottom; ++row) {
                for (const glm::u8vec4* pixel = &At(left, row); pixel <= &At(right - 1, row); ++pixel) {
                    red += pixel->r * pixel->a;
                    green += pixel->g * pixel->a;
                    blue += pixel->b * pixel->a;
                    alpha += pixel->a;
                }
            }
            if (alpha == 0) continue;
            // Colours are divided by the sum of alpha, but alpha by the area: one opaque red pixel
            // among three clear ones gives full red at alpha 63.
            result.At(x, y) = {red / alpha, green / alpha, blue / alpha, alpha / ((bottom - top) * (right - left))};
        }
    }
    return result;
}

Bitmap Bitmap::Cropped(glm::ivec2 position, glm::ivec2 size) const {
    const glm::ivec2 start = glm::clamp(position, glm::ivec2(0), Size);
    // The lower bound of `start` keeps the size from going negative. From x = -5 with a width of
    // 10, the part is 5 wide.
    const glm::ivec2 end = glm::clamp(position + glm::max(size, glm::ivec2(0)), start, Size);
    Bitmap part(end - start);
    // Without columns there is no pixel whose address could be taken.
    if (part.Size.x == 0) return part;
    for (int y = 0; y < part.Size.y; ++y) std::copy_n(&At(start.x, start.y + y), part.Size.x, &part.At(0, y));
    return part;
}

namespace {

// The surface points into the bitmap's own pixels, so the bitmap must outlive it. Freeing the
// surface leaves them alone, and the const_cast is there only because SDL takes a plain pointer.
Surface SurfaceOf(const Bitmap& bitmap) {
    void* pixels = const_cast<glm::u8vec4*>(bitmap.Pixels.data());
    return Surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, bitmap.Size.x, bitmap.Size.y, 32, bitmap.Size.x * 4,
                                                      SDL_PIXELFORMAT_RGBA32),
                   SDL_FreeSurface);
}

void ThrowUnwritten(const std::filesystem::path& path) {
    throw std::runtime_error("Can't write " + path.string() + ": " + SDL_GetError());
}

}  // namespace

void Bitmap::SavePng(const std::filesystem::path& path) const {
    const Surface surface = SurfaceOf(*this);
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) ThrowUnwritten(path);
}

void Bitmap::SaveJpeg(const std::filesystem::path& path, int quality) const {
    const Surface surface = SurfaceOf(*this);
    if (!surface || IMG_SaveJPG(surface.get(), path.c_str(), std::clamp(quality, 0, 100)) != 0) ThrowUnwritten(path);
}
