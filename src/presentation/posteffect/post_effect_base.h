#pragma once

#include "base/pointers.h"
#include "engine/render/render_target.h"
#include "engine/scene/behaviour.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"

#include <string>

/// The common base of the camera's image effects: it checks that the device can run the effect, makes the effect's
/// materials from its shaders and hands the camera's finished image to the effect. An effect that cannot run
/// disables itself, and the picture passes through unchanged.
class CPostEffectBase : public Behaviour, public ImageEffect {
public:
    /// Whether the device can run the effect and every material exists; otherwise the component disables itself.
    bool CheckResources();
    bool CheckSupport() const;
    /// Makes the effect's materials; true when all of them exist.
    virtual bool CheckShaderAndCreateMaterial() = 0;
    /// The material to use for `shader`: `material` when it already uses that shader, else a new one.
    Shared<Material> CheckShaderAndCreateMaterialSub(const Shared<Shader>& shader, const Shared<Material>& material);

    /// A shader of the bundle "shader/posteffect", by its file name.
    static Shared<Shader> LoadPostEffectShader(std::string_view name);
    /// A screen effect's shader by its full name, such as "Hidden/S_Vignette": the engine's own of that name, else the
    /// bundle's file named after its last part.
    static Shared<Shader> FindPostEffectShader(std::string_view name);

    void OnRenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) final;

protected:
    void Start() override { CheckResources(); }
    virtual void RenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) = 0;
    std::string EffectName() const;

    virtual bool NeedHdr() const { return false; }
    virtual bool NeedDepth() const { return false; }
    virtual bool NeedMotionVector() const { return false; }
};
