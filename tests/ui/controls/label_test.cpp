/*
 * Checks how labels and the text gradient turn language, font and layout settings into what is
 * drawn. The language and the key display are static settings, so a label that already exists
 * takes them up when the test announces the language. The mesh tests read vertices directly, four
 * for each character.
 */
#include "assets/content_test.h"
#include "engine/scene/node.h"
#include "foundation/language.h"
#include "foundation/text.h"
#include "ui/controls/text.h"
#include "ui/controls/text_gradient.h"
#include "ui/framework/ui_manager.h"

namespace {

class LabelTest : public ContentTest {
protected:
    // Both settings are shared by all labels, so a test that changes them must not leave them to
    // the next one.
    ~LabelTest() override {
        CSystemString::IsDebugString = false;
        COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    }

    static void AnnounceLanguage() { CUIManager::ChangeLanguageAction(); }
};

// The developers' switch shows keys; switched off, the next announcement gives back what was shown, and only that.
TEST_F(LabelTest, TheKeyDisplayShowsKeysAndThenGivesBackWhatWasShown) {
    const Handle<CUIText> keyed = Spawn<CUIText>();
    keyed->SetKey("SYS_CANCEL");
    const Handle<CUIText> written = Spawn<CUIText>();
    written->SetText("Ren");

    CSystemString::IsDebugString = true;
    AnnounceLanguage();
    AnnounceLanguage();  // a second one while it is on forgets nothing
    EXPECT_EQ(keyed->GetText(), "SYS_CANCEL");
    EXPECT_EQ(written->GetText(), "<color=red>NEED KEY</color>");
    EXPECT_EQ(written->GetColor(), Color(1, 0, 0, 1));

    CSystemString::IsDebugString = false;
    // The language changes while keys are still on display. The keyed label must therefore look
    // its text up anew, while the written one has no key and can only return to its stored text.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::FRENCH);
    AnnounceLanguage();
    EXPECT_EQ(keyed->GetText(), "Annuler");
    EXPECT_EQ(written->GetText(), "Ren");
    EXPECT_FALSE(keyed->BestFit());
}

// The first room holds the sentence even at 40, the upper bound; the second is only 5 high, too
// low for a line at 10, so the size stops at the lower bound.
TEST_F(LabelTest, TheHouseBestFitTakesTheMaximumWhenAllFitsAndTheMinimumWhenNothingDoes) {
    const Handle<CUIText> label = Spawn<CUIText>();
    label->SetText("The gate opens at the third bell");
    label->SetBestFitMin(10);
    label->SetBestFitMax(40);
    const struct {
        Vec2 room;
        int size;
    } cases[] = {{{4000, 400}, 40}, {{20, 5}, 10}};
    for (const auto& [room, size] : cases) {
        label->GetRect()->SetSize(room);
        label->RecalculateFontSize();
        EXPECT_EQ(label->FontSize(), size);
    }
}

TEST_F(LabelTest, TraditionalChineseLinesAreNeverCloserThanOne) {
    COption::SetLanguageType(COption::LANGUAGE_TYPE::CHINESE_T);
    const Handle<CUIText> label = Spawn<CUIText>();
    // The spacing is given while the label is off, so the value checked is the one it has after
    // being shown again: 0.8 becomes 1.
    label->GetNode()->SetActive(false);
    label->SetLineSpacing(0.8f);
    label->GetNode()->SetActive(true);
    EXPECT_EQ(label->LineSpacing(), 1);
}

// Korean and English share the base variant, which has no suffix.
TEST_F(LabelTest, EachLanguageReadsItsFontsFromItsOwnVariant) {
    using enum COption::LANGUAGE_TYPE;
    const std::pair<COption::LANGUAGE_TYPE, const char*> cases[] = {
        {KOREAN, "font"},      {ENGLISH, "font"},    {CHINESE_S, "font_sc"}, {CHINESE_T, "font_tc"},
        {JAPANESE, "font_jp"}, {SPANISH, "font_es"}, {FRENCH, "font_fr"},
    };
    for (const auto& [language, variant] : cases) {
        COption::SetLanguageType(language);
        EXPECT_EQ(CLanguageFont::GetVariant(), variant) << EnumName(language);
    }
}

// A label in the installed typeface takes that typeface's forms for the language it is drawn in.
TEST_F(LabelTest, ALabelTakesTheFontOfEachLanguageItIsDrawnIn) {
    using enum COption::LANGUAGE_TYPE;
    const Handle<CUIText> label = Spawn<CUIText>();
    // Traditional Chinese stands between Korean and English, which share a region, so English
    // cannot pass on a font left over from Korean.
    const std::pair<COption::LANGUAGE_TYPE, FontRegion> cases[] = {
        {JAPANESE, FontRegion::Japan},
        {KOREAN, FontRegion::Korea},
        {CHINESE_T, FontRegion::TraditionalChinese},
        {ENGLISH, FontRegion::Korea},
        {CHINESE_S, FontRegion::SimplifiedChinese},
    };
    for (const auto& [language, region] : cases) {
        COption::SetLanguageType(language);
        AnnounceLanguage();
        EXPECT_EQ(label->GetFont()->Region(), region) << EnumName(language);
    }
}

// Each line moves by its own shift; the characters past the last line named move with it.
TEST_F(LabelTest, EachLineOfACentredTextMovesByItsOwnShift) {
    const Handle<CUIText> label = Spawn<CUIText>();
    label->GetRect()->SetSize({400, 200});
    label->SetText("ab\ncd");
    // The positions before any shift, against which each case is measured. The line break adds no
    // vertices, so "ab" and "cd" give 4 x 4 = 16.
    const std::vector<float> plain = [&] {
        std::vector<float> xs;
        for (const CanvasVertex& vertex : label->Mesh().Vertices) xs.push_back(vertex.Position.x);
        return xs;
    }();
    ASSERT_EQ(plain.size(), 16u) << "four characters";

    struct Case {
        std::vector<std::pair<int, float>> lines;
        std::vector<float> shifts;  ///< By character.
    };
    // The first number of a pair is the character count at which its shift ends. With {2, 10} and
    // {4, 30}, a and b move by 10, c and d by 30. With {1, 5} and {2, 7}, a moves by 5 and b by 7,
    // and c and d, past the last pair, also take 7.
    for (const Case& c : {Case{{{2, 10}}, {10, 10, 10, 10}}, Case{{{2, 10}, {4, 30}}, {10, 10, 30, 30}},
                          Case{{{1, 5}, {2, 7}}, {5, 7, 7, 7}}}) {
        label->textCenterWidths = c.lines;
        // The shifts are a plain field, so the text is changed and changed back to have the mesh
        // built again with them.
        label->SetText("cd\nab");
        label->SetText("ab\ncd");
        const auto& vertices = label->Mesh().Vertices;
        // Dividing by 4 turns a vertex into its character: vertex 9 belongs to character 2, the c.
        for (size_t i = 0; i < vertices.size(); ++i)
            EXPECT_FLOAT_EQ(vertices[i].Position.x - plain[i], c.shifts[i / 4]) << c.lines.size() << " lines, " << i;
    }
}

// Each character carries the whole gradient; the tinted colour is written back in whole bytes.
TEST_F(LabelTest, AGradientColoursEachCharacterFromItsTopToItsBottom) {
    const Handle<CUITextGradient> gradient = Spawn<CUITextGradient>();
    gradient->m_Color1 = Color::FromBytes(255, 0, 0);
    gradient->m_Color2 = Color::FromBytes(0, 0, 255);
    CanvasMesh mesh;
    mesh.AddQuad({0, 0, 10, 10}, Color::White);
    // A second quad shows that the gradient starts afresh for each character, and its alpha of 101
    // that an opaque gradient leaves transparency alone.
    mesh.AddQuad({10, 0, 10, 10}, Color::FromBytes(255, 255, 255, 101));
    gradient->ModifyMesh(mesh);

    ASSERT_EQ(mesh.Vertices.size(), 8u);
    // In each quad the first two vertices are the top edge and the last two the bottom edge.
    for (const size_t top : {0u, 1u, 4u, 5u}) EXPECT_EQ(mesh.Vertices[top].Tint.r, 1) << top;
    for (const size_t bottom : {2u, 3u, 6u, 7u}) EXPECT_EQ(mesh.Vertices[bottom].Tint.b, 1) << bottom;
    EXPECT_EQ(mesh.Vertices[4].Tint.a, 101 / 255.0f);

    // At 90 degrees it runs from left to right instead; a quarter of the way, 0.25 x 255 rounds to 64.
    gradient->m_fAngle = 90;
    // White leaves a tint unchanged, so at that end only the rounding to whole bytes can alter the
    // value.
    gradient->m_Color1 = Color::White;
    gradient->m_Color2 = Color::FromBytes(0, 0, 0);
    CanvasMesh across;
    across.AddQuad({0, 0, 10, 10}, Color(0.25f, 0.25f, 0.25f, 1));
    gradient->ModifyMesh(across);
    // Vertex 0 is on the left, where m_Color2's black takes the tint to 0; vertex 1 is on the
    // right, at m_Color1's end.
    EXPECT_EQ(across.Vertices[0].Tint.r, 0);
    EXPECT_EQ(across.Vertices[1].Tint.r, 64 / 255.0f);
}

}  // namespace
