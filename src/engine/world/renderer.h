#pragma once

#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/world/material.h"
#include "engine/world/mesh.h"

#include <vector>

class Camera;

namespace detail {
class WorldSystem;
}

/// A component that hears about the renderer on its node while it is enabled. Nothing is heard with drawing off.
class RenderListener {
public:
    /// Before each camera that sees it draws anything. It may change materials, and render other cameras.
    virtual void OnWillRender(Camera&) {}
    /// The first camera has begun to see it, or the last has ceased to.
    virtual void OnVisibilityChanged([[maybe_unused]] bool visible) {}

protected:
    ~RenderListener() = default;
};

/// What a renderer has to draw.
struct PlacedMesh {
    const Mesh* Geometry = nullptr;
    Mat4 ToWorld{1};
    bool Mirrored = false;
};

/// Something that cameras draw. Material n draws sub-mesh n; further materials draw the last one again, and an empty
/// slot draws nothing.
class Renderer : public Component {
public:
    /// The materials as they are: a change to one shows on everything that uses it.
    std::vector<Shared<Material>> SharedMaterials() const;
    Shared<Material> SharedMaterial() const;

    /// First replaces each material with a copy that is this renderer's alone, unless it is one already.
    std::vector<Shared<Material>> OwnMaterials();
    Shared<Material> OwnMaterial();

    void SetMaterials(const std::vector<Shared<Material>>& materials);
    /// Sets the first slot.
    void SetMaterial(Shared<Material> material) { SetFirstMaterial(material.Std()); }

    /// Whether a camera saw it in the last frame drawn.
    bool IsVisible() const { return m_Visible; }

    virtual Bounds WorldBounds();

    /// Brings the geometry up to date for a camera that has the given rotation.
    virtual PlacedMesh Place(const Quat& viewRotation) = 0;

    /// Among transparent things, higher orders are drawn later whatever their queue and distance.
    int SortingOrder = 0;
    bool CastsShadows = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

    PlacedMesh AtNode(const Mesh* mesh) const;

private:
    friend class detail::WorldSystem;

    void SetFirstMaterial(Asset<Material> material);
    void SetVisible(bool visible);

    std::vector<Asset<Material>> m_Materials;
    bool m_Visible = false;
    bool m_SeenThisFrame = false;

    REFLECT(Renderer, As("Materials", m_Materials), Setter("Material", SetFirstMaterial), SortingOrder, CastsShadows)
};

class MeshRenderer : public Renderer {
public:
    Shared<Mesh> GetMesh() const { return Shared<Mesh>(m_Mesh.Share()); }
    void SetMesh(Shared<Mesh> mesh) { m_Mesh = mesh.Std(); }

    PlacedMesh Place(const Quat&) override { return AtNode(m_Mesh.Get()); }

private:
    Asset<Mesh> m_Mesh;

    REFLECT(MeshRenderer, As("Mesh", m_Mesh))
};

/// A new node that shows one of `Mesh::Primitive`'s shapes in plain white.
Handle<Node> CreatePrimitive(std::string_view shape, Handle<Node> parent = nullptr);
