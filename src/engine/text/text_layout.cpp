/*
 * Turns text into glyphs measured in ems and then into lines for a given font size and width.
 * `ShapeText` removes the tags, finds where lines may break and has `SpanShaper` shape each span;
 * `BreakLines` needs only the resulting glyphs, so they can be laid out again at another size or
 * width without shaping. Glyphs refer to byte offsets in the source with its tags, while break
 * flags are indexed by the text without them.
 */
#include "engine/text/text_layout.h"

#include "base/unicode.h"
#include "engine/text/font_face.h"

#include <algorithm>

namespace {

/// Forgives the rounding in a width that was itself measured from the text.
constexpr float WidthTolerance = 0.05f;
// A tab is a fixed advance; there are no tab stops.
constexpr float TabEms = 1.0f;

bool IsHangulSyllable(char32_t character) { return character >= 0xAC00 && character <= 0xD7A3; }

/// One flag for each byte of the text. Korean is broken between words, as its readers expect, not syllables.
std::vector<bool> BreakOpportunities(std::string_view text) {
    std::vector<bool> allowed(text.size() + 1);
    for (const size_t offset : LineBreakOffsets(text)) {
        if (offset == 0 || offset >= text.size()) continue;
        size_t before = PreviousCodePointOffset(text, offset);
        size_t after = offset;
        // `NextCodePoint` moves the offset it is given, hence the copies. Before a Hangul syllable
        // a break needs white space: in "가 나" offset 4 is kept, in "가나" offset 3 is dropped.
        allowed[offset] = !IsHangulSyllable(NextCodePoint(text, after)) || IsWhiteSpace(NextCodePoint(text, before));
    }
    return allowed;
}

// Appends the glyphs of one span after another to a shared list. It holds references to the breaks
// and the glyphs, which must outlive it.
class SpanShaper {
public:
    SpanShaper(std::string_view source, const std::vector<bool>& breaks, std::vector<ShapedGlyph>& glyphs)
        : m_Source(source), m_Breaks(breaks), m_Glyphs(glyphs) {}

    /// Spans come in order. Each is shaped in runs of one face.
    void Add(const TextSpan& span, const Font& font) {
        m_Span = span;
        // Cut only at the end, so that `next` remains an offset into the whole source.
        const std::string_view text = m_Source.substr(0, span.end);
        const FontFace* runFace = nullptr;
        size_t runBegin = span.begin;
        for (size_t next = span.begin; next < span.end;) {
            const size_t at = next;
            const char32_t character = NextCodePoint(text, next);
            const FontFace* face = character < U' ' ? nullptr : font.FaceFor(character);
            // A change of face closes the run so far before anything new is added, which keeps the
            // glyphs in text order. For "ab\tc" that gives the run "ab", the tab, then the run
            // "c".
            if (face != runFace) {
                AddRun(runFace, runBegin, at);
                runFace = face;
                runBegin = at;
            }
            // Control characters are not shaped, nor is a character for which no font was found;
            // the latter becomes a blank without width.
            if (!face) AddControl(character, at);
        }
        AddRun(runFace, runBegin, span.end);
        m_PlainBegin += span.end - span.begin;
    }

private:
    ShapedGlyph& Append(size_t source) {
        // Several glyphs can come from one character, and a line may break only before the first
        // of them.
        const bool startsCharacter = m_Glyphs.empty() || m_Glyphs.back().source != source;
        ShapedGlyph& glyph = m_Glyphs.emplace_back();
        glyph.source = source;
        glyph.markup = m_Span.markup;
        // From source offset to plain offset. In "<b>hi</b> you" the second span begins at 9 and
        // two plain bytes precede it, so the 'y' at 10 has the flag 2 + 10 - 9 = 3.
        glyph.mayBreakBefore = startsCharacter && m_Breaks[m_PlainBegin + source - m_Span.begin];
        return glyph;
    }

    void AddControl(char32_t character, size_t source) {
        ShapedGlyph& glyph = Append(source);
        glyph.isBlank = true;
        glyph.endsLine = character == U'\n';
        glyph.advance = character == U'\t' ? TabEms : 0;
    }

    void AddRun(const FontFace* face, size_t begin, size_t end) {
        if (!face) return;
        for (const RunGlyph& shaped : face->Shape(m_Source.substr(begin, end - begin))) {
            // Clusters count from the start of the run.
            size_t source = begin + shaped.cluster;
            ShapedGlyph& glyph = Append(source);
            glyph.face = face;
            glyph.id = shaped.id;
            glyph.advance = shaped.advance;
            glyph.offset = shaped.offset;
            // Must follow `Append`, because it moves `source` past the character.
            glyph.isBlank = IsWhiteSpace(NextCodePoint(m_Source, source));
        }
    }

    std::string_view m_Source;
    const std::vector<bool>& m_Breaks;
    std::vector<ShapedGlyph>& m_Glyphs;
    TextSpan m_Span;
    size_t m_PlainBegin = 0;
};

/// Where the line that starts at `first` ends. It takes at least one character, however narrow the box.
size_t FindLineEnd(const std::vector<ShapedGlyph>& glyphs, size_t first, float fontSize, float maxWidth) {
    float pen = 0;
    size_t lastOpportunity = first;
    for (size_t i = first; i < glyphs.size(); ++i) {
        const ShapedGlyph& glyph = glyphs[i];
        // The line break belongs to the line that it ends.
        if (glyph.endsLine) return i + 1;
        if (glyph.mayBreakBefore) lastOpportunity = i;

        pen += glyph.advance * glyph.Size(fontSize);
        // Blanks never overflow, so spaces at the end of a line hang over the edge. With glyphs of
        // 5 pixels and a width of 22, "ab cd" overflows at the 'd' with 25 and breaks before the
        // 'c'.
        if (glyph.isBlank || pen <= maxWidth + WidthTolerance) continue;
        if (lastOpportunity > first) return lastOpportunity;
        // A word wider than the box is split before the character that overflows, but never
        // between the glyphs of one character.
        if (i > first && glyphs[i - 1].source != glyph.source) return i;
    }
    return glyphs.size();
}

TextLine MeasureLine(const std::vector<ShapedGlyph>& glyphs, size_t first, size_t end, float fontSize) {
    TextLine line{first, end};
    float pen = 0;
    // A line without glyphs still gets the height of the text's own size.
    float largest = first == end ? fontSize : 0;
    for (size_t i = first; i < end; ++i) {
        const float size = glyphs[i].Size(fontSize);
        pen += glyphs[i].advance * size;
        largest = std::max(largest, size);
        // Blanks count only once ink follows them, so trailing spaces don't disturb the width.
        if (!glyphs[i].isBlank) line.width = pen;
    }
    line.height = largest * LineHeightFactor;
    return line;
}

}  // namespace

std::vector<ShapedGlyph> ShapeText(std::string_view source, const Font& font, bool rich) {
    const std::vector<TextSpan> spans = rich ? ParseRichText(source) : std::vector{TextSpan{0, source.size(), {}}};
    // Breaks are sought in the joined text, so a tag in the middle of a word doesn't create one.
    std::string plain;
    for (const TextSpan& span : spans) plain += source.substr(span.begin, span.end - span.begin);
    const std::vector<bool> breaks = BreakOpportunities(plain);

    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(plain.size());
    SpanShaper shaper(source, breaks, glyphs);
    for (const TextSpan& span : spans) {
        // Bold comes from the installed font, whatever font was given; only the region is carried
        // over.
        shaper.Add(span, span.markup.bold ? *Font::Installed(FontWeight::Bold, font.Region()) : font);
    }
    return glyphs;
}

TextBlock BreakLines(const std::vector<ShapedGlyph>& glyphs, float fontSize, float lineSpacing, float maxWidth) {
    TextBlock block;
    float top = 0;
    // Runs at least once, so empty text still gives one line with a height.
    for (size_t first = 0;;) {
        const size_t end = FindLineEnd(glyphs, first, fontSize, maxWidth);
        TextLine& line = block.lines.emplace_back(MeasureLine(glyphs, first, end, fontSize));
        line.top = top;
        top += line.height * lineSpacing;
        // The spacing stretches the distance between lines but not the last line: two lines of
        // height 12 at 1.5 start at 0 and 18 and make a block of 30.
        block.size = {std::max(block.size.x, line.width), line.top + line.height};

        // After a final line break one more, empty line is due: "a\n" gives two lines. On that
        // extra pass `end` equals `first`, which ends the loop.
        const bool emptyLineFollows = end > first && glyphs[end - 1].endsLine;
        if (end == glyphs.size() && !emptyLineFollows) return block;
        // Only a wrapped line can split a word. Testing `emptyLineFollows` first also keeps
        // `glyphs[end]` from being read past the end after a final line break.
        block.splitsWord |= !emptyLineFollows && !glyphs[end].mayBreakBefore;
        first = end;
    }
}
