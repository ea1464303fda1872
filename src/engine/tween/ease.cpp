/*
 * Computes easing curves from one "in" formula per family; the other two forms are that formula
 * mirrored or halved.
 */
#include "engine/tween/ease.h"

#include "base/numeric.h"

#include <cmath>

namespace {
float BounceOut(float t) {
    // The arcs share one steepness, 2.75 squared, and their heights make them meet at 1: half of
    // 1/2.75 from its centre, the second arc has 0.25 + 0.75.
    const auto arc = [t](float centre, float height) { return 7.5625f * (t - centre) * (t - centre) + height; };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
    return arc(2.625f / 2.75f, 0.984375f);
}

/// The "in" form of a family. Two families swing wider as one half of an in-out ease.
float EaseIn(Ease family, float t, bool isHalf) {
    switch (family) {
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::InExpo: return std::exp2(10 * (t - 1));
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::InElastic: return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Pi / (isHalf ? 0.45f : 0.3f));
        case Ease::InBack: {
            // Halving the curve also halves its swing, so the half form starts with a larger one.
            const float overshoot = isHalf ? 1.70158f * 1.525f : 1.70158f;
            return t * t * ((overshoot + 1) * t - overshoot);
        }
        case Ease::InBounce: return 1 - BounceOut(1 - t);
        default: return t;
    }
}
}  // namespace

float EvaluateEase(Ease ease, float t) {
    if (t <= 0) return 0;
    // The ends are settled before any formula, because some miss them: InExpo would give about
    // 0.001 at 0.
    if (t >= 1) return 1;
    if (ease <= Ease::Linear) return t;

    // After Linear the enumerators come in threes: in, out, in-out.
    const int form = (int(ease) - 1) % 3;
    // OutCubic is 8, so its form is 1 and its family 7, InCubic.
    const auto family = Ease(int(ease) - form);
    if (form == 0) return EaseIn(family, t, false);
    if (form == 1) return 1 - EaseIn(family, 1 - t, false);
    // InOutQuad gives 0.5 squared over 2, or 0.125, at 0.25, and 0.875 at 0.75.
    return t < 0.5f ? EaseIn(family, 2 * t, true) / 2 : 1 - EaseIn(family, 2 - 2 * t, true) / 2;
}
