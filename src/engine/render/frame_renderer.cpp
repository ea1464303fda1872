/*
 * Keeps the whole picture in an offscreen target and redraws it only when something has changed.
 * DrawFrame asks the stages' checks, runs their passes in order on that target, then copies it to
 * the window and swaps. Capture runs the same passes, but reads the target back instead of showing
 * it.
 */
#include "engine/render/frame_renderer.h"

#include <array>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "engine/render/display.h"
#include "engine/render/gl.h"
#include "engine/render/window.h"

namespace {

bool drawEveryFrame = true;
int lastFrameDrawCalls = 0;
/// Pictures may be given their pixels on any thread.
std::atomic<bool> isInvalid = true;
bool isScreenCovered = false;
int stillFrames = 0;
std::unique_ptr<RenderTarget> screenTarget;

std::array<FrameRenderer::Pass, 3>& StagePasses() {
    // Local statics are built on first use, so a static initialiser elsewhere can register a stage
    // before this file's globals are ready.
    static std::array<FrameRenderer::Pass, 3> passes;
    return passes;
}

std::array<FrameRenderer::Check, 3>& StageChecks() {
    static std::array<FrameRenderer::Check, 3> checks;
    return checks;
}

/// Asks every stage, so that each gets ready, and takes back what was invalidated before.
bool HasChanged() {
    // The flag is cleared before the checks and passes run, so an Invalidate that comes in
    // meanwhile counts for the next frame. The exchange stands first because || would otherwise
    // skip it.
    bool changed = isInvalid.exchange(false) || !screenTarget || screenTarget->Size() != Display::Size();
    for (const FrameRenderer::Check& check : StageChecks()) {
        if (check && check()) changed = true;
    }
    return changed;
}

RenderTarget& DrawStages() {
    if (!screenTarget || screenTarget->Size() != Display::Size()) {
        screenTarget = std::make_unique<RenderTarget>(Display::Size());
    }

    // Discards draws counted since the last take, so that the figure covers the stages alone.
    detail::TakeDrawCallCount();
    screenTarget->Clear({0, 0, 0, 1});
    for (const FrameRenderer::Pass& pass : StagePasses()) {
        if (!pass) continue;
        screenTarget->Activate();
        pass(*screenTarget);
        // A scissor left on by a pass would clip the next stage, the next clear and the copy to
        // the window.
        glDisable(GL_SCISSOR_TEST);
    }
    lastFrameDrawCalls = detail::TakeDrawCallCount();
    RenderTarget::TrimPool();
    return *screenTarget;
}

}  // namespace

namespace FrameRenderer {

void SetPass(RenderStage stage, Pass pass) { StagePasses().at(std::size_t(stage)) = std::move(pass); }

void SetCheck(RenderStage stage, Check check) { StageChecks().at(std::size_t(stage)) = std::move(check); }

void Invalidate() { isInvalid = true; }

void SetScreenCovered(bool covered) { isScreenCovered = covered; }

bool IsScreenCovered() { return isScreenCovered; }

int StillFrames() { return stillFrames; }

void DrawFrame() {
    if (!Display::IsDrawing() || !drawEveryFrame) return;
    if (!HasChanged()) {
        ++stillFrames;
        lastFrameDrawCalls = 0;
        return;
    }
    stillFrames = 0;

    RenderTarget& screen = DrawStages();
    if (Display::Mode() != DisplayMode::Window) return;

    screen.Activate();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen.Width(), screen.Height(), 0, 0, screen.Width(), screen.Height(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    detail::SwapWindow();
}

void SetDrawEveryFrame(bool everyFrame) {
    drawEveryFrame = everyFrame;
    // Makes the first frame after switching back on draw, even if no check reports a change.
    isInvalid = true;
}

Bitmap Capture() {
    if (!Display::IsDrawing()) throw std::runtime_error("There is no picture to take: drawing is off");

    Bitmap picture = DrawStages().Read();
    for (glm::u8vec4 *pixel = picture.Pixels.data(), *end = pixel + picture.Pixels.size(); pixel != end; ++pixel) {
        // Blending can leave alpha below 1 in the target, which a saved PNG would show as
        // transparency.
        pixel->a = 255;
    }
    return picture;
}

void SaveScreenshot(const std::filesystem::path& png) { Capture().SavePng(png); }

int DrawCalls() { return lastFrameDrawCalls; }

}  // namespace FrameRenderer
