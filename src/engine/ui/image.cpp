/*
 * Builds the meshes of images from their sprite or texture, colour and fill. A sprite's image
 * first settles the area it draws in, then becomes either a radial fan or a grid of nine slices
 * cut to the filled part. A sprite without a border takes the same path with borders of zero,
 * which leaves just the middle slice. Changing a sprite marks the mesh dirty, and the layout as
 * well when its size or border differs.
 */
#include "engine/ui/image.h"

#include <cmath>

namespace {

/// Where the picture's columns (or rows) begin and end, in the rectangle and in the sprite.
struct SliceStops {
    float Position[4];
    float Uv[4];
};

/// Adds the slices, cut to `visible`.
void AddSlices(CanvasMesh& mesh, const SliceStops& x, const SliceStops& y, const Rect& visible, Color color) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect slice =
                Rect::FromMinMax({x.Position[column], y.Position[row]}, {x.Position[column + 1], y.Position[row + 1]});
            const Rect part = slice.Intersection(visible);
            // Borders of zero give empty slices. Skipping them also keeps the division by the
            // slice's size below from dividing by zero.
            if (slice.IsEmpty() || part.IsEmpty()) continue;

            const Vec2 uvMin(x.Uv[column], y.Uv[row]);
            const Vec2 uvPerUnit = (Vec2(x.Uv[column + 1], y.Uv[row + 1]) - uvMin) / slice.Size();
            // A cut slice keeps its scale, so a fill uncovers the picture instead of squeezing it.
            // A slice from 0 to 100 cut at 50 ends halfway through its part of the sprite.
            const auto uvAt = [&](Vec2 point) { return uvMin + (point - slice.Min()) * uvPerUnit; };
            mesh.AddQuad(part, color, Rect::FromMinMax(uvAt(part.Min()), uvAt(part.Max())));
        }
    }
}

Rect LinearFill(const Rect& area, int axis, bool fromFarSide, float amount) {
    Vec2 min = area.Min();
    Vec2 max = area.Max();
    // With a width of 200 and an amount of 0.25, 150 units are empty: the fill covers 0 to 50, or
    // 150 to 200 from the far side.
    const float empty = area.Size()[axis] * (1 - amount);
    if (fromFarSide)
        min[axis] += empty;
    else
        max[axis] -= empty;
    return Rect::FromMinMax(min, max);
}

/// One quad for each quarter turn: the centre, the start, the corner or the end, and the end.
void AddRadialFill(CanvasMesh& mesh, const Rect& area, FillOrigin origin, bool clockwise, float amount, Color color) {
    const auto onEdge = [&](float turns) {
        // The enum's order matters: Bottom is -90 degrees, Right 0, Top 90 and Left 180.
        const float angle = (float(int(origin) - 1) / 4 + (clockwise ? -turns : turns)) * 2 * Pi;
        const Vec2 direction(std::cos(angle), std::sin(angle));
        // Dividing by the larger component pushes the point out to the square's edge: 45 degrees
        // gives the corner (1, 1).
        return 0.5f + 0.5f * direction / std::max(std::abs(direction.x), std::abs(direction.y));
    };
    for (float start = 0; start < amount; start += 0.25f) {
        const float end = std::min(start + 0.25f, amount);
        // Origins are the middles of sides, so a corner lies an eighth of a turn after each start.
        // If the fill ends before it, the corner falls onto the end and the quad becomes a
        // triangle: 0.3 gives a full quarter and then such a sliver.
        for (const Vec2& uv : {Vec2(0.5f), onEdge(start), onEdge(std::min(start + 0.125f, end)), onEdge(end)})
            mesh.Vertices.push_back({area.Min() + uv * area.Size(), uv, color});
    }
}

void GiveNativeSize(RectTransform& rect, Vec2 size) {
    // Both anchors become the same point, so that the size holds by itself and not on top of a
    // stretch.
    rect.Place(rect.AnchorMin(), rect.AnchorMin(), rect.AnchoredPosition(), size);
}

}  // namespace

void Image::SetSprite(Shared<Sprite> sprite) {
    if (sprite == m_Sprite) return;
    // With equal size and border the layout's wishes stay the same, and rebuilding the mesh is
    // enough.
    const bool sameWishes =
        sprite && m_Sprite && sprite->Size() == m_Sprite->Size() && sprite->Border() == m_Sprite->Border();
    m_Sprite = std::move(sprite);
    sameWishes ? SetVerticesDirty() : SetAllDirty();
}

void Image::SetFillMethod(FillMethod method) { Assign(m_FillMethod, method); }

void Image::SetFillOrigin(FillOrigin origin) { Assign(m_FillOrigin, origin); }

// NaN becomes 0, so the fill code gets a number from 0 to 1.
void Image::SetFillAmount(float amount) { Assign(m_FillAmount, std::isnan(amount) ? 0 : Clamp01(amount)); }

void Image::SetNativeSize() {
    if (m_Sprite) GiveNativeSize(*GetRect(), m_Sprite->Size());
}

LayoutSizes Image::GetLayoutSizes(int axis) {
    if (!m_Sprite) return {};
    const Vec4 border = m_Sprite->Border();
    return {0, m_Sprite->HasBorder() ? border[axis] + border[axis + 2] : m_Sprite->Size()[axis], -1};
}

Rect Image::DrawnArea() const {
    const Rect area = GetRect()->LocalRect();
    if (!m_PreserveAspect || !m_Sprite || m_Sprite->HasBorder()) return area;

    const Vec2 room = area.Size() / m_Sprite->Size();
    const Vec2 size = m_Sprite->Size() * std::min(room.x, room.y);
    // The pivot shares out the spare room. A 100 by 50 sprite in a 200 by 200 area is drawn at 200
    // by 100, with 50 units below it when the pivot is in the middle.
    const Vec2 min = area.Min() + (area.Size() - size) * GetRect()->Pivot();
    return Rect::FromMinMax(min, min + size);
}

void Image::BuildMesh(CanvasMesh& mesh) {
    const Rect area = DrawnArea();
    if (area.IsEmpty()) return;
    mesh.PictureSprite = m_Sprite;
    mesh.SpriteSize = area.Size();
    mesh.Grey = m_Grey;

    // A radial fill stretches the whole sprite over the area and ignores its border.
    if (m_FillMethod == FillMethod::Radial) {
        AddRadialFill(mesh, area, m_FillOrigin, m_FillClockwise, m_FillAmount, GetColor());
        return;
    }

    Vec4 border(0);
    Vec4 uvBorder(0);
    if (m_Sprite && m_Sprite->HasBorder()) {
        // Borders that don't fit shrink on both axes alike, so that round corners stay round.
        border = m_Sprite->Border();
        // Taken before the border shrinks, since the slices must show the same parts of the sprite
        // at any size. With borders of 20 in a 100 wide sprite drawn 30 wide, the borders shrink
        // to 15 but still show 0.2 of it.
        uvBorder = border / Vec4(m_Sprite->Size(), m_Sprite->Size());
        const Vec2 room = area.Size() / Vec2(border.x + border.z, border.y + border.w);
        border *= std::min({1.0f, room.x, room.y});
        mesh.SpriteSize = m_Sprite->Size();
    }
    const auto stops = [&](int axis) {
        const float min = area.Min()[axis];
        const float max = area.Max()[axis];
        return SliceStops{{min, min + border[axis], max - border[axis + 2], max},
                          {0, uvBorder[axis], 1 - uvBorder[axis + 2], 1}};
    };

    // The fill cuts the finished slices, not the area they are laid out in, so borders stay in
    // place as the amount changes.
    Rect visible = area;
    if (m_FillMethod == FillMethod::Horizontal)
        visible = LinearFill(area, 0, m_FillOrigin == FillOrigin::Right, m_FillAmount);
    else if (m_FillMethod == FillMethod::Vertical)
        visible = LinearFill(area, 1, m_FillOrigin == FillOrigin::Top, m_FillAmount);
    AddSlices(mesh, stops(0), stops(1), visible, GetColor());
}

void RawImage::SetTexture(Shared<Texture> texture) { Assign(m_Texture, texture); }

void RawImage::SetNativeSize() {
    // Counts just the part shown: a 1024 by 512 texture with half its width in the UV rectangle
    // gives 512 by 512.
    if (m_Texture) GiveNativeSize(*GetRect(), Vec2(m_Texture->Size()) * m_UvRect.Size());
}

void RawImage::BuildMesh(CanvasMesh& mesh) {
    mesh.PictureTexture = m_Texture;
    mesh.Grey = m_Grey;
    mesh.AddQuad(GetRect()->LocalRect(), GetColor(), m_UvRect);
}
