#pragma once

#include "engine/animation/clip.h"
#include "engine/world/renderer.h"

/// A mesh that follows bones and has blend shapes. It is deformed only when it is drawn or its bounds are asked for.
class SkinnedMeshRenderer : public MeshRenderer, public BlendShapeTarget {
public:
    int BlendShapeCount() const override;
    /// 100 is the whole shape. An index that the mesh lacks reads 0, and setting it does nothing.
    float GetBlendShapeWeight(int index) const override;
    void SetBlendShapeWeight(int index, float weight) override;

    /// With bones the vertices are in world space, and this node's own transform plays no part.
    PlacedMesh Place(const Quat&) override;

    /// One for each of the mesh's bind poses.
    std::vector<Handle<Node>> Bones;

private:
    std::vector<Mat4> BoneMatrices(const Mesh& mesh) const;

    std::vector<float> m_Weights;

    Mesh m_Deformed;
    // What `m_Deformed` was made from.
    Shared<Mesh> m_DeformedSource;
    std::vector<Mat4> m_DeformedPose;
    std::vector<float> m_DeformedWeights;

    REFLECT(SkinnedMeshRenderer, Optional(Bones), As("BlendShapeWeights", m_Weights))
};
