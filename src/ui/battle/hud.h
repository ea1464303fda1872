#pragma once

#include "base/geometry.h"
#include "ui/framework/window.h"

/// The battle's heads-up display, over every battle of every mode.
class CUIHud : public CUIWindow {
public:
    /// A world point as an anchored position on the interface, from its centre; usable without the window.
    static Vec2 ConvertWorldToScreenPosition(Vec3 worldPosition);
};
