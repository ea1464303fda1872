/*
 * Checks how a Text breaks, measures, shrinks and cuts its words. Label makes one with a given
 * rectangle, and the tests then read lines, sizes or mesh vertices straight after a change,
 * without a step. No glyph widths are written down: sizes are compared with other measurements of
 * the same label, and characters are counted at four vertices each.
 */
#include "engine/ui/text.h"

#include "support/engine_test.h"

#include <cmath>

class TextTest : public EngineTest {
protected:
    Handle<Text> Label(std::string text, Vec2 size) {
        const Handle<Text> label = Spawn<Text>();
        label->GetRect()->SetSize(size);
        label->SetText(std::move(text));
        return label;
    }
};

TEST_F(TextTest, EachVisibleCharacterIsOneQuadAndAHiddenOneKeepsItsPlace) {
    const Handle<Text> plain = Label("fi b\nc", {300, 100});
    const Handle<Text> typed = Label("f<color=#00000000>i b</color>\nc", {300, 100});

    // The f, i, b and c make 4 * 4 = 16 vertices; the space and the line break make none. Vertex 8
    // opens the third quad, the b.
    ASSERT_EQ(plain->Mesh().Vertices.size(), 16u);
    ASSERT_EQ(typed->Mesh().Vertices.size(), 16u);
    EXPECT_EQ(typed->Mesh().Vertices[8].Tint.a, 0);
    EXPECT_NEAR(typed->Mesh().Vertices[8].Position.x, plain->Mesh().Vertices[8].Position.x, 0.5f);
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFitsAndFollowsTheRectangle) {
    const Handle<Text> label = Label("The gate opens at the third bell", {160, 50});
    label->SetBestFitMax(40);
    label->SetBestFit(true);

    const int size = label->ShownFontSize();
    EXPECT_LE(label->Measure(size, 160).y, 50.1f);
    // One size more must overflow, or a label stuck at a small size would pass as well.
    EXPECT_GT(label->Measure(size + 1, 160).y, 50.1f);

    label->GetRect()->SetSize({2000, 100});
    EXPECT_EQ(label->ShownFontSize(), 40);
    label->GetRect()->SetSize({60, 2000});
    // Height is plentiful here, so the width of a single word sets the limit. Measure works at
    // FontSize, and the ratio brings its result to the size shown.
    EXPECT_LE(label->Measure("opens").x * float(label->ShownFontSize()) / float(label->FontSize()), 60.1f);
    label->GetRect()->SetSize({5, 5});
    EXPECT_EQ(label->ShownFontSize(), label->BestFitMin());
}

TEST_F(TextTest, AtItsPreferredWidthItDoesNotWrapAndTruncatingDropsWholeLines) {
    const Handle<Text> label = Label("Three short words", {10, 30});
    label->GetRect()->SetSize({label->PreferredWidth(), 30});
    EXPECT_EQ(label->LineCount(), 1);

    label->GetRect()->SetSize({label->PreferredWidth() - 2, 30});
    // The third word wraps: "Three " and "short " are 6 bytes each, so the second line starts at
    // 12.
    EXPECT_EQ(label->LineOffsets(), (std::vector<size_t>{0, 12}));
    label->SetTruncate(true);
    // The box has room for the first line alone, which has 10 visible letters. The preferred
    // height still counts both lines.
    EXPECT_EQ(label->Mesh().Vertices.size(), 10u * 4);
    EXPECT_GT(label->PreferredHeight(), 50);
}

// Sizes are kept between calls: each change of what they depend on must give a new one.
TEST_F(TextTest, ItsMeasuredSizeFollowsItsWordsFontAndWrapping) {
    const Handle<Text> label = Label("Two words", {40, 30});
    const float width = label->PreferredWidth(), height = label->PreferredHeight();
    label->SetText("Two words more");
    EXPECT_GT(label->PreferredWidth(), width);
    // The old words come back first, so that the gain in width can come from the font alone.
    label->SetText("Two words");
    label->SetFontSize(label->FontSize() * 2);
    EXPECT_GT(label->PreferredWidth(), width);
    EXPECT_GT(label->PreferredHeight(), height);
    const float wrapped = label->PreferredHeight();
    label->SetWrap(false);
    EXPECT_LT(label->PreferredHeight(), wrapped);
    label->GetRect()->SetSize({4000, 30});
    label->SetWrap(true);
    EXPECT_EQ(label->PreferredHeight(), std::ceil(label->Measure(label->FontSize()).y));
}

TEST_F(TextTest, ATruncatedLineTooLongForItsBoxEndsInAnEllipsisInsideIt) {
    const Handle<Text> label = Label("Critical damage reduction", {10, 30});
    label->SetWrap(false);
    const float whole = label->PreferredWidth();
    label->SetAlignment(Alignment::MiddleRight);
    label->GetRect()->SetSize({whole / 2, 30});
    // Kept as a number, since the mesh is built anew once truncation is on.
    const size_t untruncated = label->Mesh().Vertices.size();
    label->SetTruncate(true);

    const auto& vertices = label->Mesh().Vertices;
    ASSERT_FALSE(vertices.empty());
    EXPECT_LT(vertices.size(), untruncated);
    const Rect area = label->GetRect()->LocalRect();
    for (const auto& vertex : vertices) {
        EXPECT_GE(vertex.Position.x, area.x - 1);
        EXPECT_LE(vertex.Position.x, area.XMax() + 1);
    }

    // With room enough the line stands whole, where its alignment puts it.
    label->GetRect()->SetSize({whole + 4, 30});
    EXPECT_EQ(label->Mesh().Vertices.size(), untruncated);
}

TEST_F(TextTest, APointOnTheCaretGivesItsOffsetBack) {
    const Handle<Text> label = Label("a<b>모 wide words\n\né", {110, 200});
    // With rich text off, the characters of the tag are plain text and have caret places too.
    label->SetRichText(false);
    label->SetAlignment(Alignment::UpperCenter);

    const std::string& text = label->GetText();
    for (size_t offset = 0; offset <= text.size(); ++offset) {
        // Skips offsets inside a UTF-8 character, whose further bytes have the form 10xxxxxx. The
        // Korean letter starts at 4, so 5 and 6 are passed over. At size() the string yields a
        // zero byte, which is allowed.
        if ((text[offset] & 0xC0) == 0x80) continue;
        EXPECT_EQ(label->OffsetAt(label->CaretRect(offset).Center()), offset);
    }
    EXPECT_EQ(label->OffsetAt({-999, 999}), 0u);
    EXPECT_EQ(label->OffsetAt({999, -999}), text.size());
}
