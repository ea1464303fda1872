/*
 * Handles the objects that bend the picture and the nodes that steer dissolve masks. A distorting
 * object registers with the main camera's CPostEffect while visible and swaps its material
 * according to the camera about to draw it. The full-screen variant adds a quad fitted to its
 * parent camera, shown by StartDistortion and hidden again by a timed routine. The dissolve
 * controllers choose a mask shape once in Start, then copy their node's transform into the
 * materials on every Update.
 */
#include "presentation/posteffect/space_distortion.h"

#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/posteffect/post_effect.h"

#include <cmath>

// A distorting object

void CSpaceDistortion::OnCreated() {
    if (const Handle<Renderer> renderer = GetComponent<Renderer>()) m_MaterialNoise = renderer->OwnMaterial();
}

// The effect is looked up again on each enable and stays null without a main camera or a
// CPostEffect on it, so every later use tests it first.
void CSpaceDistortion::OnEnable() {
    const Handle<Camera> main = Camera::Main();
    PostEffect = main ? main->GetNode()->GetComponent<CPostEffect>() : nullptr;
}

void CSpaceDistortion::OnDisable() { PostEffect = nullptr; }

void CSpaceDistortion::OnDestroy() { m_MaterialNoise = nullptr; }

void CSpaceDistortion::OnVisibilityChanged(bool visible) {
    const Handle<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer) return;
    if (visible) {
        if (PostEffect) PostEffect->RegisterObject(GetNode());
        return;
    }
    if (PostEffect) PostEffect->DeregisterObject(GetNode());
    // The main camera's pass may have left the alpha mask material on the renderer, so the
    // object's own noise material is put back.
    renderer->SetMaterial(m_MaterialNoise);
}

// One renderer serves two passes: the main camera draws the object with the alpha mask, and the
// camera whose node is named exactly "SpaceDistortionCamera" draws it with the noise. For other
// cameras the material set last stays in place.
void CSpaceDistortion::OnWillRender(Camera& camera) {
    const Handle<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer) return;
    if (&camera == Camera::Main().Get()) {
        if (PostEffect && PostEffect->MaterialAlphaMask()) renderer->SetMaterial(PostEffect->MaterialAlphaMask());
    } else if (camera.GetNode()->Name() == "SpaceDistortionCamera") {
        renderer->SetMaterial(m_MaterialNoise);
    }
}

// Over the whole screen

void CSpaceDistortionScreen::OnCreated() {
    // The base call must come first, because it fills m_MaterialNoise, which is read below.
    CSpaceDistortion::OnCreated();
    s_Instance = this;
    IsPlay = false;
    GetNode()->SetActive(false);
    if (m_MaterialNoise) {
        // Starting from the material's own values keeps Update from overwriting them with
        // unrelated ones when play begins.
        NoiseScale = m_MaterialNoise->MainTextureScale();
        const Vec4 speed = m_MaterialNoise->GetVector("_MainUVSpeed");
        NoiseSpeed = Vec2(speed.x, speed.y);
    }
}

void CSpaceDistortionScreen::Update() {
    if (!IsPlay) return;
    UpdateSize();
    if (!m_MaterialNoise) return;
    m_MaterialNoise->SetMainTextureScale(NoiseScale);
    m_MaterialNoise->SetVector("_MainUVSpeed", Vec4(NoiseSpeed.x, NoiseSpeed.y, 0, 0));
}

void CSpaceDistortionScreen::UpdateSize() {
    const Handle<Node> parent = GetNode()->Parent();
    const Handle<Camera> camera = parent ? parent->GetComponentInParent<Camera>(true) : nullptr;
    if (!camera) return;
    const float near = camera->NearClip;
    // The view's height at a distance d is 2 * d * tan(fov / 2); the factor 1.2 adds a margin so
    // the quad overlaps the screen edges. With a near plane of 0.3 and a 60 degree field of view
    // this gives 0.302 * 2 * 0.577 * 1.2, about 0.418.
    const float height = (near + 0.002f) * 2 * std::tan(glm::radians(camera->FieldOfView) / 2) * 1.2f;
    Node* node = GetNode();
    node->SetLocalRotation(IdentityRotation);
    // Sitting slightly beyond the near plane keeps the quad from being clipped.
    node->SetLocalPosition(Vec3(0, 0, near + 0.001f));
    node->SetLocalScale(Vec3(camera->Aspect() * height, height, 1));
}

void CSpaceDistortionScreen::StartDistortion(float fDistortionPower, float fDuration, std::function<void()> callback) {
    IsPlay = true;
    // The node is activated before Run, since an inactive node stops its routines.
    GetNode()->SetActive(true);
    if (const Handle<CCameraController> battle = CCameraController::Instance(); battle && battle->PostEffect)
        battle->PostEffect->m_fDistortionPower = fDistortionPower;
    Run(CoStop(fDuration, std::move(callback)));
}

Routine CSpaceDistortionScreen::CoStop(float duration, std::function<void()> callback) {
    co_await WaitSeconds(duration);
    IsPlay = false;
    // Hiding the quad stops this routine, but only once this step has run to its end.
    GetNode()->SetActive(false);
    // The power returns to 0.02, the field's initial value in CPostEffect, not to whatever it held
    // before StartDistortion.
    if (const Handle<CCameraController> battle = CCameraController::Instance(); battle && battle->PostEffect)
        battle->PostEffect->m_fDistortionPower = 0.02f;
    // Called last, so the callback sees IsPlay false and the power already reset.
    if (callback) callback();
}

// Dissolve masks

namespace {

// Exactly one of the four dissolve keywords ends up on, and _DissolveType is set to match it: 3
// for the plane, 4 for the sphere. Change both together.
void SetDissolveKeywords(const std::vector<Shared<Material>>& materials, bool plane) {
    for (const Shared<Material>& material : materials) {
        if (!material) continue;
        material->SetKeyword("_DISSOLVETYPE_NORMAL", false);
        material->SetKeyword("_DISSOLVETYPE_XYZ_AXIS", false);
        material->SetKeyword("_DISSOLVETYPE_PLANE", plane);
        material->SetKeyword("_DISSOLVETYPE_SPHERE", !plane);
        material->SetFloat("_DissolveType", plane ? 3.0f : 4.0f);
    }
}

}  // namespace

void CDissolveMaskPlaneController::Start() { SetDissolveKeywords(m_Materials, true); }

// Sent on every update so that the cutting plane follows the node: it passes through the node's
// position and faces along its up direction.
void CDissolveMaskPlaneController::Update() {
    const Node* node = GetNode();
    for (const Shared<Material>& material : m_Materials) {
        if (!material) continue;
        material->SetFloat("_DissolveMaskInvert", m_bInvert ? 1.0f : -1.0f);
        material->SetVector("_DissolveMaskPosition", Vec4(node->Position(), 0));
        material->SetVector("_DissolveMaskNormal", Vec4(node->Up(), 0));
    }
}

void CDissolveMaskSphereController::Start() { SetDissolveKeywords(m_Materials, false); }

void CDissolveMaskSphereController::Update() {
    const Node* node = GetNode();
    for (const Shared<Material>& material : m_Materials) {
        if (!material) continue;
        material->SetFloat("_DissolveMaskInvert", m_bInvert ? 1.0f : -1.0f);
        material->SetVector("_DissolveMaskPosition", Vec4(node->Position(), 0));
        // The local x scale is taken as the sphere's diameter, so a scale of 3 gives a radius of
        // 1.5. The y and z scales and any scaling of the parents have no effect.
        material->SetFloat("_DissolveMaskRadius", node->LocalScale().x * 0.5f);
    }
}
