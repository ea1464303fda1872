/*
 * Turns a string into glyph quads in stages: the text is shaped into glyphs, the glyphs are broken
 * into lines for a width and font size, and the lines are placed in the rectangle. Glyphs and
 * lines are made on demand and cached: a new text, font or tag setting drops both, while
 * OnSettingChanged() alone drops only the lines and measurements. Block() must run before
 * LineOrigin() or PenAt(), which read the lines, glyphs and shown font size that it leaves behind.
 */
#include "engine/ui/text.h"

#include "engine/text/font_face.h"

#include <algorithm>
#include <cmath>

namespace {

// In a room 100 wide, a line of 100.05 still counts as fitting, and one of 100.2 does not.
constexpr float FitTolerance = 0.1f;

std::function<std::string(std::string_view)> textKeyResolver;

}  // namespace

void Text::SetText(std::string text) {
    if (text == m_Text) return;
    m_Text = std::move(text);
    Reshape();
}

// Only the resulting wording is stored, not the key, so a text that is already set keeps its
// wording when the resolver changes.
void Text::SetKey(std::string key) { SetText(textKeyResolver && !key.empty() ? textKeyResolver(key) : key); }

void Text::SetKeyResolver(std::function<std::string(std::string_view)> resolver) {
    textKeyResolver = std::move(resolver);
}

void Text::SetRichText(bool rich) {
    if (std::exchange(m_RichText, rich) != rich) Reshape();
}

void Text::SetFont(Shared<Font> font) {
    if (font == m_Font) return;
    m_Font = std::move(font);
    Reshape();
}

void Text::Reshape() {
    m_IsShaped = false;
    OnSettingChanged();
}

void Text::OnSettingChanged() {
    m_BlockRoom.reset();
    m_Measured = {};
    SetAllDirty();
}

const std::vector<ShapedGlyph>& Text::Glyphs() {
    if (!std::exchange(m_IsShaped, true)) m_Glyphs = ShapeText(m_Text, *GetFont(), m_RichText);
    return m_Glyphs;
}

TextBlock Text::Break(const std::vector<ShapedGlyph>& glyphs, int fontSize, float width) const {
    return BreakLines(glyphs, float(std::max(fontSize, 1)), m_LineSpacing, m_Wrap ? width : Infinity);
}

Vec2 Text::Measure(int fontSize, float width) {
    for (const std::optional<Measured>& measured : m_Measured) {
        if (measured && measured->FontSize == fontSize && measured->Width == width) return measured->Size;
    }
    const Vec2 size = Break(Glyphs(), fontSize, width).size;
    // Brings the older of the two entries to the front, where it is overwritten. Two slots are
    // enough for the pair that GetLayoutSizes() asks for: one without a width limit and one at the
    // rectangle's width.
    std::ranges::rotate(m_Measured, m_Measured.end() - 1);
    m_Measured.front() = Measured{fontSize, width, size};
    return size;
}

Vec2 Text::Measure(std::string_view text, float width) const {
    return Break(ShapeText(text, *GetFont(), m_RichText), m_FontSize, width).size;
}

float Text::PreferredWidth() { return std::ceil(Measure(LargestFontSize()).x); }

float Text::PreferredHeight() { return std::ceil(Measure(LargestFontSize(), GetRect()->Width()).y); }

LayoutSizes Text::GetLayoutSizes(int axis) {
    const float preferred = axis == 0 ? PreferredWidth() : PreferredHeight();
    // Best fit can yield along both axes, wrapping only in width and truncation only in height.
    // The preferred height is measured at the rectangle's present width, so the width has to be
    // settled before axis 1 is asked for.
    const bool canYield = m_BestFit || (axis == 0 ? m_Wrap : m_Truncate);
    return {canYield ? 0 : preferred, preferred, -1};
}

int Text::FitFontSize(Vec2 room) {
    // Smaller letters are better than a word cut in two, unless even the smallest can't avoid that.
    const bool keepWords = !Break(Glyphs(), m_BestFitMin, room.x).splitsWord;
    const auto fits = [&](int fontSize) {
        const TextBlock block = Break(Glyphs(), fontSize, room.x);
        return block.size.x <= room.x + FitTolerance && block.size.y <= room.y + FitTolerance &&
               !(keepWords && block.splitsWord);
    };

    int high = BestFitMax();
    if (fits(high)) return high;

    // A binary search in which `high` is a size known not to fit. With sizes 10 to 22 where 17 is
    // the largest that fits, it tries 16 (fits), 19 (doesn't), 17 (fits) and 18 (doesn't), then
    // returns 17. The starting `low` is not tested itself, so the minimum comes back even when the
    // text overflows at it.
    int low = std::min(m_BestFitMin, high);
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

const TextBlock& Text::Block() {
    const Vec2 room = GetRect()->Size();
    if (m_BlockRoom == room) return m_Block;

    m_BlockRoom = room;
    m_ShownFontSize = std::max(m_BestFit ? FitFontSize(room) : m_FontSize, 1);
    m_Block = Break(Glyphs(), m_ShownFontSize, room.x);
    // The first line stays however little room there is. The block's height has to shrink with the
    // lines, because LineOrigin() aligns the block by it.
    while (m_Truncate && m_Block.lines.size() > 1 && m_Block.size.y > room.y + FitTolerance) {
        m_Block.lines.pop_back();
        m_Block.size.y = m_Block.lines.back().top + m_Block.lines.back().height;
    }
    return m_Block;
}

int Text::ShownFontSize() {
    Block();
    return m_ShownFontSize;
}

int Text::LineCount() { return int(Block().lines.size()); }

bool Text::SplitsWord() { return Block().splitsWord; }

std::vector<size_t> Text::LineOffsets() {
    std::vector<size_t> offsets;
    for (const TextLine& line : Block().lines) offsets.push_back(OffsetOfGlyph(line.first));
    return offsets;
}

Vec2 Text::LineOrigin(const TextLine& line) const {
    const Rect area = GetRect()->LocalRect();
    // Y grows upwards, while a line's `top` is counted down from the top of the block. With an
    // area 100 high, a block of 40 and a fraction of 0.5, the block starts 30 below the area's
    // upper edge.
    return {area.x + (area.width - line.width) * AlignmentFraction(m_Alignment, 0),
            area.YMax() - (area.height - m_Block.size.y) * AlignmentFraction(m_Alignment, 1) - line.top};
}

void Text::BuildMesh(CanvasMesh& mesh) {
    m_MeshGlyphs.clear();
    const Color ownColor = GetColor();
    const auto draw = [&](const ShapedGlyph& glyph, Vec2& pen) {
        const float size = glyph.Size(float(m_ShownFontSize));
        const Vec2 place = pen + glyph.offset * size;
        pen.x += glyph.advance * size;
        if (glyph.isBlank || !glyph.face) return;

        const Rect box = glyph.face->InkBox(glyph.id);
        const Rect ink{box.x * size, box.y * size, box.width * size, box.height * size};
        const std::optional<Color>& tagged = glyph.markup.color;
        // Added before the quad, so that the list's size is already this glyph's index plus one,
        // the tag that the quad needs.
        m_MeshGlyphs.push_back({glyph.face, glyph.id, size, ink});
        mesh.AddQuad({place.x + ink.x, place.y + ink.y, ink.width, ink.height},
                     tagged ? tagged->WithAlpha(tagged->a * ownColor.a) : ownColor, {0, 0, 1, 1},
                     uint32_t(m_MeshGlyphs.size()));
    };
    const Rect area = GetRect()->LocalRect();
    for (const TextLine& line : Block().lines) {
        Vec2 pen = LineOrigin(line) - Vec2(0, line.Baseline() - line.top);
        // A truncated line too long for its box even at its least size ends in an ellipsis at the box's edge, rather
        // than running under whatever stands beside it.
        if (m_Truncate && line.width > area.width + FitTolerance && line.end > line.first) {
            const std::vector<ShapedGlyph> ellipsis = ShapeText("\u2026", *GetFont(), false);
            const float ellipsisWidth =
                ellipsis.empty() ? 0 : ellipsis.front().advance * ellipsis.front().Size(float(m_ShownFontSize));
            pen.x = area.x;
            // Room for the ellipsis is set aside first: with the right edge at 100 and an ellipsis
            // 12 wide, glyphs are drawn only while they end by 88, give or take the tolerance.
            const float edge = area.XMax() - ellipsisWidth;
            for (size_t i = line.first; i < line.end; ++i) {
                const ShapedGlyph& glyph = m_Glyphs[i];
                if (pen.x + glyph.advance * glyph.Size(float(m_ShownFontSize)) > edge + FitTolerance) break;
                draw(glyph, pen);
            }
            if (!ellipsis.empty()) {
                ShapedGlyph mark = ellipsis.front();
                mark.markup = m_Glyphs[line.first].markup;
                draw(mark, pen);
            }
            continue;
        }
        for (size_t i = line.first; i < line.end; ++i) draw(m_Glyphs[i], pen);
    }
}

size_t Text::OffsetOfGlyph(size_t index) const {
    return index < m_Glyphs.size() ? m_Glyphs[index].source : m_Text.size();
}

float Text::PenAt(const TextLine& line, size_t offset) const {
    float pen = LineOrigin(line).x;
    // An offset before the line gives its left edge, and one beyond it gives the end of its last
    // glyph. RangeRects() relies on this clamping.
    for (size_t i = line.first; i < line.end && m_Glyphs[i].source < offset; ++i) {
        pen += m_Glyphs[i].advance * m_Glyphs[i].Size(float(m_ShownFontSize));
    }
    return pen;
}

Rect Text::CaretRect(size_t offset) {
    const std::vector<TextLine>& lines = Block().lines;
    // The search stops short of the last line, which is therefore the answer when no earlier one
    // matches, as for an offset at the very end of the text. This needs a block with at least one
    // line.
    const TextLine& line = *std::find_if(lines.begin(), lines.end() - 1, [&](const TextLine& candidate) {
        return offset < OffsetOfGlyph(candidate.end);
    });
    return {PenAt(line, offset), LineOrigin(line).y - line.height, 0, line.height};
}

size_t Text::OffsetAt(Vec2 point) {
    const std::vector<TextLine>& lines = Block().lines;
    const TextLine& line = *std::find_if(lines.begin(), lines.end() - 1, [&](const TextLine& candidate) {
        return point.y >= LineOrigin(candidate).y - candidate.height;
    });

    float pen = LineOrigin(line).x;
    for (size_t i = line.first; i < line.end; ++i) {
        const float advance = m_Glyphs[i].advance * m_Glyphs[i].Size(float(m_ShownFontSize));
        // The nearer side of a glyph wins: for one that starts at 10 and is 8 wide, a point at 13
        // gives its own offset, and a point at 15 moves on to the next. Glyphs without an advance
        // are passed over, as they have no width to point at.
        if (advance > 0 && point.x < pen + advance / 2) return m_Glyphs[i].source;
        pen += advance;
    }
    // The place after a line's last character already belongs to the next line.
    return OffsetOfGlyph(&line == &lines.back() ? line.end : line.end - 1);
}

std::vector<Rect> Text::RangeRects(size_t begin, size_t end) {
    std::vector<Rect> rects;
    for (const TextLine& line : Block().lines) {
        const float left = PenAt(line, begin);
        const float right = PenAt(line, end);
        // A line wholly outside the range gets the same place for both ends, and so no rectangle.
        if (right > left) rects.push_back({left, LineOrigin(line).y - line.height, right - left, line.height});
    }
    return rects;
}
