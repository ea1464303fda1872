/*
 * Teaches the asset system to load models, meshes, shaders and materials, through the static
 * loaders at the end. Models and meshes share one glTF reader, and a mesh is just the first
 * geometry found in the model. Materials come from a line of text, either in a file or written in
 * place of a name, and both ways go through ParseMaterial. Failures inside the loading functions
 * are reported by throwing, except that written materials turn them into a log entry and the error
 * material.
 */
#include "base/strings.h"
#include "engine/assets/assets.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/world/model.h"

#include <algorithm>
#include <filesystem>

namespace {

std::shared_ptr<Model> LoadModelFile(const AssetFile& file) {
    const auto readBeside = [&](const std::string& relative) -> std::optional<std::string> {
        // Paths in a glTF file are relative to its own folder. Normalising turns
        // "models/../textures/a.png" into "textures/a.png", the form that the list of paths is
        // searched for.
        const std::string path = (std::filesystem::path(file.Path).parent_path() / relative).lexically_normal();
        // The binary search needs Paths to be sorted.
        if (!std::ranges::binary_search(file.Source.Paths(), path)) return std::nullopt;
        return file.Source.Read(path);
    };
    return std::make_shared<Model>(Model::FromGltf(file.Name, file.Bytes, readBeside));
}

/// A number, numbers joined by commas, or a colour.
std::optional<Vec4> ParseParameterNumbers(const std::string& text) {
    // Colours are tried first, so text that reads as both is taken as a colour.
    if (const std::optional<Color> color = Color::Parse(text)) return ToVec4(*color);

    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() > 4) return std::nullopt;
    // Three numbers get a fourth of 1, as an opaque colour would; otherwise what is left out is 0.
    // So "1,2,3" gives (1, 2, 3, 1) and "5" gives (5, 0, 0, 0).
    Vec4 numbers(0, 0, 0, parts.size() == 3);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::optional<float> number = ParseFloat(parts[i]);
        if (!number) return std::nullopt;
        numbers[int(i)] = *number;
    }
    return numbers;
}

/// False if the material has no such setting, or the value doesn't suit it.
bool ApplyMaterialSetting(Material& material, const std::string& name, const std::string& value) {
    if (name == "queue") {
        const std::optional<int> queue = ParseInt(value);
        material.Queue = queue.value_or(material.Queue);
        return queue.has_value();
    }
    if (name == "blend") {
        const std::optional<BlendMode> mode = ParseEnum<BlendMode>(value, true);
        if (mode) material.SetBlendMode(*mode);
        return mode.has_value();
    }
    // The type of the value already in the material decides how the text is read. A name it lacks
    // gives null here and is turned down further on.
    if (std::get_if<Shared<Texture>>(material.Find(name))) {
        const Shared<Texture> texture(Assets::Load<Texture>(value).Share());
        // Or-ing only ever turns repeating on, so a texture that repeats for another material goes
        // on doing so.
        if (texture) texture->Repeat |= material.MainTextureScale() != Vec2(1);
        material.SetTexture(name, texture);
        return true;
    }

    const std::optional<Vec4> numbers = ParseParameterNumbers(value);
    // Has is asked because SetVector would otherwise add the unknown name, and a misspelt setting
    // would pass unnoticed.
    if (!numbers || !material.Has(name)) return false;
    material.SetVector(name, *numbers);
    return true;
}

/// Reads "Shader name=value KEYWORD ...". Null if there is no such shader; any other mistake throws.
std::shared_ptr<Material> ParseMaterial(std::string_view text) {
    const std::vector<std::string> words = SplitAny(text, AsciiBlanks, EmptyParts::Skip);
    const Asset<Shader> shader = words.empty() ? nullptr : Assets::Find<Shader>(words.front());
    if (!shader) return nullptr;

    const auto material = std::make_shared<Material>(Shared<Shader>(shader.Share()));
    // Settings apply from left to right, so a later one replaces an earlier one of the same name.
    for (const std::string& word : std::span(words).subspan(1)) {
        // Only the first equals sign splits the word; any further ones belong to the value. A word
        // without one is a keyword.
        const size_t equals = word.find('=');
        if (equals == word.npos) {
            material->SetKeyword(word, true);
        } else if (!ApplyMaterialSetting(*material, word.substr(0, equals), word.substr(equals + 1))) {
            throw std::runtime_error("the shader " + words.front() + " can't take " + word);
        }
    }
    return material;
}

/// A material that is written out where its name would stand.
std::shared_ptr<Material> ProvideWrittenMaterial(std::string_view text) {
    // Only runtime errors are caught. Null for an unknown shader is passed on, so the caller can
    // tell a plain name from a material with a mistake in it.
    try {
        return ParseMaterial(text);
    } catch (const std::runtime_error& error) {
        Log::Error("Can't read the material \"{}\": {}", text, error.what());
        return Material::Create("Error").Std();
    }
}

std::shared_ptr<Material> LoadMaterialFile(const AssetFile& file) {
    const std::shared_ptr<Material> material = ParseMaterial(file.Bytes);
    // Here null is an error, since a file has no other way to be read.
    if (!material) throw std::runtime_error("it doesn't begin with the name of a shader");
    material->Name = file.Name;
    return material;
}

/// The first mesh of a model, for effects and scenery that need no more of it.
std::shared_ptr<Mesh> LoadMeshFile(const AssetFile& file) {
    const std::shared_ptr<Model> model = LoadModelFile(file);
    for (const ModelNode& node : model->Nodes) {
        // The geometry is shared, so it outlives the model that is dropped on return.
        if (node.Geometry) return node.Geometry.Std();
    }
    throw std::runtime_error("it has no mesh");
}

const AssetLoader<Model> ModelLoader({".gltf", ".glb"}, LoadModelFile,
                                     [] { return std::make_shared<Model>(Model::Placeholder()); });

const AssetLoader<Mesh> MeshLoader(
    {".gltf", ".glb"}, LoadMeshFile, [] { return Mesh::Primitive("Cube").Std(); },
    [](std::string_view name) { return Mesh::Primitive(name).Std(); });

const AssetLoader<Shader> ShaderLoader(
    {".shader"}, [](const AssetFile& file) { return Shader::Decode(file.Name, file.Bytes).Std(); }, nullptr,
    [](std::string_view name) { return Shader::Builtin(name).Std(); });

const AssetLoader<Material> MaterialLoader(
    {".material"}, LoadMaterialFile, [] { return Material::Create("Error").Std(); }, ProvideWrittenMaterial);

}  // namespace
