/*
 * Draws the world as one camera sees it. DrawThroughCamera has DrawScene paint a temporary target,
 * passes that through the camera's image effects in turn, and copies the result into the camera's
 * rectangle of the destination. DrawScene fills the shadow map first, then draws opaque things,
 * the sky and transparent things, in that order, because the later steps rely on the depth left by
 * the earlier ones. The bound framebuffer is state shared by these steps, so a step that draws
 * elsewhere must activate the picture again afterwards. CameraBuffers keeps the costly buffers
 * between frames.
 */
#include "engine/world/camera_drawing.h"

#include "engine/scene/caught.h"
#include "engine/world/lighting.h"
#include "engine/world/world_system.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>
#include <span>
#include <tuple>

namespace detail {
namespace {

constexpr int ShadowMapSize = 2048;

struct DrawItem {
    PlacedMesh Placed;
    size_t SubMesh;
    Shared<Material> Surface;
    int SortingOrder;
    float Depth;

    bool IsOpaque() const { return Surface->Queue <= RenderQueue::LastOpaque; }

    /// Opaque things go near to far, which saves shading; transparent ones far to near.
    std::tuple<bool, int, int, float> SortKey() const {
        // Compared from left to right, so sorting order and queue outrank distance. Opaque things
        // at depths 5 and 20 sort as 5, 20; transparent ones have the keys -20 and -5, which puts
        // the far one first.
        return {!IsOpaque(), SortingOrder, Surface->Queue, IsOpaque() ? Depth : -Depth};
    }
};

// Adds one item for each filled material slot, with its depth measured to the centre of the mesh's
// bounds along the view's axis. A renderer that has no geometry at the moment adds nothing.
void AddDrawItems(std::vector<DrawItem>& items, Renderer& renderer, const Mat4& view, const Quat& viewRotation) {
    const PlacedMesh placed = renderer.Place(viewRotation);
    if (!placed.Geometry) return;

    const float depth = TransformPoint(view, TransformPoint(placed.ToWorld, placed.Geometry->LocalBounds().center)).z;
    const std::vector<Shared<Material>> materials = renderer.SharedMaterials();
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        if (!materials[slot]) continue;
        // Materials beyond the last submesh draw that submesh again: three materials on two
        // submeshes draw 0, 1 and 1. A depth that is not a number becomes 0, since it would break
        // the ordering that sorting depends on.
        items.push_back({placed, std::min(slot, placed.Geometry->SubMeshCount() - 1), materials[slot],
                         renderer.SortingOrder, std::isnan(depth) ? 0 : depth});
    }
}

bool ThrowsShadow(const Shared<Material>& material) {
    return material && material->Queue <= RenderQueue::LastOpaque && material->GetShader()->ShadowPass();
}

struct ShadowView {
    Mat4 View;
    Mat4 Projection;
    float TexelSize;
};

/// Looks along the light at a ball around all that the camera sees within `distance`.
ShadowView FitShadowView(const Camera& camera, const Light& light, float distance) {
    distance = std::min(distance, camera.FarClip);
    const Vec3 center = camera.ViewportToWorldPoint({0.5f, 0.5f, distance / 2});
    // The ball's size does not change as the camera turns, and rounding it up hides small numeric
    // differences; a changing texel size would make shadows shimmer. With a square 60 degree view
    // and a distance of 40, the far corner is 38.3 from the centre, so the radius is 39 and a
    // texel 0.038.
    const float radius = std::ceil(glm::distance(center, camera.ViewportToWorldPoint({1, 1, distance})));
    const float texel = 2 * radius / ShadowMapSize;

    // Moving by whole texels keeps the edges of shadows from crawling.
    const Quat back = glm::conjugate(light.GetNode()->Rotation());
    const Vec3 snapped = glm::floor(back * center / texel) * texel;
    // The box reaches three radii back towards the light but one beyond the centre, so that things
    // standing between the light and the visible ball still throw their shadows into it.
    return {Trs(-snapped, back, Vec3(1)), glm::orthoLH_NO(-radius, radius, -radius, radius, -3 * radius, radius),
            texel};
}

/// Fills the shadow map, and gives the values that shaders read it with.
ShaderParameters DrawShadows(WorldSystem& world, CameraBuffers& buffers, const Camera& camera) {
    const GraphicsQuality& quality = world.Quality;
    // SetLighting picks its light in the same way. The two must agree, or shadows would fall in a
    // direction that does not match the shading.
    const Light* light = world.Lights.empty() ? nullptr : world.Lights.back();
    if (!light || light->ShadowStrength <= 0 || !quality.Shadows || quality.ShadowDistance <= 0) return {};

    const ShadowView shadow = FitShadowView(camera, *light, quality.ShadowDistance);
    const Frustum frustum(shadow.Projection * shadow.View);
    std::vector<DrawItem> casters;
    for (Renderer* renderer : world.Renderers) {
        if (!renderer->CastsShadows || !(camera.CullingMask & Layers::Mask(renderer->GetNode()->Layer()))) continue;
        // Tested against the light's box and not the camera's view, because something out of sight
        // can still throw a shadow into the picture. Things are placed with the camera's rotation,
        // so the shadow has the shape that the camera sees.
        if (std::ranges::any_of(renderer->SharedMaterials(), ThrowsShadow) && frustum.Touches(renderer->WorldBounds()))
            AddDrawItems(casters, *renderer, shadow.View, camera.GetNode()->Rotation());
    }
    if (casters.empty()) return {};

    if (!buffers.ShadowMap) buffers.ShadowMap = MakeShared<DepthTexture>(glm::ivec2(ShadowMapSize), true);
    buffers.ShadowMap->Activate();
    // Clearing depth obeys the depth mask, so a pass that left writing off would otherwise keep
    // the old shadows in the map.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    PassDrawer drawer(shadow.View, shadow.Projection, glm::ivec2(ShadowMapSize));
    for (const DrawItem& item : casters) {
        // A renderer is taken in if just one of its materials throws a shadow, so the others are
        // sorted out here.
        if (!ThrowsShadow(item.Surface)) continue;
        drawer.Place(item.Placed.ToWorld, item.Placed.Mirrored);
        drawer.DrawPass(*item.Placed.Geometry, item.SubMesh, *item.Surface, *item.Surface->GetShader()->ShadowPass());
    }

    ShaderParameters values;
    values.SetTexture("u_ShadowMap", buffers.ShadowMap);
    values.Set("u_ShadowMatrix", shadow.Projection * shadow.View);
    values.SetVector("u_ShadowParameters", {light->ShadowStrength, 1.0f / ShadowMapSize, shadow.TexelSize, 0});
    return values;
}

void SetLighting(const WorldSystem& world, ShaderParameters& values) {
    const Light* light = world.Lights.empty() ? nullptr : world.Lights.back();
    // A world without lights is still lit, by a white light from a fixed angle.
    const Quat rotation = light ? light->GetNode()->Rotation() : Euler(50, -30, 0);
    values.SetVector("u_LightDirection", {rotation * Axis::Back, 0});
    values.SetColor("u_LightColor", light ? light->Tint * light->Intensity : Color::White);

    const Handle<Atmosphere> atmosphere = Atmosphere::Current();
    values.SetColor("u_AmbientColor", atmosphere ? atmosphere->Ambient : Atmosphere::DefaultAmbient);
    if (!atmosphere) return;
    values.SetColor("u_FogColor", atmosphere->FogColor);
    values.SetVector("u_FogRange", {atmosphere->FogStart, atmosphere->FogEnd, 0, 0});
}

void DrawItems(PassDrawer& drawer, std::span<const DrawItem> items) {
    for (const DrawItem& item : items) {
        drawer.Place(item.Placed.ToWorld, item.Placed.Mirrored);
        drawer.Draw(*item.Placed.Geometry, item.SubMesh, *item.Surface);
    }
}

void DrawSky(PassDrawer& drawer, const Camera& camera) {
    const Handle<Atmosphere> atmosphere = Atmosphere::Current();
    if (camera.Clear != CameraClear::Sky || !atmosphere || !atmosphere->Sky.Get()) return;

    // An orthographic view has parallel rays, so the cube must be larger than the view itself: a
    // size of 5 with an aspect of 2 sees 20 by 10 and gets a scale of 40. In perspective the cube
    // surrounds the eye, and its size does not show.
    const float size = camera.Orthographic ? 4 * camera.OrthographicSize * std::max(camera.Aspect(), 1.0f) : 10;
    drawer.Place(Trs(camera.ViewportToWorldPoint({0.5f, 0.5f, 0}), IdentityRotation, Vec3(size)), false);
    drawer.Draw(*Mesh::Primitive("Cube"), 0, *atmosphere->Sky);
}

/// Copies from what was being drawn into, to the active target of the same size.
void CopyFromFramebuffer(GLint framebuffer, glm::ivec2 size, GLbitfield what) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(framebuffer));
    // Reading from a multisampled framebuffer resolves it, which requires equal rectangles; depth
    // can be copied with GL_NEAREST alone.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, what, GL_NEAREST);
}

GLint ActiveFramebuffer() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer;
}

/// Starts the active target with the camera's background, or with what its part of `destination` shows already.
void BeginPicture(const Camera& camera, RenderTarget& destination) {
    const Color& color = camera.Background;
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (camera.Clear != CameraClear::Depth) return;

    const Rect area = camera.PixelRect();
    // This pointer owns nothing and must not outlive the call; it just lets the destination be
    // passed where a shared texture is expected.
    const Shared<Texture> borrowed(std::shared_ptr<Texture>(std::shared_ptr<void>(), &destination));
    // Shifts the whole destination so that the camera's corner lands at 0, 0. For an area that
    // starts at x 640, the viewport starts at -640, and pixels are copied one to one.
    glViewport(-int(area.x), -int(area.y), destination.Width(), destination.Height());
    DrawFlat(CoveringQuad(destination), borrowed, destination.Size(), CopyMaterial(), 0);
    glViewport(0, 0, int(area.width), int(area.height));
}

void DrawScene(WorldSystem& world, CameraBuffers& buffers, const Camera& camera,
               const std::vector<Handle<Renderer>>& visible, RenderTarget& destination, RenderTarget& picture) {
    // Comes before the picture is activated, because it binds the shadow map's framebuffer and
    // viewport.
    ShaderParameters shadows = DrawShadows(world, buffers, camera);

    const Mat4 view = camera.ViewMatrix();
    std::vector<DrawItem> items;
    for (const Handle<Renderer>& renderer : visible) AddDrawItems(items, *renderer, view, camera.GetNode()->Rotation());
    // A stable sort keeps things with equal keys in the order they came in, so they do not swap
    // places and flicker between frames. The key puts opaque items first, which the search for the
    // first transparent one needs.
    std::ranges::stable_sort(items, {}, &DrawItem::SortKey);
    const auto firstTransparent = std::ranges::partition_point(items, &DrawItem::IsOpaque);

    GLint mostSamples = 0;
    // OpenGL lists sample counts from the highest down, so asking for one value gives the maximum.
    // If nothing is written it stays 0, and the picture is drawn without multisampling.
    glGetInternalformativ(GL_RENDERBUFFER, GlFormat(picture.Format()), GL_SAMPLES, 1, &mostSamples);
    CameraBuffers::Set& set =
        buffers.For(picture.Size(), picture.Format(), std::min(world.Quality.AntiAliasing, mostSamples));
    const auto activate = [&] { set.Samples > 1 ? set.ActivateSampled() : picture.Activate(); };
    activate();
    const GLint framebuffer = ActiveFramebuffer();
    BeginPicture(camera, destination);

    PassDrawer drawer(view, camera.ProjectionMatrix(), picture.Size(), std::move(shadows));
    SetLighting(world, drawer.Values);
    DrawItems(drawer, {items.begin(), firstTransparent});
    DrawSky(drawer, camera);
    // Taken once the opaque things are in, for transparent materials and effects to read. It has
    // to be a copy, as a depth buffer cannot be reliably sampled while it is also being drawn
    // into.
    if (camera.MakesDepthTexture) {
        if (!set.Depth) set.Depth = MakeShared<DepthTexture>(picture.Size(), false);
        set.Depth->Activate();
        CopyFromFramebuffer(framebuffer, picture.Size(), GL_DEPTH_BUFFER_BIT);
        world.Globals.SetTexture("_CameraDepthTexture", set.Depth);
        activate();
    }
    DrawItems(drawer, {firstTransparent, items.end()});

    if (set.Samples <= 1) return;
    // Brings the samples together into the plain picture that effects and the final copy read.
    // Depth is not carried over.
    picture.Activate();
    CopyFromFramebuffer(framebuffer, picture.Size(), GL_COLOR_BUFFER_BIT);
}

}  // namespace

Frustum::Frustum(const Mat4& worldToClip) {
    const Mat4 rows = glm::transpose(worldToClip);
    // A point is inside when each clip coordinate lies between -w and w. Even planes are w plus a
    // coordinate and odd ones w minus it, so planes 0 and 1 bound x. They are not normalised,
    // which is enough for testing signs.
    for (int i = 0; i < 6; ++i) m_Planes[size_t(i)] = i % 2 ? rows[3] - rows[i / 2] : rows[3] + rows[i / 2];
}

bool Frustum::Touches(const Bounds& box) const {
    return std::ranges::all_of(m_Planes, [&](const Vec4& plane) {
        // Tests the box corner that lies furthest along the plane's normal. For the plane x >= 0,
        // a box of extent 2 centred at -1 gives 1 and touches, while one centred at -3 gives -1
        // and does not. Some boxes just outside a corner of the frustum pass too, which costs a
        // draw but loses nothing visible.
        return glm::dot(Vec3(plane), box.center) + glm::dot(glm::abs(Vec3(plane)), box.extents) + plane.w >= 0;
    });
}

void CameraBuffers::Set::ActivateSampled() {
    // Asked before Id is called, so that it tells the first use, when storage must still be
    // attached, from later ones.
    const bool exists = SampledFramebuffer.Exists();
    glBindFramebuffer(GL_FRAMEBUFFER, SampledFramebuffer.Id());
    glViewport(0, 0, Size.x, Size.y);
    if (exists) return;

    const auto attach = [&](Gl::Object& buffer, GLenum format, GLenum attachment) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer.Id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, format, Size.x, Size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Id());
    };
    attach(SampledColor, GlFormat(Format), GL_COLOR_ATTACHMENT0);
    attach(SampledDepth, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
}

CameraBuffers::Set& CameraBuffers::For(glm::ivec2 size, TargetFormat format, int samples) {
    for (Set& set : Sets) {
        if (set.Size != size || set.Format != format || set.Samples != samples) continue;
        set.IdleFrames = 0;
        return set;
    }
    return Sets.emplace_back(Set{size, format, samples});
}

void CameraBuffers::Trim() {
    // A set that For hands out counts from 0 again; one left unused goes at the 31st trim in a
    // row. This spares buffers from being remade when a camera pauses for a few frames.
    Sets.remove_if([](Set& set) { return ++set.IdleFrames > 30; });
}

void DrawThroughCamera(WorldSystem& world, CameraBuffers& buffers, Camera& camera,
                       const std::vector<Handle<Renderer>>& visible, RenderTarget& destination) {
    const auto isOff = [](const Handle<ImageEffect>& effect) {
        return !effect || !effect.As<Component>()->IsEnabled();
    };
    std::vector<Handle<ImageEffect>> effects = camera.GetNode()->GetComponents<ImageEffect>();
    std::erase_if(effects, isOff);
    // Such a camera would only copy the destination onto itself.
    if (camera.Clear == CameraClear::Depth && visible.empty() && effects.empty()) return;

    const Rect area = camera.PixelRect();
    const bool hdr = !effects.empty() && RenderTarget::Supports(TargetFormat::Hdr);
    Shared<RenderTarget> picture = RenderTarget::Temporary(area.Size(), hdr ? TargetFormat::Hdr : TargetFormat::Plain);
    world.Globals.SetVector("u_Planes", {camera.NearClip, camera.FarClip, camera.Orthographic, 0});
    // Keeps materials from reading the depth of a camera drawn earlier. DrawScene sets it again if
    // this camera makes one.
    world.Globals.SetTexture("_CameraDepthTexture", nullptr);
    DrawScene(world, buffers, camera, visible, destination, *picture);

    for (const Handle<ImageEffect>& effect : effects) {
        // Asked again because an effect that ran before may have disabled or destroyed this one.
        if (isOff(effect)) continue;
        const Shared<RenderTarget> next = RenderTarget::Temporary(picture->Size(), picture->Format());
        // If the effect fails, its target may be half filled, so it is dropped and the next effect
        // gets the last good picture.
        if (CallCaught(effect.As<Component>().Get(), [&] { effect->OnRenderImage(picture, next); })) picture = next;
    }

    destination.Activate();
    // Confines the copy to the camera's own rectangle, which leaves the rest of the destination to
    // other cameras.
    glViewport(int(area.x), int(area.y), int(area.width), int(area.height));
    DrawFlat(CoveringQuad(*picture), picture, picture->Size(), CopyMaterial(), 0);
}

}  // namespace detail
