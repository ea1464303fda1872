#pragma once

/// Draws the canvases in each frame. A root canvas with a negative sorting order lies behind the world's cameras.
namespace CanvasRenderer {

/// Does the processor's share of drawing the canvases (meshes, atlas, vertex buffer) and rasterises nothing. A frame
/// does this by itself; benchmarks time it alone. Returns how many graphics had changed.
int Prepare();

}  // namespace CanvasRenderer
