/*
 * Checks the way from marked-up text to lines. ShapeText turns a string into glyphs that keep
 * their byte offset in the source and their markup, and BreakLines groups those glyphs into
 * ranges. WrapAt runs both and cuts the source by the ranges, so a test can compare plain strings.
 * The later tests look at glyph ids, nested tags, escaping and a font that fails to decode.
 */
#include "engine/text/text_layout.h"

#include "base/unicode.h"
#include "engine/log.h"
#include "engine/text/font_face.h"

#include <gmock/gmock.h>

namespace {

std::vector<std::string> WrapAt(std::string_view text, float ems) {
    const std::vector<ShapedGlyph> glyphs = ShapeText(text, *Font::Installed(), true);
    // A line ends one past its last glyph, and the empty line after a final newline starts there
    // too, so an index equal to the glyph count must map to the end of the text.
    const auto offset = [&](size_t index) { return index < glyphs.size() ? glyphs[index].source : text.size(); };

    std::vector<std::string> lines;
    for (const TextLine& line : BreakLines(glyphs, 20, 1, ems * 20).lines) {
        lines.emplace_back(text.substr(offset(line.first), offset(line.end) - offset(line.first)));
    }
    return lines;
}

}  // namespace

TEST(TextLayout, LinesBreakAsEachLanguageExpects) {
    using testing::ElementsAre;
    EXPECT_THAT(WrapAt("Open the sealed gate", 5), ElementsAre("Open the ", "sealed ", "gate"));
    EXPECT_THAT(WrapAt("봉인된 문을 엽니다", 4.5f), ElementsAre("봉인된 ", "문을 ", "엽니다"));
    // A full stop never starts a line.
    EXPECT_THAT(WrapAt("扉を開く。次へ", 4), ElementsAre("扉を開", "く。次へ"));
    EXPECT_THAT(WrapAt("one\n\ntwo\n", 99), ElementsAre("one\n", "\n", "two\n", ""));
    // With no width at all a line still takes one glyph, so breaking moves on.
    EXPECT_THAT(WrapAt("WWW", 0), ElementsAre("W", "W", "W"));
    EXPECT_THAT(WrapAt("", 5), ElementsAre(""));
}

TEST(TextLayout, EveryLanguageHasOneRealGlyphForEachCharacter) {
    for (const FontRegion region :
         {FontRegion::Korea, FontRegion::Japan, FontRegion::SimplifiedChinese, FontRegion::TraditionalChinese}) {
        const std::string text = "office 모험 冒険へ 龙门 龍門 ¿Añadir? Cœur d’été";
        const std::vector<ShapedGlyph> glyphs = ShapeText(text, *Font::Installed(FontWeight::Bold, region), true);
        // Equal counts mean that the ffi in "office" is not joined into one ligature glyph. Id 0
        // stands for a character the font lacks.
        EXPECT_EQ(glyphs.size(), CodePointCount(text));
        for (const ShapedGlyph& glyph : glyphs) EXPECT_NE(glyph.id, 0u) << text.substr(glyph.source);
    }

    const auto bone = [](FontRegion region) {
        return ShapeText("骨", *Font::Installed(FontWeight::Regular, region), true).at(0).id;
    };
    EXPECT_NE(bone(FontRegion::Japan), bone(FontRegion::SimplifiedChinese));
}

TEST(TextLayout, TagsNestAndAnythingElseIsText) {
    const auto glyphs =
        ShapeText("a<color=red>b<size=40><color=#00FF0000>c</color>d</size></color>e", *Font::Installed(), true);
    ASSERT_EQ(glyphs.size(), 5u);
    // The eight digits are red, green, blue and alpha, so 00FF0000 is a fully clear green. Closing
    // it brings back the red of the outer tag for "d".
    EXPECT_EQ(glyphs[2].markup.color, Color::Green.WithAlpha(0));
    EXPECT_EQ(glyphs[3].markup.color, Color::Red);
    EXPECT_EQ(glyphs[3].markup.size, 40);
    EXPECT_FALSE(glyphs[4].markup.color);
    // The largest glyph sets the height of the line, not the base size of 20.
    EXPECT_FLOAT_EQ(BreakLines(glyphs, 20, 1, Infinity).size.y, 40 * LineHeightFactor);

    for (const char* text : {"a < b > c", "<color=nonsense>x", "x</color>", "<size=nan>x", "<<", "<color=red"}) {
        EXPECT_EQ(StripRichText(text), text);
    }
    // The first bracket opens no valid tag and stays, while the <b> right after it is still read
    // as a tag.
    EXPECT_EQ(StripRichText("1<<b>2"), "1<2");
    EXPECT_EQ(ShapeText("<b>x</b>", *Font::Installed(), false).size(), 8u);
}

TEST(TextLayout, AnEscapedNameKeepsItsTagsAsText) {
    const std::string name = "<color=red>Ann</color><b>";
    const std::string shown = "Lv.3 <color=#FFFFFF>" + EscapeRichText(name) + "</color>";
    const auto spans = ParseRichText(shown);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[1].markup.color, Color::White);
    EXPECT_FALSE(spans[1].markup.bold);
    // Stripping once must not leave something that a second pass would take for a tag.
    EXPECT_EQ(StripRichText(StripRichText(shown)), StripRichText(shown));
    EXPECT_NE(StripRichText(shown).find("color=red>Ann"), std::string::npos);
}

TEST(TextLayout, ADamagedFontIsNamedAndStillShowsText) {
    const LogCapture log;
    const Shared<Font> font = Font::Decode("torn.ttf", "not a font at all");

    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("torn.ttf")));
    EXPECT_EQ(ShapeText("A\xFF", *font, true).at(0).face, Font::Installed()->FaceFor(U'A'));
}
