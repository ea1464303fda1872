/*
 * Turns a camera's settings and its node's place into matrices, and converts points between world,
 * viewport and screen. The conversions build on one another: screen points go through PixelRect to
 * viewport points, and those through the view and projection matrices. Both matrices are cached
 * with the values they came from and remade when these differ, so callers may ask for them often.
 * Enabled cameras stand in the world system's list, which Main searches.
 */
#include "engine/world/camera.h"

#include "engine/render/display.h"
#include "engine/render/render_target.h"
#include "engine/world/world_system.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

Handle<Camera> Camera::Main() {
    if (const auto* world = FindSystem<detail::WorldSystem>()) {
        for (Camera* camera : world->Cameras) {
            if (camera->IsMain) return camera;
        }
    }
    return nullptr;
}

Rect Camera::PixelRect() const {
    const Vec2 size = Target ? Target->Size() : Display::Size();
    // Edges are rounded, not sizes, so views that share an edge leave no gap: on 1281 pixels, an
    // edge at 0.5 becomes 641 for both neighbours.
    const auto pixel = [&](Vec2 fraction) { return glm::round(glm::clamp(fraction, 0.0f, 1.0f) * size); };
    const Vec2 low = pixel(Viewport.Min());
    return Rect::FromMinMax(low, glm::max(low, pixel(Viewport.Max())));
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return CustomAspect.value_or(pixels.IsEmpty() ? 1 : pixels.width / pixels.height);
}

Mat4 Camera::ViewMatrix() const {
    if (CustomView) return *CustomView;
    const Node* eye = GetNode();
    const uint32_t version = eye->TransformVersion();
    if (m_MadeView && m_MadeView->Eye == eye && m_MadeView->TransformVersion == version) return m_MadeView->Matrix;
    // The inverse of a turn and a move, made without a matrix inversion. The node's scale is left
    // out on purpose, as it would stretch the view.
    const Quat back = glm::conjugate(eye->Rotation());
    m_MadeView = MadeView{eye, version, Trs(back * -eye->Position(), back, Vec3(1))};
    return m_MadeView->Matrix;
}

Mat4 Camera::ProjectionMatrix() const {
    if (CustomProjection) return *CustomProjection;
    const Vec2 size = Target ? Target->Size() : Display::Size();
    // Whatever MakeProjection comes to depend on must be added here, or a stale matrix is
    // returned. The flag after the aspect tells a custom aspect of 0 from none.
    const std::array<float, 12> settings{FieldOfView,
                                         OrthographicSize,
                                         NearClip,
                                         FarClip,
                                         CustomAspect.value_or(0),
                                         CustomAspect ? 1.0f : 0.0f,
                                         Viewport.x,
                                         Viewport.y,
                                         Viewport.width,
                                         Viewport.height,
                                         size.x,
                                         size.y};
    if (!m_MadeProjection || m_MadeProjection->Settings != settings || m_MadeProjection->Orthographic != Orthographic) {
        m_MadeProjection = MadeProjection{settings, Orthographic, MakeProjection()};
    }
    return m_MadeProjection->Matrix;
}

Mat4 Camera::MakeProjection() const {
    // A perspective near plane at 0 would collapse the depth range, while an orthographic one may
    // lie at or behind the camera.
    const float nearClip = Orthographic ? NearClip : std::max(NearClip, 0.001f);
    const float farClip = std::max(FarClip, nearClip + 0.001f);
    if (!Orthographic)
        return glm::perspectiveLH_NO(Clamp(FieldOfView, 0.01f, 179) * DegToRad, Aspect(), nearClip, farClip);

    const Vec2 half = Vec2(Aspect(), 1) * std::max(OrthographicSize, 0.0001f);
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

Mat4 Camera::ObliqueProjection(Vec4 plane) const {
    Mat4 projection = ProjectionMatrix();
    // The near plane is row z plus row w, so setting row z to the scaled plane minus row w puts it
    // on the plane. The scale keeps this far corner on the far plane: its w is 1, and its new z is
    // 2 - 1 = 1.
    const Vec4 farCorner = glm::inverse(projection) * Vec4(glm::sign(plane.x), glm::sign(plane.y), 1, 1);
    const Vec4 scaled = plane * (2 / glm::dot(plane, farCorner));
    for (int column = 0; column < 4; ++column) projection[column].z = scaled[column] - projection[column].w;
    return projection;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix() * view;
    // There is no answer in the camera's own plane. Behind a perspective camera x and y come out
    // mirrored, so callers should look at the sign of z.
    if (clip.w == 0) return {};
    return {Vec2(clip) / clip.w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 point = WorldToViewportPoint(world);
    const Rect pixels = PixelRect();
    return {pixels.Min() + Vec2(point) * pixels.Size(), point.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 point) const {
    // Solved from the x and y rows alone: inverting the whole projection loses much to a distant far plane.
    const Mat4 projection = ProjectionMatrix();
    // The point on the axis already has the right w, provided w depends on z alone. At z 10 with a
    // square 60 degree view, the right edge lies 10 / 1.732 = 5.77 sideways.
    const Vec4 onAxis = projection * Vec4(0, 0, point.z, 1);
    const Vec2 clip = (Vec2(point) * 2.0f - 1.0f) * onAxis.w;
    const Vec2 sideways = (clip - Vec2(onAxis)) / Vec2(projection[0].x, projection[1].y);
    return TransformPoint(glm::inverse(ViewMatrix()), {sideways, point.z});
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point) const {
    const Rect pixels = PixelRect();
    return ViewportToWorldPoint({(Vec2(point) - pixels.Min()) / glm::max(pixels.Size(), 1.0f), point.z});
}

Ray Camera::ScreenPointToRay(Vec2 point) const {
    const Vec3 origin = ScreenToWorldPoint({point, NearClip});
    // Taking the direction from two points serves both kinds of projection: perspective rays
    // spread out, orthographic ones stay parallel.
    return {origin, Normalized(ScreenToWorldPoint({point, NearClip + 100}) - origin)};
}

void Camera::CopyFrom(const Camera& other) {
    Order = other.Order;
    CullingMask = other.CullingMask;
    Clear = other.Clear;
    Background = other.Background;
    Viewport = other.Viewport;
    FieldOfView = other.FieldOfView;
    Orthographic = other.Orthographic;
    OrthographicSize = other.OrthographicSize;
    NearClip = other.NearClip;
    FarClip = other.FarClip;
    MakesDepthTexture = other.MakesDepthTexture;
    Target = other.Target;
    CustomAspect = other.CustomAspect;
    CustomView = other.CustomView;
    CustomProjection = other.CustomProjection;
    GetNode()->SetPosition(other.GetNode()->Position());
    GetNode()->SetRotation(other.GetNode()->Rotation());
}

void Camera::Render() {
    // The local copy keeps the target alive should an image effect change Target during the
    // drawing. A camera without a target draws nothing here.
    if (const Shared<RenderTarget> target = Target; target && Display::IsDrawing())
        GetSystem<detail::WorldSystem>().DrawCamera(*this, *target);
}

// Adding at the end keeps the list in order of enabling, which Main relies on to find the longest
// enabled camera.
void Camera::OnEnable() { GetSystem<detail::WorldSystem>().Cameras.push_back(this); }

void Camera::OnDisable() { std::erase(GetSystem<detail::WorldSystem>().Cameras, this); }
