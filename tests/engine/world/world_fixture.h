/*
 * Gives world tests mounted fixture files, an orthographic camera and a way to read the colour at
 * a place in the world. A test that reads pixels calls OpenScreen first, then Seen or SeenHex,
 * which draw a frame on request.
 */
#pragma once

#include "engine/assets/assets.h"
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "engine/world/renderer.h"
#include "support/engine_test.h"
#include "support/paths.h"

/// The files of tests/fixtures/world, and a camera at z = -10 that sees 4 units of height on black.
class WorldTest : public EngineTest {
protected:
    WorldTest() {
        Assets::Mount(AssetSource::OpenFolder(SourcePath("tests/fixtures/world")));
        m_Camera->GetNode()->SetPosition({0, 0, -10});
        m_Camera->Orthographic = true;
        m_Camera->OrthographicSize = 2;
    }

    ~WorldTest() override {
        // The engine stops first, while the display and the assets its objects may use still
        // exist.
        StopEngine();
        Display::Close();
        Assets::Reset();
    }

    static void OpenScreen(glm::ivec2 size = {64, 64}) {
        Display::Open({DisplayMode::Offscreen, size});
        // Stepping the engine then draws nothing by itself; Capture draws when a picture is
        // wanted. At the default size, 64 pixels show 4 units, so 16 pixels make one unit.
        FrameRenderer::SetDrawEveryFrame(false);
    }

    static Handle<Renderer> Add(std::string_view shape, Vec3 position, std::string_view material) {
        const Handle<Node> node = CreatePrimitive(shape);
        node->SetPosition(position);
        node->GetComponent<Renderer>()->SetMaterial(Shared<Material>(Assets::Load<Material>(material).Share()));
        return node->GetComponent<Renderer>();
    }

    /// Draws a frame, and gives the colour in which the camera shows that place.
    Color Seen(Vec3 world) const {
        const Bitmap picture = FrameRenderer::Capture();
        const Vec3 point = m_Camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom and bitmap rows count down from the top: at a height
        // of 64, y = 32 is row 31. The place must lie within the view.
        const glm::u8vec4 pixel = picture.At(int(point.x), picture.Size.y - 1 - int(point.y));
        return Color::FromBytes(pixel.r, pixel.g, pixel.b);
    }

    std::string SeenHex(Vec3 world) const { return Seen(world).ToHexRgb(); }

    // Spawned after the EngineTest base is built and before the constructor body runs, which
    // already places it.
    Handle<Camera> m_Camera = Spawn<Camera>();
};

// The tolerance limits the distance between the two points, not each coordinate.
inline testing::AssertionResult IsNear(Vec3 actual, Vec3 expected, float tolerance = 0.002f) {
    if (glm::distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is " << actual.x << ", " << actual.y << ", " << actual.z;
}
