#pragma once

#include "engine/ui/atlas.h"
#include "engine/ui/canvas_system.h"

#include <span>
#include <vector>

class Text;
struct MeshGlyph;

/// Turns the canvases' graphics into one vertex buffer, drawn with one call for each change of texture. Glyphs and
/// small sprites share the atlas, and clipping is done per vertex, so only large pictures cost a call. Each graphic
/// keeps its place in the buffer, and is written again only when it has changed. Private to the canvas renderer.
class CanvasBatcher {
public:
    CanvasBatcher();

    void Prepare(std::span<const CanvasLayer> layers, uint64_t structureVersion, Vec2 screenSize);
    /// Draws the prepared layers from `first` up to `end` on the active target.
    void Draw(size_t first, size_t end);

    /// How many graphics the last `Prepare` had to write.
    int WrittenCount() const { return m_WrittenCount; }

    /// Whether anything has changed since this was last asked: with nothing changed, a draw gives the same picture.
    bool TakeChanged() { return std::exchange(m_HasChanged, false); }

    /// Whether an opaque graphic of those layers covers the whole screen.
    bool Covers(size_t first, size_t end) const;

private:
    struct Vertex {
        /// Screen pixels, before the division by `w`.
        float x, y, w;
        float u, v;
        uint8_t color[4];
        int16_t clip[4];
        /// `boost` brightens a colour that is beyond white, in 64ths.
        uint8_t grey, straightAlpha, boost, unused;
    };

    /// Everything that a graphic's vertices depend on.
    struct Stamp {
        Graphic* graphic = nullptr;
        uint32_t meshVersion = 0;
        uint32_t transformVersion = 0;
        Color tint;
        Rect clip;

        bool operator==(const Stamp&) const = default;
    };

    struct Slot {
        Stamp stamp;
        /// Its vertices in the buffer; those that it doesn't need are empty quads.
        size_t first = 0;
        size_t capacity = 0;
        bool isShown = false;
        /// Opaque over the whole screen.
        bool covers = false;
        Shared<Texture> texture;
    };

    struct LayerSlots {
        Mat4 worldToScreen{0};
        std::vector<Slot> slots;
    };

    /// How the graphic being written reaches the screen.
    struct Placement {
        Mat4 toScreen;
        /// Pixels per unit at which its pictures are painted.
        float paintScale = 1;
        /// Upright and shown at the painted size, so that its edges can be put on whole pixels.
        bool snaps = false;
        Color tint;
        Vertex prototype{};
        /// The picture hides what lies behind it, where its tint does.
        bool opaque = false;
    };

    void Update(std::span<const CanvasLayer> layers, bool everything);
    void WriteGraphic(const CanvasLayer& layer, Slot& slot);
    void Store(Slot& slot, size_t position);
    bool CoversScreen(const Rect& clip) const;
    void Upload();

    Shared<Texture> WritePicture(const CanvasMesh& mesh);
    void WriteText(const Text& text, const CanvasMesh& mesh);
    void WriteGlyph(const CanvasVertex* quad, const MeshGlyph& glyph, float outline, Vec2 offset, const Color* color);
    Vec3 ToScreen(Vec2 local) const;
    void Emit(Vec3 position, Vec2 uv, Color color);

    Atlas m_Atlas;
    Gl::Program m_Program;
    Gl::VertexArray m_VertexArray;
    Gl::Buffer m_VertexBuffer{GL_ARRAY_BUFFER};
    Gl::Buffer m_IndexBuffer{GL_ELEMENT_ARRAY_BUFFER};
    size_t m_BufferCapacity = 0;

    std::vector<LayerSlots> m_Layers;
    std::vector<Vertex> m_Vertices;
    size_t m_DirtyFirst = 0;
    size_t m_DirtyEnd = 0;
    uint64_t m_StructureVersion = 0;
    Vec2 m_ScreenSize;
    int m_WrittenCount = 0;
    bool m_HasChanged = true;

    Placement m_Placement;
    std::vector<Vertex> m_Written;
};
