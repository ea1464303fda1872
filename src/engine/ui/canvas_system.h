#pragma once

#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

#include <optional>
#include <span>
#include <vector>

/// An enabled graphic, with what its ancestors do to it.
struct CanvasItem {
    Graphic* Drawn = nullptr;
    /// The product of its groups' alphas.
    float Alpha = 1;
    /// In screen pixels.
    std::optional<Rect> Clip;
    /// Which of the system's groups and clips it lies under.
    int Scope = -1;
};

/// The graphics of a root canvas, or of a nested one that overrides the sorting, back to front.
struct CanvasLayer {
    Canvas* Owner = nullptr;
    Canvas* Root = nullptr;
    int Order = 0;
    /// `Root->WorldToScreenMatrix()`.
    Mat4 WorldToScreen{1};
    std::vector<CanvasItem> Items;
};

/// Keeps the root canvases fitted to the screen, and knows what lies on them in which order.
class CanvasSystem : public System {
public:
    CanvasSystem();

    /// Back to front: canvases in the world, then the rest by order. Good until the tree next changes. Allocates
    /// nothing unless the structure has changed.
    std::span<const CanvasLayer> Layers();

    /// Differs from its last value whenever `Layers` may list other graphics, or in another order.
    uint64_t StructureVersion() const { return m_StructureVersion; }

    void FitCanvases();

    /// A graphic, canvas, group or clip has come, gone or moved in the tree.
    static void StructureChanged();

private:
    friend class Canvas;

    /// A group or a clip, within an earlier one.
    struct Scope {
        int Parent = -1;
        CanvasGroup* Group = nullptr;
        RectTransform* ClipRect = nullptr;
        bool EscapesClip = false;
        float Alpha = 1;
        std::optional<Rect> Clip;
    };

    void CollectLayers();
    void Collect(const Node& node, Canvas* root, size_t layer, int scope);
    void ResolveScopes();

    /// The enabled canvases, nested ones too, oldest first.
    std::vector<Handle<Canvas>> m_Canvases;
    std::vector<CanvasLayer> m_Layers;
    std::vector<Scope> m_Scopes;
    uint64_t m_StructureVersion = 1;
    uint64_t m_CollectedVersion = 0;
};
