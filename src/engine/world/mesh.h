#pragma once

#include "base/geometry.h"
#include "base/pointers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct MeshVertex {
    Vec3 Position;
    Vec3 Normal;
    Vec2 Uv;  ///< (0, 0) is a picture's top left corner.
    Color Tint = Color::White;
};

enum class Topology { Triangles, Lines, Points };

/// A run of indices that is drawn with one material. A triangle's front is the side from which it runs anticlockwise.
struct SubMesh {
    uint32_t First = 0;
    uint32_t Count = 0;
    Topology Kind = Topology::Triangles;
};

/// The vertices that a shape moves, and how far at full weight.
struct BlendShape {
    struct Offset {
        uint32_t Vertex = 0;
        Vec3 Position;
        Vec3 Normal;
    };

    std::string Name;
    std::vector<Offset> Offsets;
};

struct BoneInfluence {
    uint32_t Vertex = 0;
    uint32_t Bone = 0;
    float Weight = 0;
};

/// Geometry in memory; it reaches the graphics card when first drawn.
class Mesh {
public:
    Mesh();
    ~Mesh();

    /// "Quad" (facing -z), "Plane" (facing up), "Disc" (facing up), "Cube", "Sphere", "Cylinder" or "Cone": each one
    /// unit across and centred. Null for any other name.
    static Shared<Mesh> Primitive(std::string_view name);

    /// Adds the two triangles of four corners given anticlockwise.
    void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);

    /// Call after filling or changing the mesh.
    void Changed();

    const Bounds& LocalBounds() const { return m_Bounds; }
    size_t SubMeshCount() const { return SubMeshes.empty() ? 1 : SubMeshes.size(); }
    /// -1 when there is none of that name.
    int FindBlendShape(std::string_view name) const;

    /// Draws with the program and state that are set. For the engine's drawing code.
    void Draw(size_t subMesh) const;

    std::string Name;
    std::vector<MeshVertex> Vertices;
    std::vector<uint32_t> Indices;
    std::vector<SubMesh> SubMeshes;  ///< Without any, all the indices are one run of triangles.
    std::vector<BlendShape> BlendShapes;
    std::vector<BoneInfluence> Influences;  ///< The weights of a vertex add up to 1.
    std::vector<Mat4> BindPoses;            ///< For each bone, from the mesh's space into the bone's.

private:
    struct Buffers;

    Bounds m_Bounds;
    mutable std::unique_ptr<Buffers> m_Buffers;
    mutable bool m_Uploaded = false;
};
