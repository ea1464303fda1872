#pragma once

// Private to engine/world.

#include "base/handle.h"
#include "engine/scene/engine.h"
#include "engine/world/graphics.h"

#include <memory>
#include <vector>

class Atmosphere;
class Camera;
class Light;
class Renderer;

namespace detail {

struct CameraBuffers;

/// Knows what is enabled in the world, and draws it.
class WorldSystem : public System {
public:
    WorldSystem();
    ~WorldSystem() override;

    void DrawCamera(Camera& camera, RenderTarget& destination);

    // Each in the order enabled.
    std::vector<Camera*> Cameras;
    std::vector<Renderer*> Renderers;
    std::vector<Light*> Lights;
    std::vector<Atmosphere*> Atmospheres;

    GraphicsQuality Quality;
    ShaderParameters Globals;

private:
    /// Off, or drawing on a screen that the canvases cover.
    static bool IsHidden(const Camera& camera);
    bool HasCamerasToDraw() const;
    void DrawCameras(RenderTarget& screen);
    std::vector<Handle<Renderer>> FindVisible(Camera& camera);

    std::unique_ptr<CameraBuffers> m_Buffers;
    std::vector<const Camera*> m_Drawing;
};

}  // namespace detail
