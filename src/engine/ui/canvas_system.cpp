/*
 * Flattens the trees under the root canvases into sorted layers of graphics, in two stages.
 * `Collect` walks the nodes only when the structure version has moved, noting groups and clips as
 * scopes. `ResolveScopes` then works out alphas, clips and matrices on each call of `Layers`,
 * since those can change while the structure stays the same.
 */
#include "engine/ui/canvas_system.h"

#include "engine/ui/layout.h"

#include <algorithm>

CanvasSystem::CanvasSystem() {
    // Early too, so that a resized window has its new rectangles before anything is hit or updated.
    Hook(Phase::Input, [this] { FitCanvases(); }, 5);
    Hook(Phase::Layout, UpdateCanvasLayouts);
}

void CanvasSystem::StructureChanged() {
    if (CanvasSystem* system = FindSystem<CanvasSystem>()) ++system->m_StructureVersion;
}

void CanvasSystem::FitCanvases() {
    for (size_t i = 0; i < m_Canvases.size(); ++i) m_Canvases[i]->FitToScreen();
}

std::span<const CanvasLayer> CanvasSystem::Layers() {
    if (m_CollectedVersion != m_StructureVersion) CollectLayers();
    ResolveScopes();
    return m_Layers;
}

void CanvasSystem::CollectLayers() {
    m_CollectedVersion = m_StructureVersion;
    m_Layers.clear();
    m_Scopes.clear();
    for (const Handle<Canvas>& canvas : m_Canvases) {
        // Nested canvases are met during the walk. Layer 0 is a placeholder: the root's own canvas
        // component opens a layer before any item is stored.
        if (canvas->IsRoot()) Collect(*canvas->GetNode(), canvas.Get(), 0, -1);
    }
    // A world canvas of order 5 has the key (false, 5) and comes before a screen canvas of order
    // -1, with (true, -1). Equal keys keep the order of the walk.
    std::ranges::stable_sort(m_Layers, {}, [](const CanvasLayer& layer) {
        return std::pair(layer.Root->Mode() != CanvasMode::World, layer.Order);
    });
}

void CanvasSystem::Collect(const Node& node, Canvas* root, size_t layer, int scope) {
    if (!node.IsActiveInTree()) return;

    Scope own{.Parent = scope};
    Graphic* graphic = nullptr;
    for (Component* component : node.ComponentList()) {
        if (auto* canvas = dynamic_cast<Canvas*>(component)) {
            // A disabled canvas hides its whole subtree, even if it is a nested one that doesn't
            // override the sorting.
            if (!canvas->IsEnabled()) return;
            if (canvas != root && !canvas->OverrideSorting()) continue;
            layer = m_Layers.size();
            m_Layers.push_back({.Owner = canvas, .Root = root, .Order = canvas->SortingOrder()});
            // This also gives each root a scope of its own, so no item reaches `ResolveScopes`
            // with the index -1.
            own.EscapesClip = true;
        } else if (!component->IsEnabled() || !component->IsCreated()) {
            continue;
        } else if (auto* drawn = dynamic_cast<Graphic*>(component)) {
            graphic = drawn;
            own.EscapesClip |= !drawn->Maskable();
        } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
            own.Group = group;
        } else if (dynamic_cast<RectClip*>(component)) {
            own.ClipRect = node.GetRect().Get();
        }
    }

    if (own.Group || own.ClipRect || own.EscapesClip) {
        scope = int(m_Scopes.size());
        m_Scopes.push_back(own);
    }
    if (graphic) m_Layers[layer].Items.push_back({.Drawn = graphic, .Scope = scope});
    for (const Node* child : node.ChildList()) Collect(*child, root, layer, scope);
}

void CanvasSystem::ResolveScopes() {
    static const Scope outermost;
    // A parent is stored before its children, so one pass in order finds it already resolved.
    for (Scope& scope : m_Scopes) {
        const Scope& parent = scope.Parent < 0 ? outermost : m_Scopes[scope.Parent];
        scope.Alpha = parent.Alpha;
        // Under a parent at 0.5, a group at 0.5 gives 0.25, or 0.5 if it ignores its parents.
        if (scope.Group) scope.Alpha = scope.Group->Alpha() * (scope.Group->IgnoreParentGroups() ? 1 : parent.Alpha);

        scope.Clip = scope.EscapesClip ? std::nullopt : parent.Clip;
        if (!scope.ClipRect) continue;
        const Rect area = scope.ClipRect->ScreenRect();
        scope.Clip = scope.Clip ? scope.Clip->Intersection(area) : area;
    }

    for (CanvasLayer& layer : m_Layers) {
        layer.WorldToScreen = layer.Root->WorldToScreenMatrix();
        for (CanvasItem& item : layer.Items) {
            item.Alpha = m_Scopes[item.Scope].Alpha;
            item.Clip = m_Scopes[item.Scope].Clip;
        }
    }
}
