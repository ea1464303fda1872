/*
 * Holds a renderer's material slots, works out its bounds and tells listeners when it comes into
 * or out of view. Enabling puts it on the world system's list and disabling takes it off.
 * Materials are shared until OwnMaterials copies them and marks the copies with the renderer's id.
 */
#include "engine/world/renderer.h"

#include "engine/scene/caught.h"
#include "engine/world/world_system.h"

#include <glm/matrix.hpp>

std::vector<Shared<Material>> Renderer::SharedMaterials() const {
    std::vector<Shared<Material>> materials;
    for (const Asset<Material>& slot : m_Materials) materials.emplace_back(slot.Share());
    return materials;
}

Shared<Material> Renderer::SharedMaterial() const {
    return m_Materials.empty() ? nullptr : Shared<Material>(m_Materials.front().Share());
}

std::vector<Shared<Material>> Renderer::OwnMaterials() {
    const uint64_t self = HandleBase(this).Id();
    for (Asset<Material>& slot : m_Materials) {
        // Skips empty slots and copies that are this renderer's already, so calling again changes
        // nothing. Two slots with the same material end up with a copy each.
        if (!slot.Get() || slot->m_Owner == self) continue;
        slot = std::make_shared<Material>(*slot);
        slot->m_Owner = self;
    }
    return SharedMaterials();
}

Shared<Material> Renderer::OwnMaterial() { return m_Materials.empty() ? nullptr : OwnMaterials().front(); }

void Renderer::SetMaterials(const std::vector<Shared<Material>>& materials) {
    m_Materials.clear();
    for (const Shared<Material>& material : materials) m_Materials.emplace_back(material.Std());
}

void Renderer::SetFirstMaterial(Asset<Material> material) {
    if (m_Materials.empty()) m_Materials.emplace_back();
    m_Materials.front() = std::move(material);
}

Bounds Renderer::WorldBounds() {
    // No camera is involved here, so the geometry is placed for an unrotated view.
    const PlacedMesh placed = Place(IdentityRotation);
    return placed.Geometry ? placed.Geometry->LocalBounds().Transformed(placed.ToWorld) : Bounds{GetNode()->Position()};
}

PlacedMesh Renderer::AtNode(const Mesh* mesh) const {
    const Mat4& toWorld = GetNode()->LocalToWorld();
    // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) gives -1 and
    // is mirrored, (-1, -1, 1) gives 1 and is not.
    return {mesh, toWorld, glm::determinant(glm::mat3(toWorld)) < 0};
}

void Renderer::SetVisible(bool visible) {
    // Stores the new value before the listeners are called, so IsVisible() already agrees with
    // what they are told.
    if (std::exchange(m_Visible, visible) == visible) return;
    for (const Handle<RenderListener>& listener : GetNode()->GetComponents<RenderListener>()) {
        if (const auto component = listener.As<Component>(); component && component->IsEnabled())
            CallCaught(component.Get(), [&] { listener->OnVisibilityChanged(visible); });
    }
}

void Renderer::OnEnable() { GetSystem<detail::WorldSystem>().Renderers.push_back(this); }

void Renderer::OnDisable() {
    std::erase(GetSystem<detail::WorldSystem>().Renderers, this);
    // Listeners that were told it is visible hear the opposite now, as it has just left the list.
    SetVisible(false);
}

Handle<Node> CreatePrimitive(std::string_view shape, Handle<Node> parent) {
    const Handle<Node> node = Node::Create(std::string(shape), parent);
    const Handle<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::Primitive(shape));
    renderer->SetMaterial(Material::Create("Lit"));
    return node;
}
