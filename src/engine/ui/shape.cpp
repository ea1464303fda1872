/*
 * Paints a rounded rectangle pixel by pixel from its signed distance to the outline. The distance
 * sets the stroke's band and the fading rim, while the position picks the gradient colours.
 * Colours are mixed premultiplied and divided by their alpha again only when a pixel is stored.
 */
#include "engine/ui/shape.h"

#include <algorithm>
#include <cmath>

namespace {

Color Premultiplied(Color color) { return {color.r * color.a, color.g * color.a, color.b * color.a, color.a}; }

/// Premultiplied.
Color GradientAt(const std::vector<Color>& stops, float t) {
    if (stops.empty()) return Color::Clear;
    // With three stops, t = 0.75 gives position 1.5: halfway between the second and third. t must
    // not be negative, as the index is unsigned.
    const float position = t * float(stops.size() - 1);
    const size_t index = size_t(position);
    return Lerp(Premultiplied(stops[index]), Premultiplied(stops[std::min(index + 1, stops.size() - 1)]),
                position - float(index));
}

/// Negative inside. The point is measured from the middle.
float DistanceToRoundedBox(float x, float y, float halfWidth, float halfHeight, float radius) {
    const float dx = std::abs(x) - halfWidth + radius;
    const float dy = std::abs(y) - halfHeight + radius;
    // The first term measures outside the corner circle's centre, the second inside it. For half
    // sizes of 10 and a radius of 4, the point (10, 0) gives 4 + 0 - 4 = 0, on the edge.
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - radius;
}

}  // namespace

Vec4 RoundedShape::Border() const {
    const float corner = std::max({radii.x, radii.y, radii.z, radii.w, strokeWidth, blur}) + 1;
    // The cap leaves one unit between opposite borders: a size of 48 allows at most 23.5 each.
    return Vec4(std::min(corner, std::min(size.x, size.y) / 2 - 0.5f));
}

Bitmap RoundedShape::Paint(glm::ivec2 pixels) const {
    const float scale = float(pixels.y) / size.y;
    const float halfWidth = float(pixels.x) / 2;
    const float halfHeight = float(pixels.y) / 2;
    // Whole pixels, so that a hairline is equally crisp in every window.
    const float line = stroke.empty() ? 0 : std::max(1.0f, std::round(strokeWidth * scale - 0.01f));

    Bitmap bitmap(pixels);
    for (int row = 0; row < pixels.y; ++row) {
        for (int column = 0; column < pixels.x; ++column) {
            const float x = float(column) + 0.5f - halfWidth;
            const float y = float(row) + 0.5f - halfHeight;
            // Row 0 is the top, so a negative y picks the upper corners.
            const float corner = y < 0 ? (x < 0 ? radii.x : radii.y) : (x < 0 ? radii.w : radii.z);
            const float radius = std::min({corner * scale, halfWidth, halfHeight});
            const float depth = -DistanceToRoundedBox(x, y, halfWidth, halfHeight, radius);

            const float t = across ? x / float(pixels.x) + 0.5f : y / float(pixels.y) + 0.5f;
            const Color inside = GradientAt(fill, t);
            // A line of 2 is full to a depth of 1.5, half at 2 and gone at 2.5.
            const Color edge = GradientAt(stroke, t) * Clamp01(line + 0.5f - depth);
            const Color color = edge + inside * (1 - edge.a);
            // This also keeps the divisions below away from zero.
            if (color.a <= 0) continue;

            const float coverage = blur > 0 ? std::pow(Clamp01(depth / (blur * scale)), 2.2f) : Clamp01(depth + 0.5f);
            bitmap.At(column, row) = {ChannelToByte(color.r / color.a), ChannelToByte(color.g / color.a),
                                      ChannelToByte(color.b / color.a), ChannelToByte(color.a * coverage)};
        }
    }
    return bitmap;
}
