#pragma once

#include "base/reflect.h"
#include "engine/world/shader.h"

#include <cstdint>
#include <string>

REFLECT_ENUM(BlendMode, int, Opaque, Alpha, Additive)

/// A shader with values for its parameters, which begin as the shader's defaults.
class Material : public ShaderParameters {
public:
    explicit Material(Shared<Shader> shader);

    /// A new material on one of the engine's own shaders.
    static Shared<Material> Create(std::string_view builtinShader);

    const Shared<Shader>& GetShader() const { return m_Shader; }
    std::string Tag(std::string_view name) const { return m_Shader->Tag(name); }

    /// "_Color".
    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color color) { SetColor("_Color", color); }

    /// The first half of "_MainTex_ST"; the second is an offset.
    Vec2 MainTextureScale() const;
    void SetMainTextureScale(Vec2 scale);

    /// Sets "_SrcBlend", "_DstBlend", "_ZWrite" and the queue.
    void SetBlendMode(BlendMode mode);

    std::string Name;
    int Queue;

private:
    friend class Renderer;

    Shared<Shader> m_Shader;
    uint64_t m_Owner = 0;  ///< The renderer whose own instance this is.
};
