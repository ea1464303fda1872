/*
 * Tests how interface templates turn into nodes on the screen: their placement, styles, error
 * reports and number of draw calls. The fixture mounts the interface content and the test's own
 * templates and spawns a scaled canvas. Build instantiates a piece of XML under it and steps a
 * frame, after which Place reads the laid-out rectangles by node name.
 */
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/icons.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "support/engine_test.h"
#include "support/paths.h"

#include <gmock/gmock.h>

namespace {

class LookPopup : public Behaviour {
public:
    Handle<InputField> m_InputField;
    Handle<Text> m_PriceText;

    void Close() { GetNode()->Destroy(); }
    void OnClickConfirm() { m_PriceText->SetText(m_InputField->Text()); }

    // The popup test uses m_PriceText without having set it: the template links the fields and
    // methods by the names listed here.
    REFLECT(LookPopup, m_InputField, m_PriceText, Close, OnClickConfirm)
};

class LookTest : public EngineTest {
protected:
    LookTest() {
        Assets::Mount(AssetSource::OpenFolder(SourcePath("content/ui")));
        Assets::Mount(AssetSource::OpenFolder(SourcePath("tests/fixtures/look")));
        m_Screen = Spawn<Canvas>()->GetNode();
        m_Screen->AddComponent<CanvasScaler>();
    }

    void Build(std::string_view xml) {
        Template("Test.xml", xml).Instantiate(m_Screen);
        Step();
    }

    // The name must exist below the screen. The rectangle counts y upwards from the bottom edge.
    Rect Place(std::string_view name) { return m_Screen->FindByName(name)->GetRect()->ScreenRect(); }

    Handle<Node> m_Screen;
};

}  // namespace

TEST_F(LookTest, ElementsArePlacedWithoutCoordinates) {
    Build(R"(<Box>
      <Box name="Corner" anchor="top-right" margin="8 16" size="40 20"/>
      <Row name="Bar" anchor="bottom" width="fill" margin="10" padding="5" gap="10">
        <Box name="Fixed" size="50"/> <Box name="One" width="fill"/> <Box name="Two" width="fill" share="2"/>
        <Box name="Loose" anchor="fill"/>
      </Row>
      <Column width="200" align="top">
        <Box name="Stretched" height="10"/> <Box name="Rigid" size="20"/> <Row><Box name="Inherits" size="10"/></Row>
      </Column>
    </Box>)");

    // The screen is 1280 by 720. A margin of two values is vertical, then horizontal: 1280 - 40 -
    // 16 = 1224 and 720 - 20 - 8 = 692.
    EXPECT_EQ(Place("Corner"), (Rect{1224, 692, 40, 20}));
    EXPECT_EQ(Place("Bar"), (Rect{10, 10, 1260, 60}));
    EXPECT_EQ(Place("Loose"), Place("Bar"));
    // The bar's 1260 less 10 of padding, 50 for Fixed and two gaps of 10 leaves 1180 for shares of
    // 1 and 2. Loose is anchored, so it takes neither a share nor a gap.
    EXPECT_NEAR(Place("One").width, 1180.0f / 3, 0.01f);
    EXPECT_NEAR(Place("Two").XMax(), 1265, 0.01f);
    // The column is 200 by 40 and centred, so it spans x 540 to 740 and y 340 to 380; Stretched
    // takes the top 10.
    EXPECT_EQ(Place("Stretched"), (Rect{540, 370, 200, 10}));
    EXPECT_EQ(Place("Rigid"), (Rect{630, 350, 20, 20}));
    EXPECT_EQ(Place("Inherits").Center().x, 640);
}

TEST_F(LookTest, EveryBaseTemplateAndFixtureBuildsWithoutMistakes) {
    for (const std::string& path : Assets::Paths<Template>()) {
        if (!path.starts_with("base/") && !path.starts_with("Look")) continue;
        EXPECT_THAT(Assets::Load<Template>(path)->Check().Errors, testing::IsEmpty());
    }
}

TEST_F(LookTest, OwnAttributesBeatStylesAndKeysGoThroughTheGame) {
    Text::SetKeyResolver([](std::string_view key) { return "wording of " + std::string(key); });
    Build(R"(<Text name="Label" style="caption accent" bold="true" fontSize="31" key="HELLO"/>)");
    // The label keeps the text it has resolved. Left in place, the static resolver would reach
    // later tests.
    Text::SetKeyResolver(nullptr);

    const Handle<Text> label = m_Screen->GetComponentInChildren<Text>();
    EXPECT_EQ(label->GetText(), "wording of HELLO");
    EXPECT_EQ(label->GetColor(), Theme::ColorOf("accent"));
    EXPECT_EQ(label->FontSize(), 31);
}

TEST_F(LookTest, MistakesAreReportedWithTheirLine) {
    for (const char* element : {R"(<Text style="nope"/>)", R"(<Box color="nope"/>)", R"(<Icon glyph="nope"/>)",
                                R"(<Box anchor="nope"/>)", R"(<Box width="nope"/>)", R"(<Row padding="1 nope"/>)"}) {
        // The element stands on the second line, after the opening Box, and a single matcher in
        // ElementsAre asks for exactly one error.
        EXPECT_THAT(Template::Check("Bad.xml", std::string("<Box>\n") + element + "</Box>").Errors,
                    testing::ElementsAre(testing::AllOf(testing::StartsWith("Bad.xml:2"), testing::HasSubstr("nope"))));
    }
    for (const char* line : {"a nope", "a star nope", "a star accent nope", "nope star\nNOPE star"}) {
        EXPECT_THAT([&] { IconList::Parse(line); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("line")));
    }
}

TEST_F(LookTest, APopupIsCentredAndGrowsWithItsContentOnEveryScreen) {
    const Handle<LookPopup> popup = Instantiate("LookPopup", m_Screen)->GetComponent<LookPopup>();
    for (const glm::ivec2& size : {glm::ivec2(2400, 1080), glm::ivec2(1024, 768), glm::ivec2(1280, 720)}) {
        Display::Resize(size);
        Step();
        EXPECT_LT(glm::distance(Place("Frame").Center(), Vec2(size) / 2.0f), 0.1f);
        EXPECT_NEAR(Place("Cancel").Union(Place("Confirm")).Center().x, float(size.x) / 2, 0.1f);
        EXPECT_GT(Place("Confirm").y, Place("Frame").y);
    }

    const float height = Place("Frame").height;
    // The screen is still at the loop's last size, 1280 by 720. Hiding the price row must take 32
    // + 16 = 48 off the frame: a hidden row keeps no room.
    popup->m_PriceText->GetNode()->Parent()->SetActive(false);
    Step();
    EXPECT_NEAR(Place("Frame").height, height - 32 - 16, 0.1f);
}

TEST_F(LookTest, TheWholeSheetIsDrawnInTwoCalls) {
    Display::Open({DisplayMode::Offscreen, {640, 360}, ""});
    Instantiate("LookSheet", m_Screen);
    Step();
    // The calls are counted for a captured frame, so the display is opened and the sheet laid out
    // before this.
    FrameRenderer::Capture();
    EXPECT_EQ(FrameRenderer::DrawCalls(), 2);
    Display::Close();
}
