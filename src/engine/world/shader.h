#pragma once

#include "engine/world/shader_parameters.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int Cutout = 2450;
/// Later queues are drawn after the sky, far to near, and throw no shadows.
inline constexpr int LastOpaque = 2500;
inline constexpr int Transparent = 3000;
}  // namespace RenderQueue

/// The numbers that "_SrcBlend" and "_DstBlend" take.
enum class BlendFactor {
    Zero,
    One,
    DstColor,
    SrcColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcColor,
    DstAlpha,
    OneMinusDstAlpha,
    SrcAlphaSaturate,
    OneMinusSrcAlpha,
};

/// The numbers that "_Cull" takes.
enum class CullMode { Off, Front, Back };

namespace detail {
struct ShaderPrograms;
}

struct ShaderPass {
    /// A fixed number, or the material parameter that gives it.
    struct Setting {
        int Fixed = 0;
        std::optional<ShaderId> Parameter;

        int For(const ShaderParameters& material) const;
    };

    Setting Source{int(BlendFactor::One)};
    Setting Destination{int(BlendFactor::Zero)};
    Setting Cull{int(CullMode::Back)};
    Setting WritesDepth{1};
    Setting TestsDepth{1};
    std::optional<ShaderId> Condition;  ///< The pass is skipped while this parameter is 0.
    std::string Vertex;
    std::string Fragment;
    mutable std::shared_ptr<detail::ShaderPrograms> Programs;
};

/// GLSL with a few `@` lines for parameters, passes and their state; see docs/world.md.
class Shader {
public:
    /// Throws std::runtime_error, with the line, for a wrong `@` line. The GLSL is compiled when first drawn.
    Shader(std::string name, std::string_view text);

    /// A damaged shader is an error that names it, and draws magenta.
    static Shared<Shader> Decode(std::string name, std::string_view text);

    /// "Cel", "Lit", "Unlit", "Particle", "Sky", "Copy" or "Error"; null for any other name.
    static Shared<Shader> Builtin(std::string_view name);

    const std::string& Name() const { return m_Name; }
    /// False for the stand-in of a damaged one.
    bool IsSupported() const { return m_Supported; }

    int Queue() const { return m_Queue; }
    const ShaderParameters& Defaults() const { return m_Defaults; }
    /// Empty when there is no such tag.
    std::string Tag(std::string_view name) const;
    /// The names that its `#if` lines ask about.
    const std::vector<ShaderId>& Keywords() const { return m_Keywords; }

    const std::string& CommonCode() const { return m_Common; }
    const std::vector<ShaderPass>& Passes() const { return m_Passes; }
    const std::optional<ShaderPass>& ShadowPass() const { return m_ShadowPass; }

private:
    class Parser;

    std::string m_Name;
    bool m_Supported = true;
    int m_Queue = RenderQueue::Geometry;
    ShaderParameters m_Defaults;
    std::map<std::string, std::string, std::less<>> m_Tags;
    std::vector<ShaderId> m_Keywords;
    std::string m_Common;
    std::vector<ShaderPass> m_Passes;
    std::optional<ShaderPass> m_ShadowPass;
};
