// unity: off
#include "base/json.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/world/gltf_meshes.h"
#include "engine/world/model.h"

#include <fmt/format.h>
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <set>

using detail::GltfElement;

namespace {

// Builds a Model from the bytes of a glTF 2 file, text or binary. ParseGltf checks the chunk
// lengths and the JSON's depth before the parser sees the bytes, and puts the parser's complaints
// into plain words. GltfReader then goes through the result in a fixed order: nodes, then geometry
// with its materials and textures, then clips, since each step looks up what an earlier one
// stored. m_Places translates the file's node numbers into the model's, and the maps let several
// nodes share one mesh, material or texture.
constexpr int DeepestNode = 500;
constexpr int DeepestJson = 100;

/// The parser copies "extras" by recursion, so endless brackets would overflow the stack.
void CheckJsonDepth(std::string_view json) {
    // Follows only quotes and brackets. Brackets inside text don't count, and the character after
    // a backslash is skipped, so an escaped quote doesn't end the text.
    int depth = 0;
    bool inText = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') inText = !inText;
        if (c == '\\') ++i;
        if (inText) continue;
        depth += (c == '[' || c == '{') - (c == ']' || c == '}');
        if (depth > DeepestJson) throw std::runtime_error("the JSON is nested too deeply");
    }
}

/// Checks the lengths in a binary file, which the parser partly trusts, and gives its JSON.
std::string_view JsonChunk(std::string_view glb) {
    // Reads a 32-bit length and throws if it would lie beyond the bytes. Copying avoids any need
    // for alignment, and widening to size_t lets the sums below go past 32 bits.
    const auto number = [&](size_t offset) {
        uint32_t value = 0;
        if (offset + sizeof value > glb.size()) throw std::runtime_error("the file is cut short");
        std::memcpy(&value, glb.data() + offset, sizeof value);
        return size_t{value};
    };
    const size_t total = number(8);
    // The header takes 12 bytes, and each chunk has 8 bytes before its data. Chunks of 40 and 100
    // bytes lead from 12 to 60 to 168, which must be exactly the total. Each step adds at least 8,
    // so the walk ends.
    size_t end = 12;
    while (end < total) end += 8 + number(end);
    if (end != total || total > glb.size() || total < 20) throw std::runtime_error("the file is cut short");
    // The first chunk's data starts at 12 + 8 = 20. The walk has already shown that its length
    // stays within the total.
    return glb.substr(20, number(12));
}

/// Keeps an image as it is stored. One in a buffer view is fetched later, since the parser doesn't check its range.
bool KeepImageBytes(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    // Bytes are stored undecoded, for TextureAt to decode. For an image in a buffer view nothing
    // is kept, and TextureAt gets the bytes through GltfAccessors::View, which checks the range.
    if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
    return true;
}

/// Lets the parser see only what `readFile` gives, and never the disk.
tinygltf::FsCallbacks FilesThrough(const Model::FileReader& readFile) {
    // Every file is said to exist and paths are left as they are, so a missing file only shows
    // when it is read, with the error set there.
    return {[](const std::string&, void*) { return true; }, [](const std::string& path, void*) { return path; },
            [](std::vector<unsigned char>* out, std::string* error, const std::string& path, void* reader) {
                const auto& read = *static_cast<const Model::FileReader*>(reader);
                // A reader that was not given counts as one that finds nothing.
                const std::optional<std::string> bytes = read ? read(path) : std::nullopt;
                if (bytes) out->assign(bytes->begin(), bytes->end());
                if (!bytes && error) *error = "there is no such file";
                return bytes.has_value();
            },
            nullptr, const_cast<Model::FileReader*>(&readFile)};
}

/// The parser refuses a few rules without a word; this finds which.
std::string SilentRefusal(std::string_view json) {
    try {
        // Parses the JSON a second time, which happens only after a refusal without a usable
        // message. If the JSON itself is damaged, the general answer at the end is given.
        const Json root = Json::Parse(json);
        const Json* skins = root.Find("skins");
        for (size_t i = 0; skins && skins->IsArray() && i < skins->AsArray().size(); ++i) {
            const Json* joints = skins->AsArray()[i].Find("joints");
            if (!joints || !joints->IsArray() || joints->AsArray().empty())
                return fmt::format("skin {} has no joints", i);
            for (const Json& joint : joints->AsArray()) {
                if (!joint.IsInteger()) return fmt::format("skin {} has a joint that is no node number", i);
            }
        }
    } catch (const JsonError&) {
    }
    return "it breaks a rule of glTF that the reader does not name";
}

/// One line of the parser's, said plainly.
std::string Reworded(std::string_view line) {
    if (line.starts_with("JSON string too short")) return "it is too short to be glTF";
    if (line.starts_with("Invalid glTF binary")) return "its chunks are not those of a binary glTF file";
    if (line.starts_with("Root element is not a JSON object")) return "its JSON is no object";
    if (line.starts_with("\"asset\" object not found")) return "it has no \"asset\" with a \"version\"";
    // An empty answer makes ParserRefusal leave the line out.
    if (line.starts_with("File not found")) return "";
    if (line.starts_with("[json.exception.")) {
        // Cuts the bracketed exception name off the front. Without a "] " the minimum picks the
        // end of the line, so the rest is empty; the prefix matched above ensures that the line is
        // longer than two characters.
        const std::string_view what = line.substr(std::min(line.find("] "), line.size() - 2) + 2);
        return "the JSON is damaged: " + Replace(what, "parse error at ", "");
    }
    if (line.starts_with("File read error")) {
        // The line has the form "File read error : file : reason", where the last two parts may be
        // missing or blank.
        const std::vector<std::string> parts = Split(line, " : ");
        const std::string_view file = parts.size() > 1 ? Trim(parts[1]) : "";
        if (file.empty()) return "a buffer names no file";
        return fmt::format("the file \"{}\" that a buffer names cannot be read{}", file,
                           parts.size() > 2 && !Trim(parts[2]).empty() ? ": " + std::string(Trim(parts[2])) : "");
    }
    // It names the wrong kind of camera for one of the perspective's numbers.
    return Replace(line, "OrthographicCamera", "camera");
}

/// What the parser said, each thing once, or the rule that it left unsaid.
std::string ParserRefusal(const std::string& error, std::string_view json) {
    std::vector<std::string> reasons;
    for (const std::string& line : SplitLines(error)) {
        std::string reason = Reworded(Trim(line));
        // Keeps the order in which the parser reported things and drops repeats, as one fault can
        // be reported several times.
        if (!reason.empty() && std::ranges::find(reasons, reason) == reasons.end())
            reasons.push_back(std::move(reason));
    }
    return reasons.empty() ? SilentRefusal(json) : Join(reasons, "; ");
}

tinygltf::Model ParseGltf(std::string_view bytes, const Model::FileReader& readFile) {
    const bool binary = bytes.starts_with("glTF");
    const std::string_view json = binary ? JsonChunk(bytes) : bytes;
    // Has to run before the parser, whose recursion it limits.
    CheckJsonDepth(json);

    tinygltf::TinyGLTF parser;
    parser.SetImageLoader(KeepImageBytes, nullptr);
    parser.SetFsCallbacks(FilesThrough(readFile));
    tinygltf::Model file;
    std::string error;
    std::string warning;
    const auto size = unsigned(bytes.size());
    const bool parsed = binary ? parser.LoadBinaryFromMemory(&file, &error, &warning,
                                                             reinterpret_cast<const unsigned char*>(bytes.data()), size)
                               : parser.LoadASCIIFromString(&file, &error, &warning, bytes.data(), size, "");
    // An empty file gets its own message, because the parser would only call it too short.
    if (!parsed) throw std::runtime_error(bytes.empty() ? "the file is empty" : ParserRefusal(error, json));
    if (!file.asset.version.starts_with("2.")) throw std::runtime_error("it is not glTF 2");

    for (const std::string& extension : file.extensionsRequired) {
        // Those of materials only refine a look that is simplified here anyway.
        const bool known = extension.starts_with("KHR_materials_") || extension == "KHR_mesh_quantization" ||
                           extension == "KHR_texture_transform" || extension == "KHR_lights_punctual";
        // A file lists here what it can't be shown correctly without, so an unknown name ends the
        // load. Extensions that are merely used are not checked.
        if (!known) throw std::runtime_error("it needs the extension " + extension);
    }
    return file;
}

// A double beyond the range of float can't be converted meaningfully, so 1e300 becomes 1e30, which
// leaves some room below float's limit of about 3.4e38.
float Narrow(double value) { return float(Clamp(value, -1e30, 1e30)); }

/// A number, or an array of up to four, over the first parts of `fallback`.
Vec4 NumbersOf(const tinygltf::Value& value, Vec4 fallback = Vec4(0)) {
    if (value.IsNumber()) fallback.x = Narrow(value.GetNumberAsDouble());
    // Parts that the array lacks keep the fallback: [2, 3] over (1, 1, 1, 1) gives (2, 3, 1, 1).
    // The length is 0 for a value that is no array.
    for (int i = 0; i < int(std::min<size_t>(value.ArrayLen(), 4)); ++i)
        fallback[i] = Narrow(value.Get(i).GetNumberAsDouble());
    return fallback;
}

// Splits a matrix into position, rotation and scale. It needs exactly 16 numbers, which the caller
// checks. Mirroring comes first, so all three parts are already in the engine's space.
void ReadMatrix(const std::vector<double>& numbers, ModelNode& node) {
    Mat4 matrix;
    std::ranges::transform(numbers, glm::value_ptr(matrix), Narrow);
    matrix = detail::FromGltf(matrix);

    glm::mat3 axes(matrix);
    node.Position = matrix[3];
    node.Scale = {glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
    // Lengths can't tell that a matrix mirrors, but a negative determinant does. The sign is put
    // on x: a y axis flipped in the file gives the scale (-1, 1, 1) and half a turn around z,
    // which together are the same flip.
    if (glm::determinant(axes) < 0) node.Scale.x = -node.Scale.x;
    // An axis squashed to nothing has no direction, and dividing by its scale would give NaN. The
    // node then keeps its initial rotation.
    if (node.Scale.x * node.Scale.y * node.Scale.z == 0) return;
    // Dividing by the signed scale also undoes the mirroring, so what is left can be written as a
    // quaternion.
    for (int i = 0; i < 3; ++i) axes[i] /= node.Scale[i];
    node.Rotation = glm::normalize(glm::quat_cast(axes));
}

void ReadTransform(const tinygltf::Node& source, ModelNode& node) {
    // A matrix takes the place of the separate parts. Of those, any that is absent leaves the
    // node's initial value.
    if (source.matrix.size() == 16) return ReadMatrix(source.matrix, node);

    if (const auto& t = source.translation; t.size() == 3)
        node.Position = detail::FromGltf(Narrow(t[0]), Narrow(t[1]), Narrow(t[2]));
    // glTF stores w last, while the constructor takes it first. Mirroring x keeps turns around x
    // and reverses those around y and z, hence the two signs; ReadTrack uses the same ones for
    // keys.
    if (const auto& r = source.rotation; r.size() == 4)
        node.Rotation = glm::normalize(Quat(Narrow(r[3]), Narrow(r[0]), -Narrow(r[1]), -Narrow(r[2])));
    // Scale needs no sign change, since mirroring an axis doesn't alter how far it is stretched.
    if (const auto& s = source.scale; s.size() == 3) node.Scale = {Narrow(s[0]), Narrow(s[1]), Narrow(s[2])};
}

// Fills one Model from one parsed file. It holds references to both, so they must outlive it, and
// its single GltfAccessors makes meshes and clips draw on the same size budget.
class GltfReader {
public:
    GltfReader(const tinygltf::Model& file, Model& model)
        : m_File(file), m_Accessors(file), m_Model(model), m_Places(file.nodes.size(), -1) {}

    void Read() {
        // All nodes get their places before any geometry is read, because a skin may name joints
        // that come later in the file. Clips come last, as weight tracks need to know the blend
        // shapes of a node's mesh.
        for (const int root : Roots()) ReadNode(root, -1, 0);
        for (size_t i = 0; i < m_File.nodes.size(); ++i) {
            // Nodes outside the chosen scene have no place, so their meshes are not read at all.
            if (m_Places[i] >= 0 && m_File.nodes[i].mesh >= 0)
                ReadGeometry(m_File.nodes[i], m_Model.Nodes[size_t(m_Places[i])]);
        }
        for (const tinygltf::Animation& animation : m_File.animations) ReadClip(animation);
    }

private:
    /// Those of the default scene; in a file without scenes, every node that is nobody's child.
    std::vector<int> Roots() const {
        // A file that names no default scene has -1 here, and the first one is used.
        if (!m_File.scenes.empty()) return GltfElement(m_File.scenes, std::max(m_File.defaultScene, 0), "scene").nodes;

        std::set<int> roots;
        for (size_t i = 0; i < m_File.nodes.size(); ++i) roots.insert(int(i));
        for (const tinygltf::Node& node : m_File.nodes) {
            // What remains is in ascending order. Nodes that form a closed ring are all somebody's
            // children, so they are left out.
            for (const int child : node.children) roots.erase(child);
        }
        return {roots.begin(), roots.end()};
    }

    // Adds a node and then everything below it, so a parent's index is lower than its children's.
    void ReadNode(int index, int parent, int depth) {
        const tinygltf::Node& source = GltfElement(m_File.nodes, index, "node");
        int& place = m_Places[size_t(index)];
        // The place is set before the children are visited, so this catches both a node with two
        // parents and one that is its own ancestor. The depth limit keeps a long chain from
        // overflowing the stack.
        if (place >= 0 || depth > DeepestNode) throw std::runtime_error("its nodes don't form a tree");
        place = int(m_Model.Nodes.size());

        ModelNode& node = m_Model.Nodes.emplace_back();
        // PathOf joins names with slashes, so a name must not contain one.
        node.Name = source.name.empty() ? fmt::format("Node{}", index) : Replace(source.name, "/", "_");
        while (!m_Names.insert(node.Name).second) node.Name += fmt::format("_{}", index);
        // `node` must be finished before the recursion below, since adding children can move the
        // vector's contents. `place` remains valid, because m_Places keeps its size.
        node.Parent = parent;
        ReadTransform(source, node);
        for (const int child : source.children) ReadNode(child, place, depth + 1);
    }

    void ReadGeometry(const tinygltf::Node& source, ModelNode& node) {
        const tinygltf::Mesh& mesh = GltfElement(m_File.meshes, source.mesh, "mesh");
        const tinygltf::Skin* skin = source.skin < 0 ? nullptr : &GltfElement(m_File.skins, source.skin, "skin");
        // The key includes the skin because its bind poses become part of the mesh: two nodes
        // share geometry only if both numbers are equal.
        Shared<Mesh>& known = m_Meshes[{source.mesh, source.skin}];
        if (!known) known = detail::ReadGltfMesh(m_File, m_Accessors, mesh, skin);
        node.Geometry = known;

        // One material per primitive, in the same order as the sub-meshes.
        for (const tinygltf::Primitive& primitive : mesh.primitives)
            node.Materials.push_back(MaterialAt(primitive.material));
        // A node's own weights replace those of its mesh. The engine counts in percent, so 0.5
        // becomes 50.
        for (const double weight : source.weights.empty() ? mesh.weights : source.weights)
            node.BlendShapeWeights.push_back(Narrow(weight * 100));
        if (!skin) return;
        for (const int joint : skin->joints) {
            // Bones follow the order of the skin's joints, as bind poses and influences do, so one
            // joint number fits all three. The file's node number is turned into the model's here.
            node.Bones.push_back(GltfElement(m_Places, joint, "node"));
            if (node.Bones.back() < 0) throw std::runtime_error("a joint lies outside the scene");
        }
    }

    Shared<Texture> TextureAt(int index) {
        if (index < 0) return nullptr;
        // Refers to the map's entry, so setting it below also stores it for the next material. A
        // texture without an image stays null.
        Shared<Texture>& texture = m_Textures[index];
        const tinygltf::Texture& source = GltfElement(m_File.textures, index, "texture");
        if (texture || source.source < 0) return texture;

        const tinygltf::Image& image = GltfElement(m_File.images, source.source, "image");
        const std::span<const unsigned char> bytes =
            image.bufferView < 0 ? image.image : m_Accessors.View(image.bufferView);
        const std::string name =
            fmt::format("{} of {}", image.uri.empty() ? std::to_string(source.source) : image.uri, m_Model.Name);
        // The bytes are still in their stored image format, because KeepImageBytes put off the
        // decoding until here.
        texture = Texture::Decode(name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});

        const tinygltf::Sampler sampler =
            source.sampler < 0 ? tinygltf::Sampler() : GltfElement(m_File.samplers, source.sampler, "sampler");
        // One switch covers both directions, so clamping needs both axes to ask for it. Mirrored
        // repetition becomes a plain one, and so does a texture without a sampler, whose wrapping
        // defaults to repeat.
        texture->Repeat = sampler.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE ||
                          sampler.wrapT != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        texture->Smooth = sampler.magFilter != TINYGLTF_TEXTURE_FILTER_NEAREST;
        return texture;
    }

    // The first match decides: a shader named in the extras if there is such a builtin, then
    // unlit. Otherwise one skin anywhere in the file is enough to give all remaining materials
    // "Cel" instead of "Lit".
    Shared<Shader> ShaderFor(const tinygltf::Material& source) const {
        if (source.extras.Has("shader")) {
            if (const auto named = Shader::Builtin(source.extras.Get("shader").Get<std::string>())) return named;
        }
        if (source.extensions.contains("KHR_materials_unlit")) return Shader::Builtin("Unlit");
        return Shader::Builtin(m_File.skins.empty() ? "Lit" : "Cel");
    }

    Shared<Material> MaterialAt(int index) {
        // Primitives without a material come with -1, which is a key like any other, so they share
        // one material made from glTF's defaults.
        Shared<Material>& material = m_Materials[index];
        if (material) return material;

        const tinygltf::Material source =
            index < 0 ? tinygltf::Material() : GltfElement(m_File.materials, index, "material");
        material = MakeShared<Material>(ShaderFor(source));
        material->Name = source.name.empty() ? fmt::format("Material{}", index) : source.name;
        ReadSurface(source, *material);

        if (source.doubleSided) material->SetFloat("_Cull", float(CullMode::Off));
        if (source.alphaMode == "BLEND") material->SetBlendMode(BlendMode::Alpha);
        if (source.alphaMode == "MASK") {
            material->SetFloat("_Cutoff", Narrow(source.alphaCutoff));
            material->Queue = RenderQueue::Cutout;
        }
        // An outline is the inside of a closed, solid body; anything else would show it.
        if (source.doubleSided || source.alphaMode == "BLEND") material->SetFloat("_OutlineWidth", 0);

        // Applied after everything derived above. Only keys that start with an underscore are
        // taken: true or false sets a keyword, and a number fills the first part of a vector, so
        // 0.2 arrives as (0.2, 0, 0, 0).
        for (const std::string& key : source.extras.Keys()) {
            const tinygltf::Value& value = source.extras.Get(key);
            if (!key.starts_with('_')) continue;
            value.IsBool() ? material->SetKeyword(key, value.Get<bool>()) : material->SetVector(key, NumbersOf(value));
        }
        return material;
    }

    void ReadSurface(const tinygltf::Material& source, Material& material) {
        const tinygltf::PbrMetallicRoughness& surface = source.pbrMetallicRoughness;
        if (const auto& c = surface.baseColorFactor; c.size() == 4)
            material.SetMainColor(detail::FromGltfColor(c[0], c[1], c[2], c[3]));
        if (const auto& c = source.emissiveFactor; c.size() == 3)
            material.SetColor("_EmissionColor", detail::FromGltfColor(c[0], c[1], c[2], 1));
        material.SetTexture("_MainTex", TextureAt(surface.baseColorTexture.index));
        material.SetTexture("_EmissionTex", TextureAt(source.emissiveTexture.index));

        const auto transform = surface.baseColorTexture.extensions.find("KHR_texture_transform");
        // Without this extension the material's own tiling is left alone.
        if (transform == surface.baseColorTexture.extensions.end() || !transform->second.IsObject()) return;
        // Scale goes into the first two parts and offset into the last two. If absent, they are 1
        // and 0, which changes nothing.
        material.SetVector("_MainTex_ST", {Vec2(NumbersOf(transform->second.Get("scale"), Vec4(1))),
                                           Vec2(NumbersOf(transform->second.Get("offset")))});
    }

    void ReadClip(const tinygltf::Animation& animation) {
        const auto clip = MakeShared<AnimationClip>();
        clip->Name = animation.name.empty() ? fmt::format("Clip{}", m_Model.Clips.size()) : animation.name;
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            // Channels without a target, or with one outside the scene, are skipped rather than
            // refused, unlike a skin's joints. A node number that the file doesn't have still
            // throws.
            const int place = channel.target_node < 0 ? -1 : GltfElement(m_Places, channel.target_node, "node");
            if (place < 0) continue;
            const auto& sampler = GltfElement(animation.samplers, channel.sampler, "animation sampler");
            if (auto track = ReadTrack(m_Model.Nodes[size_t(place)], channel.target_path, sampler))
                clip->Tracks.push_back(std::move(*track));
        }
        clip->Finish();
        m_Model.Clips.push_back(clip);
    }

    // Gives nothing for a property that can't be animated here, such as weights on a node whose
    // mesh has no blend shapes.
    std::optional<AnimationTrack> ReadTrack(const ModelNode& node, const std::string& property,
                                            const tinygltf::AnimationSampler& sampler) {
        AnimationTrack track;
        // What each number of an element is multiplied by, to be left-handed and in our units.
        std::vector<float> factors;
        if (property == "translation") {
            factors = {-1, 1, 1};
        } else if (property == "rotation") {
            track.Property = TrackProperty::Rotation;
            factors = {1, -1, -1, 1};
        } else if (property == "scale") {
            track.Property = TrackProperty::Scale;
            factors = {1, 1, 1};
        } else if (property == "weights" && node.Geometry && !node.Geometry->BlendShapes.empty()) {
            track.Property = TrackProperty::BlendShapes;
            // A weight key is stored as one single number per shape, so there is one factor, and
            // Width below is taken from the number of shapes instead.
            factors = {100};
        } else {
            return std::nullopt;
        }

        track.Path = PathOf(node);
        track.Width = int(factors.size() > 1 ? factors.size() : node.Geometry->BlendShapes.size());
        if (sampler.interpolation == "STEP") track.Mode = Interpolation::Step;
        if (sampler.interpolation == "CUBICSPLINE") track.Mode = Interpolation::Cubic;
        track.Times = m_Accessors.Floats(sampler.input, 1);
        // The number of factors is also the width that the accessor must have: 3, 4 or 1.
        track.Values = m_Accessors.Floats(sampler.output, factors.size());
        // The factors repeat for each element: in a rotation, value 5 is the y of the second
        // element, 5 % 4 = 1, and is negated. The tangents of cubic keys are elements of the same
        // kind, so they are converted as well.
        for (size_t i = 0; i < track.Values.size(); ++i) track.Values[i] *= factors[i % factors.size()];
        if (!track.IsValid()) throw std::runtime_error("the keys that animate " + node.Name + " are wrong");
        return track;
    }

    // Walks up to the root, giving for example "Root/Arm/Hand". ReadNode makes names unique in the
    // whole model, so no two nodes have the same path.
    std::string PathOf(const ModelNode& node) const {
        return node.Parent < 0 ? node.Name : PathOf(m_Model.Nodes[size_t(node.Parent)]) + '/' + node.Name;
    }

    const tinygltf::Model& m_File;
    detail::GltfAccessors m_Accessors;
    Model& m_Model;
    /// For each of the file's nodes, its index in the model; -1 outside the scene.
    std::vector<int> m_Places;
    std::set<std::string> m_Names;
    std::map<std::pair<int, int>, Shared<Mesh>> m_Meshes;
    std::map<int, Shared<Material>> m_Materials;
    std::map<int, Shared<Texture>> m_Textures;
};

}  // namespace

Model Model::FromGltf(std::string name, std::string_view bytes, const FileReader& readFile) {
    Model model{std::move(name)};
    try {
        const tinygltf::Model file = ParseGltf(bytes, readFile);
        // The reader refers to `file`, which therefore stays alive until the read is done. Runtime
        // errors pass through, and logic errors are rethrown as such below, so a caller can catch
        // one type for both.
        GltfReader(file, model).Read();
    } catch (const std::logic_error& error) {
        // The parser lets a few range errors out.
        throw std::runtime_error(error.what());
    }
    return model;
}
