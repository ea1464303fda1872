#pragma once

#include "art/figure.h"

struct PortraitFrame {
    int Width, Height;  ///< Pixels.
    float Middle;       ///< The height on the figure that is in the middle of the picture.
    float Span;         ///< Metres from its top to its bottom.
    bool Mirrored = false;
};

/// Draws the posed model much as the Cel shader does, without a display. Gives a PNG with a clear background.
/// `morph` names a blend shape to show in full.
std::string PaintPortrait(const Figure& figure, const RigPose& pose, const std::string& morph,
                          const PortraitFrame& frame);
