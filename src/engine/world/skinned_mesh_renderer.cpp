/*
 * Deforms a mesh on the CPU and hands out the result for drawing. Place gathers one matrix for
 * each bind pose, then applies blend shapes and bones to a copy of the source vertices. It does so
 * only when the mesh, the pose or the weights differ from those of the last deformation. The mesh
 * it returns is a member, so the next call may change it.
 */
#include "engine/world/skinned_mesh_renderer.h"

#include <glm/matrix.hpp>

namespace {

// Weights are percentages: a weight of 50 adds half of each offset. The two lists may differ in
// length, as weights are sized when one is set and the mesh may be another by then, so only the
// common part is used.
void ApplyBlendShapes(const Mesh& mesh, const std::vector<float>& weights, std::vector<MeshVertex>& vertices) {
    for (size_t shape = 0; shape < std::min(weights.size(), mesh.BlendShapes.size()); ++shape) {
        const float share = weights[shape] / 100;
        if (share == 0) continue;
        for (const BlendShape::Offset& offset : mesh.BlendShapes[shape].Offsets) {
            MeshVertex& vertex = vertices.at(offset.Vertex);
            vertex.Position += offset.Position * share;
            vertex.Normal += offset.Normal * share;
        }
    }
}

/// Adds `weight` times the column-major `m` applied to (v, w). Spelt out, since this is the inner loop of every
/// character and glm is slow unoptimised.
void AddTransformed(Vec3& sum, const float* m, const Vec3& v, float w, float weight) {
    sum.x += (m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * w) * weight;
    sum.y += (m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * w) * weight;
    sum.z += (m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * w) * weight;
}

// Each vertex becomes the weighted sum of its rest position under its bones. The rest copy is
// needed because the targets are zeroed first and one vertex can have several influences.
void ApplyBones(const Mesh& mesh, const std::vector<Mat4>& pose, std::vector<MeshVertex>& vertices) {
    const std::vector<MeshVertex> rest = vertices;
    for (MeshVertex& vertex : vertices) vertex.Position = vertex.Normal = Vec3();
    for (const BoneInfluence& influence : mesh.Influences) {
        const float* matrix = &pose.at(influence.Bone)[0].x;
        const MeshVertex& from = rest.at(influence.Vertex);
        // The checked access to the rest copy has already proved this index, as both lists are the
        // same length.
        MeshVertex& to = vertices[influence.Vertex];
        AddTransformed(to.Position, matrix, from.Position, 1, influence.Weight);
        // With w at 0 the matrix's translation drops out, so normals turn but don't shift.
        AddTransformed(to.Normal, matrix, from.Normal, 0, influence.Weight);
    }
}

}  // namespace

int SkinnedMeshRenderer::BlendShapeCount() const {
    const Shared<Mesh> mesh = GetMesh();
    return mesh ? int(mesh->BlendShapes.size()) : 0;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && size_t(index) < m_Weights.size() ? m_Weights[size_t(index)] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) return;
    // Places that are new get 0, and weights past the mesh's count are cut off.
    m_Weights.resize(size_t(BlendShapeCount()));
    m_Weights[size_t(index)] = weight;
}

std::vector<Mat4> SkinnedMeshRenderer::BoneMatrices(const Mesh& mesh) const {
    std::vector<Mat4> pose;
    for (size_t i = 0; i < mesh.BindPoses.size(); ++i) {
        const bool present = i < Bones.size() && Bones[i];
        // A bone that is unset or gone is replaced by this node's own transform, which leaves its
        // vertices where an undeformed mesh would have them.
        pose.push_back(present ? Bones[i]->LocalToWorld() * mesh.BindPoses[i] : GetNode()->LocalToWorld());
    }
    return pose;
}

PlacedMesh SkinnedMeshRenderer::Place(const Quat&) {
    const Shared<Mesh> mesh = GetMesh();
    if (!mesh) return {};

    std::vector<Mat4> pose = BoneMatrices(*mesh);
    const bool otherMesh = m_DeformedSource != mesh;
    if (otherMesh) {
        m_DeformedSource = mesh;
        m_Deformed.Indices = mesh->Indices;
        m_Deformed.SubMeshes = mesh->SubMeshes;
    }
    if (otherMesh || pose != m_DeformedPose || m_Weights != m_DeformedWeights) {
        m_Deformed.Vertices = mesh->Vertices;
        ApplyBlendShapes(*mesh, m_Weights, m_Deformed.Vertices);
        if (!pose.empty()) ApplyBones(*mesh, pose, m_Deformed.Vertices);
        m_Deformed.Changed();
        m_DeformedPose = std::move(pose);
        m_DeformedWeights = m_Weights;
    }

    // The stored pose is read here because the local one may have been moved from.
    if (m_DeformedPose.empty()) return AtNode(&m_Deformed);
    // A negative determinant means that the first bone's matrix mirrors: a scale of (-1, 1, 1)
    // gives -1.
    return {&m_Deformed, Mat4(1), glm::determinant(glm::mat3(m_DeformedPose.front())) < 0};
}
