/*
 * Blurs the picture by its distance from a plane of focus, in five shader passes over one
 * full-size and two half-size targets. RenderImage works out the lens values afresh each frame,
 * from the distance to the target node when there is one and otherwise from the stored focus
 * distance. The effect needs scene depth, so enabling it turns on the camera's depth texture, and
 * disabling it turns that off again unless the current map uses it too.
 */
#include "presentation/posteffect/depth_of_field.h"

#include "battle/flow/dungeon_scene.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "presentation/world/world_render.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"

#include <algorithm>

float CDepthOfField::ApertureFor(float focusDistance) {
    if (focusDistance >= 1.5f) return APERTURE;
    // Runs in a straight line from 20 at a distance of 0.5 or less down to 3 at 1.5, where it
    // meets the fixed value above without a jump. At a distance of 1 it gives 20 - 17 * 0.5 =
    // 11.5.
    return APERTURE_NEAR - 17 * std::clamp(focusDistance - 0.5f, 0.0f, 1.0f);
}

float CDepthOfField::MaxCoC(int kernelSize, int height) {
    // Kernel size 1 at height 1080 gives 10 / 1080, about 0.009. The cap of 0.05 takes over for
    // that kernel below a height of 200.
    return std::min(0.05f, float(kernelSize * 4 + 6) / float(height));
}

bool CDepthOfField::CheckShaderAndCreateMaterial() {
    m_Material = CheckShaderAndCreateMaterialSub(m_Shader, m_Material);
    return m_Material != nullptr;
}

void CDepthOfField::RenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) {
    const glm::ivec2 size = source->Size();
    // The working targets are half the size, which would come to zero here.
    if (size.x < 2 || size.y < 2) {
        Graphics::Blit(source, *destination);
        return;
    }
    Shared<RenderTarget> coc = RenderTarget::Temporary(size, TargetFormat::Hdr);
    Shared<RenderTarget> a = RenderTarget::Temporary(size / 2, source->Format());
    Shared<RenderTarget> b = RenderTarget::Temporary(size / 2, source->Format());

    // The measured distance overwrites the stored one, so SetFocusDistance has a lasting effect
    // only without a target. After UnSetTarget the last measured distance stays in use.
    if (m_TargetTransform) m_fFocusDistance = glm::distance(GetNode()->Position(), m_TargetTransform->Position());
    const float d = m_fFocusDistance;
    m_fAperture = ApertureFor(d);
    // The focal length is kept in millimetres and the distances here are in metres, so 50 becomes
    // 0.05.
    const float f = float(m_nFocalLength) / 1000;
    const float height = float(size.y);
    const float maxCoC = MaxCoC(m_nKernelSize, size.y);
    m_Material->SetTexture("_CoCTex", coc);
    m_Material->SetTexture("_DoFTex", a);
    m_Material->SetFloat("_FocusDistance", d);
    // At height 1080, focal length 50, distance 3 and aperture 3 this is 0.0025 / (0.024 * 2.95 *
    // 3 * 2), about 0.0059. Since it varies with the height, it is set anew for each picture.
    m_Material->SetFloat("_LensCoeff",
                         f * f / ((height / 1080) * FILM_HEIGHT * (std::max(d, f) - f) * m_fAperture * 2));
    m_Material->SetFloat("_MaxCoC", maxCoC);
    m_Material->SetFloat("_RcpMaxCoC", 1 / maxCoC);
    m_Material->SetFloat("_RcpAspect", height / float(size.x));
    m_Material->SetKeyword("_KERNEL_SIZE_BIG", m_nKernelSize == 1);

    Graphics::Blit(source, *coc, *m_Material, PASS_COC);
    Graphics::Blit(source, *a, *m_Material, PASS_PRE_FILTER);
    Graphics::Blit(a, *b, *m_Material, PASS_BOKEH);
    // The result has to end up in a, since that is the target bound as _DoFTex for the combine
    // pass. This is why the passes go from a to b and back.
    Graphics::Blit(b, *a, *m_Material, PASS_POST_FILTER);
    b = nullptr;
    Graphics::Blit(source, *destination, *m_Material, PASS_COMBINE);
    m_Material->SetTexture("_CoCTex", nullptr);
    m_Material->SetTexture("_DoFTex", nullptr);
}

void CDepthOfField::OnCreated() {
    CPostEffectBase::OnCreated();
    if (!m_Shader) m_Shader = LoadPostEffectShader("S_DepthOfField");
}

void CDepthOfField::SetDOF(bool bEnable, Handle<Node> target, int nFocalLength) {
    SetEnabled(bEnable);
    // Switching off leaves the target and focal length as they were.
    if (!bEnable) return;
    m_TargetTransform = std::move(target);
    // Zero asks for the default focal length.
    m_nFocalLength = nFocalLength == 0 ? FOCAL_LENGTH : nFocalLength;
    m_fAperture = APERTURE;
}

void CDepthOfField::OnEnable() {
    if (const Handle<Camera> camera = GetComponent<Camera>()) camera->MakesDepthTexture = true;
    Graphics::Globals().SetKeyword("_MAKE_DEPTH_TEXTURE", true);
}

void CDepthOfField::OnDisable() {
    Graphics::Globals().SetKeyword("_MAKE_DEPTH_TEXTURE", false);
    const Handle<Camera> camera = GetComponent<Camera>();
    if (!camera) return;
    // The camera goes on making depth while the map it shows needs it.
    const SCENE_TYPE scene = CSceneManager::Instance().CurrentScene;
    if (scene == SCENE_TYPE::DUNGEON) {
        const CDungeonScene* battle = CDungeonScene::Instance();
        if (battle && battle->m_WorldRender && battle->m_WorldRender->m_bEnableDepthBuffer) return;
    } else if (scene == SCENE_TYPE::LOBBY) {
        if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance()) {
            // Either of the lobby's two world roots is enough to keep the depth texture. A root
            // that is missing, or has no CWorldRender, counts as not needing it.
            const auto needs = [](const Handle<Node>& root) {
                const Handle<CWorldRender> world = root ? root->GetComponent<CWorldRender>() : nullptr;
                return world && world->m_bEnableDepthBuffer;
            };
            if (needs(lobby->WorldRender()) || needs(lobby->BGPrefabWorldRender())) return;
        }
    }
    camera->MakesDepthTexture = false;
}
