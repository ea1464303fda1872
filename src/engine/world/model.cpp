/*
 * Builds live scene nodes from a model's flat node list and finds its clips by name. Instantiation
 * goes over the list twice: the first pass creates and places every node, the second adds
 * renderers. The split is needed because a bone may stand later in the list than the mesh that it
 * moves.
 */
#include "engine/world/model.h"

#include "engine/world/skinned_mesh_renderer.h"

namespace {

void AddModelRenderer(const ModelNode& part, Node& node, const std::vector<Handle<Node>>& nodes) {
    Handle<MeshRenderer> renderer;
    // Blend shapes need the skinned renderer even when no bones move the mesh.
    if (part.Bones.empty() && part.Geometry->BlendShapes.empty()) {
        renderer = node.AddComponent<MeshRenderer>();
    } else {
        renderer = node.AddComponent<SkinnedMeshRenderer>();
    }
    renderer->SetMesh(part.Geometry);
    renderer->SetMaterials(part.Materials);

    // Null for a plain MeshRenderer. The bone loop needs no check, since a part with bones has got
    // a skinned renderer, but weights may come with a mesh that has neither bones nor shapes, so
    // the second loop checks.
    const auto skinned = renderer.As<SkinnedMeshRenderer>();
    for (const int bone : part.Bones) skinned->Bones.push_back(nodes.at(size_t(bone)));
    for (size_t i = 0; skinned && i < part.BlendShapeWeights.size(); ++i)
        skinned->SetBlendShapeWeight(int(i), part.BlendShapeWeights[i]);
}

}  // namespace

Model Model::Placeholder() {
    const Shared<Material> grey = Material::Create("Lit");
    grey->SetMainColor(Color::Gray);
    return {"Placeholder",
            {{.Name = "Placeholder",
              .Position = {0, 0.8f, 0},
              .Scale = {0.6f, 1.6f, 0.6f},
              .Geometry = Mesh::Primitive("Cube"),
              .Materials = {grey}}}};
}

void Model::Instantiate(Handle<Node> parent) const {
    std::vector<Handle<Node>> made;
    for (const ModelNode& part : Nodes) {
        // A parent comes before its children, so its node is in `made` by now; at() throws if an
        // index breaks that order.
        const Handle<Node> node = Node::Create(part.Name, part.Parent < 0 ? parent : made.at(size_t(part.Parent)));
        node->SetLocalPosition(part.Position);
        node->SetLocalRotation(part.Rotation);
        node->SetLocalScale(part.Scale);
        made.push_back(node);
    }
    for (size_t i = 0; i < Nodes.size(); ++i) {
        if (Nodes[i].Geometry) AddModelRenderer(Nodes[i], *made[i], made);
    }
}

Shared<AnimationClip> Model::FindClip(std::string_view name) const {
    for (const Shared<AnimationClip>& clip : Clips) {
        if (clip->Name == name) return clip;
    }
    return nullptr;
}
