/*
 * Starts a material from its shader's defaults and turns settings such as texture scale and blend
 * mode into shader parameters.
 */
#include "engine/world/material.h"

// Members are set in the order of their declaration, so m_Shader has to stay declared after Name
// and Queue: the move empties the pointer they read.
Material::Material(Shared<Shader> shader)
    : ShaderParameters(shader->Defaults()), Name(shader->Name()), Queue(shader->Queue()), m_Shader(std::move(shader)) {}

Shared<Material> Material::Create(std::string_view builtinShader) {
    return MakeShared<Material>(Shader::Builtin(builtinShader));
}

Vec2 Material::MainTextureScale() const { return Has("_MainTex_ST") ? Vec2(GetVector("_MainTex_ST")) : Vec2(1); }

void Material::SetMainTextureScale(Vec2 scale) {
    // The offset in z and w has to survive a change of scale.
    const Vec4 old = GetVector("_MainTex_ST");
    SetVector("_MainTex_ST", {scale, old.z, old.w});
}

void Material::SetBlendMode(BlendMode mode) {
    const bool opaque = mode == BlendMode::Opaque;
    // At alpha 0.5, Alpha keeps half of what is behind, while Additive keeps all of it and adds
    // half the source.
    const BlendFactor behind = mode == BlendMode::Additive ? BlendFactor::One : BlendFactor::OneMinusSrcAlpha;
    SetFloat("_SrcBlend", float(opaque ? BlendFactor::One : BlendFactor::SrcAlpha));
    SetFloat("_DstBlend", float(opaque ? BlendFactor::Zero : behind));
    SetFloat("_ZWrite", opaque);
    Queue = opaque ? RenderQueue::Geometry : RenderQueue::Transparent;
}
