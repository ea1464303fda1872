#pragma once

#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// What the quad of a text's mesh shows; its vertices' `Tag` is the index plus one.
struct MeshGlyph {
    const FontFace* Face = nullptr;
    uint32_t Id = 0;
    float Size = 0;
    /// The quad as it was built, from the pen position.
    Rect Ink;
};

/// A label. Its mesh has one quad for each visible character, in reading order, which a subclass's `BuildMesh` or a
/// `MeshEffect` may move and colour. Its measures are the same at every window size, and with drawing off.
class Text : public Graphic, public LayoutSource {
public:
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);

    /// Shows the wording of a text key; this is what a template's `key` calls.
    virtual void SetKey(std::string key);
    /// How keys become wording. Until the game sets this, a key shows as itself.
    static void SetKeyResolver(std::function<std::string(std::string_view key)> resolver);

    /// With false, tags are shown as they stand. Turn it off for anything that a player wrote.
    bool RichText() const { return m_RichText; }
    void SetRichText(bool rich);

    /// Never null.
    Shared<Font> GetFont() const { return m_Font ? m_Font : Font::Installed(); }
    void SetFont(Shared<Font> font);
    int FontSize() const { return m_FontSize; }
    void SetFontSize(int value) { Assign(m_FontSize, value); }
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float value) { Assign(m_LineSpacing, value); }
    Alignment GetAlignment() const { return m_Alignment; }
    void SetAlignment(Alignment value) { Assign(m_Alignment, value); }

    bool Wrap() const { return m_Wrap; }
    void SetWrap(bool value) { Assign(m_Wrap, value); }
    /// Leaves out the lines, after the first, that the rectangle has no room for.
    bool Truncate() const { return m_Truncate; }
    void SetTruncate(bool value) { Assign(m_Truncate, value); }

    /// Uses the largest size from the minimum to the maximum at which the text fits its rectangle.
    bool BestFit() const { return m_BestFit; }
    void SetBestFit(bool value) { Assign(m_BestFit, value); }
    int BestFitMin() const { return m_BestFitMin; }
    void SetBestFitMin(int value) { Assign(m_BestFitMin, value); }
    /// The font size, unless one is set.
    int BestFitMax() const { return m_BestFitMax > 0 ? m_BestFitMax : m_FontSize; }
    void SetBestFitMax(int value) { Assign(m_BestFitMax, value); }

    // The outline and the shadow are drawn from the same quads, and fade with them.

    float OutlineWidth() const { return m_OutlineWidth; }
    void SetOutlineWidth(float value) { Assign(m_OutlineWidth, value); }
    Color OutlineColor() const { return m_OutlineColor; }
    void SetOutlineColor(Color value) { Assign(m_OutlineColor, value); }
    Vec2 ShadowOffset() const { return m_ShadowOffset; }
    void SetShadowOffset(Vec2 value) { Assign(m_ShadowOffset, value); }
    Color ShadowColor() const { return m_ShadowColor; }
    void SetShadowColor(Color value) { Assign(m_ShadowColor, value); }

    /// Without wrapping.
    float PreferredWidth();
    /// At the rectangle's present width.
    float PreferredHeight();
    /// The room that the text would take at another size, wrapped (if it wraps) at `width`.
    Vec2 Measure(int fontSize, float width = Infinity);
    /// The same for another text, at this one's size.
    Vec2 Measure(std::string_view text, float width = Infinity) const;

    /// The size in use, after best fit.
    int ShownFontSize();
    int LineCount();
    /// Whether a line ends inside a word: a word longer than the line, at the size shown.
    bool SplitsWord();
    /// Where each line starts. Here and below, offsets are bytes of the text, and places are in the node's space.
    std::vector<size_t> LineOffsets();

    /// The place before the character at `offset`: without width, and as high as its line.
    Rect CaretRect(size_t offset);
    /// The offset of the caret place nearest to the point.
    size_t OffsetAt(Vec2 point);
    /// One rectangle for each line that the range touches.
    std::vector<Rect> RangeRects(size_t begin, size_t end);

    /// Belongs to the mesh as last built.
    std::span<const MeshGlyph> MeshGlyphs() const { return m_MeshGlyphs; }

    LayoutSizes GetLayoutSizes(int axis) override;

protected:
    void BuildMesh(CanvasMesh& mesh) override;
    void OnSettingChanged() override;

private:
    const std::vector<ShapedGlyph>& Glyphs();
    void Reshape();
    TextBlock Break(const std::vector<ShapedGlyph>& glyphs, int fontSize, float width) const;
    int LargestFontSize() const { return m_BestFit ? BestFitMax() : m_FontSize; }
    int FitFontSize(Vec2 room);
    /// The lines for the present rectangle.
    const TextBlock& Block();
    /// The line's top left corner.
    Vec2 LineOrigin(const TextLine& line) const;
    size_t OffsetOfGlyph(size_t index) const;
    float PenAt(const TextLine& line, size_t offset) const;

    std::string m_Text;
    Shared<Font> m_Font;
    int m_FontSize = 22;
    float m_LineSpacing = 1;
    Alignment m_Alignment = Alignment::MiddleLeft;
    bool m_RichText = true;
    bool m_Wrap = true;
    bool m_Truncate = false;
    bool m_BestFit = false;
    int m_BestFitMin = 10;
    int m_BestFitMax = 0;
    float m_OutlineWidth = 0;
    Color m_OutlineColor = Color::Black;
    Vec2 m_ShadowOffset{0, -2};
    Color m_ShadowColor = Color::Clear;

    std::vector<ShapedGlyph> m_Glyphs;
    bool m_IsShaped = false;
    /// The last sizes measured, as the layout and the placing of a text ask for the same few every frame; any change
    /// of the text or its settings forgets them.
    struct Measured {
        int FontSize;
        float Width;
        Vec2 Size;
    };
    std::array<std::optional<Measured>, 2> m_Measured;
    TextBlock m_Block;
    /// The rectangle's size that `m_Block` was made for.
    std::optional<Vec2> m_BlockRoom;
    int m_ShownFontSize = 0;
    std::vector<MeshGlyph> m_MeshGlyphs;

    REFLECT(Text, Property("Text", GetText, SetText), Setter("Key", SetKey),
            Property("RichText", RichText, SetRichText), Property("Font", GetFont, SetFont),
            Property("FontSize", FontSize, SetFontSize), Property("LineSpacing", LineSpacing, SetLineSpacing),
            Property("Alignment", GetAlignment, SetAlignment), Property("Wrap", Wrap, SetWrap),
            Property("Truncate", Truncate, SetTruncate), Property("BestFit", BestFit, SetBestFit),
            Property("BestFitMin", BestFitMin, SetBestFitMin), As("BestFitMax", m_BestFitMax),
            Property("OutlineWidth", OutlineWidth, SetOutlineWidth),
            Property("OutlineColor", OutlineColor, SetOutlineColor),
            Property("ShadowOffset", ShadowOffset, SetShadowOffset),
            Property("ShadowColor", ShadowColor, SetShadowColor))
};
