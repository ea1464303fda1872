#pragma once

#include "art/figure.h"

struct PortraitFrame {
    int Width, Height;  ///< Pixels.
    float Middle;       ///< The height on the figure that is in the middle of the picture.
    float Span;         ///< Metres from its top to its bottom.
    bool Mirrored = false;
};

/// One posed model of a group picture.
struct PosedFigure {
    const Figure* Model;
    const RigPose* Pose;
    /// A blend shape to show in full, or none.
    std::string Morph;
    /// Metres to the right of the middle, and towards the viewer.
    float Across = 0, Towards = 0;
};

/// What stands behind a group: a diagonal shade from `From` to `To`, with a `Glow` around its heroes at `GlowHeight`
/// (a share of the height from the top). One that `Fades` clears towards the top and at the sides and the bottom,
/// for a picture laid over a scene.
struct PortraitGround {
    Color From, To, Glow;
    float GlowHeight = 0.42f;
    bool Fades = false;
};

/// Draws the posed model much as the Cel shader does, without a display. Gives a PNG with a clear background.
/// `morph` names a blend shape to show in full.
std::string PaintPortrait(const Figure& figure, const RigPose& pose, const std::string& morph,
                          const PortraitFrame& frame);

/// Draws several models in one picture, the nearest in front, on the ground. `middle` is the share of the width
/// at which the group's middle stands.
std::string PaintGroup(const std::vector<PosedFigure>& figures, const PortraitFrame& frame, float middle,
                       const PortraitGround& ground);
