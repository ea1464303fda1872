#pragma once

#include "base/geometry.h"
#include "base/pointers.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class Texture;

/// The name of a shader parameter or keyword, turned into a number. Keep one to save looking the name up again.
class ShaderId {
public:
    ShaderId(std::string_view name);
    ShaderId(const char* name) : ShaderId(std::string_view(name)) {}
    ShaderId(const std::string& name) : ShaderId(std::string_view(name)) {}

    const std::string& Name() const;
    bool operator==(const ShaderId&) const = default;

private:
    size_t m_Index;
};

/// Values and keywords for shaders. Numbers, vectors and colours are all kept as four numbers, so one may be read as
/// another; what was never set reads as zero.
class ShaderParameters {
public:
    using Value = std::variant<Vec4, Mat4, Shared<Texture>>;

    bool Has(ShaderId name) const { return Find(name) != nullptr; }
    const Value* Find(ShaderId name) const;
    void Set(ShaderId name, Value value);

    float GetFloat(ShaderId name) const { return GetVector(name).x; }
    Vec4 GetVector(ShaderId name) const;
    Color GetColor(ShaderId name) const;
    Shared<Texture> GetTexture(ShaderId name) const;

    void SetFloat(ShaderId name, float value) { Set(name, Vec4(value, 0, 0, 0)); }
    void SetVector(ShaderId name, Vec4 value) { Set(name, value); }
    void SetColor(ShaderId name, Color value) { Set(name, ToVec4(value)); }
    void SetTexture(ShaderId name, Shared<Texture> texture) { Set(name, std::move(texture)); }

    bool IsKeywordEnabled(ShaderId keyword) const;
    void SetKeyword(ShaderId keyword, bool enabled);

private:
    std::vector<std::pair<ShaderId, Value>> m_Values;
    std::vector<ShaderId> m_Keywords;
};
