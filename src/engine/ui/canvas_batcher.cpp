/*
 * Turns the canvas layers' graphics into one vertex buffer of quads and draws it with as few
 * texture changes as their order allows. Prepare compares a stamp for each item with that of the
 * last frame, rewrites only the slots that differ, and uploads the dirty range; Draw then joins
 * neighbouring slots that share a texture. Slots lie in the buffer in item order, which is also
 * the drawing order. The vertices being written and m_Placement are scratch state for the graphic
 * at hand, so writing, the coverage test and storing have to follow one another. Prepare must come
 * before Draw and Covers.
 */
#include "engine/ui/canvas_batcher.h"

#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// aPosition is x and y before the perspective divide, with w in z. Subtracting w after the scaling
// puts screen 0 at -1 and the full size at 1 once the GPU divides. The third style value is the
// boost that Emit stores for colours brighter than 1.
constexpr const char* CanvasVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in vec3 aStyle;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
flat out vec2 vStyle;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a * (1.0 + aStyle.z / 64.0), aColor.a);
    vClip = aClip;
    vStyle = aStyle.xy;
    gl_Position = vec4(aPosition.xy * 2.0 / uScreenSize - aPosition.z, 0.0, aPosition.z);
})";

// A straight-alpha texture is multiplied by its alpha here; the others arrive premultiplied.
// Outside the clip the output is zero in all channels, which leaves the target as it was under the
// blend function in Draw.
constexpr const char* CanvasFragmentShader = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vClip;
flat in vec2 vStyle;
out vec4 oColor;
void main() {
    vec4 color = texture(uTexture, vUv);
    color.rgb *= mix(1.0, color.a, vStyle.y);
    color *= vColor;
    color.rgb = mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), vStyle.x);
    vec2 inside = step(vClip.xy, gl_FragCoord.xy) * step(gl_FragCoord.xy, vClip.zw);
    oColor = color * inside.x * inside.y;
})";

constexpr float LargestGlyphPixels = 400;

// The range fits 16 bits, and -1 lies left of and below the first pixel, so it cuts nothing.
int16_t ToClipPixel(float value) { return int16_t(std::clamp(std::round(value), -1.0f, 32000.0f)); }

/// Halves go the same way on both sides of a rectangle, whatever the rounding error, so its size holds steady.
float SnapToPixel(float value) { return std::floor(value + 0.51f); }

/// Whether any of the mesh may lie inside the clip.
bool ReachesClip(const CanvasMesh& mesh, const Mat4& toScreen, const Rect& clip) {
    // Outlines and shadows reach beyond the mesh.
    constexpr float Margin = 16;

    float left = Infinity, bottom = Infinity, right = -Infinity, top = -Infinity;
    for (const CanvasVertex& vertex : mesh.Vertices) {
        left = std::min(left, vertex.Position.x);
        right = std::max(right, vertex.Position.x);
        bottom = std::min(bottom, vertex.Position.y);
        top = std::max(top, vertex.Position.y);
    }

    Vec2 min(Infinity), max(-Infinity);
    for (const Vec2& corner : {Vec2(left, bottom), Vec2(left, top), Vec2(right, top), Vec2(right, bottom)}) {
        const Vec4 point = toScreen * Vec4(corner, 0, 1);
        // A corner behind the eye has no usable screen position, so the mesh is taken as visible.
        if (point.w <= 0) return true;
        min = glm::min(min, Vec2(point) / point.w);
        max = glm::max(max, Vec2(point) / point.w);
    }
    return !clip.IsEmpty() && Rect::FromMinMax(min - Margin, max + Margin).Overlaps(clip);
}

/// How much larger than its own size the sprite is shown. A picture stretched far out of shape is a gradient or a
/// line, and gains nothing from more pixels.
float SpriteMagnification(const CanvasMesh& mesh) {
    const Vec2 ratio = glm::abs(mesh.SpriteSize) / glm::max(mesh.PictureSprite->Size(), 1.0f);
    const float smaller = std::min(ratio.x, ratio.y);
    const float larger = std::max(ratio.x, ratio.y);
    // Written this way round so that NaN ends up here too, not just zero.
    if (!(smaller > 0)) return 1;
    // A 100x100 sprite shown at 200x180 has ratios 2 and 1.8 and uses 2; shown at 300x10 it has 3
    // and 0.1 and uses 0.1.
    return larger > smaller * 1.5f ? smaller : larger;
}

}  // namespace

CanvasBatcher::CanvasBatcher() : m_Program("Canvas", CanvasVertexShader, CanvasFragmentShader) {}

void CanvasBatcher::Prepare(std::span<const CanvasLayer> layers, uint64_t structureVersion, Vec2 screenSize) {
    const bool resized = std::exchange(m_ScreenSize, screenSize) != screenSize;
    const bool repaint = resized || !m_Atlas.IsValid();
    if (repaint) m_Atlas.Reset(false);

    m_WrittenCount = 0;
    const bool restructured = std::exchange(m_StructureVersion, structureVersion) != structureVersion;
    Update(layers, restructured || repaint);

    // A full atlas is mostly full of earlier screens. It grows only if this one alone doesn't fit.
    for (const bool grow : {false, true}) {
        // The first round empties the page at its present size and the second one grows it. Both
        // write everything again, because the vertices still hold uvs of the old page.
        if (!m_Atlas.HasOverflowed()) break;
        m_Atlas.Reset(grow);
        Update(layers, true);
    }
    Upload();
    if (restructured || repaint || m_WrittenCount > 0) m_HasChanged = true;
}

bool CanvasBatcher::Covers(size_t first, size_t end) const {
    for (const LayerSlots& layer : std::span(m_Layers).subspan(first, end - first)) {
        if (std::ranges::any_of(layer.slots, [](const Slot& slot) { return slot.isShown && slot.covers; })) return true;
    }
    return false;
}

bool CanvasBatcher::CoversScreen(const Rect& clip) const {
    if (!m_Placement.opaque || clip.x > 0 || clip.y > 0 || clip.XMax() < m_ScreenSize.x || clip.YMax() < m_ScreenSize.y)
        return false;
    // One quad is enough, with a corner beyond each corner of the screen: a quad that lies only to one side of it, or
    // one that a projection has flung far away, has not.
    for (size_t first = 0; first + 4 <= m_Written.size(); first += 4) {
        unsigned corners = 0;
        for (const Vertex& vertex : std::span(m_Written).subspan(first, 4)) {
            const float x = vertex.x / vertex.w, y = vertex.y / vertex.w;
            // A corner has to lie beyond the screen in both directions. The bit is 1 for right
            // plus 2 for top, so on a 1920x1080 screen (1920, 0) sets bit 1, and only four
            // different corners make 0b1111. The first corner that fails leaves the set
            // incomplete.
            const bool isOutside = (x <= 0 || x >= m_ScreenSize.x) && (y <= 0 || y >= m_ScreenSize.y);
            if (vertex.w <= 0 || vertex.color[3] != 255 || !isOutside) break;
            corners |= 1u << (int(x > 0) + 2 * int(y > 0));
        }
        if (corners == 0b1111) return true;
    }
    return false;
}

void CanvasBatcher::Update(std::span<const CanvasLayer> layers, bool everything) {
    // Fresh slots have empty stamps, so every item is written again. Without this the layers and
    // items must match the last full pass in number and order, which the structure version stands
    // for.
    if (everything) {
        m_Vertices.clear();
        m_Layers.resize(layers.size());
        for (size_t i = 0; i < layers.size(); ++i) m_Layers[i].slots.assign(layers[i].Items.size(), Slot());
    }

    const Rect screen{0, 0, m_ScreenSize.x, m_ScreenSize.y};
    size_t position = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        const CanvasLayer& layer = layers[i];
        const bool moved = std::exchange(m_Layers[i].worldToScreen, layer.WorldToScreen) != layer.WorldToScreen;
        Slot* slot = m_Layers[i].slots.data();
        for (const CanvasItem& item : layer.Items) {
            Graphic& graphic = *item.Drawn;
            Color tint = graphic.StateTint();
            tint.a *= item.Alpha;

            const Stamp stamp{&graphic, graphic.MeshVersion(), graphic.GetNode()->TransformVersion(), tint,
                              item.Clip.value_or(screen)};
            if (moved || stamp != slot->stamp) {
                slot->stamp = stamp;
                WriteGraphic(layer, *slot);
                Store(*slot, position);
            }
            // Set on each pass, even for unchanged slots, because a slot before this one may have
            // grown and pushed it along.
            slot->first = position;
            position += slot->capacity;
            ++slot;
        }
    }
}

void CanvasBatcher::Store(Slot& slot, size_t position) {
    if (m_DirtyFirst == m_DirtyEnd) m_DirtyFirst = m_DirtyEnd = position;
    m_DirtyFirst = std::min(m_DirtyFirst, position);

    // A slot that grows from 4 to 8 vertices shifts everything after it, so the buffer is dirty to
    // its end. A slot that shrinks keeps its capacity, and the rest is filled with identical
    // vertices, whose triangles have no area.
    if (m_Written.size() > slot.capacity) {
        m_Vertices.insert(m_Vertices.begin() + ptrdiff_t(position), m_Written.size() - slot.capacity, Vertex{});
        slot.capacity = m_Written.size();
        m_DirtyEnd = m_Vertices.size();
    }
    slot.isShown = !m_Written.empty();
    m_Written.resize(slot.capacity, Vertex{});
    std::ranges::copy(m_Written, m_Vertices.begin() + ptrdiff_t(position));
    m_DirtyEnd = std::max(m_DirtyEnd, position + slot.capacity);
}

void CanvasBatcher::WriteGraphic(const CanvasLayer& layer, Slot& slot) {
    ++m_WrittenCount;
    m_Written.clear();
    slot.texture = nullptr;
    slot.covers = false;
    // Returning with nothing written hides the slot. Its stamp is already stored, so it isn't
    // tried again until something changes.
    if (slot.stamp.tint.a <= 0) return;

    Graphic& graphic = *slot.stamp.graphic;
    const CanvasMesh& mesh = graphic.Mesh();
    const Mat4 toScreen = layer.WorldToScreen * graphic.GetNode()->LocalToWorld();
    const Rect& clip = slot.stamp.clip;
    if (mesh.Vertices.empty() || !ReachesClip(mesh, toScreen, clip)) return;

    // A node's own scale counts only in coarse steps, so that a tween doesn't paint its pictures again and again.
    const Vec2 scale = Vec2(glm::length(Vec2(toScreen[0])), glm::length(Vec2(toScreen[1]))) / std::abs(toScreen[3].w);
    const float canvasScale = layer.Root->ScaleFactor();
    // Half doublings relative to the canvas: a node scale of 1.1 gives 0.275 and rounds to 0,
    // while 1.3 gives 0.76 and rounds to 1, so pictures are painted 1.41 times as large. The clamp
    // below holds this between half and four times. A node scaled to zero gives minus infinity and
    // isn't drawn.
    const float steps = std::round(std::log2(std::max(scale.x, scale.y) / canvasScale) * 2);
    if (!std::isfinite(steps)) return;

    m_Placement.toScreen = toScreen;
    m_Placement.paintScale = canvasScale * std::exp2(std::clamp(steps, -2.0f, 4.0f) / 2);
    // Snapping needs a painted pixel to match a screen pixel. Rotation, mirroring and stretching
    // all show up as an error here.
    const Vec2 error = glm::abs(Vec2(toScreen[0].x, toScreen[1].y) / toScreen[3].w / m_Placement.paintScale - 1.0f);
    m_Placement.snaps = std::max(error.x, error.y) < 0.0002f;
    m_Placement.tint = slot.stamp.tint;
    m_Placement.prototype = {};
    m_Placement.prototype.grey = mesh.Grey;
    std::ranges::transform(std::array{clip.x, clip.y, clip.XMax(), clip.YMax()}, m_Placement.prototype.clip,
                           ToClipPixel);

    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        WriteText(*text, mesh);
    } else {
        slot.texture = WritePicture(mesh);
        slot.covers = CoversScreen(clip);
    }
}

Shared<Texture> CanvasBatcher::WritePicture(const CanvasMesh& mesh) {
    // Cleared before the early return, as CoversScreen would otherwise read the value of the
    // graphic before.
    m_Placement.opaque = false;
    const bool isInvisible = std::ranges::all_of(mesh.Vertices, [](const CanvasVertex& v) { return v.Tint.a <= 0; });
    if (isInvisible) return nullptr;

    AtlasRegion region;
    if (mesh.PictureTexture) {
        const float top = mesh.PictureTexture->IsRenderTarget() ? 1 : 0;
        region = {mesh.PictureTexture, {0, top}, {1, 1 - top}, {}, {}};
    } else if (mesh.PictureSprite) {
        region = m_Atlas.Find(mesh.PictureSprite, m_Placement.paintScale * SpriteMagnification(mesh));
    } else {
        region = m_Atlas.White();
    }
    m_Placement.prototype.straightAlpha = region.texture && !region.texture->IsRenderTarget();
    m_Placement.opaque = region.opaque;

    const Vec2 span = region.uvBottomRight - region.uvTopLeft;
    // Indices are made for whole quads, so an incomplete one at the end is dropped.
    for (const CanvasVertex& vertex : std::span(mesh.Vertices).first(mesh.Vertices.size() / 4 * 4)) {
        Vec3 position = ToScreen(vertex.Position);
        if (m_Placement.snaps)
            position = {SnapToPixel(position.x / position.z), SnapToPixel(position.y / position.z), 1};
        // The mesh's v runs upwards and the region's downwards, so v = 0 lands on the region's
        // bottom edge.
        Emit(position, {region.uvTopLeft.x + span.x * vertex.Uv.x, region.uvBottomRight.y - span.y * vertex.Uv.y},
             vertex.Tint);
    }
    return region.texture;
}

void CanvasBatcher::WriteText(const Text& text, const CanvasMesh& mesh) {
    const std::span<const MeshGlyph> glyphs = text.MeshGlyphs();
    const auto writeAll = [&](float outline, Vec2 offset, const Color* color) {
        for (size_t i = 0; i + 3 < mesh.Vertices.size(); i += 4) {
            // Tags count from 1; 0 marks a quad without a glyph.
            const uint32_t tag = mesh.Vertices[i].Tag;
            if (tag > 0 && tag <= glyphs.size()) WriteGlyph(&mesh.Vertices[i], glyphs[tag - 1], outline, offset, color);
        }
    };

    const Color shadow = text.ShadowColor();
    const Color outline = text.OutlineColor();
    // Shadow, outline and fill are written in this order so that each lies over the one before.
    // The shadow takes the outline's width, to match the outlined shape.
    if (shadow.a > 0) writeAll(text.OutlineWidth(), text.ShadowOffset(), &shadow);
    if (text.OutlineWidth() > 0) writeAll(text.OutlineWidth(), {}, &outline);
    writeAll(0, {}, nullptr);
}

void CanvasBatcher::WriteGlyph(const CanvasVertex* quad, const MeshGlyph& glyph, float outline, Vec2 offset,
                               const Color* color) {
    if (glyph.Ink.IsEmpty() || (quad[0].Tint.a <= 0 && quad[2].Tint.a <= 0)) return;

    // The quad covers the ink and may have been altered; the picture is a little larger, and follows it.
    const Vec2 right = (quad[2].Position - quad[3].Position) / glyph.Ink.width;
    const Vec2 up = (quad[0].Position - quad[3].Position) / glyph.Ink.height;
    const Vec2 pen = quad[3].Position - right * glyph.Ink.x - up * glyph.Ink.y + offset;

    const float scale = std::min(m_Placement.paintScale, LargestGlyphPixels / glyph.Size);
    const bool snaps = m_Placement.snaps && scale == m_Placement.paintScale && std::abs(right.x - 1) < 0.01f &&
                       std::abs(up.y - 1) < 0.01f && std::abs(up.x) < 0.01f;

    // Whole pixels would space small narrow letters unevenly; for large or square ones they are good enough.
    Vec2 pixel;
    int phase = 0;
    if (snaps) {
        const Vec3 place = ToScreen(pen);
        const float phases = glyph.Size * scale < 48 && glyph.Ink.width < glyph.Size * 0.7f ? Atlas::GlyphPhases : 1;
        // With 3 phases, x = 10.4 becomes 31 steps: pixel 10 and phase 1, a third of a pixel
        // further on. x = 10.9 becomes 33 steps: pixel 11 and phase 0.
        const float steps = std::round(place.x / place.z * phases);
        pixel = {std::floor(steps / phases), SnapToPixel(place.y / place.z)};
        phase = std::clamp(int(steps - pixel.x * phases), 0, Atlas::GlyphPhases - 1);
    }

    const AtlasRegion& region = m_Atlas.Find(*glyph.Face, glyph.Id, glyph.Size * scale, phase, outline * scale);
    for (int corner = 0; corner < 4; ++corner) {
        const bool isRight = corner == 1 || corner == 2;
        const bool isBottom = corner >= 2;
        const float x = float(region.bearing.x + (isRight ? region.pixels.x : 0));
        const float y = float(region.bearing.y - (isBottom ? region.pixels.y : 0));
        // Bearing and size are in painted pixels, so they are divided by the scale to get back to
        // the mesh's units unless the glyph is snapped.
        Emit(snaps ? Vec3(pixel.x + x, pixel.y + y, 1) : ToScreen(pen + (right * x + up * y) / scale),
             {isRight ? region.uvBottomRight.x : region.uvTopLeft.x,
              isBottom ? region.uvBottomRight.y : region.uvTopLeft.y},
             color ? color->WithAlpha(color->a * quad[corner].Tint.a) : quad[corner].Tint);
    }
}

Vec3 CanvasBatcher::ToScreen(Vec2 local) const {
    const float* m = &m_Placement.toScreen[0].x;
    // The mesh is flat, so the z column is left out. The third value returned is w, and dividing
    // by it is left to the GPU or the caller.
    return {m[0] * local.x + m[4] * local.y + m[12], m[1] * local.x + m[5] * local.y + m[13],
            m[3] * local.x + m[7] * local.y + m[15]};
}

void CanvasBatcher::Emit(Vec3 position, Vec2 uv, Color color) {
    color = color * m_Placement.tint;
    Vertex& vertex = m_Written.emplace_back(m_Placement.prototype);
    if (const float brightest = std::max({color.r, color.g, color.b}); brightest > 1) {
        // A byte can't hold a channel above 1, so the excess goes into the boost in 64ths. A
        // brightest channel of 2 gives a boost of 64 and is stored as 1, and the shader multiplies
        // by 1 + 64 / 64. The cap of 255 allows almost 5.
        vertex.boost = uint8_t(std::min(std::ceil((brightest - 1) * 64), 255.0f));
        color = (color * (64.0f / float(64 + vertex.boost))).WithAlpha(color.a);
    }
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.w = position.z;
    vertex.u = uv.x;
    vertex.v = uv.y;
    vertex.color[0] = ChannelToByte(color.r);
    vertex.color[1] = ChannelToByte(color.g);
    vertex.color[2] = ChannelToByte(color.b);
    vertex.color[3] = ChannelToByte(color.a);
}

void CanvasBatcher::Upload() {
    if (!m_VertexArray.Exists() || m_Vertices.size() > m_BufferCapacity) {
        // Room for twice the present vertices and 4096 more, so steady growth seldom gets here:
        // 8000 vertices give 5024 quads, or 20096 vertices.
        const size_t quads = m_Vertices.size() / 2 + 1024;
        std::vector<uint32_t> indices;
        indices.reserve(quads * 6);
        for (uint32_t first = 0; first < quads * 4; first += 4) {
            for (const uint32_t corner : {0, 1, 2, 2, 3, 0}) indices.push_back(first + corner);
        }

        m_BufferCapacity = quads * 4;
        // The vertex array records the index buffer and the attributes, so it has to be bound
        // before they are set up.
        m_VertexArray.Bind();
        m_IndexBuffer.Upload(indices.data(), indices.size() * sizeof(uint32_t));
        m_VertexBuffer.Upload(nullptr, m_BufferCapacity * sizeof(Vertex), GL_DYNAMIC_DRAW);
        Gl::Attribute(0, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, x));
        Gl::Attribute(1, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, u));
        Gl::Attribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, color));
        Gl::Attribute(3, 4, GL_SHORT, false, sizeof(Vertex), offsetof(Vertex, clip));
        Gl::Attribute(4, 3, GL_UNSIGNED_BYTE, false, sizeof(Vertex), offsetof(Vertex, grey));
        glBindVertexArray(0);
        // The new buffer has no contents yet, so all vertices count as dirty.
        m_DirtyFirst = 0;
        m_DirtyEnd = m_Vertices.size();
    }

    // A full pass may have left fewer vertices than an earlier pass marked.
    const size_t end = std::min(m_DirtyEnd, m_Vertices.size());
    if (end > m_DirtyFirst) {
        m_VertexBuffer.Update(m_DirtyFirst * sizeof(Vertex), &m_Vertices[m_DirtyFirst],
                              (end - m_DirtyFirst) * sizeof(Vertex));
    }
    m_DirtyFirst = m_DirtyEnd = 0;
}

void CanvasBatcher::Draw(size_t firstLayer, size_t endLayer) {
    if (firstLayer == endLayer || !m_Program.Use()) return;

    m_Program.Set("uScreenSize", m_ScreenSize);
    m_VertexArray.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    Texture* texture = nullptr;
    size_t first = 0;
    size_t end = 0;
    const auto flush = [&] {
        if (first == end) return;
        texture ? texture->Bind() : m_Atlas.Bind();
        // Four vertices make six indices: a run that starts at vertex 8 starts at index 12.
        Gl::DrawElements(GL_TRIANGLES, (end - first) / 4 * 6, GL_UNSIGNED_INT, first / 4 * 6 * sizeof(uint32_t));
    };

    for (const LayerSlots& layer : std::span(m_Layers).subspan(firstLayer, endLayer - firstLayer)) {
        for (const Slot& slot : layer.slots) {
            if (!slot.isShown) continue;
            // The test for an empty run matters for the first slot. Null stands for the atlas page
            // and is also the starting value, so the textures alone would look equal and first
            // would stay 0.
            if (first == end || slot.texture.Get() != texture) {
                flush();
                texture = slot.texture.Get();
                first = slot.first;
            }
            // The run may stretch over hidden slots in between; their vertices are all identical
            // and draw nothing.
            end = slot.first + slot.capacity;
        }
    }
    flush();
    glBindVertexArray(0);
}
