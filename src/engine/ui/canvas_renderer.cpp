/*
 * Hooks canvas drawing into the frame's passes, sharing one batcher and its layer counts through a
 * system. `Prepare` updates the layouts, batches the layers and splits them at `BackdropLayers`:
 * those before it are drawn in the backdrop pass, the rest in the canvas pass. The front pass
 * prepares nothing, so it relies on the counts that the last `Prepare` stored.
 */
#include "engine/ui/canvas_renderer.h"

#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/ui/canvas_batcher.h"
#include "engine/ui/layout.h"

#include <algorithm>

namespace {

struct CanvasDrawing : System {
    CanvasBatcher Batcher;
    size_t BackdropLayers = 0;
    size_t LayerCount = 0;
};

void DrawBackdropCanvases(RenderTarget&) {
    CanvasRenderer::Prepare();
    if (auto* drawing = FindSystem<CanvasDrawing>()) drawing->Batcher.Draw(0, drawing->BackdropLayers);
}

void DrawFrontCanvases(RenderTarget&) {
    if (auto* drawing = FindSystem<CanvasDrawing>())
        drawing->Batcher.Draw(drawing->BackdropLayers, drawing->LayerCount);
}

/// Gets the canvases ready, which also tells whether they hide the world.
bool HaveCanvasesChanged() {
    CanvasRenderer::Prepare();
    auto* drawing = FindSystem<CanvasDrawing>();
    return drawing && drawing->Batcher.TakeChanged();
}

[[maybe_unused]] const bool canvasPassesAreSet = [] {
    FrameRenderer::SetPass(RenderStage::Backdrop, DrawBackdropCanvases);
    FrameRenderer::SetCheck(RenderStage::Backdrop, HaveCanvasesChanged);
    FrameRenderer::SetPass(RenderStage::Canvas, DrawFrontCanvases);
    return true;
}();

}  // namespace

int CanvasRenderer::Prepare() {
    CanvasSystem* canvases = FindSystem<CanvasSystem>();
    // Reset before the early return, so that a frame without canvases doesn't go on hiding the
    // world.
    FrameRenderer::SetScreenCovered(false);
    if (!canvases || !Display::IsDrawing()) return 0;

    // `Layers` reads clips from the rectangles, so they must be up to date first.
    UpdateCanvasLayouts();
    const std::span<const CanvasLayer> layers = canvases->Layers();
    CanvasDrawing& drawing = GetSystem<CanvasDrawing>();
    drawing.Batcher.Prepare(layers, canvases->StructureVersion(), Display::Size());
    drawing.LayerCount = layers.size();
    drawing.BackdropLayers =
        size_t(std::ranges::find_if(layers, [](const CanvasLayer& layer) { return layer.Root->SortingOrder() >= 0; }) -
               layers.begin());
    // Only the front layers count: a backdrop lies behind the world and can't hide it.
    FrameRenderer::SetScreenCovered(drawing.Batcher.Covers(drawing.BackdropLayers, drawing.LayerCount));
    return drawing.Batcher.WrittenCount();
}
