/*
 * Builds meshes, measures their bounds and sends them to OpenGL. Primitive composes its shapes
 * from flat squares and turned outlines, all of which add their corners through AddQuad. Whoever
 * changes the vertices or indices has to call Changed, which measures the bounds again and marks
 * the buffers stale; the next Draw with something to draw then uploads everything. Without that
 * call a mesh already drawn keeps its old buffers.
 */
#include "engine/world/mesh.h"

#include "engine/render/gl.h"

#include <cmath>
#include <cstddef>
#include <map>

struct Mesh::Buffers {
    Gl::VertexArray Layout;
    Gl::Buffer Vertices{GL_ARRAY_BUFFER};
    Gl::Buffer Indices{GL_ELEMENT_ARRAY_BUFFER};
};

namespace {

/// A unit square as seen from outside, with `right` and `up` along its sides.
void AddSquare(Mesh& mesh, Vec3 center, Vec3 right, Vec3 up) {
    const auto corner = [&](float u, float v) {
        // The normal is up × right, so right = +x and up = +y face -z. v grows downwards, hence
        // the opposite signs of u and v.
        return MeshVertex{center + right * (u - 0.5f) + up * (0.5f - v), glm::cross(up, right), {u, v}};
    };
    mesh.AddQuad(corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0));
}

struct ProfilePoint {
    Vec2 Place;  ///< Radius and height.
    Vec2 Normal;
};

/// Turns an outline, given from the bottom up, about the y axis.
void AddLathe(Mesh& mesh, const std::vector<ProfilePoint>& profile) {
    // The outline has to run up the outside, as its direction decides which side is the front. A
    // point of radius 0 makes two corners of a quad meet, which leaves one triangle without area.
    constexpr int Sides = 32;
    const auto at = [&](const ProfilePoint& point, int side) {
        const float angle = 2 * Pi * float(side) / Sides;
        const auto turned = [&](Vec2 flat) { return Vec3(flat.x * std::cos(angle), flat.y, flat.x * std::sin(angle)); };
        const Vec3 position = turned(point.Place);
        // A sphere's lowest point also has a normal without x; the size check keeps it from being
        // mapped as a cap.
        const bool isCap = point.Normal.x == 0 && profile.size() == 2;
        // A cap shows the picture flat, with (0.5, 0.5) at its centre. On other outlines u runs
        // once around and v goes from 0 at height 0.5 to 1 at -0.5.
        const Vec2 uv = isCap ? Vec2(position.x, -position.z) + 0.5f : Vec2(float(side) / Sides, 0.5f - position.y);
        return MeshVertex{position, Normalized(turned(point.Normal)), uv};
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int side = 0; side < Sides; ++side) {
            // The last side ends at side 32, not back at 0, so that its u reaches 1 instead of
            // running backwards through the whole picture.
            mesh.AddQuad(at(profile[i], side), at(profile[i], side + 1), at(profile[i + 1], side + 1),
                         at(profile[i + 1], side));
        }
    }
}

void AddTopCap(Mesh& mesh, float height) { AddLathe(mesh, {{{0.5f, height}, {0, 1}}, {{0, height}, {0, 1}}}); }

// This runs from the centre to the rim, the reverse of the top cap, so that it faces down.
void AddBottomCap(Mesh& mesh) { AddLathe(mesh, {{{0, -0.5f}, {0, -1}}, {{0.5f, -0.5f}, {0, -1}}}); }

void AddSphere(Mesh& mesh) {
    constexpr int Rings = 16;
    std::vector<ProfilePoint> profile;
    for (int ring = 0; ring <= Rings; ++ring) {
        // The angle goes from the bottom pole to the top one: ring 0 has the normal (0, -1), and
        // ring 8 lies on the equator at radius 0.5.
        const float angle = Pi * float(ring) / Rings;
        const Vec2 normal(std::sin(angle), -std::cos(angle));
        profile.push_back({normal * 0.5f, normal});
    }
    AddLathe(mesh, profile);
}

bool AddPrimitive(Mesh& mesh, std::string_view name) {
    if (name == "Quad") {
        AddSquare(mesh, {}, Axis::Right, Axis::Up);
    } else if (name == "Plane") {
        AddSquare(mesh, {}, Axis::Right, Axis::Forward);
    } else if (name == "Disc") {
        AddTopCap(mesh, 0);
    } else if (name == "Cube") {
        for (const Vec3& normal : {Axis::Left, Axis::Right, Axis::Up, Axis::Down, Axis::Forward, Axis::Back}) {
            // For the top and bottom faces Axis::Up would be parallel to the normal and the cross
            // product zero.
            const Vec3 up = normal.y == 0 ? Axis::Up : Axis::Forward;
            AddSquare(mesh, normal * 0.5f, glm::cross(normal, up), up);
        }
    } else if (name == "Sphere") {
        AddSphere(mesh);
    } else if (name == "Cylinder") {
        AddLathe(mesh, {{{0.5f, -0.5f}, {1, 0}}, {{0.5f, 0.5f}, {1, 0}}});
        AddTopCap(mesh, 0.5f);
        AddBottomCap(mesh);
    } else if (name == "Cone") {
        // The side goes in by 0.5 over a height of 1, so (2, 1) is at right angles to it; AddLathe
        // normalizes it.
        AddLathe(mesh, {{{0.5f, -0.5f}, {2, 1}}, {{0, 0.5f}, {2, 1}}});
        AddBottomCap(mesh);
    } else {
        return false;
    }
    return true;
}

}  // namespace

Mesh::Mesh() = default;

Mesh::~Mesh() = default;

Shared<Mesh> Mesh::Primitive(std::string_view name) {
    static std::map<std::string, Shared<Mesh>, std::less<>> made;
    // Callers asking for the same name share one mesh, so a change to it shows for all of them.
    if (const auto found = made.find(name); found != made.end()) return found->second;

    const auto mesh = MakeShared<Mesh>();
    if (!AddPrimitive(*mesh, name)) return nullptr;
    mesh->Name = name;
    mesh->Changed();
    return made[mesh->Name] = mesh;
}

void Mesh::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
    // Indices count from the vertices already there: with 4 present, the new ones are 4, 5, 6 and
    // 4, 6, 7.
    const auto first = uint32_t(Vertices.size());
    Vertices.insert(Vertices.end(), {a, b, c, d});
    Indices.insert(Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void Mesh::Changed() {
    m_Uploaded = false;
    // Starting from a vertex and not from the origin keeps the box tight around a mesh that lies
    // away from it.
    Vec3 low = Vertices.empty() ? Vec3() : Vertices.front().Position;
    Vec3 high = low;
    for (const MeshVertex& vertex : Vertices) {
        const Vec3& position = vertex.Position;
        if (position.x < low.x) low.x = position.x;
        if (position.y < low.y) low.y = position.y;
        if (position.z < low.z) low.z = position.z;
        if (position.x > high.x) high.x = position.x;
        if (position.y > high.y) high.y = position.y;
        if (position.z > high.z) high.z = position.z;
    }
    m_Bounds = Bounds::FromMinMax(low, high);
}

int Mesh::FindBlendShape(std::string_view name) const {
    for (size_t i = 0; i < BlendShapes.size(); ++i) {
        if (BlendShapes[i].Name == name) return int(i);
    }
    return -1;
}

void Mesh::Draw(size_t subMesh) const {
    // Without submeshes the argument is ignored; otherwise one out of range throws.
    const SubMesh part = SubMeshes.empty() ? SubMesh{0, uint32_t(Indices.size())} : SubMeshes.at(subMesh);
    if (part.Count == 0) return;

    if (!m_Buffers) m_Buffers = std::make_unique<Buffers>();
    const bool stale = !m_Uploaded || !m_Buffers->Layout.Exists();
    // A first upload is taken as lasting; a mesh uploaded again is expected to keep changing. This
    // has to be asked before the layout is bound for the first time.
    const GLenum usage = m_Buffers->Layout.Exists() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // The vertex array records the index buffer and the attributes set below, so it is bound
    // before them, and later draws need only bind it again.
    m_Buffers->Layout.Bind();
    if (stale) {
        m_Buffers->Vertices.Upload(Vertices.data(), Vertices.size() * sizeof(MeshVertex), usage);
        m_Buffers->Indices.Upload(Indices.data(), Indices.size() * sizeof(uint32_t), usage);
        Gl::Attribute(0, 3, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, Position));
        Gl::Attribute(1, 3, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, Normal));
        Gl::Attribute(2, 2, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, Uv));
        Gl::Attribute(3, 4, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, Tint));
        m_Uploaded = true;
    }

    // The order has to match that of Topology.
    constexpr GLenum Modes[] = {GL_TRIANGLES, GL_LINES, GL_POINTS};
    // The offset is in bytes: a First of 6 starts at byte 24.
    Gl::DrawElements(Modes[int(part.Kind)], part.Count, GL_UNSIGNED_INT, part.First * sizeof(uint32_t));
    // Unbinding keeps a later index buffer binding from changing this mesh's layout.
    glBindVertexArray(0);
}
