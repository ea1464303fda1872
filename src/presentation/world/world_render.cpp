/*
 * Runs the visual side of a map: showing and hiding it, keeping the sky on the camera, publishing
 * wind to the shaders, requesting depth textures and drawing water. The behaviours are independent
 * of one another and mostly act once, from an engine callback; the sky follows each update and the
 * water works on each draw. For water, OnWillRender is the whole path: it settles the mode, makes
 * sure textures and helper cameras exist, renders the mirrored and perhaps the refracted picture,
 * then hands both to the material. The helper cameras and the re-entry flag are static, so all
 * water surfaces share them.
 */
#include "presentation/world/world_render.h"

#include "engine/particles/particle_system.h"
#include "engine/render/render_target.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "engine/world/material.h"

#include <cmath>

// The map

void CWorldRender::OnCreated() {
    // Both lists are reflected, so they may arrive already filled; one entry in either is enough
    // to skip the search. GatherRenderers appends without clearing, so running it on filled lists
    // would enter objects twice.
    if (m_RendererList.empty() && m_ParticleList.empty()) GatherRenderers();
}

void CWorldRender::SetVisible(bool visible) {
    for (const Handle<Renderer>& renderer : m_RendererList) {
        if (renderer) renderer->SetEnabled(visible);
    }
    // Particles are cleared rather than merely hidden, so showing the map again starts the effects
    // afresh instead of resuming them.
    for (const Handle<ParticleSystem>& particles : m_ParticleList) {
        if (!particles) continue;
        if (visible) {
            particles->Play(true);
        } else {
            particles->StopAndClear(true);
        }
    }
    for (const Handle<Node>& probe : m_ReflectionProbeList) {
        if (probe) probe->SetActive(visible);
    }
}

void CWorldRender::SetActiveForCutscene(bool onOff) {
    for (const Handle<Node>& object : {m_MainLight, m_CelLight, m_EventSystem}) {
        if (object) object->SetActive(onOff);
    }
    // Input comes back with the world, so whatever handles it hears that the game has focus; nobody may listen.
    if (onOff && m_EventSystem) {
        for (const Handle<Behaviour>& behaviour : m_EventSystem->GetComponents<Behaviour>())
            behaviour->TellAppFocus(true);
    }
}

void CWorldRender::GatherRenderers() {
    for (const Handle<Renderer>& renderer : GetComponentsInChildren<Renderer>()) {
        // A renderer that sits beside a particle system is left out, because SetVisible drives
        // effects through Play and StopAndClear. The particle list is filled from the direct
        // children of "Effect", not from deeper levels.
        if (!renderer->GetNode()->GetComponent<ParticleSystem>()) m_RendererList.push_back(renderer);
    }
    if (const Handle<Node> effects = GetNode()->FindByName("Effect")) {
        for (const Handle<Node>& child : effects->Children()) {
            if (const Handle<ParticleSystem> particles = child->GetComponent<ParticleSystem>())
                m_ParticleList.push_back(particles);
        }
    }
}

void CWorldRender::OnEnable() {
    if (!m_bEnableDepthBuffer) return;
    if (const Handle<Camera> camera = Camera::Main()) camera->MakesDepthTexture = true;
}

void CWorldRender::OnDisable() {
    if (!m_bEnableDepthBuffer) return;
    if (const Handle<Camera> camera = Camera::Main()) camera->MakesDepthTexture = false;
}

// Sky, wind and depth

void CSkybox::Start() {
    if (!m_MainCamera) m_MainCamera = Camera::Main();
}

void CSkybox::Update() {
    // A world position is written as a local one, so the dome stays on the camera as long as its
    // parent has no offset, rotation or scale.
    if (m_MainCamera) GetNode()->SetLocalPosition(m_MainCamera->GetNode()->Position());
}

Vec4 CWindController::WindDirectionVector(float degrees) {
    // At 0 degrees the result is (0, -1, 0, 0); at 180 it is (0, 1, 0, 0). The world z lands in
    // the second component.
    const Vec3 direction = AngleAxis(degrees, Axis::Up) * Axis::Back;
    return {direction.x, direction.z, 0, 0};
}

// The values are sent once per enabling. Changing a field afterwards reaches the shaders at the
// next OnEnable.
void CWindController::OnEnable() {
    ShaderParameters& globals = Graphics::Globals();
    globals.SetTexture("_WindVectors", m_WindVectors);
    globals.SetFloat("_WindAmplitude", m_fWindAmplitude);
    globals.SetVector("_WindDirection", WindDirectionVector(windDirection));
    globals.SetFloat("_WindSpeed", windSpeed);
    globals.SetFloat("_WindStrength", windStrength);
}

void CEnableDepthBuffer::OnEnable() {
    if (!cam) cam = GetComponent<Camera>();
    if (cam) cam->MakesDepthTexture = true;
}

// The flag is withdrawn on destruction, not on disabling, so the camera keeps its depth texture
// while this behaviour is merely switched off.
void CEnableDepthBuffer::OnDestroy() {
    if (cam) cam->MakesDepthTexture = false;
}

// Water

namespace {

/// The reflection about the plane (normal, d): points p with dot(normal, p) + d = 0 stay where they are.
Mat4 ReflectionMatrix(Vec3 n, float d) {
    // Indices are column first, so m[3] holds the translation. The normal must have length 1. For
    // n = (0, 1, 0) and d = -2, m[1][1] is -1 and m[3][1] is 4: a point at height 5 goes to -1,
    // and one at height 2 stays.
    Mat4 m(1);
    m[0][0] = 1 - 2 * n.x * n.x;
    m[1][0] = -2 * n.x * n.y;
    m[2][0] = -2 * n.x * n.z;
    m[3][0] = -2 * d * n.x;
    m[0][1] = -2 * n.y * n.x;
    m[1][1] = 1 - 2 * n.y * n.y;
    m[2][1] = -2 * n.y * n.z;
    m[3][1] = -2 * d * n.y;
    m[0][2] = -2 * n.z * n.x;
    m[1][2] = -2 * n.z * n.y;
    m[2][2] = 1 - 2 * n.z * n.z;
    m[3][2] = -2 * d * n.z;
    return m;
}

/// The plane through `position` with `normal`, in the view space of `view`, facing `side`.
Vec4 CameraSpacePlane(const Mat4& view, Vec3 position, Vec3 normal, float side, float offset) {
    const Vec3 offsetPosition = position + normal * offset;
    const Vec3 cameraPosition = TransformPoint(view, offsetPosition);
    // The side is applied before the distance is computed, so -1 flips all four components and
    // describes the same plane seen from its other face.
    const Vec3 cameraNormal = Normalized(TransformVector(view, normal)) * side;
    return {cameraNormal, -glm::dot(cameraPosition, cameraNormal)};
}

Handle<Camera> MakeWaterCamera(const char* name, Node& water) {
    const Handle<Node> node = Node::Create(name);
    node->SetPosition(water.Position());
    node->SetRotation(water.Rotation());
    const Handle<Camera> camera = node->AddComponent<Camera>();
    // Disabled, so that it draws when OnWillRender calls Render and not as an ordinary camera of
    // the scene.
    camera->SetEnabled(false);
    return camera;
}

// The material's tag caps the mode, since WaterMode takes the smaller of this and the wanted one:
// wanted REFRACTIVE (2) with the tag "Reflective" (1) gives REFLECTIVE. A missing or unknown tag
// gives PLANE.
CReflectionWater::WATER_MODE HardwareSupport(const Material& material) {
    const std::string tag = material.Tag("WATERMODE");
    if (tag == "Refractive") return CReflectionWater::WATER_MODE::REFRACTIVE;
    if (tag == "Reflective") return CReflectionWater::WATER_MODE::REFLECTIVE;
    return CReflectionWater::WATER_MODE::PLANE;
}

}  // namespace

void CReflectionWater::OnCreated() {
    if (const Handle<Renderer> renderer = GetComponent<Renderer>()) m_Material = renderer->SharedMaterial();
}

void CReflectionWater::CopyCameraSettings(const Camera& source, Camera& destination, bool ignoreSky) {
    if (ignoreSky) {
        destination.Clear = CameraClear::Color;
        destination.Background = Color(0, 0, 0, 1);
    } else {
        destination.Clear = source.Clear;
        destination.Background = source.Background;
    }
    destination.FarClip = source.FarClip;
    destination.NearClip = source.NearClip;
    destination.Orthographic = source.Orthographic;
    destination.OrthographicSize = source.OrthographicSize;
    destination.FieldOfView = source.FieldOfView;
    // The water textures are square, so the aspect comes from the source camera and not from the
    // target's shape.
    destination.CustomAspect = source.Aspect();
}

// Creates what is absent and remakes a texture whose size setting has changed, so calling it on
// each draw costs little. The refraction pair is made in REFRACTIVE mode alone, which is why the
// hardware support must be settled first.
void CReflectionWater::CreateWaterObjects() {
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_nTextureSize) {
        m_ReflectionTexture = MakeShared<RenderTarget>(glm::ivec2(m_nTextureSize));
        m_OldReflectionTextureSize = m_nTextureSize;
    }
    if (!s_ReflectionCamera) s_ReflectionCamera = MakeWaterCamera("Reflection Camera", *GetNode());
    if (WaterMode() < WATER_MODE::REFRACTIVE) return;
    if (!m_RefractionTexture || m_OldRefractionTextureSize != m_nTextureSize) {
        m_RefractionTexture = MakeShared<RenderTarget>(glm::ivec2(m_nTextureSize));
        m_OldRefractionTextureSize = m_nTextureSize;
    }
    if (!s_RefractionCamera) s_RefractionCamera = MakeWaterCamera("Refaction Camera", *GetNode());
}

void CReflectionWater::OnWillRender(Camera& current) {
    const Handle<Renderer> renderer = GetComponent<Renderer>();
    if (!IsActiveAndEnabled() || !renderer || !renderer->IsEnabled() || !renderer->SharedMaterial()) return;
    // Rendering a helper camera can bring the engine back here, for this surface or another; the
    // shared flag stops that recursion. It is cleared on the last line, so a return added in
    // between would leave all water without updates.
    if (current.GetNode()->Name() == "UICamera" || !m_Material || s_Reflection) return;
    s_Reflection = true;

    m_HardwareWaterSupport = HardwareSupport(*m_Material);
    CreateWaterObjects();
    Camera& reflection = *s_ReflectionCamera;
    CopyCameraSettings(current, reflection, m_bIgnoreSky);

    const Vec3 position = GetNode()->Position();
    const Vec3 normal = GetNode()->Up();
    // The offset lifts the mirror plane along the normal: level water at height 2 with an offset
    // of 0.07 mirrors about 2.07, so an eye at height 10 goes to -5.86. The clip plane below gets
    // the same offset, which keeps the two planes together.
    const float d = -glm::dot(normal, position) - m_fClipPlaneOffset;
    const Mat4 reflect = ReflectionMatrix(normal, d);
    const Mat4 view = current.ViewMatrix() * reflect;
    reflection.CustomView = view;
    reflection.CustomProjection =
        current.ObliqueProjection(CameraSpacePlane(view, position, normal, 1, m_fClipPlaneOffset));
    // Water itself is masked out whatever the layer setting says, so a surface does not appear in
    // its own picture.
    reflection.CullingMask = m_ReflectLayers & ~Layers::Mask(Layers::Water);
    reflection.Target = m_ReflectionTexture;
    const Vec3 eye = TransformPoint(reflect, current.GetNode()->Position());
    const Vec3 angles = current.GetNode()->EulerAngles();
    reflection.GetNode()->SetPosition(eye);
    reflection.GetNode()->SetEulerAngles(Vec3(-angles.x, angles.y, angles.z));
    reflection.Render();
    m_Material->SetTexture("_ReflectionTex", m_ReflectionTexture);

    // Refraction looks from the real eye, without mirroring, and clips with side -1, the opposite
    // half-space to the reflection. Its background is plain black whatever m_bIgnoreSky says.
    if (WaterMode() == WATER_MODE::REFRACTIVE && s_RefractionCamera) {
        Camera& refraction = *s_RefractionCamera;
        CopyCameraSettings(current, refraction, true);
        refraction.CustomView = current.ViewMatrix();
        refraction.CustomProjection =
            current.ObliqueProjection(CameraSpacePlane(current.ViewMatrix(), position, normal, -1, m_fClipPlaneOffset));
        refraction.CullingMask = m_RefractLayers & ~Layers::Mask(Layers::Water);
        refraction.Target = m_RefractionTexture;
        refraction.GetNode()->SetPosition(current.GetNode()->Position());
        refraction.GetNode()->SetRotation(current.GetNode()->Rotation());
        refraction.Render();
        m_Material->SetTexture("_RefractionTex", m_RefractionTexture);
    }

    // Both cases write the same set of properties, so a change of mode leaves nothing of the other
    // behind; a property added to one belongs in the other too. PLANE leaves the material's state
    // as it stands.
    switch (WaterMode()) {
        case WATER_MODE::REFRACTIVE:
            m_Material->SetKeyword("WATER_REFLECTIVE", false);
            m_Material->SetKeyword("WATER_REFRACTIVE", true);
            m_Material->SetFloat("_SrcBlend", 1);
            m_Material->SetFloat("_DstBlend", 0);
            m_Material->SetFloat("_ZWrite", 1);
            m_Material->Queue = 2000;
            break;
        case WATER_MODE::REFLECTIVE:
            m_Material->SetKeyword("WATER_REFLECTIVE", true);
            m_Material->SetKeyword("WATER_REFRACTIVE", false);
            m_Material->SetFloat("_SrcBlend", 5);
            m_Material->SetFloat("_DstBlend", 10);
            m_Material->SetFloat("_ZWrite", 0);
            m_Material->Queue = 2999;
            break;
        default: break;
    }
    s_Reflection = false;
}

void CReflectionWater::OnDisable() {
    m_ReflectionTexture = nullptr;
    m_RefractionTexture = nullptr;
    m_OldReflectionTextureSize = m_OldRefractionTextureSize = 0;
    // The cameras are shared, so disabling one surface removes them for the others as well; the
    // next surface to draw finds the handles empty and makes them again.
    for (Handle<Camera>* camera : {&s_ReflectionCamera, &s_RefractionCamera}) {
        if (*camera) (*camera)->GetNode()->Destroy();
        *camera = nullptr;
    }
}
