#pragma once

#include "base/reflect.h"

REFLECT_ENUM(Ease, int, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
             InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
             InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce,
             InOutBounce)

/// Exactly 0 up to `t` = 0 and exactly 1 from `t` = 1. In between, back and elastic eases leave that range.
float EvaluateEase(Ease ease, float t);
