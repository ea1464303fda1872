/*
 * Decides on each rendered frame whether an effect may touch the picture. The camera calls
 * OnRenderImage, which goes through CheckResources: the device is tested first, then the subclass
 * builds its materials, with CheckShaderAndCreateMaterialSub as the helper for one material. A
 * failure at either step disables the component, and the frame is copied across untouched.
 */
#include "presentation/posteffect/post_effect_base.h"

#include "assets/resource_manager.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "engine/template/scenes.h"
#include "engine/world/graphics.h"

Shared<Shader> CPostEffectBase::FindPostEffectShader(std::string_view name) {
    if (Shared<Shader> builtin = Shader::Builtin(name)) return builtin;
    const size_t slash = name.rfind('/');
    // Only the part after the last slash names the bundle file: "Hidden/S_Vignette" loads
    // "S_Vignette", and a name without a slash is used whole.
    return LoadPostEffectShader(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

Shared<Shader> CPostEffectBase::LoadPostEffectShader(std::string_view name) {
    // During shutdown a missing manager yields null here, so Instance() is not called on that
    // path.
    if (CResourceManager::IsNull() && CResourceManager::IsShuttingDown()) return nullptr;
    const Asset<Shader> asset = CResourceManager::Instance()->LoadAsset<Shader>("shader/posteffect", name);
    return Shared<Shader>(asset.Share());
}

std::string CPostEffectBase::EffectName() const { return GetNode() ? GetNode()->Name() : std::string(); }

bool CPostEffectBase::CheckSupport() const {
    if (NeedHdr() && !RenderTarget::Supports(TargetFormat::Hdr)) return false;
    // The engine's cameras always give depth to image effects that ask; motion vectors it has none.
    if (NeedMotionVector()) return false;
    return true;
}

bool CPostEffectBase::CheckResources() {
    if (CheckSupport() && CheckShaderAndCreateMaterial()) return true;
    SetEnabled(false);
    Log::Warning("The post effect {} has been disabled as it's not supported on the current platform.", EffectName());
    return false;
}

Shared<Material> CPostEffectBase::CheckShaderAndCreateMaterialSub(const Shared<Shader>& shader,
                                                                  const Shared<Material>& material) {
    if (!shader) {
        Log::Warning("Missing shader in {}", EffectName());
        Log::Warning("ActiveScene {0}", Scenes::ActiveName());
        SetEnabled(false);
        return nullptr;
    }
    if (!shader->IsSupported()) {
        Log::Warning("The shader {} on effect {} is not supported on this platform!", shader->Name(), EffectName());
        SetEnabled(false);
        return nullptr;
    }
    // This check runs again on every frame, so reusing the material keeps the values already set
    // on it and avoids a new allocation each time.
    if (material && material->GetShader() == shader) return material;
    return MakeShared<Material>(shader);
}

void CPostEffectBase::OnRenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) {
    if (CheckResources()) {
        RenderImage(source, destination);
    } else {
        Graphics::Blit(source, *destination);
    }
}
