/*
 * Turns names into indices and keeps shader values in plain lists that are searched from the
 * front. The names sit in one static table that only grows, so an index stays good as long as the
 * table does. The typed getters go through Find and give zero or null for an entry that is absent
 * or of another type.
 */
#include "engine/world/shader_parameters.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

// Indices is keyed by views into the strings of ByIndex. A deque doesn't move its elements when it
// grows at the end, so the views hold; a vector would move short strings and break them.
struct ShaderNames {
    std::deque<std::string> ByIndex;
    std::unordered_map<std::string_view, size_t> Indices;
};

ShaderNames& KnownShaderNames() {
    static ShaderNames names;
    return names;
}

}  // namespace

ShaderId::ShaderId(std::string_view name) {
    ShaderNames& names = KnownShaderNames();
    auto found = names.Indices.find(name);
    if (found == names.Indices.end()) {
        const size_t index = names.ByIndex.size();
        found = names.Indices.emplace(names.ByIndex.emplace_back(name), index).first;
    }
    m_Index = found->second;
}

const std::string& ShaderId::Name() const { return KnownShaderNames().ByIndex[m_Index]; }

const ShaderParameters::Value* ShaderParameters::Find(ShaderId name) const {
    for (const auto& entry : m_Values) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

void ShaderParameters::Set(ShaderId name, Value value) {
    for (auto& entry : m_Values) {
        if (entry.first != name) continue;
        entry.second = std::move(value);
        return;
    }
    m_Values.emplace_back(name, std::move(value));
}

Vec4 ShaderParameters::GetVector(ShaderId name) const {
    // Find may give null, and get_if takes null and returns null.
    const Vec4* vector = std::get_if<Vec4>(Find(name));
    return vector ? *vector : Vec4(0);
}

Color ShaderParameters::GetColor(ShaderId name) const {
    const Vec4 vector = GetVector(name);
    return {vector.r, vector.g, vector.b, vector.a};
}

Shared<Texture> ShaderParameters::GetTexture(ShaderId name) const {
    const auto* texture = std::get_if<Shared<Texture>>(Find(name));
    return texture ? *texture : nullptr;
}

bool ShaderParameters::IsKeywordEnabled(ShaderId keyword) const {
    return std::ranges::find(m_Keywords, keyword) != m_Keywords.end();
}

void ShaderParameters::SetKeyword(ShaderId keyword, bool enabled) {
    // Erasing first keeps a keyword in the list at most once, however often it is enabled.
    std::erase(m_Keywords, keyword);
    if (enabled) m_Keywords.push_back(keyword);
}
