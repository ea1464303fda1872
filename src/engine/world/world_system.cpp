/*
 * Draws the world's enabled cameras as the world stage of a frame. DrawCameras runs the visible
 * cameras in order; for each, FindVisible culls the renderers and tells their listeners before the
 * drawing starts. Renderers that no camera saw are then marked invisible. Listeners may destroy or
 * disable things, so the loops that can run foreign code go over copies made of handles and check
 * each one again.
 */
#include "engine/world/world_system.h"

#include "engine/render/frame_renderer.h"
#include "engine/scene/caught.h"
#include "engine/world/camera_drawing.h"

#include <algorithm>

namespace detail {

WorldSystem::WorldSystem() : m_Buffers(std::make_unique<CameraBuffers>()) {
    FrameRenderer::SetPass(RenderStage::World, [this](RenderTarget& screen) { DrawCameras(screen); });
    FrameRenderer::SetCheck(RenderStage::World, [this] { return HasCamerasToDraw(); });
}

WorldSystem::~WorldSystem() {
    // The callbacks hold this object's address, so they must be taken away before it dies.
    FrameRenderer::SetPass(RenderStage::World, nullptr);
    FrameRenderer::SetCheck(RenderStage::World, nullptr);
}

bool WorldSystem::IsHidden(const Camera& camera) {
    // A camera with a target of its own is drawn even when the screen is covered.
    return !camera.IsActiveAndEnabled() || camera.PixelRect().IsEmpty() ||
           (!camera.Target && FrameRenderer::IsScreenCovered());
}

bool WorldSystem::HasCamerasToDraw() const {
    // The world is not watched for changes: what a camera sees is taken to move.
    return std::ranges::any_of(Cameras, [](const Camera* camera) { return !IsHidden(*camera); });
}

void WorldSystem::DrawCameras(RenderTarget& screen) {
    std::vector<Handle<Camera>> cameras(Cameras.begin(), Cameras.end());
    // The sort is stable, so cameras of equal Order are drawn in the order they were enabled.
    std::ranges::stable_sort(cameras, {}, [](const Handle<Camera>& camera) { return camera->Order; });
    for (const Handle<Camera>& camera : cameras) {
        if (!camera || IsHidden(*camera)) continue;
        // Holding the target here keeps it alive if a listener gives the camera another one during
        // the draw.
        const Shared<RenderTarget> target = camera->Target;
        DrawCamera(*camera, target ? *target : screen);
    }

    for (const Handle<Renderer>& renderer : std::vector<Handle<Renderer>>(Renderers.begin(), Renderers.end())) {
        // The exchange reads the mark and clears it for the next frame, whether or not the
        // renderer was seen.
        if (renderer && !std::exchange(renderer->m_SeenThisFrame, false)) renderer->SetVisible(false);
    }
    m_Buffers->Trim();
}

void WorldSystem::DrawCamera(Camera& camera, RenderTarget& destination) {
    // A camera that is already being drawn is skipped, or a listener that draws the same camera
    // would recurse without end.
    if (camera.PixelRect().IsEmpty() || std::ranges::count(m_Drawing, &camera) > 0) return;

    m_Drawing.push_back(&camera);
    CallCaught(&camera, [&] { DrawThroughCamera(*this, *m_Buffers, camera, FindVisible(camera), destination); });
    m_Drawing.pop_back();
}

std::vector<Handle<Renderer>> WorldSystem::FindVisible(Camera& camera) {
    // Projection times view takes world points to clip space, so the frustum can be tested against
    // world bounds.
    const Frustum frustum(camera.ProjectionMatrix() * camera.ViewMatrix());
    std::vector<Handle<Renderer>> visible;
    for (Renderer* renderer : Renderers) {
        const bool onLayer = (camera.CullingMask & Layers::Mask(renderer->GetNode()->Layer())) != 0;
        if (onLayer && frustum.Touches(renderer->WorldBounds())) visible.push_back(renderer);
    }

    // Listeners can do anything, so they all hear before anything is drawn.
    const auto isGone = [](const Handle<Renderer>& renderer) { return !renderer || !renderer->IsActiveAndEnabled(); };
    for (const Handle<Renderer>& renderer : visible) {
        // A listener of an earlier renderer may have removed or disabled this one.
        if (isGone(renderer)) continue;
        const std::vector<Handle<RenderListener>> listeners = renderer->GetNode()->GetComponents<RenderListener>();
        renderer->m_SeenThisFrame = true;
        renderer->SetVisible(true);
        for (const Handle<RenderListener>& listener : listeners) {
            if (const auto component = listener.As<Component>(); component && component->IsActiveAndEnabled())
                CallCaught(component.Get(), [&] { listener->OnWillRender(camera); });
        }
    }
    // Listeners called later in the loop may have removed renderers that passed the check, so the
    // list is sifted once more before it goes to drawing.
    std::erase_if(visible, isGone);
    return visible;
}

}  // namespace detail
