/*
 * Puts texts on labels and shortens texts and numbers for display. The setters hand their finished
 * words to the first `SetText`, which checks the label and turns written line breaks into real
 * ones. Shortening to a label's width measures the glyphs of its font instead of counting
 * characters.
 */
#include "foundation/text_setters.h"

#include "base/strings.h"
#include "engine/text/text_layout.h"
#include "ui/display/time_texts.h"

#include <cmath>

void CExtension::SetText(Handle<Text> label, std::string_view words) {
    if (label) label->SetText(Replace(words, "\\n", "\n"));
}

void CExtension::SetText(Handle<Text> label, TextHash key) {
    if (key) SetText(label, GetML(key));
}

void CExtension::SetText(Handle<Text> label, const Symbol& key) { SetText(label, GetML(key)); }

void CExtension::SetText(Handle<Text> label, const std::vector<Symbol>& keys) {
    std::vector<std::string> lines;
    for (const Symbol& key : keys) lines.push_back(GetML(key));
    SetText(label, Join(lines, "\n"));
}

void CExtension::SetUnitText(Handle<Text> label, int64_t amount) { SetText(label, "{0:#,##0}", amount); }

// The amount is already a percentage: 12.5 shows "12.50%".
void CExtension::SetPersentTex(Handle<Text> label, float amount) { SetText(label, "{0:F2}%", amount); }

void CExtension::SetTextColor(Handle<Text> label, std::string_view color) {
    // The check comes first because the label's own text is read here. That text goes in as an
    // argument, so braces in it are not taken for placeholders.
    if (label) SetText(label, "<color={0}>{1}</color>", color, label->GetText());
}

namespace {

/// Each character's advance at the label's size, in whole pixels as a font reports a character's glyph; a character
/// drawn by no glyph of its own (the tail of a ligature) takes none.
std::vector<int> CharacterAdvances(const Text& label, std::string_view source, const std::u32string& characters) {
    const std::vector<ShapedGlyph> glyphs = ShapeText(source, *label.GetFont(), false);
    std::vector<int> advances;
    size_t offset = 0;
    for (const char32_t character : characters) {
        float ems = 0;
        for (const ShapedGlyph& glyph : glyphs) {
            // Several glyphs can stem from one character, so their advances are summed: 0.55 em at
            // size 20 gives 11 pixels.
            if (glyph.source == offset) ems += glyph.advance;
        }
        advances.push_back(int(std::lround(ems * float(label.FontSize()))));
        std::string bytes;
        AppendUtf8(bytes, character);
        // Glyphs name their source by UTF-8 byte, so the offset moves by the character's encoded
        // length, not by one.
        offset += bytes.size();
    }
    return advances;
}

}  // namespace

// The label must exist and have a font, as both are read. Widths add up across line feeds. With
// 10-pixel characters and room for 50, the fifth reaches the edge, so two characters and "..." are
// returned; with three or fewer counted, only "..." is left.
std::string CExtension::SubDotStr(Handle<Text> label, std::string_view source) {
    const float room = label->GetRect()->Size().x;
    const std::u32string characters = ToUtf32(source);
    const std::vector<int> advances = CharacterAdvances(*label, source, characters);
    int width = 0;
    int counted = 0;
    for (size_t index = 0; index < characters.size(); ++index) {
        if (characters[index] != '\n') {
            width += advances[index];
            ++counted;
        }
        // The cut counts from the start of the source, line feeds and all, though they were not counted.
        if (float(width) >= room) return ToUtf8(characters.substr(0, std::max(counted - 3, 0))) + "...";
    }
    return std::string(source);
}

std::string CExtension::GetRemainTimeText(TimeSpan remaining) { return CUtilUI::GetRemainTimeText(remaining); }

std::string CExtension::ToShortString(int64_t value) {
    struct Unit {
        int64_t from;
        int64_t hundredth;
        char letter;
    };
    // Largest first, as the first match wins. Amounts below 100,000, negative ones included, match
    // none and are written in full.
    constexpr Unit units[] = {{1'000'000'000'000, 10'000'000'000, 'T'},
                              {1'000'000'000, 10'000'000, 'G'},
                              {1'000'000, 10'000, 'M'},
                              {100'000, 10, 'K'}};
    for (const Unit& unit : units) {
        // The integer division does the cutting: 123,456 / 10 = 12,345 hundredths, which shows as
        // "123.45K".
        if (value >= unit.from) return Format("{0:0.##}{1}", float(value / unit.hundredth) * 0.01f, unit.letter);
    }
    return ToCurrency(value);
}

// A sign and a point count as characters, digits are cut without rounding, and a negative length
// gives an empty text.
std::string CExtension::ToString(float value, int length) { return FormatValue(value).substr(0, std::max(length, 0)); }
