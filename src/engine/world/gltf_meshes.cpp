// unity: off
#include "engine/world/gltf_meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>

namespace detail {
namespace {

using Attributes = std::map<std::string, int>;

/// Turns strips, fans and loops into plain lists, and drops indices that complete nothing.
Topology MakeList(int mode, std::vector<uint32_t>& indices) {
    // Empties the caller's list and keeps the old one to read from, since the cases below append
    // to the same vector.
    const std::vector<uint32_t> in = std::exchange(indices, {});
    const size_t count = in.size();
    switch (mode) {
        case TINYGLTF_MODE_POINTS: indices = in; return Topology::Points;
        // An odd index at the end has no partner: 5 indices give 2 lines. Triangles below likewise
        // lose one or two left over.
        case TINYGLTF_MODE_LINE: indices.assign(in.begin(), in.end() - long(count % 2)); return Topology::Lines;
        case TINYGLTF_MODE_LINE_LOOP:
        case TINYGLTF_MODE_LINE_STRIP:
            for (size_t i = 1; i < count; ++i) indices.insert(indices.end(), {in[i - 1], in[i]});
            // With two points the closing line would repeat the only one, so it is added from
            // three on.
            if (mode == TINYGLTF_MODE_LINE_LOOP && count > 2) indices.insert(indices.end(), {in.back(), in.front()});
            return Topology::Lines;
        case TINYGLTF_MODE_TRIANGLES: indices.assign(in.begin(), in.end() - long(count % 3)); break;
        case TINYGLTF_MODE_TRIANGLE_STRIP:
            // Every second triangle swaps its last two corners, because a strip alternates its
            // winding. Indices 0 1 2 3 give (0, 1, 2) and then (1, 3, 2), which face the same way.
            for (size_t i = 0; i + 2 < count; ++i)
                indices.insert(indices.end(), {in[i], in[i + 1 + i % 2], in[i + 2 - i % 2]});
            break;
        case TINYGLTF_MODE_TRIANGLE_FAN:
            for (size_t i = 2; i < count; ++i) indices.insert(indices.end(), {in[0], in[i - 1], in[i]});
            break;
        default: throw std::runtime_error("a primitive has an unknown mode");
    }
    return Topology::Triangles;
}

/// Appends one primitive to a mesh.
class PrimitiveReader {
public:
    PrimitiveReader(const tinygltf::Model& file, GltfAccessors& accessors, const tinygltf::Primitive& primitive,
                    Mesh& mesh)
        : m_File(file),
          m_Accessors(accessors),
          m_Primitive(primitive),
          m_Mesh(mesh),
          m_First(uint32_t(mesh.Vertices.size())) {}

    // The order matters: the positions set m_Count, ReadIndices decides through m_Sources which
    // vertices are made, and the later steps append data for exactly those. Flat normals need the
    // finished vertices. Influences are read only when the mesh already has bind poses.
    void Read() {
        const auto position = m_Primitive.attributes.find("POSITION");
        if (position == m_Primitive.attributes.end()) {
            // An empty sub-mesh holds the place, so that sub-meshes still match the primitives,
            // and with them the node's materials, by index.
            m_Mesh.SubMeshes.emplace_back();
            return;
        }

        const std::vector<float> positions = m_Accessors.Floats(position->second, 3);
        m_Count = positions.size() / 3;
        const bool needsNormals = ReadIndices();
        ReadVertices(positions);
        if (needsNormals) MakeFlatNormals();
        ReadBlendShapes();
        if (!m_Mesh.BindPoses.empty()) ReadInfluences();
    }

private:
    /// Empty if the attribute is absent.
    std::vector<float> Attribute(const Attributes& attributes, const std::string& name, size_t width) {
        const auto found = attributes.find(name);
        if (found == attributes.end()) return {};
        std::vector<float> numbers = m_Accessors.Floats(found->second, width);
        // Later code indexes these numbers by the position's vertex number, so each attribute must
        // have as many elements as POSITION.
        if (numbers.size() != m_Count * width) throw std::runtime_error(name + " has the wrong number of elements");
        return numbers;
    }

    // Also used for positions and blend shape offsets, as mirroring x is the same for all of them.
    // An absent attribute gives zero.
    static Vec3 Direction(const std::vector<float>& numbers, size_t index) {
        return numbers.empty() ? Vec3() : FromGltf(numbers[index * 3], numbers[index * 3 + 1], numbers[index * 3 + 2]);
    }

    /// True for triangles without normals: they are to be flat, so each corner gets a vertex of its own.
    bool ReadIndices() {
        m_Sources.resize(m_Count);
        // To begin with, each new vertex comes from the file's vertex of the same number. This
        // also serves as the index list of a primitive that has none.
        std::iota(m_Sources.begin(), m_Sources.end(), 0u);
        std::vector<uint32_t> indices =
            m_Primitive.indices < 0 ? m_Sources : m_Accessors.Integers(m_Primitive.indices, 1);
        if (std::ranges::any_of(indices, [&](uint32_t index) { return index >= m_Count; }))
            throw std::runtime_error("a vertex index is out of range");
        // Pays in advance for MakeList, which makes at most three indices out of each one that it
        // gets.
        m_Accessors.Spend(indices.size() * 3);

        const Topology kind = MakeList(m_Primitive.mode, indices);
        const bool flat = kind == Topology::Triangles && !m_Primitive.attributes.contains("NORMAL");
        if (flat) {
            // Each corner becomes a new vertex that remembers its source, and the indices turn
            // into a plain count. Indices 0 1 2 2 1 3 give sources 0 1 2 2 1 3 and indices 0 to 5,
            // so four vertices become six.
            m_Sources = indices;
            std::iota(indices.begin(), indices.end(), 0u);
        }
        m_Mesh.SubMeshes.push_back({uint32_t(m_Mesh.Indices.size()), uint32_t(indices.size()), kind});
        // The mesh holds the vertices of all its primitives in one list, so indices are shifted by
        // the number that were there before this primitive.
        for (const uint32_t index : indices) m_Mesh.Indices.push_back(m_First + index);
        return flat;
    }

    // The file may point the base colour texture at any UV set. A vertex has room for one, so the
    // set that this texture uses is the one read.
    int UvSet() const {
        if (m_Primitive.material < 0) return 0;
        return GltfElement(m_File.materials, m_Primitive.material, "material")
            .pbrMetallicRoughness.baseColorTexture.texCoord;
    }

    void ReadVertices(const std::vector<float>& positions) {
        const Attributes& attributes = m_Primitive.attributes;
        // Vertex colours come with three or four channels. Any other width leaves 4 here, and the
        // read then throws for the wrong type.
        const size_t channels =
            attributes.contains("COLOR_0") && m_Accessors.Width(attributes.at("COLOR_0")) == 3 ? 3 : 4;
        const std::vector<float> normals = Attribute(attributes, "NORMAL", 3);
        const std::vector<float> uvs = Attribute(attributes, "TEXCOORD_" + std::to_string(UvSet()), 2);
        const std::vector<float> colors = Attribute(attributes, "COLOR_0", channels);

        // Flat triangles can multiply the vertices, so the new ones are charged by their size in
        // floats, apart from the numbers already read.
        m_Accessors.Spend(m_Sources.size() * sizeof(MeshVertex) / sizeof(float));
        for (const size_t source : m_Sources) {
            MeshVertex vertex{Direction(positions, source), Direction(normals, source)};
            if (!uvs.empty()) vertex.Uv = {uvs[source * 2], uvs[source * 2 + 1]};
            if (!colors.empty()) {
                const float* color = &colors[source * channels];
                vertex.Tint = FromGltfColor(color[0], color[1], color[2], channels == 4 ? color[3] : 1);
            }
            m_Mesh.Vertices.push_back(vertex);
        }
    }

    // Relies on ReadIndices having given each triangle three vertices in a row, starting at
    // m_First.
    void MakeFlatNormals() {
        for (size_t i = m_First; i < m_Mesh.Vertices.size(); i += 3) {
            MeshVertex* corner = &m_Mesh.Vertices[i];
            const Vec3 normal =
                glm::cross(corner[2].Position - corner[0].Position, corner[1].Position - corner[0].Position);
            const float length = glm::length(normal);
            // A triangle without area has no direction, and dividing by its length would give NaN,
            // so it points up.
            corner[0].Normal = corner[1].Normal = corner[2].Normal = length > 0 ? normal / length : Axis::Up;
        }
    }

    void ReadBlendShapes() {
        // Shapes belong to the whole mesh and are matched by index across primitives. The list
        // only grows, so a primitive with fewer targets leaves the further shapes without offsets
        // for its vertices.
        if (m_Mesh.BlendShapes.size() < m_Primitive.targets.size())
            m_Mesh.BlendShapes.resize(m_Primitive.targets.size());
        for (size_t shape = 0; shape < m_Primitive.targets.size(); ++shape) {
            const std::vector<float> positions = Attribute(m_Primitive.targets[shape], "POSITION", 3);
            const std::vector<float> normals = Attribute(m_Primitive.targets[shape], "NORMAL", 3);
            m_Accessors.Spend(m_Sources.size());
            for (uint32_t i = 0; i < m_Sources.size(); ++i) {
                const BlendShape::Offset offset{m_First + i, Direction(positions, m_Sources[i]),
                                                Direction(normals, m_Sources[i])};
                // Only vertices that move are stored, so a shape that touches a small part of the
                // mesh stays small.
                if (offset.Position != Vec3() || offset.Normal != Vec3())
                    m_Mesh.BlendShapes[shape].Offsets.push_back(offset);
            }
        }
    }

    // Gathers the weights of all joint sets, then scales them so that each vertex's weights add up
    // to 1.
    void ReadInfluences() {
        std::vector<BoneInfluence>& influences = m_Mesh.Influences;
        const size_t firstInfluence = influences.size();
        std::vector<float> totals(m_Sources.size());
        for (int set = 0;; ++set) {
            const std::vector<float> joints = Attribute(m_Primitive.attributes, "JOINTS_" + std::to_string(set), 4);
            const std::vector<float> weights = Attribute(m_Primitive.attributes, "WEIGHTS_" + std::to_string(set), 4);
            // Sets are numbered without gaps, four joints each, so the first incomplete one ends
            // the search.
            if (joints.empty() || weights.empty()) break;

            m_Accessors.Spend(m_Sources.size() * 4);
            for (size_t i = 0; i < m_Sources.size() * 4; ++i) {
                const size_t place = size_t{m_Sources[i / 4]} * 4 + i % 4;
                // Unused slots have weight 0. Skipping them before the joint check means that
                // their joint number may be anything, and every stored weight is positive, so no
                // total below is divided by as zero.
                if (weights[place] <= 0) continue;
                if (joints[place] < 0 || joints[place] >= float(m_Mesh.BindPoses.size()))
                    throw std::runtime_error("a vertex follows a joint that its skin lacks");
                influences.push_back({m_First + uint32_t(i / 4), uint32_t(joints[place]), weights[place]});
                totals[i / 4] += weights[place];
            }
        }

        // Starts at this primitive's first influence, since earlier ones are already scaled.
        // Weights 0.6 and 0.2 have the total 0.8 and become 0.75 and 0.25.
        for (size_t i = firstInfluence; i < influences.size(); ++i)
            influences[i].Weight /= totals[influences[i].Vertex - m_First];
        for (uint32_t i = 0; i < totals.size(); ++i) {
            // A vertex without any weight follows the skin's first joint fully, so that each
            // vertex has at least one influence.
            if (totals[i] == 0) influences.push_back({m_First + i, 0, 1});
        }
    }

    const tinygltf::Model& m_File;
    GltfAccessors& m_Accessors;
    const tinygltf::Primitive& m_Primitive;
    Mesh& m_Mesh;
    uint32_t m_First;
    size_t m_Count = 0;
    /// For each new vertex, the file's vertex that it is made from.
    std::vector<uint32_t> m_Sources;
};

std::vector<Mat4> ReadBindPoses(GltfAccessors& accessors, const tinygltf::Skin& skin) {
    std::vector<Mat4> poses(skin.joints.size(), Mat4(1));
    // A skin without matrices has identity bind poses. The count still equals that of the joints,
    // which ReadInfluences checks joint numbers against.
    if (skin.inverseBindMatrices < 0) return poses;

    const std::vector<float> numbers = accessors.Floats(skin.inverseBindMatrices, 16);
    if (numbers.size() < poses.size() * 16) throw std::runtime_error("a skin has fewer matrices than joints");
    for (size_t i = 0; i < poses.size(); ++i) poses[i] = FromGltf(glm::make_mat4(&numbers[i * 16]));
    return poses;
}

}  // namespace

// Mirrors the input, applies the matrix and mirrors back, so a mirrored point lands where the
// mirror of the original result lies. A translation of (2, 3, 4) becomes (-2, 3, 4). Products of
// converted matrices stay right, because the two inner mirrors cancel.
Mat4 FromGltf(const Mat4& matrix) {
    Mat4 mirror(1);
    mirror[0].x = -1;
    return mirror * matrix * mirror;
}

Color FromGltfColor(double r, double g, double b, double a) {
    const auto encode = [](double linear) {
        linear = Clamp(linear, 0, 1);
        // The sRGB curve: a straight piece near black, then a power. A linear 0.5 becomes about
        // 0.735. Alpha is no light level, so it is only clamped.
        return float(linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055);
    };
    return {encode(r), encode(g), encode(b), float(Clamp(a, 0, 1))};
}

Shared<Mesh> ReadGltfMesh(const tinygltf::Model& file, GltfAccessors& accessors, const tinygltf::Mesh& source,
                          const tinygltf::Skin* skin) {
    const auto mesh = MakeShared<Mesh>();
    mesh->Name = source.name;
    // Must happen before the primitives are read, as they take influences only if there are bind
    // poses.
    if (skin) mesh->BindPoses = ReadBindPoses(accessors, *skin);
    for (const tinygltf::Primitive& primitive : source.primitives)
        PrimitiveReader(file, accessors, primitive, *mesh).Read();

    if (source.extras.Has("targetNames")) {
        const tinygltf::Value& names = source.extras.Get("targetNames");
        // Names beyond the shapes are ignored, and shapes beyond the names keep the name they
        // have.
        for (size_t i = 0; i < std::min(names.ArrayLen(), mesh->BlendShapes.size()); ++i)
            mesh->BlendShapes[i].Name = names.Get(int(i)).Get<std::string>();
    }
    mesh->Changed();
    return mesh;
}

}  // namespace detail
