#pragma once

#include "base/geometry.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "engine/physics/layers.h"
#include "engine/scene/node.h"

#include <array>
#include <optional>

class RenderTarget;

/// What a camera draws over. With `Depth`, whatever was drawn before it shows through.
REFLECT_ENUM(CameraClear, int, Sky, Color, Depth)

/// A component that alters the finished picture of the camera on its node. Enabled ones run in the order added.
class ImageEffect {
public:
    /// Must fill `destination`, which has the size and format of `source`.
    virtual void OnRenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) = 0;

protected:
    ~ImageEffect() = default;
};

/// Looks along its node's z axis; the node's scale plays no part. Everything but `Render` works with drawing off.
///
/// Screen points are pixels from the bottom left corner of the screen or target, viewport points run from 0 to 1
/// across the camera's own rectangle, and the z of either is the distance along the camera's axis.
class Camera : public Component {
public:
    /// The enabled camera with `IsMain` that has been so longest; null if there is none.
    static Handle<Camera> Main();

    Rect PixelRect() const;
    int PixelWidth() const { return int(PixelRect().width); }
    int PixelHeight() const { return int(PixelRect().height); }
    float Aspect() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    /// The projection with its near plane moved to `plane`, given in view space: dot(plane, point) < 0 is cut away.
    Mat4 ObliqueProjection(Vec4 plane) const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 point) const;
    Vec3 ScreenToWorldPoint(Vec3 point) const;
    /// Begins on the near plane.
    Ray ScreenPointToRay(Vec2 point) const;

    /// Takes every setting but `IsMain`, and the other's place.
    void CopyFrom(const Camera& other);

    /// Draws into `Target` now, enabled or not.
    void Render();

    bool IsMain = false;
    int Order = 0;  ///< Higher ones draw later.
    LayerMask CullingMask = Layers::All;
    CameraClear Clear = CameraClear::Sky;
    Color Background = Color::Black;  ///< Also where the scene has no sky.
    Rect Viewport{0, 0, 1, 1};

    float FieldOfView = 60;  ///< Vertical, in degrees.
    bool Orthographic = false;
    float OrthographicSize = 5;  ///< Half the height in view.
    float NearClip = 0.3f;
    float FarClip = 1000;

    /// Gives "_CameraDepthTexture" to transparent materials and image effects.
    bool MakesDepthTexture = false;
    /// Null for the screen.
    Shared<RenderTarget> Target;

    // Each replaces what the settings and the node would give. A view that mirrors turns the culling round by itself.
    std::optional<float> CustomAspect;
    std::optional<Mat4> CustomView;
    std::optional<Mat4> CustomProjection;

protected:
    void OnEnable() override;
    void OnDisable() override;

    REFLECT(Camera, IsMain, Order, CullingMask, Clear, Background, Viewport, FieldOfView, Orthographic,
            OrthographicSize, NearClip, FarClip, MakesDepthTexture)

private:
    Mat4 MakeProjection() const;

    /// The matrices as last made, and what they were made from: the battle's head bars and texts ask for them
    /// every frame, each of them, of a camera that seldom moves.
    struct MadeView {
        const Node* Eye;
        uint32_t TransformVersion;
        Mat4 Matrix;
    };
    struct MadeProjection {
        /// The field of view, the size, the clip planes, the custom aspect if any, the viewport and the size of what is
        /// drawn into: all that the aspect and the matrix come from.
        std::array<float, 12> Settings;
        bool Orthographic;
        Mat4 Matrix;
    };
    mutable std::optional<MadeView> m_MadeView;
    mutable std::optional<MadeProjection> m_MadeProjection;
};
