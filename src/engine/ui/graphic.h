#pragma once

#include "base/event.h"
#include "base/pointers.h"
#include "engine/ui/canvas_behaviour.h"

#include <vector>

class Sprite;
class Texture;

struct CanvasVertex {
    /// In the node's own space.
    Vec2 Position{0, 0};
    /// Within the sprite or texture, with (0, 0) at its lower left corner.
    Vec2 Uv{0, 0};
    Color Tint = Color::White;
    /// Free for the graphic that made the vertex: text names its glyph here.
    uint32_t Tag = 0;
};

/// Quads: every four vertices are upper left, upper right, lower right, lower left. With no picture they are plain.
struct CanvasMesh {
    std::vector<CanvasVertex> Vertices;
    Shared<Sprite> PictureSprite;
    Shared<Texture> PictureTexture;
    /// The size, in the node's units, at which the whole sprite appears.
    Vec2 SpriteSize{0, 0};
    bool Grey = false;

    void AddQuad(const Rect& area, Color tint, const Rect& uv = {0, 0, 1, 1}, uint32_t tag = 0);
    /// Keeps the memory.
    void Clear();
};

/// Something drawn on a canvas, and hit by touches. Its mesh is built only when it is asked for and has changed.
class Graphic : public CanvasBehaviour {
public:
    Color GetColor() const { return m_Color; }
    void SetColor(Color color);
    void SetAlpha(float alpha) { SetColor(m_Color.WithAlpha(alpha)); }

    /// Multiplies the mesh when it is drawn, apart from the colour: controls show their state with it.
    Color StateTint() const { return m_StateTint; }
    void SetStateTint(Color tint) { m_StateTint = tint; }

    /// Whether it catches touches, however transparent it is.
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

    /// With false the clips above cut neither this graphic nor those below it.
    bool Maskable() const { return m_Maskable; }
    void SetMaskable(bool maskable);

    const CanvasMesh& Mesh();
    /// Differs from its last value whenever `Mesh` may.
    uint32_t MeshVersion() const { return m_MeshVersion; }

    void SetVerticesDirty();
    void SetLayoutDirty();
    void SetAllDirty();

    /// Raised by `SetVerticesDirty` while the graphic is active and enabled.
    Event<> VerticesDirtied;
    /// Raised by `SetLayoutDirty` and by each change of the graphic's rectangle, while it is active and enabled.
    Event<> LayoutDirtied;

protected:
    /// Fills the empty mesh. Here: the rectangle in the graphic's colour.
    virtual void BuildMesh(CanvasMesh& mesh);

    void OnEnable() override;
    void OnDisable() override;
    void OnAncestryChanged() override;
    void OnRectChanged() override;

private:
    Color m_Color = Color::White;
    bool m_RaycastTarget = true;
    bool m_Maskable = true;

    Color m_StateTint = Color::White;
    CanvasMesh m_Mesh;
    uint32_t m_MeshVersion = 1;
    uint32_t m_BuiltVersion = 0;

    REFLECT(Graphic, Property("Color", GetColor, SetColor), Property("RaycastTarget", RaycastTarget, SetRaycastTarget))
};

/// Alters the mesh of the graphic on its node each time that is built; several run in the order added.
class MeshEffect : public CanvasBehaviour {
public:
    virtual void ModifyMesh(CanvasMesh& mesh) = 0;

protected:
    void OnEnable() override { OnSettingChanged(); }
    void OnDisable() override { OnSettingChanged(); }

    void OnSettingChanged() override;

    REFLECT(MeshEffect)
};
