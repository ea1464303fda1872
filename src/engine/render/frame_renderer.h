#pragma once

#include <filesystem>
#include <functional>

#include "engine/render/render_target.h"

/// The layers of a frame, in drawing order.
enum class RenderStage {
    Backdrop,  ///< Canvases that lie behind the world.
    World,     ///< The cameras.
    Canvas,
};

/// Draws a frame: clears the screen, runs each stage on it, and shows the result.
namespace FrameRenderer {

/// Called with the screen active. It sets whatever GL state it needs, and may leave any state behind.
using Pass = std::function<void(RenderTarget& screen)>;

/// Replaces the stage's pass. May be called at any time, also from a static initialiser.
void SetPass(RenderStage stage, Pass pass);

/// Whether the stage would draw anything that is not on the screen already. The checks are asked before each frame,
/// in the order of the stages, and may get ready for drawing meanwhile.
using Check = std::function<bool()>;
void SetCheck(RenderStage stage, Check check);

/// Something shown has changed that no stage checks for itself: the pixels of a picture, or the window.
void Invalidate();

/// Something opaque in front of the world hides the whole screen, so the cameras that draw on it are left out. The
/// canvases tell, as they get ready.
void SetScreenCovered(bool covered);
bool IsScreenCovered();

/// The frame loop's drawing step. Does nothing with drawing off, and neither draws nor shows a frame when no stage
/// has anything new to draw: a still screen costs next to nothing.
void DrawFrame();

/// How many frames in a row `DrawFrame` has left as they were.
int StillFrames();

/// With this off, frames are drawn only for Capture, which makes scripted play many times faster.
void SetDrawEveryFrame(bool everyFrame);

/// Draws the present state and returns the picture. Throws std::runtime_error with drawing off.
Bitmap Capture();
void SaveScreenshot(const std::filesystem::path& png);

/// The draw calls of the frame drawn last.
int DrawCalls();

}  // namespace FrameRenderer
