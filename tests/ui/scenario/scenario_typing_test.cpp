/*
 * Checks that the speech box scrolls along with the typing cursor, using a real canvas, scroll
 * view and wrapped label. The fixture builds the box from a template and steps the engine before
 * the tests read line offsets. The test then moves the cursor through the text and compares the
 * view's normalized position, where 1 is the top and smaller values lie further down.
 */
#include "ui/scenario/scenario_typing.h"

#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "support/engine_test.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

/// A speech box two lines tall around a line that takes four or more.
class AutoScrollTextTest : public EngineTest {
protected:
    AutoScrollTextTest() {
        Assets::Mount(AssetSource::OpenFolder(SourcePath("content/ui")));
        m_Screen = Spawn<Canvas>()->GetNode();
        m_Screen->AddComponent<CanvasScaler>();
        Template("Speech.xml", R"(<Box>
              <ScrollView name="View" anchor="center" size="240 80" Content="Line">
                <Text name="Line" anchor="top" width="fill" wrap="true" lineSpacing="1.2"/>
              </ScrollView>
            </Box>)")
            .Instantiate(m_Screen);
        Step();
        Label = m_Screen->FindByName("Line")->GetComponent<Text>();
        View = m_Screen->FindByName("View")->GetComponent<ScrollRect>();
        Label->SetText(std::string(Words));
        // The new text gets a frame before a test asks the label for its line offsets.
        Step();
    }

    static constexpr std::string_view Words =
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen";
    Handle<Node> m_Screen;
    Handle<Text> Label;
    Handle<ScrollRect> View;
};

TEST_F(AutoScrollTextTest, TheViewStaysAtTheTopWhileTheTypedLinesFitAndThenKeepsTheCursorsLineInSight) {
    // At least four lines are needed: the test indexes the third line and expects the last to need
    // more scrolling than it does.
    ASSERT_GE(Label->LineOffsets().size(), 4u) << "the fixture's line wraps into more lines than the view holds";

    // Starting away from the top shows that the call itself moves the view back to 1.
    View->SetVerticalNormalizedPosition(0.3f);
    ScenarioTyping::AutoScrollText(*Label, *View, 0);
    EXPECT_FLOAT_EQ(View->VerticalNormalizedPosition(), 1) << "a new line starts at the top";
    ScenarioTyping::AutoScrollText(*Label, *View, Label->LineOffsets()[1]);
    EXPECT_FLOAT_EQ(View->VerticalNormalizedPosition(), 1) << "the second line is still in sight from the top";

    ScenarioTyping::AutoScrollText(*Label, *View, Words.size());
    const float end = View->VerticalNormalizedPosition();
    EXPECT_LT(end, 1) << "the last line is scrolled into sight";
    // One past the line's offset puts the cursor inside the third line, so the view has to move
    // back up from the end.
    ScenarioTyping::AutoScrollText(*Label, *View, Label->LineOffsets()[2] + 1);
    EXPECT_GT(View->VerticalNormalizedPosition(), end) << "the third line needs less of a scroll than the last";
}

}  // namespace
