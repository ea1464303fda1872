/*
 * Drives the picture view through its buttons and through raw touches, and reads the result back
 * from its scale, its picture type and the content's rectangle. A turn swaps the upright buttons
 * for the ones across and takes over the size and position that the picture gives for that way.
 * Scale is read after a short wait, and zooming ends at the bounds that CheckScaleMinMax keeps.
 */
#include "ui/character/illust_view.h"

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/controls/character_pictures.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

struct IllustViewTest : LobbyUITest {
    // Looks at the canvas and not at the node, because the bar's node can still be found while the
    // bar is not drawn.
    static bool TopMenuDrawn() { return Node::FindAnywhere("CUITopMenu")->GetComponent<Canvas>()->IsEnabled(); }
};

TEST_F(IllustViewTest, ButtonsZoomWithinTheirBoundsAndTurningStartsAgainAtFullSize) {
    EnterLobby();
    const auto view = Ui().GetUI<CUIIllustView>();
    view->Open(2000001);
    // The race's emblem stands behind the picture the way the picture stands.
    Play({"wait CUIIllustView/VerticalButtons", "wait CUIIllustView/RaceUpright", "gone CUIIllustView/RaceAcross",
          "shot illust_view.png"});
    EXPECT_FALSE(TopMenuDrawn());
    for (int i = 0; i < 5; ++i) Play({"tap CUIIllustView/ScaleUp", "seconds 0.3"});
    EXPECT_FLOAT_EQ(view->Scale(), CUIIllustView::MAX_SCALE_VALUE);

    // The picture gives the room it stands in, upright and across.
    const auto illust = view->GetNode()->GetComponentInChildren<CUIIllust>();
    ASSERT_TRUE(illust);
    // Written into the live picture before the turn, so finding these values afterwards shows that
    // the view reads them when it turns.
    illust->m_HorizontalContentSize = {1400, 800};
    illust->m_HorizontalPosition = {12, -30};
    const auto content = view->GetNode()->FindByName("IllustContent")->GetRect();
    EXPECT_EQ(content->SizeDelta(), illust->m_VerticalContentSize);
    // The picture fills the room that it gives.
    const Rect picture = illust->GetNode()->GetRect()->ScreenRect(), room = content->ScreenRect();
    EXPECT_EQ(Vec2(picture.width, picture.height), Vec2(room.width, room.height));

    Play({"tap CUIIllustView/Rotation", "wait CUIIllustView/HorizontalButtons", "gone CUIIllustView/VerticalButtons",
          "wait CUIIllustView/RaceAcross", "gone CUIIllustView/RaceUpright", "shot illust_view_across.png"});
    EXPECT_EQ(view->IllustType(), ILLUST_TYPE::VIEW_HORIZONTAL);
    EXPECT_EQ(content->SizeDelta(), Vec2(1400, 800));
    EXPECT_EQ(content->AnchoredPosition(), Vec2(12, -30));
    EXPECT_FLOAT_EQ(view->Scale(), 1);
    for (int i = 0; i < 5; ++i) Play({"tap CUIIllustView/ScaleDownAcross", "seconds 0.3"});
    EXPECT_FLOAT_EQ(view->Scale(), CUIIllustView::MIN_SCALE_VALUE);

    // The top bar, shown when the view opened, comes back with the lobby.
    Play({"tap CUIIllustView/CloseAcross", "gone CUIIllustView", "wait CUILobby"});
    EXPECT_TRUE(TopMenuDrawn());
}

// Two fingers that move apart zoom in a step every frame that they move, up to the bound; held still they do nothing.
TEST_F(IllustViewTest, APinchZoomsAStepAFrameWhileTheFingersMove) {
    EnterLobby();
    const auto view = Ui().GetUI<CUIIllustView>();
    view->Open(2000001);
    Play({"wait CUIIllustView/VerticalButtons"});
    // The fingers start 80 apart and rest for two frames, so the moves below begin from a settled
    // pinch.
    InputFeed::TouchDown(0, {600, 360});
    InputFeed::TouchDown(1, {680, 360});
    Step();
    Step();
    for (int frame = 1; frame <= 3; ++frame) {
        InputFeed::TouchMove(0, {600.f - 4 * frame, 360});
        InputFeed::TouchMove(1, {680.f + 4 * frame, 360});
        Step();
    }
    Play({"seconds 0.5"});
    const float zoomed = view->Scale();
    EXPECT_GT(zoomed, 1.05f);
    Play({"seconds 0.5"});
    EXPECT_FLOAT_EQ(view->Scale(), zoomed) << "fingers held still do not zoom";
    // Goes on from frame 3, so the fingers do not jump. At frame 40 they stand at 440 and 840,
    // which is where they are lifted.
    for (int frame = 4; frame <= 40; ++frame) {
        InputFeed::TouchMove(0, {600.f - 4 * frame, 360});
        InputFeed::TouchMove(1, {680.f + 4 * frame, 360});
        Step();
    }
    Play({"seconds 0.5"});
    EXPECT_FLOAT_EQ(view->Scale(), CUIIllustView::MAX_SCALE_VALUE);
    InputFeed::TouchUp(0, {440, 360});
    InputFeed::TouchUp(1, {840, 360});
    Step();
}

TEST(IllustViewRulesTest, AZoomStepStaysBetweenTheBounds) {
    // The bounds are 0.7 and 1.3: 1.4 is pulled down, 0.6 is pulled up, and a value on the bound
    // is kept as it is.
    const std::pair<float, float> cases[] = {{1.4f, 1.3f}, {0.6f, 0.7f}, {1.0f, 1.0f}, {1.3f, 1.3f}};
    for (const auto& [asked, kept] : cases) EXPECT_FLOAT_EQ(CUIIllustView::CheckScaleMinMax(asked), kept) << asked;
}

}  // namespace
