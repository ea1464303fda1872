/*
 * Keeps a graphic's mesh and rebuilds it only when it is asked for after a change. Setters raise
 * `m_MeshVersion`; `Mesh` builds anew when that differs from the version last built, then lets the
 * node's enabled effects alter the result in component order. Changes to whether a graphic is
 * listed or clipped go to `CanvasSystem` instead.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/caught.h"
#include "engine/ui/canvas_system.h"

// The corners start at low x and high y: an area from (0, 0) to (10, 20) gives (0, 20), (10, 20),
// (10, 0), (0, 0).
void CanvasMesh::AddQuad(const Rect& area, Color tint, const Rect& uv, uint32_t tag) {
    Vertices.push_back({{area.x, area.YMax()}, {uv.x, uv.YMax()}, tint, tag});
    Vertices.push_back({area.Max(), uv.Max(), tint, tag});
    Vertices.push_back({{area.XMax(), area.y}, {uv.XMax(), uv.y}, tint, tag});
    Vertices.push_back({area.Min(), uv.Min(), tint, tag});
}

void CanvasMesh::Clear() {
    Vertices.clear();
    PictureSprite = nullptr;
    PictureTexture = nullptr;
    SpriteSize = {0, 0};
    Grey = false;
}

void Graphic::SetColor(Color color) {
    if (color == m_Color) return;
    m_Color = color;
    SetVerticesDirty();
}

const CanvasMesh& Graphic::Mesh() {
    if (m_BuiltVersion == m_MeshVersion) return m_Mesh;
    // Marked as built beforehand, so a failed build isn't repeated on each call, and a change made
    // while building still leads to another.
    m_BuiltVersion = m_MeshVersion;
    m_Mesh.Clear();
    CallCaught(this, [this] {
        BuildMesh(m_Mesh);
        for (Component* component : GetNode()->ComponentList()) {
            auto* effect = dynamic_cast<MeshEffect*>(component);
            if (effect && effect->IsEnabled()) effect->ModifyMesh(m_Mesh);
        }
    });
    return m_Mesh;
}

void Graphic::SetVerticesDirty() {
    ++m_MeshVersion;
    if (IsCreated() && IsActiveAndEnabled()) VerticesDirtied();
}

void Graphic::SetLayoutDirty() {
    // Asks only for an active node, so that a graphic being disabled can still have its layout
    // redone.
    if (IsCreated() && GetNode()->IsActiveInTree()) MarkOwnLayoutDirty();
    if (IsCreated() && IsActiveAndEnabled()) LayoutDirtied();
}

void Graphic::OnRectChanged() {
    SetVerticesDirty();
    LayoutDirtied();
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

void Graphic::BuildMesh(CanvasMesh& mesh) { mesh.AddQuad(GetRect()->LocalRect(), m_Color); }

void Graphic::SetMaskable(bool maskable) {
    m_Maskable = maskable;
    // The walk copies this setting into a scope, so the layers must be collected again.
    CanvasSystem::StructureChanged();
}

void Graphic::OnEnable() {
    CanvasSystem::StructureChanged();
    SetAllDirty();
}

void Graphic::OnDisable() {
    CanvasSystem::StructureChanged();
    SetLayoutDirty();
}

void Graphic::OnAncestryChanged() { CanvasSystem::StructureChanged(); }

void MeshEffect::OnSettingChanged() {
    if (const Handle<Graphic> graphic = GetComponent<Graphic>()) graphic->SetVerticesDirty();
}
