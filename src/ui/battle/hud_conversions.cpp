/*
 * Turns a world position into canvas coordinates through the main camera's viewport.
 */
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"
#include "ui/battle/hud.h"
#include "ui/framework/ui_root.h"

Vec2 CUIHud::ConvertWorldToScreenPosition(Vec3 worldPosition) {
    const auto camera = Camera::Main();
    const auto canvas = CUIRoot::CanvasRect;
    if (!camera || !canvas) return {};
    const Vec3 viewport = camera->WorldToViewportPoint(worldPosition);
    const Vec2 size = canvas->Size();
    // Measured from the canvas centre: viewport x 0.75 on a width of 1000 gives 250.
    return {viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2};
}
