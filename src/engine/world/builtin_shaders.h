#pragma once

#include <string_view>

namespace detail {

/// The text of a shader that the engine carries; empty when there is none of that name.
std::string_view BuiltinShaderText(std::string_view name);

/// GLSL put before every stage: the engine's uniforms and helper functions.
extern const std::string_view ShaderCommonPrelude;
extern const std::string_view ShaderVertexPrelude;
extern const std::string_view ShaderFragmentPrelude;

/// The vertex stage of a pass that has none of its own.
extern const std::string_view ShaderDefaultVertex;

}  // namespace detail
