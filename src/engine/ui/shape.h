#pragma once

#include "base/geometry.h"
#include "engine/render/bitmap.h"

#include <vector>

/// A rounded rectangle, of which the theme makes its panels, buttons and glows. Lengths are in canvas units.
struct RoundedShape {
    Vec2 size{48, 48};
    /// Top left, top right, bottom right, bottom left.
    Vec4 radii;
    /// Evenly spaced gradient stops, from the top down or, with `across`, from left to right.
    std::vector<Color> fill;
    std::vector<Color> stroke;
    bool across = false;
    float strokeWidth = 1;
    /// The width of the rim over which the edge fades out.
    float blur = 0;

    /// The nine-slice border that keeps the corners whole.
    Vec4 Border() const;
    Bitmap Paint(glm::ivec2 pixels) const;
};
